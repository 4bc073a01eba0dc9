#pragma once
// A workstation at the payment order window, as a user works it: the
// current order opened with "Altera", its value typed, saved with "Grava".
// Driven by a timer in whatever event loop runs (the editor's modal loop
// too), so the caller just runs its windows.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testes {

inline QWidget* janelaVisivel(const QString& titulo)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == titulo) return w;
    return nullptr;
}

// Runs `passo` every 50 ms in whatever loop is running until it says it is done.
inline void repete(std::function<bool()> passo)
{
    auto* t = new QTimer(qApp);
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, t, [t, passo] {
        if (passo()) t->deleteLater();
    });
    t->start();
}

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

}  // namespace testes
