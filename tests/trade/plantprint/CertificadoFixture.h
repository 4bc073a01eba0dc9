/*
 * Prints certificates against a temporary host database and lets a test read back what reached the
 * printer. SetUp opens the database, builds the window on it and starts a transaction; the test
 * then writes orders, products and lots, calls prepara, and runs a routine through imprime. The
 * readers at the end go through the call log of RDprint1 and keep the accepted prints. Statements
 * and messages gather in two lists shared by the whole test, and prepara empties the statement
 * list so that it starts with the routine under test. The golden functions compare a whole print
 * list with a stored file.
 */
#pragma once
// A certificate window of the host on a fresh database built from the host
// schema: companies of two plants, orders with their invoices, products and
// produced lots written by the test, the window prepared as the host does it,
// a fixed workstation clock and every statement and error box recorded.

#include "contract/CertificadoHost.h"
#include "db/Connection.h"
#include "db/Session.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "trade/plantprint/FamiliaA.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

// Golden print lists; regenerate with PLANTPRINT_GOLDEN_WRITE=1 and review the diff by eye.
inline QStringList golden(const QString& nome)
{
    QFile f(QStringLiteral(PLANTPRINT_GOLDEN_DIR "/") + nome);
    // A missing file gives a list of one marker line with its name, so the comparison fails and
    // shows which file is absent.
    if (!f.open(QIODevice::ReadOnly)) return {u"<sem arquivo %1>"_s.arg(nome)};
    // SkipEmptyParts drops the empty piece after the final line break, together with any blank
    // line in the file.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

inline void confereGolden(const QString& nome, const QStringList& lista)
{
    // In write mode the function returns before the comparison, so such a run proves nothing about
    // the list. It has to be repeated without the variable.
    if (qEnvironmentVariableIsSet("PLANTPRINT_GOLDEN_WRITE")) {
        QFile f(QStringLiteral(PLANTPRINT_GOLDEN_DIR "/") + nome);
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lista.join(u'\n').toUtf8() + "\n");
        return;
    }
    EXPECT_EQ(lista, golden(nome));
}

class CertificadoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter gives each call in one test its own file, host1.db and then host2.db after
        // reinicia, so rows of the earlier database cannot reappear.
        host = hostdb::createDatabase(dir.filePath(u"host%1.db"_s.arg(++bancos)));
        base.adopt(host);
        janela = std::make_unique<certificado::TF_CertificadoInspecao>(base);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF) "
                               "VALUES (1, 'Frigorifico Serra Azul', 'Campo Grande', 'MS', 1234)"_s);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF) "
                               "VALUES (2, 'Frigorifico Trevunda', 'Dourados', 'MS', 5678)"_s);
        executa(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF) "
                               "VALUES (6, 'Pranzola', 'Chapeco', 'SC', 9012)"_s);
        // Registered after the companies have been inserted, so those statements stay out of
        // enviados.
        token = host->addStatementLog([this](const db::StatementLogEntry& e) { enviados << e.sql; });
        // The test's own rows and those of the routine fall inside this transaction, which
        // TearDown rolls back if it is still open.
        host->startTransaction();
    }

    // The order matters: the log goes first, so the rollback is not recorded, and the window is
    // destroyed before base is detached, since it was built on base. The test on host covers a
    // SetUp that failed before the database existed.
    void TearDown() override
    {
        if (host) {
            host->removeStatementLog(token);
            if (host->inTransaction()) host->rollback();
        }
        janela.reset();
        base.detach();
    }

    // A fresh database and window inside one test (for tables of cases).
    void reinicia()
    {
        // The window is a new object afterwards, so properties set on the old one are gone. Values
        // of the fixture itself, such as hoje and emissao, stay as the test left them.
        TearDown();
        enviados.clear();
        mensagens.clear();
        SetUp();
    }

    void executa(const QString& sql, db::BindList params = {}) { host->execute(sql, params); }

    // Gives the first column of the first row, or a default Variant when there is no row.
    rtl::Variant valor(const QString& sql)
    {
        db::BindList nenhum;
        auto c = host->openCursor(sql, nenhum);
        std::vector<rtl::Variant> linha;
        return c->next(linha) ? linha[0] : rtl::Variant();
    }

    // An order of a company with its shipment data.
    void pedido(int numero, int empresa, const QString& observacao = {}, const QString& consignatario = u"CONSIGNATARIO LTDA"_s,
                const QString& destino = u"SAO PAULO - SP"_s)
    {
        executa(u"INSERT INTO ZORPA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CONSIGNATARIO, DESTINO, "
                               "REMETENTE, EMBARCADOR, PONTO_EMBARQUE, MARCA, ESTABELECIMENTO_ORIGEM, PLACAS, PLACA_VEICULO, "
                               "NUMERO_LACRE, OBSERVACAO_CERTIFICADO) VALUES (:p, :e, :c, :d, 'REMETENTE SA', 'EMBARCADOR SA', "
                               "'CAMPO GRANDE', 'SERRA AZUL', '', 'ABC1234/XYZ9876', 'ABC1234', 'L-998877', :o)"_s,
                {db::BindValue{u"p"_s, double(numero)}, db::BindValue{u"e"_s, double(empresa)},
                 db::BindValue{u"c"_s, consignatario}, db::BindValue{u"d"_s, destino},
                 db::BindValue{u"o"_s, observacao}});
        // The order number also serves as the key of its invoice, which is why :p stands twice.
        // The printed invoice number is 5000 plus the order, so order 10 has invoice 5010.
        executa(u"INSERT INTO ZORPA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, "
                               "DATA_EMISSAO, SITUACAO) VALUES (:p, :p, :n, :d, 'G')"_s,
                {db::BindValue{u"p"_s, double(numero)}, db::BindValue{u"n"_s, double(5000 + numero)},
                 db::BindValue{u"d"_s, rtl::Variant::fromDate(emissao)}});
    }

    // `linhas` products on the order's invoice, named so that they keep
    // their order ("PRODUTO 01", ...), each with one item and one lot of
    // the plant `sif`.
    void produtos(int numeroPedido, int linhas, bool comestivel = true, const QString& sif = u"1234"_s)
    {
        for (int i = 1; i <= linhas; ++i) {
            const int produto = numeroPedido * 100 + i;
            executa(u"INSERT INTO ZORPA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, NATUREZA_VOLUME, COMESTIVEL) "
                                   "VALUES (:p, :d, 'CAIXAS', :c)"_s,
                    {db::BindValue{u"p"_s, double(produto)},
                     db::BindValue{u"d"_s, u"PRODUTO %1-%2"_s.arg(numeroPedido).arg(i, 2, 10, QLatin1Char('0'))},
                     db::BindValue{u"c"_s, comestivel ? 1.0 : 0.0}});
            // Quantity and weight grow with the line, so totals are easy to check: two lines give
            // 1 + 2 = 3 volumes and 1000.5 + 2001 = 3001.5 in weight. The invoice key is the order
            // number, as pedido wrote it.
            executa(u"INSERT INTO ZORPA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
                                   "QUANTIDADE, PESO) VALUES (:n, :p, :q, :w)"_s,
                    {db::BindValue{u"n"_s, double(numeroPedido)}, db::BindValue{u"p"_s, double(produto)},
                     db::BindValue{u"q"_s, double(i)}, db::BindValue{u"w"_s, 1000.5 * i}});
            executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
                                   "VALUES (:p, :o, :p)"_s,
                    {db::BindValue{u"p"_s, double(produto)}, db::BindValue{u"o"_s, double(numeroPedido)}});
            // Product, order item and lot link share one number, so a test can add a lot to a
            // product by knowing its product number alone.
            executa(u"INSERT INTO ZORPA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (:p, :p)"_s,
                    {db::BindValue{u"p"_s, double(produto)}});
            // The factor of ten gives product 1002 the lot 10020. Lots added by hand need ids away
            // from these.
            lote(produto * 10, produto, sif);
        }
    }

    void lote(int id, int itemPedidoLote, const QString& sif)
    {
        executa(u"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (:i, :l, :s)"_s,
                {db::BindValue{u"i"_s, double(id)}, db::BindValue{u"l"_s, double(itemPedidoLote)},
                 db::BindValue{u"s"_s, sif}});
    }

    void parametros(int empresa, int imprimeDados)
    {
        executa(u"INSERT INTO ZORPA_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_DADOS_CERTIFICADO) VALUES (:e, :i)"_s,
                {db::BindValue{u"e"_s, double(empresa)}, db::BindValue{u"i"_s, double(imprimeDados)}});
    }

    void prepara(QList<int> pedidos, int empresa = 1, int numero = 777)
    {
        // The log is emptied after the window has been prepared, so enviados then holds what the
        // routine sends and not the setup.
        ASSERT_TRUE(certificado::PreparaImpressao(*janela, {pedidos, empresa, numero}));
        enviados.clear();
    }

    // Runs a routine as the export does: the address of the window variable.
    void imprime(void (*rotina)(certificado::TF_CertificadoInspecao**, const certificado::Ambiente&))
    {
        // The routine gets the address of a local copy of the pointer. Ownership stays with
        // janela, even if the routine changes the variable.
        certificado::TF_CertificadoInspecao* variavel = janela.get();
        rotina(&variavel, ambiente);
    }

    QStringList lista() const { return janela->RDprint1.ListaImpressao(); }
    // The prints of one line of one page, "C<col> |text|" each.
    QStringList linha(int pagina, int numero) const
    {
        // The entries keep the order of the print calls, not that of the columns, so an expected
        // list may go from C97 back to C52.
        QStringList r;
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.linha == numero)
                r << u"C%1 |%2|"_s.arg(c.impressao.coluna).arg(c.impressao.texto);
        return r;
    }
    QString texto(int pagina, int numeroLinha, int coluna) const
    {
        // The first matching print wins when two fall on the same position. The marker at the end
        // separates a position never printed from one printed with an empty text.
        for (const dm::Chamada& c : janela->RDprint1.Registro())
            if (c.tipo == dm::Chamada::Imp && c.aceita && c.pagina == pagina && c.impressao.linha == numeroLinha &&
                c.impressao.coluna == coluna)
                return c.impressao.texto;
        return u"<nada>"_s;
    }
    int paginas() const { return janela->RDprint1.PaginaAtual(); }

    // Declared first and so destroyed last, after the connection that has its file open there.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> host;
    db::Session sessao;
    db::Database base{&sessao, u"Data_Base"_s};
    std::unique_ptr<certificado::TF_CertificadoInspecao> janela;
    rtl::TDateTime emissao = rtl::EncodeDate(2024, 3, 10);
    rtl::TDateTime hoje = rtl::EncodeDateTime(2024, 4, 2, 9, 15, 0, 0);
    QStringList mensagens;
    // The clock function reads hoje when it is called, so a test may change hoje after the fixture
    // has been built. Messages are collected in mensagens instead of being shown.
    certificado::Ambiente ambiente{base, [this] { return hoje; }, [this](const QString& m) { mensagens << m; }};
    QStringList enviados;
    int token = 0;
    int bancos = 0;
};
