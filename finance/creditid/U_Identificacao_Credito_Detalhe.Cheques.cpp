// The "Cheques" page: pre-dated cheques settled against the credit.

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>

void TF_Identificacao_Credito_Detalhe::MontaCheques(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsCheques), PageControl1, QStringLiteral("Cheques"));
    auto* g = new QGridLayout(tsCheques);
    b.add(VCL_M(edCheque), tsCheques).hint(QStringLiteral("Chave do cheque")).at(g, 0, 0);
    b.add(VCL_M(b_baixarCheque), tsCheques).caption(QStringLiteral("Bai&xar")).onClick(&T::b_baixarChequeClick).at(g, 0, 1);
    b.add(VCL_M(Label13), tsCheques).caption(QStringLiteral("Data Identificação")).at(g, 0, 2);
    b.add(VCL_M(cxDateEdit2), tsCheques).at(g, 0, 3);
    b.query(VCL_M(Q_Cheque))
        .sql({QStringLiteral("SELECT M.SEQUENCIAL_CHEQUE_PRE, C.NUMERO_CHEQUE, C.CODIGO_BANCO, C.CODIGO_AGENCIA, C.NUMERO_CONTA,"),
              QStringLiteral("       M.DATA, M.VALOR_BRUTO, NVL(M.ACRESCIMO1,0) + NVL(M.ACRESCIMO2,0) ACRESCIMOS,"),
              QStringLiteral("       NVL(M.DESCONTO1,0) + NVL(M.DESCONTO2,0) DESCONTOS, M.VALOR_LIQUIDO"),
              QStringLiteral("  FROM ZORPA_FIN.MOVIMENTO_CHEQUE_PRE M, ZORPA_FIN.CHEQUE_PRE C"),
              QStringLiteral(" WHERE M.SEQUENCIAL_MOVIMENTO_BANCARIO = :sequencial_movimento_bancario"),
              QStringLiteral("   AND C.SEQUENCIAL_CHEQUE_PRE = M.SEQUENCIAL_CHEQUE_PRE"),
              QStringLiteral(" ORDER BY M.SEQUENCIAL_CHEQUE_PRE")});
    b.source(VCL_M(DS_Cheque), Q_Cheque);
    b.add(VCL_M(DBGrid2), tsCheques, vcl::GridKind::Grid).source(DS_Cheque).at(g, 1, 0, 1, 4);
    b.add(VCL_M(b_excluiCheque), tsCheques).caption(QStringLiteral("Exclui")).onClick(&T::b_excluiChequeClick).at(g, 2, 3);
    struct Coluna {
        const char* campo;
        const char* titulo;
    };
    for (const Coluna& c : {Coluna{"SEQUENCIAL_CHEQUE_PRE", "Chave"}, Coluna{"NUMERO_CHEQUE", "Cheque"},
                            Coluna{"CODIGO_BANCO", "Banco"}, Coluna{"CODIGO_AGENCIA", "Agência"}, Coluna{"NUMERO_CONTA", "Conta"},
                            Coluna{"DATA", "Data"}, Coluna{"VALOR_BRUTO", "Bruto"}, Coluna{"ACRESCIMOS", "Acréscimos"},
                            Coluna{"DESCONTOS", "Descontos"}, Coluna{"VALOR_LIQUIDO", "Líquido"}})
        DBGrid2->AddColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo));
    DBGrid2->SetReadOnly(true);
}

void TF_Identificacao_Credito_Detalhe::AbreCheques()
{
    Q_Cheque.Close();
    Q_Cheque.ParamByName(QStringLiteral("sequencial_movimento_bancario")).setAsFloat(movimento_.isNullOrEmpty() ? 0 : movimento_.toDouble());
    Q_Cheque.Open();
    for (const char* f : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
        Q_Cheque.FieldByName(QString::fromLatin1(f)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_Identificacao_Credito_Detalhe::b_baixarChequeClick(vcl::Component*)
{
    const int64_t cheque = edCheque->Text().trimmed().toLongLong();
    if (cheque <= 0) return;
    if (Executa([&] { creditid::baixaCheque(Conexao(), id_, cheque, cxDateEdit2->Date()); })) edCheque->SetText(QString());
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_excluiChequeClick(vcl::Component*)
{
    if (!Q_Cheque.Active() || Q_Cheque.IsEmpty()) return;
    if (application()->MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), vcl::mtConfirmation, vcl::mbYesNo)
        != vcl::mrYes)
        return;
    const int64_t cheque = Q_Cheque.FieldByName(QStringLiteral("SEQUENCIAL_CHEQUE_PRE")).AsInteger();
    Executa([&] { creditid::excluiBaixaCheque(Conexao(), id_, cheque); });
    AtualizaValorPendente();
}
