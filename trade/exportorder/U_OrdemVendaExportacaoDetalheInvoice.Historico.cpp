// The "Histórico" tab: the invoice's history entries through their editor,
// and the invoice's state that the latest entry gives.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoice.h"

#include "framework/U_ZORPA.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "vcl/Application.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

// Builds the "Histórico" page. The two dates at the top belong to the invoice, while the grid
// below has its own query with one row for each history entry.
void TF_OrdemVendaExportacaoDetalheInvoice::MontaHistorico(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalheInvoice>& b)
{
    using T = TF_OrdemVendaExportacaoDetalheInvoice;
    db::DataSource& i = detalhe_->DS_Invoice;
    // With cached updates a posted entry is held in memory until the updates are applied, and the
    // update object supplies the statements that then write it. The three events stamp new and
    // changed entries and refuse one without a situation.
    b.query(VCL_M(Q_OrdemVendaHistorico)).sql(SqlInvoice(u"Q_OrdemVendaHistorico"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(Upd_OrdemVendaHistorico)).insertSql(SqlInvoice(u"Upd_OrdemVendaHistorico.Insert"_s).linhas)
        .modifySql(SqlInvoice(u"Upd_OrdemVendaHistorico.Modify"_s).linhas)
        .deleteSql(SqlInvoice(u"Upd_OrdemVendaHistorico.Delete"_s).linhas)
        .afterInsert(&T::Q_OrdemVendaHistoricoAfterInsert).afterEdit(&T::Q_OrdemVendaHistoricoAfterEdit)
        .beforePost(&T::Q_OrdemVendaHistoricoBeforePost);
    b.source(VCL_M(DS_OrdemVendaHistorico), Q_OrdemVendaHistorico);
    auto* v = new QVBoxLayout(TabSheet3);
    auto* datas = new QHBoxLayout;
    v->addLayout(datas);
    datas->addWidget(new vcl::Label(TabSheet3, QString(), u"Data Aprovação"_s, this));
    b.add(VCL_M(edtDataAprovacao), TabSheet3).field(i, u"DATA_APROVACAO_DOCUMENTO"_s).in(datas);
    datas->addWidget(new vcl::Label(TabSheet3, QString(), u"Data Assinatura"_s, this));
    b.add(VCL_M(edtDataAssinatura), TabSheet3).field(i, u"DATA_ASSINATURA_DOCUMENTO"_s).in(datas);
    datas->addStretch(1);
    auto* barra = new QHBoxLayout;
    v->addLayout(barra);
    // The three buttons share one handler, which tells them apart by the sender. A button added
    // here needs a branch of its own there.
    b.add(VCL_M(b_Add_Documento), TabSheet3).caption(u"Inclui Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    b.add(VCL_M(b_exl_Documento), TabSheet3).caption(u"Exclui Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    b.add(VCL_M(b_mod_Documento), TabSheet3).caption(u"Altera Item"_s).in(barra).onClick(&T::b_Add_DocumentoClick);
    barra->addStretch(1);
    b.add(VCL_M(DBTVHistoricoInvoice), TabSheet3).in(v, 1);
    vcl::GridLevel* h = DBTVHistoricoInvoice->Level();
    h->SetDataSource(&DS_OrdemVendaHistorico);
    h->SetReadOnly(true);
    for (auto [nome, campo, titulo] : {std::tuple{u"colData"_s, u"DATA"_s, u"Data"_s},
                                       std::tuple{u"colSituacao"_s, u"DESCRICAO_SITUACAO"_s, u"Situação"_s},
                                       std::tuple{u"colDescricao"_s, u"DESCRICAO"_s, u"Descrição"_s},
                                       std::tuple{u"colDataCriacao"_s, u"DATA_CRIACAO"_s, u"Data Criação"_s},
                                       std::tuple{u"colUsuarioCriacao"_s, u"USUARIO_CRIACAO"_s, u"Usuário Criação"_s},
                                       std::tuple{u"colDataAlteracao"_s, u"DATA_ALTERACAO"_s, u"Data Alteração"_s},
                                       std::tuple{u"colUsuarioAlteracao"_s, u"USUARIO_ALTERACAO"_s, u"Usuário Alteração"_s}})
        b.column(h, nome, campo, titulo);
    b.inherited(DBTVHistoricoInvoice).onDblClick(&T::PopHistoricoClick);
    b.add(VCL_M(PopHistorico), this);
    b.item(VCL_M(NovoHistorico1), PopHistorico, u"&Novo"_s).onClick(&T::PopHistoricoClick);
    b.item(VCL_M(AlterarHistorico1), PopHistorico, u"&Alterar"_s).onClick(&T::PopHistoricoClick);
    b.item(VCL_M(ExcluirHistorico1), PopHistorico, u"&Excluir"_s).onClick(&T::PopHistoricoClick);
    b.item(VCL_M(SairHistorico1), PopHistorico, u"&Sair"_s).onClick(&T::PopHistoricoClick);
    DBTVHistoricoInvoice->SetPopupMenu(PopHistorico);
}

// The pop-up's items stand for the tab's buttons and the frame's "Sair"; a
// double click on the grid changes the entry.
void TF_OrdemVendaExportacaoDetalheInvoice::PopHistoricoClick(vcl::Component* Sender)
{
    // The exit goes through the frame's own button, so leaving from the menu follows the same
    // saving steps as B_SairClick.
    if (Sender == SairHistorico1) {
        B_Sair->Click();
        return;
    }
    b_Add_DocumentoClick(Sender == NovoHistorico1     ? b_Add_Documento
                         : Sender == ExcluirHistorico1 ? b_exl_Documento
                                                       : b_mod_Documento);
}

// The query is closed before its parameter changes, so Open fetches the entries of the current
// invoice and does not keep those of an earlier one.
void TF_OrdemVendaExportacaoDetalheInvoice::AbreHistorico()
{
    Q_OrdemVendaHistorico.Close();
    Q_OrdemVendaHistorico.ParamByName(u"id_invoice"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).AsInteger());
    Q_OrdemVendaHistorico.Open();
}

// Opens the entry editor for the action the sender stands for, and afterwards brings the invoice's
// situation up to date. PopHistoricoClick calls it too, passing the matching button as the sender.
void TF_OrdemVendaExportacaoDetalheInvoice::b_Add_DocumentoClick(vcl::Component* Sender)
{
    if (!Q_OrdemVendaHistorico.Active()) AbreHistorico();
    // The editor is created under this window, and Q_OrdemVendaHistoricoBeforePost relies on that
    // when it looks for it among the children.
    auto* editor = vcl::createForm<TF_OrdemVendaExportacaoDetalheInvoiceHistorico>(this, DS_OrdemVendaHistorico);
    // The clean-up sits in a destructor so that it runs on every way out: a normal end, the early
    // returns for an empty history, or an exception such as Abort. The editor is freed first, then
    // the situation is read again.
    struct Depois {
        TF_OrdemVendaExportacaoDetalheInvoice* janela;
        TF_OrdemVendaExportacaoDetalheInvoiceHistorico* editor;
        ~Depois()
        {
            editor->Free();
            try {
                // An exception leaving a destructor would end the program, so a failed refresh is
                // dropped here and the invoice keeps the situation it had.
                janela->LeSituacaoInvoice();
            } catch (...) {
            }
        }
    } depois{this, editor};
    if (Sender == b_Add_Documento) {
        editor->NovoRegistro(Q_OrdemVendaHistorico);
    } else if (Sender == b_mod_Documento) {
        if (Q_OrdemVendaHistorico.IsEmpty()) return;
        // Under the integration, an invoice that may not be edited still lets its entries be
        // opened, but only for reading. For example, 1 and 0 in these two parameters lock the
        // editor, while 1 and 1 leave it open. A missing parameter reads as 0, so without the
        // first one there is no lock.
        if (ParametroExp("UTILIZA_INTEGRACAO_KNRA") != 0 && ParametroExp("KNRA_PERMITE_EDITAR_INVOICE") != 1)
            editor->SomenteConsulta();
        editor->AlteraRegistro(Q_OrdemVendaHistorico);
    } else if (Sender == b_exl_Documento) {
        if (Q_OrdemVendaHistorico.IsEmpty()) return;
        editor->ExcluiRegistro(Q_OrdemVendaHistorico, true, vcl::mrNo);
    }
}

// Prepares a new entry: its key, its link to the invoice on show, and who created it and when. The
// key is set as soon as the insert starts, so the entry has it before it is posted.
void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoAfterInsert(db::DataSet& d)
{
    d.FieldByName(u"ID_ORDEM_VENDA_HISTORICO"_s).setValue(fw::ProximoSequencial(u"ZORPA_VEN.SQ_ORDEM_VENDA_HISTORICO"_s));
    d.FieldByName(u"ID_INVOICE"_s).setValue(Invoice().FieldByName(u"ID_INVOICE"_s).Value());
    d.FieldByName(u"DATA_CRIACAO"_s).setValue(double(fw::DataHoraServidor()));
    d.FieldByName(u"USUARIO_CRIACAO"_s).setAsString(fw::RetornaUsuarioBanco());
}

// Change stamps are set only when an existing entry is edited, so one that was never altered has
// them empty.
void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoAfterEdit(db::DataSet& d)
{
    d.FieldByName(u"DATA_ALTERACAO"_s).setValue(double(fw::DataHoraServidor()));
    d.FieldByName(u"USUARIO_ALTERACAO"_s).setAsString(fw::RetornaUsuarioBanco());
}

// Refuses an entry without a situation. The Abort at the end cancels the post, and the entry stays
// open for the user to complete.
void TF_OrdemVendaExportacaoDetalheInvoice::Q_OrdemVendaHistoricoBeforePost(db::DataSet& d)
{
    if (!d.FieldByName(u"ID_SITUACAO_INVOICE"_s).Value().isNullOrEmpty()) return;
    application()->MessageBox(kSituacaoObrigatoria, QString(), vcl::MB_ICONWARNING);
    // The event receives only the dataset, so the open editor has to be searched for. Failing to
    // focus its field is ignored, because the Abort below must still be reached.
    for (QObject* o : children())
        if (auto* editor = dynamic_cast<TF_OrdemVendaExportacaoDetalheInvoiceHistorico*>(o); editor && editor->isVisible()) {
            try {
                editor->dbSituacao->SetFocus();
            } catch (...) {
            }
        }
    rtl::Abort();
}

// Copies the situation found for the invoice into its record, both code and description. Nothing
// is posted here: the new values wait in the record until the invoice itself is saved.
void TF_OrdemVendaExportacaoDetalheInvoice::LeSituacaoInvoice()
{
    db::DataSet& i = Invoice();
    if (!i.Active()) return;
    const auto s = SituacaoInvoice(detalhe_->Base(), i.FieldByName(u"ID_INVOICE"_s).AsFloat());
    // With no situation found, the invoice keeps the one it has.
    if (!s) return;
    // The record may not accept an edit at this moment. The failure is swallowed, and the test
    // that follows gives up without a message.
    if (!editando(i)) {
        try {
            i.Edit();
        } catch (...) {
        }
    }
    if (!editando(i)) return;
    i.FieldByName(u"ID_SITUACAO_INVOICE"_s).setValue(s->first);
    i.FieldByName(u"DESCRICAO_SITUACAO"_s).setAsString(s->second);
}

}  // namespace ov
