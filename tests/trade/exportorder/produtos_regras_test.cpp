// The rules of the order's products, the product window, the item copy, the
// counter-marks and the documents, on the host's database with its demo data.

#include "BaseDemo.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/UpdateSQL.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/Containers.h"
#include "trade/exportorder/regras/DocumentosExportacao.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "trade/exportorder/regras/VinculosOrdem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// Calls the rule functions and the catalogue's statements directly on the demo database, with no
// window in between. The tests prepare rows with executa, call a rule and compare its verdict,
// message or stored result. The fixture adds produced lots, which the quantity checks read.
class ProdutosRegrasTest : public BaseDemoTest {
protected:
    // Produced lots of the order's product (weight in kg each), of one production item on production table 77.
    void produz(int idOrdem, int produto, double peso, int n = 1)
    {
        // One counter serves the production item and its lots and runs on through the tests of the
        // process, so keys do not repeat. A first call with n = 2 makes item 5001 and lots 5002
        // and 5003.
        static int id = 5000;
        const int item = ++id;
        executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, "
                "ID_TABELA_PCP) VALUES (%1, %2, %3, 77)"_s.arg(item).arg(idOrdem).arg(produto));
        // Each lot has the full weight, so the produced weight is n × peso and the lot count n.
        for (int i = 0; i < n; ++i)
            executa(u"INSERT INTO ZORPA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, SEQUENCIAL_PRODUTO, PESO) "
                    "VALUES (%1, %2, %3, %4)"_s.arg(++id).arg(item).arg(produto).arg(peso));
    }
};

}  // namespace

// Runs each statement of the products catalogue once, so that a wrong table, column or parameter
// name shows up here and not in a window.
TEST_F(ProdutosRegrasTest, EveryStatementRunsAndNamesAreUnique)
{
    QStringList outros;
    // Statements are fetched by name alone through Sql(), so a name shared with another catalogue
    // would be ambiguous.
    for (const auto* cat : {&CatalogoLista(), &CatalogoDetalhe(), &CatalogoLocaliza(), &CatalogoGravacao(),
                            &CatalogoVinculos(), &CatalogoDocumentos(), &CatalogoContainers()})
        for (const Instrucao& i : *cat) outros << i.nome;
    for (const Instrucao& i : CatalogoProdutos()) {
        SCOPED_TRACE(i.nome.toStdString());
        EXPECT_FALSE(outros.contains(i.nome));
        db::Query q(base);
        q.SQL().setText(i.texto());
        // Zero is bound to all parameters. The point is that the statement runs, not which rows it
        // finds.
        for (int p = 0; p < q.ParamCount(); ++p) q.Params()[p].setValue(rtl::Variant(0));
        // The first six letters tell a query, which is opened, from a statement or block, which is
        // executed.
        const QString inicio = i.texto().trimmed().left(6).toUpper();
        // Each statement gets its own transaction, rolled back at the end of the round, so that
        // its writes do not affect the next one.
        conn->startTransaction();
        // the counter-mark 0 that an item row with zero keys refers to
        if (i.nome == u"upd_ContraMarcaItemInsert")
            executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA) VALUES (0, 0)"_s);
        if (i.nome == u"CopiarItens") {
            // the package refuses an empty key list
            EXPECT_THROW(q.ExecSQL(), std::exception);
        } else {
            EXPECT_NO_THROW(inicio == QLatin1String("SELECT") ? q.Open() : q.ExecSQL());
        }
        conn->rollback();
    }
}

TEST_F(ProdutosRegrasTest, SalePriceFollowsTheFobBaseAndTheAdvanceIsRounded)
{
    struct Caso { bool fob; double qtd, unitFob, frete, unit, esperadoUnit, esperadoTotal; };
    // With the FOB base, 2.5 + 0.25 = 2.75 replaces the passed price of 9. Without it, 3.1 stays
    // and the FOB fields are ignored, which gives 3100. A quantity of 0 still yields the unit
    // price, with a total of 0.
    for (const Caso& c : {Caso{true, 1000, 2.5, 0.25, 9, 2.75, 2750}, Caso{false, 1000, 2.5, 0.25, 3.1, 3.1, 3100},
                          Caso{true, 0, 2.5, 0.25, 0, 2.75, 0}}) {
        const TotalItem t = CalculaTotalItem(c.fob, c.qtd, c.unitFob, c.frete, c.unit);
        EXPECT_DOUBLE_EQ(t.valorUnitario, c.esperadoUnit);
        EXPECT_DOUBLE_EQ(t.valorTotal, c.esperadoTotal);
    }
    // Order 901 pays 30 % in advance: totals 1000.005 and 2000 give 900.00 on every row.
    executa(u"UPDATE ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO SET PERCENTUAL_ADIANTAMENTO = 30 "
            "WHERE ID_FORMA_PAGAMENTO_EXPORTACAO = (SELECT ID_FORMA_PAGAMENTO_EXPORTACAO FROM ZORPA_VEN.ORDEM_VENDA "
            "WHERE ID_ORDEM_VENDA = 901)"_s);
    // The half cent is there to test the rounding: 1000.005 + 2000 = 3000.005, and 30 % of that is
    // 900.0015, which must come out as 900.00.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 1, VALOR_UNITARIO = 1000.005, TIPO_UNIDADE = 'P' "
            "WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 1000, VALOR_UNITARIO = 2, TIPO_UNIDADE = 'U' "
            "WHERE ID_ORDEM_VENDA_ITEM = 902"_s);
    db::Query q(base);
    q.SQL().setText(Sql(u"Q_ProdutoAba"_s).texto());
    q.ParamByName(u"id_ordem_venda"_s).setValue(901);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    // The advance is worked out on the whole order and repeated on its rows, so both rows show the
    // same value in spite of their different totals.
    for (; !q.Eof(); q.Next()) EXPECT_DOUBLE_EQ(q.FieldByName(u"TOTAL_ADIANTAMENTO"_s).AsFloat(), 900.00);
    q.First();
    EXPECT_EQ(q.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).AsString(), "Peso");
    // An item without a label file shows this text instead of an empty cell.
    EXPECT_EQ(q.FieldByName(u"ARQUIVO"_s).AsString(), "<nenhum>");
    q.Next();
    EXPECT_EQ(q.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).AsString(), "Unidade");
    EXPECT_DOUBLE_EQ(q.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 2000);
}

// Each case breaks one rule and is correct in the others that are filled in, so the message shows
// which check refused it. Fields left empty, such as the image in the last case, are not checked.
TEST_F(ProdutosRegrasTest, ItemChecksRefuseWithTheirMessages)
{
    struct Caso { const char* produto; rtl::Variant imagem; const char* ficha; const char* mensagem; TipoMensagem tipo; };
    const Caso casos[] = {
        {"9999", {}, "", "Produto não localizado.", TipoMensagem::Aviso},
        {"2001", rtl::Variant(2), "", "Imagem não cadastrada ou não é do tipo produtos!", TipoMensagem::Informacao},
        {"2001", rtl::Variant(99), "", "Imagem não cadastrada ou não é do tipo produtos!", TipoMensagem::Informacao},
        {"2001", rtl::Variant(1), "FT-99", "Ficha técnica inexistente !", TipoMensagem::Erro},
        {"2001", {}, "FT-02", "A ficha técnica deve ser do tipo 'Produto Acabado' !", TipoMensagem::Erro},
    };
    for (const Caso& c : casos) {
        ItemProduto item;
        item.idOrdemVenda = 901;
        item.codigoProduto = QString::fromLatin1(c.produto);
        // An empty variant means that the item has no image. A number has to belong to a
        // registered image of the products kind, and both failures share one message.
        item.idImagemEtiqueta = c.imagem;
        item.codigoFichaTecnica = QString::fromLatin1(c.ficha);
        const VerificacaoItem v = VerificaItem(base, item);
        EXPECT_FALSE(v.aceita) << c.mensagem;
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(v.tipo, c.tipo);
    }
    ItemProduto ok;
    ok.codigoProduto = u"2001"_s;
    VerificacaoItem v = VerificaItem(base, ok);
    EXPECT_TRUE(v.aceita);
    // The typed code is text; the verdict returns the product's number, which is what the item row
    // stores.
    EXPECT_EQ(v.sequencialProduto.toInt64(), 2001);
    EXPECT_TRUE(v.idFichaTecnica.isNull());   // no sheet code: the id is cleared
    ok.codigoFichaTecnica = u"FT-01"_s;
    // Image 1 and sheet FT-01 both pass, so the accepted result now carries the id of the sheet.
    ok.idImagemEtiqueta = 1;
    v = VerificaItem(base, ok);
    EXPECT_TRUE(v.aceita);
    EXPECT_EQ(v.idFichaTecnica.toInt64(), 1);
}

TEST_F(ProdutosRegrasTest, QuantityMayNotGoBelowWhatWasProduced)
{
    produz(901, 2001, 30.5, 2);   // 2 lots, 61 kg
    ItemProduto item;
    item.idOrdemVenda = 901;
    // Old and new code are the same, as when the quantity alone is edited. The check applies to
    // edited rows whose quantity has changed.
    item.codigoProduto = item.codigoProdutoAntigo = u"2001"_s;
    item.edicao = true;
    item.quantidadeAntiga = 25000;
    item.tipoUnidade = u"P"_s;
    item.quantidade = 60;
    VerificacaoItem v = VerificaItem(base, item);
    EXPECT_FALSE(v.aceita);
    // Tells the caller to throw the row's changes away, beyond just refusing the post.
    EXPECT_TRUE(v.descarta);
    EXPECT_EQ(v.mensagem, "Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida(61)");
    item.quantidade = 61;
    // Equality is allowed: 61 against 61 kg passes, where 60 was refused.
    EXPECT_TRUE(VerificaItem(base, item).aceita);
    // A unit item is compared with the lot count.
    item.tipoUnidade = u"U"_s;
    item.quantidade = 1;
    v = VerificaItem(base, item);
    EXPECT_EQ(v.mensagem, "Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a produzida(2)");
    item.quantidade = 2;
    EXPECT_TRUE(VerificaItem(base, item).aceita);
    // Unchanged quantities and new rows are not checked.
    item.quantidade = item.quantidadeAntiga = 1;
    // 1 is below the two lots, yet it passes because the old quantity is also 1. An order that is
    // already short can still be edited in its other fields.
    EXPECT_TRUE(VerificaItem(base, item).aceita);
    item.edicao = false;
    item.quantidadeAntiga = 0;
    // A new row has no earlier quantity to protect, so 1 is accepted although two lots exist.
    EXPECT_TRUE(VerificaItem(base, item).aceita);
    EXPECT_EQ(ProducaoOrdem(base, 901).lotes, 2);
    EXPECT_EQ(ProducaoOrdem(base, 902).lotes, 0);
}

// The first part fills and clears an open row in memory, the second works on a stored item. The
// label's bytes are not part of the row and need the item's key in the table.
TEST_F(ProdutosRegrasTest, TemplateFillsOrClearsTheProductParticularsAndItsLabelFileFollowsThePost)
{
    executa(u"UPDATE ZORPA_VEN.PRODUTO_TEMPLATE_EXPORTACAO SET ARQUIVO_ETIQUETA = :a WHERE SEQUENCIAL_PRODUTO = 2001"_s,
            {db::BindValue{u"a"_s, rtl::Variant::fromBytes("BM-bytes")}});
    db::Query q(base);
    db::UpdateSQL upd;
    // Cached updates with an update object make the joined query editable while nothing reaches
    // the table, so the template can be tried on a demo row.
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.SQL().setText(Sql(u"Q_ProdutoAba"_s).texto());
    q.ParamByName(u"id_ordem_venda"_s).setValue(902);
    q.Open();
    // The template is written into the fields of the current row, so the dataset has to be in edit
    // state before the call.
    q.Edit();
    EXPECT_TRUE(AplicaTemplateExportacao(base, u"2001"_s, q));
    EXPECT_EQ(q.FieldByName(u"EMBALAGEM_SECUNDARIA"_s).AsString(), "Caixa 25 kg");
    EXPECT_EQ(q.FieldByName(u"CODIGO_FICHA_TECNICA"_s).AsString(), "FT-01");
    EXPECT_EQ(q.FieldByName(u"DESCRICAO_LAYOUT_INTERNA"_s).AsString(), "Etiqueta interna bilíngue");
    EXPECT_EQ(q.FieldByName(u"DESC_IMAGEM_ETIQUETA"_s).AsString(), "Contrafilé");
    EXPECT_EQ(q.FieldByName(u"ARQUIVO"_s).AsString(), "striploin.bmp");
    EXPECT_TRUE(q.FieldByName(u"VALIDADE"_s).AsString() == "24 meses");
    // A product without template clears every template field.
    EXPECT_FALSE(AplicaTemplateExportacao(base, u"2002"_s, q));
    for (const char* c : {"EMBALAGEM_SECUNDARIA", "CODIGO_FICHA_TECNICA", "ID_FICHA_TECNICA", "LAYOUT_INTERNA",
                          "DESCRICAO_LAYOUT_INTERNA", "ID_IMAGEM_ETIQUETA", "NOME_ARQUIVO_ETIQUETA", "ARQUIVO", "TARA"})
        EXPECT_TRUE(q.FieldByName(QString::fromLatin1(c)).Value().isNullOrEmpty()) << c;
    q.Cancel();

    // Writes straight to the stored item 903, past the query, so that item has to exist before the
    // call.
    CopiaArquivoEtiquetaTemplate(base, u"2001"_s, 903);
    EXPECT_EQ(valor(u"SELECT ARQUIVO_ETIQUETA FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 903"_s).toBytes(),
              "BM-bytes");
    // Gives the item a name to lose. The result "0" below then stands for an empty name followed
    // by a file length of 0.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET NOME_ARQUIVO_ETIQUETA = 'x.bmp' WHERE ID_ORDEM_VENDA_ITEM = 903"_s);
    ExcluiArquivoEtiqueta(base, 903);
    EXPECT_TRUE(valor(u"SELECT NVL(NOME_ARQUIVO_ETIQUETA, '') || NVL(LENGTH(ARQUIVO_ETIQUETA), 0) "
                      "FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 903"_s).toString() == "0");
}

// An extension passes in all small or all capital letters. Mixed case is refused, and in
// "label.bmp.exe" the last extension is the one that counts.
TEST_F(ProdutosRegrasTest, OnlyExactImageExtensionsPass)
{
    for (const char* n : {"label.bmp", "label.jpg", "label.BMP", "/x/label.JPG"}) EXPECT_TRUE(ExtensaoImagemValida(QString::fromLatin1(n))) << n;
    for (const char* n : {"label.Jpg", "label.jpeg", "label.png", "label", "label.bmp.exe"})
        EXPECT_FALSE(ExtensaoImagemValida(QString::fromLatin1(n))) << n;
}

// A stored name may come with a path or with characters that do not belong in a file name. It is
// reduced to a plain name before a copy is written for viewing.
TEST_F(ProdutosRegrasTest, StoredFileNamesStayInsideThePrivateFolder)
{
    QTemporaryDir pasta;
    struct Caso { const char* armazenado; const char* nome; };
    // Both kinds of slash are cut off and the line break is removed, while spaces stay. Where
    // nothing usable is left, as with ".." or an empty name, the file is called "arquivo".
    for (const Caso& c : {Caso{"../x", "x"}, Caso{"..\\..\\win.ini", "win.ini"}, Caso{"/etc/passwd", "passwd"},
                          Caso{"..", "arquivo"}, Caso{"", "arquivo"}, Caso{"foto\n.jpg", "foto.jpg"},
                          Caso{"contrato final.pdf", "contrato final.pdf"}}) {
        SCOPED_TRACE(c.armazenado);
        EXPECT_EQ(NomeArquivoSeguro(QString::fromUtf8(c.armazenado)), QString::fromUtf8(c.nome));
        const QString caminho = GravaArquivoVisualizacao(pasta.path(), QString::fromUtf8(c.armazenado), "dados");
        const QFileInfo f(caminho);
        EXPECT_TRUE(f.canonicalFilePath().startsWith(QDir(pasta.path()).canonicalPath() + u'/'));
        // "arquivo" occurs twice in the list and keeps its name both times, so copies with the
        // same name have to be told apart by their folder and not by a changed file name.
        EXPECT_EQ(f.fileName(), QString::fromUtf8(c.nome));
        // The group may not read the copy, and others may neither read nor write it.
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
        QFile l(caminho);
        ASSERT_TRUE(l.open(QIODevice::ReadOnly));
        EXPECT_EQ(l.readAll(), "dados");
    }
    // The same stored name twice: two files, the first one untouched.
    const QString a = GravaArquivoVisualizacao(pasta.path(), u"a.jpg"_s, "1");
    const QString b = GravaArquivoVisualizacao(pasta.path(), u"a.jpg"_s, "2");
    // A viewer may still hold the first copy open, so the second must get a path of its own.
    EXPECT_NE(a, b);
}

// Covers what the copy window relies on: which source items it lists for the user, and how the
// chosen keys reach the copy.
TEST_F(ProdutosRegrasTest, CopyGoesThroughKeyOneAndSourcesAreLimitedToPermittedCompanies)
{
    // Counts the items that the copy window would list for a source order.
    auto itens = [&](int ordem) {
        db::Query q(base);
        q.SQL().setText(Sql(u"qryOrdemVendas"_s).texto());
        q.ParamByName(u"id_ordem_venda"_s).setValue(ordem);
        q.Open();
        return q.RecordCount();
    };
    // An order of company 3, different from the one that the user is given further down.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO) VALUES (950, 3, 'Outra empresa')"_s);
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE) "
            "VALUES (950, 950, 2003, 10)"_s);
    EXPECT_EQ(itens(901), 2);
    EXPECT_EQ(itens(950), 1);   // no restriction for the user
    // One row is enough to switch the restriction on. A user without rows sees each company; with
    // this row, company 1 remains and order 950 of company 3 drops out.
    executa(u"INSERT INTO ZORPA.USUARIO_EMPRESA (LOGIN, CODIGO_EMPRESA) VALUES ('DEMO', 1)"_s);
    EXPECT_EQ(itens(901), 2);
    EXPECT_EQ(itens(950), 0);   // a company the user may not see lists nothing

    // 902 is the target order, while the numbers in braces are item keys and belong to order 901.
    CopiaItensOrdem(base, 902, {901, 902});
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IN (901, 902)"_s).toInt64(), 2);
    // Order 902 had one item before, and the two copies make three.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 902"_s).toInt64(), 3);
    // With no keys there is nothing to copy, and the call fails instead of returning quietly.
    EXPECT_THROW(CopiaItensOrdem(base, 902, {}), std::exception);
}

// Sets up one counter-mark and two production orders, then runs a table of item lists against the
// checks. The figures sit just inside or just outside each limit.
TEST_F(ProdutosRegrasTest, CounterMarkChecks)
{
    // Order 901: 25000 kg of 2001 and, here, 40 boxes of 2002 sold by units.
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'P' WHERE ID_ORDEM_VENDA_ITEM = 901"_s);
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA_ITEM SET TIPO_UNIDADE = 'U', QUANTIDADE = 40 WHERE ID_ORDEM_VENDA_ITEM = 902"_s);
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA, CONTRA_MARCA) "
            "VALUES (1, 901, 'CM A')"_s);
    // 20000 of the 25000 kg of item 901 are taken by counter-mark 1, which leaves 5000 kg for
    // others.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, ID_ORDEM_VENDA_CONTRA_MARCA, "
            "ID_ORDEM_VENDA_ITEM, QUANTIDADE) VALUES (1, 1, 901, 20000)"_s);
    // With the row below, item 10 has 300 + 200 = 500 planned in production orders 12 and 15, so
    // its quantity may not go under 500.
    executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, QUANTIDADE_PRODUZIR, "
            "ID_OV_CONTRA_MARCA_ITEM) VALUES (71, 12, 300, 10)"_s);
    executa(u"INSERT INTO ZORPA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, QUANTIDADE_PRODUZIR, "
            "ID_OV_CONTRA_MARCA_ITEM) VALUES (72, 15, 200, 10)"_s);
    EXPECT_DOUBLE_EQ(QuantidadeOutrasContraMarcas(base, 901, u"2001"_s, 0), 20000);
    // The last argument leaves one counter-mark out. When counter-mark 1 itself is edited, its own
    // 20000 kg must not count against it; 0 leaves none out.
    EXPECT_DOUBLE_EQ(QuantidadeOutrasContraMarcas(base, 901, u"2001"_s, 1), 0);

    // The market allows 30 boxes and 4000 kg in this counter-mark.
    ContraMarca cm{901, u"CM B"_s, 30, 4000, u"2 - Chile"_s};
    // The arguments are the item's id and its quantity in the counter-mark. The last value is what
    // the order holds of the product, 25000 kg here and 40 boxes in the next line.
    auto peso = [](double id, double q) { return ItemContraMarca{id, u"2001"_s, u"STRIPLOIN"_s, true, q, 25000}; };
    auto caixas = [](double id, double q) { return ItemContraMarca{id, u"2002"_s, u"TOPSIDE"_s, false, q, 40}; };
    struct Caso { std::vector<ItemContraMarca> itens; const char* mensagem; };
    // 400 is below the 500 planned. 5001 with the 20000 already marked makes 25001, over the
    // order's 25000; it is also over the market's 4000 kg, so the order's own limit is reported
    // first. 4001 kg and 31 boxes break the market limits, while exactly 4000 kg with 30 boxes
    // fits. The last case, 500 of item 10, equals the planned quantity.
    const Caso casos[] = {
        {{peso(9, 0)}, "Atenção! É Necessário informar a quantidade!"},
        {{peso(10, 400)}, "Atenção! A Quantidade da Contra Marca não pode ser menor que a programada na Ordem de Produção (OP 12, OP 15) ! "},
        {{peso(11, 5001)}, "Atenção! Peso programado nas contra marcas (CM B), é maior que o informado para o item da O.V, produto (2001 - STRIPLOIN)! "},
        {{peso(11, 4001)}, "Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino 2 - Chile, 4.000 Kg! "},
        // the weight limit holds even when the last item is a unit item
        {{peso(11, 4001), caixas(12, 10)}, "Atenção! A soma do Peso dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino 2 - Chile, 4.000 Kg! "},
        {{peso(11, 100), caixas(12, 31)}, "Atenção! A soma do valume dos Itens da Contra Marca é maior que o máximo permitido no mercado de destino 2 - Chile, 30 Caixas! "},
        {{peso(11, 4000), caixas(12, 30)}, ""},
        {{peso(10, 500)}, ""},
    };
    for (const Caso& c : casos) {
        const ValidacaoContraMarca v = ValidaContraMarca(base, cm, c.itens);
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(v.aceita, v.mensagem.isEmpty());
    }
    // A market limit of 0 refuses any positive total of the matching unit.
    cm.maximoPeso = 0;
    EXPECT_FALSE(ValidaContraMarca(base, cm, {peso(11, 1)}).aceita);
    // Weight and boxes are held against separate limits, so one box still passes while the weight
    // limit is 0.
    EXPECT_TRUE(ValidaContraMarca(base, cm, {caixas(12, 1)}).aceita);
}

// The list that the lookup offers and the check of a typed code must agree, so both are asked
// about the same models before and after one is chosen.
TEST_F(ProdutosRegrasTest, TypedModelCodesFollowTheLookupsAccessRule)
{
    // Runs the lookup's own statement for an order and collects the first column, the model ids,
    // in the order the statement returns them.
    auto lookup = [&](double ordem) {
        db::Query q(base);
        q.SQL().setText(PesquisaModeloDocumento(ordem));
        q.Open();
        QStringList ids;
        for (; !q.Eof(); q.Next()) ids << q.Fields(0).AsString();
        return ids;
    };
    // Model 7403 lies in a folder whose group the user does not belong to.
    EXPECT_EQ(lookup(902), (QStringList{"7401", "7402"}));
    // The last argument is the id of the document row that is being edited. It is empty for a new
    // row.
    ModeloDocumento m = VerificaModeloDocumento(base, 902, 7401, {});
    EXPECT_TRUE(m.permitido);
    EXPECT_EQ(m.descricao, "Packing List");
    EXPECT_EQ(m.tipo, "Relatório");
    EXPECT_EQ(VerificaModeloDocumento(base, 902, 7402, {}).tipo, "Documento");
    EXPECT_FALSE(VerificaModeloDocumento(base, 902, 7403, {}).permitido);
    // A model that does not exist gets the same answer as one the user may not open.
    EXPECT_FALSE(VerificaModeloDocumento(base, 902, 99, {}).permitido);
    // Once chosen, a model is offered no more, except to the row that holds it.
    executa(u"INSERT INTO ZORPA_VEN.ORDEM_VENDA_DOCUMENTO (ID_ORDEM_VENDA_DOCUMENTO, ID_ORDEM_VENDA, ID_MODELO_DOCUMENTO) "
            "VALUES (5, 902, 7401)"_s);
    EXPECT_EQ(lookup(902), (QStringList{"7402"}));
    EXPECT_FALSE(VerificaModeloDocumento(base, 902, 7401, {}).permitido);
    // Row 5 holds model 7401 itself, so posting it again unchanged must not be refused as a
    // duplicate.
    EXPECT_TRUE(VerificaModeloDocumento(base, 902, 7401, 5).permitido);
    // The duplicate rule works within one order: 7401 is taken in order 902 but still free in 903.
    EXPECT_TRUE(VerificaModeloDocumento(base, 903, 7401, {}).permitido);
}
