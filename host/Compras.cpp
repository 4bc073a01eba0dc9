// erp-host compras [--db FILE]: the direct purchase order list on the demo
// data, with its selection and send window. The library has no export that
// shows this list (the export order window only runs its editor), so the
// host builds the list itself from the same units, loaded as the library
// loads them, on its own session handed over as DBSync receives it.

#include "commands/Commands.h"
#include "commands/Common.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace erphost {

int comprasCommand(const QStringList& args)
{
    QCommandLineParser parser;
    const QCommandLineOption db(u"db"_s, QString(), u"ARQUIVO"_s, kDefaultDb);
    parser.addOption(db);
    if (!parseArguments(parser, args) || !parser.positionalArguments().isEmpty()) return usage();
    if (offscreen()) {
        err(u"A lista de compras diretas precisa de uma tela."_s);
        return 1;
    }
    const QString path = parser.value(db);
    auto session = openHostSession(path);
    writeHandOver(*session, path);
    fw::CarregaBiblioteca(u"compras"_s);
    struct Descarrega {
        ~Descarrega() { fw::DescarregaBiblioteca(); }
    } descarrega;
    fw::ExecutaBlocoPrincipal([] {
        fw::dxInicializaCarregador();
        fw::CriaSingleton(fw::F_PesquisaGlobalXE);
        fw::CriaSingleton(fw::F_Erro);
        fw::CriaSingleton(fw::DataModule_Library);
        fw::Formato().shortDateFormat = u"dd/mm/yyyy"_s;
    });
    fw::DBSync(session.get());
    const rtl::StringList& p = fw::DataModule_Library->Database1.Params();
    auto* lista = vcl::createForm<ov::TF_OrdemCompraDireta>(fw::Aplicacao(), p.Values(u"SERVER NAME"_s),
                                                            p.Values(u"USER NAME"_s), p.Values(u"PASSWORD"_s),
                                                            p.Values(u"DEFAULT COMPANY"_s));
    ov::F_OrdemCompraDireta = lista;
    lista->ShowModal();
    lista->Free();
    return 0;
}

}  // namespace erphost
