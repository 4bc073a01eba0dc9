// The order's printouts on the host's demo database: the confirmation in its
// two layouts read back from PDF, the print dialog reached from the order
// window with and without the technical sheets, and the technical sheet
// window's checks, layouts and sizing rules.

#include "RelatorioFixture.h"

#include "framework/U_Preview.h"
#include "report/Document.h"
#include "report/Testing.h"
#include "report/Units.h"
#include "report/Viewer.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaImpressao.h"
#include "trade/exportorder/U_RFichaTecnica.h"
#include "trade/exportorder/regras/Impressao.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace ov;

namespace {

// ---------------------------------------------------------------- rules

TEST(ImpressaoRegras, TextHeightCountsPrintLinesPerLine)
{
    // The height is the number of print lines times the line height. A line of the text takes its
    // length divided by 150, rounded up, so exactly 150 characters still fit on one line and 320
    // need three: 3 x 0.1667 = 0.5001. A carriage return with line feed counts as one break.
    const struct {
        QString texto;
        double esperado;
    } casos[] = {
        {QString(320, u'x'), 0.5001},                    // 150 + 150 + 20: three print lines
        {u"aaaaaaaaaa\r\nbbbbbbbbbb"_s, 2 * 0.1667},     // two short lines
        {u"abc\n\nabc"_s, 2 * 0.1667},                   // an empty line takes none
        {QString(), 0},
        {QString(150, u'x'), 0.1667},
    };
    for (const auto& c : casos) EXPECT_NEAR(RetornaTamanhoMemo(c.texto, 150, 0.1667), c.esperado, 1e-9) << c.texto.size();
}

// The left column is filled first and takes the extra row when the number is odd. Seven rows split
// into four and three, so N1 stands beside N5 and N4 has nothing to its right.
TEST(ImpressaoRegras, NutritionRowsSplitLeftAndRight)
{
    std::vector<LinhaNutricional> linhas;
    for (int i = 1; i <= 7; ++i) linhas.push_back({u"N%1"_s.arg(i), QString::number(i), QString()});
    const auto d = DivideTabelaNutricional(linhas);
    // An ASSERT, because the comparison below is of little use when the number of double rows is
    // already wrong.
    ASSERT_EQ(d.size(), 4u);
    QStringList vistas;
    // The dash stands for temDireita being false, so an absent right cell is told apart from one
    // with an empty description.
    for (const LinhaDupla& l : d)
        vistas << u"%1:%2|%3"_s.arg(l.linha).arg(l.esquerda.descricao, l.temDireita ? l.direita.descricao : u"-"_s);
    EXPECT_EQ(vistas, (QStringList{"1:N1|N5", "2:N2|N6", "3:N3|N7", "4:N4|-"}));
    // One row gives one double row with only its left side, and an empty table gives no rows at
    // all.
    EXPECT_EQ(DivideTabelaNutricional({linhas[0]}).size(), 1u);
    EXPECT_TRUE(DivideTabelaNutricional({}).empty());
}

TEST(ImpressaoRegras, PictureTypeFollowsTheExtensionAndLayoutTheSetting)
{
    // Upper and lower case do not matter. A name without an extension and one with an extension
    // that has no type of its own, such as tif, both fall to MetaFile.
    const std::pair<QString, TipoImagem> casos[] = {
        {u"foto.Png"_s, TipoImagem::PNG},     {u"foto.tif"_s, TipoImagem::MetaFile}, {u"a.JPEG"_s, TipoImagem::JPEG},
        {u"a.jpg"_s, TipoImagem::JPEG},       {u"a.bmp"_s, TipoImagem::Bitmap},      {u"a.gif"_s, TipoImagem::GIF},
        {u"a.ico"_s, TipoImagem::Icon},       {u"semextensao"_s, TipoImagem::MetaFile}};
    for (const auto& [nome, tipo] : casos) EXPECT_EQ(TipoImagemPorNome(nome), tipo) << nome.toStdString();
    EXPECT_EQ(EscolheLayoutConfirmacao(rtl::Variant(u"A"_s)), LayoutConfirmacao::A);
    EXPECT_EQ(EscolheLayoutConfirmacao(rtl::Variant(u"B"_s)), LayoutConfirmacao::B);
    // An installation that has not chosen a layout gets B, the same result the window test reaches
    // by setting the column to NULL.
    EXPECT_EQ(EscolheLayoutConfirmacao(rtl::Variant::null()), LayoutConfirmacao::B);
}

// ---------------------------------------------------------------- windows

class ImpressaoTest : public FrameTest {
protected:
    // Prepares everything that would otherwise need a user or a device: preferences go to a
    // temporary directory, print jobs to a recorder, and preview and error windows are handled as
    // soon as they open.
    void SetUp() override
    {
        // Comes before the base class sets anything up, because QSettings applies the path only to
        // objects created afterwards. Later it could leave preferences of the real user in play.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        FrameTest::SetUp();
        sincroniza();
        impressora = std::make_shared<report::testing::RecordingPrinter>();
        // Previews are read back as PDF text and closed.
        seams.modal->on(u"F_Preview"_s, [this](vcl::Form& f) {
            // The cast relies on the name the handler is registered under: only windows called
            // F_Preview come here.
            auto& p = static_cast<fw::TF_Preview&>(f);
            report::Report* r = p.ppViewer1->GetReport();
            // The number of previews so far makes the file name unique, giving previa0.pdf,
            // previa1.pdf and so on.
            const QString arquivo = pasta.filePath(u"previa%1.pdf"_s.arg(previas.size()));
            report::writePdf(*r->Generate(), arquivo);
            // One entry for each preview, its pages joined by form feeds. previas, documentos and
            // papeis grow together, so the same index in each belongs to the same preview.
            previas << paginasPdf(arquivo).join(u"\f"_s);
            documentos.push_back(r->document());
            papeis.push_back(r->Page.paper);
        });
        // An error window opened during a test would otherwise be closed without notice. This
        // turns it into a test failure that shows the texts of the window.
        seams.modal->on(u"F_Erro"_s, [](vcl::Form& f) {
            QStringList t;
            for (auto* l : f.findChildren<QLabel*>()) t << l->text();
            for (auto* m : f.findChildren<QPlainTextEdit*>()) t << m->toPlainText();
            ADD_FAILURE() << "error window: " << t.join(u" | "_s).toStdString();
        });
    }

    // The order window of order `id`, running `acao` while it is shown.
    void naOrdem(int id, const std::function<void(TF_OrdemVendaExportacaoDetalhe&)>& acao)
    {
        auto* l = vcl::createForm<TF_OrdemVendaExportacao>(fw::Aplicacao());
        l->Show();
        // Done before the search, since Locate can only find orders that the list currently holds.
        l->RdBtnAmbas->click();
        // When the order is not in the list the helper records the failure, frees the window and
        // returns without running acao.
        if (!l->MainTable.Locate("ID_ORDEM_VENDA", rtl::Variant(id))) {
            ADD_FAILURE() << "order " << id << " not in the list";
            l->Free();
            return;
        }
        // The handler is called while B_Altera is being clicked, further down. The order window is
        // modal, so l and acao, captured by reference, are still alive when it runs.
        seams.modal->on(u"F_OrdemVendaExportacaoDetalhe"_s, [&](vcl::Form&) {
            auto* d = l->F_OrdemVendaExportacaoDetalhe.data();
            // The printer is replaced before acao gets the window, so whatever the action prints
            // ends up in the recorder.
            d->Confirmacao->Impressora = impressora;
            acao(*d);
            // Closes the order window at the end of the action; the click on B_Altera returns only
            // after that.
            d->B_Sair->Click();
        });
        l->B_Altera->Click();
        l->Free();
    }

    // "Imprimir" with the dialog's sheet box and button.
    void imprime(TF_OrdemVendaExportacaoDetalhe& d, bool fichas, bool visualiza)
    {
        // Registered before the button is clicked, because the dialog is modal and the click does
        // not return until a handler has dealt with it.
        seams.modal->on(u"F_OrdemVendaImpressao"_s, [&](vcl::Form& f) {
            auto& dlg = static_cast<TF_OrdemVendaImpressao&>(f);
            EXPECT_EQ(dlg.Caption(), u"Impressão Ordem Venda Exportação"_s);
            // Set on every call, so the result does not depend on the state in which the dialog
            // opens.
            dlg.chkImpressaoFichaTecnica->SetChecked(fichas);
            (visualiza ? dlg.B_Visualiza : dlg.B_Imprime)->Click();
        });
        d.B_Imprimir->Click();
    }

    // Reads the list of products in ZORPA.CLAUSULA_IN under key 1, through which the order hands
    // its products to the technical sheets. An empty result means that the list was cleared.
    QStringList chavesClausula()
    {
        QStringList r;
        auto c = host->openCursor(u"SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO"_s, {});
        std::vector<rtl::Variant> row;
        while (c->next(row)) r << row.front().toString();
        return r;
    }

    // Opens the sheet window on its own, without an order, and with the recording printer in
    // place. The caller has to call Free on it.
    TF_RFichaTecnica* ficha()
    {
        auto* f = vcl::createForm<TF_RFichaTecnica>(fw::Aplicacao());
        f->Impressora = impressora;
        return f;
    }

    // Both directories are removed together with the fixture, so the preferences and PDF files of
    // one test do not reach the next.
    QTemporaryDir preferencias;
    QTemporaryDir pasta;
    std::shared_ptr<report::testing::RecordingPrinter> impressora;
    QStringList previas;
    std::vector<QPageSize::PageSizeId> papeis;
    std::vector<std::shared_ptr<const report::Document>> documentos;
};

// The top of the first text command holding `texto`, or -1.
double topo(const report::Document& d, const QString& texto)
{
    // Pages are searched in order and the first match wins. The page itself is not returned, so
    // the difference of two results is a distance only when both texts stand on the same page.
    for (const report::Page& p : d.pages)
        for (const report::DrawCommand& c : p.commands)
            if (c.type == report::DrawCommand::Type::Text && c.text.contains(texto)) return c.rect.top();
    return -1;
}

// Counts only the image commands that hold a decoded picture, so one that could not be read does
// not count.
int imagens(const report::Document& d)
{
    int n = 0;
    for (const report::Page& p : d.pages)
        for (const report::DrawCommand& c : p.commands)
            if (c.type == report::DrawCommand::Type::Image && !c.image.isNull()) ++n;
    return n;
}

}  // namespace

TEST_F(ImpressaoTest, ConfirmationLayoutBByDefaultWithFreeTextAddressesAndAdvance)
{
    // Clears the setting the demo data comes with, under which the confirmation prints in layout
    // A, as the next test shows.
    executa(u"UPDATE ZORPA.CONFIG_ZORPA SET LAYOUT_ORDEM_VENDA = NULL"_s);
    // A percentage with three decimals makes the advance come out with more than two, so the
    // rounding to cents is put to the test.
    executa(u"UPDATE ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO SET PERCENTUAL_ADIANTAMENTO = 12.345 WHERE ID_FORMA_PAGAMENTO_EXPORTACAO = 2"_s);
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = 2, ENDERECO_CLIENTE = 'Room 5, Free Trade Zone'"
            " WHERE ID_ORDEM_VENDA = 901"_s);
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) { imprime(d, false, true); });
    ASSERT_EQ(previas.size(), 1);
    // The paper tells the layouts apart as well: B prints on Letter and A on A4.
    EXPECT_EQ(papeis[0], QPageSize::Letter);
    const QString t = previas[0];
    // Trader and the unit price heading belong to layout A. Their absence shows that B was printed
    // and not just that its own texts are present.
    EXPECT_FALSE(t.contains(u"Trader"_s));
    EXPECT_TRUE(t.contains(u"US$"_s));
    EXPECT_FALSE(t.contains(u"UNIT PRICE"_s));
    // The importer's free text replaces its registered address; the consignee
    // (none) and the notify party keep their own rule.
    EXPECT_TRUE(t.contains(u"Room 5, Free Trade Zone"_s));
    // The registered street must be gone altogether: the free text replaces it and is not added to
    // it.
    EXPECT_FALSE(t.contains(u"Pudong Avenue"_s));
    EXPECT_TRUE(t.contains(u"Notify the buyer at the port"_s));
    // The exporter's country stored as "Brasil" prints in English.
    EXPECT_TRUE(t.contains(u"BRAZIL"_s));
    EXPECT_FALSE(t.contains(u"Campo Grande - Brasil"_s));
    EXPECT_TRUE(t.contains(u"Campo Grande - BRAZIL"_s));
    // 349,850.00 at 12.345 % = 43,188.9825, to cents.
    EXPECT_TRUE(t.contains(u"349,850.00"_s) || t.contains(u"349.850,00"_s)) << t.toStdString();
    // Either separator style is accepted, so the test depends on the amount and not on the number
    // format of the machine.
    EXPECT_TRUE(t.contains(u"43.188,98"_s) || t.contains(u"43,188.98"_s)) << t.toStdString();
    EXPECT_TRUE(t.contains(u"Total of Advanced"_s));
    EXPECT_TRUE(t.contains(u"Ana Exportação"_s));   // the creating user's employee name
    EXPECT_TRUE(t.contains(u"Frozen boneless beef - striploin"_s));
    // A preview must not send anything to the printer.
    EXPECT_TRUE(impressora->jobs.empty());
}

// Runs on the demo data as it stands. Since the order has no free text for the address here, the
// registered street and e-mail address are printed.
TEST_F(ImpressaoTest, ConfirmationLayoutAShowsTheTraderAndTheRegisteredAddress)
{
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) { imprime(d, false, true); });
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(papeis[0], QPageSize::A4);
    const QString t = previas[0];
    EXPECT_TRUE(t.contains(u"Trader"_s));
    EXPECT_TRUE(t.contains(u"Global Agents Ltd"_s));
    EXPECT_TRUE(t.contains(u"UNIT PRICE US$"_s));
    EXPECT_TRUE(t.contains(u"Pudong Avenue,88"_s));
    EXPECT_TRUE(t.contains(u"imports@shanghaimeat.example"_s));
}

TEST_F(ImpressaoTest, OrderWithoutItemsPrintsNoRow)
{
    RelatorioConfirmacao r(nullptr);
    // The query gives no row at all for an order without items, not a row with empty item columns.
    r.Abre(rtl::Variant(904));
    EXPECT_EQ(r.Q_Relatorio.RecordCount(), 0);
    // The same report object is opened again for another order, so Abre has to replace the earlier
    // result: two rows for the two items of 901.
    r.Abre(rtl::Variant(901));
    EXPECT_EQ(r.Q_Relatorio.RecordCount(), 2);
}

TEST_F(ImpressaoTest, DialogPreviewsTheOrderThenTheSheetsOfEveryProduct)
{
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) { imprime(d, true, true); });
    // The message adds the windows shown and the last dialog, because a missing preview usually
    // means that a check stopped the run with a dialog.
    EXPECT_EQ(seams.modal->shown().count(u"F_Preview"_s), 2) << seams.modal->shown().join(u","_s).toStdString() << " " << (seams.dialogs->count() ? seams.dialogs->last().text.toStdString() : std::string());
    ASSERT_EQ(previas.size(), 2);
    EXPECT_TRUE(previas[0].contains(u"INCLUDED PRODUCTS"_s));
    // The export layout: languages, no product region; one group per product.
    EXPECT_TRUE(previas[1].contains(u"FICHA TÉCNICA DE CORTES \"IN NATURA\""_s));
    EXPECT_TRUE(previas[1].contains(u"FROZEN BONELESS BEEF STRIPLOIN"_s));
    EXPECT_FALSE(previas[1].contains(u"Código Produto:"_s));
    // The title is printed once for each product group, so two titles in one preview mean that
    // both products share a single report.
    EXPECT_EQ(previas[1].count(u"FICHA TÉCNICA DE CORTES"_s), 2);
    // The sheet window takes its products from this list, which must hold exactly the two items of
    // the order.
    EXPECT_EQ(chavesClausula(), (QStringList{"2001", "2002"}));
    EXPECT_TRUE(impressora->jobs.empty());
}

// Printing follows the same order as previewing: the contract first, then the sheets, as two
// separate jobs.
TEST_F(ImpressaoTest, DialogPrintsBothWithoutPreview)
{
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) { imprime(d, true, false); });
    EXPECT_FALSE(seams.modal->shown().contains(u"F_Preview"_s));
    ASSERT_EQ(impressora->jobs.size(), 2u);
    EXPECT_EQ(impressora->jobs[0].title, u"Sales Contract"_s);
    EXPECT_EQ(impressora->jobs[1].title, u"Ficha Técnica"_s);
}

TEST_F(ImpressaoTest, OrderWithoutProductsStillRunsTheSheetWindowWithoutProduct)
{
    // Plants a product left over from an earlier run. The list must come out empty at the end, so
    // the order has to clear it even when it has no products to add.
    executa(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 2003)"_s);
    executa(u"DELETE FROM ZORPA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 902"_s);
    executa(u"UPDATE ZORPA_VEN.ORDEM_VENDA SET CODIGO_COMPRADOR = 100 WHERE ID_ORDEM_VENDA = 902"_s);
    naOrdem(902, [&](TF_OrdemVendaExportacaoDetalhe& d) { imprime(d, true, true); });
    // The confirmation previews; the sheet window refuses without a product.
    EXPECT_EQ(previas.size(), 1);
    // The refusal comes from the sheet window and not from the order, which shows that the window
    // was started even without products.
    EXPECT_EQ(seams.dialogs->last().text, u"Atenção! É necessário informar um produto. Por favor verifique!"_s);
    EXPECT_TRUE(chavesClausula().isEmpty());
}

// Goes through the refusals one after another in the same window; each must show its message and
// stop before any report is produced.
TEST_F(ImpressaoTest, SheetChecksProductAndLayouts)
{
    auto* f = ficha();
    EXPECT_EQ(f->Caption(), u"Ficha Técnica"_s);
    EXPECT_TRUE(f->ckbLayoutComercial->Checked());
    // In a Qt caption a doubled ampersand shows as one, because a single one marks the shortcut
    // key. The user reads "Layout P&D".
    EXPECT_EQ(f->ckbLayoutPD->text(), u"Layout P&&D"_s);
    // The handler is called directly, not through a click, so that the EAbort raised after the
    // message reaches the test.
    EXPECT_THROW(f->B_VisualizaClick(f->B_Visualiza), rtl::EAbort);
    EXPECT_EQ(seams.dialogs->last().text, u"Atenção! É necessário informar um produto. Por favor verifique!"_s);

    f->edtProduto->SetText(u"999"_s);
    EXPECT_THROW(f->edtProdutoExit(f->edtProduto), rtl::EAbort);
    EXPECT_EQ(seams.dialogs->last().text, u"ATENÇÃO! Produto não localizado."_s);
    // An unknown code is also removed from the field, so the user cannot go on with it.
    EXPECT_TRUE(f->edtProduto->Text().isEmpty());

    f->edtProduto->SetText(u"2001"_s);
    // Leaving the field is what looks the product up. Setting the text alone fills neither
    // vSequencialProduto nor the description, so the tests that need a product call this handler
    // too.
    f->edtProdutoExit(f->edtProduto);
    EXPECT_EQ(f->vSequencialProduto.toInt(), 2001);
    EXPECT_EQ(f->lblDescricaoProduto->Caption(), u"FROZEN BONELESS BEEF - STRIPLOIN"_s);
    // The commercial layout is ticked when the window opens, so it has to be unticked to reach the
    // check for at least one layout.
    f->ckbLayoutComercial->SetChecked(false);
    EXPECT_THROW(f->B_VisualizaClick(f->B_Visualiza), rtl::EAbort);
    EXPECT_EQ(seams.dialogs->last().text,
              u"Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!"_s);
    EXPECT_TRUE(previas.isEmpty());
    f->Free();
}

TEST_F(ImpressaoTest, SheetCommercialAndFiscalGiveTwoPreviewsCommercialFirst)
{
    auto* f = ficha();
    f->edtProduto->SetText(u"2001"_s);
    f->edtProdutoExit(f->edtProduto);
    // The commercial layout stays ticked by default, so two layouts are now chosen.
    f->ckbLayoutFiscal->SetChecked(true);
    f->B_VisualizaClick(f->B_Visualiza);
    EXPECT_EQ(f->LayoutsGerados, (QStringList{"C", "I"}));
    ASSERT_EQ(previas.size(), 2);
    const QString c = previas[0];
    EXPECT_TRUE(c.contains(u"Código Produto:"_s));
    EXPECT_TRUE(c.contains(u"7890000020019"_s));
    EXPECT_TRUE(c.contains(u"4 à 6 pças"_s));
    EXPECT_TRUE(c.contains(u"INFORMAÇÃO NUTRICIONAL"_s));
    EXPECT_TRUE(c.contains(u"Salmonella ausente em 25 g"_s));
    // Three nutrition rows: two on the left, the third beside the first.
    QString linhaEnergia;
    // A row of the table comes back from the PDF as one line of text. If both names are on the
    // same line, the two cells were printed side by side.
    for (const QString& l : c.split(u'\n'))
        if (l.contains(u"Valor energético"_s)) linhaEnergia = l;
    EXPECT_TRUE(linhaEnergia.contains(u"Gorduras totais"_s)) << c.toStdString();
    EXPECT_TRUE(c.contains(u"Corte limpo, sem aponeurose"_s));
    EXPECT_FALSE(c.contains(u"SACO VÁCUO"_s));   // materials only in the plant and R&D layouts
    EXPECT_FALSE(c.contains(u"INCLUSÃO"_s));
    const QString i = previas[1];
    EXPECT_TRUE(i.contains(u"Produtos - Fiscal"_s));
    EXPECT_TRUE(i.contains(u"Corte Menor"_s));
    EXPECT_TRUE(i.contains(u"NCM 02023000 para 02013000"_s));
    EXPECT_TRUE(i.contains(u"Usuário: "_s));
    f->Free();
}

// Only the layout that lists materials is chosen here. Its materials come from the sheet of the
// product and from the sheets of its components.
TEST_F(ImpressaoTest, SheetRAndDShowsMaterialsOfTheSheetTreeAndRevisions)
{
    auto* f = ficha();
    f->edtProduto->SetText(u"2001"_s);
    f->edtProdutoExit(f->edtProduto);
    f->ckbLayoutComercial->SetChecked(false);
    f->ckbLayoutPD->SetChecked(true);
    f->B_Imprime->Click();
    ASSERT_EQ(impressora->jobs.size(), 1u);
    // Reads the texts from the recorded pages directly, since a printed job does not pass through
    // the preview and its PDF.
    QStringList textos;
    for (const report::Page& p : impressora->jobs[0].pages) textos << p.texts();
    const QString t = textos.join(u'\n');
    EXPECT_TRUE(t.contains(u"SACO VÁCUO 300X500"_s));
    EXPECT_TRUE(t.contains(u"CAIXA PAPELÃO 25 KG"_s));   // from the component sheet
    EXPECT_TRUE(t.contains(u"INCLUSÃO"_s));
    EXPECT_TRUE(t.contains(u"Nova embalagem primária;Validade revista"_s));
    EXPECT_TRUE(t.contains(u"REVISÃO"_s));
    f->Free();
}

TEST_F(ImpressaoTest, SheetPicturesLoadByExtensionAndAnEmptyTextLetsTheNextBlockMoveUp)
{
    const QByteArray png = pngLiso(40, 30, Qt::red);
    // The picture goes in as a bound value, because its bytes cannot be written into the SQL text.
    // Both pictures have the same type, so they land in the same photo block.
    const auto figura = [&](int id, const QString& nome, const QString& descricao) {
        executa(u"INSERT INTO ZORPA_PCP.IMAGENS_FICHA_TECNICA (ID_IMAGEM_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, ARQUIVO,"
                " DESCRICAO, NOME_ARQUIVO) VALUES (:id, 2001, 'ES', :arquivo, :descricao, :nome)"_s,
                {db::BindValue{u"id"_s, double(id)}, db::BindValue{u"arquivo"_s, rtl::Variant::fromBytes(png)},
                 db::BindValue{u"descricao"_s, descricao}, db::BindValue{u"nome"_s, nome}});
    };
    figura(1, u"foto.Png"_s, u"Caixa fechada"_s);
    // Stored under a name the reader cannot type: the reader finds the format itself.
    figura(2, u"foto.tif"_s, u"Caixa aberta"_s);
    // Runs the preview once and returns its document. The shared pointer keeps the document alive
    // after the window that produced it has been freed.
    const auto gera = [&] {
        auto* f = ficha();
        f->edtProduto->SetText(u"2001"_s);
        f->edtProdutoExit(f->edtProduto);
        f->B_VisualizaClick(f->B_Visualiza);
        f->Free();
        return documentos.back();
    };
    // Without a secondary packaging text the photos start where its frame would.
    const auto vazio = gera();
    // Both pictures must be drawn, including the PNG stored under a tif name, for which
    // TipoImagemPorNome alone would give MetaFile.
    EXPECT_EQ(imagens(*vazio), 2);
    // Measured from the heading of the block and not from the top of the page, so that only the
    // space taken by the text itself counts.
    const double semTexto = topo(*vazio, u"Caixa fechada"_s) - topo(*vazio, u"EMBALAGEM SECUNDÁRIA"_s);
    // 320 characters make three print lines, the same case as in the rule test above.
    executa(u"UPDATE ZORPA_VEN.PRODUTO SET DESCRICAO_EMBALAGEM_SECUNDARIA = :t WHERE SEQUENCIAL_PRODUTO = 2001"_s,
            {db::BindValue{u"t"_s, QString(320, u'x')}});
    const auto cheio = gera();
    const double comTexto = topo(*cheio, u"Caixa fechada"_s) - topo(*cheio, u"EMBALAGEM SECUNDÁRIA"_s);
    // Three print lines of 0.1667 in, the frame's 0.0937 in and the 0.15 in gap.
    EXPECT_NEAR(comTexto - semTexto, report::toPixels(0.5001 + 0.0937 + 0.15, report::Units::Inches), 0.5);
}

// Follows each typed header field all the way: from its control to the column, from the column
// back into the control of a newly opened window, and for some of them on to the printed
// confirmation.
TEST_F(ImpressaoTest, HeaderFieldsTypedAreSavedReadBackAndPrinted)
{
    const std::pair<const char*, QString> digitados[] = {
        {"VALIDITY", u"24 months from production"_s},   {"TEMPERATURE", u"-18 C"_s},
        {"PACKING", u"Cartons of 20 kg"_s},             {"INSURANCE", u"By the buyer"_s},
        {"SHIPPING_MARKS", u"XANGAI LOT 7"_s},          {"OBSERVACAO_CONDICAO", u"Halal papers per container"_s},
        {"OBSERVACAO_INCOTERMS", u"Incoterms 2020"_s},  {"SHIPPER_BL", u"Frigorifico Demo S.A. - Campo Grande"_s}};
    // Links each column to the control that edits it, so the writing and the reading below can
    // share one table of texts. An unknown column gives a null pointer.
    const auto controle = [](TF_OrdemVendaExportacaoDetalhe& d, const QString& coluna) -> QWidget* {
        const std::pair<const char*, QWidget*> por[] = {
            {"VALIDITY", d.edtValidity},     {"TEMPERATURE", d.edtTemperature},
            {"PACKING", d.edtPacking},       {"INSURANCE", d.edtInsurance},
            {"SHIPPING_MARKS", d.DBEdit9},   {"OBSERVACAO_CONDICAO", d.edtObservacaoCondicao},
            {"OBSERVACAO_INCOTERMS", d.DBMemo5}, {"SHIPPER_BL", d.DBMemo7}};
        for (const auto& [c, w] : por)
            if (coluna == QLatin1String(c)) return w;
        return nullptr;
    };
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        EXPECT_TRUE(d.txtBrand->ReadOnly());
        // The brand is not typed: it shows the trade name of company 1 and cannot be changed here.
        EXPECT_EQ(d.txtBrand->Text(), valor(u"SELECT NOME_FANTASIA FROM ZORPA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s).toString());
        for (const auto& [coluna, texto] : digitados) {
            QWidget* w = controle(d, QString::fromLatin1(coluna));
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // The keystrokes would otherwise be added to the text already in the field.
                e->selectAll();
                QTest::keyClicks(e, texto);
            }
            // Memos are filled in one step, while single-line fields receive real key presses, so
            // that input handling on them is exercised too.
            if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(texto);
        }
        // The third option of the group, index 2, is stored as the letter O. It must come back as
        // index 2 when the order is opened again.
        d.DevudeDBRadioGroup1->findChildren<QRadioButton*>().at(2)->click();   // "A Ordem de"
        d.B_Grava->Click();
    });
    for (const auto& [coluna, texto] : digitados)
        EXPECT_EQ(valor(u"SELECT "_s + QString::fromLatin1(coluna) + u" FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901"_s)
                      .toString(),
                  texto)
            << coluna;
    EXPECT_EQ(valor(u"SELECT TIPO_CONSIGNATARIO FROM ZORPA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 901"_s).toString(), "O");

    // Opened again, the controls read the saved values; the confirmation prints them.
    naOrdem(901, [&](TF_OrdemVendaExportacaoDetalhe& d) {
        for (const auto& [coluna, texto] : digitados) {
            QWidget* w = controle(d, QString::fromLatin1(coluna));
            // Every control in the table is either a single-line field or a memo, so whatever is
            // not the first is read as the second.
            const QString lido = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->text()
                                                             : qobject_cast<QPlainTextEdit*>(w)->toPlainText();
            EXPECT_EQ(lido, texto) << coluna;
        }
        EXPECT_EQ(d.DevudeDBRadioGroup1->ItemIndex(), 2);
        imprime(d, false, true);
    });
    // The first visit to the order only saved, so the single preview belongs to the second one and
    // shows values read from the database.
    ASSERT_EQ(previas.size(), 1);
    // Only these five are looked for on the printout; the other three fields are checked up to the
    // reopened window.
    for (const char* coluna : {"VALIDITY", "TEMPERATURE", "PACKING", "INSURANCE", "OBSERVACAO_CONDICAO"})
        for (const auto& [c, texto] : digitados)
            if (qstrcmp(c, coluna) == 0) {
                EXPECT_TRUE(previas[0].contains(texto)) << coluna << "\n" << previas[0].toStdString();
            }
}
