/*
 * Lets the user tick items of a source order and copies them into the order held by ordem_. A
 * typed or looked-up number goes through edtOrdemVendaExit, which reopens qryOrdemVendas; the grid
 * and the three selection buttons then set SELECIONADO, and CopiarClick gathers the ticked ids for
 * CopiaItensOrdem. The ticks live only in the query's cached updates, so reopening it drops them,
 * which is how limpa resets the window.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoCopia.h"

#include "framework/C_PesquisaGlobal5.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Neither the detail window nor the order query is owned here; both must outlive this form. The
// item query uses the session of the order's database.
TF_OrdemVendaExportacaoCopia::TF_OrdemVendaExportacaoCopia(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe,
                                                           db::Query& ordem)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoCopia"_s),
      qryOrdemVendas(*ordem.database().Session(), u"Data_Base"_s),
      detalhe_(detalhe),
      ordem_(ordem)
{
    using T = TF_OrdemVendaExportacaoCopia;
    vcl::FormBuilder b(this);
    b.form().caption(u"Copiar Itens"_s);
    resize(620, 420);
    // The inherited "new" button and menu entry become the copy command, and the save button is
    // hidden because copying writes at once.
    B_Novo->SetCaption(u"&Copiar"_s);
    B_Novo->SetHint(u"Copiar itens"_s);
    b.inherited(B_Novo).onClick(&T::CopiarClick);
    b.inherited(Novo1).onClick(&T::CopiarClick);
    B_Grava->SetVisible(false);
    b.inherited(B_Sair).onClick(&T::SairClick);

    // Cached updates let the ticks be edited and posted in memory without a write to the database.
    b.query(VCL_M(qryOrdemVendas)).sql(Sql(u"qryOrdemVendas"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(updOrdemVendas)).source(VCL_M(dsOrdemVendas));

    auto* topo = new QHBoxLayout;
    ClientLayout()->addLayout(topo);
    topo->addWidget(new QLabel(u"Ordem Venda Origem"_s, this));
    // The limit of nine digits keeps the number within the validator's int range.
    b.add(VCL_M(edtOrdemVenda), this).in(topo).onExit(&T::edtOrdemVendaExit).onKeyDown(&T::edtOrdemVendaKeyDown)
        .with([](vcl::Edit* e) { e->setValidator(new QIntValidator(0, 999999999, e)); });
    b.add(VCL_M(btnOrdem_Venda), this).caption(u"..."_s).in(topo).onClick(&T::btnOrdem_VendaClick);
    b.add(VCL_M(lblDescricaoOrdem), this).in(topo, 1);

    auto* meio = new QHBoxLayout;
    ClientLayout()->addLayout(meio, 1);
    b.add(VCL_M(grdItens), this).in(meio, 1);
    vcl::GridLevel* l = grdItens->Level();
    l->SetDataSource(&dsOrdemVendas);
    b.column(l, u"grdItensCODIGO_PRODUTO"_s, u"CODIGO_PRODUTO"_s, u"Produto"_s)->SetReadOnly(true);
    b.column(l, u"grdItensDESCRICAO"_s, u"DESCRICAO"_s, u"Descrição"_s)->SetReadOnly(true);
    l->ColumnByName(u"grdItensDESCRICAO"_s)->SetWidth(300);
    // Ticked stores 1 and unticked 0, the values marca writes and CopiarClick compares with.
    b.column(l, u"grdItensSELECIONADO"_s, u"SELECIONADO"_s, u"Copiar"_s)->SetCheckBox(1, 0);
    auto* botoes = new QVBoxLayout;
    meio->addLayout(botoes);
    b.add(VCL_M(b_SelecionarTodosEtqOV), this).caption(u"Selecionar Todos"_s).in(botoes)
        .onClick(&T::b_SelecionarTodosEtqOVClick);
    b.add(VCL_M(b_DesmarcarTodosEtqOv), this).caption(u"Desmarcar Todos"_s).in(botoes)
        .onClick(&T::b_DesmarcarTodosEtqOvClick);
    b.add(VCL_M(b_InverterSelecaoEtqOV), this).caption(u"Inverter Seleção"_s).in(botoes)
        .onClick(&T::b_InverterSelecaoEtqOVClick);
    botoes->addStretch(1);
    // Last, because it uses the edit, the label and the query set up above.
    limpa();
}

// Reopens the query for order 0 instead of leaving it closed, so it stays active and without the
// former ticks.
void TF_OrdemVendaExportacaoCopia::limpa()
{
    edtOrdemVenda->SetText(u"0"_s);
    lblDescricaoOrdem->SetCaption(QString());
    qryOrdemVendas.Close();
    qryOrdemVendas.ParamByName(u"id_ordem_venda"_s).setValue(0);
    qryOrdemVendas.Open();
}

void TF_OrdemVendaExportacaoCopia::edtOrdemVendaExit(vcl::Component*)
{
    // An empty or unreadable text becomes 0, which is then looked up like any other number.
    const qint64 id = edtOrdemVenda->Text().trimmed().toLongLong();
    // Only orders of companies the user may see are described and listed.
    db::Query q(ordem_.database());
    q.SQL().setText(Sql(u"DescricaoOrdemOrigem"_s).texto());
    q.ParamByName(u"id_ordem_venda"_s).setValue(double(id));
    q.Open();
    lblDescricaoOrdem->SetCaption(q.IsEmpty() ? QString() : q.Fields(0).AsString());
    qryOrdemVendas.Close();
    qryOrdemVendas.ParamByName(u"id_ordem_venda"_s).setValue(double(id));
    qryOrdemVendas.Open();
}

void TF_OrdemVendaExportacaoCopia::btnOrdem_VendaClick(vcl::Component* Sender)
{
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
    // The lookup takes a statement text: company and order go in as the numbers their fields hold.
    QString sql = Sql(u"PesquisaOrdemOrigem"_s).texto();
    // The cast to qint64 keeps the text a plain integer: a double 1234567 would be written as
    // 1.23457e+06.
    sql.replace(u":codigo_empresa"_s, QString::number(qint64(ordem_.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat())));
    sql.replace(u":id_ordem_venda"_s, QString::number(qint64(ordem_.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat())));
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 1, 2, 3, fw::pgWordSearch, QString());
    // Leaving the lookup without a choice keeps the present source order and its ticks.
    if (v.isNullOrEmpty()) return;
    edtOrdemVenda->SetText(v.toString());
    // Setting the text is not the same as leaving the edit, so the loading step is called by hand.
    edtOrdemVendaExit(Sender);
}

void TF_OrdemVendaExportacaoCopia::edtOrdemVendaKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnOrdem_Venda->Enabled()) btnOrdem_Venda->Click();
}

// Walks the query and sets the tick of each row belonging to the current row's order. Does nothing
// on a closed or empty query, where there is no current row to take the order from.
void TF_OrdemVendaExportacaoCopia::marca(Marca m)
{
    if (!qryOrdemVendas.Active() || qryOrdemVendas.IsEmpty()) return;
    const int atual = qryOrdemVendas.RecNo();
    const rtl::Variant ordem = qryOrdemVendas.FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    qryOrdemVendas.DisableControls();
    // Restores the row and then the display on every way out, exceptions included. The row comes
    // first so that the grid does not show the jump; without EnableControls it would stay frozen.
    struct Volta {
        db::Query& q;
        int rec;
        ~Volta()
        {
            q.setRecNo(rec);
            q.EnableControls();
        }
    } volta{qryOrdemVendas, atual};
    for (qryOrdemVendas.First(); !qryOrdemVendas.Eof(); qryOrdemVendas.Next()) {
        if (qryOrdemVendas.FieldByName(u"ID_ORDEM_VENDA"_s).Value() != ordem) continue;
        db::Field& f = qryOrdemVendas.FieldByName(u"SELECIONADO"_s);
        // Inverting turns 1 into 0 and anything else into 1.
        const int novo = m == Marca::Todos ? 1 : m == Marca::Nenhum ? 0 : (f.AsInteger() == 1 ? 0 : 1);
        qryOrdemVendas.Edit();
        f.setValue(novo);
        qryOrdemVendas.Post();
    }
}

void TF_OrdemVendaExportacaoCopia::b_SelecionarTodosEtqOVClick(vcl::Component*) { marca(Marca::Todos); }
void TF_OrdemVendaExportacaoCopia::b_DesmarcarTodosEtqOvClick(vcl::Component*) { marca(Marca::Nenhum); }
void TF_OrdemVendaExportacaoCopia::b_InverterSelecaoEtqOVClick(vcl::Component*) { marca(Marca::Inverte); }

void TF_OrdemVendaExportacaoCopia::CopiarClick(vcl::Component*)
{
    if (edtOrdemVenda->CanFocus()) edtOrdemVenda->SetFocus();
    // The destination order must exist before items can refer to it.
    if (ordem_.State() == db::DataSetState::Insert) {
        // Saved first, then opened for change again, so the user can go on editing. An order
        // already in edit state skips this.
        detalhe_->Grava();
        detalhe_->Altera();
    }
    std::vector<double> itens;
    // Rows are read by index, so the grid's current row does not move while the ids are gathered.
    if (qryOrdemVendas.Active())
        for (int r = 0; r < qryOrdemVendas.RecordCount(); ++r)
            if (qryOrdemVendas.valueAt(r, qryOrdemVendas.FieldByName(u"SELECIONADO"_s).Index()).toDouble() == 1)
                itens.push_back(
                    qryOrdemVendas.valueAt(r, qryOrdemVendas.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).Index()).toDouble());
    if (itens.empty()) {
        application()->MessageDlg(kNenhumItemCopia, vcl::mtInformation, vcl::mbOK);
        rtl::Abort();
    }
    // A silent abort passes on unchanged and shows no error box. Other exceptions are shown and
    // then turned into an abort, so limpa is not reached and the ticks remain for another try.
    try {
        CopiaItensOrdem(ordem_.database(), ordem_.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(), itens);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        application()->MessageDlg(kErroCopia + QString::fromUtf8(e.what()), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // Clearing after success means a second click finds no ticks and cannot copy the same items
    // twice.
    limpa();
    application()->MessageDlg(kItensCopiados, vcl::mtInformation, vcl::mbOK);
}

void TF_OrdemVendaExportacaoCopia::SairClick(vcl::Component* Sender)
{
    TEditorRegistro::B_SairClick(Sender);
    // Empties the window on leaving, so no old source order or ticks remain if it is shown again.
    limpa();
}

}  // namespace ov
