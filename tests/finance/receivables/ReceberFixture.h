/*
 * Builds a new database for each test, fills it with fixed master data and hands the open
 * connection to a Database object that the code under test uses. Tests add titles through
 * `titulo`, which writes the whole chain of order, invoice, title and link, and read results back
 * over the same connection. Everything after the master data runs in one open transaction that
 * TearDown rolls back. Statements are logged from just before that transaction, so a test can tell
 * whether the code committed by itself.
 */
#pragma once
// Receivable titles on a fresh database built from the host schema: a
// company, two customers, a bank collection kind, invoices of one load and
// their titles written by the test; the host's invoiced-notes window and slip
// form prepared as the host does it; every statement recorded.

#include "contract/NotaFaturadaHost.h"
#include "db/Connection.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "rtl/Encoding.h"
#include "tests/support/Arquivos.h"
#include "tests/support/BaseHost.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

class ReceberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running counter gives each test its own file name.
        host = teste::baseHost(dir.filePath(u"host%1.db"_s.arg(++bancos)), QString(), false);
        base.adopt(host);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, CIDADE, UF) "
                               "VALUES (1, 'Frigorifico Serra Azul', '12.345.678/0001-90', 'Campo Grande', 'MS')"_s);
        executa(u"INSERT INTO ZORPA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, NOME, TIPO_COMISSAO) VALUES (7, 'JOAO VENDAS', 1)"_s);
        // Customer 10 has no late charge of its own and no collection address, so tests on it see
        // the 3% of the collection kind. Customer 11 is the opposite: own rate of 6, separate
        // collection address, and a null district.
        executa(u"INSERT INTO ZORPA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL, "
                               "ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, CODIGO_REPRESENTANTE, UTILIZA_MORA_DIARIA, PERCENTUAL_MORA) "
                               "VALUES (10, 'MERCADO BOA VISTA LTDA', 'J', '1234567000188', '283.123.456', 'RUA DAS FLORES', '120', "
                               "'CENTRO', '79000-100', 'CAMPO GRANDE', 'MS', 7, 0, 0)"_s);
        executa(u"INSERT INTO ZORPA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC, INSCRICAO_ESTADUAL, "
                               "ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, ENDERECO_COBRANCA, NUMERO_COBRANCA, CEP_COBRANCA, "
                               "CIDADE_COBRANCA, UF_COBRANCA, UTILIZA_MORA_DIARIA, PERCENTUAL_MORA) "
                               "VALUES (11, 'JOSE DA SILVA', 'F', '123.456.789-09', 'ISENTO', 'SITIO ALEGRE', 'S/N', "
                               "NULL, '79200-000', 'AQUIDAUANA', 'MS', 'AV BRASIL', '55', '79200-010', 'AQUIDAUANA', 'MS', 1, 6)"_s);
        executa(u"INSERT INTO ZORPA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')"_s);
        // The slip tests compute with these numbers: late charge 3%, minimum slip amount 50,
        // additional fee 2.5. Changing one changes their expected lines.
        executa(u"INSERT INTO ZORPA_FIN.ESPECIE_COBRANCA (SEQUENCIAL_ESPECIE_COBRANCA, DESCRICAO, TIPO, CODIGO_BANCO, "
                               "PERCENTUAL_MORA, VALOR_MINIMO_BOLETO, TAXA_ADICIONAL) VALUES (1, 'COBRANCA BRADESCO', 'CO', 237, 3, 50, 2.5)"_s);
        executa(u"INSERT INTO ZORPA.CONFIG_ZORPA (ID_CONFIG) VALUES (1)"_s);
        // Registered after the master data, so those inserts stay out of `enviados`. The callback
        // holds `this` and must be removed before the fixture dies.
        token = host->addStatementLog([this](const db::StatementLogEntry& e) { enviados << e.sql; });
        host->startTransaction();
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when there may be no connection yet.
        if (host) {
            host->removeStatementLog(token);
            // The code under test may already have ended the transaction, so the rollback asks
            // first.
            if (host->inTransaction()) host->rollback();
        }
        base.detach();
    }

    void executa(const QString& sql, db::BindList params = {}) { host->execute(sql, params); }

    rtl::Variant valor(const QString& sql) { return teste::valor(*host, sql); }

    // An invoice of load `romaneio` (its order has the same number) and its title.
    void titulo(int seq, int nota, double valorTitulo, int cliente = 10, const QString& situacaoDuplicata = u"G"_s,
                rtl::TDateTime emissao = rtl::EncodeDate(2026, 3, 5), rtl::TDateTime vencimento = rtl::EncodeDate(2026, 4, 4),
                int romaneio = 900)
    {
        // `nota` serves as key of both order and invoice, while the printed number is 4000 higher:
        // 101 gives invoice 4101 and title "4101/1". Use a different `nota` in each call; to tie a
        // title to more invoices, call `vinculo`.
        executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CODIGO_REPRESENTANTE) "
                               "VALUES (:n, 1, :r, 7)"_s,
                {db::BindValue{u"n"_s, double(nota)}, db::BindValue{u"r"_s, double(romaneio)}});
        executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, DATA_EMISSAO, "
                               "DATA_SAIDA, SITUACAO, SEQUENCIAL_ROMANEIO, CODIGO_CLIENTE) VALUES (:n, :n, :nf, :e, :e, 'G', :r, :c)"_s,
                {db::BindValue{u"n"_s, double(nota)}, db::BindValue{u"nf"_s, double(nota + 4000)},
                 db::BindValue{u"e"_s, rtl::Variant::fromDate(emissao)},
                 db::BindValue{u"r"_s, double(romaneio)}, db::BindValue{u"c"_s, double(cliente)}});
        // The due date also fills the original due date and the discount date. Discount 2 and
        // daily charge 1.25 are fixed; a test that needs others updates the row afterwards.
        executa(u"INSERT INTO ZORPA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, CODIGO_CLIENTE, "
                               "SEQUENCIAL_ESPECIE_COBRANCA, NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, "
                               "VALOR, DESCONTO, DATA_DESCONTO, MORA_DIARIA, SITUACAO, SITUACAO_DUPLICATA) "
                               "VALUES (:s, 1, :c, 1, :num, :e, :v, :v, :valor, 2, :v, 1.25, 'A', :sd)"_s,
                {db::BindValue{u"s"_s, double(seq)}, db::BindValue{u"c"_s, double(cliente)},
                 db::BindValue{u"num"_s, u"%1/1"_s.arg(nota + 4000)},
                 db::BindValue{u"e"_s, rtl::Variant::fromDate(emissao)},
                 db::BindValue{u"v"_s, rtl::Variant::fromDate(vencimento)},
                 db::BindValue{u"valor"_s, valorTitulo}, db::BindValue{u"sd"_s, situacaoDuplicata}});
        vinculo(seq, nota, nota);
    }

    void vinculo(int seq, int pedido, int nota)
    {
        // A `nota` of 0 stores null, which links the title to an order without an invoice.
        executa(u"INSERT INTO ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO, "
                               "SEQUENCIAL_NOTA_SAIDA) VALUES (:s, :p, :n)"_s,
                {db::BindValue{u"s"_s, double(seq)}, db::BindValue{u"p"_s, double(pedido)},
                 db::BindValue{u"n"_s, nota ? rtl::Variant(double(nota)) : rtl::Variant::null()}});
    }

    static void comparaGolden(const QString& nome, const QByteArray& obtido)
    {
        // RECEIVABLES_GOLDEN_DIR must be defined as a string literal, since it is joined to "/" at
        // compile time.
        teste::confereGolden(QStringLiteral(RECEIVABLES_GOLDEN_DIR "/") + nome, obtido);
    }

    int commits() const
    {
        int n = 0;
        // Counts only statements that consist of the word commit, in either case and with blanks
        // around it.
        for (const QString& s : enviados)
            if (s.trimmed().compare(QLatin1String("commit"), Qt::CaseInsensitive) == 0) ++n;
        return n;
    }

    inline static int bancos = 0;
    // Declared before the connection, so it is destroyed after it and the folder is removed once
    // the database is no longer held here.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> host;
    db::Session sessao;
    // Keeps a pointer to `sessao`, which therefore has to stay declared above it.
    db::Database base{&sessao, u"Data_Base"_s};
    QStringList enviados;
    int token = 0;
};
