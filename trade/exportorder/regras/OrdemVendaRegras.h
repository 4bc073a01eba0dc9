#pragma once
// Rules of the export order windows that tests call without a window: the
// statement catalogues, the week list, the defaults of a new order, which tabs
// show, the header fields' exit checks, the currency and commission locks, the
// shipping closure, the search window's preference and the temp folder.
// Every value that comes from a user is bound, never pasted into SQL.

#include "db/Database.h"
#include "db/MemDataSet.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/Catalogo.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace ov {

// ---------------------------------------------------------------- statements

// The list window's statements (MainTable, UPD_MainTable, Q_Empresa, ...).
const std::vector<Instrucao>& CatalogoLista();
// The detail window's (parameters, locks, the header fields' lookups and checks, closure).
const std::vector<Instrucao>& CatalogoDetalhe();
// The search window's three sources.
const std::vector<Instrucao>& CatalogoLocaliza();
// The save's checks and the production distribution.
const std::vector<Instrucao>& CatalogoGravacao();

// ---------------------------------------------------------------- list

// 'A' open, 'F' finished, 'AB' both.
QString SituacaoFiltro(bool abertas, bool fechadas);
// The 52 shipping weeks: NUMERO_SEMANA 1..52, SEMANA "Week 01".."Week 52".
void PreencheSemanas(db::MemDataSet& semanas);

// Defaults of a new order (the record is in insert). tipoExportacaoKnra is
// left empty so that the integration sets its own default.
struct PadroesNovaOrdem {
    double idOrdemVenda = 0;
    int codigoEmpresa = 0;
    QString usuario;
    QString cifraMoedaNacional;
};
void AplicaPadroes(db::DataSet& ordem, const PadroesNovaOrdem& p);
QString CifraMoedaNacional(db::Database& base);
// The edit masks of the meat-packer reference and of the preferred contract
// number of a company's orders ("" where the company has none).
struct MascarasOrdem {
    QString referenciaFrigorifico, contratoPreferencia;
};
MascarasOrdem MascarasDaEmpresa(db::Database& base, const rtl::Variant& codigoEmpresa);
// An edit mask of the open export parameters (trimmed; "" when closed, empty or null).
QString MascaraParametro(const db::DataSet& parametros, const QString& coluna);

// ---------------------------------------------------------------- detail window

// Which tabs show for a category ('C'/'S'), a type ('ED','IE','IC','FE'), the
// payment-order financial control and the market's counter-mark control.
// Production and purchase-order tabs keep their state under "Sem Contrato":
// pass their current visibility.
struct Abas {
    bool invoices = false, financeiro = false, documentos = false, docsAnexos = false, ordensPagamento = false;
    bool producao = false, ordemCompra = false, contraMarca = false;
};
Abas AbasVisiveis(const QString& categoria, const QString& tipo, bool controleFinanceiroOP, bool exigeContraMarca,
                  bool producaoAntes, bool ordemCompraAntes);

// The lazy tab loading: a tab loads once per order, except the payment-order tab.
enum class Aba { Produtos, Producao, Invoices, Financeiro, Documentos, DocsAnexos, OrdensPagamento };
class CarregaAbas {
public:
    // True when the tab's data must be (re)loaded now; marks it loaded.
    bool PrecisaCarregar(Aba aba);
    void Reinicia();   // reiniciaControlesTela
    // The products tab reloads on its next visit (a proforma was linked).
    void RecarregaProdutos() { abriuProdutosInvoice = false; }

private:
    bool abriuProdutosInvoice = false, abriuProducao = false, abriuInvoice = false, abriuFinanceiro = false,
         abriuDocumentos = false, abriuDocsAnexos = false;
};

// The invoice grid's transport captions for a transport mode ('M', 'A', 'R');
// valido false for any other mode (the captions stay).
struct ColunasTransporte {
    bool valido = false;
    QString navio, numero, data;
    bool deadLineVisivel = true;
};
ColunasTransporte ColunasModoTransporte(const QString& modo);

// System temp + "ZORPA/" or, when that cannot be made, the fallback; created.
QString PastaTemporaria(const QString& temp, const QString& alternativa);

// ---------------------------------------------------------------- header exits

// The outcome of an exit check: the values to write into the order's columns
// (in order), a message (empty: none), whether the exit is cancelled (Abort).
struct Saida {
    std::vector<std::pair<QString, rtl::Variant>> valores;
    QString mensagem;
    bool erro = false;      // an error box (else a warning)
    bool cancela = false;
    bool mercadoTravado = false;   // country: exactly one market
    rtl::Variant valor(const QString& campo) const;
};

enum class Parte { Importador, Consignatario, Notificado, Despachante, Comprador, Agente };
// Name into the description column; an inactive entity refuses with its message.
Saida SaidaParte(db::Database& base, Parte parte, const rtl::Variant& codigo);
// The importer's buyer default when the company obliges a buyer.
Saida CompradorPadrao(db::Database& base, int codigoEmpresa, const rtl::Variant& codigoCliente,
                      const rtl::Variant& codigoComprador);
bool AgentePossuiTipoComissao(db::Database& base, double codigoAgente);
// With several markets, a current market that is one of them stays.
Saida SaidaPais(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& mercadoAtual = {});
Saida SaidaMercado(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& idDestinoAbate);
Saida SaidaPorto(db::Database& base, const rtl::Variant& codigoPais, const rtl::Variant& porto);
Saida SaidaIdioma(db::Database& base, const rtl::Variant& idIdioma);
Saida SaidaMoeda(db::Database& base, const rtl::Variant& codigoMoeda);
Saida SaidaIncoterms(db::Database& base, const rtl::Variant& codigo);
Saida SaidaBanco(db::Database& base, const rtl::Variant& codigo);
Saida SaidaFormaPagamento(db::Database& base, int codigoEmpresa, const rtl::Variant& codigo);

// The full text of a bank observation ("ObsBanco") or requirement ("Exigencia") by its key.
rtl::Variant TextoPorChave(db::Database& base, const QString& instrucao, const rtl::Variant& chave);

extern const QString kMensagemComissao;
int QuantidadeInvoices(db::Database& base, double idOrdemVenda);
// The currency is locked once a container of the order is released and invoiced.
bool MoedaTravada(db::Database& base, double idOrdemVenda);
// The pre-payment option: a condition with an advance, no proforma.
bool PrePagamentoHabilitado(db::Database& base, const QString& codigoFormaPagamento, const rtl::Variant& idProforma);

// ---------------------------------------------------------------- shipping closure

extern const QString kEncerrar;
extern const QString kDesfazer;
// Closes (fechar) or reopens the order's shipping; returns the FECHAMENTO text
// the list shows ("" after undoing).
QString EncerramentoExpedicao(db::Database& base, double idOrdemVenda, bool fechar, const QString& usuario,
                              double dataHora);

// ---------------------------------------------------------------- search window

// The remembered "Abrir Tela": "\"ORDEM VENDA\"", "\"INVOICE\"" or "\"CONTAINER\"".
QString LePreferencia(QSettings& s);         // writes "\"INVOICE\"" when missing
void GravaPreferencia(QSettings& s, int indiceAcao);
// The item index (0..2) a stored preference selects, -1 for another value.
int IndicePreferencia(const QString& preferencia);
extern const QString kMensagemLocaliza;
// The warning when "Abrir Tela" needs a key the source lacks (indiceAcao 0..2).
QString MensagemChaveAusente(int indiceAcao);
// The key column a choice needs.
QString ChaveDaAcao(int indiceAcao);

// ---------------------------------------------------------------- save checks

// The order record as the save sees it: current values and the values it had
// when the edit began (empty on insert).
struct RegistroOrdem {
    std::map<QString, rtl::Variant> atual;
    std::map<QString, rtl::Variant> antigo;
    rtl::Variant valor(const QString& campo) const;
    rtl::Variant valorAntigo(const QString& campo) const;
};

// What the detail window tells the check.
struct ContextoGravacao {
    int codigoEmpresaTela = 0;            // the company selected in the window
    bool emEdicao = false;                // edit (true) or insert
    bool possuiInvoices = false;          // the detail's invoice grid holds rows
    bool abaProducaoVisivel = false;
    bool obrigaInformarProforma = false;
    bool permiteAlterarProforma = true;
};

// Where a refusal sends the user.
enum class FocoRecusa { Nenhum, Descricao, Incoterms, Pais, Importador, DestinoAbate, Comprador, AbaProducao };
enum class TipoMensagem { Aviso, Erro, Informacao };

struct ResultadoValidacao {
    bool aceita = true;
    int passo = 0;                 // the refusing step (1..17)
    QString mensagem;
    QString titulo;                // a box title ("" for the plain boxes)
    TipoMensagem tipo = TipoMensagem::Aviso;
    FocoRecusa foco = FocoRecusa::Nenhum;
    bool mostraAbaDados = false;
    QStringList informacoes;       // shown without stopping the save (the distribution's)
};

extern const QString kMensagemDistribuicao;
extern const QString kPerguntaProforma;

// The checks before an order is posted, in their order. They write the
// resolved ids and descriptions into the record; a refusal leaves the record
// as it stands (in edit) with the proforma number put back when the proforma
// may no longer change. numeroProformaOld persists between saves.
// The distribution it rewrites joins the session's transaction: run it inside
// the save's transaction so that a refusal rolled back leaves nothing behind;
// with no transaction open it opens one, kept only when the order is accepted.
ResultadoValidacao ValidaOrdem(db::Database& base, RegistroOrdem& r, const ContextoGravacao& ctx,
                               QString& numeroProformaOld);

// Keeps the distribution in step with the items when one company produces the
// order; nothing with several (the production tab distributes). No commit of
// its own. Returns the number of products processed.
int AtualizaDistribuicao(db::Database& base, double idOrdemVenda);
// Item quantity not yet distributed among the producing companies.
double SaldoDistribuicao(db::Database& base, double idOrdemVenda);

// The proforma link freezes once production is planned for the order.
bool PermiteAlterarProforma(db::Database& base, double idOrdemVenda);

// After the post, when the proforma number changed to a non-empty value the
// caller asks kPerguntaProforma; true means ask.
bool PerguntaTrocaProforma(const rtl::Variant& numeroProforma, const QString& numeroProformaOld);
// The answer Yes: the old proforma's products leave the order's items and the
// new proforma's come in (weight in kilograms, prices per kilogram), as one
// unit of work that joins the save's transaction when one is open. Returns
// the number of items added.
int TrocaProdutosProforma(db::Database& base, const QString& numeroProforma, const QString& numeroProformaOld,
                          double idOrdemVenda, int codigoEmpresa);

}  // namespace ov
