/*
 * Gives the tests of the family-B routines a database with one truckload and a window with both
 * reports open. SetUp writes the companies, customers, truck and load list; a test adds orders
 * with pedido, invoices with nota, then calls prepara and imprime. Results are read from the call
 * log of RDprint2 unless a test passes another report. A transaction covers what is written after
 * SetUp and is rolled back in TearDown. The workstation and the server have different fixed times,
 * so a printed date shows which of the two it came from.
 */
#pragma once
// A certificate window on a fresh host database for the family-B routines:
// one plant (company 1) and company 3, two customers, a load list with its
// truck, orders whose invoices hold numbered products, and the window
// prepared as the host prepares it (RDprint1 and RDprint2 open). A fixed
// workstation clock and a fixed server clock.

#include "contract/CertificadoHost.h"
#include "db/Connection.h"
#include "db/Field.h"
#include "db/Session.h"
#include "db/sqlite/SqliteConnection.h"
#include "dotmatrix/RDprint.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "trade/plantprint/FamiliaB.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

class FamiliaBTest : public ::testing::Test {
protected:
    using Rotina = void (*)(certificado::TF_CertificadoInspecao**, const certificado::Ambiente&);

    void SetUp() override
    {
        // The counter gives a second SetUp in the same test a new file, b2.db after b1.db.
        host = hostdb::createDatabase(dir.filePath(u"b%1.db"_s.arg(++bancos)));
        base.adopt(host);
        janela = std::make_unique<certificado::TF_CertificadoInspecao>(base);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE, UF, SIF, ENDERECO, NUMERO, "
                               "ESTABELECIMENTO_ORIGEM) VALUES (1, 'FRIGORIFICO SERRA AZUL SA', 'SERRA AZUL', 'CAMPO GRANDE', 'MS', 1234, "
                               "'RUA DO FRIGORIFICO', '100', '')"_s);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF) "
                               "VALUES (3, 'CORVELLA ALIMENTOS SA', 'DOURADOS', 'MS', 2211)"_s);
        executa(u"INSERT INTO ZORPA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) "
                               "VALUES (10, 'ATLANTICO IMPORTADORA', 'SANTOS', 'SP', 'AV PORTUARIA', '1')"_s);
        executa(u"INSERT INTO ZORPA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) "
                               "VALUES (20, 'NORTE SUL DISTRIBUIDORA', 'MANAUS', 'AM', 'RUA DO PORTO', '2')"_s);
        executa(u"INSERT INTO ZORPA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (7, 'CARRETA FRIGORIFICA')"_s);
        // The load list has key 1 and vehicle 7, the truck written just above. Both pedido and
        // nota write 1 as their load list, so everything they add belongs to this load.
        executa(u"INSERT INTO ZORPA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_VEICULO, PLACA_VEICULO, DATA_SAIDA, NUMERO_LACRE) "
                               "VALUES (1, 7, 'ABC1234', :d, 'L-998877')"_s,
                {db::BindValue{u"d"_s, rtl::Variant::fromDate(rtl::EncodeDateTime(2024, 3, 10, 14, 30, 0, 0))}});
        host->startTransaction();
        // Sets the server's clock to 20 May 2024, 08:00, while hoje says 2 April, 09:15. The cast
        // is to a reference, so a connection of another kind throws std::bad_cast here instead of
        // running on with a moving clock.
        dynamic_cast<db::sqlite::SqliteConnection&>(*host).session().fixedNow = QDateTime(QDate(2024, 5, 20), QTime(8, 0));
    }

    // The transaction is checked first because the code under test may already have ended it. The
    // window goes before base is detached, since it was built on base.
    void TearDown() override
    {
        if (host && host->inTransaction()) host->rollback();
        janela.reset();
        base.detach();
    }

    // Needed between the cases of one test. It replaces the database and the window, so orders
    // must be written and prepara called again.
    void reinicia()
    {
        TearDown();
        SetUp();
    }

    void executa(const QString& sql, db::BindList params = {}) { host->execute(sql, params); }

    rtl::Variant valor(const QString& sql)
    {
        db::BindList nenhum;
        auto c = host->openCursor(sql, nenhum);
        std::vector<rtl::Variant> linha;
        return c->next(linha) ? linha[0] : rtl::Variant();
    }

    // An order of the load, its shipment data as the window's own query
    // reads them.
    void pedido(int numero, const QString& observacao = {}, const QString& consignatario = u"ATLANTICO IMPORTADORA"_s,
                const QString& destino = u"SANTOS - SP"_s, const QString& remetente = u"FRIGORIFICO SERRA AZUL SA"_s)
    {
        // Company and load list are fixed at 1, and the seal and plate repeat those of the load
        // list. The parameters cover the texts that tests vary: observation, consignee,
        // destination and sender.
        executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, CONSIGNATARIO, "
                               "DESTINO, REMETENTE, EMBARCADOR, PONTO_EMBARQUE, MARCA, ESTABELECIMENTO_ORIGEM, PLACAS, PLACA_VEICULO, "
                               "NUMERO_LACRE, OBSERVACAO_CERTIFICADO) VALUES (:p, 1, 1, :c, :d, :r, 'TRANSPORTES RIO CLARO', "
                               "'CAMPO GRANDE - MS', 'SERRA AZUL', '', 'ABC1234', 'ABC1234', 'L-998877', :o)"_s,
                {db::BindValue{u"p"_s, double(numero)}, db::BindValue{u"c"_s, consignatario},
                 db::BindValue{u"d"_s, destino}, db::BindValue{u"r"_s, remetente},
                 db::BindValue{u"o"_s, observacao}});
    }

    // An invoice of an order for a customer, with `linhas` products coded
    // so that they keep their order ("P<nota>-01", ...).
    void nota(int pedidoNumero, int numeroNota, int linhas, int cliente = 10, const QString& situacao = u"G"_s)
    {
        // The invoice number is also its key, so it must be unique over all orders of a test, not
        // just within one order.
        const int sequencial = numeroNota;
        executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, DATA_EMISSAO, "
                               "SITUACAO, CODIGO_CLIENTE, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, MARCA) VALUES (:s, :p, :n, :d, :t, :c, 1, 1, 'SERRA AZUL')"_s,
                {db::BindValue{u"s"_s, double(sequencial)}, db::BindValue{u"p"_s, double(pedidoNumero)},
                 db::BindValue{u"n"_s, double(numeroNota)}, db::BindValue{u"d"_s, rtl::Variant::fromDate(emissao)},
                 db::BindValue{u"t"_s, situacao}, db::BindValue{u"c"_s, double(cliente)}});
        for (int i = 1; i <= linhas; ++i) {
            // Invoice 501 gets products 50101, 50102 and so on. The numbers come from the invoice
            // and not the order, so two invoices of one order never share a product as long as
            // each has at most 99 lines.
            const int produto = numeroNota * 100 + i;
            // The line number is padded to two digits, so P501-02 sorts before P501-10 when codes
            // are compared as text.
            const QString codigo = u"P%1-%2"_s.arg(numeroNota).arg(i, 2, 10, QLatin1Char('0'));
            // The one value :d fills both the plain description and the certificate's description,
            // so a print cannot show which of the two columns it read.
            executa(u"INSERT INTO ZORPA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, NATUREZA_VOLUME, CODIGO_PRODUTO, "
                                   "DESCRICAO_CERTIFICADO, ESPECIE_VOLUME, SIF) VALUES (:p, :d, 'CAIXAS', :c, :d, 'CAIXAS', 1234)"_s,
                    {db::BindValue{u"p"_s, double(produto)},
                     db::BindValue{u"d"_s, u"PRODUTO "_s + codigo}, db::BindValue{u"c"_s, codigo}});
            // Line i has quantity i and weight 1000.5 times i. An invoice with three lines totals
            // 1 + 2 + 3 = 6 volumes and 6003 in weight.
            executa(u"INSERT INTO ZORPA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) "
                                   "VALUES (:n, :p, :q, :w)"_s,
                    {db::BindValue{u"n"_s, double(sequencial)}, db::BindValue{u"p"_s, double(produto)},
                     db::BindValue{u"q"_s, double(i)}, db::BindValue{u"w"_s, 1000.5 * i}});
        }
    }

    // The window as the host leaves it before the call, on the orders.
    void prepara(QList<int> pedidos)
    {
        // If the preparation fails, the ASSERT leaves this helper before the second report is
        // opened, but the calling test goes on.
        ASSERT_TRUE(certificado::PreparaImpressao(*janela, {pedidos, 1, 777}));
        certificado::AbreRDprint2(*janela);
    }

    void imprime(Rotina rotina)
    {
        // The routines expect the address of the window variable. A local copy is passed, so the
        // unique_ptr keeps the window whatever the routine does with the variable.
        certificado::TF_CertificadoInspecao* variavel = janela.get();
        rotina(&variavel, ambiente);
    }

    // The method is const, but the report it returns can be changed, because a const unique_ptr
    // does not make its window const.
    dm::TRDprint& rel2() const { return janela->RDprint2; }
    QStringList lista(const dm::TRDprint& r) const { return r.ListaImpressao(); }
    QStringList lista() const { return lista(rel2()); }
    // The prints of one line of one page, "C<col> F<font> |text|" each.
    QStringList linha(int pagina, int numero, const dm::TRDprint* r = nullptr) const
    {
        // A null report means RDprint2. The font is part of each entry, so a wrong font fails the
        // comparison as well as a wrong text or column. Entries stand in the order they were
        // printed.
        QStringList l;
        for (const dm::Chamada& c : (r ? *r : rel2()).Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.linha == numero)
                l << u"C%1 F%2 |%3|"_s.arg(c.impressao.coluna).arg(c.impressao.fonte).arg(c.impressao.texto);
        return l;
    }
    QString texto(int pagina, int numeroLinha, int coluna, const dm::TRDprint* r = nullptr) const
    {
        // Gives the first accepted print at the position. An empty text was really printed there,
        // while the marker below means that nothing was.
        for (const dm::Chamada& c : (r ? *r : rel2()).Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.linha == numeroLinha &&
                c.impressao.coluna == coluna)
                return c.impressao.texto;
        return u"<nada>"_s;
    }
    int paginas(const dm::TRDprint* r = nullptr) const { return (r ? *r : rel2()).PaginaAtual(); }

    // Golden call lists; regenerate with PLANTPRINT_GOLDEN_WRITE=1 and review the diff by eye.
    static void confereGolden(const QString& nome, const QStringList& lista)
    {
        const QString caminho = QStringLiteral(PLANTPRINT_GOLDEN_DIR "/") + nome;
        // Write mode does not return early: the file just written is read back and compared, so
        // the run also checks that the list survives being stored.
        if (qEnvironmentVariableIsSet("PLANTPRINT_GOLDEN_WRITE")) {
            // This QFile lives in the inner block, so it is closed and its data flushed before the
            // file is opened again below.
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lista.join(u'\n').toUtf8() + "\n");
        }
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n');
        // Drops only the piece after the final line break; blank lines inside the list count. The
        // entries a, empty, b are stored as "a\n\nb\n", split into four pieces, and lose just the
        // last one.
        if (!esperado.isEmpty() && esperado.last().isEmpty()) esperado.removeLast();
        EXPECT_EQ(lista, esperado) << nome.toStdString();
    }

    // Destroyed after the members below it, so the directory is removed once the connection to its
    // database has been released.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> host;
    db::Session sessao;
    db::Database base{&sessao, u"Data_Base"_s};
    std::unique_ptr<certificado::TF_CertificadoInspecao> janela;
    // The issue date that nota gives its invoices. It differs from both clocks, so a date taken
    // from the invoice can be recognised in a print.
    rtl::TDateTime emissao = rtl::EncodeDate(2024, 3, 10);
    rtl::TDateTime hoje = rtl::EncodeDateTime(2024, 4, 2, 9, 15, 0, 0);
    // hoje is read at each call and can be changed by a test. The last argument is left empty, so
    // messages are not collected in this fixture.
    certificado::Ambiente ambiente{base, [this] { return hoje; }, {}};
    int bancos = 0;
};
