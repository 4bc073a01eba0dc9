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

void TF_Identificacao_Credito_Detalhe::MontaDevolucoes(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsDevolucoes), PageControl1, QStringLiteral("Devoluções Créditos"));
    auto* g = new QGridLayout(tsDevolucoes);
    b.query(VCL_M(Q_DevolucaoCredito))
        .sql({QStringLiteral("SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.DATA, C.NUMERO_CONTA, M.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO,"),
              QStringLiteral("       M.CODIGO_ESPECIE_MOVIMENTO, M.DOCUMENTO, D.NOMINAL, M.CODIGO_EMPENHO, M.VALOR"),
              QStringLiteral("  FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO D, ZORPA_FIN.MOVIMENTO_BANCARIO M,"),
              QStringLiteral("       ZORPA_FIN.CONTA_CORRENTE C, ZORPA_FIN.HISTORICO_BANCARIO H"),
              QStringLiteral(" WHERE D.ID_CREDITO_INDEFINIDO = :id_credito_indefinido"),
              QStringLiteral("   AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = D.SEQUENCIAL_MOVIMENTO_BANCARIO"),
              QStringLiteral("   AND C.SEQUENCIAL_CONTA_CORRENTE (+) = M.SEQUENCIAL_CONTA_CORRENTE"),
              QStringLiteral("   AND H.CODIGO_HISTORICO_BANCARIO (+) = M.CODIGO_HISTORICO"),
              QStringLiteral(" ORDER BY M.DATA, M.CODIGO_ESPECIE_MOVIMENTO")});
    b.source(VCL_M(DS_DevolucaoCredito), Q_DevolucaoCredito);
    b.add(VCL_M(DBGrid3), tsDevolucoes, vcl::GridKind::Grid).source(DS_DevolucaoCredito).at(g, 0, 0, 3, 1);
    b.add(VCL_M(b_addDevolucao), tsDevolucoes).caption(QStringLiteral("Adiciona")).onClick(&T::b_addDevolucaoClick).at(g, 0, 1);
    b.add(VCL_M(b_delDevolucao), tsDevolucoes).caption(QStringLiteral("Exclui")).onClick(&T::b_delDevolucaoClick).at(g, 1, 1);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    for (const Coluna& c : {Coluna{"DATA", "Data"}, Coluna{"NUMERO_CONTA", "Conta"}, Coluna{"CODIGO_ESPECIE_MOVIMENTO", "Espécie"},
                            Coluna{"DOCUMENTO", "Documento"}, Coluna{"DESCRICAO_HISTORICO", "Histórico"}, Coluna{"VALOR", "Valor"}})
        DBGrid3->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid3->SetReadOnly(true);
}

void TF_Identificacao_Credito_Detalhe::AbreDevolucoes()
{
    Q_DevolucaoCredito.Close();
    Q_DevolucaoCredito.ParamByName(QStringLiteral("id_credito_indefinido")).setAsFloat(double(id_));
    Q_DevolucaoCredito.Open();
    Q_DevolucaoCredito.FieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
}

void TF_Identificacao_Credito_Detalhe::b_addDevolucaoClick(vcl::Component*)
{
    if (!F_Identificacao_Credito_Detalhe_Devolucao)
        F_Identificacao_Credito_Detalhe_Devolucao = vcl::createForm<TF_Identificacao_Credito_Detalhe_Devolucao>(this);
    // A refund leaves by default from the account the credit came into.
    const auto conta = creditid::contaCorrentePorNumero(Conexao(), lista_->CodigoEmpresa(), numeroConta_);
    F_Identificacao_Credito_Detalhe_Devolucao->Adiciona(Conexao(), id_, lista_->CodigoEmpresa(),
                                                         conta.value_or(creditid::ContaCorrente{}),
                                                         lista_->plano_contas_unificado == 1,
                                                         std::floor(fw::DataHoraServidor()));
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_delDevolucaoClick(vcl::Component*)
{
    if (!Q_DevolucaoCredito.Active() || Q_DevolucaoCredito.IsEmpty()) return;
    if (application()->MessageDlg(QStringLiteral("Deseja excluir registro?"), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    const int64_t mov = Q_DevolucaoCredito.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsInteger();
    Executa([&] { creditid::excluiDevolucao(Conexao(), id_, mov); });
    AtualizaValorPendente();
}
