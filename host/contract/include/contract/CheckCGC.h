#pragma once
// Non-visual check of a CNPJ (a company's taxpayer number, formerly CGC: 14
// digits with two modulo-11 check digits). Assigning Numero sets Valid.

#include "vcl/Component.h"

#include <QString>

using namespace Qt::StringLiterals;

class TCheckCGC : public vcl::Component {
public:
    explicit TCheckCGC(vcl::Component* owner, const QString& name = u"CheckCGC1"_s);
    const char* ClassName() const override { return "TCheckCGC"; }

    QString Numero() const { return numero_; }
    // A text that differs from the stored one is stored and checked; the same
    // text again changes nothing.
    void SetNumero(const QString& numero);

    // Belongs to the last text assigned; before that, the value the window set.
    bool Valid = true;

    // Blanks, '-', '.' and '/' are allowed around the digits; no digit at all is valid.
    static bool ValidaCGC(const QString& texto);

private:
    QString numero_;
};
