// The list window's print button on real widgets: "Listagem " and the
// window's caption over the grid's columns and rows, in the listing preview.

#include "BasesFixture.h"
#include "RelatorioFixture.h"

#include "framework/U_Listagem5.h"
#include "report/Viewer.h"

#include <QTemporaryDir>

TEST_F(BasesTest, ThePrintButtonOfAListWindowPreviewsItsListing)
{
    fw::InicializaListagem5();
    auto* lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
    lista->Show();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("lista.pdf"));
    seams.modal->on(QStringLiteral("QRPreview"), [&](vcl::Form& f) {
        auto& p = dynamic_cast<fw::TQRPreview&>(f);
        ASSERT_TRUE(p.Viewer->document());
        report::writePdf(*p.Viewer->document(), pdf);
        p.B_Fecha->Click();
    });
    lista->B_Print->Click();
    EXPECT_EQ(seams.modal->shown(), QStringList{"QRPreview"});
    const QString texto = paginasPdf(pdf).join(QString());
    EXPECT_TRUE(texto.contains(QStringLiteral("Listagem Itens")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("CODIGO\\s+NOME\\s+QTD"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1\\s+Picanha\\s+10"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Fraldinha")));
    lista->Free();
}
