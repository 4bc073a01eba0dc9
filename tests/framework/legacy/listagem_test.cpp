// The older listing: columns laid out from a grid, the page turned landscape
// once when they do not fit, the logo read once per report.

#include "LegacyFixture.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/legacy/U_Listagem.h"
#include "vcl/DBGrids.h"

#include <QBuffer>
#include <QImage>

using namespace Qt::StringLiterals;

namespace {

// Runs the listing report from a real query and grid, and checks both its layout and the text on
// its generated pages. The fixture chains the objects: the query feeds the data source, the data
// source feeds the grid, and CriaRelatorio turns the grid's columns into titles in a header band
// and fields in a detail band. The tests compare the two bands index by index, or call Generate
// and look at the result. A new listing is built wherever columns, orientation or a logo from
// earlier use would spoil the check.
class Listagem : public LegacyTest {
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        contas = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
        contas->SQL().setText(u"SELECT ID, NOME, VALOR, DATA FROM ZORPA.CP_CONTA ORDER BY ID"_s);
        contas->Open();
        fonte.setDataSet(contas.get());
        grade = new vcl::DBGrid(nullptr, u"DBGrid1"_s, vcl::GridKind::Grid, fw::Aplicacao());
        grade->SetDataSource(&fonte);
        listagem = new fw::TF_Listagem(fw::Aplicacao());
    }
    void TearDown() override
    {
        // The listing and the grid go while the data source and query still exist, and the query
        // goes before the base fixture is torn down, since it was opened on fw::Sessao().
        listagem->Free();
        delete grade;
        contas.reset();
        LegacyTest::TearDown();
    }
    // Columns: field and width; a negative width hides the column.
    void colunas(const std::vector<std::pair<const char*, int>>& c)
    {
        grade->ClearColumns();
        for (const auto& [campo, largura] : c) {
            vcl::GridColumn* col = grade->AddColumn(QString::fromLatin1(campo));
            // The sign only carries visibility: -80 gives a hidden column 80 wide, while a width
            // of 0 still counts as visible.
            col->SetWidth(std::abs(largura));
            col->SetVisible(largura >= 0);
        }
    }
    // The cast is unchecked, so this works only while the header band holds nothing but
    // report::Label objects.
    QStringList titulos() const
    {
        QStringList t;
        for (int i = 0; i < listagem->ColumnHeaderBand1->PrintableCount(); ++i)
            t << static_cast<report::Label&>(listagem->ColumnHeaderBand1->Printables(i)).Caption;
        return t;
    }

    std::unique_ptr<db::Query> contas;
    db::DataSource fonte;
    vcl::DBGrid* grade = nullptr;
    fw::TF_Listagem* listagem = nullptr;
};

}  // namespace

TEST_F(Listagem, ColumnsFromTheGridTurningThePageOnce)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, int>> colunas;
        QStringList titulos;
        bool paisagem;
    };
    // In the second case the grid widths add up to 650, then 950, then 1450 with DATA, which does
    // not fit even in landscape. DATA is left out and its width is not counted, so the last ID
    // takes the total from 950 to 1000 and stays.
    const Caso casos[] = {
        {"fits on portrait", {{"ID", 60}, {"NOME", 200}, {"VALOR", -80}, {"DATA", 100}}, {"ID", "NOME", "DATA"}, false},
        {"turns once, drops what still does not fit, keeps what does",
         {{"ID", 300}, {"NOME", 350}, {"VALOR", 300}, {"DATA", 500}, {"ID", 50}},
         {"ID", "NOME", "VALOR", "ID"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new listing for each case keeps one case's layout out of the next. The last one stays
        // in the member for the page check after the loop and for TearDown to free.
        listagem->Free();
        listagem = new fw::TF_Listagem(fw::Aplicacao());
        colunas(c.colunas);
        listagem->CriaRelatorio(grade);
        EXPECT_EQ(titulos(), c.titulos);
        EXPECT_EQ(listagem->Page.orientation == QPageLayout::Landscape, c.paisagem);
        // Turning the page moves both items right by 328: 400 becomes 728 and 660 becomes 988. On
        // a portrait page they stay put.
        EXPECT_EQ(listagem->QRLabel5->Left, c.paisagem ? 400 + 328 : 400);
        EXPECT_EQ(listagem->QRSysData2->Left, c.paisagem ? 660 + 328 : 660);
        // Every field text under its title, inside the band.
        ASSERT_EQ(listagem->DetailBand1->PrintableCount(), c.titulos.size());
        for (int i = 0; i < listagem->DetailBand1->PrintableCount(); ++i) {
            EXPECT_EQ(listagem->DetailBand1->Printables(i).Left, listagem->ColumnHeaderBand1->Printables(i).Left);
            EXPECT_LE(listagem->DetailBand1->Printables(i).Right(), listagem->DetailBand1->Width());
        }
    }
    // The pages print the rows.
    listagem->QRLabel1->Caption = u"Listagem Contas"_s;
    // This is the listing of the last case, so ALFA and GAMA come from the NOME column it kept.
    const QStringList textos = listagem->Generate()->pages.front().texts();
    for (const char* t : {"Listagem Contas", "ALFA", "GAMA", "ZORPA - Sistemas Corporativos", "Emissão:", "Página:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // The date after "Emissão:" keeps its blank, so the two never run together.
    EXPECT_EQ(textos.filter(QRegularExpression(u"^ \\d\\d/\\d\\d/\\d{4} "_s)).size(), 1) << textos.join(u'|').toStdString();
    // A grid without a dataset adds nothing.
    auto* vazia = new vcl::DBGrid(nullptr, u"DBGrid2"_s, vcl::GridKind::Grid, fw::Aplicacao());
    auto* outra = new fw::TF_Listagem(fw::Aplicacao());
    outra->CriaRelatorio(vazia);
    EXPECT_EQ(outra->ColumnHeaderBand1->PrintableCount(), 0);
    outra->Free();
    delete vazia;
}

TEST_F(Listagem, TheLogoIsReadOncePerReport)
{
    colunas({{"NOME", 200}});
    listagem->CriaRelatorio(grade);
    listagem->Generate();
    EXPECT_TRUE(listagem->QRImage1->Picture.isNull());   // the demo company has no logo
    listagem->Generate();
    // Two Generate calls may send one statement naming LOGOTIPO: finding no logo counts as read
    // too. The count comes before the UPDATE below, whose own text also contains LOGOTIPO.
    EXPECT_EQ(enviadosCom(u"LOGOTIPO"_s), 1);

    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    logo.save(&buffer, "PNG");
    executa(u"UPDATE ZORPA_FIS.EMPRESA SET LOGOTIPO = :logo WHERE CODIGO_EMPRESA = 1"_s,
            {db::BindValue{u"logo"_s, rtl::Variant::fromBytes(png)}});
    // The first listing has already done its one read, so only a new one can pick up the stored
    // picture. The unusual 8 by 4 size identifies it.
    auto* outra = new fw::TF_Listagem(fw::Aplicacao());
    outra->Generate();
    EXPECT_EQ(outra->QRImage1->Picture.size(), QSize(8, 4));
    outra->Free();
}
