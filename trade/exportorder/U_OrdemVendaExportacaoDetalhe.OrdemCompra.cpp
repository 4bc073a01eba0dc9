// The "Ordem Compra" tab: the direct purchase orders that buy the goods of
// an indirect export. Its buttons run the purchase order windows on the
// library's second connection, opened with the host's connection parameters,
// on the purchase order selected here.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/U_Datamodule_Library.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/DBGrids.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Lists the purchase orders tied to the sales order in a read-only grid and runs the purchase
// order windows on them. AbreOrdemCompra fills the grid by the order's ID_ORDEM_VENDA. The three
// buttons, and a double click on the grid, all end in ExecutaOrdemCompra, which saves a sales
// order still being edited, prepares a list form without showing it here and calls the chosen
// action on that form's editor. On leaving, the list is freed and the grid is read again, so it
// follows what the editor did.
void TF_OrdemVendaExportacaoDetalhe::MontaOrdemCompra(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    // Has no cached updates and no update SQL, since rows are written by the purchase order
    // windows and this query only displays them.
    b.query(VCL_M(Q_OrdemCompra)).sql(oc::SqlOC(u"Q_OrdemCompra"_s).linhas).afterOpen(&T::Q_OrdemCompraAfterOpen);
    b.source(VCL_M(Ds_OrdemCompra), Q_OrdemCompra);
    auto* tab = new QVBoxLayout(tabOrdemCompra);
    auto* botoes = new QHBoxLayout();
    tab->addLayout(botoes);
    b.add(VCL_M(b_IncluirOrdemCompra), tabOrdemCompra).caption(u"&Incluir"_s).hint(u"Incluir Ordem Compra"_s)
        .in(botoes).onClick(&T::b_IncluirOrdemCompraClick);
    b.add(VCL_M(b_AlteraOrdemCompra), tabOrdemCompra).caption(u"&Alterar"_s).hint(u"Altera Ordem Compra"_s)
        .in(botoes).onClick(&T::b_AlteraOrdemCompraClick);
    b.add(VCL_M(B_ExcluirOrdemCompra), tabOrdemCompra).caption(u"&Excluir"_s).hint(u"Exclui Ordem Compra"_s)
        .in(botoes).onClick(&T::B_ExcluirOrdemCompraClick);
    botoes->addStretch(1);
    b.add(VCL_M(cxgOrdemCompraTB), tabOrdemCompra, vcl::GridKind::TableView).source(Ds_OrdemCompra).readOnly()
        .in(tab, 1).onDblClick(&T::b_AlteraOrdemCompraClick);
    // Pairs of field name and caption, in display order. The captions carry accents and are
    // decoded as UTF-8; the field names are plain ASCII, so Latin-1 is enough for them.
    const char* const colunas[][2] = {
        {"ANO_ORDEM_COMPRA", "Ano"},        {"NUMERO_ORDEM_COMPRA", "Número"},
        {"NUMERO_ORDEM", "Documento"},      {"REDESPACHO", "Redespacho"},
        {"DATA_EMISSAO", "Emissão"},        {"USUARIO_CRIACAO", "Usuário"},
        {"SITUACAO_COMPRA", "Situação"},    {"PREVISAO_ENTREGA", "Previsão Entrega"},
        {"LOCAL_ENTREGA", "Local Entrega"}, {"FRETE", "Frete"},
        {"VALOR_TOTAL", "Valor Total"},
    };
    for (const auto& c : colunas) b.column(cxgOrdemCompraTB, QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    AjustaLarguraTitulos(*cxgOrdemCompraTB);
}

void TF_OrdemVendaExportacaoDetalhe::AbreOrdemCompra()
{
    // Closed before the test, so a sales order that is not open leaves the grid empty instead of
    // showing another order's rows.
    Q_OrdemCompra.Close();
    if (!Ordem().Active()) return;
    Q_OrdemCompra.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_OrdemCompra.Open();
}

void TF_OrdemVendaExportacaoDetalhe::Q_OrdemCompraAfterOpen(db::DataSet& DataSet)
{
    // Groups thousands and keeps two decimals, so 1234.5 shows as 1,234.50 and zero as 0.00.
    // ACRESCIMOS, DESCONTO and DESCONTO2 are formatted too although the grid has no column for
    // them.
    for (const char* c : {"FRETE", "VALOR_TOTAL", "ACRESCIMOS", "DESCONTO", "DESCONTO2"})
        DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u"###,###,##0.00"_s);
}

void TF_OrdemVendaExportacaoDetalhe::b_IncluirOrdemCompraClick(vcl::Component*)
{
    ExecutaOrdemCompra(AcaoOrdemCompra::Incluir, b_IncluirOrdemCompra);
}

void TF_OrdemVendaExportacaoDetalhe::b_AlteraOrdemCompraClick(vcl::Component*)
{
    ExecutaOrdemCompra(AcaoOrdemCompra::Alterar, b_AlteraOrdemCompra);
}

void TF_OrdemVendaExportacaoDetalhe::B_ExcluirOrdemCompraClick(vcl::Component*)
{
    ExecutaOrdemCompra(AcaoOrdemCompra::Excluir, B_ExcluirOrdemCompra);
}

void TF_OrdemVendaExportacaoDetalhe::ExecutaOrdemCompra(AcaoOrdemCompra acao, vcl::SpeedButton* botao)
{
    // The grid's double click arrives here without passing through the button, so the enabled
    // state has to be tested in code.
    if (!botao->Enabled()) return;
    const bool incluir = acao == AcaoOrdemCompra::Incluir;
    if (!incluir && (!Q_OrdemCompra.Active() || Q_OrdemCompra.IsEmpty())) return;
    // The purchase order refers to a stored sales order; the save also ends
    // the host's write, so the second connection can write.
    db::DataSet& o = Ordem();
    if (o.State() == db::DataSetState::Edit || o.State() == db::DataSetState::Insert) {
        Grava();
        Altera();
    }
    // Incluir may run with the tab's query closed or empty, so no field is read for it. For the
    // other actions this pair is the key looked up in the list below.
    const rtl::Variant ano = incluir ? rtl::Variant::null() : Q_OrdemCompra.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value();
    const rtl::Variant numero =
        incluir ? rtl::Variant::null() : Q_OrdemCompra.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value();
    // Declared before Libera and therefore destroyed after it: the list form goes first, then the
    // tab is read again, on every way out. The catch is needed because an exception leaving a
    // destructor would end the program.
    struct Reabre {
        TF_OrdemVendaExportacaoDetalhe* j;
        ~Reabre()
        {
            try {
                j->AbreOrdemCompra();
            } catch (...) {
            }
        }
    } reabre{this};
    const rtl::StringList& p = fw::DataModule_Library->Database1.Params();
    auto* lista = vcl::createForm<TF_OrdemCompraDireta>(this, p.Values(u"SERVER NAME"_s), p.Values(u"USER NAME"_s),
                                                        p.Values(u"PASSWORD"_s), p.Values(u"DEFAULT COMPANY"_s));
    F_OrdemCompraDireta = lista;
    struct Libera {
        TF_OrdemCompraDireta* l;
        ~Libera() { l->Free(); }
    } libera{lista};
    lista->OrigemOrdemCompra = u"O"_s;
    lista->IdOrdemVenda = o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    lista->vCodEmpresa = o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
    // Called by hand because the form is not shown from here. The three fields above are set
    // before it runs, and the editor and MainTable are used after it.
    lista->FormShow(lista);
    TF_OrdemCompraDiretaDetalhe* editor = lista->F_OrdemCompraDiretaDetalhe;
    switch (acao) {
    case AcaoOrdemCompra::Incluir:
        editor->NovoRegistro(lista->MainTable);
        break;
    // Both actions need the list placed on the row with the same year and number. When it is not
    // found the method leaves quietly, and the two guards still free the list and refresh the tab.
    case AcaoOrdemCompra::Alterar:
    case AcaoOrdemCompra::Excluir:
        // The purchase order selected in this tab, not the list's first row.
        if (!lista->MainTable.Locate(u"ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"_s, db::RecordValues{ano, numero})) return;
        if (acao == AcaoOrdemCompra::Alterar)
            editor->AlteraRegistro(lista->MainTable);
        else
            editor->ExcluiRegistro(lista->MainTable, true, 0);
        break;
    }
}

}  // namespace ov
