/*
 * Keeps a CPF with a Valid flag, which SetNumero refreshes from the check digits only when the
 * text changes.
 */
#include "contract/CheckCPF.h"

#include "rtl/DigitosVerificadores.h"

TCheckCPF::TCheckCPF(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

void TCheckCPF::SetNumero(const QString& numero)
{
    if (numero == numero_) return;
    numero_ = numero;
    Valid = ValidaCPF(numero);
}

bool TCheckCPF::ValidaCPF(const QString& texto) { return rtl::CpfValido(texto); }
