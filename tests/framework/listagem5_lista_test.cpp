// The list window's print button on real widgets: "Listagem " and the
// window's caption over the grid's columns and rows, in the listing preview.

#include "BasesFixture.h"
#include "RelatorioFixture.h"

#include "framework/U_Listagem5.h"
#include "report/Viewer.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

TEST_F(BasesTest, ThePrintButtonOfAListWindowPreviewsItsListing)
{
    fw::InicializaListagem5();
    auto* lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
    lista->Show();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"lista.pdf"_s);
    seams.modal->on(u"QRPreview"_s, [&](vcl::Form& f) {
        auto& p = dynamic_cast<fw::TQRPreview&>(f);
        ASSERT_TRUE(p.Viewer->document());
        report::writePdf(*p.Viewer->document(), pdf);
        p.B_Fecha->Click();
    });
    lista->B_Print->Click();
    EXPECT_EQ(seams.modal->shown(), QStringList{"QRPreview"});
    const QString texto = paginasPdf(pdf).join(QString());
    EXPECT_TRUE(texto.contains(u"Listagem Itens"_s));
    EXPECT_TRUE(texto.contains(QRegularExpression(u"CODIGO\\s+NOME\\s+QTD"_s)));
    EXPECT_TRUE(texto.contains(QRegularExpression(u"1\\s+Picanha\\s+10"_s)));
    EXPECT_TRUE(texto.contains(u"Fraldinha"_s));
    lista->Free();
}
