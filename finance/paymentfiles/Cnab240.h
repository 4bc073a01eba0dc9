#pragma once
// The CNAB 240 batch engine shared by the CNAB 240 writers: one batch per
// row of Q_Lote (service type and modality), the batch's items among those
// the validation read, the record sequence, the batch record count and sum,
// and the file and batch headers and trailers. A bank supplies its records
// and says where it departs (the filter lines, what the batch sum adds).

#include "finance/paymentfiles/U_Remessa.h"

namespace pagfor {

using namespace Qt::StringLiterals;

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
    void checaContadoresDoLeiaute() override;

    virtual Registro cabecalhoArquivo() = 0;
    virtual Registro cabecalhoLote() = 0;
    // The records of the current item, by the batch's modality.
    virtual void registrosItem() = 0;
    virtual Registro trailerLote() = 0;
    virtual Registro trailerArquivo() = 0;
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

    // Company agency, account and digits (53-72).
    void contaEmpresa(Registro& r) const;

    // Segment A 21-43: the favoured party's bank, agency, account and digits.
    void contaFavorecido(Registro& r) const;

    // Batch header 103-222: the company's address; 173-177 is the number
    // some banks fill with zeros (blank when empty).
    void enderecoEmpresaLote(Registro& r, const QString& numero = QString()) const;

    // File header up to 17; the bank writes the company from 18 on.
    Registro inicioCabecalhoArquivoCnab(const QString& banco) const;
    // Batch header up to 17: service type, modality and layout version as
    // the bank gives them.
    Registro inicioCabecalhoLoteCnab(const QString& banco, const QString& finalidade, const QString& modalidade,
                                     const QString& versao) const;
    // Batch trailer up to 23 (record count); the bank writes the sums.
    Registro cabecaTrailerLote(const QString& banco) const;
    // Batch trailer up to 59: the batch sum in 18 digits and 18 zeros.
    Registro inicioTrailerLote(const QString& banco) const;
    // File trailer: batch and record counts, then positions 30-35 (the
    // account count) as zeros or blank like the rest.
    enum class ContasTrailer { Zeros, Brancos };
    Registro trailerArquivoCnab(const QString& banco, ContasTrailer contas) const;

    // Segment B up to 32: positions 15-17 as the bank gives them (blank
    // when empty) and the favoured party's registration.
    Registro inicioSegmentoB(const QString& banco, const QString& campo15 = QString()) const;
    // 33-127: the favoured party's street, district, town, postal code and state.
    void enderecoFavorecido(Registro& r) const;
    // 128-210: due date, gross, rebate, discounts, interest and zeros.
    void valoresTituloB(Registro& r) const;

    // Segment O: company-use key, due date and payment date (8 positions
    // each, already formatted) and the amount paid.
    Registro segmentoO(const QString& banco, const QString& chave, const QString& vencimento,
                       const QString& pagamento, rtl::Currency valor) const;
    // Segment W: the FGTS complement of a segment O.
    Registro segmentoW(const QString& banco) const;

    // Segment J-52 up to 131 (payer and favoured party) with its bank code
    // and movement code (16-17); fimJ52Sacador writes the drawer.
    Registro inicioSegmentoJ52(const QString& banco, const QString& movimento) const;
    void fimJ52Sacador(Registro& r) const;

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
    // Federal tax (DARF), positions 160-230: amount, fine, interest, due date.
    void tributoDarf(Registro& r, rtl::Currency valor, rtl::Currency multa, rtl::Currency juros,
                     const QString& vencimento) const;
    // Social security (GPS), positions 135-230: period, amount, other entities.
    void tributoGps(Registro& r, rtl::Currency valor, rtl::Currency outras) const;
    // Simplified federal tax, positions 143-230: gross revenue, its share
    // (as the bank computes it), amount, fine, interest.
    void tributoDarfSimples(Registro& r, const QString& percentual, rtl::Currency valor, rtl::Currency multa,
                            rtl::Currency juros) const;

    QString lote(const QString& campo) const;
    QString modalidadeLote() const { return lote(u"MODALIDADE_PAGAMENTO"_s); }
    // The company-use key: TIPO and the item's key, trimmed.
    QString chaveEmpresa() const;
    ValoresItem valoresSomaSimples() const;
    // Shows only the items of one batch, or all of them again.
    void selecionaLote(const QString& finalidade, const QString& modalidade);
    void mostraTodosItens();

    int sequencia_ = 0;             // record number within the batch
    int qtdeLote_ = 1;              // header, details and trailer of the batch
    rtl::Currency somaLote_;
    ValoresItem valores_;           // of the item being written
};

}  // namespace pagfor
