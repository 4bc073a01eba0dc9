// The proforma link of the "Venda" tab: the number with its lookup (F3 or the
// button), the checks on leaving it, and the proforma applied to the order.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// Keeps the order's proforma number, its id and the fields copied from it in step. The button and
// F3 both end in edtProformaExit, which lets DecideSaidaProforma choose an outcome, writes it to
// the order and, unless it stops early, calls aplicaProforma to copy the proforma's fields and
// lock them. The link between these steps is numeroProformaOld, the last number handled: it tells
// a changed number from one merely passed through, so it is updated last. configuraProforma
// decides separately whether the number can be edited at all.
const QColor kClWindow(Qt::white);
const QColor kClBtnFace(0xF0, 0xF0, 0xF0);

bool emEdicao(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

// Sets the named columns to null. A column the dataset lacks is skipped, and one already empty is
// left untouched, so no needless write reaches the record.
void limpa(db::DataSet& o, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        if (db::Field* f = o.FindField(QString::fromLatin1(c)); f && !f->Value().isNullOrEmpty())
            f->setValue(rtl::Variant::null());
}
}  // namespace

// Fills one row of the grid handed over by MontaVenda: label in column 0, number in 1, button in 2
// and the importer's name across columns 3 to 7.
void TF_OrdemVendaExportacaoDetalhe::MontaProforma(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b, QWidget* topo,
                                                   QGridLayout* g, int linha)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    db::DataSource& o = lista_->DS_MainTable;
    g->addWidget(new vcl::Label(topo, QString(), u"Proforma"_s, this), linha, 0);
    b.add(VCL_M(edtProforma), topo).field(o, u"NUMERO_PROFORMA"_s).at(g, linha, 1).onExit(&T::edtProformaExit)
        .onKeyDown(&T::edtProformaKeyDown);
    b.add(VCL_M(btnProforma), topo).caption(u"..."_s).hint(u"Pesquisa Proforma (F3)"_s).at(g, linha, 2)
        .onClick(&T::btnProformaClick);
    b.add(VCL_M(txtProforma), topo).field(o, u"IMPORTADOR_PROFORMA"_s).at(g, linha, 3, 1, 5);
}

// The part of buscaParametrosExp that the proforma and the production distribution decide.
void TF_OrdemVendaExportacaoDetalhe::configuraProforma()
{
    const bool utiliza = obrigaInformarProforma;
    // An empty parameter query counts as no distribution; testing IsEmpty first keeps the field
    // from being read without a row.
    const bool distribui = !Q_ParametroExportacao.IsEmpty() &&
                           Q_ParametroExportacao.FieldByName(u"DISTRIBUI_PRODUCAO_ENCOMENDADA"_s).AsInteger() == 1;
    edtProforma->SetReadOnly(!utiliza);
    edtProforma->SetColor(utiliza ? kClWindow : kClBtnFace);
    btnProforma->SetEnabled(utiliza);
    cxGrdProducao->SetVisible(distribui);
    // The column may be missing from the grid, hence the null test. It turns read-only only when
    // proforma and distribution are both in use; either one alone leaves it editable.
    if (vcl::LevelColumn* liberado = cxGrdProducao->Level()->ColumnByName(u"DbtvProducaoLIBERADO"_s))
        liberado->SetReadOnly(utiliza && distribui);
    // With proformas switched off, a leftover link is erased, but only while the record is in edit
    // or insert, as the other states do not take field writes.
    if (!utiliza && emEdicao(Ordem())) limpa(Ordem(), {"NUMERO_PROFORMA", "ID_PROFORMA", "IMPORTADOR_PROFORMA"});
}

bool TF_OrdemVendaExportacaoDetalhe::permiteAlterarProforma()
{
    // The free function differs from this method only in its capital P, so this is a call into the
    // rules and not recursion.
    return PermiteAlterarProforma(Base(), Ordem().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat());
}

void TF_OrdemVendaExportacaoDetalhe::btnProformaClick(vcl::Component* Sender)
{
    db::DataSet& o = Ordem();
    const QString sql = SqlPesquisaProforma(o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(),
                                            o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                            o.FieldByName(u"ID_PROFORMA"_s).Value());
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, 2, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    // The choice goes into the order before the exit runs, because edtProformaExit reads the
    // number from the field and not from an argument. An empty choice has already returned,
    // leaving the order as it was.
    o.FieldByName(u"NUMERO_PROFORMA"_s).setValue(v);
    edtProformaExit(Sender);
}

void TF_OrdemVendaExportacaoDetalhe::edtProformaKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // Going through the button's Enabled state makes F3 obey the same switch that
    // configuraProforma sets for the mouse.
    if (Key == vcl::VK_F3 && btnProforma->Enabled()) btnProforma->Click();
}

void TF_OrdemVendaExportacaoDetalhe::edtProformaExit(vcl::Component*)
{
    if (!MainTable || !MainTable->Active()) return;
    db::DataSet& o = Ordem();
    const QString numero = o.FieldByName(u"NUMERO_PROFORMA"_s).AsString();
    const bool distribui = !Q_ParametroExportacao.IsEmpty() &&
                           Q_ParametroExportacao.FieldByName(u"DISTRIBUI_PRODUCAO_ENCOMENDADA"_s).AsInteger() == 1;
    const SaidaProforma s =
        DecideSaidaProforma(Base(), Q_Proforma, numero, numeroProformaOld, o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                            o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger(), distribui);
    // Focus has to move before Abort, which leaves the handler by exception. Neither path that
    // uses this reaches aplicaProforma or changes numeroProformaOld.
    auto cancela = [this] {
        if (edtProforma->CanFocus()) edtProforma->SetFocus();
        rtl::Abort();
    };
    switch (s.acao) {
    case SaidaProforma::Nada: return;
    case SaidaProforma::Restaura:
        application()->MessageDlg(s.mensagem, vcl::mtWarning, vcl::mbOK);
        // The previous number is put back; when there was none the field gets null rather than an
        // empty text.
        o.FieldByName(u"NUMERO_PROFORMA"_s)
            .setValue(numeroProformaOld.isEmpty() ? rtl::Variant::null() : rtl::Variant(numeroProformaOld));
        cancela();
        return;
    case SaidaProforma::Recusa:
        vUtilizaAprovacaoWorkflow = s.workflow;
        vUtilizaProcessoAceiteWEB = s.web;
        application()->MessageDlg(s.mensagem, vcl::mtWarning, vcl::mbOK);
        limpa(o, {"ID_PROFORMA", "NUMERO_PROFORMA", "IMPORTADOR_PROFORMA"});
        cancela();
        return;
    case SaidaProforma::Desvincula:
        // The number itself stays in the field. If it equals the old one, that memory is cleared
        // and nothing is copied; otherwise the flow goes on to aplicaProforma.
        limpa(o, {"ID_PROFORMA", "IMPORTADOR_PROFORMA"});
        if (numero == numeroProformaOld) {
            numeroProformaOld.clear();
            return;
        }
        break;
    case SaidaProforma::Vincula:
        vUtilizaAprovacaoWorkflow = s.workflow;
        vUtilizaProcessoAceiteWEB = s.web;
        // The id must be in the order before aplicaProforma runs, since the update of the
        // producing companies and bloqueiaCamposProforma both read it from there.
        o.FieldByName(u"ID_PROFORMA"_s).setValue(s.idProforma);
        o.FieldByName(u"IMPORTADOR_PROFORMA"_s).setValue(s.importador);
        abas.RecarregaProdutos();
        break;
    }
    // NumeroAnterior is bound by reference to the member numeroProformaOld, so assigning the
    // member before this call would make both numbers equal and skip the copy.
    aplicaProforma(numero, numeroProformaOld);
    numeroProformaOld = numero;
}

void TF_OrdemVendaExportacaoDetalhe::aplicaProforma(const QString& NovoNumero, const QString& NumeroAnterior)
{
    db::DataSet& o = Ordem();
    if (NovoNumero != NumeroAnterior) {
        AbreProforma(Q_Proforma, NovoNumero, o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                     o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
        if (!Q_Proforma.IsEmpty()) {
            if (emEdicao(o)) {
                using Saida = void (TF_OrdemVendaExportacaoDetalhe::*)(vcl::Component*);
                // Entry i is the exit to run after field i of CamposDaProforma, so the two orders
                // must match and the list cannot be longer than seven; the null entry means the
                // first field has no exit. The country's exit stands before the port's, which
                // reads the country.
                const Saida saidas[] = {nullptr,
                                        &TF_OrdemVendaExportacaoDetalhe::DBEdit11Exit,
                                        &TF_OrdemVendaExportacaoDetalhe::DBEdit4Exit,
                                        &TF_OrdemVendaExportacaoDetalhe::DBEdit6Exit,
                                        &TF_OrdemVendaExportacaoDetalhe::edtPortoDestinoExit,
                                        &TF_OrdemVendaExportacaoDetalhe::DBEdit10Exit,
                                        &TF_OrdemVendaExportacaoDetalhe::DBEdit8Exit};
                int i = 0;
                for (const auto& [coluna, valor] : CamposDaProforma(Q_Proforma)) {
                    o.FieldByName(coluna).setValue(valor);
                    // A write from code does not pass through the edit, so its exit is called by
                    // hand, right after the value is in place.
                    if (saidas[i]) (this->*saidas[i])(this);
                    ++i;
                }
            }
            AtualizaEmpresasProducaoProforma(Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                             o.FieldByName(u"ID_PROFORMA"_s).Value());
            // The production lines are reread only if they were already open; a closed query is
            // left closed.
            if (Q_OrdemLinhaOP.Active()) abreLinhasProducao();
        }
    }
    // Runs even when the number did not change, because the id that decides the lock may have been
    // written or cleared by the caller.
    bloqueiaCamposProforma();
}

}  // namespace ov
