#pragma once
// The Febraban form of the CNAB 240 records, as the banks that keep to it
// write them with their own constants: the bank writes its code, versions,
// agreement and company-use key, and where one bank fills a field
// otherwise (a picture, a date's source) it says so by the values it hands
// over. Each bank's writer keeps its own checks, batch lists and the
// records it fills its own way.

#include "finance/paymentfiles/Cnab240.h"

namespace pagfor {

class EscritorFebraban240 : public EscritorCnab240 {
public:
    using EscritorCnab240::EscritorCnab240;

protected:
    // Positions 1-3 of the bank's records.
    virtual QString codigoBanco() const = 0;

    // ---- headers
    // File header up to 171: agreement (20 positions, already formatted),
    // bank name, file layout version and recording density; the bank writes
    // 172-240.
    Registro inicioCabecalhoArquivo(const QString& convenio, const QString& nomeBanco, const QString& versao,
                                    const QString& densidade) const;
    // Batch header up to 222 (layout version, agreement as the bank
    // formats it); the bank writes 223-240.
    Registro inicioCabecalhoLote(const QString& versao, const QString& convenio) const;

    // ---- boletos
    // The boleto's bar code as the slip gives it (bank, "9", check digit,
    // factor, document value, free field) or, when the document value is
    // 0, built from the title (`vencimento`, the gross and a computed check
    // digit); accents replaced and upper-cased, not yet zero-filled.
    QString codigoBarrasBoleto(rtl::TDateTime vencimento) const;
    // Segment J: the 44 positions of the bar code, the due date (8
    // positions), the company-use key (20) and positions 203-222, each as
    // the bank fills them.
    Registro segmentoJ(const QString& codigoBarras, const QString& vencimento, const QString& chave,
                       const QString& campo203) const;

    // ---- bills, FGTS and tributes
    // Pictures of segment N that differ between banks.
    struct FormaN {
        bool receitaNumerica = false;      // 111-116 zero-filled (else blank-filled)
        bool referenciaNumerica = false;   // DARF 143-159 zero-filled (else blank-filled)
    };
    // Segment N with the tribute block of the batch's modality ("16",
    // "17", "18", "21", "22" to "24").
    Registro segmentoN(const QString& chave, FormaN forma) const;

    // Company registration type (18) and number (19-32).
    void inscricaoEmpresa(Registro& r) const;
};

// "2" from "02": a whole number written without leading zeros; empty reads
// as 0, anything else raises rtl::EConvertError.
QString ComoNumero(const QString& texto);
// A date held as "DDMMYYYY" text; false when it is none.
bool DataDeTexto(const QString& texto, rtl::TDateTime& data);

}  // namespace pagfor
