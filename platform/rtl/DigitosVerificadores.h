#pragma once
// Check digits of the Brazilian taxpayer numbers: a company's CNPJ (formerly
// CGC, 14 digits) and a person's CPF (11 digits), each with two modulo-11
// check digits.

#include <QString>

namespace rtl {

// Blanks, '-', '.' and '/' are allowed around the digits; no digit at all
// counts as valid (nothing typed).
bool CnpjValido(const QString& texto);
// Blanks, '-' and '.' are allowed around the digits; no digit at all counts
// as valid.
bool CpfValido(const QString& texto);

}  // namespace rtl
