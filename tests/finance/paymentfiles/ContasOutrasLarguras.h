#pragma once
// The accounts of company 1 at Safra (422, 400 columns), Bradesco in its
// Pag-For layout (237, 500 columns), Unibanco (409, 320) and Citibank (745,
// 600), each with the parameters its writer reads (the account's key is the
// bank's code), the modality descriptions of Unibanco, and the checks the
// tests of these writers share.

#include "Ambiente.h"
#include "LeitorOutrasLarguras.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"

namespace teste {

inline void contasOutrasLarguras(Ambiente& a)
{
    struct Conta {
        int banco;
        const char* nome;
        const char* leiaute;
        const char* agencia;
        const char* numero;
        const char* digito;
    };
    const Conta contas[] = {
        {422, "Banco Safra S.A.", "CNAB 400", "0123", "587412", "3"},
        {237, "Banco Bradesco S.A.", "CNAB 500", "2345", "0098765", "1"},
        {409, "Unibanco", "CNAB 320", "0456", "123456", "7"},
        {745, "Citibank N.A.", "CNAB 600", "0001", "30012345", "6"},
    };
    for (const Conta& c : contas) {
        a.insere(QStringLiteral("ZORPA_FIN.BANCO"),
                 {{"CODIGO_BANCO", c.banco}, {"NOME", c.nome}, {"LEIAUTE_PAGFOR", c.leiaute}});
        a.insere(QStringLiteral("ZORPA_FIN.CONTA_CORRENTE"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.banco}, {"CODIGO_EMPRESA", 1}, {"CODIGO_BANCO", c.banco},
                  {"CODIGO_AGENCIA", c.agencia}, {"DIGITO_AGENCIA", "0"}, {"NUMERO_CONTA", c.numero},
                  {"DIGITO_CONTA", c.digito}});
        a.insere(QStringLiteral("ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"),
                 {{"SEQUENCIAL_CONTA_CORRENTE", c.banco}, {"TIPO_INSCRICAO_EMPRESA", 2},
                  {"DIRETORIO_ARQUIVO_REMESSA", a.pasta}, {"IDENTIFICACAO_EMPRESA", "4455667"},
                  {"CONTA_COMPLEMENTAR", "1234"}});
    }
    a.exec(QStringLiteral("UPDATE ZORPA_FIN.BANCO SET CODIGO_ISPB = '60701190' WHERE CODIGO_BANCO = 341"));
    const std::pair<const char*, const char*> modalidades[] = {
        {"01", "Crédito em conta"}, {"02", "DOC/TED"}, {"03", "Ordem de crédito"}, {"04", "Ordem de pagamento"}};
    for (const auto& [modalidade, descricao] : modalidades)
        a.insere(QStringLiteral("ZORPA_FIN.MODALIDADE_PAGAMENTO"),
                 {{"CODIGO_BANCO", 409}, {"MODALIDADE_PAGAMENTO", modalidade}, {"DESCRICAO", QString::fromUtf8(descricao)}});
}

// A successful run of a writer: its one message, the file under its name,
// registered; returns the file's bytes.
inline QByteArray registrado(Ambiente& a, int pagamento, const QString& nome = QStringLiteral("PG031201.REM"))
{
    EXPECT_EQ(a.mostradas(), ("Arquivo " + QDir(a.pasta).filePath(nome) + " gerado !").toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 0);
    EXPECT_EQ(a.arquivos(), QStringList{nome});
    EXPECT_EQ(a.situacao(pagamento), QStringLiteral("E"));
    return a.conteudo(nome);
}

// Validation cases of one writer: each item below (the writer's usual
// item with the values given) cancels the run with the messages listed,
// in order, in the log report, next to a good item; nothing is written.
// The CNPJ/CPF check is on, and supplier 502 has an invalid CNPJ.
struct CasoValidacao {
    const char* nome;
    Valores item;
    QStringList mensagens;
};

inline void confereValidacao(Ambiente::Escritor escritor, int conta, const Valores& base,
                             const std::vector<CasoValidacao>& casos)
{
    for (const CasoValidacao& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        contasOutrasLarguras(a);
        a.insere(QStringLiteral("ZORPA.CONFIG_ZORPA"), {{"ID_CONFIG", 1}, {"VALIDAR_CNPJ_CPF", 1}});
        a.exec(QStringLiteral("INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, "
                              "CGC_FORNECEDOR) VALUES (502, 'Laticínios Vale Verde Ltda', 'J', '12.345.678/0001-90')"));
        a.pagamento(90, {{"SEQUENCIAL_CONTA_CORRENTE", conta}});
        const Valores item = Ambiente::junta(base, c.item);
        const int chave = a.item(90, item);
        a.item(90, base);
        EXPECT_EQ(a.executa(90, escritor), Resultado::Cancelado) << a.erro.toStdString();
        EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
        QString titulo = QStringLiteral("NF-%1").arg(chave);
        QString fornecedor = QStringLiteral("500 | Agropecuária Boa Esperança Ltda");
        for (const auto& [nome, v] : item) {
            if (nome == u"NUMERO_TITULO") titulo = v.toString();
            if (nome == u"CODIGO_FORNECEDOR" && v.toInt() == 502)
                fornecedor = QStringLiteral("502 | Laticínios Vale Verde Ltda");
        }
        QStringList esperado;
        for (const QString& m : c.mensagens)
            esperado << QStringLiteral("%1 | %2 | %3 | %4").arg(chave).arg(titulo, fornecedor, m);
        EXPECT_EQ(a.relatorio.mid(5).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        EXPECT_TRUE(a.arquivos().isEmpty());
        EXPECT_EQ(a.situacao(90), QStringLiteral("A"));
    }
}

// A file the re-read check turned away for the width of line `linha`.
inline void rejeitado(Ambiente& a, int pagamento, int linha, const QString& nome = QStringLiteral("PG031201.REM"))
{
    EXPECT_TRUE(a.mostradas().starts_with(
        QStringLiteral("Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!").arg(linha).toStdString()))
        << a.mostradas();
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + QStringLiteral(".ERR")});
    EXPECT_EQ(a.situacao(pagamento), QStringLiteral("A"));
}

}  // namespace teste
