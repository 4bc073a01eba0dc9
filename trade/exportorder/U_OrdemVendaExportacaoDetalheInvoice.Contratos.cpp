// The "Contrato de Câmbio" tab: the advances and applications panel, wired
// in at the first show, and the invoice's totals against them.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include "rtl/Format.h"
#include "trade/exportorder/U_InvoiceContratoCambio.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Thousands separators and two decimals: 1234.5 gives 1,234.50 where the comma is the thousands
// separator, and zero gives 0.00.
QString moeda(double v)
{
    return rtl::FormatFloat(u",0.00"_s, v);
}

}  // namespace

// Creates the panel on the first call only; later calls reopen it and recompute the totals. The
// invoice and company keys are passed once, at creation, so the invoice must already have its key
// by then.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaContratos()
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSet& i = Invoice();
    if (!contratos_) {
        contratos_ = vcl::createForm<TF_InvoiceContratoCambio>(this, i.FieldByName(u"ID_INVOICE"_s).AsFloat(),
                                                              detalhe_->Ordem().FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
        // Qt::Widget strips the window flags, so the form sits inside the tab instead of floating.
        // Reparenting hides a widget, which is why show() is called below.
        contratos_->setParent(TabSheet5, Qt::Widget);
        // A widget can have only one layout, so an existing box layout is reused.
        auto* l = qobject_cast<QBoxLayout*>(TabSheet5->layout());
        if (!l) l = new QVBoxLayout(TabSheet5);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contratos_, 1);
        vcl::FormBuilder b(this);
        // The panel reaches the invoice only through these callbacks; they must be set before it
        // is opened.
        b.on(contratos_->AtualizaTotais, &T::TotaisDosContratos);
        b.on(contratos_->SaldoAplicar, &T::SaldoAplicar);
        b.on(contratos_->InvoiceEmInsercao, &T::InvoiceEmInsercao);
        b.on(contratos_->InvoiceEmEdicao, &T::InvoiceEmEdicao);
        b.on(contratos_->GravaInvoice, &T::GravaInvoice);
        contratos_->show();
    }
    // Opened before the totals are taken, because a closed dataset sums to zero.
    contratos_->Abre();
    if (!EditaContrato) {
        for (vcl::SpeedButton* b : {contratos_->btnIncluirAdiantamentoContrato, contratos_->btnExcluirAdiantamentoContrato,
                                    contratos_->btnIncluirAplicacoesContrato, contratos_->btnExcluirAplicacoesContrato})
            b->SetEnabled(false);
    }
    TotaisDosContratos();
}

rtl::Variant TF_OrdemVendaExportacaoDetalheInvoice::SaldoAplicar() const
{
    // The balance from the last AtualizaTotais, not a fresh calculation.
    return rtl::Variant(totais_.saldo);
}

bool TF_OrdemVendaExportacaoDetalheInvoice::InvoiceEmInsercao() const
{
    return Invoice().State() == db::DataSetState::Insert;
}

bool TF_OrdemVendaExportacaoDetalheInvoice::InvoiceEmEdicao() const
{
    return editando(Invoice());
}

// An invoice being entered or changed is saved before a movement points at it.
void TF_OrdemVendaExportacaoDetalheInvoice::GravaInvoice()
{
    // Altera follows so that the user stays in edit after the save.
    Grava();
    Altera();
}

void TF_OrdemVendaExportacaoDetalheInvoice::TotaisDosContratos()
{
    // Adds in Currency, a fixed-point decimal, so 0.10 + 0.20 is exactly 0.30. The bookmark
    // returns the grid to the row the user was on.
    auto soma = [](db::DataSet& d) {
        rtl::Currency total;
        if (!d.Active() || d.IsEmpty()) return 0.0;
        const db::Bookmark marca = d.GetBookmark();
        for (d.First(); !d.Eof(); d.Next()) total += d.FieldByName(u"VALOR"_s).AsCurrency();
        d.GotoBookmark(marca);
        return total.toDouble();
    };
    AtualizaTotais(soma(contratos_->Q_Adiantamento), soma(contratos_->Q_Aplicacao));
}

// Stores the result in totais_, where SaldoAplicar reads it, and refreshes the labels from the
// same figures.
TotaisJanela TF_OrdemVendaExportacaoDetalheInvoice::AtualizaTotais(double adiantamento, double aplicacao)
{
    // The order's commission rate, not the invoice's.
    totais_ = CalculaTotaisJanela(adiantamento, Invoice().FieldByName(u"VALOR_MOEDA_VENDA"_s).AsFloat(),
                                  detalhe_->Ordem().FieldByName(u"PERCENTUAL_COMISSAO"_s).AsFloat(), aplicacao);
    lbAdiantamento->SetCaption(moeda(totais_.adiantamento));
    lbValorLiquido->SetCaption(moeda(totais_.liquido));
    lbComissao->SetCaption(moeda(totais_.comissao));
    lbValorTotal->SetCaption(moeda(totais_.total));
    lbSaldoAplicar->SetCaption(moeda(totais_.saldo));
    return totais_;
}

}  // namespace ov
