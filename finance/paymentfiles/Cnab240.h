#pragma once
// The CNAB 240 batch engine shared by the CNAB 240 writers: one batch per
// row of Q_Lote (service type and modality), the batch's items selected
// from SQL_Arquivo, the record sequence, the batch record count and sum,
// and the file and batch headers and trailers. A bank supplies its records
// and says where it departs (the filter lines, what the batch sum adds).

#include "finance/paymentfiles/U_Remessa.h"

namespace pagfor {

// Amounts of a payable title on the payment date, "simple sum" rule:
// surcharges = fine + slip fee + expenses + interest; discounts = rebate +
// the discount of DATA_DESCONTO1 (a percentage of the gross when TIPO_DESCONTO
// is "P") when it is on or after the payment date + the daily discount for
// the whole days from today to the original due date, when that is on or
// after the payment date and later than today. Transfers have neither.
struct ValoresItem {
    rtl::Currency valor;
    rtl::Currency acrescimos;
    rtl::Currency descontos;
};

class EscritorCnab240 : public EscritorRemessa {
public:
    using EscritorRemessa::EscritorRemessa;

protected:
    void escreveRegistros() override;

    virtual Registro cabecalhoArquivo() = 0;
    virtual Registro cabecalhoLote() = 0;
    // The records of the current item, by the batch's modality.
    virtual void registrosItem() = 0;
    virtual Registro trailerLote() = 0;
    virtual Registro trailerArquivo() = 0;
    // The lines appended to SQL_Arquivo to select a batch's items.
    virtual QStringList filtroLote() const;
    // What the batch sum adds for the current item.
    virtual rtl::Currency valorLote() const;
    // The item's amounts, worked out when the item starts.
    virtual ValoresItem valoresItem() const { return valoresSomaSimples(); }
    // True: the file header is written when the file is opened, before
    // the batches are read (so also a file without batches has it); false:
    // before the first batch header.
    virtual bool cabecalhoNaAbertura() const { return false; }

    // The item's first segment, counted when the item ends.
    void gravaSegmento(const Registro& r) { gravaLinha(r); }
    // A further segment of the item (B, J-52, W...): the sequence goes up
    // first, and it is counted when written.
    void gravaSegmentoSeguinte(const std::function<Registro()>& segmento);

    // Bank, batch, "3" and the record sequence: positions 1-13 of a segment.
    Registro inicioSegmento(const QString& banco) const;

    // Tribute parts of a segment N that several layouts share.
    // State tax (GARE), positions 135-230: due date, state registration,
    // active debt, period, instalment, the amount, and interest and fine in
    // 14 digits.
    void tributoGare(Registro& r, const QString& vencimento, rtl::Currency valor, rtl::Currency juros,
                     rtl::Currency multa) const;
    // Vehicle tax, licensing and insurance, positions 135-163: year,
    // register, state, town, the plate's digits (its letters dropped) and
    // the two option characters the bank fills; the bank writes 164-230.
    void tributoVeiculo(Registro& r, const QString& opcao162, const QString& opcao163) const;

    QString lote(const QString& campo) const;
    QString modalidadeLote() const { return lote(QStringLiteral("MODALIDADE_PAGAMENTO")); }
    // The company-use key: TIPO and the item's key, trimmed.
    QString chaveEmpresa() const;
    ValoresItem valoresSomaSimples() const;

    int sequencia_ = 0;             // record number within the batch
    int qtdeLote_ = 1;              // header, details and trailer of the batch
    rtl::Currency somaLote_;
    ValoresItem valores_;           // of the item being written
};

}  // namespace pagfor
