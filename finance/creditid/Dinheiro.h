#pragma once
// Amounts of credit identification in integer cents. A value read from the
// database (a double) is rounded to cents half away from zero once, as it
// enters; sums, comparisons and the values written back are whole cents.

#include <QString>
#include <cstdint>

namespace creditid {

using Centavos = int64_t;

// Half away from zero; the binary noise of a decimal amount (1.005 held as
// 1.00499...) does not move the result.
Centavos centavos(double valor);
double reais(Centavos c);
// "1.234,56" (the ",0.00" pattern with Brazilian separators).
QString formataValor(Centavos c);

}  // namespace creditid
