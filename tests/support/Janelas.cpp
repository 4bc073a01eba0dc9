/*
 * Finds visible top-level windows and drives them with timers, so the steps run inside the event
 * loop that is active at the time.
 */
#include "tests/support/Janelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace teste {

QWidget* janelaVisivel(const QString& titulo)
{
    QWidget* achada = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (titulo.isEmpty() || w->windowTitle() == titulo)) achada = w;
    return achada;
}

int janelasVisiveis()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++n;
    return n;
}

void repete(std::function<bool()> passo)
{
    auto* t = new QTimer(qApp);
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, t, [t, passo] {
        // The timer is still emitting its signal here, so its deletion is left to the event loop.
        if (passo()) t->deleteLater();
    });
    t->start();
}

void respondeCaixa(QMessageBox::StandardButton botao, QString& texto)
{
    // Call this before opening the box: the answer runs on the loop's next pass and fails the test
    // if no message box is modal then.
    QTimer::singleShot(0, [botao, &texto] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(caixa);
        texto = caixa->text();
        caixa->button(botao)->click();
    });
}

}  // namespace teste
