/*
 * Edits one discount through controls bound to the order window's DS_Desconto, so the values live
 * in that dataset and not in this form. Calculation and lookups are handed to the order window:
 * leaving the value or the rate makes it recompute the national value, and a button click or F3
 * runs its invoice or title search. The only thing filled in here is the pair of currency symbols,
 * read from the order at each show.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDesconto.h"

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/Builder.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoDetalheDesconto::TF_OrdemVendaExportacaoDetalheDesconto(vcl::Component* owner,
                                                                               TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheDesconto"_s), detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheDesconto;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Desconto"_s).onShow(&T::FormShow);
    resize(560, 300);
    db::DataSource& d = detalhe->DS_Desconto;
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel, 1);
    auto* g = new QGridLayout(painel);
    g->addWidget(new vcl::Label(painel, QString(), u"Invoice"_s, this), 0, 0);
    // The invoice and title edits share one key handler, which tells them apart by Sender.
    b.add(VCL_M(edtInvoice), painel).field(d, u"NUMERO_INVOICE"_s).at(g, 0, 1).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_invoice), painel).caption(u"..."_s).hint(u"Pesquisa Invoice (F3)"_s).at(g, 0, 2).onClick(&T::b_invoiceClick);
    g->addWidget(new vcl::Label(painel, QString(), u"Título"_s, this), 1, 0);
    b.add(VCL_M(edtTitulo), painel).field(d, u"NUMERO_TITULO"_s).at(g, 1, 1).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_titulo), painel).caption(u"..."_s).hint(u"Pesquisa Título (F3)"_s).at(g, 1, 2).onClick(&T::b_tituloClick);
    g->addWidget(new vcl::Label(painel, QString(), u"Valor"_s, this), 2, 0);
    // The value and the rate use the same exit handler because the national value depends on both,
    // whichever is entered last.
    b.add(VCL_M(edtValor), painel).field(d, u"VALOR"_s).at(g, 2, 1).onExit(&T::ValorMoedaNacional);
    b.add(VCL_M(lblCifra), painel).at(g, 2, 2);
    g->addWidget(new vcl::Label(painel, QString(), u"Câmbio"_s, this), 3, 0);
    b.add(VCL_M(edtDataCambio), painel).field(d, u"DATA_TAXA_CAMBIO"_s).at(g, 3, 1);
    b.add(VCL_M(edtValorCambio), painel).field(d, u"VALOR_TAXA_CAMBIO"_s).at(g, 3, 2).onExit(&T::ValorMoedaNacional);
    g->addWidget(new vcl::Label(painel, QString(), u"Valor Nacional"_s, this), 4, 0);
    // Display only: the national value is computed, not typed.
    b.add(VCL_M(txtValorNacional), painel).field(d, u"VALOR_MOEDA_NACIONAL"_s).at(g, 4, 1);
    b.add(VCL_M(lblCifraNacional), painel).at(g, 4, 2);
    g->addWidget(new vcl::Label(painel, QString(), u"Motivo"_s, this), 5, 0);
    b.add(VCL_M(edtMotivo), painel).field(d, u"MOTIVO"_s).at(g, 5, 1, 1, 2);
    FirstTabField = edtInvoice;
}

void TF_OrdemVendaExportacaoDetalheDesconto::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::DataSet& o = detalhe_->Ordem();
    // The symbols belong to the order, so they are read again at each show rather than once in the
    // constructor.
    lblCifra->SetCaption(o.FieldByName(u"CIFRA_MOEDA"_s).AsString());
    lblCifraNacional->SetCaption(o.FieldByName(u"CIFRA_MOEDA_NACIONAL"_s).AsString());
}

void TF_OrdemVendaExportacaoDetalheDesconto::ValorMoedaNacional(vcl::Component*)
{
    detalhe_->ValorMoedaNacionalDesconto();
}

void TF_OrdemVendaExportacaoDetalheDesconto::b_invoiceClick(vcl::Component*)
{
    // Focus goes to the code's own edit before the search, so the user is on that field when it
    // returns. CanFocus keeps SetFocus from being called on an edit that can't take it.
    if (edtInvoice->CanFocus()) edtInvoice->SetFocus();
    detalhe_->PesquisaInvoiceDesconto();
}

void TF_OrdemVendaExportacaoDetalheDesconto::b_tituloClick(vcl::Component*)
{
    if (edtTitulo->CanFocus()) edtTitulo->SetFocus();
    detalhe_->PesquisaTituloDesconto();
}

// F3 in a code runs its lookup.
void TF_OrdemVendaExportacaoDetalheDesconto::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    // Any other sender maps to null and the key is ignored. Going through the button keeps F3
    // under the same Enabled state as a mouse click.
    vcl::SpeedButton* botao = Sender == edtInvoice ? b_invoice : Sender == edtTitulo ? b_titulo : nullptr;
    if (Key == vcl::VK_F3 && botao && botao->Enabled()) botao->Click();
}

}  // namespace ov
