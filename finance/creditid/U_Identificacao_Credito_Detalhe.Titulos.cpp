// The "Títulos" page: receivable titles settled against the credit.

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "finance/creditid/U_Identificacao_Credito_Titulo.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Settles receivable titles against the open credit and lists, changes or removes those
// settlements. The user types or searches for a title, and TituloPesquisado turns the text and the
// search kind in ComboBox1 into a title id. The direct button settles it at once through
// creditid::baixaTitulo, while the detailed one first gets a proposal and lets the user edit it in
// the title dialog. Both use id_ and the identification date in cxDateEdit1, and end by refreshing
// the pages and the pending amount.
void TF_Identificacao_Credito_Detalhe::MontaTitulos(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsTitulos), PageControl1, u"Títulos"_s);
    auto* g = new QGridLayout(tsTitulos);
    // The item order matters: the index is passed to creditid::localizaTitulo and also chooses the
    // result column in b_titulosClick.
    b.add(VCL_M(ComboBox1), tsTitulos).items({u"Chave"_s, u"Número Título"_s, u"Código Barras"_s}).at(g, 0, 0);
    auto* busca = new QHBoxLayout;
    g->addLayout(busca, 0, 1);
    b.add(VCL_M(edPesquisa), tsTitulos).onChange(&T::edPesquisaChange).onKeyDown(&T::edPesquisaKeyDown).in(busca, 1);
    b.add(VCL_M(b_titulos), tsTitulos).caption(u"..."_s).hint(u"Pesquisa títulos (F3)"_s).onClick(&T::b_titulosClick)
        .in(busca);
    // Both settlement buttons start disabled; edPesquisaChange enables them once there is text.
    b.add(VCL_M(b_baixar), tsTitulos).caption(u"&Baixar"_s).disabled().onClick(&T::b_baixarClick).at(g, 0, 2);
    b.add(VCL_M(b_baixardetalhe), tsTitulos).caption(u"Baixar(&Detalhes)"_s).disabled()
        .onClick(&T::b_baixardetalheClick).at(g, 0, 3);
    b.add(VCL_M(Label12), tsTitulos).caption(u"Data Identificação"_s).at(g, 0, 4);
    b.add(VCL_M(cxDateEdit1), tsTitulos).at(g, 0, 5);
    // Joining through CREDITO_IDENTIFICADO limits the movement's receipts to those linked to this
    // credit. NVL keeps a sum from turning null when one part is missing: an ACRESCIMO1 of 5 with
    // a null ACRESCIMO2 gives 5.
    b.query(VCL_M(Q_Titulo))
        .sql({u"SELECT R.ID_RECEBIMENTO_TITULO, X.ID_CREDITO_IDENTIFICADO, T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO,"_s,
              u"       T.CODIGO_ESPECIE, SUBSTR(ZORPA_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) FAVORECIDO,"_s,
              u"       "_s + creditid::colunaOrdemVenda(u"T"_s) + u" ORDEM_VENDA,"_s,
              u"       R.VALOR_BRUTO, NVL(R.ACRESCIMO1,0) + NVL(R.ACRESCIMO2,0) ACRESCIMOS,"_s,
              u"       NVL(R.DESCONTO1,0) + NVL(R.DESCONTO2,0) DESCONTOS, R.VALOR_LIQUIDO"_s,
              u"  FROM ZORPA_FIN.RECEBIMENTO_TITULO R, ZORPA_FIN.CREDITO_IDENTIFICADO X, ZORPA_FIN.TITULO_RECEBER T"_s,
              u" WHERE R.SEQUENCIAL_MOVIMENTO_BANCARIO = :sequencial_movimento_bancario"_s,
              u"   AND X.ID_RECEBIMENTO_TITULO = R.ID_RECEBIMENTO_TITULO AND X.ID_CREDITO_INDEFINIDO = :id_credito"_s,
              u"   AND T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER"_s,
              u" ORDER BY R.ID_RECEBIMENTO_TITULO"_s});
    b.source(VCL_M(DS_Titulo), Q_Titulo);
    b.add(VCL_M(DBGrid1), tsTitulos, vcl::GridKind::Grid).source(DS_Titulo).onDblClick(&T::b_modificaClick)
        .at(g, 1, 0, 1, 6);
    b.add(VCL_M(b_modifica), tsTitulos).caption(u"Modifica"_s).onClick(&T::b_modificaClick).at(g, 2, 4);
    b.add(VCL_M(b_exclui), tsTitulos).caption(u"Exclui"_s).onClick(&T::b_excluiClick).at(g, 2, 5);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    // ORDEM_VENDA must stay third: NovoCredito and AbreCredito show or hide it by position, as
    // Columns(2) counted from zero.
    for (const Coluna& c : {Coluna{"SEQUENCIAL_TITULO_RECEBER", "Chave"}, Coluna{"NUMERO_TITULO", "Título"},
                            Coluna{"ORDEM_VENDA", "Ordem Venda"}, Coluna{"CODIGO_ESPECIE", "Espécie"}, Coluna{"FAVORECIDO", "Cliente"}, Coluna{"VALOR_BRUTO", "Bruto"},
                            Coluna{"ACRESCIMOS", "Acréscimos"}, Coluna{"DESCONTOS", "Descontos"},
                            Coluna{"VALOR_LIQUIDO", "Líquido"}})
        b.column(DBGrid1, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid1->SetReadOnly(true);
}

void TF_Identificacao_Credito_Detalhe::AbreTitulos()
{
    Q_Titulo.Close();
    // A null bank movement is bound as 0 instead of being converted. The ids travel as doubles,
    // which hold whole numbers exactly up to 2^53.
    Q_Titulo.ParamByName(u"sequencial_movimento_bancario"_s).setAsFloat(movimento_.isNullOrEmpty() ? 0 : movimento_.toDouble());
    Q_Titulo.ParamByName(u"id_credito"_s).setAsFloat(double(id_));
    Q_Titulo.Open();
    for (const char* f : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        Q_Titulo.FieldByName(QString::fromLatin1(f)).setDisplayFormat(u"##,###,##0.00"_s);
}

// Text made only of spaces counts as empty, matching the trimmed checks in the two settlement
// handlers.
void TF_Identificacao_Credito_Detalhe::edPesquisaChange(vcl::Component*)
{
    b_baixar->SetEnabled(!edPesquisa->Text().trimmed().isEmpty());
    b_baixardetalhe->SetEnabled(!edPesquisa->Text().trimmed().isEmpty());
}

int64_t TF_Identificacao_Credito_Detalhe::TituloPesquisado() const
{
    return creditid::localizaTitulo(Conexao(), ComboBox1->ItemIndex(), edPesquisa->Text());
}

// Settles in two steps: propostaBaixaTitulo works out a proposal for the request, then the dialog
// shows it with the title's lines. A refused proposal is reported and the method leaves with the
// typed text in place, so the user can correct it.
void TF_Identificacao_Credito_Detalhe::b_baixardetalheClick(vcl::Component*)
{
    if (edPesquisa->Text().trimmed().isEmpty()) return;
    if (!F_Identificacao_Credito_Titulo) F_Identificacao_Credito_Titulo = vcl::createForm<TF_Identificacao_Credito_Titulo>(this);
    // The dialog is shared with b_modificaClick and kept between uses, so the company is set again
    // before each use.
    F_Identificacao_Credito_Titulo->DefineEmpresa(lista_->CodigoEmpresa());
    creditid::PedidoBaixaTitulo p;
    p.idCredito = id_;
    p.titulo = TituloPesquisado();
    p.dataIdentificacao = cxDateEdit1->Date();
    // The detailed settlement checks the customer named on the credit, not the titles already linked.
    p.verificaRede = false;
    p.detalhado = true;
    if (!edCliente->Text().trimmed().isEmpty()) p.cliente = edCliente->Text().trimmed().toLongLong();
    creditid::ReceitaTitulo proposta;
    try {
        proposta = creditid::propostaBaixaTitulo(Conexao(), p);
    } catch (const creditid::ErroCredito& e) {
        application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
        edPesquisa->SetFocus();
        return;
    }
    // The search text is cleared only when the dialog reports a settlement; after a cancel it
    // stays for another try. The refresh below runs either way.
    if (F_Identificacao_Credito_Titulo->Baixa(Conexao(), p, proposta,
                                              creditid::linhasTitulo(Conexao(), id_, p.titulo, p.dataIdentificacao)))
        edPesquisa->SetText(QString());
    AtualizaValorPendente();
}

// Tries the settlement at most twice. If the first attempt fails because the title belongs to
// another company and the user agrees to move it, the same request is sent again with
// moverEmpresaLocal set. Any other ErroCredito, or a second failure, is shown and ends the attempt
// with the text kept.
void TF_Identificacao_Credito_Detalhe::b_baixarClick(vcl::Component*)
{
    const QString texto = edPesquisa->Text().trimmed();
    if (texto.isEmpty()) return;
    const int64_t titulo = TituloPesquisado();
    creditid::PedidoBaixaTitulo p;
    p.idCredito = id_;
    p.titulo = titulo;
    p.dataIdentificacao = cxDateEdit1->Date();
    if (!edCliente->Text().trimmed().isEmpty()) p.cliente = edCliente->Text().trimmed().toLongLong();
    bool perguntou = false;
    // The company case is recognised by the opening words of the error message, so rewording that
    // message in creditid would turn the question into a plain error.
    for (;;) {
        try {
            creditid::baixaTitulo(Conexao(), p);
            break;
        } catch (const creditid::ErroCredito& e) {
            // A title of another company: the user decides whether it moves to the account's company.
            if (!perguntou && e.message().startsWith(u"O Título não pertence"_s)) {
                // Set before asking, so that the same message on the retry goes to the error
                // branch instead of asking forever.
                perguntou = true;
                if (application()->MessageDlg(e.message(), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes) {
                    AtualizaValorPendente();
                    return;
                }
                p.moverEmpresaLocal = true;
                continue;
            }
            application()->MessageDlg(e.message(), vcl::mtError, vcl::mbOK);
            edPesquisa->SetFocus();
            AtualizaValorPendente();
            return;
        }
    }
    // Reached only through the break after a successful settlement.
    edPesquisa->SetText(QString());
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_excluiClick(vcl::Component*)
{
    if (!Q_Titulo.Active() || Q_Titulo.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja realmente excluir este registro?"_s, vcl::mtConfirmation, vcl::mbYesNo)
        != vcl::mrYes)
        return;
    // The receipt id is taken before the deletion, since the refresh that follows reopens
    // Q_Titulo.
    const int64_t recebimento = Q_Titulo.FieldByName(u"ID_RECEBIMENTO_TITULO"_s).AsInteger();
    Executa([&] { creditid::excluiBaixaTitulo(Conexao(), id_, recebimento); });
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::edPesquisaKeyDown(vcl::Component*, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3) b_titulos->Click();
}

// Builds the search for open titles and puts the chosen value in edPesquisa. The value returned
// depends on the kind selected in ComboBox1, so that TituloPesquisado can later read it the same
// way.
void TF_Identificacao_Credito_Detalhe::b_titulosClick(vcl::Component*)
{
    edPesquisa->SetFocus();
    if (!fw::F_PesquisaGlobal2) return;
    // With the payment orders' financial control each title shows its sales order.
    const QString ordemVenda = vMostraOrdemVenda ? creditid::colunaOrdemVenda(u"T"_s) + u" \"Ordem Venda\", "_s : QString();
    // Lists only titles with no DATA_BAIXA, in companies the user may access, and approved; a null
    // SITUACAO_APROVACAO counts as 'A'. The outer joins keep titles that have no matching index or
    // customer row.
    QString sql = u"SELECT T.SEQUENCIAL_TITULO_RECEBER \"Chave\", T.NUMERO_TITULO \"Número Título\", "_s + ordemVenda
                  + u"T.NUMERO_TITULO_BANCO \"Número Título Banco\", I.CIFRA \"Moeda\", T.VALOR \"Valor\", "
                  "T.VALOR_RECEBIDO \"Valor Recebido\", T.CODIGO_CLIENTE \"Cliente\", C.RAZAO_SOCIAL \"Razão Social\", "
                  "T.DATA_EMISSAO \"Data Emissão\", T.DATA_VENCIMENTO \"Data Vencimento\", "
                  "T.DATA_VENCIMENTO_ORIGINAL \"Vencimento Original\" "
                  "FROM ZORPA_FIN.TITULO_RECEBER T, ZORPA_FIN.INDICE I, ZORPA_FIN.CLIENTE C "
                  "WHERE I.CODIGO_INDICE (+) = T.CODIGO_INDICE AND C.CODIGO_CLIENTE (+) = T.CODIGO_CLIENTE "
                  "AND T.DATA_BAIXA IS NULL AND NVL(T.SITUACAO_APROVACAO, 'A') = 'A' "
                  "AND ZORPA.PERMISSAO_EMPRESA(T.CODIGO_EMPRESA_LOCAL) = 1 AND "_s
                  + creditid::condicaoTituloEmAberto(u"T"_s);
    // A credit that names its customer lists only that customer's titles and its network's;
    // the code reaches the text only as a whole number.
    bool ok = false;
    // An empty or non-numeric customer leaves ok false, and the list is then not limited to a
    // customer.
    const qlonglong cliente = edCliente->Text().trimmed().toLongLong(&ok);
    // The network is the set of customers sharing the same non-null CGC_MATRIZ. The direct
    // comparison is still needed for a customer without one. A single arg call fills both %1
    // places.
    if (ok)
        sql += u" AND (T.CODIGO_CLIENTE = %1 OR T.CODIGO_CLIENTE IN (SELECT R.CODIGO_CLIENTE FROM ZORPA_FIN.CLIENTE R, "
               "ZORPA_FIN.CLIENTE M WHERE M.CODIGO_CLIENTE = %1 AND M.CGC_MATRIZ IS NOT NULL AND R.CGC_MATRIZ = M.CGC_MATRIZ))"_s
                   .arg(cliente);
    // Turns the search kind into a result column counted from one. Kinds 0 and 1 give columns 1
    // and 2, the key and the title number. Kind 2 returns NUMERO_TITULO_BANCO, which is column 3,
    // or column 4 when the sales order is inserted before it. Adding a column ahead of it means
    // changing these numbers.
    const int coluna = ComboBox1->ItemIndex() == 2 ? (vMostraOrdemVenda ? 4 : 3) : ComboBox1->ItemIndex() + 1;
    fw::F_PesquisaGlobal2->FormatosColunas = {{u"Valor"_s, u",0.00"_s}, {u"Valor Recebido"_s, u",0.00"_s}};
    const rtl::Variant v = fw::F_PesquisaGlobal2->Open(sql, coluna, 2, 1, fw::pgWordSearch);
    // Leaving the search without a choice clears the text typed before.
    edPesquisa->SetText(v.isNullOrEmpty() ? QString() : v.toString());
}

// Changes the accounts of an existing settlement, from the button or by a double click on the
// grid. It loads the current values, shows the title's lines, and gives the dialog a callback that
// stores the edited values.
void TF_Identificacao_Credito_Detalhe::b_modificaClick(vcl::Component*)
{
    if (!Q_Titulo.Active() || Q_Titulo.IsEmpty()) return;
    if (!F_Identificacao_Credito_Titulo) F_Identificacao_Credito_Titulo = vcl::createForm<TF_Identificacao_Credito_Titulo>(this);
    F_Identificacao_Credito_Titulo->DefineEmpresa(lista_->CodigoEmpresa());
    const int64_t recebimento = Q_Titulo.FieldByName(u"ID_RECEBIMENTO_TITULO"_s).AsInteger();
    creditid::ReceitaTitulo atual;
    // On failure Executa has already shown the message and refreshed the pages, so there is
    // nothing left to do.
    if (!Executa([&] { atual = creditid::receitaBaixaTitulo(Conexao(), id_, recebimento); })) return;
    // Q_Titulo is still on the chosen row here, because Executa reopens the queries only when it
    // fails.
    const creditid::LinhasDocumento linhas = creditid::linhasTitulo(
        Conexao(), id_, Q_Titulo.FieldByName(u"SEQUENCIAL_TITULO_RECEBER"_s).AsInteger(), dataCredito_, false);
    F_Identificacao_Credito_Titulo->lbTitulo->SetCaption(u"Título: "_s + linhas.documento);
    F_Identificacao_Credito_Titulo->MostraLinhas(linhas);
    // The callback captures local variables by reference, so the dialog must call it before this
    // method returns.
    F_Identificacao_Credito_Titulo->AlteraContas(atual, u"Alteração das contas da baixa"_s, [&](const creditid::ReceitaTitulo& r) {
        creditid::alteraContasBaixaTitulo(Conexao(), id_, recebimento, r);
    });
    AtualizaValorPendente();
}
