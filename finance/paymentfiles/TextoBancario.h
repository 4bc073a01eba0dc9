#pragma once
// Text rules of the bank files that the payment-file core needs without the
// window framework.

#include <QString>

namespace pagfor {

// Accented and special characters to one plain character each, by the
// replacement table of the bank-file writers (the framework's RemoveAcentos
// uses the same table; a test keeps the two equal).
QString SemAcentos(const QString& texto);

}  // namespace pagfor
