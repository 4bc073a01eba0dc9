#pragma once
// The checks the writers' tests share: a run that registered its file, a
// run that the re-read check turned away, a run cancelled with the log
// report, the validation cases of one writer, and what the tests work out
// on the reader's side (record kinds and sequences, the bar-code digit).

#include "Contas.h"
#include "LeitorCnab240.h"

namespace teste {

using namespace Qt::StringLiterals;

// A remittance the re-read check turned away: the file kept only as
// ".ERR", the payment still to be sent. `mensagem`: the first message.
inline void rejeitado(Ambiente& a, int pagamento, const QString& nome, const QString& mensagem)
{
    ASSERT_FALSE(a.mensagens().isEmpty());
    EXPECT_EQ(a.mensagens().first().toStdString(), mensagem.toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + u".ERR"_s});
    EXPECT_EQ(a.situacao(pagamento), u"A"_s);
}

inline QString larguraInvalida(int linha)
{
    return u"Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!"_s.arg(linha);
}

// The company-use key as 20 positions.
inline QString chave20(const QString& chave) { return chave.leftJustified(20); }
inline QString chave20(int chave) { return QString::number(chave).leftJustified(20); }

// A file the re-read check turned away for the width of one line: that one
// message, the file kept only as ".ERR", the payment still to be sent.
inline void rejeitadoPelaLargura(Ambiente& a, int pagamento, const QString& nome, int linha)
{
    EXPECT_EQ(a.mostradas(), u"Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!"_s
                                 .arg(linha).toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + u".ERR"_s});
    EXPECT_EQ(a.situacao(pagamento), u"A"_s);
}

// The log report of a cancelled run: its header, then one line per problem
// of the item `chave` (supplier 500, title number NF-<chave>).
inline void relatorioCancelado(Ambiente& a, int pagamento, int chave, const QStringList& mensagens,
                               const QString& titulo = {})
{
    EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
    QStringList esperado = {"Inconsistências Arquivo Remessa Pag-For", "Empresa: Frigorífico Serra Azul S/A",
                            u"Número Pagamento: %1"_s.arg(pagamento), "Data Pagamento: 17/03/2025",
                            "Chave | Título | Fornecedor | Observação"};
    for (const QString& m : mensagens)
        esperado << (titulo.isEmpty()
                         ? u"%1 | NF-%1 | 500 | Agropecuária Boa Esperança Ltda | %2"_s.arg(chave).arg(m)
                         : titulo + m);
    EXPECT_EQ(a.relatorio.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    EXPECT_TRUE(a.arquivos().isEmpty());
    EXPECT_EQ(a.situacao(pagamento), u"A"_s);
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

// A successful run of a writer: its one message, the file under its name,
// registered; returns the file's bytes.
inline QByteArray registrado(Ambiente& a, int pagamento, const QString& nome = u"PG031201.REM"_s)
{
    EXPECT_EQ(a.mostradas(), ("Arquivo " + QDir(a.pasta).filePath(nome) + " gerado !").toStdString());
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 0);
    EXPECT_EQ(a.arquivos(), QStringList{nome});
    EXPECT_EQ(a.situacao(pagamento), u"E"_s);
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

inline void confereValidacao(Ambiente::Escritor escritor, const ContaBanco& banco, const Valores& base,
                             const std::vector<CasoValidacao>& casos)
{
    for (const CasoValidacao& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        conta(a, banco);
        ispbItau(a);
        if (banco.banco == 409) modalidadesUnibanco(a);
        a.insere(u"ZORPA.CONFIG_ZORPA"_s, {{"ID_CONFIG", 1}, {"VALIDAR_CNPJ_CPF", 1}});
        a.exec(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, "
                              "CGC_FORNECEDOR) VALUES (502, 'Laticínios Vale Verde Ltda', 'J', '12.345.678/0001-90')"_s);
        a.pagamento(90, {{"SEQUENCIAL_CONTA_CORRENTE", banco.conta()}});
        const Valores item = Ambiente::junta(base, c.item);
        const int chave = a.item(90, item);
        a.item(90, base);
        EXPECT_EQ(a.executa(90, escritor), Resultado::Cancelado) << a.erro.toStdString();
        EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
        QString titulo = u"NF-%1"_s.arg(chave);
        QString fornecedor = u"500 | Agropecuária Boa Esperança Ltda"_s;
        for (const auto& [nome, v] : item) {
            if (nome == u"NUMERO_TITULO") titulo = v.toString();
            if (nome == u"CODIGO_FORNECEDOR" && v.toInt() == 502)
                fornecedor = u"502 | Laticínios Vale Verde Ltda"_s;
        }
        QStringList esperado;
        for (const QString& m : c.mensagens)
            esperado << u"%1 | %2 | %3 | %4"_s.arg(chave).arg(titulo, fornecedor, m);
        EXPECT_EQ(a.relatorio.mid(5).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
        EXPECT_TRUE(a.arquivos().isEmpty());
        EXPECT_EQ(a.situacao(90), u"A"_s);
    }
}

// A file the re-read check turned away for the width of line `linha`.
inline void rejeitado(Ambiente& a, int pagamento, int linha, const QString& nome = u"PG031201.REM"_s)
{
    EXPECT_TRUE(a.mostradas().starts_with(
        u"Arquivo com erro na linha %1 (Tamanho inválido).\rTente gerá-lo novamente!"_s.arg(linha).toStdString()))
        << a.mostradas();
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{nome + u".ERR"_s});
    EXPECT_EQ(a.situacao(pagamento), u"A"_s);
}

}  // namespace teste
