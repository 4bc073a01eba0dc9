/*
 * Keeps a CNPJ with a Valid flag, which SetNumero refreshes from the check digits only when the
 * text changes.
 */
#include "contract/CheckCGC.h"

#include "rtl/DigitosVerificadores.h"

TCheckCGC::TCheckCGC(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

void TCheckCGC::SetNumero(const QString& numero)
{
    if (numero == numero_) return;
    numero_ = numero;
    Valid = ValidaCGC(numero);
}

bool TCheckCGC::ValidaCGC(const QString& texto) { return rtl::CnpjValido(texto); }
