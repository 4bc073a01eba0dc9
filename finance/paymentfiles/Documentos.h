#pragma once
// The taxpayer-number check digits under the payment files' names; the
// rules themselves are rtl's (the host's CPF/CNPJ components use them too).

#include "rtl/DigitosVerificadores.h"

namespace pagfor {

using rtl::CnpjValido;
using rtl::CpfValido;

}  // namespace pagfor
