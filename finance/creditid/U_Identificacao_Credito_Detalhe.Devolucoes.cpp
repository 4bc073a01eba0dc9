// The "Devoluções Créditos" page: part of the credit paid back through a
// debit movement linked to it, added through the refund dialog.

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe_Devolucao.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <cmath>

using namespace Qt::StringLiterals;

// Builds the refunds tab and keeps its grid in step with the database. AbreDevolucoes binds the
// credit held in id_ and reopens the query, and is reached through AtualizaValorPendente. Adding
// goes through the refund dialog and deleting through creditid::excluiDevolucao, and both handlers
// then refresh all pages and the pending amount. The account offered to the dialog comes from
// numeroConta_, which AbreCredito fills.
void TF_Identificacao_Credito_Detalhe::MontaDevolucoes(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsDevolucoes), PageControl1, u"Devoluções Créditos"_s);
    auto* g = new QGridLayout(tsDevolucoes);
    // The (+) outer joins keep a refund in the list even when its movement has no matching account
    // or history row; those columns are then blank.
    b.query(VCL_M(Q_DevolucaoCredito))
        .sql({u"SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.DATA, C.NUMERO_CONTA, M.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO,"_s,
              u"       M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, D.NOMINAL, M.CODIGO_EMPENHO, M.VALOR"_s,
              u"  FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO D, ZORPA_FIN.MOVIMENTO_BANCARIO M,"_s,
              u"       ZORPA_FIN.CONTA_CORRENTE C, ZORPA_FIN.HISTORICO_BANCARIO H"_s,
              u" WHERE D.ID_CREDITO_INDEFINIDO = :id_credito_indefinido"_s,
              u"   AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = D.SEQUENCIAL_MOVIMENTO_BANCARIO"_s,
              u"   AND C.SEQUENCIAL_CONTA_CORRENTE (+) = M.SEQUENCIAL_CONTA_CORRENTE"_s,
              u"   AND H.CODIGO_HISTORICO_BANCARIO (+) = M.CODIGO_HISTORICO"_s,
              u" ORDER BY M.DATA, M.CODIGO_ESPECIE_MOVIMENTO"_s});
    b.source(VCL_M(DS_DevolucaoCredito), Q_DevolucaoCredito);
    b.add(VCL_M(DBGrid3), tsDevolucoes, vcl::GridKind::Grid).source(DS_DevolucaoCredito).at(g, 0, 0, 3, 1);
    b.add(VCL_M(b_addDevolucao), tsDevolucoes).caption(u"Adiciona"_s).onClick(&T::b_addDevolucaoClick).at(g, 0, 1);
    b.add(VCL_M(b_delDevolucao), tsDevolucoes).caption(u"Exclui"_s).onClick(&T::b_delDevolucaoClick).at(g, 1, 1);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    for (const Coluna& c : {Coluna{"DATA", "Data"}, Coluna{"NUMERO_CONTA", "Conta"}, Coluna{"CODIGO_ESPECIE_MOVIMENTO", "Espécie"},
                            Coluna{"DOCUMENTO", "Documento"}, Coluna{"DESCRICAO_HISTORICO", "Histórico"}, Coluna{"VALOR", "Valor"}})
        b.column(DBGrid3, QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid3->SetReadOnly(true);
}

void TF_Identificacao_Credito_Detalhe::AbreDevolucoes()
{
    Q_DevolucaoCredito.Close();
    // The query is closed before its parameter changes, and the display format is applied again
    // after each opening.
    Q_DevolucaoCredito.ParamByName(u"id_credito_indefinido"_s).setAsFloat(double(id_));
    Q_DevolucaoCredito.Open();
    Q_DevolucaoCredito.FieldByName(u"VALOR"_s).setDisplayFormat(u",0.00"_s);
}

void TF_Identificacao_Credito_Detalhe::b_addDevolucaoClick(vcl::Component*)
{
    // The dialog is created on the first refund and reused afterwards.
    if (!F_Identificacao_Credito_Detalhe_Devolucao)
        F_Identificacao_Credito_Detalhe_Devolucao = vcl::createForm<TF_Identificacao_Credito_Detalhe_Devolucao>(this);
    // A refund leaves by default from the account the credit came into.
    const auto conta = creditid::contaCorrentePorNumero(Conexao(), lista_->CodigoEmpresa(), numeroConta_);
    // If no account matches the number, an empty ContaCorrente is passed instead of stopping. The
    // floor drops the time of day, so 45000.75 becomes 45000.
    F_Identificacao_Credito_Detalhe_Devolucao->Adiciona(Conexao(), id_, lista_->CodigoEmpresa(),
                                                         conta.value_or(creditid::ContaCorrente{}),
                                                         lista_->plano_contas_unificado == 1,
                                                         std::floor(fw::DataHoraServidor()));
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_delDevolucaoClick(vcl::Component*)
{
    // Without a current row there is no movement to delete, so the user is not asked.
    if (!Q_DevolucaoCredito.Active() || Q_DevolucaoCredito.IsEmpty()) return;
    if (application()->MessageDlg(u"Deseja excluir registro?"_s, vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    // The key is read before the deletion because the refresh closes and reopens this query.
    const int64_t mov = Q_DevolucaoCredito.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsInteger();
    Executa([&] { creditid::excluiDevolucao(Conexao(), id_, mov); });
    // Executa refreshes only when it fails, so this call is what shows the result of a successful
    // deletion.
    AtualizaValorPendente();
}
