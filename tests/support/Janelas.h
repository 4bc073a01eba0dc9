#pragma once
// Drivers for real windows on the offscreen platform: find a window, answer
// a message box or a modal window from inside its loop.

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

namespace teste {

// The visible top-level window titled `titulo` (any visible one when the
// title is empty; the last the application lists), or null.
QWidget* janelaVisivel(const QString& titulo = QString());
// How many top-level windows are visible.
int janelasVisiveis();

// Runs `passo` every 50 ms in whatever loop is running (a modal window's
// too) until it says it is done.
void repete(std::function<bool()> passo);

// Answers the next message box with `botao`, from inside its loop, and keeps
// its text in `texto` (which must outlive the box).
void respondeCaixa(QMessageBox::StandardButton botao, QString& texto);

}  // namespace teste
