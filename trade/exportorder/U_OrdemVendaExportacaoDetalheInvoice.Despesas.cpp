// The "Despesas" tab: forecast expenses through their editor, the realized
// ones from the inbound invoices, and their summary by account.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Sets up the three expense queries first and then the three inner pages, whose grids bind to the
// sources made here. Only the forecast query has update statements; the realized and summary
// queries are for display.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaDespesas(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    // With cached updates a posted or deleted row stays in memory until ApplyUpdates. Post and
    // delete share one handler, which decides when that happens.
    b.query(VCL_M(Q_DespesasPrevisao)).sql(SqlInvoice(u"Q_DespesasPrevisao"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(UPD_DespesasPrevisao)).insertSql(SqlInvoice(u"UPD_DespesasPrevisao.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"UPD_DespesasPrevisao.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"UPD_DespesasPrevisao.Delete"_s).linhas)
        .afterInsert(&T::Q_DespesasPrevisaoAfterInsert).afterPost(&T::Q_DespesasPrevisaoAfterPost)
        .afterDelete(&T::Q_DespesasPrevisaoAfterPost).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_DespesasPrevisao), Q_DespesasPrevisao);
    b.query(VCL_M(Q_NotasDespesa)).sql(SqlInvoice(u"Q_NotasDespesa"_s).linhas).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_NotasDespesa), Q_NotasDespesa);
    b.query(VCL_M(Q_Despesas)).sql(SqlInvoice(u"Q_Despesas"_s).linhas).afterOpen(&T::Q_DespesasAfterOpen);
    b.source(VCL_M(DS_Despesas), Q_Despesas);

    auto* v = new QVBoxLayout(TabSheet4);
    b.add(VCL_M(pgDespesas), TabSheet4).in(v, 1);
    b.add(VCL_M(tsDespesasPrevistas), pgDespesas, u"Despesas Previstas"_s);
    b.add(VCL_M(tsDespesasRealizadas), pgDespesas, u"Despesas Realizadas"_s);
    b.add(VCL_M(tsResumoDespesas), pgDespesas, u"Resumo Despesas"_s);

    auto* vp = new QVBoxLayout(tsDespesasPrevistas);
    auto* barra = new QHBoxLayout;
    vp->addLayout(barra);
    // Insert, delete and alter share one click handler, which chooses the action by Sender.
    b.add(VCL_M(btnInserirDespesasPrevisao), tsDespesasPrevistas).caption(u"Inclui Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    b.add(VCL_M(btnExcluirDespesasPrevisao), tsDespesasPrevistas).caption(u"Exclui Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    b.add(VCL_M(btnAlteraDespesasPrevisao), tsDespesasPrevistas).caption(u"Altera Item"_s).in(barra)
        .onClick(&T::btnInserirDespesasPrevisaoClick);
    barra->addStretch(1);
    b.add(VCL_M(grdDespesasPrevisao), tsDespesasPrevistas).in(vp, 1);
    vcl::GridLevel* p = grdDespesasPrevisao->Level();
    p->SetDataSource(&DS_DespesasPrevisao);
    // The grid can't be typed into; forecasts change through the editor form.
    p->SetReadOnly(true);
    b.column(p, u"colEmpresa"_s, u"RAZAO_SOCIAL"_s, u"Empresa"_s);
    b.column(p, u"colDataPrevista"_s, u"DATA_PREVISAO"_s, u"Data Prevista"_s);
    b.column(p, u"colValor"_s, u"VALOR"_s, u"Valor"_s).summary(vcl::SummaryKind::Sum, u"0.00"_s);
    p->SetFooterVisible(true);
    b.column(p, u"colContaContabil"_s, u"CONTA_CONTABIL"_s, u"Conta Contábil"_s).width(300);
    b.inherited(grdDespesasPrevisao).onDblClick(&T::grdDespesasPrevisaoDblClick);

    auto* vr = new QVBoxLayout(tsDespesasRealizadas);
    b.add(VCL_M(cxGrid5), tsDespesasRealizadas).in(vr, 1);
    vcl::GridLevel* r = cxGrid5->Level();
    r->SetDataSource(&DS_NotasDespesa);
    r->SetReadOnly(true);
    // Realized expenses are grouped by account.
    r->SetGroupBy(u"CONTA_CONTABIL"_s);
    // Each column is named "col" plus its field, and the lookups below depend on that, as in
    // colVALOR. Titles are decoded as UTF-8 because some have accents; the field names are plain
    // ASCII.
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPRESA", "Empresa"}, std::pair{"NOTA_ENTRADA", "Nota Entrada"},
                                 std::pair{"DATA_ENTRADA", "Data Entrada"}, std::pair{"RAZAO_SOCIAL", "Fornecedor"},
                                 std::pair{"CONTA_CONTABIL", "Conta Contábil"}, std::pair{"VALOR", "Valor"}})
        b.column(r, u"col"_s + QString::fromLatin1(campo), QString::fromLatin1(campo), QString::fromUtf8(titulo));
    r->ColumnByName(u"colCODIGO_EMPRESA"_s)->SetWidth(260);
    r->ColumnByName(u"colVALOR"_s)->SetSummary(vcl::SummaryKind::Sum, u"0.00"_s);
    r->SetFooterVisible(true);

    auto* vs = new QVBoxLayout(tsResumoDespesas);
    b.add(VCL_M(cxGridResumoDespesas), tsResumoDespesas).in(vs, 1);
    vcl::GridLevel* s = cxGridResumoDespesas->Level();
    s->SetDataSource(&DS_Despesas);
    s->SetReadOnly(true);
    s->SetGroupBy(u"CONTA_CONTABIL"_s);
    // Hidden because the rows are already grouped by this account, yet still defined for the
    // level.
    b.column(s, u"colContaContabil"_s, u"CONTA_CONTABIL"_s, u"Conta Contábil"_s).hidden();
    b.column(s, u"colPrevisto"_s, u"PREVISTO"_s, u"Valor Previsto"_s).width(260);
    b.column(s, u"colRealizado"_s, u"REALIZADO"_s, u"Valor Realizado"_s);
    b.column(s, u"colDiferenca"_s, u"DIFERENCA"_s, u"Diferença"_s);
    for (const char* c : {"colPrevisto", "colRealizado", "colDiferenca"})
        s->ColumnByName(QString::fromLatin1(c))->SetSummary(vcl::SummaryKind::Sum, u"0.00"_s);
    s->SetFooterVisible(true);
    // The hook colours single cells while the grid draws.
    b.level(s).onGetCellStyle(&T::cxGridDBResumoDespesasCustomDrawCell);
}

void TF_OrdemVendaExportacaoDetalheInvoice::grdDespesasPrevisaoDblClick(vcl::Component*)
{
    // A double click is treated as the alter button, so it follows the same restrictions.
    btnInserirDespesasPrevisaoClick(btnAlteraDespesasPrevisao);
}

// A negative difference in red.
void TF_OrdemVendaExportacaoDetalheInvoice::cxGridDBResumoDespesasCustomDrawCell(vcl::GridLevel* nivel,
                                                                                 vcl::LevelColumn* coluna, int linha,
                                                                                 vcl::CellStyle& estilo)
{
    if (coluna->FieldName() != u"DIFERENCA"_s) return;
    const db::DataSet* d = nivel->DataSet();
    const db::Field* f = d ? d->FindField(u"DIFERENCA"_s) : nullptr;
    // Reads the value of the row being drawn through valueAt, since the dataset's current record
    // may be another one and painting must not move it. A difference of -0.01 turns red; zero
    // keeps the normal colour.
    if (f && d->valueAt(linha, f->Index()).toDouble() < 0) estilo.text = QColor(Qt::red);
}

// Runs the forecast editor for insert, alter or delete. Whatever way the method ends, the guard
// object frees the editor and rereads the forecasts, the summary and the invoice's situation.
void TF_OrdemVendaExportacaoDetalheInvoice::btnInserirDespesasPrevisaoClick(vcl::Component* Sender)
{
    auto* editor = vcl::createForm<TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao>(this, this);
    // A destructor does this cleanup so that it also happens on the early return and when the
    // editor throws.
    struct Depois {
        TF_OrdemVendaExportacaoDetalheInvoice* janela;
        TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao* editor;
        ~Depois()
        {
            // The editor goes first, so it no longer exists when the dataset it worked on is
            // reopened.
            editor->Free();
            // An exception leaving a destructor would terminate the program, so a failed reread is
            // dropped here. The three rereads share one try: if the first fails, the other two are
            // skipped.
            try {
                janela->Reabre(janela->Q_DespesasPrevisao, u"id_invoice"_s);
                janela->Reabre(janela->Q_Despesas, u"ID_INVOICE"_s);
                janela->LeSituacaoInvoice();
            } catch (...) {
            }
        }
    } depois{this, editor};
    // With the integration on and editing not permitted, the editor opens for consultation
    // whichever button was clicked. For example, 1 and 0 make even the delete button just show the
    // current forecast, while 0 for the integration leaves the second parameter without effect.
    if (ParametroExp("UTILIZA_INTEGRACAO_KNRA") != 0 && ParametroExp("KNRA_PERMITE_EDITAR_INVOICE") != 1) {
        editor->SomenteConsulta();
        if (!Q_DespesasPrevisao.IsEmpty()) editor->AlteraRegistro(Q_DespesasPrevisao);
        return;
    }
    if (Sender == btnInserirDespesasPrevisao) {
        editor->NovoRegistro(Q_DespesasPrevisao);
    } else if (Sender == btnAlteraDespesasPrevisao) {
        // Alter and delete need a current row, so on an empty list they do nothing; insert has no
        // such condition.
        if (!Q_DespesasPrevisao.IsEmpty()) editor->AlteraRegistro(Q_DespesasPrevisao);
    } else if (Sender == btnExcluirDespesasPrevisao) {
        if (!Q_DespesasPrevisao.IsEmpty()) editor->ExcluiRegistro(Q_DespesasPrevisao, true, vcl::mrNo);
    }
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasPrevisaoAfterInsert(db::DataSet& d)
{
    db::DataSet& o = detalhe_->Ordem();
    // The key is drawn from the sequence at insert, so the row has its identity before it is
    // written.
    d.FieldByName(u"ID_INVOICE_DESPESA_PREVISAO"_s).setValue(fw::ProximoSequencial(u"zorpa_ven.sq_invoice_despesa_previsao"_s));
    d.FieldByName(u"CODIGO_EMPRESA"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    // Filled from the order so that the new row shows its company name without a requery.
    d.FieldByName(u"RAZAO_SOCIAL"_s).setValue(o.FieldByName(u"DESC_EMPRESA_FATURAMENTO"_s).Value());
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    d.FieldByName(u"USUARIO_CRIACAO"_s).setAsString(fw::RetornaUsuarioBanco());
    d.FieldByName(u"DATA_CRIACAO"_s).setValue(double(fw::DataHoraServidor()));
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasPrevisaoAfterPost(db::DataSet& d)
{
    // Inside the editor's save the save applies; a change outside one is written at once.
    if (detalhe_->Base().InTransaction()) return;
    // ApplyUpdates sends the cached changes and CommitUpdates then clears them from the cache. The
    // order matters: clearing first would leave nothing to send.
    d.ApplyUpdates();
    d.CommitUpdates();
}

void TF_OrdemVendaExportacaoDetalheInvoice::Q_DespesasAfterOpen(db::DataSet& d)
{
    // One handler serves all three queries, which have different amount fields; FindField gives
    // null for those a query lacks, and they are skipped.
    for (const char* c : {"VALOR", "PREVISTO", "REALIZADO", "DIFERENCA"})
        if (db::Field* f = d.FindField(QString::fromLatin1(c))) f->setDisplayFormat(u",0.00"_s);
}

}  // namespace ov
