#include "Retorno.h"

#include "HostLibrary.h"
#include "contract/U_Processar_Retorno.h"
#include "db/Database.h"
#include "db/Session.h"
#include "vcl/Application.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace erphost {

ResultadoRetorno leRetorno(HostLibrary& lib, const QString& exportacao, const std::shared_ptr<db::Connection>& conn,
                           const QString& arquivo)
{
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
        if (r.erro.isEmpty()) r.erro = u"Leitura do retorno cancelada."_s;
    }
    r.linhas = janela->Linhas();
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
    for (int i = 0; i < janela->CB_Banco->count(); ++i) {
        janela->CB_Banco->SetItemIndex(i);
        if (janela->ExportRetorno() == exportacao) break;
    }
    TF_Processar_Retorno* variavel = janela;
    janela->OnLeRetorno = [&](const QString& nome) {
        try {
            lib.callReturnReader(nome, &variavel);
        } catch (...) {
            const QString erro = errorMessage(std::current_exception());
            if (!erro.isEmpty()) QMessageBox::critical(janela, u"erp-host"_s, erro);
        }
    };
    janela->ShowModal();
}

}  // namespace erphost
