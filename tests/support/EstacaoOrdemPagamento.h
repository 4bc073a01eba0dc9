#pragma once
// A workstation at the payment order window, as a user works it: the
// current order opened with "Altera", its value typed, saved with "Grava".
// Driven by a timer in whatever event loop runs (the editor's modal loop
// too), so the caller just runs its windows.

#include "HostLibrary.h"
#include "commands/Common.h"
#include "tests/support/Janelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace testes {

using teste::janelaVisivel;
using teste::repete;

// On the shown list `lista`: the current order's value changed to `valor`
// and saved; `salvo` runs once the editor has closed.
inline void alteraValorDaOrdem(QWidget* lista, const QString& valor, std::function<void()> salvo)
{
    auto passo = std::make_shared<int>(0);
    repete([=] {
        if (*passo == 0) {
            *passo = 1;
            // Modal: its loop runs this timer on, once the click is not inside it.
            QTimer::singleShot(0, lista, [lista] {
                lista->findChild<QAbstractButton*>(QStringLiteral("B_Altera"))->click();
            });
            return false;
        }
        QWidget* editor = janelaVisivel(QStringLiteral("Detalhes Ordem de Pagamento"));
        if (*passo == 1 && editor) {
            *passo = 2;
            auto* campo = editor->findChild<QLineEdit*>(QStringLiteral("edtValor"));
            QApplication::setActiveWindow(editor);
            campo->setFocus(Qt::OtherFocusReason);
            campo->selectAll();
            QTest::keyClicks(campo, valor);
            editor->findChild<QAbstractButton*>(QStringLiteral("B_Grava"))->click();
            return false;
        }
        if (*passo == 2 && !editor) {
            salvo();
            return true;
        }
        return false;
    });
}

// Order 7001 of the demo without items, so its header can be changed.
inline void ordemSemItens(db::Connection& c)
{
    db::BindList nada;
    c.execute(QStringLiteral("DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_CONTRATO"), nada);
    c.execute(QStringLiteral("DELETE FROM ZORPA_FIN.ORDEM_PAGAMENTO_ITEM WHERE ID_ORDEM_PAGAMENTO = 701"), nada);
}

// A workstation: the host's session on `banco` with `biblioteca` loaded and
// synchronised, as erp-host does before calling an export.
inline std::shared_ptr<erphost::HostSession> estacao(erphost::HostLibrary& lib, const QString& biblioteca, const QString& banco)
{
    auto sessao = erphost::openHostSession(banco);
    lib.load(biblioteca);
    erphost::writeHandOver(*sessao, banco);
    EXPECT_EQ(erphost::callExport(lib, QStringLiteral("DBSync"), *sessao).toStdString(), "");
    return sessao;
}

// The workstation of a process of its own: the payment order list of
// `biblioteca`, the current order's value changed to 51000 and saved; then it
// prints `salvo` (`aberta` when its session kept a transaction open) and
// keeps its window and session until the process is ended.
inline void estacaoQueAlteraAOrdem(const QString& biblioteca, const QString& banco, const char* salvo, const char* aberta)
{
    erphost::HostLibrary lib;
    auto sessao = estacao(lib, biblioteca, banco);
    ASSERT_EQ(erphost::callExport(lib, QStringLiteral("Ex_F_OrdemPagamento"), *sessao, false).toStdString(), "");
    QWidget* lista = janelaVisivel(QStringLiteral("Ordem de Pagamento"));
    ASSERT_NE(lista, nullptr);
    alteraValorDaOrdem(lista, QStringLiteral("51000"), [sessao, salvo, aberta] {
        std::fputs(sessao->inTransaction() ? aberta : salvo, stdout);
        std::fflush(stdout);
    });
    erphost::runWhileWindowsShown();
}

}  // namespace testes
