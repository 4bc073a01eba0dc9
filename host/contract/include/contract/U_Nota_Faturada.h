#pragma once
// The host's objects that the receivable-document jobs receive by reference:
// the invoiced-notes window TF_Nota_Faturada as the duplicate jobs reach it,
// and the slip form with its titles dataset and dot-matrix report.
//
// Like the certificate window, the contract holds values and components, not
// widgets: the host's screen fills them before it calls a job, so the jobs
// (and their tests) run without a display.

#include "db/Database.h"
#include "db/Query.h"
#include "dotmatrix/RDprint.h"
#include "dotmatrix/Sinks.h"
#include "rtl/Currency.h"
#include "rtl/Extenso.h"

#include <QString>
#include <functional>

namespace receber {

// The amount-in-words component: a value in, its text out, with the unit
// names configured on the form.
class TExtenso {
public:
    rtl::UnidadesExtenso Unidades;
    rtl::Currency Valor;
    QString Texto() const { return rtl::ValorPorExtenso(Valor, Unidades); }
};

class TF_Nota_Faturada {
public:
    explicit TF_Nota_Faturada(db::Database& database)
        : Q_Nota_Fiscal(database), Q_Impressao_Duplicata(database), Q_VerificaMarchant(database),
          Q_Duplicata_Alternativa(database), Q_Titulo_Observacao(database)
    {
    }
    TF_Nota_Faturada(const TF_Nota_Faturada&) = delete;
    TF_Nota_Faturada& operator=(const TF_Nota_Faturada&) = delete;
    virtual ~TF_Nota_Faturada() = default;

    db::Query Q_Nota_Fiscal;             // the invoices of one load: SEQUENCIAL_ROMANEIO
    db::Query Q_Impressao_Duplicata;     // statement replaced by the jobs
    db::Query Q_VerificaMarchant;        // :SEQUENCIAL_ROMANEIO -> QUANTIDADE
    db::Query Q_Duplicata_Alternativa;   // only its statement text is taken
    db::Query Q_Titulo_Observacao;       // statement replaced by the dot-matrix job
    TExtenso Extenso1;
    dm::TRDprint RDPrintDup{36, 80, dm::TLPP::Seis, dm::TTamanhoFonte::S10cpp};

    QString vValorExtenso;
    QString vLinhaExtenso1, vLinhaExtenso2, vLinhaExtenso3;
    QString vSqlDuplicata;
    QString vCondicoesEspeciais;
    bool bCondicoesEspeciais = false;

    // The standard input box: true with the typed text, false when cancelled.
    std::function<bool(const QString& titulo, const QString& prompt, QString& valor)> InputBox;
    // The workstation's printer port for text printing; null: the configured
    // dot-matrix print queue.
    dm::RawPrinterSink* PortaImpressora = nullptr;
};

// The slip form: its titles dataset (one row per title to print) and its
// dot-matrix report, at the form's design geometry.
class TF_Nota_Faturada_Detalhe_Impressao {
public:
    explicit TF_Nota_Faturada_Detalhe_Impressao(db::Database& database) : Q_Impressao_Boleto(database) {}
    TF_Nota_Faturada_Detalhe_Impressao(const TF_Nota_Faturada_Detalhe_Impressao&) = delete;
    TF_Nota_Faturada_Detalhe_Impressao& operator=(const TF_Nota_Faturada_Detalhe_Impressao&) = delete;
    virtual ~TF_Nota_Faturada_Detalhe_Impressao() = default;

    db::Query Q_Impressao_Boleto;
    dm::TRDprint RDprint{24, 82, dm::TLPP::Seis, dm::TTamanhoFonte::S12cpp};
};

}  // namespace receber
