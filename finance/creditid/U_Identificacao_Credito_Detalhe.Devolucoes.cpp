// The "Devoluções Créditos" page: part of the credit paid back through a
// debit movement linked to it.

#include "finance/creditid/RotinasCredito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Biblioteca.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>

void TF_Identificacao_Credito_Detalhe::MontaDevolucoes(vcl::FormBuilder<TF_Identificacao_Credito_Detalhe>& b)
{
    using T = TF_Identificacao_Credito_Detalhe;
    b.add(VCL_M(tsDevolucoes), PageControl1, QStringLiteral("Devoluções Créditos"));
    auto* g = new QGridLayout(tsDevolucoes);
    int coluna = 0;
    auto rotulo = [&](const char* texto) { g->addWidget(new QLabel(QString::fromUtf8(texto), tsDevolucoes), 0, coluna); };
    rotulo("Conta");
    b.add(VCL_M(edDevConta), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Histórico");
    b.add(VCL_M(edDevHistorico), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Espécie");
    b.add(VCL_M(edDevEspecie), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Documento");
    b.add(VCL_M(edDevDocumento), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Nominal");
    b.add(VCL_M(edDevNominal), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Empenho");
    b.add(VCL_M(edDevEmpenho), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Data");
    b.add(VCL_M(edDevData), tsDevolucoes).at(g, 1, coluna++);
    rotulo("Valor");
    b.add(VCL_M(edDevValor), tsDevolucoes).at(g, 1, coluna++);
    b.add(VCL_M(b_adicionaDevolucao), tsDevolucoes).caption(QStringLiteral("&Adiciona"))
        .onClick(&T::b_adicionaDevolucaoClick).at(g, 1, coluna);
    b.query(VCL_M(Q_DevolucaoCredito))
        .sql({QStringLiteral("SELECT M.SEQUENCIAL_MOVIMENTO_BANCARIO, M.DATA, M.CODIGO_HISTORICO, M.CODIGO_ESPECIE_MOVIMENTO,"),
              QStringLiteral("       M.DOCUMENTO, D.NOMINAL, M.CODIGO_EMPENHO, M.VALOR"),
              QStringLiteral("  FROM ZORPA_FIN.CREDITO_IDENTIFICADO_DEVOLUCAO D, ZORPA_FIN.MOVIMENTO_BANCARIO M"),
              QStringLiteral(" WHERE D.ID_CREDITO_INDEFINIDO = :id_credito_indefinido"),
              QStringLiteral("   AND M.SEQUENCIAL_MOVIMENTO_BANCARIO = D.SEQUENCIAL_MOVIMENTO_BANCARIO"),
              QStringLiteral(" ORDER BY M.SEQUENCIAL_MOVIMENTO_BANCARIO")});
    b.source(VCL_M(DS_DevolucaoCredito), Q_DevolucaoCredito);
    b.add(VCL_M(DBGrid3), tsDevolucoes, vcl::GridKind::Grid).source(DS_DevolucaoCredito).at(g, 2, 0, 1, coluna + 1);
    b.add(VCL_M(b_excluiDevolucao), tsDevolucoes).caption(QStringLiteral("Exclui"))
        .onClick(&T::b_excluiDevolucaoClick).at(g, 3, coluna);
    DBGrid3->SetReadOnly(true);
}

void TF_Identificacao_Credito_Detalhe::AbreDevolucoes()
{
    Q_DevolucaoCredito.Close();
    Q_DevolucaoCredito.ParamByName(QStringLiteral("id_credito_indefinido")).setAsFloat(double(id_));
    Q_DevolucaoCredito.Open();
    Q_DevolucaoCredito.FieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_Identificacao_Credito_Detalhe::b_adicionaDevolucaoClick(vcl::Component*)
{
    creditid::Devolucao d;
    d.conta = edDevConta->Text().trimmed().toLongLong();
    d.historico = edDevHistorico->Text().trimmed().toLongLong();
    d.especie = edDevEspecie->Text().trimmed();
    d.documento = edDevDocumento->Text().trimmed();
    d.nominal = edDevNominal->Text().trimmed();
    if (!edDevEmpenho->Text().trimmed().isEmpty()) d.empenho = edDevEmpenho->Text().trimmed().toLongLong();
    d.data = edDevData->Date();
    d.valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(edDevValor->Text().trimmed());
    if (Executa([&] { creditid::incluiDevolucao(Conexao(), id_, d); })) {
        for (vcl::Edit* e : {edDevHistorico, edDevEspecie, edDevDocumento, edDevNominal, edDevEmpenho, edDevValor})
            e->SetText(QString());
    }
    AtualizaValorPendente();
}

void TF_Identificacao_Credito_Detalhe::b_excluiDevolucaoClick(vcl::Component*)
{
    if (!Q_DevolucaoCredito.Active() || Q_DevolucaoCredito.IsEmpty()) return;
    if (application()->MessageDlg(QStringLiteral("Deseja excluir registro?"), vcl::mtConfirmation, vcl::mbYesNo) != vcl::mrYes)
        return;
    const int64_t mov = Q_DevolucaoCredito.FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsInteger();
    Executa([&] { creditid::excluiDevolucao(Conexao(), id_, mov); });
    AtualizaValorPendente();
}
