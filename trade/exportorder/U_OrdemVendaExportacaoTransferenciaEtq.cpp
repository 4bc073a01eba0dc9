/*
 * Lets the user move labels from one export order to another order and product by count, weight,
 * marked rows or barcode reader. The exit handlers parse the count and weight edits into two
 * numbers. The transfer button gathers these with the order, product and criterion into one
 * request, has it checked, and then either opens the reader window or runs the transfer over the
 * detail window's labels query. The caller must set vIdOrdemVendaOrigem beforehand, since
 * descriptions, searches and the request all use it as the origin.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoTransferenciaEtq.h"

#include "framework/C_PesquisaGlobal5.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaLeituraEtiquetas.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"
#include "vcl/LevelGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
const QString kAdvertencia = u".:: Advertência ::."_s;
const QString kNenhuma = u"< Nenhuma >"_s;

QString numeroOrdem(double id)
{
    return QString::number(qint64(std::llround(id)));
}
}  // namespace

TF_OrdemVendaExportacaoTransferenciaEtq::TF_OrdemVendaExportacaoTransferenciaEtq(vcl::Component* owner,
                                                                                 TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_Single_Form5(owner, u"F_OrdemVendaExportacaoTransferenciaEtq"_s), detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoTransferenciaEtq;
    vcl::FormBuilder b(this);
    b.form().caption(u"Transferência de Etiquetas entre Ordens de Venda"_s).onShow(&T::FormShow).onKeyPress(&T::FormKeyPress);
    resize(620, 330);
    b.add(VCL_M(B_Transferencia), ToolBar1).caption(u"&Transferir"_s).with(fw::EstiloBotao5).onClick(&T::B_TransferenciaClick);
    b.inherited(B_Sair).onClick(&T::B_SairClick);

    b.add(VCL_M(pnlCampos), this).in(ClientLayout(), 1);
    auto* g = new QGridLayout(pnlCampos);
    b.add(VCL_M(lblOrdemVenda), pnlCampos).caption(u"Ordem Venda Destino"_s).at(g, 0, 0);
    b.add(VCL_M(edtOrdemVenda), pnlCampos).at(g, 0, 1)
        .onKeyPress(&T::edtOrdemVendaKeyPress).onKeyDown(&T::edtOrdemVendaKeyDown).onExit(&T::edtOrdemVendaExit);
    b.add(VCL_M(psqOrdemVenda), pnlCampos).caption(u"..."_s).hint(u"Pesquisa Ordem de Venda (F3)"_s).at(g, 0, 2)
        .onClick(&T::psqOrdemVendaClick);
    b.add(VCL_M(lblOVDestino), pnlCampos).caption(kNenhuma).at(g, 0, 3);
    b.add(VCL_M(lblCodProduto), pnlCampos).caption(u"Produto"_s).at(g, 1, 0);
    b.add(VCL_M(edtProduto), pnlCampos).at(g, 1, 1).onKeyDown(&T::edtProdutoKeyDown).onExit(&T::edtProdutoExit);
    b.add(VCL_M(psqProduto), pnlCampos).caption(u"..."_s).hint(u"Pesquisa Produto (F3)"_s).at(g, 1, 2)
        .onClick(&T::psqProdutoClick);
    b.add(VCL_M(lblProduto), pnlCampos).caption(u"< Nenhum >"_s).at(g, 1, 3);
    // The order of these items must match the values of Criterio, because the item index is cast
    // straight to that enum both here and when the transfer is requested.
    b.add(VCL_M(rgCriterio), pnlCampos).caption(u"Critério"_s)
        .items({u"Quantidade Etiquetas"_s, u"Peso Líquido"_s, u"Selecionadas"_s, u"Ler Etiqueta"_s})
        .with([](vcl::RadioGroup* r) { r->SetColumns(4); })
        .at(g, 2, 0, 1, 4).onClick(&T::rgCriterioClick);
    // The count and weight panels have rows of their own, and rgCriterioClick shows at most one of
    // them at a time.
    b.add(VCL_M(pnlQtdEtq), pnlCampos).at(g, 3, 0, 1, 4);
    auto* q = new QHBoxLayout(pnlQtdEtq);
    q->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(lblQtdEtq), pnlQtdEtq).caption(u"Quantidade"_s).in(q);
    b.add(VCL_M(edtQtdEtq), pnlQtdEtq).in(q).onKeyPress(&T::edtQtdEtqKeyPress).onExit(&T::edtQtdEtqExit);
    q->addStretch(1);
    b.add(VCL_M(pnlPesoEtq), pnlCampos).at(g, 4, 0, 1, 4);
    auto* p = new QHBoxLayout(pnlPesoEtq);
    p->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(edtPesoEtq), pnlPesoEtq).in(p).onKeyPress(&T::edtPesoEtqKeyPress).onExit(&T::edtPesoEtqExit);
    b.add(VCL_M(lblPesoEtq), pnlPesoEtq).caption(u"Kg"_s).in(p);
    p->addStretch(1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    // Both edits start as "0", agreeing with the zeroed fields, so leaving one untouched still
    // parses as a number.
    edtQtdEtq->SetText(u"0"_s);
    edtPesoEtq->SetText(u"0"_s);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::Adverte(const QString& texto)
{
    application()->MessageBox(texto, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form5::FormShow(Sender);
    QuantidadeCaixas = 0;
    PesoCaixas = 0;
    pnlQtdEtq->SetVisible(false);
    pnlPesoEtq->SetVisible(false);
    // This criterion needs neither a count nor a weight, which is why both panels are hidden just
    // above.
    rgCriterio->SetItemIndex(int(Criterio::Selecionadas));
    edtOrdemVenda->SetFocus();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::FormKeyPress(vcl::Component* Sender, QChar& Key)
{
    // The key is examined before the base handler runs, because that handler receives it by
    // reference and may change it.
    const bool enter = Key == QChar(vcl::CHAR_ENTER);
    fw::TF_Single_Form5::FormKeyPress(Sender, Key);
    // Enter passes over the criterion's radio group.
    if (enter && dynamic_cast<vcl::CustomRadioGroup*>(ActiveControl())) SelectNext();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::rgCriterioClick(vcl::Component*)
{
    const auto c = Criterio(rgCriterio->ItemIndex());
    pnlQtdEtq->SetVisible(c == Criterio::Quantidade);
    pnlPesoEtq->SetVisible(c == Criterio::Peso);
    // The focus moves only if the edit can take it, as this handler may also run while the window
    // is not ready for input.
    if (c == Criterio::Quantidade && edtQtdEtq->CanFocus()) edtQtdEtq->SetFocus();
    if (c == Criterio::Peso && edtPesoEtq->CanFocus()) edtPesoEtq->SetFocus();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtOrdemVendaKeyPress(vcl::Component*, QChar& Key)
{
    // Replacing the key with the null character discards it, so only digits and backspace get
    // through.
    if (!Key.isDigit() && Key != QChar(vcl::CHAR_BACKSPACE)) Key = QChar(0);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtQtdEtqKeyPress(vcl::Component* Sender, QChar& Key)
{
    // A label count is a whole number, so it shares the order number's filter and accepts neither
    // sign nor separator.
    edtOrdemVendaKeyPress(Sender, Key);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtPesoEtqKeyPress(vcl::Component*, QChar& Key)
{
    // The separator comes from the same format that LeNumero parses with, so what can be typed
    // here can also be read back.
    if (!Key.isDigit() && Key != fw::Formato().decimalSeparator && Key != QChar(vcl::CHAR_BACKSPACE)) Key = QChar(0);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtOrdemVendaKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // F3 goes through the button's own click, so key and mouse share one path and a disabled
    // button blocks both.
    if (Key == vcl::VK_F3 && psqOrdemVenda->Enabled()) psqOrdemVenda->Click();
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtProdutoKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && psqProduto->Enabled()) psqProduto->Click();
}

// Refreshes only the description beside the edit. Nothing is refused here: the destination is
// checked when the transfer is requested.
void TF_OrdemVendaExportacaoTransferenciaEtq::edtOrdemVendaExit(vcl::Component*)
{
    if (edtOrdemVenda->Text().trimmed().isEmpty()) {
        lblOVDestino->SetCaption(kNenhuma);
        return;
    }
    lblOVDestino->SetCaption(DescricaoOrdemDestino(fw::Sessao().DatabaseByName(u"Data_Base"_s), edtOrdemVenda->Text(),
                                                   vIdOrdemVendaOrigem));
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtProdutoExit(vcl::Component*)
{
    if (edtProduto->Text().trimmed().isEmpty()) {
        lblProduto->SetCaption(u"< Nenhum > "_s);
        return;
    }
    lblProduto->SetCaption(DescricaoProduto(fw::Sessao().DatabaseByName(u"Data_Base"_s), edtProduto->Text()));
}

// An empty edit is first rewritten as "0" and so reads as zero. The output is assigned only after
// a successful parse, so rejected text leaves the earlier number in valor. With a comma as
// separator, "12,5" is stored as 12.5.
bool TF_OrdemVendaExportacaoTransferenciaEtq::LeNumero(vcl::Edit* edit, double& valor)
{
    if (edit->Text().isEmpty()) edit->SetText(u"0"_s);
    double v = 0;
    if (!rtl::TryStrToFloat(edit->Text().trimmed(), v, fw::Formato())) {
        Adverte(u"Informe um valor numérico válido!"_s);
        edit->SetFocus();
        return false;
    }
    valor = v;
    return true;
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtQtdEtqExit(vcl::Component*)
{
    LeNumero(edtQtdEtq, QuantidadeCaixas);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::edtPesoEtqExit(vcl::Component*)
{
    LeNumero(edtPesoEtq, PesoCaixas);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::psqOrdemVendaClick(vcl::Component* Sender)
{
    edtOrdemVenda->SetFocus();
    // The origin's own number (from the database, never typed) is the one value in the text.
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        SqlEtiquetas(u"PesquisaOrdemDestino"_s).texto().replace(u":ORIGEM"_s, numeroOrdem(vIdOrdemVendaOrigem)), 1, 2, 3,
        fw::pgWordSearch, u"Descrição"_s);
    // A search that returns nothing leaves the edit and its description as they were.
    if (v.isNullOrEmpty()) return;
    edtOrdemVenda->SetText(v.toString());
    // Setting the text does not make the edit lose focus, so its exit handler is called by hand to
    // refresh the description.
    edtOrdemVendaExit(Sender);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::psqProdutoClick(vcl::Component* Sender)
{
    edtProduto->SetFocus();
    const rtl::Variant v =
        fw::F_PesquisaGlobal5->Open(SqlEtiquetas(u"PesquisaProduto"_s).texto(), 1, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    edtProduto->SetText(v.toString());
    edtProdutoExit(Sender);
}

void TF_OrdemVendaExportacaoTransferenciaEtq::B_SairClick(vcl::Component* Sender)
{
    fw::TF_Single_Form5::B_SairClick(Sender);
    // Set after the base handler, so that cancel is the result that stands.
    SetModalResult(vcl::mrCancel);
}

// Works in three stages: build the request, have it checked, carry it out. The reader criterion
// hands the work to its own window and leaves this one open. The other criteria transfer at once
// and close this window, whether the transfer succeeds or throws.
void TF_OrdemVendaExportacaoTransferenciaEtq::B_TransferenciaClick(vcl::Component*)
{
    // A toolbar button need not take the focus, so the edit being typed in may not have stored its
    // number yet. This has to come before the request copies QuantidadeCaixas and PesoCaixas.
    SetActiveControl(nullptr);   // pending exits run
    db::Database& base = fw::Sessao().DatabaseByName(u"Data_Base"_s);
    PedidoTransferencia p;
    p.origem = vIdOrdemVendaOrigem;
    p.destino = edtOrdemVenda->Text();
    p.produto = edtProduto->Text();
    p.criterio = Criterio(rgCriterio->ItemIndex());
    p.quantidade = QuantidadeCaixas;
    p.peso = PesoCaixas;
    // The marked products are collected before the check, so that the check receives them as part
    // of the request.
    if (p.criterio == Criterio::Selecionadas && detalhe_) p.produtosMarcados = ProdutosMarcados(detalhe_->Q_EtqOv);
    // Besides the verdict, the result carries the message, the field to return to and the
    // destination id. The steps below use that id rather than the typed text.
    const ChecagemTransferencia c = ChecaTransferencia(base, p);
    if (!c.aceita) {
        Adverte(c.mensagem);
        if (c.foco == FocoTransferencia::Produto) edtProduto->SetFocus();
        if (c.foco == FocoTransferencia::Quantidade) edtQtdEtq->SetFocus();
        if (c.foco == FocoTransferencia::Peso) edtPesoEtq->SetFocus();
        // Leaves the method by an exception, so a refused request never reaches the transfer.
        rtl::Abort();
    }

    if (p.criterio == Criterio::LerEtiqueta) {
        auto* leitura = vcl::createForm<TF_OrdemVendaLeituraEtiquetas>(application(), this);
        // Both ids must be set between creation and ShowModal: the form's FormCreate zeroes them
        // and its FormShow copies them into the reading rules.
        leitura->OrdemVendaOrigem = vIdOrdemVendaOrigem;
        leitura->OrdemVendaDestino = c.destino;
        leitura->lblProduto->SetCaption(edtProduto->Text() + u"-"_s + lblProduto->Caption());
        try {
            // The form is freed on both paths, since its owner is the application and would
            // otherwise keep it until the program ends.
            leitura->ShowModal();
        } catch (...) {
            leitura->Free();
            throw;
        }
        // Read before Free, because the total lives in the form.
        const bool moveu = leitura->tot_caixas() > 0;
        leitura->Free();
        // Boxes that left the order leave its labels tab too.
        if (moveu && detalhe_ && detalhe_->Q_EtqOv.Active()) {
            detalhe_->Q_EtqOv.Close();
            detalhe_->Q_EtqOv.Open();
            detalhe_->cxGrdEtiquetas->FullExpand();
        }
        return;
    }

    // The labels tab follows the data again, on its remembered row, whatever happened.
    db::Query& etq = detalhe_->Q_EtqOv;
    // The current row's key is taken before the transfer can move the cursor. A closed or empty
    // query gives null, and then no row is sought afterwards.
    const rtl::Variant atual = etq.Active() && !etq.IsEmpty() ? etq.FieldByName(u"ID_LOTE_ENTRADA"_s).Value()
                                                              : rtl::Variant::null();
    // From here on each way out has to go through reabre, which holds the matching EnableControls.
    // Without it the grid would stay frozen.
    etq.DisableControls();
    // The order matters: the data is fetched again, the filter is removed, and only then is the
    // row sought, so the filter cannot hide it. Controls come back after that, sparing the grid
    // the steps in between. The result of Locate is ignored, so a row that is gone raises no
    // error.
    auto reabre = [&] {
        etq.Close();
        etq.Open();
        etq.setFilter(QString());
        etq.setFiltered(false);
        if (!atual.isNullOrEmpty()) etq.Locate(u"ID_LOTE_ENTRADA"_s, atual);
        etq.EnableControls();
        if (detalhe_->cxGrdEtiquetas) detalhe_->cxGrdEtiquetas->FullExpand();
    };
    ResultadoTransferencia r;
    try {
        r = TransfereEtiquetas(base, etq, p, c.destino);
    } catch (...) {
        reabre();
        SetModalResult(vcl::mrCancel);   // the window closes; the error goes to the error window
        throw;
    }
    // The labels are refreshed before the report box appears, so the grid is already up to date
    // while the user reads it.
    reabre();
    SetModalResult(vcl::mrOk);
    application()->MessageBox(r.relatorio, u".:: Informação ::."_s, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

}  // namespace ov
