#pragma once
// Non-visual check of a CPF (a person's taxpayer number, 11 digits with two
// modulo-11 check digits). Assigning Numero sets Valid for that text.

#include "vcl/Component.h"

#include <QString>

using namespace Qt::StringLiterals;

class TCheckCPF : public vcl::Component {
public:
    explicit TCheckCPF(vcl::Component* owner, const QString& name = u"CheckCPF1"_s);
    const char* ClassName() const override { return "TCheckCPF"; }

    QString Numero() const { return numero_; }
    // A text that differs from the stored one is stored and checked; the same
    // text again changes nothing.
    void SetNumero(const QString& numero);

    // Belongs to the last text assigned; before that, the value the window set.
    bool Valid = true;

    // Blanks, '-' and '.' are allowed around the digits; no digit at all is valid.
    static bool ValidaCPF(const QString& texto);

private:
    QString numero_;
};
