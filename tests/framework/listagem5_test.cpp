// The listing built from a grid on real widgets over the host's database:
// column layout (portrait, landscape with the footer shifted, dropped
// columns), alignment by field type and grid kind, the logo read once, the
// PDF a listing prints, and its preview.

#include "RelatorioFixture.h"

#include "db/DataSource.h"
#include "framework/U_Listagem5.h"
#include "report/Viewer.h"
#include "vcl/DBGrids.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QImage>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A window holding one grid of the given kind over a query.
struct JanelaGrade {
    vcl::Form* form;
    db::DataSource fonte;
    vcl::DBGrid* grade;

    // The initializer order follows the declaration order, form first and then fonte, so the grid
    // made in the body can take both.
    JanelaGrade(db::DataSet* dados, vcl::GridKind tipo)
        : form(vcl::createForm<vcl::Form>(fw::Aplicacao(), u"F_Lista"_s)), fonte(dados)
    {
        grade = new vcl::DBGrid(form, u"Grid"_s, tipo, form);
        grade->SetDataSource(&fonte);
    }
    // The destructor body runs before the members are destroyed, so fonte still exists while the
    // form is freed. The grid was created on that form and is not deleted here.
    ~JanelaGrade() { form->Free(); }
    vcl::GridColumn* coluna(const char* campo, const char* titulo, int largura, bool visivel = true)
    {
        vcl::GridColumn* c = grade->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
        c->SetWidth(largura);
        c->SetVisible(visivel);
        return c;
    }
};

// The cast is unchecked, so it holds only while the header band contains nothing but labels. Order
// is the band's own, which lets a test compare the whole list and catch a missing or extra column
// as well as a wrong title.
QStringList titulos(const fw::TF_Listagem5& l)
{
    QStringList t;
    for (int i = 0; i < l.ColumnHeaderBand1->PrintableCount(); ++i)
        t << static_cast<report::Label&>(l.ColumnHeaderBand1->Printables(i)).Caption;
    return t;
}

QList<double> esquerdas(const report::Band& b)
{
    QList<double> l;
    for (int i = 0; i < b.PrintableCount(); ++i) l << b.Printables(i).Left;
    return l;
}

}  // namespace

// Each column starts 10 after the end of the one before, the first at 1. Widths 100, 200 and 150
// give 1, then 1+100+10 = 111, then 111+200+10 = 321. In the last case VALOR would run from 721 to
// 1121 and is dropped; EMISSAO, 100 wide, then takes the same 721 and ends at 821, where the
// landscape case before it ends too.
TEST_F(RelatorioTest, ListingColumnsFollowTheGridAndTheWidthOfThePage)
{
    auto q = clientes();
    struct Caso {
        const char* nome;
        // Fewer than four widths means fewer columns in the grid, since the loop below adds one
        // column per width.
        QList<int> larguras;   // ID, NOME, VALOR, EMISSAO (first n)
        bool paisagem;
        QStringList listadas;
        // Expected in both the header band and the detail band, so a title stays above its values.
        QList<double> lefts;
    };
    const Caso casos[] = {
        {"fits on a portrait page", {100, 200, 150}, false, {"Código", "Nome", "Valor"}, {1, 111, 321}},
        {"one column too many turns the page", {300, 300, 200}, true, {"Código", "Nome", "Valor"}, {1, 311, 621}},
        {"what does not fit even then is dropped, the rest prints", {300, 400, 400, 100}, true,
         {"Código", "Nome", "Emissão"}, {1, 311, 721}},
    };
    const char* campos[] = {"ID", "NOME", "VALOR", "EMISSAO"};
    const char* nomes[] = {"Código", "Nome", "Valor", "Emissão"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        JanelaGrade j(q.get(), vcl::GridKind::Grid);
        for (int i = 0; i < c.larguras.size(); ++i) j.coluna(campos[i], nomes[i], c.larguras[i]);
        fw::TF_Listagem5 l(fw::Aplicacao());
        // Read before CriaRelatorio, which moves these controls on a landscape page. Comparing
        // against the starting positions tests the shift alone and leaves the designed layout free
        // to change.
        const double emissao = l.QRLabel5->Left, dataHora = l.QRSysData1->Left, pagina = l.QRLabel6->Left,
                     numero = l.QRSysData2->Left, assinatura = l.QRLabel4->Left;
        l.CriaRelatorio(j.grade);

        EXPECT_EQ(l.Page.orientation == QPageLayout::Landscape, c.paisagem);
        EXPECT_EQ(titulos(l), c.listadas);
        EXPECT_EQ(esquerdas(*l.ColumnHeaderBand1), c.lefts);
        EXPECT_EQ(esquerdas(*l.DetailBand1), c.lefts);
        // The date and page-number controls move right by 328 in landscape and stay put in
        // portrait. QRLabel4 is checked without the shift because it keeps its place in both.
        const double desvio = c.paisagem ? 328 : 0;
        EXPECT_EQ(l.QRLabel5->Left, emissao + desvio);
        EXPECT_EQ(l.QRSysData1->Left, dataHora + desvio);
        EXPECT_EQ(l.QRLabel6->Left, pagina + desvio);
        EXPECT_EQ(l.QRSysData2->Left, numero + desvio);
        EXPECT_EQ(l.QRLabel4->Left, assinatura);
        // The listing runs over the grid's own dataset, the same object and not a second query.
        EXPECT_EQ(l.DataSet(), q.get());
    }
}

// Two rules depend on the grid kind. A plain Grid aligns by field type, text to the left and
// numbers and dates to the right, while the other two kinds put all of these columns to the right.
// A hidden column is left out only for BandedView; the other kinds still list NOME.
TEST_F(RelatorioTest, ListingAlignmentAndColumnsByGridKind)
{
    auto q = clientes();
    struct Caso {
        vcl::GridKind tipo;
        QStringList listadas;          // NOME is hidden in every grid
        QString alinhamentos;          // per listed column: R right, L left
    };
    // ID Integer, NOME String (hidden), VALOR Float, EMISSAO DateTime.
    const Caso casos[] = {
        {vcl::GridKind::Grid, {"Código", "Nome", "Valor", "Emissão"}, "RLRL"},
        {vcl::GridKind::TableView, {"Código", "Nome", "Valor", "Emissão"}, "RRRR"},
        {vcl::GridKind::BandedView, {"Código", "Valor", "Emissão"}, "RRR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        JanelaGrade j(q.get(), c.tipo);
        j.coluna("ID", "Código", 60);
        // The only column added as not visible, so its presence in the listing tells the grid
        // kinds apart.
        j.coluna("NOME", "Nome", 200, false);
        j.coluna("VALOR", "Valor", 100);
        j.coluna("EMISSAO", "Emissão", 100);
        fw::TF_Listagem5 l(fw::Aplicacao());
        l.CriaRelatorio(j.grade);
        EXPECT_EQ(titulos(l), c.listadas);
        QString alinhamentos;
        // Printables are matched by index: entry i of the detail band belongs to entry i of the
        // header band. Both casts rely on the bands holding only these two types.
        for (int i = 0; i < l.DetailBand1->PrintableCount(); ++i) {
            auto& t = static_cast<report::DBText&>(l.DetailBand1->Printables(i));
            auto& h = static_cast<report::Label&>(l.ColumnHeaderBand1->Printables(i));
            EXPECT_EQ(t.Alignment, h.Alignment);
            EXPECT_EQ(t.Width, h.Width);
            EXPECT_TRUE(h.Font.bold);
            alinhamentos += t.Alignment == report::TextAlignment::Right ? u'R' : u'L';
        }
        EXPECT_EQ(alinhamentos, c.alinhamentos);
    }

    // Without a dataset nothing is listed.
    db::DataSource vazia(nullptr);
    // Declared after its data source, so it is destroyed first and does not outlive what it points
    // at.
    vcl::DBGrid solta(nullptr, u"Solta"_s);
    solta.SetDataSource(&vazia);
    solta.AddColumn(u"ID"_s, u"Código"_s);
    fw::TF_Listagem5 l(fw::Aplicacao());
    l.CriaRelatorio(&solta);
    // The grid does have a column, so the zero comes from the missing dataset and not from an
    // empty grid.
    EXPECT_EQ(l.ColumnHeaderBand1->PrintableCount(), 0);
}

TEST_F(RelatorioTest, ListingPrintsTitleColumnsRowsAndFooterAndReadsTheLogoOnce)
{
    // Enough rows to run past one page, which the page checks below need.
    criaClientes(60);
    // The company's logo, a small picture in the database.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    // The buffer writes straight into png, so the array holds the finished picture as soon as save
    // returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 1"_s,
            {db::BindValue{u"logo"_s, rtl::Variant::fromBytes(png), db::FieldType::Blob}});
    auto q = clientes();
    JanelaGrade j(q.get(), vcl::GridKind::Grid);
    j.coluna("ID", "Código", 60);
    j.coluna("NOME", "Nome do cliente", 250);
    j.coluna("VALOR", "Valor", 120);
    // The printed value follows the field's display format: the first row's amount is expected as
    // 1.234,50, with a grouping point and two decimals.
    q->FieldByName(u"VALOR"_s).setDisplayFormat(u"###,###,##0.00"_s);

    fw::TF_Listagem5 l(fw::Aplicacao());
    l.CriaRelatorio(j.grade);
    l.QRLabel1->Caption = u"Listagem "_s + u"Clientes"_s;
    // Cleared after the layout is built, so only statements sent while generating are counted. Two
    // Generate calls must then show a single one naming LOGOTIPO: the first reads the logo and the
    // second reuses it.
    enviados.clear();
    const auto doc = l.Generate();
    l.Generate();
    EXPECT_EQ(enviados.filter(u"LOGOTIPO"_s).size(), 1);
    bool temImagem = false;
    for (const report::DrawCommand& c : doc->pages.front().commands)
        temImagem = temImagem || c.type == report::DrawCommand::Type::Image;
    EXPECT_TRUE(temImagem);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"listagem.pdf"_s);
    report::writePdf(*doc, pdf);
    const QStringList paginas = paginasPdf(pdf);
    // Fatal checks, because the code below takes the first and last entries of this list.
    ASSERT_EQ(paginas.size(), doc->pageCount());
    ASSERT_GE(paginas.size(), 2);
    for (const QString& p : paginas) {
        EXPECT_TRUE(p.contains(u"Listagem Clientes"_s));
        EXPECT_TRUE(p.contains(u"Código"_s));
        EXPECT_TRUE(p.contains(u"Nome do cliente"_s));
        EXPECT_TRUE(p.contains(u"ZORPA - Sistemas Corporativos"_s));
        // Matches the shape of a date and not a value, so the result does not depend on the day of
        // the run.
        EXPECT_TRUE(p.contains(QRegularExpression(u"Emissão: \\d\\d/\\d\\d/\\d{4}"_s))) << p.toStdString();
        EXPECT_TRUE(p.contains(u"Página:"_s));
    }
    // Whitespace is matched loosely because the gaps between columns in the extracted text depend
    // on the layout.
    EXPECT_TRUE(paginas.first().contains(QRegularExpression(u"1\\s+Cliente 001\\s+1.234,50"_s)));
    EXPECT_TRUE(paginas.join(QString()).contains(u"Cliente 060"_s));
    // The number on the last page must equal the page count; with three pages the pattern becomes
    // "Página:" followed by 3.
    EXPECT_TRUE(paginas.last().contains(QRegularExpression(u"Página:\\s+%1"_s.arg(paginas.size()))));
}

TEST_F(RelatorioTest, ListingPreviewShowsThePagesMadeOnce)
{
    criaClientes(80);
    auto q = clientes();
    JanelaGrade j(q.get(), vcl::GridKind::TableView);
    j.coluna("ID", "Código", 60);
    j.coluna("NOME", "Nome", 250);
    fw::TF_Listagem5 l(fw::Aplicacao());
    l.CriaRelatorio(j.grade);
    int paginas = 0, ultima = 0;
    QString titulo;
    // Runs while Preview is showing the window, so what it finds is stored in locals and checked
    // after Preview returns.
    seams.modal->on(u"QRPreview"_s, [&](vcl::Form& f) {
        auto& p = dynamic_cast<fw::TQRPreview&>(f);
        titulo = p.Caption();
        paginas = p.Viewer->PageCount();
        EXPECT_EQ(p.Viewer->GetZoomSetting(), report::ZoomSetting::WholePage);
        p.B_Ultima->Click();
        // Page numbers count from one, so on the last page this equals PageCount.
        ultima = p.Viewer->AbsolutePageNo();
        p.B_Fecha->Click();
    });
    l.Preview();
    EXPECT_EQ(seams.modal->shown(), QStringList{"QRPreview"});
    EXPECT_EQ(titulo, u"Visualização"_s);
    EXPECT_GE(paginas, 2);
    EXPECT_EQ(ultima, paginas);
    // Showing the window and moving to the last page must not build the report again.
    EXPECT_EQ(l.generationCount(), 1);

    // Esc closes it as the other preview closes.
    bool aberta = false;
    seams.modal->on(u"QRPreview"_s, [&](vcl::Form& f) {
        auto& p = dynamic_cast<fw::TQRPreview&>(f);
        p.Viewer->setFocus();
        // There may be no focused widget when the window is not active on the platform; the key
        // then goes to the viewer directly.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p.Viewer, Qt::Key_Escape);
        // A modal result of zero means that nothing has closed the window yet.
        aberta = p.ModalResult() == 0;
    });
    l.Preview();
    EXPECT_FALSE(aberta);
}
