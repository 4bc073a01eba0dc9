/*
 * Settles one open title or cheque against one or more pending bank credits. The user loads a
 * document on either page, which fills documento and one of the two key fields, then lists credits
 * by company, account and period and attaches some of them. Attached ids live in list 1 of
 * zorpa.clausula_in, which both credit queries read, so the list has to change before either query
 * is reopened. Amounts can be lowered in the attached grid before SpeedButton3Click passes
 * document and amounts to creditid::baixaPorTitulo. LimpaCampos then resets the window for the
 * next document.
 */
#include "finance/creditid/U_Identificacao_Credito_Por_Titulo.h"

#include "db/Database.h"
#include "db/Session.h"
#include "finance/creditid/U_Identificacao_Credito_Por_Titulo_Detalhe.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "framework/legacy/U_ZORPA.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Pending credits of the chosen company, account and period with what each can still
// identify (its value less its titles, cheques and refunds); "%1" is the row filter.
QString sqlCreditos(const QString& filtro, const QString& ordem)
{
    // The open value is the credit less three sums: a credit of 1000 with 200 in cheques, 300 in
    // identified titles and 100 in refunds leaves 400. NVL is needed because SUM over no rows is
    // null, and a null term would make the whole difference null. The outer SELECT repeats VALOR
    // as VALOR_ABERTO, so the attached grid can edit one copy while the other stays as the limit.
    // The outer join on the history table keeps credits whose history code has no match.
    return u"/*PRG # 6746*/\n"
           "SELECT Z.*, Z.VALOR VALOR_ABERTO FROM (\n"
           "SELECT ci.id_credito_indefinido, ci.origem, DECODE(ci.origem, 'M', 'Manual', 'Recebimento') descricao_origem,\n"
           "       m.sequencial_movimento_bancario, ci.codigo_tipo_baixa, m.data, m.documento, h.descricao,\n"
           "       c.numero_conta, ROUND(ci.valor, 2) valor1, ROUND(ci.valor, 2) valor_credito,\n"
           "       ROUND(ci.valor - NVL((SELECT SUM(mc.valor_liquido) FROM zorpa_fin.movimento_cheque_pre mc\n"
           "                              WHERE mc.sequencial_movimento_bancario = m.sequencial_movimento_bancario), 0)\n"
           "                      - NVL((SELECT SUM(r.valor_liquido) FROM zorpa_fin.recebimento_titulo r\n"
           "                              WHERE r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
           "                                AND EXISTS (SELECT 1 FROM zorpa_fin.credito_identificado x\n"
           "                                             WHERE x.id_recebimento_titulo = r.id_recebimento_titulo)), 0)\n"
           "                      - NVL((SELECT SUM(md.valor) FROM zorpa_fin.movimento_bancario md,\n"
           "                                   zorpa_fin.credito_identificado_devolucao d\n"
           "                              WHERE d.id_credito_indefinido = ci.id_credito_indefinido\n"
           "                                AND md.sequencial_movimento_bancario = d.sequencial_movimento_bancario), 0), 2) valor\n"
           "  FROM zorpa_fin.credito_indefinido ci, zorpa_fin.movimento_bancario m, zorpa_fin.conta_corrente c,\n"
           "       zorpa_fin.historico_bancario h\n"
           " WHERE m.sequencial_movimento_bancario = ci.sequencial_movimento_bancario\n"
           "   AND c.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
           "   AND h.codigo_historico_bancario (+) = m.codigo_historico\n"
           "   AND c.codigo_empresa = :codigo_empresa\n"
           "   AND ZORPA.PERMISSAO_EMPRESA(c.codigo_empresa) = 1\n"
           "   AND ci.data_identificacao IS NULL AND ci.usuario_estorno IS NULL\n"_s
           + filtro + u"\n) Z\n"_s + ordem;
}

// Account 0 means every account: DECODE then compares the column with itself. Both ends of the
// period are included. The marker on the last line is a plain SQL comment until btnAdicionaClick
// replaces it, so its text must stay identical in both places.
const QString kFiltroDisponiveis =
    u"   AND m.sequencial_conta_corrente = DECODE(:sequencial_conta_corrente, 0, m.sequencial_conta_corrente, "
    ":sequencial_conta_corrente)\n"
    "   AND m.data BETWEEN :data_inicial AND :data_final\n"
    "/*FILTRO*/"_s;
// Takes the place of the marker above. It reads the same list 1 that the attached query selects
// from, so a credit is hidden from one grid by the very row that shows it in the other.
const QString kForaDosAnexados = u"AND ci.id_credito_indefinido NOT IN ( SELECT numero FROM zorpa.clausula_in WHERE chave = 1 )"_s;

QString dinheiro(creditid::Centavos c) { return creditid::formataValor(c); }

}  // namespace

// Builds the whole window in code. The three queries are constructed first because the data
// sources, and through them the grids, are bound to them in the body.
TF_Identificacao_Credito_Por_Titulo::TF_Identificacao_Credito_Por_Titulo(vcl::Component* owner)
    : fw::TF_Single_Form(owner, u"F_Identificacao_Credito_Por_Titulo"_s),
      Q_Empresa(fw::Sessao(), u"Data_Base"_s),
      qryCreditoIndefinido(fw::Sessao(), u"Data_Base"_s),
      qryCredito(fw::Sessao(), u"Data_Base"_s)
{
    using T = TF_Identificacao_Credito_Por_Titulo;
    // The builder creates each control into its member pointer, so a control has to be added
    // before anything that uses it as parent or lays out around it.
    vcl::FormBuilder b(this);
    b.form().caption(u"Identificação de Crédito por Título / Cheque"_s).onCreate(&T::FormCreate).onShow(&T::FormShow)
        .onDestroy(&T::FormDestroy);
    b.add(VCL_M(SpeedButton3), ToolBar1).caption(u"&Grava"_s).hint(u"Grava os dados"_s).onClick(&T::SpeedButton3Click);

    b.query(VCL_M(Q_Empresa))
        .sql({u"SELECT codigo_empresa, '(' || TO_CHAR(codigo_empresa, 'FM09') || ') ' || razao_social RAZAO_SOCIAL"_s,
              u"  FROM zorpa_fis.empresa WHERE ZORPA.PERMISSAO_EMPRESA(codigo_empresa) = 1 ORDER BY razao_social"_s});
    b.source(VCL_M(DS_Empresa), Q_Empresa);
    // The text is handed over as separate lines, the same form in which FormCreate saves it and
    // LimpaCampos puts it back.
    b.query(VCL_M(qryCreditoIndefinido)).sql(sqlCreditos(kFiltroDisponiveis, u"ORDER BY Z.DATA, Z.ID_CREDITO_INDEFINIDO"_s)
                                                 .split(QLatin1Char('\n')));
    b.source(VCL_M(DS_CreditoIndefinido), qryCreditoIndefinido);
    // The amounts typed in the attached grid stay in the cache: nothing is ever applied.
    b.query(VCL_M(qryCredito))
        .sql(sqlCreditos(u"   AND ci.id_credito_indefinido IN (SELECT numero FROM zorpa.clausula_in WHERE chave = 1)"_s,
                         u"ORDER BY Z.VALOR, Z.ID_CREDITO_INDEFINIDO"_s)
                 .split(QLatin1Char('\n')))
        .cachedUpdates();
    b.source(VCL_M(DS_Credito), qryCredito);
    // An amount typed in the grid keeps its cents whatever the first row held.
    qryCredito.DeclareField(u"VALOR_ABERTO"_s, db::FieldType::Float);
    // The two handlers split the work on a typed amount: the first refuses a value outside the
    // permitted range, the second refreshes the total once the value has been accepted.
    b.on(qryCredito.BeforePost, &T::qryCreditoBeforePost);
    b.on(qryCredito.AfterPost, &T::qryCreditoAfterPost);

    b.add(VCL_M(PageControl1), this).onChange(&T::PageControl1Change).in(ClientLayout());
    // The seven figures of the chosen document, caption over value, in a row of their own.
    const auto figuras = [&](QGridLayout* g, std::initializer_list<vcl::Label**> rotulos) {
        // These captions are matched to the labels by position, so both label lists passed in must
        // hold the same seven figures in this order. A list with more than seven labels would read
        // past the end of the array.
        const char* nomes[] = {"Número", "Vencimento", "Valor Aberto", "Valor Bruto", "Acréscimo", "Desconto", "Valor Líquido"};
        auto* f = new QGridLayout;
        // Row 0 of the page holds the search controls in columns 0 to 4; the figures get a nested
        // grid spanning those five columns, so their widths do not depend on the buttons above.
        g->addLayout(f, 1, 0, 1, 5);
        int i = 0;
        for (vcl::Label** l : rotulos) {
            f->addWidget(new QLabel(QString::fromUtf8(nomes[i]), g->parentWidget()), 0, i);
            f->addWidget(*l, 1, i);
            f->setColumnStretch(i, 1);
            (*l)->setStyleSheet(u"font-weight: bold"_s);
            (*l)->setMinimumHeight(18);
            ++i;
        }
        g->setColumnStretch(1, 1);
    };

    b.add(VCL_M(TabSheet1), PageControl1, u"Título"_s);
    auto* gt = new QGridLayout(TabSheet1);
    b.add(VCL_M(ComboBox1), TabSheet1).items({u"Chave"_s, u"Número Título"_s, u"Código Barras"_s}).at(gt, 0, 0);
    b.add(VCL_M(edPesquisa), TabSheet1).onChange(&T::edPesquisaChange).onKeyDown(&T::edPesquisaKeyDown).at(gt, 0, 1);
    b.add(VCL_M(b_titulos), TabSheet1).caption(u"..."_s).hint(u"Pesquisa títulos (F3)"_s).onClick(&T::b_titulosClick)
        .at(gt, 0, 2);
    b.add(VCL_M(b_baixar), TabSheet1).caption(u"&Baixar"_s).disabled().onClick(&T::b_baixarClick).at(gt, 0, 3);
    b.add(VCL_M(b_baixardetalhe), TabSheet1).caption(u"Baixar(&Detalhes)"_s).disabled()
        .onClick(&T::b_baixardetalheClick).at(gt, 0, 4);
    // The labels are created here because figuras only places them: it dereferences each pointer
    // and would fail on one not yet set.
    for (vcl::Label** l : {&lblTitulo, &lblVencimento, &lblValorAberto, &lblValorBruto, &lblAcrescimo, &lblDesconto,
                           &lblValorLiquido})
        *l = new vcl::Label(TabSheet1, QString(), QString(), this);
    figuras(gt, {&lblTitulo, &lblVencimento, &lblValorAberto, &lblValorBruto, &lblAcrescimo, &lblDesconto, &lblValorLiquido});

    b.add(VCL_M(TabSheet2), PageControl1, u"Cheque"_s);
    auto* gc = new QGridLayout(TabSheet2);
    // The item positions matter to the code: 1 is the search by number, which shows the bank
    // fields, and 2 is the bar code. Reordering the items means changing ComboBox2Change and
    // b_ChequeClick, and the position is also passed to creditid::localizaCheque.
    b.add(VCL_M(ComboBox2), TabSheet2).items({u"Chave"_s, u"Numero Cheque"_s, u"Código Barra"_s})
        .onChange(&T::ComboBox2Change).at(gc, 0, 0);
    auto* linha = new QHBoxLayout;
    gc->addLayout(linha, 0, 1);
    b.add(VCL_M(ePesqCheque), TabSheet2).onChange(&T::ePesqChequeChange).onKeyDown(&T::ePesqChequeKeyDown).in(linha, 1);
    b.add(VCL_M(lbBco), TabSheet2).caption(u"Bco"_s).in(linha);
    b.add(VCL_M(edBanco), TabSheet2).in(linha);
    b.add(VCL_M(lbAg), TabSheet2).caption(u"Ag."_s).in(linha);
    b.add(VCL_M(edAgencia), TabSheet2).in(linha);
    b.add(VCL_M(lbConta), TabSheet2).caption(u"Conta"_s).in(linha);
    b.add(VCL_M(edConta), TabSheet2).in(linha);
    b.add(VCL_M(b_Cheque), TabSheet2).caption(u"..."_s).hint(u"Pesquisa cheques (F3)"_s).onClick(&T::b_ChequeClick)
        .at(gc, 0, 2);
    b.add(VCL_M(b_baixarCh), TabSheet2).caption(u"&Baixar"_s).disabled().onClick(&T::b_baixarChClick).at(gc, 0, 3);
    b.add(VCL_M(b_baixardetalheCh), TabSheet2).caption(u"Baixar(&Detalhes)"_s).disabled()
        .onClick(&T::b_baixardetalheChClick).at(gc, 0, 4);
    for (vcl::Label** l : {&lblNumeroCheque, &lblVencimentoCh, &lblVrAbertoCh, &lblVrBrutoCh, &lblVrAcrescimoCh,
                           &lblVrDescontoCh, &lblVrLiquidoCh})
        *l = new vcl::Label(TabSheet2, QString(), QString(), this);
    figuras(gc, {&lblNumeroCheque, &lblVencimentoCh, &lblVrAbertoCh, &lblVrBrutoCh, &lblVrAcrescimoCh, &lblVrDescontoCh,
                 &lblVrLiquidoCh});

    b.add(VCL_M(GroupBox1), this).caption(u" Créditos "_s).in(ClientLayout(), 1);
    auto* g = new QGridLayout(GroupBox1);
    b.add(VCL_M(DBLookupComboBox2), GroupBox1).at(g, 0, 0, 1, 2);
    b.add(VCL_M(Edit1), GroupBox1).onExit(&T::Edit1Exit).onKeyDown(&T::Edit1KeyDown).at(g, 0, 2);
    b.add(VCL_M(b_conta), GroupBox1).caption(u"..."_s).hint(u"Pesquisa contas (F3)"_s).onClick(&T::b_ContaClick)
        .at(g, 0, 3);
    // The starting captions are the ones ContaValida sets for a blank account field, so the window
    // agrees with its filter before any account is typed.
    b.add(VCL_M(lblNomeConta), GroupBox1).caption(u"< Todas >"_s).at(g, 0, 4);
    b.add(VCL_M(lblBanco), GroupBox1).caption(u"-"_s).at(g, 0, 5);
    b.add(VCL_M(lblAgencia), GroupBox1).caption(u"-"_s).at(g, 0, 6);
    b.add(VCL_M(DevudeDateTimeEdit3), GroupBox1).at(g, 1, 0);
    b.add(VCL_M(DevudeDateTimeEdit4), GroupBox1).at(g, 1, 1);
    b.add(VCL_M(b_executa), GroupBox1).caption(u"E&xecuta"_s).hint(u"Executa a consulta"_s)
        .onClick(&T::b_executaClick).at(g, 1, 2);
    // A double click on either grid runs the same handler as its button: here it attaches the
    // credit, in the other grid it takes it off again.
    b.add(VCL_M(DBGrid1), GroupBox1, vcl::GridKind::Grid).source(DS_CreditoIndefinido)
        .onDblClick(&T::btnAdicionaClick).at(g, 2, 0, 2, 3);
    b.add(VCL_M(btnAdiciona), GroupBox1).caption(u"&Adicionar"_s).onClick(&T::btnAdicionaClick).at(g, 2, 3);
    b.add(VCL_M(btnRemove), GroupBox1).caption(u"&Remover"_s).onClick(&T::btnRemoveClick).at(g, 3, 3);
    b.add(VCL_M(DBGrid2), GroupBox1, vcl::GridKind::Grid).source(DS_Credito).onDblClick(&T::btnRemoveClick)
        .at(g, 2, 4, 2, 3);
    auto* rodape = new QLabel(u"Total Créditos"_s, GroupBox1);
    g->addWidget(rodape, 4, 5, Qt::AlignRight);
    b.add(VCL_M(lblTotalCreditos), GroupBox1).caption(u"0,00"_s).at(g, 4, 6);
    lblTotalCreditos->setStyleSheet(u"font-weight: bold"_s);
    g->setRowStretch(2, 1);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);

    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // The descriptive columns are the same in both grids and cannot be edited. Extended selection
    // is what lets Selecionados pick up several rows at once.
    for (vcl::DBGrid* grade : {DBGrid1, DBGrid2}) {
        for (const Coluna& c : {Coluna{"DESCRICAO_ORIGEM", "Origem"}, Coluna{"ID_CREDITO_INDEFINIDO", "Chave"},
                                Coluna{"DOCUMENTO", "Documento"}, Coluna{"DATA", "Data"}, Coluna{"DESCRICAO", "Histórico"}})
            b.column(grade, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo))->SetReadOnly(true);
        grade->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grade->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grade->setMinimumHeight(240);
    }
    // The two grids differ in their amount column. The available list shows VALOR and is closed to
    // editing as a whole, while the attached list shows VALOR_ABERTO, its one editable column,
    // where part of a credit can be entered.
    b.column(DBGrid1, u"VALOR"_s, u"Valor"_s)->SetReadOnly(true);
    DBGrid1->SetReadOnly(true);
    b.column(DBGrid2, u"VALOR_ABERTO"_s, u"Valor"_s);
    resize(1020, 700);
}

void TF_Identificacao_Credito_Por_Titulo::FormCreate(vcl::Component* Sender)
{
    fw::TF_Single_Form::FormCreate(Sender);
    Q_Empresa.Open();
    DBLookupComboBox2->SetListSource(&DS_Empresa);
    DBLookupComboBox2->SetKeyField(u"CODIGO_EMPRESA"_s);
    DBLookupComboBox2->SetListField(u"RAZAO_SOCIAL"_s);
    // Saved while the text still holds the filter marker. Once btnAdicionaClick has replaced the
    // marker, this copy is the way back to the unfiltered list.
    sqlDisponiveis_ = qryCreditoIndefinido.SQL().lines();
    b_baixar->SetEnabled(false);
    b_baixardetalhe->SetEnabled(false);
    // Both detail windows are created once with this form as owner and kept in global pointers.
    // The two detail buttons use those pointers without testing them, so the windows must exist
    // before the buttons can be clicked.
    F_Identificacao_Credito_Por_Titulo_Detalhe = vcl::createForm<TF_Identificacao_Credito_Por_Titulo_Detalhe>(this, this);
    F_Identificacao_Credito_Por_Cheque_Detalhe = vcl::createForm<TF_Identificacao_Credito_Por_Cheque_Detalhe>(this, this);
    // Saving stays disabled until ReabreAnexados finds at least one attached credit.
    SpeedButton3->SetEnabled(false);
}

void TF_Identificacao_Credito_Por_Titulo::FormShow(vcl::Component* Sender)
{
    fw::TF_Single_Form::FormShow(Sender);
    ComboBox1->SetItemIndex(0);
    PageControl1->SetActivePage(TabSheet1);
    ComboBox2->SetItemIndex(0);
    // Called directly so that the bank, agency and account fields are hidden and emptied to match
    // the first search kind, without relying on the index change to raise the event.
    ComboBox2Change(nullptr);
    // Zero in both keys means no document is loaded, and SpeedButton3Click refuses to settle in
    // that state.
    vSequencialCheque = 0;
    vSequencialTitulo = 0;
    edPesquisa->SetFocus();
}

void TF_Identificacao_Credito_Por_Titulo::FormDestroy(vcl::Component* Sender)
{
    qryCredito.Close();
    fw::TF_Single_Form::FormDestroy(Sender);
}

db::Connection& TF_Identificacao_Credito_Por_Titulo::Conexao() const
{
    return fw::Sessao().FindDatabase(u"Data_Base"_s)->ensureConnected();
}

// Returns 0 when no company is chosen, so callers can bind or pass the result without testing for
// null.
int64_t TF_Identificacao_Credito_Por_Titulo::CodigoEmpresa() const
{
    const rtl::Variant v = DBLookupComboBox2->KeyValue();
    return v.isNullOrEmpty() ? 0 : v.toInt64();
}

// ---- the credits

bool TF_Identificacao_Credito_Por_Titulo::ContaValida()
{
    const QString texto = Edit1->Text().trimmed();
    if (texto.isEmpty()) {
        lblNomeConta->SetCaption(u"< Todas >"_s);
        lblBanco->SetCaption(u"-"_s);
        lblAgencia->SetCaption(u"-"_s);
        sequencial_conta_corrente = 0;
        indiceConta_ = 0;
        return true;
    }
    // The number is looked up within the chosen company and only if the user has permission for
    // it, so a number that belongs to another company is reported as invalid.
    db::Query q(fw::Sessao(), u"Data_Base"_s);
    q.SQL().setText(u"/*PRG # 6746*/ SELECT C.sequencial_conta_corrente, C.numero_conta, C.nome nome_conta, C.codigo_indice, "
                    "B.codigo_banco, B.nome nome_banco, A.codigo_agencia, A.nome nome_agencia "
                    "FROM zorpa_fin.conta_corrente C, zorpa_fin.agencia A, zorpa_fin.banco B "
                    "WHERE C.numero_conta = :numero AND C.codigo_empresa = :empresa AND A.sequencial_agencia = C.sequencial_agencia "
                    "AND B.codigo_banco = A.codigo_banco AND ZORPA.PERMISSAO_EMPRESA(C.codigo_empresa) = 1"_s);
    q.ParamByName(u"numero"_s).setAsString(texto);
    q.ParamByName(u"empresa"_s).setAsInteger(int(CodigoEmpresa()));
    q.Open();
    if (q.Eof()) {
        // The -1 keeps a failed lookup apart from 0, which would otherwise widen the credit list
        // to all accounts.
        sequencial_conta_corrente = -1;
        lblNomeConta->SetCaption(u"-"_s);
        lblBanco->SetCaption(u"-"_s);
        lblAgencia->SetCaption(u"-"_s);
        application()->MessageDlg(u"Número de Conta Corrente Inválido !"_s, vcl::mtError, vcl::mbOK);
        Edit1->SetFocus();
        return false;
    }
    sequencial_conta_corrente = q.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsInteger();
    indiceConta_ = q.FieldByName(u"CODIGO_INDICE"_s).AsInteger();
    lblNomeConta->SetCaption(q.FieldByName(u"NOME_CONTA"_s).AsString());
    lblBanco->SetCaption(q.FieldByName(u"CODIGO_BANCO"_s).AsString() + u" - "_s + q.FieldByName(u"NOME_BANCO"_s).AsString());
    lblAgencia->SetCaption(q.FieldByName(u"CODIGO_AGENCIA"_s).AsString() + u" - "_s
                           + q.FieldByName(u"NOME_AGENCIA"_s).AsString());
    return true;
}

void TF_Identificacao_Credito_Por_Titulo::Edit1Exit(vcl::Component*)
{
    // ContaValida has already shown its message and moved the focus back, so the abort only has to
    // stop whatever was to follow.
    if (!ContaValida()) rtl::Abort();
}

void TF_Identificacao_Credito_Por_Titulo::Edit1KeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) b_conta->Click();
}

void TF_Identificacao_Credito_Por_Titulo::b_ContaClick(vcl::Component*)
{
    Edit1->SetFocus();
    if (!fw::F_PesquisaGlobal) return;
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    // The account number has to stay the first column: ResultField is 1, and the value that comes
    // back is written to Edit1 as an account number.
    q.SQL().setLines({u"SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\""_s,
                      u"  FROM zorpa_fin.conta_corrente c, zorpa_fin.agencia a"_s,
                      u" WHERE a.sequencial_agencia = c.sequencial_agencia AND c.codigo_empresa = :empresa"_s,
                      u"   AND UPPER(c.nome) LIKE :WordSearch ORDER BY c.nome"_s});
    q.ParamByName(u"empresa"_s).setAsInteger(int(CodigoEmpresa()));
    fw::F_PesquisaGlobal->ResultField = 1;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant v = fw::F_PesquisaGlobal->Open();
    if (v.isNullOrEmpty()) return;
    Edit1->SetText(v.toString());
    // Text set from code gets the same check as typed text, which fills in the name, bank and
    // agency at once.
    Edit1Exit(Edit1);
}

void TF_Identificacao_Credito_Por_Titulo::b_executaClick(vcl::Component*)
{
    // The account is checked again because changing the company does not trigger a check, and the
    // number may not exist in the new one.
    if (!ContaValida()) rtl::Abort();
    auto& q = qryCreditoIndefinido;
    q.Close();
    q.ParamByName(u"sequencial_conta_corrente"_s).setAsInteger(int(sequencial_conta_corrente));
    // The time of day is cut off, so 45123.6 becomes 45123.0 and both limits fall at the start of
    // their day.
    q.ParamByName(u"data_inicial"_s).setAsDateTime(std::floor(DevudeDateTimeEdit3->Date()));
    q.ParamByName(u"data_final"_s).setAsDateTime(std::floor(DevudeDateTimeEdit4->Date()));
    q.ParamByName(u"codigo_empresa"_s).setAsInteger(int(CodigoEmpresa()));
    q.Open();
    // The format is set after each opening, here and in btnAdicionaClick, since it is applied to
    // the field of the open query.
    q.FieldByName(u"VALOR"_s).setDisplayFormat(u",0.00"_s);
}

// Returns the credit ids to act on, or an empty vector when the query is closed or has no rows.
// Afterwards the selection is cleared, so the same rows are not taken again by the next click.
std::vector<int64_t> TF_Identificacao_Credito_Por_Titulo::Selecionados(vcl::DBGrid* grid, db::Query& q)
{
    std::vector<int64_t> r;
    if (!q.Active() || q.IsEmpty()) return r;
    QModelIndexList linhas = grid->view()->selectionModel() ? grid->view()->selectionModel()->selectedRows()
                                                            : QModelIndexList();
    // With one row selected, or none, the current record counts, so a button works without an
    // explicit selection. Qt reports a row here only when all its columns are selected.
    if (linhas.size() <= 1) {
        r.push_back(q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger());
    } else {
        const int atual = q.RecNo();
        for (const QModelIndex& i : linhas) {
            // View rows count from 0 and record numbers from 1, so row 4 is record 5. This
            // requires the view to show the rows in the order of the query. The current record is
            // put back after the loop.
            q.setRecNo(i.row() + 1);
            r.push_back(q.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger());
        }
        q.setRecNo(atual);
    }
    grid->view()->clearSelection();
    return r;
}

// Rereads the attached credits and everything derived from them: the limits, the save button and
// the total. VALOR_ABERTO comes back equal to VALOR, so amounts typed earlier return to the full
// open value whenever a credit is added or removed.
void TF_Identificacao_Credito_Por_Titulo::ReabreAnexados()
{
    qryCredito.Close();
    // The company is the single parameter here, because the attached query has no account or
    // period condition. Credits gathered under different accounts or periods can therefore stay
    // attached together.
    qryCredito.ParamByName(u"codigo_empresa"_s).setAsInteger(int(CodigoEmpresa()));
    qryCredito.Open();
    qryCredito.FieldByName(u"VALOR_ABERTO"_s).setDisplayFormat(u",0.00"_s);
    // Keeps the open value per credit id as the ceiling for qryCreditoBeforePost. It is rebuilt
    // from scratch so that a removed credit leaves no limit behind.
    abertoAnexado_.clear();
    for (qryCredito.First(); !qryCredito.Eof(); qryCredito.Next())
        abertoAnexado_[qryCredito.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger()] =
            qryCredito.FieldByName(u"VALOR"_s).AsFloat();
    qryCredito.First();
    SpeedButton3->SetEnabled(!qryCredito.IsEmpty());
    AtualizaTotalCreditos();
}

void TF_Identificacao_Credito_Por_Titulo::btnAdicionaClick(vcl::Component*)
{
    auto& q = qryCreditoIndefinido;
    if (!q.Active() || q.IsEmpty()) return;
    // When nothing is attached, list 1 may still hold ids from earlier use, and they would show up
    // as attached. Once there are attached rows it must not be cleared, as the new ids are added
    // to them.
    if (!qryCredito.Active() || qryCredito.IsEmpty()) fw::LimpaClausulaIn(1);
    // The ids travel as double, which holds whole numbers exactly up to 2 to the power of 53.
    for (int64_t id : Selecionados(DBGrid1, q)) fw::InsereClausulaIn(1, rtl::Variant(double(id)));
    ReabreAnexados();
    // From the first addition on, the attached credits leave the available list.
    fw::SubstituiTextoSQL(q, u"/*FILTRO*/"_s, kForaDosAnexados);
    // The list is reopened with the parameters b_executaClick bound last, so account and period
    // changes made since then take effect only on the next run of that query.
    q.Close();
    q.Open();
    q.FieldByName(u"VALOR"_s).setDisplayFormat(u",0.00"_s);
}

void TF_Identificacao_Credito_Por_Titulo::btnRemoveClick(vcl::Component*)
{
    if (!qryCredito.Active() || qryCredito.IsEmpty()) return;
    // An edit in progress is dropped rather than posted, so a bad amount cannot make
    // qryCreditoBeforePost block the removal.
    if (qryCredito.State() == db::DataSetState::Edit || qryCredito.State() == db::DataSetState::Insert) qryCredito.Cancel();
    // List 2 holds the ids to take off and is emptied first, or ids from the previous removal
    // would be taken off again.
    fw::LimpaClausulaIn(2);
    for (int64_t id : Selecionados(DBGrid2, qryCredito)) fw::InsereClausulaIn(2, rtl::Variant(double(id)));
    db::BindList nada;
    // Removes from list 1 whatever is also in list 2: with 10, 11 and 12 attached and 11 selected,
    // 10 and 12 remain. List 2 itself is left filled until the next removal.
    Conexao().execute(u"BEGIN DELETE FROM zorpa.clausula_in WHERE chave = 1 AND numero IN "
                      "(SELECT numero FROM zorpa.clausula_in WHERE chave = 2); END;"_s,
                      nada);
    auto& q = qryCreditoIndefinido;
    if (q.Active() && q.IsEmpty()) q.SQL().setLines(sqlDisponiveis_);
    q.Close();
    // The available list is run again with the filters now on screen, so a removed credit
    // reappears there only if it fits the current account and period.
    b_executaClick(nullptr);
    ReabreAnexados();
}

void TF_Identificacao_Credito_Por_Titulo::qryCreditoBeforePost(db::DataSet& d)
{
    const int64_t id = d.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger();
    const auto it = abertoAnexado_.find(id);
    const double novo = d.FieldByName(u"VALOR_ABERTO"_s).AsFloat();
    // Both sides are compared in whole cents, so binary rounding of a double cannot refuse an
    // amount equal to the limit: for 150.00 open, 150.00 passes and 150.01 is refused. A credit
    // with no recorded limit is refused too.
    if (it == abertoAnexado_.end() || creditid::centavos(novo) > creditid::centavos(it->second)) {
        application()->MessageDlg(u"O valor digitado é maior que o valor em aberto do crédito, favor corrigir."_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // Zero is accepted; only amounts below it are stopped.
    if (creditid::centavos(novo) < 0) {
        application()->MessageDlg(u"O valor a usar do crédito não pode ser negativo!"_s, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

void TF_Identificacao_Credito_Por_Titulo::qryCreditoAfterPost(db::DataSet&)
{
    AtualizaTotalCreditos();
}

void TF_Identificacao_Credito_Por_Titulo::AtualizaTotalCreditos()
{
    // Adding whole cents keeps the total exact: 100.10 and 50.25 are added as 10010 and 5025,
    // giving 15035. With the query closed or empty the total is zero.
    creditid::Centavos total = 0;
    if (qryCredito.Active() && !qryCredito.IsEmpty()) {
        const int atual = qryCredito.RecNo();
        for (qryCredito.First(); !qryCredito.Eof(); qryCredito.Next())
            total += creditid::centavos(qryCredito.FieldByName(u"VALOR_ABERTO"_s).AsFloat());
        // The loop moves the cursor of the query behind the grid, so the user's row is restored.
        qryCredito.setRecNo(atual);
    }
    lblTotalCreditos->SetCaption(dinheiro(total));
}

// ---- the title

void TF_Identificacao_Credito_Por_Titulo::edPesquisaChange(vcl::Component*)
{
    // Any text that is not blank enables the buttons; whether it names a title is found out in
    // CarregaTitulo.
    const bool texto = !edPesquisa->Text().trimmed().isEmpty();
    b_baixar->SetEnabled(texto);
    b_baixardetalhe->SetEnabled(texto);
}

void TF_Identificacao_Credito_Por_Titulo::edPesquisaKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) b_titulos->Click();
}

void TF_Identificacao_Credito_Por_Titulo::b_titulosClick(vcl::Component*)
{
    edPesquisa->SetFocus();
    if (!fw::F_PesquisaGlobal2) return;
    // Offers titles that are not settled, have a value other than zero and are approved, where a
    // missing approval state counts as approved. The text ends in AND because the shared
    // open-title condition is appended to it.
    const QString sql =
        u"SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Número Título\", "
        "T.NUMERO_TITULO_BANCO \"Número Título Banco\", T.VALOR \"Valor\", T.VALOR_RECEBIDO \"Valor Recebido\", "
        "T.CODIGO_CLIENTE \"Cliente\", C.RAZAO_SOCIAL \"Razão Social\", T.DATA_EMISSAO \"Data Emissão\", "
        "T.DATA_VENCIMENTO \"Data Vencimento\", T.DATA_VENCIMENTO_ORIGINAL \"Vencimento Original\" "
        "FROM ZORPA_FIN.TITULO_RECEBER T, ZORPA_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE (+) = T.CODIGO_CLIENTE "
        "AND T.DATA_BAIXA IS NULL AND T.VALOR <> 0 AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
        "AND ZORPA.PERMISSAO_EMPRESA(T.CODIGO_EMPRESA_LOCAL) = 1 AND "_s
        + creditid::condicaoTituloEmAberto(u"T"_s);
    fw::F_PesquisaGlobal2->FormatosColunas = {{u"Valor"_s, u",0.00"_s}, {u"Valor Recebido"_s, u",0.00"_s}};
    // The search box position plus one selects the result column: position 0, Chave, asks for
    // column 1, the title key. The first columns of the SELECT therefore have to follow the order
    // of the items in ComboBox1.
    const rtl::Variant v = fw::F_PesquisaGlobal2->Open(sql, ComboBox1->ItemIndex() + 1, 2, 1, fw::pgWordSearch);
    if (!v.isNullOrEmpty()) edPesquisa->SetText(v.toString());
}

// Finds the title and loads its figures, returning true only when documento is ready for use. A
// blank field returns false without a message; the other failures tell the user and put the focus
// back.
bool TF_Identificacao_Credito_Por_Titulo::CarregaTitulo()
{
    const QString texto = edPesquisa->Text().trimmed();
    if (texto.isEmpty()) return false;
    const int64_t titulo = creditid::localizaTitulo(Conexao(), ComboBox1->ItemIndex(), texto);
    if (titulo == 0) {
        application()->MessageDlg(u"Título não encontrado."_s, vcl::mtError, vcl::mbOK);
        edPesquisa->SetFocus();
        return false;
    }
    try {
        // If loading throws, the assignment does not take place, so documento and both keys keep
        // the previous document. indiceConta_ is the value ContaValida last stored, 0 for a blank
        // account.
        documento = creditid::carregaTituloPorTitulo(Conexao(), CodigoEmpresa(), titulo, Data_Base, indiceConta_);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        edPesquisa->SetFocus();
        return false;
    }
    // One key is set and the other zeroed, so a title and a cheque cannot both count as chosen.
    vSequencialTitulo = titulo;
    vSequencialCheque = 0;
    AtualizaDadosTitulo();
    return true;
}

void TF_Identificacao_Credito_Por_Titulo::AtualizaDadosTitulo()
{
    const creditid::Recebimento& r = documento.receita.valores;
    lblTitulo->SetCaption(documento.numero);
    lblVencimento->SetCaption(rtl::FormatDateTime(u"dd/mm/yyyy"_s, documento.vencimento));
    lblValorAberto->SetCaption(dinheiro(documento.abertoDia));
    lblValorBruto->SetCaption(dinheiro(r.bruto));
    // Increases are held in two parts, and discounts likewise, but shown as one figure: 5.00 and
    // 1.50 appear as 6.50.
    lblAcrescimo->SetCaption(dinheiro(r.acrescimo1 + r.acrescimo2));
    lblDesconto->SetCaption(dinheiro(r.desconto1 + r.desconto2));
    lblValorLiquido->SetCaption(dinheiro(r.liquido));
}

void TF_Identificacao_Credito_Por_Titulo::b_baixarClick(vcl::Component*)
{
    // Nothing is settled at this point. The document is loaded and the focus moves on to the
    // choice of credits; the settlement waits for SpeedButton3Click.
    if (CarregaTitulo()) DBLookupComboBox2->SetFocus();
}

void TF_Identificacao_Credito_Por_Titulo::b_baixardetalheClick(vcl::Component*)
{
    // The detail window is opened only after a successful load.
    if (CarregaTitulo()) F_Identificacao_Credito_Por_Titulo_Detalhe->Edita();
}

// ---- the cheque

void TF_Identificacao_Credito_Por_Titulo::PageControl1Change(vcl::Component*)
{
    // Only the cheque page is reset on entry; going back to the title page leaves its search text
    // as it was.
    if (PageControl1->ActivePage() != TabSheet2) return;
    ComboBox2->SetItemIndex(0);
    ComboBox2Change(nullptr);
    ComboBox2->SetFocus();
}

void TF_Identificacao_Credito_Por_Titulo::ComboBox2Change(vcl::Component*)
{
    // Bank, agency and account name a cheque only together with its number.
    const bool numero = ComboBox2->ItemIndex() == 1;
    // Text typed for one kind of search means nothing to another, so it is emptied on every
    // change, as are the bank fields even when they are hidden.
    ePesqCheque->SetText(QString());
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{lbBco, edBanco, lbAg, edAgencia, lbConta, edConta})
        c->SetVisible(numero);
    for (vcl::Edit* e : {edBanco, edAgencia, edConta}) e->SetText(QString());
}

void TF_Identificacao_Credito_Por_Titulo::ePesqChequeChange(vcl::Component*)
{
    const bool texto = !ePesqCheque->Text().trimmed().isEmpty();
    b_baixarCh->SetEnabled(texto);
    b_baixardetalheCh->SetEnabled(texto);
}

void TF_Identificacao_Credito_Por_Titulo::ePesqChequeKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) b_Cheque->Click();
}

void TF_Identificacao_Credito_Por_Titulo::b_ChequeClick(vcl::Component*)
{
    ePesqCheque->SetFocus();
    if (!fw::F_PesquisaGlobal2) return;
    // Only whole numbers of our own reach the text: the company and the base date.
    const QString data = rtl::FormatDateTime(u"dd/mm/yyyy"_s, Data_Base);
    // The first arg fills %1 with the company, the second fills both places of %2 with the date.
    // The calls bind to the literal before the plus sign, so the appended condition is not
    // searched for markers.
    const QString sql =
        u"SELECT C.SEQUENCIAL_CHEQUE_PRE \"Chave\", C.NUMERO_CHEQUE \"Cheque\", C.CODIGO_BARRA \"Código Barra\", "
        "C.CODIGO_BANCO \"Banco\", C.CODIGO_AGENCIA \"Agência\", C.NUMERO_CONTA \"Conta\", C.VALOR \"Valor\", "
        "C.VENCIMENTO \"Data Vencimento\", CL.RAZAO_SOCIAL \"Cliente\", "
        "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, TO_DATE('%2', 'DD/MM/YYYY')) \"Valor Aberto\", "
        "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO(C.SEQUENCIAL_CHEQUE_PRE, TO_DATE('%2', 'DD/MM/YYYY')) \"Valor Atualizado\" "
        "FROM ZORPA_FIN.CHEQUE_PRE C, ZORPA_FIN.CLIENTE CL WHERE CL.CODIGO_CLIENTE (+) = C.CODIGO_CLIENTE "
        "AND C.CODIGO_EMPRESA_LOCAL = %1 AND C.DATA_BAIXA IS NULL "
        "AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA_LOCAL) = 1 AND "_s.arg(CodigoEmpresa())
            .arg(data)
        + creditid::condicaoChequeEmAberto(u"C"_s);
    // Unlike the title search, this one asks for column 1, the cheque key, whatever the search
    // kind; the other values are then read from the chosen cheque by that key.
    const rtl::Variant v = fw::F_PesquisaGlobal2->Open(sql, 1, 2, 1, fw::pgWordSearch);
    if (v.isNullOrEmpty()) return;
    const auto campo = [&](const char* coluna) {
        const rtl::Variant c = fw::BuscaValorCampo(u"ZORPA_FIN.CHEQUE_PRE"_s, QString::fromLatin1(coluna),
                                                   u"SEQUENCIAL_CHEQUE_PRE"_s, QString(), v);
        // An empty column becomes an empty string, so a cheque without a bar code or bank simply
        // leaves the field blank.
        return c.isNullOrEmpty() ? QString() : c.toString();
    };
    // The fields are filled to suit the current search kind, so that CarregaCheque can find the
    // same cheque from what is on screen: number with bank, agency and account, or bar code, or
    // key.
    if (ComboBox2->ItemIndex() == 1) {
        ePesqCheque->SetText(campo("NUMERO_CHEQUE"));
        edBanco->SetText(campo("CODIGO_BANCO"));
        edAgencia->SetText(campo("CODIGO_AGENCIA"));
        edConta->SetText(campo("NUMERO_CONTA"));
    } else if (ComboBox2->ItemIndex() == 2) {
        ePesqCheque->SetText(campo("CODIGO_BARRA"));
    } else {
        ePesqCheque->SetText(v.toString());
    }
}

// The cheque counterpart of CarregaTitulo, with the same result and the same handling of load
// errors. It differs in limiting the lookup to the chosen company and in emptying the search field
// when nothing is found.
bool TF_Identificacao_Credito_Por_Titulo::CarregaCheque()
{
    if (ePesqCheque->Text().trimmed().isEmpty()) return false;
    const int64_t cheque = creditid::localizaCheque(Conexao(), CodigoEmpresa(), ComboBox2->ItemIndex(), ePesqCheque->Text(),
                                                    edBanco->Text(), edAgencia->Text(), edConta->Text());
    if (cheque == 0) {
        application()->MessageDlg(u"Cheque Inexistente nesta empresa!"_s, vcl::mtError, vcl::mbOK);
        ePesqCheque->SetText(QString());
        ePesqCheque->SetFocus();
        return false;
    }
    try {
        documento = creditid::carregaChequePorTitulo(Conexao(), CodigoEmpresa(), cheque, Data_Base);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        ePesqCheque->SetFocus();
        return false;
    }
    // Set only after a successful load, and the title key is zeroed, so this cheque replaces any
    // title loaded before.
    vSequencialCheque = cheque;
    vSequencialTitulo = 0;
    AtualizaDadosCheque();
    return true;
}

void TF_Identificacao_Credito_Por_Titulo::AtualizaDadosCheque()
{
    const creditid::Recebimento& r = documento.receita.valores;
    lblNumeroCheque->SetCaption(documento.numero);
    lblVencimentoCh->SetCaption(rtl::FormatDateTime(u"dd/mm/yyyy"_s, documento.vencimento));
    lblVrAbertoCh->SetCaption(dinheiro(documento.abertoDia));
    lblVrBrutoCh->SetCaption(dinheiro(r.bruto));
    lblVrAcrescimoCh->SetCaption(dinheiro(r.acrescimo1 + r.acrescimo2));
    lblVrDescontoCh->SetCaption(dinheiro(r.desconto1 + r.desconto2));
    lblVrLiquidoCh->SetCaption(dinheiro(r.liquido));
}

void TF_Identificacao_Credito_Por_Titulo::b_baixarChClick(vcl::Component*)
{
    if (CarregaCheque()) DBLookupComboBox2->SetFocus();
}

void TF_Identificacao_Credito_Por_Titulo::b_baixardetalheChClick(vcl::Component*)
{
    if (CarregaCheque()) F_Identificacao_Credito_Por_Cheque_Detalhe->Edita();
}

// ---- the settlement

void TF_Identificacao_Credito_Por_Titulo::SpeedButton3Click(vcl::Component*)
{
    if (!qryCredito.Active() || qryCredito.IsEmpty()) return;
    // Posting brings in an amount still being typed and runs qryCreditoBeforePost, so a refused
    // amount stops the settlement before anything is sent.
    if (qryCredito.State() == db::DataSetState::Edit || qryCredito.State() == db::DataSetState::Insert) qryCredito.Post();
    const bool cheque = PageControl1->ActivePage() == TabSheet2;
    const int64_t chave = cheque ? vSequencialCheque : vSequencialTitulo;
    // The key for the active page must be set and must agree with documento in kind and number. If
    // a title is loaded and the user then switches to the cheque page, vSequencialCheque is 0 and
    // the settlement is refused.
    if (chave == 0 || documento.cheque != cheque || documento.chave != chave) {
        application()->MessageDlg(cheque ? u"Nenhum cheque escolhido para a baixa!"_s
                                         : u"Nenhum título escolhido para a baixa!"_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The amounts are taken from VALOR_ABERTO, as typed, not from the full open value. They are
    // converted to cents here, the unit in which baixaPorTitulo receives them.
    std::vector<creditid::CreditoUsado> usados;
    const int atual = qryCredito.RecNo();
    for (qryCredito.First(); !qryCredito.Eof(); qryCredito.Next())
        usados.push_back({qryCredito.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).AsInteger(),
                          creditid::centavos(qryCredito.FieldByName(u"VALOR_ABERTO"_s).AsFloat())});
    qryCredito.setRecNo(atual);
    try {
        creditid::baixaPorTitulo(Conexao(), CodigoEmpresa(), documento, usados);
    } catch (const creditid::ErroCredito& e) {
        // The two sum messages are told apart by their text and shown as information, the rest as
        // errors. In both cases the abort comes before LimpaCampos, so the document and attached
        // credits stay on screen for correction.
        const bool soma = e.message() == creditid::kMsgSomaTitulo || e.message() == creditid::kMsgSomaCheque;
        application()->MessageDlg(e.message(), soma ? vcl::mtInformation : vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // What was settled, before the window is cleared for the next document.
    creditid::Centavos total = 0;
    for (const creditid::CreditoUsado& u : usados) total += u.valor;
    application()->MessageDlg(u"Baixa efetuada! %1 %2 baixado com %3 crédito(s), no total de %4."_s
                                  .arg(cheque ? u"Cheque"_s : u"Título"_s,
                                       cheque ? documento.numero + u" - "_s + documento.especie
                                              : documento.especie + u" - "_s + documento.numero)
                                  .arg(usados.size())
                                  .arg(creditid::formataValor(total)),
                              vcl::mtInformation, vcl::mbOK);
    LimpaCampos();
    // LimpaCampos has closed the attached query, so this brings the total on screen back to zero.
    AtualizaTotalCreditos();
}

// Returns the window to its state before a document was chosen, but keeps company, account and
// period so the next one can be settled from the same list. Search text is cleared on the active
// page only, the figures on both.
void TF_Identificacao_Credito_Por_Titulo::LimpaCampos()
{
    if (PageControl1->ActivePage() == TabSheet2) {
        ePesqCheque->SetText(QString());
        ComboBox2->SetFocus();
    } else {
        edPesquisa->SetText(QString());
        edPesquisa->SetFocus();
    }
    for (vcl::Label* l : {lblTitulo, lblVencimento, lblValorAberto, lblValorBruto, lblAcrescimo, lblDesconto, lblValorLiquido,
                          lblNumeroCheque, lblVencimentoCh, lblVrAbertoCh, lblVrBrutoCh, lblVrAcrescimoCh, lblVrDescontoCh,
                          lblVrLiquidoCh})
        l->SetCaption(QString());
    // The settled document is forgotten: choosing it again reloads its figures.
    documento = creditid::DocumentoPorTitulo{};
    vSequencialTitulo = 0;
    vSequencialCheque = 0;
    // The attached query is closed before its limits and list 1 are emptied, so no row stays on
    // screen without a limit to check it against.
    qryCredito.Close();
    abertoAnexado_.clear();
    fw::LimpaClausulaIn(1);
    qryCreditoIndefinido.Close();
    // Puts the filter marker back in the text, so that the next addition again finds a place for
    // its condition.
    qryCreditoIndefinido.SQL().setLines(sqlDisponiveis_);
    // Nothing is attached any more: "&Grava" waits for the next credits.
    SpeedButton3->SetEnabled(false);
    // Reads the credits afresh, so the list reflects the settlement just made.
    b_executaClick(nullptr);
}
