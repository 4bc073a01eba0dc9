// The "Cheques" page: pre-dated cheques settled against the credit, named by
// key, by number with bank, agency and account, or by bar code.

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/creditid/U_Identificacao_Credito_Cheque.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

// Lays the page out on a grid of twelve columns, 0 to 11: search fields in row 0, the list across
// row 1 and its buttons in row 2. The closing call to ComboBox2Change touches the search box and
// the bank, agency and account fields, so it has to stay after their creation.
void TF_Identificacao_Credito_Detalhe::MontaCheques(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsCheques), PageControl1, u"Cheques"_s);
    auto* g = new QGridLayout(tsCheques);
    b.add(VCL_M(ComboBox2), tsCheques)
        .items({u"Chave"_s, u"Numero Cheque"_s, u"Código Barra"_s})
        .onChange(&T::ComboBox2Change)
        .at(g, 0, 0);
    auto* busca = new QHBoxLayout;
    g->addLayout(busca, 0, 1);
    b.add(VCL_M(ePesqCheque), tsCheques).onChange(&T::ePesqChequeChange).onKeyDown(&T::ePesqChequeKeyDown).in(busca, 1);
    b.add(VCL_M(b_Cheque), tsCheques).caption(u"..."_s).hint(u"Pesquisa cheques (F3)"_s).onClick(&T::b_ChequeClick)
        .in(busca);
    b.add(VCL_M(lbChBanco), tsCheques).caption(u"Bco"_s).at(g, 0, 2);
    b.add(VCL_M(edBanco), tsCheques).at(g, 0, 3);
    b.add(VCL_M(lbChAgencia), tsCheques).caption(u"Ag."_s).at(g, 0, 4);
    b.add(VCL_M(edAgencia), tsCheques).at(g, 0, 5);
    b.add(VCL_M(lbChConta), tsCheques).caption(u"Conta"_s).at(g, 0, 6);
    b.add(VCL_M(edConta), tsCheques).at(g, 0, 7);
    // Both settle buttons start disabled because the search box starts empty; ePesqChequeChange
    // enables them.
    b.add(VCL_M(b_baixarCh), tsCheques).caption(u"&Baixar"_s).disabled().onClick(&T::b_baixarChClick).at(g, 0, 8);
    b.add(VCL_M(b_baixardetalheCh), tsCheques).caption(u"Baixar(&Detalhes)"_s).disabled()
        .onClick(&T::b_baixardetalheChClick).at(g, 0, 9);
    b.add(VCL_M(Label13), tsCheques).caption(u"&Data Identificação"_s).at(g, 0, 10);
    b.add(VCL_M(cxDateEdit2), tsCheques).at(g, 0, 11);
    // Lists the cheque movements tied to one bank movement. NVL matters in the sums because in
    // Oracle a null operand makes the whole sum null: a null ACRESCIMO1 with an ACRESCIMO2 of 5
    // gives 5. The outer join keeps a cheque whose client has no match, with the other columns
    // still filled.
    b.query(VCL_M(Q_Cheque))
        .sql({u"SELECT M.SEQUENCIAL_CHEQUE_PRE, C.NUMERO_CHEQUE, C.CODIGO_ESPECIE, C.CODIGO_BANCO, C.CODIGO_AGENCIA,"_s,
              u"       C.NUMERO_CONTA, CL.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL CLIENTE, M.DATA, M.VALOR_BRUTO,"_s,
              u"       NVL(M.ACRESCIMO1,0) + NVL(M.ACRESCIMO2,0) ACRESCIMOS,"_s,
              u"       NVL(M.DESCONTO1,0) + NVL(M.DESCONTO2,0) DESCONTOS, M.VALOR_LIQUIDO"_s,
              u"  FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE M, ZORPA_FIN.CHEQUE_PRE C, ZORPA_FIN.CLIENTE CL"_s,
              u" WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :sequencial_movimento_bancario"_s,
              u"   AND C.SEQUENCIAL_CHEQUE_PRE = M.SEQUENCIAL_CHEQUE_PRE"_s,
              u"   AND CL.CODIGO_CLIENTE (+) = C.CODIGO_CLIENTE"_s,
              u" ORDER BY M.SEQUENCIAL_CHEQUE_PRE"_s});
    b.source(VCL_M(DS_Cheque), Q_Cheque);
    b.add(VCL_M(DBGrid2), tsCheques, vcl::GridKind::Grid).source(DS_Cheque).onDblClick(&T::b_ModificaChClick)
        .at(g, 1, 0, 1, 12);
    b.add(VCL_M(b_ModificaCh), tsCheques).caption(u"Modifica"_s).onClick(&T::b_ModificaChClick).at(g, 2, 10);
    b.add(VCL_M(b_ExcluiCh), tsCheques).caption(u"Exclui"_s).onClick(&T::b_ExcluiChClick).at(g, 2, 11);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    for (const Coluna& c : {Coluna{"SEQUENCIAL_CHEQUE_PRE", "Chave"}, Coluna{"NUMERO_CHEQUE", "Cheque"},
                            Coluna{"CODIGO_ESPECIE", "Espécie"}, Coluna{"CLIENTE", "Cliente"}, Coluna{"VALOR_BRUTO", "Bruto"},
                            Coluna{"ACRESCIMOS", "Acréscimos"}, Coluna{"DESCONTOS", "Descontos"},
                            Coluna{"VALOR_LIQUIDO", "Líquido"}})
        b.column(DBGrid2, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid2->SetReadOnly(true);
    ComboBox2->SetItemIndex(0);
    ComboBox2Change(nullptr);
}

// Reloads the settled cheques for the current bank movement. The query is closed before its
// parameter changes, and a missing movement is bound as 0. The display formats are applied after
// Open, once the result's fields can be looked up.
void TF_Identificacao_Credito_Detalhe::AbreCheques()
{
    Q_Cheque.Close();
    Q_Cheque.ParamByName(u"sequencial_movimento_bancario"_s).setAsFloat(movimento_.isNullOrEmpty() ? 0 : movimento_.toDouble());
    Q_Cheque.Open();
    for (const char* f : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        Q_Cheque.FieldByName(QString::fromLatin1(f)).setDisplayFormat(u"##,###,###,##0.00"_s);
}

void TF_Identificacao_Credito_Detalhe::ComboBox2Change(vcl::Component*)
{
    // Bank, agency and account name a cheque only together with its number.
    const bool numero = ComboBox2->ItemIndex() == 1;
    // The text is cleared on every mode change, so a key typed in one mode is not searched as a
    // number or bar code in another.
    ePesqCheque->SetText(QString());
    for (vcl::Control* c : std::initializer_list<vcl::Control*>{lbChBanco, edBanco, lbChAgencia, edAgencia, lbChConta, edConta})
        c->SetVisible(numero);
    // LocalizaCheque passes these three fields in every mode, so hiding them is not enough: a bank
    // left over from a search by number would still reach the lookup.
    for (vcl::Edit* e : {edBanco, edAgencia, edConta}) e->SetText(QString());
}

// A text of blanks counts as empty, the same test LocalizaCheque applies before searching.
void TF_Identificacao_Credito_Detalhe::ePesqChequeChange(vcl::Component*)
{
    const bool preenchido = !ePesqCheque->Text().trimmed().isEmpty();
    b_baixarCh->SetEnabled(preenchido);
    b_baixardetalheCh->SetEnabled(preenchido);
}

// Turns the search fields into a cheque key, with the combo's index telling the lookup how to read
// the text: 0 for key, 1 for number, 2 for bar code. A result of 0 means there is nothing to
// settle, either because the box was blank, which is silent, or because no cheque matched, which
// shows a message and clears the box.
int64_t TF_Identificacao_Credito_Detalhe::LocalizaCheque()
{
    if (ePesqCheque->Text().trimmed().isEmpty()) return 0;
    const int64_t cheque = creditid::localizaCheque(Conexao(), lista_->CodigoEmpresa(), ComboBox2->ItemIndex(),
                                                    ePesqCheque->Text(), edBanco->Text(), edAgencia->Text(), edConta->Text());
    if (cheque == 0) {
        application()->MessageDlg(u"Cheque Inexistente nesta empresa!"_s, vcl::mtError, vcl::mbOK);
        ePesqCheque->SetText(QString());
        ePesqCheque->SetFocus();
    }
    return cheque;
}

// Common path of both settle buttons: find the cheque, obtain a proposal for the chosen date, then
// let the cheque dialog save it. The tag decides whether that dialog appears: 1 saves at once, 0
// shows it.
void TF_Identificacao_Credito_Detalhe::BaixaCheque(int tag)
{
    const int64_t cheque = LocalizaCheque();
    if (cheque == 0) return;
    // The dialog is created on first use and then reused, so the company and the tag have to be
    // set again before each settlement.
    if (!F_Identificacao_Credito_Cheque) F_Identificacao_Credito_Cheque = vcl::createForm<TF_Identificacao_Credito_Cheque>(this);
    // The company must be set before Baixa, which loads the default accounts for it.
    F_Identificacao_Credito_Cheque->DefineEmpresa(lista_->CodigoEmpresa());
    const double data = std::floor(cxDateEdit2->Date());
    creditid::ReceitaTitulo proposta;
    try {
        proposta = creditid::propostaBaixaCheque(Conexao(), id_, cheque, data);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        // The field to correct is chosen by how the message begins, so rewording that error would
        // send the focus to the cheque box instead of the date.
        if (e.message().startsWith(u"Data da Identificação"_s))
            cxDateEdit2->SetFocus();
        else
            ePesqCheque->SetFocus();
        AtualizaValorPendente();
        return;
    }
    // Baixa reads Tag to choose between showing and saving, so it has to be set before the call.
    F_Identificacao_Credito_Cheque->Tag = tag;
    // The search text is cleared only after a save; a refused or cancelled settlement leaves it in
    // place for another try.
    if (F_Identificacao_Credito_Cheque->Baixa(Conexao(), id_, cheque, data, proposta,
                                              creditid::linhasCheque(Conexao(), cheque, data)))
        ePesqCheque->SetText(QString());
    ePesqCheque->SetFocus();
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_baixarChClick(vcl::Component*)
{
    BaixaCheque(1);
}

void TF_Identificacao_Credito_Detalhe::b_baixardetalheChClick(vcl::Component*)
{
    BaixaCheque(0);
}

void TF_Identificacao_Credito_Detalhe::b_ExcluiChClick(vcl::Component*)
{
    if (!Q_Cheque.Active() || Q_Cheque.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    // The key comes from the row under the cursor and, together with the credit's id, names the
    // settlement to remove.
    const int64_t cheque = Q_Cheque.FieldByName(u"SEQUENCIAL_CHEQUE_PRE"_s).AsInteger();
    Executa([&] { creditid::excluiBaixaCheque(Conexao(), id_, cheque); });
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::ePesqChequeKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    // Going through the button's Click makes F3 run the same search as the mouse.
    if (Key == vcl::VK_F3) b_Cheque->Click();
}

// Opens the global search over the cheques of the list's company and currency that have no
// settlement date, then copies the chosen one into the search fields in the form the current mode
// expects.
void TF_Identificacao_Credito_Detalhe::b_ChequeClick(vcl::Component*)
{
    ePesqCheque->SetFocus();
    if (!fw::F_PesquisaGlobal2) return;
    // Only values of our own reach the text: the company and the currency as whole numbers, the credit's date.
    const QString data = rtl::FormatDateTime(u"dd/mm/yyyy"_s, std::floor(dataCredito_));
    // QString::arg fills the lowest-numbered marker first, wherever it stands: company into %1,
    // currency into %2 and the date into both places of %3. The order of the arg calls must follow
    // those numbers. The open-cheque condition is appended after the substitution, so its text is
    // not scanned for markers.
    const QString sql =
        u"SELECT C.SEQUENCIAL_CHEQUE_PRE \"Chave\", C.NUMERO_CHEQUE \"Cheque\", C.CODIGO_BARRA \"Código Barra\", "
        "C.CODIGO_BANCO \"Banco\", C.CODIGO_AGENCIA \"Agência\", C.NUMERO_CONTA \"Conta\", I.CIFRA \"Moeda\", "
        "C.VALOR \"Valor\", C.VENCIMENTO \"Data Vencimento\", CL.RAZAO_SOCIAL \"Cliente\", "
        "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO(C.SEQUENCIAL_CHEQUE_PRE, TO_DATE('%3', 'DD/MM/YYYY')) \"Valor Aberto\", "
        "ZORPA_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO(C.SEQUENCIAL_CHEQUE_PRE, TO_DATE('%3', 'DD/MM/YYYY')) \"Valor Atualizado\" "
        "FROM ZORPA_FIN.CHEQUE_PRE C, ZORPA_FIN.CLIENTE CL, ZORPA_FIN.INDICE I "
        "WHERE CL.CODIGO_CLIENTE (+) = C.CODIGO_CLIENTE AND I.CODIGO_INDICE (+) = C.CODIGO_INDICE "
        "AND C.CODIGO_EMPRESA_LOCAL = %1 AND C.DATA_BAIXA IS NULL AND C.CODIGO_INDICE = %2 "
        "AND ZORPA.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA_LOCAL) = 1 AND "_s.arg(lista_->CodigoEmpresa())
            .arg(lista_->indice_conta)
            .arg(data)
        + creditid::condicaoChequeEmAberto(u"C"_s);
    const rtl::Variant v = fw::F_PesquisaGlobal2->Open(sql, 1, 2, 1, fw::pgWordSearch);
    // Reads one column of the chosen cheque by its key, with null turned into empty text. It is
    // called only in the branches below where v holds a key.
    const auto campo = [&](const char* coluna) {
        const rtl::Variant c = fw::BuscaValorCampo(u"ZORPA_FIN.CHEQUE_PRE"_s, QString::fromLatin1(coluna),
                                                   u"SEQUENCIAL_CHEQUE_PRE"_s, QString(), v);
        return c.isNullOrEmpty() ? QString() : c.toString();
    };
    // A search that returns no key also clears whatever had been typed before it.
    if (v.isNullOrEmpty()) {
        ePesqCheque->SetText(QString());
        for (vcl::Edit* e : {edBanco, edAgencia, edConta}) e->SetText(QString());
    } else if (ComboBox2->ItemIndex() == 1) {
        // In number mode all four fields are filled, since LocalizaCheque searches by number
        // together with bank, agency and account.
        ePesqCheque->SetText(campo("NUMERO_CHEQUE"));
        edBanco->SetText(campo("CODIGO_BANCO"));
        edAgencia->SetText(campo("CODIGO_AGENCIA"));
        edConta->SetText(campo("NUMERO_CONTA"));
    } else if (ComboBox2->ItemIndex() == 2) {
        ePesqCheque->SetText(campo("CODIGO_BARRA"));
    } else {
        // In key mode the search result is itself the key, so no further read is needed.
        ePesqCheque->SetText(v.toString());
    }
}

// Changes the accounts of an existing settlement, from the button or a double click on the list.
// It reuses the settlement dialog but enters through AlteraContas instead of Baixa, handing it the
// function that writes the change.
void TF_Identificacao_Credito_Detalhe::b_ModificaChClick(vcl::Component*)
{
    if (!Q_Cheque.Active() || Q_Cheque.IsEmpty()) return;
    if (!F_Identificacao_Credito_Cheque) F_Identificacao_Credito_Cheque = vcl::createForm<TF_Identificacao_Credito_Cheque>(this);
    F_Identificacao_Credito_Cheque->DefineEmpresa(lista_->CodigoEmpresa());
    const int64_t cheque = Q_Cheque.FieldByName(u"SEQUENCIAL_CHEQUE_PRE"_s).AsInteger();
    creditid::ReceitaTitulo atual;
    // If the stored settlement cannot be read, the method stops here, so the dialog is not opened
    // with an empty record.
    if (!Executa([&] { atual = creditid::receitaBaixaCheque(Conexao(), id_, cheque); })) return;
    // The document lines are taken at the credit's own date, not at the date typed on the page as
    // in BaixaCheque.
    const creditid::LinhasDocumento linhas = creditid::linhasCheque(Conexao(), cheque, dataCredito_, false);
    F_Identificacao_Credito_Cheque->lbCheque->SetCaption(u"Cheque: "_s + linhas.documento);
    F_Identificacao_Credito_Cheque->MostraLinhas(linhas);
    // The function captures the local cheque key by reference, so it may be called only while this
    // method is still running.
    F_Identificacao_Credito_Cheque->AlteraContas(atual, u"Alteração das contas da baixa"_s, [&](const creditid::ReceitaTitulo& r) {
        creditid::alteraContasBaixaCheque(Conexao(), id_, cheque, r);
    });
    AtualizaValorPendente();
}
