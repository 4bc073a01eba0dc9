// A tour of the framework's windows on a real display, for a person to look
// at them: each window is shown with demo data and the screen is saved as
// <name>.png under $ERP_TOUR_DIR (default /tmp/erp-tour). Not part of the
// tests; run it under a display (xvfb-run) with QT_QPA_PLATFORM=xcb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bin/window_tour
//
// --gtest_filter=Tour.Erro picks one window.

#include "BasesFixture.h"
#include "RelatorioFixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "framework/U_Preview.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_RelatorioExportar.h"
#include "framework/legacy/C_PesquisaGlobal5Report.h"
#include "report/Report.h"
#include "rtl/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lets the window settle on the display, then saves the whole screen.
void fotografa(const QString& nome)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(20);
    }
    const QString dir = qEnvironmentVariableIsEmpty("ERP_TOUR_DIR") ? u"/tmp/erp-tour"_s
                                                                     : qEnvironmentVariable("ERP_TOUR_DIR");
    QDir().mkpath(dir);
    QScreen* tela = QGuiApplication::primaryScreen();
    ASSERT_NE(tela, nullptr);
    EXPECT_TRUE(tela->grabWindow(0).save(dir + QLatin1Char('/') + nome + u".png"_s));
}

class Tour : public BasesTest {
protected:
    // Every modal window: photographed, then closed.
    void fotografaModais(const QString& nome)
    {
        seams.modal->fallback = [nome](vcl::Form& f) {
            fotografa(nome);
            f.SetModalResult(vcl::mrCancel);
        };
    }
};

}  // namespace

TEST_F(Tour, Erro)
{
    fotografaModais(u"erro"_s);
    fw::F_Erro->Translate(nullptr, rtl::Exception(u"ORA-00001: unique constraint (ZORPA.PK_TESTE_ITEM) violated"_s));
}

TEST_F(Tour, Inconsistencias)
{
    for (int i = 1; i <= 4; ++i)
        executa(u"INSERT INTO ZORPA_FIS.INCONSISTENCIA_PENDENTE "
                               "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES "
                               "(1, SYSDATE, 'NF-%1', 'NFE', '000%1', 'Conta contábil não informada para o "
                               "histórico do lançamento %1')"_s.arg(i));
    fotografaModais(u"inconsistencias"_s);
    fw::F_Erro->Translate(nullptr, rtl::Exception(u"ORA-20001: CTB_ONLINE falhou"_s));
}

TEST_F(Tour, Pesquisa5)
{
    auto* p = vcl::createForm<fw::TF_PesquisaGlobal5>(fw::Aplicacao());
    fotografaModais(u"pesquisa5"_s);
    p->Open(u"SELECT CODIGO, NOME, QTD FROM ZORPA.TESTE_ITEM"_s, 1, 2, 3, fw::pgWordSearch, {});
    p->Free();
}

TEST_F(Tour, PesquisaMultipla)
{
    auto* p = vcl::createForm<fw::TF_PesquisaGlobal5Report>(fw::Aplicacao());
    p->parametrosPesquisa.Sql = u"SELECT 0 SEL, CODIGO, NOME, QTD FROM ZORPA.TESTE_ITEM"_s;
    p->parametrosPesquisa.utilizaMultiplasSelecao = true;
    p->parametrosPesquisa.ResultField = 1;
    fotografaModais(u"pesquisa_multipla"_s);
    p->Open();
    p->Free();
}

TEST_F(Tour, Preview)
{
    auto q = std::make_unique<db::Query>(fw::Sessao(), u"Data_Base"_s);
    q->SQL().Add(u"SELECT CODIGO, NOME FROM ZORPA.TESTE_ITEM"_s);
    q->Open();
    report::Report r;
    r.SetDataSet(q.get());
    r.PageHeader().Height = 30;
    r.PageHeader().Add<report::Label>().Caption = u"Itens"_s;
    r.Detail().Height = 17;
    auto& nome = r.Detail().Add<report::DBText>();
    nome.DataField = u"NOME"_s;
    nome.Width = 300;
    auto* p = fw::Aplicacao()->CreateForm<fw::TF_Preview>();
    fotografaModais(u"preview"_s);
    p->Execute(&r);
    p->Free();
}

TEST_F(Tour, Exportar)
{
    auto* e = fw::Aplicacao()->CreateForm<fw::TF_RelatorioExportar>();
    fotografaModais(u"exportar"_s);
    e->ShowModal();
    e->Free();
}

// The list and the editor of generation 5: the editor read-only (Grava and
// Novo disabled), then writable with letters typed into the quantity.
TEST_F(Tour, ListaEEditor)
{
    nega(0, 1, 0);
    TF_Itens* lista = abreLista();
    fotografa(u"lista5"_s);
    fotografaModais(u"editor5_somente_leitura"_s);
    lista->B_Altera->Click();
    nega(0, 0, 0);
    seams.modal->fallback = [&](vcl::Form& f) {
        vcl::testing::activate(&f);
        lista->Detalhe->EditQtd->SetFocus();
        lista->Detalhe->EditQtd->selectAll();
        QTest::keyClicks(lista->Detalhe->EditQtd, "1a2b,5");
        fotografa(u"editor5"_s);
        QTest::keyClick(f.focusWidget(), Qt::Key_Escape);
    };
    lista->B_Altera->Click();
    lista->Free();
}
