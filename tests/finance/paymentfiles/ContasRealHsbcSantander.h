#pragma once
// The accounts of company 1 at Banco Real (account 356), HSBC (399) and
// Santander (33), each with the electronic-payment parameters its writer
// reads, and the checks every one of these writers' tests makes.

#include "Ambiente.h"
#include "LeitorRealHsbcSantander.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"

namespace teste {

inline void contasRealHsbcSantander(Ambiente& a)
{
    struct Conta {
        int banco;
        const char* nome;
        const char* agencia;
        const char* digitoAgencia;
        const char* numero;
        const char* digito;
    };
    const Conta contas[] = {
        {356, "Banco Real", "1234", "5", "1234567", "8"},
        {399, "HSBC Bank Brasil S.A.", "0123", "4", "45678", "90"},
        {33, "Banco Santander (Brasil) S.A.", "4321", "7", "13000123", "4"},
    };
    for (const Conta& c : contas) {
        a.insere(QStringLiteral("ZORPA_FIN.BANCO"), {{"CODIGO_BANCO", c.banco}, {"NOME", c.nome},
                                                     {"LEIAUTE_PAGFOR", "CNAB 240"}});
        a.insere(QStringLiteral("ZORPA_FIN.CONTA_CORRENTE"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.banco}, {"CODIGO_EMPRESA", 1}, {"CODIGO_BANCO", c.banco},
                  {"CODIGO_AGENCIA", c.agencia}, {"DIGITO_AGENCIA", c.digitoAgencia}, {"NUMERO_CONTA", c.numero},
                  {"DIGITO_CONTA", c.digito}});
        a.insere(QStringLiteral("ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.banco}, {"TIPO_INSCRICAO_EMPRESA", 2},
                  {"ENDERECO", "Rodovia BR-163, Km 12"}, {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"},
                  {"DIRETORIO_ARQUIVO_REMESSA", a.pasta}, {"IDENTIFICACAO_EMPRESA", c.banco == 399 ? "123456" : "98765"},
                  {"CODIGO_CONVENIO_SANTANDER", "00334321000000123456"}});
    }
}

// A file the re-read check turned away for the width of one line: that one
// message, the file kept only as ".ERR", the payment still to be sent.
inline void rejeitadoPelaLargura(Ambiente& a, int pagamento, const QString& nome, int linha)
{
    EXPECT_EQ(a.mostradas(), QStringLiteral("Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!")
                                 .arg(linha).toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + QStringLiteral(".ERR")});
    EXPECT_EQ(a.situacao(pagamento), QStringLiteral("A"));
}

// The log report of a cancelled run: its header, then one line per problem
// of the item `chave` (supplier 500, title number NF-<chave>).
inline void relatorioCancelado(Ambiente& a, int pagamento, int chave, const QStringList& mensagens,
                               const QString& titulo = {})
{
    EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
    QStringList esperado = {"Inconsistências Arquivo Remessa Pag-For", "Empresa: Frigorífico Serra Azul S/A",
                            QStringLiteral("Número Pagamento: %1").arg(pagamento), "Data Pagamento: 17/03/2025",
                            "Chave | Título | Fornecedor | Observação"};
    for (const QString& m : mensagens)
        esperado << (titulo.isEmpty()
                         ? QStringLiteral("%1 | NF-%1 | 500 | Agropecuária Boa Esperança Ltda | %2").arg(chave).arg(m)
                         : titulo + m);
    EXPECT_EQ(a.relatorio.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_TRUE(a.arquivos().isEmpty());
    EXPECT_EQ(a.situacao(pagamento), QStringLiteral("A"));
}

// The record kind and sequence of every line.
inline std::string tiposSequencias(const QList<QByteArray>& linhas)
{
    QStringList r;
    for (const QByteArray& l : linhas) {
        const QString t = leitor::tipo(l);
        r << (leitor::trecho(l, 8, 1) == u"3" ? t + u':' + QString::number(leitor::trecho(l, 9, 5).toInt()) : t);
    }
    return r.join(u' ').toStdString();
}

// The general check digit of a boleto bar code, worked out on the reader's side.
inline int digitoGeralBoleto(const QString& codigo)
{
    int soma = 0;
    int peso = 2;
    for (int i = 43; i >= 0; --i) {
        if (i == 4) continue;
        soma += codigo[i].digitValue() * peso;
        peso = peso < 9 ? peso + 1 : 2;
    }
    const int r = soma % 11;
    return r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
}

}  // namespace teste
