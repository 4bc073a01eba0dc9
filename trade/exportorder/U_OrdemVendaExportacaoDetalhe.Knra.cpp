// The order's queue to the outside export-management system (KNRA): the
// inclusion button, the update queued on save once the inclusion was
// processed, the status shown in the header and the editing it locks.

#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/EdicaoJanela.h"

#include "framework/U_ZORPA.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Menus.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"

#include <QGridLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
QColor cor(CorStatusKnra c)
{
    switch (c) {
    case CorStatusKnra::Marinho: return QColor(0x00, 0x00, 0x80);
    case CorStatusKnra::Verde: return QColor(0x00, 0x80, 0x00);
    case CorStatusKnra::Vermelho: return QColor(0xFF, 0x00, 0x00);
    case CorStatusKnra::Nenhuma: break;
    }
    return {};
}
}  // namespace

void TF_OrdemVendaExportacaoDetalhe::MontaKnra(vcl::FormBuilder<TF_OrdemVendaExportacaoDetalhe>& b)
{
    using T = TF_OrdemVendaExportacaoDetalhe;
    b.add(VCL_M(B_Integrar_KNRA), ToolBar1).caption(u"Integrar KNRA"_s).hint(u"Enviar a ordem ao KNRA"_s)
        .onClick(&T::B_Integrar_KNRAClick);
    b.query(VCL_M(Q_Integracao_KNRA)).sql(Sql(u"Q_Integracao_KNRA"_s).linhas).cachedUpdates()
        .updateObject(VCL_M(upd_Integracao_KNRA))
        .insertSql(Sql(u"upd_Integracao_KNRA.Insere"_s).linhas)
        .deleteSql(Sql(u"upd_Integracao_KNRA.Apaga"_s).linhas)
        .source(VCL_M(DS_Integracao_KNRA))
        .afterInsert(&T::Q_Integracao_KNRAAfterInsert)
        .afterOpen(&T::Q_Integracao_KNRAAfterOpen)
        .afterPost(&T::Q_Integracao_KNRAAfterPost);
    auto* g = static_cast<QGridLayout*>(pnlCabecalho->layout());
    b.add(VCL_M(lblIntegracao), pnlCabecalho).caption(u"Integração"_s).at(g, 3, 0);
    b.add(VCL_M(dbIntegracao), pnlCabecalho).field(DS_Integracao_KNRA, u"STATUS_INTEGRACAO"_s).at(g, 3, 1);
    b.add(VCL_M(lblOperacao), pnlCabecalho).caption(u"Operação"_s).at(g, 3, 2);
    b.add(VCL_M(dbOperacao), pnlCabecalho).field(DS_Integracao_KNRA, u"TIPO_TRANSACAO"_s).at(g, 3, 3);
}

// The set-up when the window is shown: the queue row of the order, the
// controls by the company's switch and the editing the integration locks.
void TF_OrdemVendaExportacaoDetalhe::configuraIntegracao()
{
    db::DataSet& o = Ordem();
    Q_Integracao_KNRA.Close();
    Q_Integracao_KNRA.ParamByName(u"chave"_s).setValue(o.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    Q_Integracao_KNRA.ParamByName(u"codigo_empresa"_s).setValue(o.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    Q_Integracao_KNRA.Open();
    const bool naFila = !Q_Integracao_KNRA.IsEmpty() &&
                        Q_Integracao_KNRA.FieldByName(u"CHAVE"_s).AsFloat() == o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
    estadoKnra = EstadoIntegracao(Q_ParametroExportacao, naFila);
    const bool integra = estadoKnra.integra;
    B_Integrar_KNRA->SetVisible(integra);
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{lblIntegracao, dbIntegracao, lblOperacao, dbOperacao,
                                                                dbTipoExportacao, lblTipoExportacao})
        c->SetVisible(integra);
    // The invoice tab's add and delete, wherever that tab builds them.
    for (const char* nome : {"b_adiciona", "b_exclui"})
        if (auto* botao = findChild<vcl::SpeedButton*>(QString::fromLatin1(nome)))
            botao->SetEnabled(estadoKnra.editaInvoice);
    for (vcl::MenuItem* item : {Adiciona1, Exclui1})
        if (item) item->SetEnabled(estadoKnra.editaInvoice);
    if (!integra) return;
    Q_TipoExportacao.Close();
    Q_TipoExportacao.Open();
    dbTipoExportacao->SetEnabled(true);
    if (editando(o) && o.FieldByName(u"TIPO_EXPORTACAO_KNRA"_s).Value().isNullOrEmpty())
        o.FieldByName(u"TIPO_EXPORTACAO_KNRA"_s).setValue(u"01"_s);
    if (editando(o)) B_Integrar_KNRA->SetEnabled(estadoKnra.botaoHabilitado);
    if (o.State() == db::DataSetState::Insert) {
        dbIntegracao->setText(QString());
        dbOperacao->setText(QString());
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_Integracao_KNRAAfterOpen(db::DataSet& DataSet)
{
    const QString status = DataSet.IsEmpty() ? QString() : DataSet.FieldByName(u"STATUS_INTEGRACAO"_s).AsString();
    const QColor c = cor(CorStatus(status));
    if (c.isValid()) dbIntegracao->SetFontColor(c);
}

void TF_OrdemVendaExportacaoDetalhe::Q_Integracao_KNRAAfterInsert(db::DataSet& DataSet)
{
    db::DataSet& o = Ordem();
    try {
        EventoKnra e;
        e.idIntegracao = fw::ProximoSequencial(u"zorpa_ven.sq_integracao_knra"_s);
        e.idOrdemVenda = o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat();
        e.codigoEmpresa = o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger();
        // The local clock to whole seconds.
        e.dataTransacao = std::floor(rtl::Now() * 86400.0 + 1e-6) / 86400.0;
        e.usuario = fw::RetornaUsuarioBanco();
        e.tipo = tipoKnra_;
        PreencheEventoKnra(DataSet, e);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        DataSet.Cancel();
        application()->MessageDlg(QString::fromUtf8(e.what()), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

void TF_OrdemVendaExportacaoDetalhe::Q_Integracao_KNRAAfterPost(db::DataSet&)
{
    // The queue row is written at once, outside the order's save.
    Q_Integracao_KNRA.ApplyUpdates();
    Q_Integracao_KNRA.CommitUpdates();
    Q_Integracao_KNRA.Close();
    Q_Integracao_KNRA.Open();
}

void TF_OrdemVendaExportacaoDetalhe::enfileiraKnra(const QString& tipo)
{
    tipoKnra_ = tipo;
    if (!Q_Integracao_KNRA.Active()) Q_Integracao_KNRA.Open();
    Q_Integracao_KNRA.Append();
    Q_Integracao_KNRA.Post();
}

void TF_OrdemVendaExportacaoDetalhe::B_Integrar_KNRAClick(vcl::Component*)
{
    if (dbTipoExportacao->KeyValue().isNullOrEmpty()) {
        application()->MessageDlg(kInformeTipoExportacao, vcl::mtError, vcl::mbOK);
        dbIntegracao->setText(QString());
        dbOperacao->setText(QString());
        if (dbTipoExportacao->CanFocus()) dbTipoExportacao->SetFocus();
        return;
    }
    if (editando(Ordem())) {
        Grava();
        Altera();
    }
    enfileiraKnra(u"I"_s);
    B_Integrar_KNRA->SetEnabled(false);
}

// Runs inside the save's transaction, so a refused save queues nothing.
void TF_OrdemVendaExportacaoDetalhe::enfileiraKnraNaGravacao(bool exclusao)
{
    const bool devida = knraNaGravacao_ && !exclusao;
    knraNaGravacao_ = false;
    if (devida) enfileiraKnra(u"U"_s);
}

// Step of the save: an order the outside system has taken in queues one
// update, unless one is still pending (decided before the order is posted).
bool TF_OrdemVendaExportacaoDetalhe::atualizacaoKnraDevida()
{
    db::DataSet& o = Ordem();
    if (o.State() != db::DataSetState::Edit || editando(Q_Integracao_KNRA)) return false;
    return AtualizacaoKnraDevida(Base(), o.FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat(),
                                 o.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
}

}  // namespace ov
