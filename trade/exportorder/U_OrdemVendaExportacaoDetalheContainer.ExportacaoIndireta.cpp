// The "Exportação Indireta" tab: the supplier of an indirect export and the
// inbound invoices it refers to; unticking it removes them with the
// container's save.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds the tab where a container is marked as an indirect export, given a supplier and linked to
// inbound invoices. The tick opens the controls; the supplier can be changed while no invoice is
// linked, because the invoice search depends on it. Notes are added and deleted through the
// query's events, which write them at once. Unticking goes another way: it clears the supplier,
// and the notes are removed within the container's save by a temporary extension of OnCommit.
void TF_OrdemVendaExportacaoDetalheContainer::MontaExportacaoIndireta(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheContainer>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheContainer;
    b.query(VCL_M(Q_ExportIndireta)).sql(Sql(u"ContainerJanela.Q_ExportIndireta"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_ExportIndireta)).insertSql(Sql(u"ContainerJanela.Upd_ExportIndireta.Insert"_s).linhas)
        .modifySql(Sql(u"ContainerJanela.Upd_ExportIndireta.Modify"_s).linhas)
        .deleteSql(Sql(u"ContainerJanela.Upd_ExportIndireta.Delete"_s).linhas)
        .afterInsert(&T::Q_ExportIndiretaAfterInsert).afterPost(&T::Q_ExportIndiretaAfterPostOuDelete)
        .afterDelete(&T::Q_ExportIndiretaAfterPostOuDelete);
    b.source(VCL_M(DS_ExportIndireta), Q_ExportIndireta);
    auto* vi = new QVBoxLayout(tsExportacaoIndireta);
    auto* hi = new QHBoxLayout;
    vi->addLayout(hi);
    b.add(VCL_M(DBCB_ExportacaoIndireta), tsExportacaoIndireta).caption(u"Exportação Indireta"_s)
        .field(detalhe_->DS_Container, u"EXPORTACAO_INDIRETA"_s).in(hi)
        .checkedValues(u"1"_s, u"0"_s)
        .onClick(&T::DBCB_ExportacaoIndiretaClick);
    hi->addWidget(new vcl::Label(tsExportacaoIndireta, QString(), u"Fornecedor"_s, this));
    b.add(VCL_M(DBEditFornecedor), tsExportacaoIndireta).field(detalhe_->DS_Container, u"CODIGO_FORNECEDOR_IND"_s).in(hi)
        .onExit(&T::DBEditFornecedorExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(b_Fornecedor), tsExportacaoIndireta).caption(u"..."_s).hint(u"Pesquisa Fornecedor (F3)"_s).in(hi)
        .onClick(&T::b_FornecedorClick);
    b.add(VCL_M(txtFornecedor), tsExportacaoIndireta).field(detalhe_->DS_Container, u"RAZAO_FORNECEDOR_IND"_s).in(hi, 1);
    b.add(VCL_M(gbNotas), tsExportacaoIndireta).caption(u"Notas Fiscais Referenciadas"_s).in(vi, 1);
    auto* vn = new QVBoxLayout(gbNotas);
    // The helper is given the page as parent, although the layout belongs to the group box; the
    // loop below puts the widgets right.
    GradeComBotoes(b, {tsExportacaoIndireta, vn, VCL_M(cxGridNotasExpIndireta), VCL_M(B_IncluiNota), VCL_M(B_ExcluiNota),
                       VCL_M(pmNotas), VCL_M(AdicionaNota1), VCL_M(ExcluiNota1), &T::B_IncluiNotaClick,
                       &T::B_ExcluiNotaClick});
    // The grid sits in the group: its widgets follow it.
    for (QWidget* w : {static_cast<QWidget*>(cxGridNotasExpIndireta), static_cast<QWidget*>(B_IncluiNota),
                       static_cast<QWidget*>(B_ExcluiNota)})
        w->setParent(gbNotas);
    vcl::GridLevel* ln = cxGridNotasExpIndireta->Level();
    ln->SetDataSource(&DS_ExportIndireta);
    // Rows come from the invoice search, so the grid offers no typing.
    ln->SetReadOnly(true);
    b.column(ln, u"colEspecie"_s, u"ESPECIE"_s, u"Espécie"_s);
    b.column(ln, u"colSerie"_s, u"SERIE"_s, u"Série"_s);
    b.column(ln, u"colDocumento"_s, u"NOTA_ENTRADA"_s, u"Documento"_s);
    b.column(ln, u"colDataEntrada"_s, u"DATA_ENTRADA"_s, u"Data Entrada"_s);
}

// Sets the whole tab from the tick and the current notes. Ticked with two notes linked, the note
// buttons are open but the supplier is locked; ticked with none, both are open.
void TF_OrdemVendaExportacaoDetalheContainer::ControlesExportacaoIndireta(bool indireta)
{
    // A closed query counts as having no notes, so a container without loaded notes can still be
    // given a supplier.
    const bool semNota = !Q_ExportIndireta.Active() || Q_ExportIndireta.IsEmpty();
    gbNotas->SetEnabled(indireta);
    habilita(b_Fornecedor, indireta && semNota);
    habilita(DBEditFornecedor, indireta && semNota);
    // The colour follows the tick alone: linked notes lock the edit without changing this
    // argument.
    colore(DBEditFornecedor, indireta);
    for (vcl::SpeedButton* b : {B_IncluiNota, B_ExcluiNota}) b->SetEnabled(indireta);
    for (vcl::MenuItem* m : {AdicionaNota1, ExcluiNota1}) m->SetEnabled(indireta);
}

void TF_OrdemVendaExportacaoDetalheContainer::b_FornecedorClick(vcl::Component*)
{
    Pesquisa(SqlPesquisaFornecedorJanela(), u"CODIGO_FORNECEDOR_IND"_s, DBEditFornecedor,
             &TF_OrdemVendaExportacaoDetalheContainer::DBEditFornecedorExit);
}

void TF_OrdemVendaExportacaoDetalheContainer::DBEditFornecedorExit(vcl::Component*)
{
    db::DataSet& c = Container();
    const rtl::Variant id = CampoContainer("CODIGO_FORNECEDOR_IND");
    // An empty code, a container not in edit or a query without the name field ends here, before
    // any lookup.
    if (vazio(id) || !editando(c) || !c.FindField(u"RAZAO_FORNECEDOR_IND"_s)) return;
    const rtl::Variant razao =
        fw::BuscaValorCampo(u"ZORPA_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, QString(), id);
    // The name is stored first and the check follows, as with the carrier in DBEdit10Exit.
    c.FieldByName(u"RAZAO_FORNECEDOR_IND"_s).setValue(razao);
    Recusa(ChecaFornecedorJanela(detalhe_->Base(), id, razao.toString()), DBEditFornecedor);
}

// Ticking just opens the controls. Unticking is destructive: it asks when notes exist, clears the
// supplier, saves the container and removes the notes.
void TF_OrdemVendaExportacaoDetalheContainer::DBCB_ExportacaoIndiretaClick(vcl::Component*)
{
    if (DBCB_ExportacaoIndireta->Checked()) {
        ControlesExportacaoIndireta(true);
        return;
    }
    // A change of the box while the window is not shown did not come from the user; it must not
    // reach the code that deletes notes.
    if (!isVisible()) return;
    db::DataSet& c = Container();
    // Taken once before the save and captured by value below, so count and removal use the same
    // container.
    const double id = IdContainer();
    // Every note of the container goes at once: the user says so first.
    if (NotasExportacaoIndireta(detalhe_->Base(), id) > 0 &&
        application()->MessageDlg(kConfirmaExcluirNotas, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
        // After a refusal both the box and, during an edit, the field go back to 1, so a later
        // save does not store the untick.
        DBCB_ExportacaoIndireta->SetChecked(true);
        if (editando(c)) c.FieldByName(u"EXPORTACAO_INDIRETA"_s).setValue(1);
        return;
    }
    if (!editando(c)) c.Edit();
    c.FieldByName(u"EXPORTACAO_INDIRETA"_s).setValue(0);
    for (const char* campo : {"CODIGO_FORNECEDOR_IND", "RAZAO_FORNECEDOR_IND"})
        if (db::Field* f = c.FindField(QString::fromLatin1(campo))) f->Clear();
    // The container's save and the notes' removal are one unit.
    const auto anterior = OnCommit;
    // Extends the existing callback instead of replacing it: the previous one runs first, then the
    // notes go. When the callback reports a deletion (exclusao true), the extra step is skipped.
    OnCommit = [this, anterior, id](bool exclusao) {
        if (anterior) anterior(exclusao);
        if (!exclusao) ExcluiNotasExportacaoIndireta(detalhe_->Base(), id);
    };
    // Puts the previous callback back when the method ends, also when Grava throws. Otherwise a
    // later save of this window would delete notes again.
    struct Devolve {
        std::function<void(bool)>& alvo;
        std::function<void(bool)> valor;
        ~Devolve() { alvo = valor; }
    } devolve{OnCommit, anterior};
    Grava();
    Altera();
    // The notes were removed directly and not through this query, so it has to be read again. This
    // comes before the next call, which looks at whether the query is empty.
    Reabre(Q_ExportIndireta, u"id_container"_s);
    ControlesExportacaoIndireta(false);
}

void TF_OrdemVendaExportacaoDetalheContainer::B_IncluiNotaClick(vcl::Component*)
{
    GravaContainerEditado();
    const rtl::Variant fornecedor = CampoContainer("CODIGO_FORNECEDOR_IND");
    // The search below takes the supplier's code as a condition, so it cannot run without one.
    if (vazio(fornecedor)) {
        application()->MessageDlg(kFornecedorNaoInformado, vcl::mtError, vcl::mbOK);
        return;
    }
    const rtl::Variant nota = fw::F_PesquisaGlobal5->Open(SqlPesquisaNotaEntrada(numero(fornecedor), IdContainer()), 5, 3,
                                                          3, fw::pgWordSearch, QString());
    if (vazio(nota)) return;
    // Insert triggers the handler that fills key and container, so just the invoice is set here.
    // Post then triggers the write.
    Q_ExportIndireta.Insert();
    Q_ExportIndireta.FieldByName(u"SEQUENCIAL_NOTA_ENTRADA"_s).setValue(rtl::Variant(numero(nota)));
    Q_ExportIndireta.Post();
    // The new row holds nothing but identifiers; kind, series, document and date shown in the grid
    // come from reading the query again.
    Reabre(Q_ExportIndireta, u"id_container"_s);
    ControlesExportacaoIndireta(true);
}

void TF_OrdemVendaExportacaoDetalheContainer::B_ExcluiNotaClick(vcl::Component*)
{
    GravaContainerEditado();
    if (!Q_ExportIndireta.Active() || Q_ExportIndireta.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    // The AfterDelete event writes the removal and unlocks the supplier if this was the last note.
    Q_ExportIndireta.Delete();
}

void TF_OrdemVendaExportacaoDetalheContainer::Q_ExportIndiretaAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_CONTAINER_EXPORT_INDIRETA"_s)
        .setValue(fw::ProximoSequencial(u"zorpa_ven.sq_container_export_indireta"_s));
    d.FieldByName(u"ID_CONTAINER"_s).setValue(IdContainer());
}

// Shared by post and delete. After the first note is added the supplier locks; after the last one
// is deleted it opens again.
void TF_OrdemVendaExportacaoDetalheContainer::Q_ExportIndiretaAfterPostOuDelete(db::DataSet& d)
{
    GravaNaHora(d);
    const bool semNota = d.IsEmpty();
    habilita(b_Fornecedor, semNota);
    habilita(DBEditFornecedor, semNota);
}

}  // namespace ov
