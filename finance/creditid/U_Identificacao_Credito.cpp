/*
 * Lists the undefined credits of a company's bank accounts for a period, coloured by state, and
 * starts the moves on them: new, edit, delete, reversal and settlement by title or cheque.
 * ContaValida turns the typed account number into sequencial_conta_corrente (a key, 0 for all
 * accounts, -1 for none); Reabre binds it with the company, the dates and the ticked states, and
 * runs the query. The moves themselves are made by the creditid routines or by child windows, and
 * Reabre then reads the list again. DataSource1DataChange sets the buttons for the current row and
 * pEstornar, which bEstornarClick relies on to choose between reversing and undoing.
 */
#include "finance/creditid/U_Identificacao_Credito.h"

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "finance/creditid/U_Identificacao_Credito_Por_Titulo.h"
#include "finance/creditid/U_Rel_Identificacao_credito.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "framework/legacy/U_ZORPA.h"
#include "rtl/Exception.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>

using namespace Qt::StringLiterals;

// A QPointer turns null by itself when the window is destroyed, so a stale address is never left
// here.
QPointer<TF_Identificacao_Credito> F_Identificacao_Credito;

namespace {

// VL_PENDENTE is the value less what cheques, titles and refunds took: 1000.00 with 300.00 in
// titles and 200.00 in cheques leaves 500.00. The NVLs matter because a SUM over no rows is null
// and would make the whole difference null. The marked state blocks contradict each other
// (PENDENTE wants usuario_estorno null, ESTORNADO wants it filled), so at most one may be on when
// the query runs. Customer and index are outer-joined, so a credit without either still shows.
const QStringList kSqlLista{
    u"/*PRG # 6358*/"_s,
    u"SELECT Z.*, ROUND(Z.VALOR - (NVL(Z.VL_TOTAL_CHEQUE,0) + NVL(Z.VL_TOTAL_REC_TITULO,0) + NVL(Z.VL_TOTAL_DEVOLUCAO,0)), 2) VL_PENDENTE"_s,
    u"  FROM (SELECT m.sequencial_conta_corrente, m.data, m.codigo_historico, m.codigo_especie_movimento, m.documento,"_s,
    u"               m.id_ordem_pagamento_item, h.descricao descricao_historico, c.nome nome_conta, c.numero_conta,"_s,
    u"               c.codigo_indice, c.sequencial_agencia, i.descricao descricao_indice, a.codigo_agencia, a.nome nome_agencia,"_s,
    u"               b.codigo_banco, b.nome nome_banco, tb.descricao descricao_tipo_baixa, ci.id_credito_indefinido,"_s,
    u"               ci.sequencial_movimento_bancario, ci.codigo_tipo_baixa, ROUND(ci.valor, 2) valor, ci.origem,"_s,
    u"               DECODE(ci.origem, 'M', 'Manual', 'Recebimento') descricao_origem, ci.data_identificacao,"_s,
    u"               ci.usuario_estorno, ci.tipo, ci.tipo_criacao, ci.codigo_cliente, ci.historico_bancario_devolucao,"_s,
    u"               ci.especie_movimento_devolucao, ci.documento_devolucao, ci.data_devolucao,"_s,
    u"               ci.sequencial_movimento_devolucao, ci.data_alteracao_tipo, cl.razao_social razao_social_cliente,"_s,
    u"               (SELECT SUM(r.valor_liquido) FROM zorpa_fin.recebimento_titulo r"_s,
    u"                 WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s,
    u"                   AND EXISTS (SELECT 1 FROM zorpa_fin.credito_identificado x"_s,
    u"                                WHERE x.id_recebimento_titulo = r.id_recebimento_titulo)) vl_total_rec_titulo,"_s,
    u"               (SELECT SUM(mc.valor_liquido) FROM zorpa_fin.movimento_cheque_pre mc"_s,
    u"                 WHERE mc.sequencial_movimento_bancario = m.sequencial_movimento_bancario) vl_total_cheque,"_s,
    u"               (SELECT SUM(md.valor) FROM zorpa_fin.movimento_bancario md, zorpa_fin.credito_identificado_devolucao d"_s,
    u"                 WHERE d.id_credito_indefinido = ci.id_credito_indefinido"_s,
    u"                   AND md.sequencial_movimento_bancario = d.sequencial_movimento_bancario) vl_total_devolucao,"_s,
    u"               DECODE(ci.usuario_estorno, NULL, DECODE(ci.data_identificacao, NULL, 'PENDENTE', 'IDENTIFICADO'),"_s,
    u"                      'ESTORNADO') situacao"_s,
    u"          FROM zorpa_fin.movimento_bancario m, zorpa_fin.conta_corrente c, zorpa_fin.agencia a, zorpa_fin.banco b,"_s,
    u"               zorpa_fin.historico_bancario h, zorpa_fin.tipo_baixa tb, zorpa_fin.cliente cl,"_s,
    u"               zorpa_fin.credito_indefinido ci, zorpa_fin.indice i"_s,
    u"         WHERE ci.sequencial_movimento_bancario = m.sequencial_movimento_bancario"_s,
    u"           AND c.sequencial_conta_corrente = m.sequencial_conta_corrente"_s,
    u"           AND a.sequencial_agencia = c.sequencial_agencia"_s,
    u"           AND b.codigo_banco = a.codigo_banco"_s,
    u"           AND i.codigo_indice (+) = c.codigo_indice"_s,
    u"           AND m.codigo_historico = h.codigo_historico_bancario"_s,
    u"           AND tb.codigo_tipo_baixa = ci.codigo_tipo_baixa"_s,
    u"           AND cl.codigo_cliente (+) = ci.codigo_cliente"_s,
    u"           AND m.sequencial_conta_corrente = DECODE(:sequencial_conta_corrente, 0, m.sequencial_conta_corrente, :sequencial_conta_corrente)"_s,
    u"           AND m.data BETWEEN :data_inicial AND :data_final"_s,
    u"           AND c.codigo_empresa = :codigo_empresa"_s,
    u"           AND ZORPA.PERMISSAO_EMPRESA(c.codigo_empresa) = 1"_s,
    u"           AND ci.id_credito_indefinido = TO_NUMBER(DECODE(:chave, 0, ci.id_credito_indefinido, :chave))"_s,
    u"           /*PENDENTE(I)*/ AND (ci.data_identificacao IS NULL AND ci.usuario_estorno IS NULL) /*PENDENTE(F)*/"_s,
    u"           /*IDENTIFICADO(I)*/ AND (ci.data_identificacao IS NOT NULL AND ci.usuario_estorno IS NULL) /*IDENTIFICADO(F)*/"_s,
    u"           /*ESTORNADO(I)*/ AND (ci.usuario_estorno IS NOT NULL) /*ESTORNADO(F)*/"_s,
    u"           /*PEND_IDENT(I)*/ AND (ci.usuario_estorno is null) /*PEND_IDENT(F)*/"_s,
    u"           /*PEND_ESTOR(I)*/ AND (ci.usuario_estorno is not null OR ci.data_identificacao is null) /*PEND_ESTOR(F)*/"_s,
    u"           /*IDENT_ESTOR(I)*/ AND (ci.usuario_estorno is not null OR ci.data_identificacao is not null) /*IDENT_ESTOR(F)*/"_s,
    u"       ) Z"_s,
    u" ORDER BY Z.DATA, Z.ID_CREDITO_INDEFINIDO"_s,
};

// Rows drawn in the colour of their state, white on the selected row of a focused grid.
class CorDaSituacao : public QStyledItemDelegate {
public:
    CorDaSituacao(QTableView* view, vcl::DBGrid* grid) : QStyledItemDelegate(view), grid_(grid) {}
    // Picks the text colour for each cell as it is painted, so a row follows its state after every
    // reopening of the list with nothing stored per row.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the index first; colours set before this call could be
        // overwritten by it.
        QStyledItemDelegate::initStyleOption(option, index);
        // White is used only while the grid has the focus. A selected row in an unfocused grid
        // goes on below and keeps its state colour through HighlightedText.
        const bool selecionada = (option->state & QStyle::State_Selected) && grid_->view()->hasFocus();
        if (selecionada) {
            option->palette.setColor(QPalette::HighlightedText, Qt::white);
            return;
        }
        const auto* ds = grid_->DataSet();
        QString situacao;
        // The state is read from the painted row's own SITUACAO cell, found by field name, because
        // the dataset stands on one current record while the view paints many rows.
        for (int c = 0; c < grid_->ColumnCount(); ++c)
            if (grid_->Columns(c)->FieldName().compare(QLatin1String("SITUACAO"), Qt::CaseInsensitive) == 0)
                situacao = index.sibling(index.row(), c).data().toString();
        (void)ds;
        // Grey for reversed, red for pending, blue for anything else. An empty state, as when the
        // grid has no SITUACAO column, therefore also comes out blue.
        const QColor cor = situacao == QLatin1String("ESTORNADO") ? QColor(0x69, 0x69, 0x69)
                           : situacao == QLatin1String("PENDENTE") ? QColor(Qt::red)
                                                                   : QColor(Qt::blue);
        option->palette.setColor(QPalette::Text, cor);
        option->palette.setColor(QPalette::HighlightedText, cor);
    }

private:
    vcl::DBGrid* grid_;
};

}  // namespace

// Builds the queries, the layout and the event links, but opens no query: the companies are opened
// in FormCreate and the credits from FormShow on.
TF_Identificacao_Credito::TF_Identificacao_Credito(vcl::Component* owner)
    : fw::TF_EntryGrid2(owner, u"F_Identificacao_Credito"_s),
      Q_Empresa(fw::Sessao(), u"Data_Base"_s),
      Q_Identificao_Credito(fw::Sessao(), u"Data_Base"_s)
{
    using T = TF_Identificacao_Credito;
    vcl::FormBuilder b(this);
    b.form().caption(u"Identificação de Créditos"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy);
    b.query(VCL_M(Q_Empresa))
        .sql({u"SELECT codigo_empresa, '(' || TO_CHAR(codigo_empresa, 'FM09') || ') ' || razao_social RAZAO_SOCIAL"_s,
              u"  FROM zorpa_fis.empresa WHERE ZORPA.PERMISSAO_EMPRESA(codigo_empresa) = 1 ORDER BY razao_social"_s});
    b.source(VCL_M(DS_Empresa), Q_Empresa);
    b.query(VCL_M(Q_Identificao_Credito))
        .sql(kSqlLista)
        .cachedUpdates()
        .updateObject(VCL_M(UpdateSQL1))
        .deleteSql({u"DELETE zorpa_fin.credito_indefinido WHERE ID_CREDITO_INDEFINIDO = :OLD_ID_CREDITO_INDEFINIDO"_s});
    b.source(VCL_M(DataSource1), Q_Identificao_Credito);
    // A period of many credits opens on the rows the grid shows.
    Q_Identificao_Credito.setFetchOnDemand(true);

    b.add(VCL_M(Panel1), this).in(ClientLayout());
    auto* filtro = new QGridLayout(Panel1);
    b.add(VCL_M(Label1), Panel1).caption(u"Empresa"_s).at(filtro, 0, 0);
    b.add(VCL_M(DBLookupComboBox1), Panel1).at(filtro, 0, 1, 1, 3);
    b.add(VCL_M(Label2), Panel1).caption(u"Conta"_s).at(filtro, 1, 0);
    auto* conta = new QHBoxLayout;
    filtro->addLayout(conta, 1, 1);
    b.add(VCL_M(Edit2), Panel1).onExit(&T::Edit2Exit).onKeyDown(&T::Edit2KeyDown).in(conta, 1);
    b.add(VCL_M(b_Conta), Panel1).caption(u"..."_s).hint(u"Pesquisa contas correntes (F3)"_s).onClick(&T::b_ContaClick)
        .in(conta);
    b.add(VCL_M(lbNomeConta), Panel1).caption(u"< Todas >"_s).at(filtro, 1, 2);
    b.add(VCL_M(lbBanco), Panel1).caption(u"-"_s).at(filtro, 1, 3);
    b.add(VCL_M(lbAgencia), Panel1).caption(u"-"_s).at(filtro, 1, 4);
    b.add(VCL_M(Label3), Panel1).caption(u"Período"_s).at(filtro, 2, 0);
    b.add(VCL_M(cxDateEdit1), Panel1).at(filtro, 2, 1);
    b.add(VCL_M(Label4), Panel1).caption(u"à"_s).at(filtro, 2, 2);
    b.add(VCL_M(cxDateEdit2), Panel1).at(filtro, 2, 3);
    b.add(VCL_M(cbPendentes), Panel1).caption(u"Pendentes"_s).checked().onClick(&T::cbEstadoClick).at(filtro, 3, 1);
    b.add(VCL_M(cbIdentificados), Panel1).caption(u"Identificados"_s).checked()
        .onClick(&T::cbEstadoClick).at(filtro, 3, 2);
    b.add(VCL_M(cbEstornados), Panel1).caption(u"Estornados"_s).onClick(&T::cbEstadoClick).at(filtro, 3, 3);
    b.add(VCL_M(b_executa), Panel1).caption(u"E&xecuta (F9)"_s)
        .onClick(&T::b_executaClick).at(filtro, 3, 4);
    b.add(VCL_M(bEstornar), Panel1).caption(u"Estornar"_s).onClick(&T::bEstornarClick).at(filtro, 3, 5);
    b.add(VCL_M(btnPorTitulo), Panel1).caption(u"Por &Título / Cheque"_s).onClick(&T::btnPorTituloClick)
        .at(filtro, 3, 6);
    b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DataSource1).in(ClientLayout()).onTitleClick(&T::OnCliqueTitulo);
    b_executa->setShortcut(QKeySequence(Qt::Key_F9));
    // These are the colours CorDaSituacao gives the rows, so the boxes double as the legend of the
    // list; change both together.
    cbPendentes->setStyleSheet(u"color: red"_s);
    cbIdentificados->setStyleSheet(u"color: blue"_s);
    cbEstornados->setStyleSheet(u"color: #696969"_s);
    // Each toolbar button and its menu item run the same handler, so a rule placed in the handler
    // holds for both. Of the new, edit, delete and print handlers, only B_AlteraClick still calls
    // the base's version.
    b.inherited(B_Novo).onClick(&T::B_NovoClick);
    b.inherited(B_Altera).onClick(&T::B_AlteraClick);
    b.inherited(B_Exclui).onClick(&T::B_ExcluiClick);
    b.inherited(B_Print).onClick(&T::B_PrintClick);
    b.inherited(Imprime1).onClick(&T::B_PrintClick);
    B_Print->SetEnabled(true);
    Imprime1->SetEnabled(true);
    b.inherited(Novo1).onClick(&T::B_NovoClick);
    b.inherited(Altera1).onClick(&T::B_AlteraClick);
    b.inherited(Exclui1).onClick(&T::B_ExcluiClick);
    // Ties the buttons to the current row: moving through the grid re-evaluates what may be
    // deleted or reversed.
    b.on(DataSource1.OnDataChange, &T::DataSource1DataChange);

    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // SITUACAO has to stay among these columns, since the row colours are read from it. The titles
    // carry accents and so are converted from UTF-8, while the field names are plain ASCII.
    for (const Coluna& c : {Coluna{"DATA", "Data"}, Coluna{"NUMERO_CONTA", "Conta"}, Coluna{"DOCUMENTO", "Documento"},
                            Coluna{"DESCRICAO_HISTORICO", "Histórico"}, Coluna{"DESCRICAO_ORIGEM", "Origem"},
                            Coluna{"VALOR", "Valor"}, Coluna{"VL_PENDENTE", "Pendente"}, Coluna{"SITUACAO", "Situação"},
                            Coluna{"RAZAO_SOCIAL_CLIENTE", "Cliente"}, Coluna{"ID_CREDITO_INDEFINIDO", "Chave"}})
        b.column(DBGrid1, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid1->SetReadOnly(true);
    // The view is the delegate's parent and deletes it; setItemDelegate does not take ownership.
    DBGrid1->view()->setItemDelegate(new CorDaSituacao(DBGrid1->view(), DBGrid1));
    resize(1000, 600);
}

void TF_Identificacao_Credito::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid2::FormCreate(Sender);
    // The companies are opened before the combo is linked to them and given its key, so the
    // current company can be found and shown. The query itself keeps only companies the user is
    // permitted to see.
    Q_Empresa.Open();
    DBLookupComboBox1->SetListSource(&DS_Empresa);
    DBLookupComboBox1->SetKeyField(u"CODIGO_EMPRESA"_s);
    DBLookupComboBox1->SetListField(u"RAZAO_SOCIAL"_s);
    DBLookupComboBox1->SetKeyValue(fw::RetornaEmpresaAtual());
    // MainTable and Grid hand the list's query and grid to the inherited entry-grid code, which
    // FormShow calls into later.
    MainTable = &Q_Identificao_Credito;
    Grid = DBGrid1;
    // The detail window is created once, owned by this one, and reused by B_NovoClick and
    // B_AlteraClick, which call it without a null test. It must therefore exist before either
    // button can be pressed.
    F_Identificacao_Credito_Detalhe = vcl::createForm<TF_Identificacao_Credito_Detalhe>(this, this);
}

// The order matters: state blocks off and placeholder parameters first, then the base's FormShow,
// which opens the query, and only then the real dates and Reabre.
void TF_Identificacao_Credito::FormShow(vcl::Component* Sender)
{
    fw::AlternaBlocosSQL(Q_Identificao_Credito, creditid::kBlocosSituacao, false);
    // The base keeps the text for its filter and opens the query: an empty list until the first run.
    sequencial_conta_corrente = -1;
    Q_Identificao_Credito.ParamByName(u"sequencial_conta_corrente"_s).setAsInteger(-1);
    Q_Identificao_Credito.ParamByName(u"data_inicial"_s).setAsDateTime(0);
    Q_Identificao_Credito.ParamByName(u"data_final"_s).setAsDateTime(0);
    Q_Identificao_Credito.ParamByName(u"codigo_empresa"_s).setAsInteger(0);
    Q_Identificao_Credito.ParamByName(u"chave"_s).setAsInteger(0);
    fw::TF_EntryGrid2::FormShow(Sender);
    // Today comes from the server's clock, not the workstation's, and the floor removes the time
    // of day.
    const double hoje = std::floor(fw::DataHoraServidor());
    cxDateEdit1->SetDate(hoje);
    cxDateEdit2->SetDate(hoje);
    // The account is still -1 here, so this run also lists nothing. Rows appear once ContaValida
    // has set 0 or a real key and the user runs the search.
    Reabre();
    Edit2->SetFocus();
}

void TF_Identificacao_Credito::FormDestroy(vcl::Component* Sender)
{
    fw::TF_EntryGrid2::FormDestroy(Sender);
}

// Returns 0 when no company is chosen, so callers can bind the result without testing for null.
int64_t TF_Identificacao_Credito::CodigoEmpresa() const
{
    const rtl::Variant v = DBLookupComboBox1->KeyValue();
    return v.isNullOrEmpty() ? 0 : v.toInt64();
}

// Resolves the account field and refreshes the labels beside it. An empty field is valid and means
// all accounts; an unknown or inactive number shows an error and returns false. Callers must stop
// on false, and those needing one specific account must also test for a key above 0.
bool TF_Identificacao_Credito::ContaValida()
{
    const QString texto = Edit2->Text().trimmed();
    // A key picked in the search window holds only while the text stays as it was. Once the user
    // types something else it is dropped, so the new number is looked up freely. The comparison
    // has to come before new_value is updated.
    if (Edit2->Text() != new_value) v_sequencialConta = rtl::Variant::null();
    new_value = Edit2->Text();
    if (texto.isEmpty()) {
        lbNomeConta->SetCaption(u"< Todas >"_s);
        lbBanco->SetCaption(u"-"_s);
        lbAgencia->SetCaption(u"-"_s);
        // With 0 the query's DECODE compares the account column with itself, which lets every
        // account of the company through.
        sequencial_conta_corrente = 0;
        return true;
    }
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    // Several accounts may share a number. A picked key in :escolhida narrows the search to that
    // account; when it is null the NVL compares the key with itself and the first row fetched is
    // taken. An account whose ativa is null counts as active.
    q.SQL().setText(u"SELECT C.sequencial_conta_corrente, C.nome nome_conta, C.codigo_indice, B.codigo_banco, B.nome nome_banco, "
        "A.codigo_agencia, A.nome nome_agencia FROM zorpa_fin.conta_corrente C, zorpa_fin.agencia A, zorpa_fin.banco B "
        "WHERE C.numero_conta = :numero AND C.codigo_empresa = :empresa AND A.sequencial_agencia = C.sequencial_agencia "
        "AND B.codigo_banco = A.codigo_banco AND NVL(C.ativa, 1) = 1 "
        "AND C.sequencial_conta_corrente = NVL(:escolhida, C.sequencial_conta_corrente)"_s);
    q.ParamByName(u"numero"_s).setAsString(texto);
    q.ParamByName(u"escolhida"_s).setValue(v_sequencialConta);
    q.ParamByName(u"empresa"_s).setAsInteger(int(CodigoEmpresa()));
    q.Open();
    if (q.Eof()) {
        // Set before the message, so that a search run afterwards finds no account instead of
        // reusing the key of the previous one.
        sequencial_conta_corrente = -1;
        lbNomeConta->SetCaption(u"-"_s);
        lbBanco->SetCaption(u"-"_s);
        lbAgencia->SetCaption(u"-"_s);
        application()->MessageDlg(u"Número de Conta Corrente Inválido !"_s, vcl::mtError, vcl::mbOK);
        Edit2->SetFocus();
        return false;
    }
    sequencial_conta_corrente = q.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsInteger();
    indice_conta = q.FieldByName(u"CODIGO_INDICE"_s).AsInteger();
    lbNomeConta->SetCaption(q.FieldByName(u"NOME_CONTA"_s).AsString());
    lbBanco->SetCaption(q.FieldByName(u"CODIGO_BANCO"_s).AsString() + u" - "_s
                        + q.FieldByName(u"NOME_BANCO"_s).AsString());
    lbAgencia->SetCaption(q.FieldByName(u"CODIGO_AGENCIA"_s).AsString() + u" - "_s
                          + q.FieldByName(u"NOME_AGENCIA"_s).AsString());
    return true;
}

void TF_Identificacao_Credito::Edit2Exit(vcl::Component*)
{
    // ContaValida has already shown the message and put the focus back; the abort just stops the
    // exit from going on.
    if (!ContaValida()) rtl::Abort();
}

void TF_Identificacao_Credito::Edit2KeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) b_Conta->Click();
}

void TF_Identificacao_Credito::b_ContaClick(vcl::Component*)
{
    Edit2->SetFocus();
    if (!fw::F_PesquisaGlobal) return;
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().setLines({u"SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\", c.sequencial_conta_corrente \"ID\""_s,
                      u"  FROM zorpa_fin.conta_corrente c, zorpa_fin.agencia a"_s,
                      u" WHERE a.sequencial_agencia = c.sequencial_agencia AND c.codigo_empresa = :empresa"_s,
                      u"   AND NVL(c.ativa, 1) = 1 AND UPPER(c.nome) LIKE :WordSearch ORDER BY c.nome"_s});
    q.ParamByName(u"empresa"_s).setAsInteger(int(CodigoEmpresa()));
    // Column 4 of the select is the account's key, the value Open returns here; keep this number
    // in step with the column order.
    fw::F_PesquisaGlobal->ResultField = 4;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant chave = fw::F_PesquisaGlobal->Open();
    if (chave.isNullOrEmpty()) return;
    // The picked account wins over others of the same number.
    const rtl::Variant numero = fw::BuscaValorCampo(u"ZORPA_FIN.CONTA_CORRENTE"_s, u"NUMERO_CONTA"_s,
                                                    u"SEQUENCIAL_CONTA_CORRENTE"_s, QString(), chave);
    Edit2->SetText(numero.isNullOrEmpty() ? QString() : numero.toString());
    // new_value must equal the field's text before Edit2Exit runs. Otherwise ContaValida would
    // take the text as newly typed and drop the picked key, and another account with the same
    // number could be chosen.
    new_value = Edit2->Text();
    v_sequencialConta = chave;
    // Called directly so the picked account is checked and its name, bank and branch are shown at
    // once, without waiting for the user to leave the field.
    Edit2Exit(Edit2);
}

// Opens the settlement window with this window's account, period and company already filled in,
// and runs its search before showing it.
void TF_Identificacao_Credito::btnPorTituloClick(vcl::Component*)
{
    auto* janela = vcl::createForm<TF_Identificacao_Credito_Por_Titulo>(this);
    janela->Edit1->SetText(Edit2->Text());
    janela->DevudeDateTimeEdit3->SetDate(cxDateEdit1->Date());
    janela->DevudeDateTimeEdit4->SetDate(cxDateEdit2->Date());
    janela->DBLookupComboBox2->SetKeyValue(DBLookupComboBox1->KeyValue());
    auto& q = Q_Identificao_Credito;
    // The base date is the day of the credit under the cursor, or the server's today when the list
    // is closed or empty.
    janela->Data_Base = q.Active() && !q.IsEmpty() ? std::floor(q.FieldByName(u"DATA"_s).AsDateTime())
                                                   : std::floor(fw::DataHoraServidor());
    // The search or the dialog may throw, so both paths free the window. Both also reread the
    // list, because settlements may already have been saved before an error.
    try {
        janela->b_executaClick(janela->b_executa);
        janela->ShowModal();
    } catch (...) {
        janela->Free();
        Reabre();
        throw;
    }
    janela->Free();
    Reabre();
}

void TF_Identificacao_Credito::B_PrintClick(vcl::Component*)
{
    // The reports, not the base's listing of the grid.
    auto* janela = vcl::createForm<TF_Rel_Identificacao_credito>(this, *this);
    // The report window holds a reference to this form, and it is freed whether the dialog ends
    // normally or throws.
    try {
        janela->ShowModal();
    } catch (...) {
        janela->Free();
        throw;
    }
    janela->Free();
}

// The box just cleared is ticked again, so the last remaining state cannot be switched off. If
// SetChecked raises the click once more, the handler finds a box ticked and ends there.
void TF_Identificacao_Credito::cbEstadoClick(vcl::Component* Sender)
{
    // At least one state stays ticked.
    if (!cbPendentes->Checked() && !cbIdentificados->Checked() && !cbEstornados->Checked())
        if (auto* c = dynamic_cast<vcl::CheckBox*>(Sender)) c->SetChecked(true);
}

// Reruns the list from the filters on screen and, when `chave` is not 0, puts the cursor back on
// that credit. It does not check the account field itself: it uses the result of the last
// ContaValida.
void TF_Identificacao_Credito::Reabre(int64_t chave)
{
    auto& q = Q_Identificao_Credito;
    q.Close();
    // All blocks go off before one goes on, since a block left from the previous run would combine
    // with the new one. With Pendentes and Identificados ticked, the matching condition is just
    // usuario_estorno null; with all three ticked no block is needed.
    fw::AlternaBlocosSQL(q, creditid::kBlocosSituacao, false);
    const QString bloco = creditid::blocoSituacao(cbPendentes->Checked(), cbIdentificados->Checked(), cbEstornados->Checked());
    if (!bloco.isEmpty()) fw::AlternaBlocosSQL(q, {bloco}, true);
    q.ParamByName(u"sequencial_conta_corrente"_s).setAsInteger(int(sequencial_conta_corrente));
    q.ParamByName(u"data_inicial"_s).setAsDateTime(std::floor(cxDateEdit1->Date()));
    q.ParamByName(u"data_final"_s).setAsDateTime(std::floor(cxDateEdit2->Date()));
    // 0 disables the key condition, as it does for the account. The credit to return to is
    // searched for after opening, so the list keeps its other rows.
    q.ParamByName(u"chave"_s).setAsInteger(0);
    q.ParamByName(u"codigo_empresa"_s).setAsInteger(int(CodigoEmpresa()));
    q.Open();
    q.FieldByName(u"VALOR"_s).setDisplayFormat(u",0.00"_s);
    q.FieldByName(u"VL_PENDENTE"_s).setDisplayFormat(u",0.00"_s);
    // The credit may no longer fit the filters: a pending one just reversed is absent while
    // Estornados is unticked, and then Locate finds nothing.
    if (chave != 0) q.Locate(u"ID_CREDITO_INDEFINIDO"_s, rtl::Variant(static_cast<long long>(chave)));
    // Called explicitly so the buttons match the row reached by Locate, or the empty list.
    DataSource1DataChange(DataSource1, nullptr);
}

void TF_Identificacao_Credito::b_executaClick(vcl::Component*)
{
    // F9 can arrive while the cursor is still in the account field, before Edit2Exit has checked
    // it, so the number is validated again here.
    if (!ContaValida()) rtl::Abort();
    Reabre();
}

void TF_Identificacao_Credito::DataSource1DataChange(db::DataSource&, db::Field*)
{
    auto& q = Q_Identificao_Credito;
    // Without a row the state stays empty and `manual` false, which leads to delete and reversal
    // both being disabled below.
    const bool temLinha = q.Active() && !q.IsEmpty();
    const QString situacao = temLinha ? q.FieldByName(u"SITUACAO"_s).AsString() : QString();
    const bool manual = temLinha && q.FieldByName(u"ORIGEM"_s).AsString() == QLatin1String("M");
    // Only credits of manual origin can be deleted, and only when NO_Delete does not forbid it.
    B_Exclui->SetEnabled(manual && !NO_Delete);
    Exclui1->SetEnabled(manual && !NO_Delete);
    // One button serves both directions. Its caption and pEstornar must change together, because
    // bEstornarClick goes by the flag and not by the caption.
    if (situacao == QLatin1String("ESTORNADO")) {
        bEstornar->SetCaption(u"Desfazer Estorno"_s);
        pEstornar = false;
        bEstornar->SetEnabled(!NO_Update);
    } else {
        bEstornar->SetCaption(u"Estornar"_s);
        pEstornar = true;
        bool semVinculos = false;
        // The totals need a trip to the database each time the cursor reaches such a row, so they
        // are read only for pending credits, the only state that can be reversed.
        if (situacao == QLatin1String("PENDENTE")) {
            const creditid::TotaisCredito t = creditid::totaisCredito(
                fw::Sessao().FindDatabase(u"Data_Base"_s)->ensureConnected(),
                q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger());
            // A credit of 1000.00 with a title of 300.00 settled against it has 300.00 identified
            // and cannot be reversed; those links have to be removed first.
            semVinculos = t.identificado() == 0;
        }
        bEstornar->SetEnabled(semVinculos && !NO_Update);
    }
    btnPorTitulo->SetEnabled(!NO_Update);
}

void TF_Identificacao_Credito::bEstornarClick(vcl::Component*)
{
    auto& q = Q_Identificao_Credito;
    if (!q.Active() || q.IsEmpty()) return;
    const int64_t id = q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger();
    const QString pergunta = pEstornar ? u"Deseja estornar este crédito?"_s
                                       : u"Deseja desfazer o estorno deste crédito?"_s;
    if (application()->MessageDlg(pergunta, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) return;
    auto& conn = fw::Sessao().FindDatabase(u"Data_Base"_s)->ensureConnected();
    // The row on screen may be out of date, so the routine decides again on the database. False
    // means nothing was changed, and the user is told.
    const bool feito = pEstornar ? creditid::estornaCredito(conn, id) : creditid::desfazEstorno(conn, id);
    if (!feito)
        application()->MessageDlg(u"O crédito foi alterado por outro usuário e não pode ser estornado. "
                                                 "A lista foi atualizada."_s,
                                  vcl::mtError, vcl::mbOK);
    // Reread after success and refusal alike, staying on the same credit, so the screen shows its
    // present state.
    Reabre(id);
}

void TF_Identificacao_Credito::B_NovoClick(vcl::Component*)
{
    // An empty account field passes ContaValida as all accounts (0), but a new credit has to
    // belong to one account, hence the extra test.
    if (!ContaValida() || sequencial_conta_corrente <= 0) {
        if (sequencial_conta_corrente <= 0)
            application()->MessageDlg(u"Número de Conta Corrente Inválido !"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    const int64_t id = F_Identificacao_Credito_Detalhe->NovoCredito();
    // The key returned by the detail window puts the cursor on the new credit; a key of 0 would
    // just reread the list.
    Reabre(id);
}

void TF_Identificacao_Credito::B_AlteraClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid2::B_AlteraClick(Sender);
    auto& q = Q_Identificao_Credito;
    if (!q.Active() || q.IsEmpty()) return;
    // The test is on the account filter, not on the row's own account: in a list of all accounts
    // (0) editing is refused until one is chosen. Reversed credits, recognised by a filled
    // USUARIO_ESTORNO, are refused too.
    if (sequencial_conta_corrente <= 0 || !q.FieldByName(u"USUARIO_ESTORNO"_s).AsString().isEmpty()) {
        application()->MessageDlg(u"Número de Conta Corrente Inválido ou Crédito Estornado !"_s, vcl::mtError,
                                  vcl::mbOK);
        rtl::Abort();
    }
    const int64_t id = q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger();
    F_Identificacao_Credito_Detalhe->AbreCredito(id);
    Reabre(id);
}

void TF_Identificacao_Credito::B_ExcluiClick(vcl::Component*)
{
    auto& q = Q_Identificao_Credito;
    // The origin is tested here as well as in the button's state, so a call that arrives by
    // another way does not delete a credit that came from a receipt.
    if (!q.Active() || q.IsEmpty() || q.FieldByName(u"ORIGEM"_s).AsString() != QLatin1String("M")) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    // The routine removes the credit's movement along with it. If it throws, the reread below is
    // skipped and the list stays as it was.
    creditid::excluiCredito(fw::Sessao().FindDatabase(u"Data_Base"_s)->ensureConnected(),
                            q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger());
    Reabre();
}

void ExibeIdentificacaoCredito(bool Modal)
{
    fw::ExigeSincronizacao();
    // Each call builds a new window, and F_Identificacao_Credito then points to the latest one.
    F_Identificacao_Credito = vcl::createForm<TF_Identificacao_Credito>(fw::Aplicacao());
    fw::ExibeForm(F_Identificacao_Credito, Modal);
}
