#pragma once
// The frame every library of the system shares: its application object and
// database session, its formatting settings, the singletons its main block
// creates, and the frame's entry points (load, DBSync, LibExit, unload) and
// window launcher. All of it lives in the framework, which each library links
// statically with hidden symbols: every library keeps its own copy.
//
// The host's order: load; DBSync once with its open session; any number of
// exports; LibExit; unload. Every call comes on the user-interface thread.

#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "vcl/Application.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
class Session;
}  // namespace db

namespace vcl {
class Form;
}

namespace fw {

// ---- what the library owns
// The library's application object (owner of its singletons, target of the
// error window); nullptr before load and after unload.
vcl::Application* Aplicacao();
// The library's databases by name ("Data_Base" is DataModule_Library.Database1).
db::Session& Sessao();
// The library's formatting settings (Brazilian; short date "dd/mm/yyyy" after load).
rtl::FormatSettings& Formato();

// ---- load and unload
// The first half of a library's load: the application object, the session and
// the unit initializations. Needs the host's QApplication; without one the
// library stays unusable and every export says so.
void CarregaBiblioteca(const QString& titulo);
// The library's main block, run by the load after CarregaBiblioteca. An error
// inside is kept and raised by every later export.
void ExecutaBlocoPrincipal(const std::function<void()>& bloco);
// Unload: whatever LibExit left, the application object with the windows it
// still owns, the session, and the unit finalizations.
void DescarregaBiblioteca();

// Creates a singleton owned by the application object into its global and
// enrols it for LibExit, which frees the singletons in creation order.
void RegistraSingleton(std::function<void()> libera);
template <class T>
void CriaSingleton(T*& global)
{
    global = vcl::createForm<T>(Aplicacao());
    RegistraSingleton([&global] {
        T* instancia = global;
        global = nullptr;
        if (instancia) instancia->Free();
    });
}

// The component pack's units loader (initialized by the main block, finalized by LibExit).
void dxInicializaCarregador();
void dxFinalizaCarregador();
bool dxCarregadorAtivo();

// ---- the frame's entry points
// DBSync: adopts the host's open session (never closing it), takes the host's
// hand-over parameters and the active language, and makes the error window
// the application's exception handler. `sessaoHost` is the host's connection.
void DBSync(db::Connection* sessaoHost);
// LibExit: frees the singletons in creation order, each global cleared before
// its instance goes; a second call does nothing.
void LibExit();

// Raises a clear error unless DBSync has bound the library to the host's
// session (also after LibExit). Every export other than DBSync and LibExit
// calls it first, so nothing ever tries to connect on its own.
void ExigeSincronizacao();
bool Sincronizada();

// ---- the window launcher
// Reads the database server's clock, then the local one. Modeless: shows the
// form and leaves it to its owner. Modal: when the clocks differ by more than
// three hours warns "Data/hora do servidor é muito diferente do computador
// local." and does not show the form, otherwise shows it modally; the form
// is freed in both cases. A window export keeps its window global as a
// QPointer, so the global never names a freed window.
void ExibeForm(vcl::Form* Form, bool Modal);
// The clock check of ExibeForm: true when the two clocks are at most three
// hours apart (counted in whole milliseconds).
bool RelogiosCompativeis(rtl::TDateTime servidor, rtl::TDateTime local);
// The local clock ExibeForm reads (rtl::Now unless a test sets another).
void DefineRelogioLocal(std::function<rtl::TDateTime()> relogio);

}  // namespace fw
