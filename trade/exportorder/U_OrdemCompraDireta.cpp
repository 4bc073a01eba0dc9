/*
 * Runs the direct purchase order list: it loads the orders of a company and period, numbers and
 * checks new ones, keeps a selection mark per row and opens the send window for the marked orders.
 * Monta wires the controls to the handlers, FormShow sets the filters, and B_LocalizaClick then
 * reloads MainTable from them. The editor form works on that same MainTable, so its inserts and
 * posts pass through the dataset events here. Updates are cached, which lets a selection mark be
 * posted to the row and then dropped without reaching the database. Closing order matters on
 * release: the editor goes first, then the queries, and last the second connection if this window
 * opened it.
 */
#include "trade/exportorder/U_OrdemCompraDireta.h"

#include "db/Transaction.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_Listagem5.h"
#include "framework/U_ZORPA.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemCompraDiretaDetalhe.h"
#include "trade/exportorder/U_OrdemCompraDiretaEnviar.h"
#include "trade/exportorder/TitulosGrade.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

// Set in FormShow rather than at construction, so a list that was created but not shown is not
// reachable through it. Being a QPointer, it also turns null when the window is deleted.
QPointer<TF_OrdemCompraDireta> F_OrdemCompraDireta;

namespace {

// Columns that the list query returns for display or for the editor. MainTableAfterOpen gives them
// an empty flag set to keep them out of the updates of zorpa_mat.ordem_compra, so a display column
// added to the query belongs here too.
const QStringList kNaoGravados{u"ORIGEM_DESCRICAO"_s, u"SITUACAO_COMPRA"_s, u"RAZAO_SOCIAL_FORNECEDOR"_s,
                               u"CODIGO_CATEGORIA"_s, u"DESCRICAO_CATEGORIA"_s, u"APLICACAO"_s,
                               u"SOLICITA_JUSTIFICATIVA"_s, u"DESCRICAO_MOEDA"_s, u"CIFRA"_s,
                               u"RAZAO_SOCIAL_EMPRESA"_s, u"LOCAL_ENTREGA"_s, u"RAZAO_SOCIAL_TRANSPORTADORA"_s,
                               u"REDESPACHO"_s, u"SELECIONADO"_s, u"DESCRICAO_EMPRESA"_s,
                               u"DESCRICAO_MOEDA_CIFRA"_s};
// Written only by the server statements of approval and sending.
const QStringList kSoServidor{u"APROVADO"_s, u"DATA_APROVADO"_s, u"DATA_ENVIO"_s};

// With no application object the text is dropped and mrOk comes back as if the user had confirmed.
// Callers therefore don't rely on the result and stop the operation themselves with Abort.
int mensagemErro(vcl::Form& f, const QString& texto)
{
    vcl::Application* app = f.application();
    return app ? app->MessageDlg(texto, vcl::mtError, vcl::mbOK) : vcl::mrOk;
}

}  // namespace

// The global is assigned after Open succeeds, so a failed login leaves it null and a later call
// can try again. The result is what the constructor keeps in destroyGlobalLibrary, and so decides
// who releases the connection.
bool ConectaGlobalLibrary(const QString& servidor, const QString& usuario, const QString& senha,
                          const QString& empresa)
{
    // An open connection wins over the parameters: server, user and company passed here are then
    // ignored.
    if (fw::Global_Library) return false;
    auto* g = vcl::createForm<fw::TGlobal_Library>(fw::Aplicacao());
    try {
        rtl::StringList& p = g->DBXConnection.Params();
        p.Clear();
        p.Add(u"SERVER NAME="_s + servidor);
        p.Add(u"USER NAME="_s + usuario);
        p.Add(u"PASSWORD="_s + senha);
        p.Add(u"DEFAULT COMPANY="_s + empresa);
        g->DBXConnection.Open();
    } catch (...) {
        // The half-built library has no other holder yet, so it is freed here before the error
        // travels on to the constructor's caller.
        g->Free();
        throw;
    }
    fw::Global_Library = g;
    return true;
}

// Passing false means this window never releases the second connection, whoever created it.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(vcl::Component* owner) : TF_OrdemCompraDireta(owner, false) {}

// The connection exists before the base builds its queries on it.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(vcl::Component* owner, const QString& AServerName, const QString& AUserName,
                                           const QString& APassword, const QString& ADefaultCompany)
    : TF_OrdemCompraDireta(owner, ConectaGlobalLibrary(AServerName, AUserName, APassword, ADefaultCompany))
{
}

// Both public constructors end here. The flag arrives as an argument because the connection has to
// be made before the base class is constructed, when no member of this class can be written yet.
TF_OrdemCompraDireta::TF_OrdemCompraDireta(vcl::Component* owner, bool criouConexao)
    : fw::TCF_EntryGridXE(owner, u"F_OrdemCompraDireta"_s), destroyGlobalLibrary(criouConexao),
      Q_Parametros(fw::Sessao())
{
    // Q_Parametros starts on the main session and moves to the second connection when there is
    // one. This happens before Monta gives the query its SQL.
    if (fw::Global_Library) Q_Parametros.setDatabase(&fw::Global_Library->DBXConnection);
    Monta();
}

TF_OrdemCompraDireta::~TF_OrdemCompraDireta()
{
    // The comparison matters when a second list was shown later: destroying the older one must not
    // clear the pointer to the newer.
    if (F_OrdemCompraDireta == this) F_OrdemCompraDireta = nullptr;
}

// Builds the window once, from the constructor. Handlers are only attached here; no query is
// opened until FormShow.
void TF_OrdemCompraDireta::Monta()
{
    using T = TF_OrdemCompraDireta;
    vcl::FormBuilder b(this);
    b.form().caption(u"Compra Direta"_s).onCreate(&T::FormCreate).onShow(&T::FormShow).onDestroy(&T::FormDestroy);
    resize(1000, 560);

    b.add(VCL_M(btnEnviarOrdemCompra), ToolBar1).caption(u"En&viar O.C."_s)
        .hint(u"Enviar a(s) orden(s) de compra do processo selecionado"_s).with(fw::EstiloBotao5)
        .onClick(&T::btnEnviarOrdemCompraClick);
    // Toolbar buttons and popup menu items share the same handlers. Since a menu item can fire
    // while its button is disabled, the handlers test the button's Enabled state themselves.
    b.inherited(btnNovo).onClick(&T::B_NovoClick);
    b.inherited(btnAltera).onClick(&T::B_AlteraClick);
    b.inherited(btnExclui).onClick(&T::B_ExcluiClick);
    b.inherited(btnLocaliza).onClick(&T::B_LocalizaClick);
    b.inherited(btnImprime).onClick(&T::B_PrintClick);
    btnFiltro->SetVisible(false);
    b.inherited(Novo1).onClick(&T::B_NovoClick);
    b.inherited(Altera1).onClick(&T::B_AlteraClick);
    b.inherited(Exclui1).onClick(&T::B_ExcluiClick);
    b.inherited(Imprime1).onClick(&T::B_PrintClick);
    Sair1->OnClick = btnSair->OnClick;   // the frame's own "Sair"

    b.add(VCL_M(pnlFiltro), this).in(ClientLayout());
    auto* filtro = new QHBoxLayout(pnlFiltro);
    filtro->addWidget(new vcl::Label(pnlFiltro, QString(), u"Empresa"_s, this));
    b.add(VCL_M(cmbEmpresa), pnlFiltro).in(filtro, 3).list(dsEmpresa, u"CODIGO_EMPRESA"_s, u"RAZAO_SOCIAL"_s)
        .onClick(&T::cmbEmpresaCloseUp);
    filtro->addWidget(new vcl::Label(pnlFiltro, QString(), u"Período"_s, this));
    b.add(VCL_M(edtDateInicial), pnlFiltro).in(filtro);
    filtro->addWidget(new vcl::Label(pnlFiltro, QString(), u"a"_s, this));
    b.add(VCL_M(edtDateFinal), pnlFiltro).in(filtro);

    // The SQL texts are looked up by name through oc::SqlOC. The handlers set on MainTable take
    // the place of the base ones, which is why MainTableAfterOpen and MainTableAfterPostLista call
    // the base version first.
    const Instrucao& lista = oc::SqlOC(u"MainTable"_s);
    b.query(VCL_M(MainTable)).sql(lista.linhas).afterInsert(&T::MainTableAfterInsert)
        .beforePost(&T::MainTableBeforePost).afterOpen(&T::MainTableAfterOpen).afterPost(&T::MainTableAfterPostLista);
    // With cached updates a Post changes the local row and leaves the database alone until the
    // updates are applied. Marca depends on this: without it, ticking a row would try to write the
    // order.
    MainTable.setCachedUpdates(true);
    // The list query also returns columns from elsewhere, so the table that receives the updates
    // is named explicitly.
    MainTable.setUpdateTableName(u"zorpa_mat.ordem_compra"_s);
    qryEmpresa.SQL().setLines(oc::SqlOC(u"qryEmpresa"_s).linhas);
    b.query(VCL_M(Q_Parametros)).sql(oc::SqlOC(u"Q_Parametros"_s).linhas);

    b.add(VCL_M(cxGridPrincipalDBTV), this, vcl::GridKind::TableView).source(dsMainTable).in(ClientLayout(), 1)
        .onDblClick(&T::B_AlteraClick);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // Field names are plain ASCII, but the titles hold accented letters in UTF-8. Reading "Número"
    // with fromLatin1 would show "NÃºmero", hence the two different conversions in the loop below.
    static const Coluna colunas[] = {
        {"SELECIONADO", ""}, {"ANO_ORDEM_COMPRA", "Ano"}, {"NUMERO_ORDEM_COMPRA", "Número"},
        {"NUMERO_ORDEM", "Documento"}, {"REDESPACHO", "Redespacho"}, {"DATA_EMISSAO", "Emissão"},
        {"USUARIO_CRIACAO", "Usuário"}, {"SITUACAO_COMPRA", "Situação"}, {"PREVISAO_ENTREGA", "Previsão Entrega"},
        {"LOCAL_ENTREGA", "Local Entrega"}, {"FRETE", "Frete"}, {"VALOR_TOTAL", "Valor Total"},
        {"SEQUENCIAL_ORDEM_COMPRA", "Sequencial"},
    };
    for (const Coluna& c : colunas) {
        vcl::GridColumn* col = b.column(cxGridPrincipalDBTV, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
        // The selection mark is the one column that can be edited in the grid; the order's own
        // data is changed through the editor.
        col->SetReadOnly(QLatin1String(c.campo) != QLatin1String("SELECIONADO"));
        col->SetCaption(QString::fromUtf8(c.titulo));
    }
    cxGridPrincipalDBTV->ColumnByFieldName(u"SEQUENCIAL_ORDEM_COMPRA"_s)->SetVisible(false);
    AjustaLarguraTitulos(*cxGridPrincipalDBTV);
    // Ticked is 1 and unticked is 0, the same values that SelecionaTodos, InverterSelecao and the
    // send count compare against.
    cxGridPrincipalDBTV->ColumnByFieldName(u"SELECIONADO"_s)->SetCheckBox(1, 0);

    b.add(VCL_M(pnlSelecao), this).in(ClientLayout());
    auto* selecao = new QHBoxLayout(pnlSelecao);
    b.add(VCL_M(btnSelecionarTodos), pnlSelecao).caption(u"Selecionar Todos"_s).in(selecao)
        .onClick(&T::btnSelecionarTodosClick);
    b.add(VCL_M(btnDesmarcarTodos), pnlSelecao).caption(u"Desmarcar Todos"_s).in(selecao)
        .onClick(&T::btnDesmarcarTodosClick);
    b.add(VCL_M(btnInverterSelecao), pnlSelecao).caption(u"Inverter Seleção"_s).in(selecao)
        .onClick(&T::btnInverterSelecaoClick);
    selecao->addStretch(1);
}

// Creates the editor together with the list, so B_NovoClick, B_AlteraClick and B_ExcluiClick can
// use it without a check. Origin, export order and company are reset here, so a caller that wants
// origin "O" must set them after this handler has run.
void TF_OrdemCompraDireta::FormCreate(vcl::Component* Sender)
{
    fw::TCF_EntryGridXE::FormCreate(Sender);
    F_OrdemCompraDiretaDetalhe = vcl::createForm<TF_OrdemCompraDiretaDetalhe>(this, this);
    OrigemOrdemCompra = u"C"_s;
    IdOrdemVenda = 0;
    vCodEmpresa = 0;
}

// The editor is freed while MainTable still exists, because it works on that dataset. The queries
// close before the connection they may run on is released.
void TF_OrdemCompraDireta::FormDestroy(vcl::Component*)
{
    if (F_OrdemCompraDiretaDetalhe) F_OrdemCompraDiretaDetalhe->Free();
    F_OrdemCompraDiretaDetalhe = nullptr;
    MainTable.Close();
    qryEmpresa.Close();
    Q_Parametros.Close();
    if (destroyGlobalLibrary) fw::LiberaGlobalLibrary();
}

// Returns 0 when the company query is closed or empty, so the search still runs, with company 0 as
// its parameter.
double TF_OrdemCompraDireta::EmpresaAtual() const
{
    if (!qryEmpresa.Active() || qryEmpresa.IsEmpty()) return 0;
    return qryEmpresa.FieldByName(u"CODIGO_EMPRESA"_s).AsFloat();
}

// Resets the filters on every show, so a period typed earlier is lost when the window is shown
// again.
void TF_OrdemCompraDireta::FormShow(vcl::Component* Sender)
{
    F_OrdemCompraDireta = this;
    // The server's date is used, not the workstation's. floor drops the time of day: 45000.75
    // becomes 45000, and the period runs from 44970 to 45000.
    const double hoje = std::floor(fw::DataHoraServidorXE());
    edtDateInicial->SetDate(hoje - 30);
    edtDateFinal->SetDate(hoje);
    qryEmpresa.Close();
    qryEmpresa.Open();
    rtl::Variant empresa = fw::RetornaEmpresaAtualXE();
    // vCodEmpresa counts only for orders of an export order and only when positive; otherwise the
    // user's current company is proposed.
    if (vCodEmpresa > 0 && OrigemOrdemCompra == QLatin1String("O")) empresa = rtl::Variant(double(vCodEmpresa));
    cmbEmpresa->SetKeyValue(empresa);
    B_LocalizaClick(Sender);
}

void TF_OrdemCompraDireta::cmbEmpresaCloseUp(vcl::Component* Sender)
{
    B_LocalizaClick(Sender);
}

// Closes and reopens MainTable with the current filters. Selection marks are lost, since they are
// not stored, and the current row changes; callers that need the same order again must save its
// key first, as the send button does.
void TF_OrdemCompraDireta::B_LocalizaClick(vcl::Component*)
{
    MainTable.Close();
    MainTable.ParamByName(u"CODIGO_EMPRESA"_s).setValue(EmpresaAtual());
    MainTable.ParamByName(u"DATA_INICIAL"_s).setValue(rtl::Variant::fromDate(edtDateInicial->Date()));
    MainTable.ParamByName(u"DATA_FINAL"_s).setValue(rtl::Variant::fromDate(edtDateFinal->Date()));
    MainTable.ParamByName(u"ORIGEM"_s).setValue(OrigemOrdemCompra);
    MainTable.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(IdOrdemVenda);
    MainTable.Open();
}

// Runs after each open, so the settings below are applied again whenever the search is repeated.
void TF_OrdemCompraDireta::MainTableAfterOpen(db::DataSet& DataSet)
{
    fw::TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    // Year and number together identify an order for updates, and the send button uses the same
    // pair to find its row again. The number alone is not treated as the key.
    SetFlagKey(&DataSet, {u"ANO_ORDEM_COMPRA"_s, u"NUMERO_ORDEM_COMPRA"_s});
    SetFlagField(&DataSet, kNaoGravados, {});
    SetFlagField(&DataSet, kSoServidor, {});
    for (const char* c : {"FRETE", "VALOR_TOTAL", "ACRESCIMOS", "DESCONTO", "DESCONTO2"})
        DataSet.FieldByName(QString::fromLatin1(c)).setDisplayFormat(u"###,###,##0.00"_s);
    vcl::FormBuilder b(this);
    // Hooks the check that refuses a tick on an order that cannot be sent. It sits on the field,
    // so marks set from code pass through it too and need vSelecao to skip it.
    b.field(DataSet, u"SELECIONADO"_s).onValidate(&TF_OrdemCompraDireta::cxGridPrincipalDBTVSELECIONADOPropertiesValidate);
}

// Fills a new order with its defaults, which the editor then shows for change. The number is
// provisional: MainTableBeforePost tests it again when the row is posted.
void TF_OrdemCompraDireta::MainTableAfterInsert(db::DataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::Field& { return DataSet.FieldByName(QString::fromLatin1(nome)); };
    campo("SELECIONADO").setValue(0);
    const double numero = fw::ProximoSequencialXE(u"ZORPA_MAT.SQ_NUMERO_ORDEM_COMPRA"_s);
    campo("SEQUENCIAL_ORDEM_COMPRA").setValue(numero);
    campo("NUMERO_ORDEM_COMPRA").setValue(numero);
    const double agora = fw::DataHoraServidorXE();
    const int ano = rtl::ToQDateTime(agora).date().year();
    campo("ANO_ORDEM_COMPRA").setValue(ano);
    campo("DIRETA").setValue(1);
    campo("WORKFLOW").setValue(0);
    campo("ENVIADA").setValue(0);
    campo("TIPO_ACRESCIMO").setValue(u"P"_s);
    campo("TIPO_DESCONTO").setValue(u"P"_s);
    campo("TIPO_FRETE").setValue(u"C"_s);
    // Currency and company come from the company chosen in the filter. With none loaded these
    // fields stay empty rather than receiving 0.
    if (qryEmpresa.Active() && !qryEmpresa.IsEmpty())
        campo("CODIGO_INDICE").setValue(qryEmpresa.FieldByName(u"CODIGO_INDICE"_s).Value());
    campo("SITUACAO_COMPRA").setValue(u"Pendente"_s);
    campo("USUARIO_CRIACAO").setValue(fw::RetornaUsuarioBancoXE());
    campo("DATA_CRIACAO").setValue(rtl::Variant::fromDate(agora));
    campo("DATA_EMISSAO").setValue(rtl::Variant::fromDate(std::floor(agora)));
    if (qryEmpresa.Active() && !qryEmpresa.IsEmpty()) {
        campo("CODIGO_EMPRESA").setValue(qryEmpresa.FieldByName(u"CODIGO_EMPRESA"_s).Value());
        campo("DESCRICAO_EMPRESA").setValue(qryEmpresa.FieldByName(u"DESCRICAO_EMPRESA"_s).Value());
    }
    // The cast to qint64 is needed because QString::number on a double keeps six significant
    // digits: 1234567 would print as 1.23457e+06. With the cast, year 2024 gives "2024/1234567".
    campo("NUMERO_ORDEM").setValue(QString::number(ano) + u"/"_s + QString::number(qint64(numero)));
    for (const char* c : {"ACRESCIMOS", "DESCONTO", "DESCONTO2", "IPI", "FRETE"}) campo(c).setValue(0);
    campo("ORIGEM").setValue(OrigemOrdemCompra);
    // The link to the export order is written for origin "O" alone. The list query receives origin
    // and order id as parameters as well.
    if (OrigemOrdemCompra == QLatin1String("O")) {
        campo("ID_ORDEM_VENDA").setValue(IdOrdemVenda);
        campo("ORIGEM_DESCRICAO").setValue(u"Ordem Venda"_s);
    } else {
        campo("ORIGEM_DESCRICAO").setValue(u"Cadastro"_s);
    }
    db::Database& base = MainTable.database();
    {
        // Category 2 is proposed only if it exists. When the row is missing, the category stays
        // empty and is left to the check before the post.
        db::Query q(base);
        q.SQL().setLines(oc::SqlOC(u"CategoriaPorId"_s).linhas);
        q.ParamByName(u"ID"_s).setValue(2);
        q.Open();
        if (!q.IsEmpty()) {
            campo("ID_CATEGORIA_COMPRA_DIRETA").setValue(2);
            campo("CODIGO_CATEGORIA").setValue(q.FieldByName(u"CODIGO"_s).Value());
            campo("DESCRICAO_CATEGORIA").setValue(q.FieldByName(u"DESCRICAO"_s).Value());
            campo("SOLICITA_JUSTIFICATIVA").setValue(q.FieldByName(u"SOLICITA_JUSTIFICATIVA"_s).Value());
            campo("APLICACAO").setValue(q.FieldByName(u"APLICACAO"_s).Value());
        }
    }
    {
        // The delivery place is read by position: column 0 of LocalDefault is the key and column 1
        // the text shown. Reordering that SELECT would swap the two.
        db::Query q(base);
        q.SQL().setLines(oc::SqlOC(u"LocalDefault"_s).linhas);
        q.Open();
        if (!q.IsEmpty()) {
            campo("SEQUENCIAL_LOCAL_ENTREGA").setValue(q.Fields(0).Value());
            campo("LOCAL_ENTREGA").setValue(q.Fields(1).Value());
        }
    }
    campo("REDESPACHO").setValue(0);
    // Comes last because the editor's currency handler should find CODIGO_INDICE already filled.
    if (F_OrdemCompraDiretaDetalhe) F_OrdemCompraDiretaDetalhe->edtMoedaExit(this);
}

// Guards every post of MainTable, from the editor as well as from Marca. It first settles the
// number of a new order, then checks the data and derives the delivery term.
void TF_OrdemCompraDireta::MainTableBeforePost(db::DataSet& DataSet)
{
    auto campo = [&](const char* nome) -> db::Field& { return DataSet.FieldByName(QString::fromLatin1(nome)); };
    db::Database& base = MainTable.database();
    if (DataSet.State() == db::DataSetState::Insert) {
        const double ano = campo("ANO_ORDEM_COMPRA").AsFloat();
        const double numero = campo("NUMERO_ORDEM_COMPRA").AsFloat();
        // Another user may have taken the number since the insert. NumeroLivre returns the same
        // number if it is still free; if it returns 512 for 500, sequence, number, year and the
        // printed number are rewritten together, giving "2024/512" when the server is in 2024.
        const double livre = oc::NumeroLivre(base, ano, numero);
        if (livre != numero) {
            const int anoServidor = rtl::ToQDateTime(fw::DataHoraServidorXE()).date().year();
            campo("SEQUENCIAL_ORDEM_COMPRA").setValue(livre);
            campo("NUMERO_ORDEM_COMPRA").setValue(livre);
            campo("ANO_ORDEM_COMPRA").setValue(anoServidor);
            campo("NUMERO_ORDEM").setValue(QString::number(anoServidor) + u"/"_s + QString::number(qint64(livre)));
        }
    }
    // Orders with a nonzero WORKFLOW skip the checks and the delivery term, though the renumbering
    // above still applies to them. Orders created here start with 0.
    if (campo("WORKFLOW").AsInteger() != 0) return;
    oc::OrdemParaGravar o{campo("ID_CATEGORIA_COMPRA_DIRETA").Value(), campo("DATA_EMISSAO").Value(),
                          campo("PREVISAO_ENTREGA").Value(), campo("SEQUENCIAL_LOCAL_ENTREGA").Value()};
    const QString erro = oc::ChecaOrdem(base, o);
    if (!erro.isEmpty()) {
        // The decision rests on the wording of the message from ChecaOrdem. Rephrasing "Local de
        // Entrega" there would stop the field from being cleared here.
        if (erro.contains(u"Local de Entrega"_s)) campo("LOCAL_ENTREGA").Clear();
        mensagemErro(*this, erro);
        // Abort breaks off the post, so the row stays in edit with what the user typed.
        rtl::Abort();
    }
    const rtl::Variant previsao = campo("PREVISAO_ENTREGA").Value();
    // Without an expected delivery date PRAZO_ENTREGA keeps its value; it is not reset.
    if (!previsao.isNullOrEmpty() && previsao.toDouble() >= 0)
        campo("PRAZO_ENTREGA").setValue(oc::PrazoEntrega(fw::DataHoraServidorXE(), previsao.toDouble()));
}

// While the editor is visible the posted change stays in the cache, because there it is real order
// data still to be saved.
void TF_OrdemCompraDireta::MainTableAfterPostLista(db::DataSet& DataSet)
{
    fw::TCF_EntryGridXE::MainTableAfterPost(DataSet);
    // Outside the editor only the selection mark is posted, and it is never stored.
    if (!F_OrdemCompraDiretaDetalhe || !F_OrdemCompraDiretaDetalhe->isVisible()) MainTable.CommitUpdates();
}

// Takes number before year, the reverse of ExisteOrdemCompra below. Both are doubles, so swapped
// arguments compile and simply look up the wrong order.
bool TF_OrdemCompraDireta::possuiItens(double numeroOrdemCompra, double anoOrdemCompra)
{
    return oc::PossuiItens(MainTable.database(), numeroOrdemCompra, anoOrdemCompra);
}

bool TF_OrdemCompraDireta::ExisteOrdemCompra(double ano, double numero)
{
    return oc::ExisteOrdemCompra(MainTable.database(), ano, numero);
}

// Reloads after the editor returns, so the list reflects the server even if the new order was
// cancelled.
void TF_OrdemCompraDireta::B_NovoClick(vcl::Component* Sender)
{
    if (!btnNovo->Enabled()) return;
    F_OrdemCompraDiretaDetalhe->NovoRegistro(MainTable);
    B_LocalizaClick(Sender);
}

// Also serves the double click on the grid, where the list may be empty or editing disabled; both
// cases do nothing.
void TF_OrdemCompraDireta::B_AlteraClick(vcl::Component*)
{
    if (!btnAltera->Enabled() || MainTable.IsEmpty()) return;
    F_OrdemCompraDiretaDetalhe->AlteraRegistro(MainTable);
}

void TF_OrdemCompraDireta::B_ExcluiClick(vcl::Component*)
{
    if (!btnExclui->Enabled() || MainTable.IsEmpty()) return;
    F_OrdemCompraDiretaDetalhe->ExcluiRegistro(MainTable, true, 0);
}

// Prints the grid as it stands through a listing form, shown in a preview window.
void TF_OrdemCompraDireta::B_PrintClick(vcl::Component*)
{
    if (!btnImprime->Enabled() || MainTable.IsEmpty()) return;
    // Not modal: the list stays in use while its listing is on screen. The
    // listing lives as long as its preview (freed after the preview's viewer).
    auto* listagem = new fw::TF_Listagem5(nullptr);
    listagem->CriaRelatorio(cxGridPrincipalDBTV);
    listagem->QRLabel1->Caption = Caption();
    auto* previa = new fw::TQRPreview(this, listagem);
    // Ties the listing's life to the preview. Qt deletes child objects in the base QObject
    // destructor, after the preview's own destructor has finished, so the listing outlives
    // whatever the viewer still reads from it. The listing was created without an owner, which
    // leaves this as its single release.
    struct Dono : QObject {
        fw::TF_Listagem5* listagem;
        Dono(QObject* pai, fw::TF_Listagem5* l) : QObject(pai), listagem(l) {}
        ~Dono() override { listagem->Free(); }
    };
    new Dono(previa, listagem);
    previa->AfterConstruction();
    // Closing the preview destroys it instead of hiding it, and that in turn frees the listing.
    previa->OnClose = [](vcl::Component*, vcl::TCloseAction& acao) { acao = vcl::caFree; };
    if (QScreen* tela = previa->screen()) previa->setGeometry(tela->availableGeometry());   // where no manager maximizes it
    previa->Show();
}

// ---------------------------------------------------------------- selection

bool TF_OrdemCompraDireta::Selecionavel()
{
    const double numero = MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat();
    const double ano = MainTable.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat();
    return oc::MotivoNaoSelecionavel(MainTable.FieldByName(u"SITUACAO_COMPRA"_s).AsString(),
                                     MainTable.FieldByName(u"PREVISAO_ENTREGA"_s).Value(), possuiItens(numero, ano))
        .isEmpty();
}

// Refuses a tick made by hand and tells the user why. Unticking is not checked, and with vSelecao
// set the row has already passed Selecionavel, so the test is not repeated.
void TF_OrdemCompraDireta::cxGridPrincipalDBTVSELECIONADOPropertiesValidate(db::Field& Sender)
{
    if (vSelecao || Sender.AsInteger() != 1) return;
    const QString motivo = oc::MotivoNaoSelecionavel(
        MainTable.FieldByName(u"SITUACAO_COMPRA"_s).AsString(), MainTable.FieldByName(u"PREVISAO_ENTREGA"_s).Value(),
        possuiItens(MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(),
                    MainTable.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat()));
    if (motivo.isEmpty()) return;
    mensagemErro(*this, motivo);
    rtl::Abort();
}

// Posts the mark on the current row, which runs the dataset's post events. The caller moves to the
// row and sets vSelecao beforehand.
void TF_OrdemCompraDireta::Marca(int selecao)
{
    MainTable.Edit();
    MainTable.FieldByName(u"SELECIONADO"_s).setValue(selecao);
    MainTable.Post();
    // The mark is never stored: nothing of it waits for the next save.
    MainTable.CommitUpdates();
}

// Gives the selectable orders the mark 1 or 0. Orders that fail Selecionavel keep the mark they
// have, even when clearing.
void TF_OrdemCompraDireta::SelecionaTodos(int selecao)
{
    if (!MainTable.Active()) return;
    // The loop moves the dataset's cursor, so the user's row is remembered first and restored at
    // the end. DisableControls keeps the grid from following each step.
    const int registro = MainTable.RecNo();
    MainTable.DisableControls();
    // Restores state in a destructor so that it also happens when Marca aborts. Otherwise vSelecao
    // would stay true and switch off the check for ticks made by hand, and the grid would stay
    // frozen.
    struct Fim {
        TF_OrdemCompraDireta* j;
        int registro;
        ~Fim()
        {
            j->vSelecao = false;
            if (registro > 0) j->MainTable.setRecNo(registro);
            j->MainTable.EnableControls();
        }
    } fim{this, registro};
    for (MainTable.First(); !MainTable.Eof(); MainTable.Next()) {
        if (!Selecionavel() || MainTable.FieldByName(u"SELECIONADO"_s).AsInteger() == selecao) continue;
        vSelecao = true;
        Marca(selecao);
    }
}

// Turns 1 into 0 and anything else into 1, again passing over orders that cannot be sent. The
// cleanup works as in SelecionaTodos.
void TF_OrdemCompraDireta::InverterSelecao()
{
    if (!MainTable.Active()) return;
    const int registro = MainTable.RecNo();
    MainTable.DisableControls();
    struct Fim {
        TF_OrdemCompraDireta* j;
        int registro;
        ~Fim()
        {
            j->vSelecao = false;
            if (registro > 0) j->MainTable.setRecNo(registro);
            j->MainTable.EnableControls();
        }
    } fim{this, registro};
    for (MainTable.First(); !MainTable.Eof(); MainTable.Next()) {
        if (!Selecionavel()) continue;
        vSelecao = true;
        Marca(MainTable.FieldByName(u"SELECIONADO"_s).AsInteger() == 1 ? 0 : 1);
    }
}

void TF_OrdemCompraDireta::btnSelecionarTodosClick(vcl::Component*) { SelecionaTodos(1); }
void TF_OrdemCompraDireta::btnDesmarcarTodosClick(vcl::Component*) { SelecionaTodos(0); }
void TF_OrdemCompraDireta::btnInverterSelecaoClick(vcl::Component*) { InverterSelecao(); }

// Counts the marks in the loaded rows and returns to the starting row, since the send button goes
// on to read the current order.
int TF_OrdemCompraDireta::QuantidadeSelecionada()
{
    if (!MainTable.Active()) return 0;
    int n = 0;
    const int registro = MainTable.RecNo();
    MainTable.DisableControls();
    // Comparing as text means an empty mark does not count as selected.
    for (MainTable.First(); !MainTable.Eof(); MainTable.Next())
        if (MainTable.FieldByName(u"SELECIONADO"_s).AsString() == QLatin1String("1")) ++n;
    if (registro > 0) MainTable.setRecNo(registro);
    MainTable.EnableControls();
    return n;
}

// Passes the marked orders to the send window through the shared lists 20 and 21, with no direct
// parameter between the forms.
void TF_OrdemCompraDireta::PreencheSelecaoEnvio()
{
    if (!MainTable.Active() || MainTable.IsEmpty()) return;
    const int registro = MainTable.RecNo();
    MainTable.DisableControls();
    struct Fim {
        TF_OrdemCompraDireta* j;
        int registro;
        ~Fim()
        {
            if (registro > 0) j->MainTable.setRecNo(registro);
            j->MainTable.EnableControls();
        }
    } fim{this, registro};
    // Both lists are emptied first, otherwise orders from an earlier send would be included again.
    fw::LimpaClausulaInXE(20);
    fw::LimpaClausulaInXE(21);
    for (MainTable.First(); !MainTable.Eof(); MainTable.Next()) {
        if (MainTable.FieldByName(u"SELECIONADO"_s).AsString() != QLatin1String("1")) continue;
        // Number and year are added in the same step. Marking 15 of 2023 and 16 of 2024 leaves 15
        // and 16 in list 20, and 2023 and 2024 in list 21.
        fw::InsereClausulaInXE(20, rtl::Variant(MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat()));
        fw::InsereClausulaInXE(21, rtl::Variant(MainTable.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat()));
    }
}

// Checks the selection, runs the send window and reloads the list. Each failed check shows its
// message and aborts before any form is created.
void TF_OrdemCompraDireta::btnEnviarOrdemCompraClick(vcl::Component*)
{
    if (QuantidadeSelecionada() <= 0) {
        mensagemErro(*this, u"OPERAÇÃO NÃO PERMITIDA! É obrigatório é necessário Selecionar uma Ordem de Compra. Por "
                             "favor verifique."_s);
        rtl::Abort();
    }
    // The date and item checks from here on read the current row, which need not be a marked one.
    // Marked rows met the same conditions when they were ticked.
    const rtl::Variant previsao = MainTable.FieldByName(u"PREVISAO_ENTREGA"_s).Value();
    if (previsao.isNullOrEmpty() || previsao.toDouble() <= 0) {
        mensagemErro(*this, oc::kPrevisaoObrigatoria);
        rtl::Abort();
    }
    if (!possuiItens(MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(),
                     MainTable.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat())) {
        mensagemErro(*this, oc::kItensObrigatorios);
        rtl::Abort();
    }
    auto* envio = vcl::createForm<TF_OrdemCompraDiretaEnviar>(this);
    F_OrdemCompraDiretaEnviar = envio;
    // Clears the global pointer before freeing the form, so nothing can reach it through the
    // global during its destruction, and does both even if opening the suppliers or the dialog
    // throws.
    struct Libera {
        TF_OrdemCompraDiretaEnviar* j;
        ~Libera()
        {
            F_OrdemCompraDiretaEnviar = nullptr;
            j->Free();
        }
    } libera{envio};
    // The lists have to be filled before the send window opens its suppliers.
    PreencheSelecaoEnvio();
    envio->AbreFornecedores();
    envio->ShowModal();
    // The list shows what the send made of every order, not only the current one.
    const rtl::Variant ano = MainTable.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value();
    // Year and number are copied before the reload closes MainTable. They are used instead of the
    // record number because the reloaded rows may come in a different order or count.
    const rtl::Variant numero = MainTable.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value();
    B_LocalizaClick(this);
    MainTable.Locate(u"ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"_s, db::RecordValues{ano, numero});
}

}  // namespace ov
