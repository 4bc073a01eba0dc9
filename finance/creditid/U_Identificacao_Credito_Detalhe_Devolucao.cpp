/*
 * Runs one refund entry as a modal exchange. Adiciona stores the connection, company and credit
 * key, resets the fields and shows the form. The exit handlers turn typed codes into descriptions
 * and the account's internal key, and the account, history and commitment buttons reuse those
 * handlers after a pick, so typed and picked codes take the same path. Grava gathers the fields
 * into a Devolucao for creditid::incluiDevolucao, and gravado_ carries the outcome back to
 * Adiciona. The handlers dereference conn_, which is null until Adiciona has run.
 */
#include "finance/creditid/U_Identificacao_Credito_Detalhe_Devolucao.h"

#include "framework/C_PesquisaGlobal.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Returns the first row of a statement whose bind is named :chave, or nullopt when there is no
// row. Callers read the values by position, so their column order must match the SELECT list.
std::optional<std::vector<rtl::Variant>> linha(db::Connection& conn, const QString& sql, const rtl::Variant& chave)
{
    db::BindList p{db::BindValue{u"chave"_s, chave}};
    auto c = conn.openCursor(sql, p);
    std::vector<rtl::Variant> l;
    if (!c->next(l)) return std::nullopt;
    return l;
}

// A database null becomes an empty string, so a missing description clears its label.
QString texto(const rtl::Variant& v) { return v.isNullOrEmpty() ? QString() : v.toString(); }

}  // namespace

// Each grid row keeps the edit in column 1, the looked-up text in columns 2 and 3 and the search
// button in column 4. Rows without a button let their text or edit span columns 1 to 3 where it
// can be long.
TF_Identificacao_Credito_Detalhe_Devolucao::TF_Identificacao_Credito_Detalhe_Devolucao(vcl::Component* owner)
    : fw::TF_DetailGrid2(owner, u"F_Identificacao_Credito_Detalhe_Devolucao"_s)
{
    using T = TF_Identificacao_Credito_Detalhe_Devolucao;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes Devolução Crédito"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
    B_Novo->SetEnabled(false);
    auto* painel = new QWidget(this);
    ClientLayout()->addWidget(painel);
    auto* g = new QGridLayout(painel);
    b.add(VCL_M(Label1), this).caption(u"Conta"_s).at(g, 0, 0);
    b.add(VCL_M(DBEdit3), this).onExit(&T::DBEdit3Exit).onKeyDown(&T::EditKeyDown).at(g, 0, 1);
    b.add(VCL_M(b_Conta), this).caption(u"..."_s).hint(u"Pesquisa contas correntes (F3)"_s).onClick(&T::b_ContaClick)
        .at(g, 0, 4);
    b.add(VCL_M(DBText3), this).at(g, 0, 2, 1, 2);
    b.add(VCL_M(Label2), this).caption(u"Banco"_s).at(g, 1, 0);
    b.add(VCL_M(DBText4), this).at(g, 1, 1, 1, 3);
    b.add(VCL_M(Label3), this).caption(u"Agência"_s).at(g, 2, 0);
    b.add(VCL_M(DBText6), this).at(g, 2, 1, 1, 3);
    b.add(VCL_M(Label4), this).caption(u"Histórico"_s).at(g, 3, 0);
    b.add(VCL_M(DBEdit5), this).onExit(&T::DBEdit5Exit).onKeyDown(&T::EditKeyDown).at(g, 3, 1);
    b.add(VCL_M(b_historico), this).caption(u"..."_s).hint(u"Pesquisa históricos bancários (F3)"_s)
        .onClick(&T::b_historicoClick).at(g, 3, 4);
    b.add(VCL_M(DBText1), this).at(g, 3, 2, 1, 2);
    b.add(VCL_M(Label5), this).caption(u"Espécie"_s).at(g, 4, 0);
    b.add(VCL_M(DBEdit6), this).onKeyDown(&T::EditKeyDown).at(g, 4, 1);
    b.add(VCL_M(b_especie), this).caption(u"..."_s).hint(u"Pesquisa espécies (F3)"_s).onClick(&T::b_especieClick)
        .at(g, 4, 4);
    b.add(VCL_M(Label6), this).caption(u"Documento"_s).at(g, 5, 0);
    b.add(VCL_M(DBEdit7), this).at(g, 5, 1);
    b.add(VCL_M(Label7), this).caption(u"Nominal"_s).at(g, 6, 0);
    b.add(VCL_M(DBEdit2), this).at(g, 6, 1, 1, 3);
    b.add(VCL_M(lbEmpenho), this).caption(u"Empenho"_s).at(g, 7, 0);
    b.add(VCL_M(DBEdtEmpenho), this).onExit(&T::DBEdtEmpenhoExit).onKeyDown(&T::EditKeyDown).at(g, 7, 1);
    b.add(VCL_M(b_empenho), this).caption(u"..."_s).hint(u"Pesquisa (F3)"_s).onClick(&T::b_empenhoClick).at(g, 7, 4);
    b.add(VCL_M(DBText2), this).at(g, 7, 2, 1, 2);
    b.add(VCL_M(Label8), this).caption(u"Data"_s).at(g, 8, 0);
    b.add(VCL_M(cxDBDateEdit1), this).at(g, 8, 1);
    b.add(VCL_M(Label9), this).caption(u"Valor"_s).at(g, 9, 0);
    b.add(VCL_M(DBEdit1), this).at(g, 9, 1);
    // The payee is typed in upper case, on the user's typing only (a signal of the edit, no event).
    QObject::connect(DBEdit2, &QLineEdit::textEdited, DBEdit2, [this](const QString& t) {
        // Setting the text moves the cursor to the end, so its position is put back. Typing b
        // between A and C gives AbC with the cursor at 2, and it stays at 2 in ABC. The guard
        // skips text that is already upper case.
        if (t != t.toUpper()) {
            const int cursor = DBEdit2->cursorPosition();
            DBEdit2->SetText(t.toUpper());
            DBEdit2->setCursorPosition(cursor);
        }
    });
    resize(560, 380);
}

void TF_Identificacao_Credito_Detalhe_Devolucao::FormCreate(vcl::Component* Sender)
{
    fw::TF_DetailGrid2::FormCreate(Sender);
    FirstTabField = DBEdit5;
}

void TF_Identificacao_Credito_Detalhe_Devolucao::FormShow(vcl::Component* Sender)
{
    FirstTabField = DBEdit5;
    fw::TF_DetailGrid2::FormShow(Sender);
    // The caption is chosen here, not in the constructor, because planoUnificado_ is only known
    // once Adiciona has stored it, and it may differ from one opening to the next.
    lbEmpenho->SetCaption(planoUnificado_ ? u"Conta Contábil"_s : u"Empenho"_s);
}

// The form can be opened repeatedly, so everything left from the previous refund is reset before
// it shows. The connection is kept as a pointer and must stay alive while the form is open.
bool TF_Identificacao_Credito_Detalhe_Devolucao::Adiciona(db::Connection& conn, int64_t idCredito, int64_t empresa,
                                                          const creditid::ContaCorrente& conta, bool planoContasUnificado,
                                                          double data)
{
    conn_ = &conn;
    idCredito_ = idCredito;
    empresa_ = empresa;
    planoUnificado_ = planoContasUnificado;
    // Cleared first, so closing the form without saving returns false even after an earlier
    // successful refund.
    gravado_ = false;
    MostraConta(conta);
    for (vcl::Edit* e : {DBEdit5, DBEdit6, DBEdit7, DBEdit2, DBEdtEmpenho, DBEdit1}) e->SetText(QString());
    DBText1->SetCaption(QString());
    DBText2->SetCaption(QString());
    // The whole part of a date value is the day, so the time is dropped: 45000.75 becomes 45000.
    cxDBDateEdit1->SetDate(std::floor(data));
    ShowModal();
    return gravado_;
}

// Keeps the account key and its labels in step. The number edit is rewritten when a number is
// given or when there is no account; a keyed account with a blank number leaves the edit as it is.
// A blank bank or agency code blanks its label instead of showing a lone dash.
void TF_Identificacao_Credito_Detalhe_Devolucao::MostraConta(const creditid::ContaCorrente& c)
{
    sequencial_conta_corrente = c.sequencial;
    if (!c.numero.isEmpty() || c.sequencial == 0) DBEdit3->SetText(c.numero);
    DBText3->SetCaption(c.nome);
    DBText4->SetCaption(c.banco.isEmpty() ? QString() : c.banco + u" - "_s + c.nomeBanco);
    DBText6->SetCaption(c.agencia.isEmpty() ? QString() : c.agencia + u" - "_s + c.nomeAgencia);
}

// A blank number is accepted and clears the account. An unknown one shows an error, returns the
// focus and aborts.
void TF_Identificacao_Credito_Detalhe_Devolucao::DBEdit3Exit(vcl::Component*)
{
    const QString numero = DBEdit3->Text().trimmed();
    if (numero.isEmpty()) {
        MostraConta({});
        return;
    }
    const auto conta = creditid::contaCorrentePorNumero(*conn_, empresa_, numero);
    if (!conta) {
        // The typed number stays; the account and its names are cleared.
        creditid::ContaCorrente vazia;
        // With the typed number but key 0, MostraConta keeps the text and drops the previous
        // account's key, so Grava cannot send an account that no longer matches the edit.
        vazia.numero = DBEdit3->Text();
        MostraConta(vazia);
        application()->MessageDlg(u"Número de Conta Corrente Inválido !"_s, vcl::mtError, vcl::mbOK);
        DBEdit3->SetFocus();
        rtl::Abort();
    }
    MostraConta(*conta);
}

// Leaving the history edit overwrites the species with the one tied to that history, replacing any
// species entered before. A code that is blank, not numeric or not found clears both the
// description and the species, without a message.
void TF_Identificacao_Credito_Detalhe_Devolucao::DBEdit5Exit(vcl::Component*)
{
    const QString codigo = DBEdit5->Text().trimmed();
    bool ok = false;
    const qlonglong h = codigo.toLongLong(&ok);
    const auto l = ok ? linha(*conn_,
                              u"/*PRG #8204*/ SELECT DESCRICAO, CODIGO_ESPECIE_MOVIMENTO FROM "
                                             "ZORPA_FIN.HISTORICO_BANCARIO WHERE CODIGO_HISTORICO_BANCARIO = :chave"_s,
                              rtl::Variant(h))
                      : std::nullopt;
    DBText1->SetCaption(l ? texto((*l)[0]) : QString());
    DBEdit6->SetText(l ? texto((*l)[1]) : QString());
}

// A blank, non-numeric or unknown code only clears the description. A code that is found must be
// active and enabled for finance; otherwise the error appears and the focus comes back, with the
// description still displayed. NVL makes a null flag count as 0, so it is refused too.
void TF_Identificacao_Credito_Detalhe_Devolucao::DBEdtEmpenhoExit(vcl::Component*)
{
    bool ok = false;
    const qlonglong codigo = DBEdtEmpenho->Text().trimmed().toLongLong(&ok);
    const auto l = ok ? linha(*conn_,
                              u"/*PRG #8204*/ SELECT NVL(ATIVO, 0), NVL(TIPO_EMPENHO_FINANCEIRO, 0), DESCRICAO "
                                             "FROM ZORPA_GER.EMPENHO WHERE CODIGO_EMPENHO = :chave"_s,
                              rtl::Variant(codigo))
                      : std::nullopt;
    DBText2->SetCaption(l ? texto((*l)[2]) : QString());
    if (!l) return;
    QString erro;
    // Being inactive is tested first, so a code failing both tests reports only that.
    if ((*l)[0].toInt64() == 0)
        erro = planoUnificado_ ? u"Conta contábil desativada !!"_s : u"Empenho desativado !!"_s;
    else if ((*l)[1].toInt64() == 0)
        erro = planoUnificado_ ? u"Conta contábil não ativada para Financeiro !!"_s
                               : u"Empenho não ativado para Financeiro !!"_s;
    if (erro.isEmpty()) return;
    application()->MessageDlg(erro, vcl::mtError, vcl::mbOK);
    DBEdtEmpenho->SetFocus();
    rtl::Abort();
}

// The account goes by the key that MostraConta stored, not by the number in the edit.
void TF_Identificacao_Credito_Detalhe_Devolucao::Grava()
{
    creditid::Devolucao d;
    d.conta = sequencial_conta_corrente;
    d.historico = DBEdit5->Text().trimmed().toLongLong();
    d.especie = DBEdit6->Text().trimmed();
    d.documento = DBEdit7->Text().trimmed();
    d.nominal = DBEdit2->Text().trimmed().toUpper();
    // A blank commitment leaves the field at its default instead of turning into code 0.
    if (!DBEdtEmpenho->Text().trimmed().isEmpty()) d.empenho = DBEdtEmpenho->Text().trimmed().toLongLong();
    d.data = cxDBDateEdit1->Date();
    bool ok = false;
    // The value is read in Brazilian format, so 1.234,56 gives 1234.56. Text that cannot be read
    // becomes 0 and is still passed on to incluiDevolucao.
    d.valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(DBEdit1->Text().trimmed(), &ok);
    if (!ok) d.valor = 0;
    try {
        creditid::incluiDevolucao(*conn_, idCredito_, d);
    } catch (const creditid::ErroCredito& e) {
        // A refusal is shown and the abort leaves before gravado_ is set, so Adiciona does not
        // report a saved refund.
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    gravado_ = true;
}

namespace {

// Opens the first-generation look-up on `linhas` with the company bound; the picked value or null.
rtl::Variant pesquisa(const QStringList& linhas, int resultado, bool palavras, int64_t empresa)
{
    // Without the shared search form the result is null, which callers treat like a search closed
    // with no pick.
    if (!fw::F_PesquisaGlobal) return rtl::Variant::null();
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().setLines(linhas);
    // The parameter is bound only if the statement has it; the history and species searches have
    // no :empresa.
    if (q.Params().FindParam(u"empresa"_s)) q.ParamByName(u"empresa"_s).setAsInteger(int(empresa));
    // Result columns count from 1: the history search passes 2 because its code is the second
    // column, after the description.
    fw::F_PesquisaGlobal->ResultField = resultado;
    fw::F_PesquisaGlobal->WordSearch = palavras;
    return fw::F_PesquisaGlobal->Open();
}

}  // namespace

// F3 clicks the button next to the edit, so keyboard and mouse run the same search. Other keys are
// left alone.
void TF_Identificacao_Credito_Detalhe_Devolucao::EditKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    if (Sender == DBEdit3) b_Conta->Click();
    if (Sender == DBEdit5 && b_historico->Enabled()) b_historico->Click();
    if (Sender == DBEdit6 && b_especie->Enabled()) b_especie->Click();
    if (Sender == DBEdtEmpenho && b_empenho->Enabled()) b_empenho->Click();
}

void TF_Identificacao_Credito_Detalhe_Devolucao::b_ContaClick(vcl::Component*)
{
    DBEdit3->SetFocus();
    // Only the company's accounts are offered, and an account whose active flag is null counts as
    // active.
    const rtl::Variant v = pesquisa({u"/*PRG #6358*/ SELECT c.numero_conta \"Conta\", c.nome \"Nome\", a.nome \"Agência\""_s,
                                     u"  FROM zorpa_fin.conta_corrente c, zorpa_fin.agencia a"_s,
                                     u" WHERE a.sequencial_agencia = c.sequencial_agencia AND c.codigo_empresa = :empresa"_s,
                                     u"   AND NVL(c.ativa, 1) = 1 AND UPPER(c.nome) LIKE :WordSearch ORDER BY c.nome"_s},
                                    1, true, empresa_);
    if (v.isNullOrEmpty()) return;
    DBEdit3->SetText(v.toString());
    // Run directly so the account key and labels follow the picked number.
    DBEdit3Exit(DBEdit3);
}

void TF_Identificacao_Credito_Detalhe_Devolucao::b_historicoClick(vcl::Component*)
{
    DBEdit5->SetFocus();
    // Offers only histories with a debit species that are neither transfers nor sources of
    // unidentified credits, since a refund takes money out of the account.
    const rtl::Variant v = pesquisa(
        {u"/*PRG # 8204*/ SELECT H.descricao \"Descrição\", H.codigo_historico_bancario \"Código\","_s,
         u"       H.codigo_especie_movimento \"Espécie Movimento\""_s,
         u"  FROM zorpa_fin.historico_bancario h, zorpa_fin.especie_movimento m"_s,
         u" WHERE m.codigo_especie_movimento = h.codigo_especie_movimento AND H.transferencia = 0"_s,
         u"   AND H.gera_credito_indefinido = 0 AND H.transferencia_automatica = 0 AND M.TIPO = 'D'"_s,
         u"   AND UPPER(H.descricao) LIKE :WordSearch ORDER BY H.descricao"_s},
        2, true, empresa_);
    if (v.isNullOrEmpty()) return;
    DBEdit5->SetText(v.toString());
    // Fills the description and also the species of the picked history.
    DBEdit5Exit(DBEdit5);
}

void TF_Identificacao_Credito_Detalhe_Devolucao::b_especieClick(vcl::Component*)
{
    DBEdit6->SetFocus();
    // This list has no :WordSearch filter, so word search is off. The species has no exit handler,
    // and the picked code is simply placed in the edit.
    const rtl::Variant v = pesquisa({u"/*PRG #8204*/ SELECT codigo_especie_movimento \"Espécie\", tipo \"Tipo\""_s,
                                     u"  FROM zorpa_fin.especie_movimento WHERE tipo = 'D' ORDER BY codigo_especie_movimento"_s},
                                    1, false, empresa_);
    if (v.isNullOrEmpty()) return;
    DBEdit6->SetText(v.toString());
}

void TF_Identificacao_Credito_Detalhe_Devolucao::b_empenhoClick(vcl::Component*)
{
    DBEdtEmpenho->SetFocus();
    // The base search is wrapped as X so that the ledger condition can be appended as an outer
    // WHERE on the quoted column alias.
    QStringList sql{u"/*PRG #8204*/ SELECT X.* FROM (SELECT e.codigo_empenho \"Código\", e.descricao \"Descrição\""_s,
                    u"  FROM zorpa_ger.empenho e WHERE UPPER(e.descricao) LIKE :WordSearch AND e.ativo = 1"_s,
                    u"   AND e.tipo_empenho_financeiro = 1) X"_s};
    // With the unified chart the commitment is a last-level ledger account of the company.
    if (planoUnificado_)
        sql << u" WHERE EXISTS (SELECT 1 FROM zorpa_fis.conta_contabil cc WHERE cc.conta = X.\"Código\""_s
            << u"   AND (cc.codigo_empresa = :empresa OR cc.codigo_empresa IN (SELECT f.codigo_empresa"_s
            << u"        FROM zorpa_fis.filial f WHERE f.codigo_empresa_filial = :empresa))"_s
            << u"   AND zorpa_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0)"_s;
    const rtl::Variant v = pesquisa(sql, 1, true, empresa_);
    if (v.isNullOrEmpty()) return;
    DBEdtEmpenho->SetText(v.toString());
    DBEdtEmpenhoExit(DBEdtEmpenho);
}
