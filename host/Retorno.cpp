/*
 * Hands a return window to a library's reader export and gathers what the reader left in it, once
 * without a display or on each reading the user asks for in the modal window. Both ways build the
 * same chain of locals: a session, a database that adopts the caller's connection, an application
 * and a window created under it. The window's queries carry the result: the headless way turns
 * them into text lines, the modal one leaves them on the screen, and both tell when a reading
 * matched nothing.
 */
#include "Retorno.h"

#include "HostLibrary.h"
#include "contract/U_Processar_Retorno.h"
#include "db/Database.h"
#include "db/Session.h"
#include "vcl/Application.h"

#include <QFile>
#include <QHash>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace erphost {

// The list's own statement, run once for each bank and set of codes, with
// the grid and the list held while the rows are walked (a list opened again,
// and a grid moved, on every row would cost more than the reading).
QStringList ocorrenciasDasLinhas(TF_Processar_Retorno& janela)
{
    QStringList r;
    db::Query& q = janela.Q_Retorno;
    db::Query& o = janela.Q_Ocorrencias;
    if (!q.Active() || !o.Active()) return r;
    db::Query lista(o.database());
    lista.SQL().Assign(o.SQL());
    std::vector<db::Field*> chaves;
    // The list's parameters bear the names of fields of the result, so each is paired by position
    // with its field once, before the walk.
    for (int i = 0; i < lista.Params().Count(); ++i) chaves.push_back(&q.FieldByName(lista.Params()[i].Name()));
    db::Field& id = q.FieldByName(u"ID"_s);
    QHash<QString, QString> porCodigos;
    QString chave;
    q.DisableControls();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            chave.clear();
            // The separator after each value keeps different sets of codes apart: "1" and "23"
            // would otherwise give the same key as "12" and "3".
            for (db::Field* f : chaves) chave += f->AsString() + u'\x1f';
            auto texto = porCodigos.find(chave);
            if (texto == porCodigos.end()) {
                lista.Close();
                for (int i = 0; i < lista.Params().Count(); ++i) lista.Params()[i].AssignField(*chaves[size_t(i)]);
                lista.Open();
                QStringList textos;
                for (lista.First(); !lista.Eof(); lista.Next())
                    textos << lista.FieldByName(u"DIGITO_BANCARIO"_s).AsString() + u" - "_s
                                  + lista.FieldByName(u"DESCRICAO"_s).AsString();
                // An empty text is stored too, so codes the list does not name cost one query and
                // not one per row.
                texto = porCodigos.insert(chave, textos.join(u"; "_s));
            }
            if (!texto->isEmpty()) r << u"Ocorrências da linha %1: %2"_s.arg(id.AsString(), *texto);
        }
        q.First();
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
    return r;
}

namespace {

// A reading that found none of the file's records among the payments sent
// says so, instead of an empty grid.
QString nadaLocalizado(TF_Processar_Retorno& janela)
{
    // Empty means nothing to report: no result is open, or at least one row was found.
    if (!janela.Q_Retorno.Active() || janela.Q_Retorno.RecordCount() > 0) return {};
    QFile f(janela.Edit2->Text());
    int registros = 0;
    // Blank lines are left out, such as the empty piece after the last line end; a file that does
    // not open counts as 0.
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) ++registros;
    return u"Nenhum registro do arquivo corresponde a um pagamento enviado: %1 registro(s) lido(s), "
           "nenhum localizado."_s.arg(registros);
}

}  // namespace

ResultadoRetorno leRetorno(HostLibrary& lib, const QString& exportacao, const std::shared_ptr<db::Connection>& conn,
                           const QString& arquivo)
{
    // Locals are destroyed in reverse order, so the application goes before the database and the
    // session that its window uses.
    db::Session session;
    db::Database database(&session, u"HOST"_s);
    database.adopt(conn);
    vcl::Application app(u"erp-host"_s);
    auto* janela = new TF_Processar_Retorno(&app, database);
    janela->Edit2->SetText(arquivo);
    TF_Processar_Retorno* variavel = janela;
    ResultadoRetorno r;
    try {
        lib.callReturnReader(exportacao, &variavel);
    } catch (...) {
        r.erro = errorMessage(std::current_exception());
        // An empty `erro` means success to the caller, so an exception without text must still
        // receive one.
        if (r.erro.isEmpty()) r.erro = u"Leitura do retorno cancelada."_s;
    }
    // Lines and count are taken after a failure as well; the occurrence texts and the notice of no
    // match are added only to a reading that succeeded.
    r.linhas = janela->Linhas();
    r.quantidade = janela->Q_Retorno.Active() ? janela->Q_Retorno.RecordCount() : 0;
    if (r.erro.isEmpty()) {
        r.linhas << ocorrenciasDasLinhas(*janela);
        if (const QString nada = nadaLocalizado(*janela); !nada.isEmpty()) r.linhas << nada;
    }
    r.legenda = janela->Label8->text();
    r.tipoRetorno = janela->nTipoRetorno;
    r.processa = janela->b_processa->Enabled();
    return r;
}

void abreJanelaRetorno(HostLibrary& lib, const std::shared_ptr<db::Connection>& conn, const QString& exportacao)
{
    db::Session session;
    db::Database database(&session, u"HOST"_s);
    database.adopt(conn);
    vcl::Application app(u"erp-host"_s);
    auto* janela = new TF_Processar_Retorno(&app, database);
    bool banco = false;
    // Selecting a row changes what ExportRetorno answers; the loop stops at the first match and so
    // leaves that bank selected.
    for (int i = 0; i < janela->CB_Banco->count() && !banco; ++i) {
        janela->CB_Banco->SetItemIndex(i);
        banco = janela->ExportRetorno() == exportacao;
    }
    // A reader no bank's row names (Bradesco's 500 columns) reads with the
    // export the window was opened for.
    if (!banco) {
        janela->CB_Banco->AddItem(u"Leitor %1"_s.arg(exportacao));
        janela->CB_Banco->SetItemIndex(janela->CB_Banco->count() - 1);
    }
    TF_Processar_Retorno* variavel = janela;
    // The handler holds this function's locals by reference, which works because ShowModal keeps
    // the function running while the window is in use.
    janela->OnLeRetorno = [&](const QString& nome) {
        try {
            lib.callReturnReader(nome.isEmpty() ? exportacao : nome, &variavel);
        } catch (...) {
            const QString erro = errorMessage(std::current_exception());
            if (!erro.isEmpty()) QMessageBox::critical(janela, u"erp-host"_s, erro);
            return;
        }
        if (const QString nada = nadaLocalizado(*janela); !nada.isEmpty())
            QMessageBox::information(janela, janela->windowTitle(), nada);
    };
    janela->ShowModal();
}

}  // namespace erphost
