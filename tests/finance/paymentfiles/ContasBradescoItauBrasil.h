#pragma once
// The accounts of company 1 at Bradesco (account 237) and Banco do Brasil
// (account 1001) with their electronic-payment parameters (the Itaú
// account is account 1 of the fixture), the ISPB of the favoured parties'
// banks, and what these writers' tests share.

#include "Ambiente.h"
#include "ContasRealHsbcSantander.h"
#include "LeitorBradescoItauBrasil.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"

namespace teste {

inline constexpr int kContaBradesco = 237;
inline constexpr int kContaBrasil = 1001;

inline void contasBradescoBrasil(Ambiente& a)
{
    a.insere(QStringLiteral("ZORPA_FIN.BANCO"), {{"CODIGO_BANCO", 237}, {"NOME", "Banco Bradesco S.A."},
                                                 {"LEIAUTE_PAGFOR", "CNAB 240"}, {"CODIGO_ISPB", "60746948"}});
    a.insere(QStringLiteral("ZORPA_FIN.BANCO"), {{"CODIGO_BANCO", 1}, {"NOME", "Banco do Brasil S.A."},
                                                 {"LEIAUTE_PAGFOR", "CNAB 240"}, {"CODIGO_ISPB", "00000000"}});
    a.exec(QStringLiteral("UPDATE ZORPA_FIN.BANCO SET CODIGO_ISPB = '60701190' WHERE CODIGO_BANCO = 341"));
    struct Conta {
        int sequencial;
        int banco;
        const char* agencia;
        const char* digitoAgencia;
        const char* numero;
        const char* digito;
        const char* convenio;
    };
    const Conta contas[] = {
        {kContaBradesco, 237, "3391", "0", "0012345", "6", "4471123"},
        {kContaBrasil, 1, "1607", "x", "99887", "12", "123456"},
    };
    for (const Conta& c : contas) {
        a.insere(QStringLiteral("ZORPA_FIN.CONTA_CORRENTE"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.sequencial}, {"CODIGO_EMPRESA", 1}, {"CODIGO_BANCO", c.banco},
                  {"CODIGO_AGENCIA", c.agencia}, {"DIGITO_AGENCIA", c.digitoAgencia}, {"NUMERO_CONTA", c.numero},
                  {"DIGITO_CONTA", c.digito}});
        a.insere(QStringLiteral("ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.sequencial}, {"TIPO_INSCRICAO_EMPRESA", 2},
                  {"CODIGO_CONVENIO_PAGAMENTO", c.convenio}, {"ENDERECO", "Rodovia BR-163, Km 12"}, {"CEP", "79100"},
                  {"COMPLEMENTO_CEP", "000"}, {"DIRETORIO_ARQUIVO_REMESSA", a.pasta}});
    }
}

// A remittance the re-read check turned away: the file kept only as
// ".ERR", the payment still to be sent. `mensagem`: the first message.
inline void rejeitado(Ambiente& a, int pagamento, const QString& nome, const QString& mensagem)
{
    ASSERT_FALSE(a.mensagens().isEmpty());
    EXPECT_EQ(a.mensagens().first().toStdString(), mensagem.toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + QStringLiteral(".ERR")});
    EXPECT_EQ(a.situacao(pagamento), QStringLiteral("A"));
}

inline QString larguraInvalida(int linha)
{
    return QStringLiteral("Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!").arg(linha);
}

// The company-use key as 20 positions.
inline QString chave20(const QString& chave) { return chave.leftJustified(20); }
inline QString chave20(int chave) { return QString::number(chave).leftJustified(20); }

}  // namespace teste
