#pragma once
// Rules of the order's links to the world around it, callable without a
// window: the proforma the order is raised from (lookup, the checks on
// leaving the field, what the link copies into the order), the queue of the
// outside export-management system (KNRA) and the companies released to
// produce the order.

#include "db/Database.h"
#include "db/Query.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include <QString>
#include <utility>
#include <vector>

namespace ov {

// The statements of the proforma link, the queue and the production companies.
const std::vector<Instrucao>& CatalogoVinculos();

// ---------------------------------------------------------------- proforma

// The lookup's statement: the company's proformas that are valid, approved,
// regularised and linked to no other order. Both numbers come from numeric
// fields; idProformaAtual is the order's current link (null or 0: none).
QString SqlPesquisaProforma(int codigoEmpresa, double idOrdemVenda, const rtl::Variant& idProformaAtual);

// Reopens Q_Proforma on the proforma with that number in the company, when
// no other order links it.
void AbreProforma(db::Query& Q_Proforma, const QString& numero, double idOrdemVenda, int codigoEmpresa);

extern const QString kMensagemProformaCongelada;

// What leaving the proforma field decides.
struct SaidaProforma {
    enum Acao {
        Nada,        // same number as the last accepted one
        Restaura,    // production planned: the old number back, cancel
        Recusa,      // a check failed: number, id and importer cleared, cancel
        Desvincula,  // emptied: id and importer cleared, then applied
        Vincula,     // accepted: id and importer set, then applied
    };
    Acao acao = Nada;
    QString mensagem;
    rtl::Variant idProforma;
    rtl::Variant importador;
    bool workflow = false;   // the proforma's company uses the approval workflow
    bool web = false;        // ... and the customer's acceptance on the web
};

// The decision for the number now in the field against the last accepted
// one. Opens Q_Proforma when the number is not empty. distribuiProducao is
// the order's company's DISTRIBUI_PRODUCAO_ENCOMENDADA.
SaidaProforma DecideSaidaProforma(db::Database& base, db::Query& Q_Proforma, const QString& numero,
                                  const QString& numeroProformaOld, double idOrdemVenda, int codigoEmpresa,
                                  bool distribuiProducao);

// The order's columns a found proforma sets, in the order their exits run:
// PRE_PAGAMENTO, CODIGO_MOEDA, CODIGO_CLIENTE, CODIGO_PAIS, PORTO_DESTINO,
// CODIGO_FORMA_PAGAMENTO, CODIGO_INCOTERMS.
std::vector<std::pair<QString, rtl::Variant>> CamposDaProforma(const db::DataSet& Q_Proforma);

// The order's production companies become the proforma's, at once.
void AtualizaEmpresasProducaoProforma(db::Database& base, double idOrdemVenda, const rtl::Variant& idProforma);

// ---------------------------------------------------------------- KNRA queue

extern const QString kInformeTipoExportacao;

enum class CorStatusKnra { Nenhuma, Marinho, Verde, Vermelho };
// 'P' "PENDENTE", 'I' "REALIZADA", 'E' "ERRO"; another code as it is.
QString TextoStatusKnra(const QString& codigo);
// 'I' "INCLUSÃO", 'U' "ATUALIZAÇÃO", 'D' "REMOÇÃO"; another code as it is.
QString TextoTipoKnra(const QString& codigo);
// The status text's colour by the text shown.
CorStatusKnra CorStatus(const QString& texto);

// A queue row's content: the order, its company, the moment (whole seconds),
// the database user, 'I' or 'U', pending.
struct EventoKnra {
    double idIntegracao = 0;
    double idOrdemVenda = 0;
    int codigoEmpresa = 0;
    double dataTransacao = 0;
    QString usuario;
    QString tipo;   // "I" or "U"
};
// Fills a row in insert of Q_Integracao_KNRA (raw codes in the type and status fields).
void PreencheEventoKnra(db::DataSet& fila, const EventoKnra& e);

// No pending update of the order waits in the queue (any company).
bool FilaSemAtualizacaoPendente(db::Database& base, double idOrdemVenda);
// A save queues an update when the order's inclusion was processed by the
// outside system and no update of it is pending.
bool AtualizacaoKnraDevida(db::Database& base, double idOrdemVenda, int codigoEmpresa);

// What the integration switches and the order's queue state lock.
struct EstadoKnra {
    bool integra = false;              // UTILIZA_INTEGRACAO_KNRA = 1: the controls show
    bool botaoHabilitado = true;       // "Integrar KNRA": not while the order is in the queue
    bool editaInvoice = true;          // invoice add and delete
    bool editaContainer = true;
    bool editaContrato = true;
};
// parametros: the company's Q_ParametroExportacao row (may be empty);
// naFila: the loaded queue row is the order's.
EstadoKnra EstadoIntegracao(const db::DataSet& parametros, bool naFila);

// ---------------------------------------------------------------- production companies

extern const QString kProblemaInserirLinha;
extern const QString kProblemaEliminarEmpresa;
// The question before a company with distributed production is withdrawn.
QString PerguntaExcluiDistribuicao(const QString& razaoSocial);
bool PossuiDistribuicao(db::Database& base, double idOrdemVenda, const rtl::Variant& codigoEmpresa);
// Deletes the order's distribution to the company, at once; true when done.
bool ExcluiDistribuicaoProducao(db::Database& base, double idOrdemVenda, const rtl::Variant& codigoEmpresa);
// Releases (a new row; returns its id, or the id it already had) or withdraws
// a company. Errors come back with the added text.
rtl::Variant LiberaEmpresaProducao(db::Database& base, const rtl::Variant& idLinha, double idOrdemVenda,
                                   const rtl::Variant& codigoEmpresa);
void RetiraEmpresaProducao(db::Database& base, const rtl::Variant& idLinha);

}  // namespace ov
