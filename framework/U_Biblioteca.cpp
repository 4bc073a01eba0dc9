/*
 * Runs the life of the library around one state record: load, main block, DBSync, exports, LibExit
 * and unload. A load error is stored instead of thrown, and verificaCarga raises it when DBSync or
 * ExigeSincronizacao is called. DBSync lends the host's connection to the data module's database,
 * and Sincronizada reads that binding back. ExibeForm demands it before it asks the server for the
 * time. LibExit runs the registered release functions but leaves the application object and the
 * session for DescarregaBiblioteca to delete.
 */
#include "framework/U_Biblioteca.h"

#include "db/Connection.h"
#include "db/Session.h"
#include "framework/UDeDadosParaJSON.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_Listagem5.h"
#include "framework/U_RelatorioImpressora.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "vcl/Form.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcFrame, "erp.frame")

namespace fw {

namespace {

// The library's state. Built on first use: the load may run before the
// static initializers of this unit have.
struct Estado {
    vcl::Application* aplicacao = nullptr;
    db::Session* sessao = nullptr;
    rtl::FormatSettings formato;
    // Release functions in the order of registration; LibExit runs them from front to back.
    std::vector<std::function<void()>> singletons;
    // Empty means the load has gone well so far. Once set, it blocks the main block and stays
    // until the next CarregaBiblioteca.
    QString erroCarga;
    // Set by LibExit and reset only by a new load; the application object still exists while this
    // is true, until the unload.
    bool finalizada = false;
    bool carregadorAtivo = false;
    std::function<rtl::TDateTime()> relogioLocal;
};

Estado& estado()
{
    static Estado e;
    return e;
}

const char* const kNaoSincronizada =
    "Biblioteca não sincronizada: o sistema deve chamar DBSync antes das demais rotinas da biblioteca.";
const char* const kFinalizada = "Biblioteca finalizada: LibExit já foi chamada; carregue a biblioteca novamente.";

// The stored load error is tested first: a load without QApplication also leaves aplicacao null,
// and the second test alone would wrongly report a finished library.
void verificaCarga()
{
    if (!estado().erroCarga.isEmpty()) throw rtl::Exception(estado().erroCarga);
    if (!estado().aplicacao) throw rtl::Exception(QString::fromUtf8(kFinalizada));
}

}  // namespace

vcl::Application* Aplicacao()
{
    return estado().aplicacao;
}

db::Session& Sessao()
{
    if (!estado().sessao) estado().sessao = new db::Session;
    return *estado().sessao;
}

rtl::FormatSettings& Formato()
{
    return estado().formato;
}

// ---------------------------------------------------------------- load and unload

void CarregaBiblioteca(const QString& titulo)
{
    // A library loaded again in the same process still carries the marks of its last run;
    // finalizada left true would make DBSync refuse.
    estado().erroCarga.clear();
    estado().finalizada = false;
    estado().formato = rtl::FormatSettings::brazil();
    Sessao();
    // Unit initializations.
    InicializaMapasDadosParaJSON();
    InicializaListagem5();
    // Windows need the host's graphical application, created before the load.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Returning here leaves aplicacao null. The stored text makes ExecutaBlocoPrincipal skip
        // its block, which would otherwise create singletons without an owner.
        estado().erroCarga = u"A biblioteca foi carregada sem a aplicação gráfica do sistema (QApplication)."_s;
        qCCritical(lcFrame, "%s", qPrintable(estado().erroCarga));
        return;
    }
    estado().aplicacao = new vcl::Application(titulo);
}

void ExecutaBlocoPrincipal(const std::function<void()>& bloco)
{
    if (!estado().erroCarga.isEmpty()) return;
    // Errors stop here and become text, so the load itself completes. rtl::Exception has its own
    // handler because its message is already a QString, while what() has to be read as UTF-8.
    try {
        bloco();
    } catch (const rtl::Exception& e) {
        estado().erroCarga = u"Falha ao carregar a biblioteca: %1"_s.arg(e.message());
    } catch (const std::exception& e) {
        estado().erroCarga = u"Falha ao carregar a biblioteca: %1"_s.arg(QString::fromUtf8(e.what()));
    }
    if (!estado().erroCarga.isEmpty()) qCCritical(lcFrame, "%s", qPrintable(estado().erroCarga));
}

void DescarregaBiblioteca()
{
    // Must come while the application object still exists, because LibExit returns at once without
    // it. If the host has already called LibExit, this call changes nothing.
    LibExit();
    // The windows the application still owns (modeless ones) go with it.
    delete estado().aplicacao;
    estado().aplicacao = nullptr;
    // Goes after the application object: components freed with that object may have been built on
    // a pointer to this session, as Database1 is.
    delete estado().sessao;
    estado().sessao = nullptr;
    estado().singletons.clear();
    estado().relogioLocal = nullptr;
    DefineImpressoraRelatorios(nullptr);
    // Unit finalizations.
    FinalizaMapasDadosParaJSON();
}

void RegistraSingleton(std::function<void()> libera)
{
    estado().singletons.push_back(std::move(libera));
}

void dxInicializaCarregador()
{
    estado().carregadorAtivo = true;
}

void dxFinalizaCarregador()
{
    estado().carregadorAtivo = false;
}

bool dxCarregadorAtivo()
{
    return estado().carregadorAtivo;
}

// ---------------------------------------------------------------- DBSync and LibExit

void DBSync(db::Connection* sessaoHost)
{
    verificaCarga();
    if (estado().finalizada || !DataModule_Library || !F_Erro) throw rtl::Exception(QString::fromUtf8(kFinalizada));
    if (!sessaoHost)
        throw rtl::Exception(u"DBSync: a sessão de banco de dados do sistema não foi informada."_s);

    // The host application's handler, not a window's: set here, taken back at LibExit.
    estado().aplicacao->OnException = [](vcl::Component* sender, const std::exception& e) {
        // F_Erro is read at the moment of the error, not captured, so the handler does not keep a
        // pointer to a window already freed.
        if (F_Erro)
            F_Erro->Translate(sender, e);
        else
            estado().aplicacao->ShowException(e);
    };

    // Closing first lets DBSync run again: whatever an earlier call bound is dropped before the
    // new connection is adopted.
    db::Database& database1 = DataModule_Library->Database1;
    database1.CloseDataSets();
    database1.Close();
    // The host's session is borrowed, never owned: the library never closes it.
    const std::shared_ptr<db::Connection> host(sessaoHost, [](db::Connection*) {});
    database1.adopt(host);
    QString linhas;
    try {
        // Runs with the host's connection already adopted. The text it returns becomes the Params
        // below, from which the language, the default company and the login of CriaGlobalLibrary
        // are later read.
        linhas = CopiaSessaoBDE();
    } catch (...) {
        // A failed hand-over leaves the library unbound, not half bound.
        database1.detach();
        throw;
    }
    database1.detach();
    database1.Params().setText(linhas);
    database1.adopt(host);

    // A missing or non-numeric LANGUAGE gives 1. With LANGUAGE=3 Traduz picks the English text; a
    // number other than 2 or 3 is stored as it is, and Traduz then falls back to Portuguese.
    const int idioma = rtl::StrToIntDef(database1.Params().Values(u"LANGUAGE"_s), 1);
    DataModule_Library->siLangDispatcher_Main.ActiveLanguage = idioma;

    // Names and values stay out of the log: only how many and the language.
    if (database1.Params().Count() == 0)
        qCWarning(lcFrame, "DBSync: nenhum parâmetro de conexão recebido do sistema; idioma %d", idioma);
    else
        qCInfo(lcFrame, "DBSync: %d parâmetro(s) de conexão recebido(s); idioma %d", database1.Params().Count(),
               idioma);
}

void LibExit()
{
    if (!estado().aplicacao || estado().finalizada) return;
    // Set before the release functions run, so a nested LibExit returns at once and
    // ExigeSincronizacao already refuses new work.
    estado().finalizada = true;
    // The handler names the error window: it goes before the window does.
    estado().aplicacao->OnException = nullptr;
    // The list is moved out before the loop, so a release function that touches the registry
    // cannot disturb the iteration.
    const auto singletons = std::move(estado().singletons);
    estado().singletons.clear();
    for (const auto& libera : singletons) libera();
    dxFinalizaCarregador();
}

bool Sincronizada()
{
    return estado().erroCarga.isEmpty() && estado().aplicacao && !estado().finalizada && DataModule_Library &&
           DataModule_Library->Database1.adopted();
}

void ExigeSincronizacao()
{
    // The order picks the message: load error or unloaded library first, then LibExit already
    // called, and what remains is a missing DBSync.
    verificaCarga();
    if (estado().finalizada) throw rtl::Exception(QString::fromUtf8(kFinalizada));
    if (!Sincronizada()) throw rtl::Exception(QString::fromUtf8(kNaoSincronizada));
}

// ---------------------------------------------------------------- ExibeForm

bool RelogiosCompativeis(rtl::TDateTime servidor, rtl::TDateTime local)
{
    // Whole milliseconds: exactly three hours must pass whatever the binary
    // fractions of the two day numbers.
    const long long diferenca = std::llround((servidor - local) * 86400000.0);
    // The limit is 10,800,000 ms and is itself accepted: day numbers 0.125 apart pass, one
    // millisecond more fails. The absolute value makes it irrelevant which clock is ahead.
    return std::llabs(diferenca) <= 3LL * 3600 * 1000;
}

void DefineRelogioLocal(std::function<rtl::TDateTime()> relogio)
{
    estado().relogioLocal = std::move(relogio);
}

void ExibeForm(vcl::Form* Form, bool Modal)
{
    ExigeSincronizacao();
    if (!Form) throw rtl::Exception(u"ExibeForm: janela não informada."_s);
    const rtl::TDateTime servidor = DataHoraServidor();
    const rtl::TDateTime local = estado().relogioLocal ? estado().relogioLocal() : rtl::Now();
    if (!Modal) {
        Form->Show();
        return;
    }
    // From here on the form is freed on every way out, including an exception from the warning or
    // from ShowModal. Errors raised earlier, and the modeless branch, leave the form to its owner.
    struct Libera {
        vcl::Form* form;
        ~Libera() { form->Free(); }
    } libera{Form};
    if (!RelogiosCompativeis(servidor, local)) {
        estado().aplicacao->MessageDlg(u"Data/hora do servidor é muito diferente do computador local."_s,
                                vcl::mtWarning, vcl::mbOK);
        return;
    }
    Form->ShowModal();
}

}  // namespace fw
