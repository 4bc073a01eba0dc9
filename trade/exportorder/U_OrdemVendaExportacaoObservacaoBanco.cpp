/*
 * Keeps two small catalogues, observation texts per bank and requirement texts, each as a
 * read-only grid with a separate editor form. A list builds its editor in FormCreate and passes it
 * DS_MainTable, so the editor's fields are bound to the list's own current record. The new, alter
 * and delete buttons hand MainTable to the editor, and therefore work only after FormCreate has
 * run. New records get their key in MainTableNewRecord, and UPD_MainTable holds the statements
 * that write the changes.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoObservacaoBanco.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ov {

// ---------------------------------------------------------------- bank observations

TF_OrdemVendaExportacaoObservacaoBancoDetalhe::TF_OrdemVendaExportacaoObservacaoBancoDetalhe(vcl::Component* owner,
                                                                                             db::DataSource& lista)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoObservacaoBancoDetalhe"_s)
{
    using T = TF_OrdemVendaExportacaoObservacaoBancoDetalhe;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Observação Banco Exportação"_s);
    resize(520, 300);
    auto* g = new QGridLayout;
    ClientLayout()->addLayout(g, 1);
    g->addWidget(new QLabel(u"Banco"_s, this), 0, 0);
    // The code can be typed, picked through the button or looked up with F3; all three end in
    // edtCodigoBancoExit, which fills in the name.
    b.add(VCL_M(edtCodigoBanco), this).field(lista, u"CODIGO_BANCO"_s).at(g, 0, 1).onExit(&T::edtCodigoBancoExit)
        .onKeyDown(&T::edtCodigoBancoKeyDown);
    b.add(VCL_M(b_banco), this).caption(u"..."_s).at(g, 0, 2).onClick(&T::b_bancoClick);
    b.add(VCL_M(txtNomeBanco), this).field(lista, u"NOME_BANCO"_s).at(g, 0, 3);
    g->addWidget(new QLabel(u"Observação"_s, this), 1, 0, Qt::AlignTop);
    // The memo spans columns 1 to 3, under the code, the button and the name, and takes at most
    // 500 characters.
    b.add(VCL_M(memObservacao), this).field(lista, u"OBSERVACAO"_s).at(g, 1, 1, 1, 3)
        .with([](vcl::DBMemo* m) {
            m->SetMaxLength(500);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        });
    // Spare width goes to column 3, the bank name, so the code box and the button keep their size
    // when the form grows.
    g->setColumnStretch(3, 1);
    FirstTabField = edtCodigoBanco;
}

void TF_OrdemVendaExportacaoObservacaoBancoDetalhe::edtCodigoBancoExit(vcl::Component*)
{
    // MainTable is a pointer in the editor, unlike in the list, and may still be null when the
    // focus leaves the box.
    if (!MainTable) return;
    const rtl::Variant codigo = MainTable->FieldByName(u"CODIGO_BANCO"_s).Value();
    // The name is rewritten on each exit so that it follows the code: an emptied code gives a null
    // name without any lookup, while code 12 gives the NOME found in ZORPA_FIN.BANCO for 12.
    MainTable->FieldByName(u"NOME_BANCO"_s)
        .setValue(codigo.isNullOrEmpty() ? rtl::Variant::null()
                                         : fw::BuscaValorCampo(u"ZORPA_FIN.BANCO"_s, u"NOME"_s, u"CODIGO_BANCO"_s, QString(), codigo));
}

void TF_OrdemVendaExportacaoObservacaoBancoDetalhe::b_bancoClick(vcl::Component* Sender)
{
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(Sql(u"PesquisaBancoObs"_s).texto(), 1, 2, 3, fw::pgWordSearch, QString());
    // An empty result means nothing was picked, and the record keeps its present bank.
    if (v.isNullOrEmpty() || !MainTable) return;
    MainTable->FieldByName(u"CODIGO_BANCO"_s).setValue(v);
    // Setting the field from code is not an exit from the edit box, so the name must be refreshed
    // by hand or it would still show the former bank.
    edtCodigoBancoExit(Sender);
}

void TF_OrdemVendaExportacaoObservacaoBancoDetalhe::edtCodigoBancoKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // Going through the button's Click keeps one path for key and mouse, and the test stops F3
    // from opening the search while the button is disabled.
    if (Key == vcl::VK_F3 && b_banco->Enabled()) b_banco->Click();
}

TF_OrdemVendaExportacaoObservacaoBanco::TF_OrdemVendaExportacaoObservacaoBanco(vcl::Component* owner)
    : fw::TF_EntryGrid5(owner, u"F_OrdemVendaExportacaoObservacaoBanco"_s)
{
    using T = TF_OrdemVendaExportacaoObservacaoBanco;
    vcl::FormBuilder b(this);
    b.form().caption(u"Observação Banco Exportação"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy);
    resize(640, 420);
    // The select fills the grid; the three statements in UPD_MainTable write back inserted,
    // changed and deleted rows. A column added to one usually has to be added to the others.
    MainTable.SQL().setText(Sql(u"ObsBancoMainTable"_s).texto());
    UPD_MainTable.InsertSQL().setText(Sql(u"ObsBancoInsert"_s).texto());
    UPD_MainTable.ModifySQL().setText(Sql(u"ObsBancoModify"_s).texto());
    UPD_MainTable.DeleteSQL().setText(Sql(u"ObsBancoDelete"_s).texto());
    b.on(MainTable.OnNewRecord, &T::MainTableNewRecord);
    b.add(VCL_M(grdObservacao), Template_Panel1, vcl::GridKind::TableView).source(DS_MainTable).readOnly()
        .onDblClick(&T::B_AlteraClick);
    b.column(grdObservacao, u"CODIGO_BANCO"_s, u"Banco"_s);
    b.column(grdObservacao, u"NOME_BANCO"_s, u"Nome"_s);
    // Tells the base class which grid is the list's main one.
    cxGridTV = grdObservacao;
    for (vcl::SpeedButton* s : {B_Localiza, B_Print, B_Pesquisa_Principal}) s->SetVisible(false);
    Imprime1->SetVisible(false);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
}

void TF_OrdemVendaExportacaoObservacaoBanco::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    // Owned by the application, not by this list, which releases it itself.
    F_OrdemVendaExportacaoObservacaoBancoDetalhe =
        vcl::createForm<TF_OrdemVendaExportacaoObservacaoBancoDetalhe>(application(), DS_MainTable);
}

void TF_OrdemVendaExportacaoObservacaoBanco::FormShow(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormShow(Sender);
    // Reopened at each showing, so the list starts from the rows now in the database.
    MainTable.Close();
    MainTable.Open();
}

void TF_OrdemVendaExportacaoObservacaoBanco::FormDestroy(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormDestroy(Sender);
    // The QPointer turns null if the application has already destroyed the editor, so it is never
    // released twice.
    if (F_OrdemVendaExportacaoObservacaoBancoDetalhe) F_OrdemVendaExportacaoObservacaoBancoDetalhe->Release();
}

void TF_OrdemVendaExportacaoObservacaoBanco::MainTableNewRecord(db::DataSet& DataSet)
{
    // The key is drawn when the record is begun, not when it is saved, so it is already there when
    // the insert statement runs.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_OBS_BANCO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_OBS_BANCO"_s));
}

void TF_OrdemVendaExportacaoObservacaoBanco::B_NovoClick(vcl::Component*)
{
    // Goes straight to the editor without calling the base handler, unlike altering and deleting.
    F_OrdemVendaExportacaoObservacaoBancoDetalhe->NovoRegistro(MainTable);
}

void TF_OrdemVendaExportacaoObservacaoBanco::B_AlteraClick(vcl::Component* Sender)
{
    // Double-clicking the grid also lands here, and would open the editor even with the button
    // disabled if this test were missing.
    if (!B_Altera->Enabled()) return;
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    F_OrdemVendaExportacaoObservacaoBancoDetalhe->AlteraRegistro(MainTable);
}

void TF_OrdemVendaExportacaoObservacaoBanco::B_ExcluiClick(vcl::Component* Sender)
{
    // Deleting also runs through the editor form, on the list's current record; the base handler
    // comes first.
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    F_OrdemVendaExportacaoObservacaoBancoDetalhe->ExcluiRegistro(MainTable, true, vcl::mrNo);
}

// ---------------------------------------------------------------- requirement texts

TF_OrdemVendaDetalheExigenciaDetalhe::TF_OrdemVendaDetalheExigenciaDetalhe(vcl::Component* owner, db::DataSource& lista)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaDetalheExigenciaDetalhe"_s)
{
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Exigência Ordem de Venda"_s);
    resize(520, 300);
    auto* g = new QGridLayout;
    ClientLayout()->addLayout(g, 1);
    g->addWidget(new QLabel(u"Código"_s, this), 0, 0);
    // Read-only because the key comes from the sequence in MainTableNewRecord, not from the user.
    b.add(VCL_M(edtCodigo), this).field(lista, u"ID_ORDEM_VENDA_EXIGENCIA"_s).at(g, 0, 1).readOnly();
    g->addWidget(new QLabel(u"Observação"_s, this), 1, 0, Qt::AlignTop);
    b.add(VCL_M(memObservacao), this).field(lista, u"OBSERVACAO"_s).at(g, 1, 1)
        .maxLength(500);
    // Editing starts in the text, as the code box above it takes no input.
    FirstTabField = memObservacao;
}

TF_OrdemVendaDetalheExigencia::TF_OrdemVendaDetalheExigencia(vcl::Component* owner)
    : fw::TF_EntryGrid5(owner, u"F_OrdemVendaDetalheExigencia"_s)
{
    using T = TF_OrdemVendaDetalheExigencia;
    vcl::FormBuilder b(this);
    b.form().caption(u"Exigências Ordem Venda"_s).onCreate(&T::FormCreate);
    resize(640, 420);
    // Same arrangement as the bank list: one select for the grid and three statements for writing
    // back.
    MainTable.SQL().setText(Sql(u"ExigenciaMainTable"_s).texto());
    UPD_MainTable.InsertSQL().setText(Sql(u"ExigenciaInsert"_s).texto());
    UPD_MainTable.ModifySQL().setText(Sql(u"ExigenciaModify"_s).texto());
    UPD_MainTable.DeleteSQL().setText(Sql(u"ExigenciaDelete"_s).texto());
    b.on(MainTable.OnNewRecord, &T::MainTableNewRecord);
    b.add(VCL_M(grdExigencia), Template_Panel1, vcl::GridKind::TableView).source(DS_MainTable).readOnly()
        .onDblClick(&T::B_AlteraClick);
    b.column(grdExigencia, u"ID_ORDEM_VENDA_EXIGENCIA"_s, u"Código"_s);
    b.column(grdExigencia, u"OBSERVACAO"_s, u"Observação"_s);
    cxGridTV = grdExigencia;
    // Unlike the bank list, this one hides the filter as well, both B_Filtro and Filtro1.
    for (vcl::SpeedButton* s : {B_Localiza, B_Print, B_Filtro, B_Pesquisa_Principal}) s->SetVisible(false);
    Imprime1->SetVisible(false);
    Filtro1->SetVisible(false);
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
}

void TF_OrdemVendaDetalheExigencia::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    // Owned by this list, which destroys it along with itself, so no FormDestroy handler is needed
    // as in the bank list.
    F_OrdemVendaDetalheExigenciaDetalhe = vcl::createForm<TF_OrdemVendaDetalheExigenciaDetalhe>(this, DS_MainTable);
}

void TF_OrdemVendaDetalheExigencia::MainTableNewRecord(db::DataSet& DataSet)
{
    // The requirement texts draw their keys from the product-permission sequence.
    DataSet.FieldByName(u"ID_ORDEM_VENDA_EXIGENCIA"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_PERMISSAO_PRODUTO"_s));
}

void TF_OrdemVendaDetalheExigencia::B_NovoClick(vcl::Component*)
{
    F_OrdemVendaDetalheExigenciaDetalhe->NovoRegistro(MainTable);
}

void TF_OrdemVendaDetalheExigencia::B_AlteraClick(vcl::Component* Sender)
{
    // Needed for the grid's double-click, which does not depend on the button's state.
    if (!B_Altera->Enabled()) return;
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    F_OrdemVendaDetalheExigenciaDetalhe->AlteraRegistro(MainTable);
}

void TF_OrdemVendaDetalheExigencia::B_ExcluiClick(vcl::Component* Sender)
{
    // No test of the button's state here, since the double-click leads to altering and not to
    // deleting.
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    F_OrdemVendaDetalheExigenciaDetalhe->ExcluiRegistro(MainTable, true, vcl::mrNo);
}

}  // namespace ov
