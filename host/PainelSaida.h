#pragma once
// The lower part of the host's print windows: "Saída:" with where the pages
// go and the file they go to, Imprimir (the default button) and Fechar, and
// under them the pages printed.

#include <QStringList>

class QComboBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace erphost {

struct PainelSaida {
    QComboBox* saida;          // "saida": the destinations, in order
    QLineEdit* arquivo;        // "arquivo": disabled until a destination wants a file
    QPushButton* imprimir;     // "imprimir"
    QPlainTextEdit* paginas;   // "paginas": read-only, fixed-pitch
};

// Builds the part at the end of `raiz`; Fechar accepts `janela`. The window
// wires the destinations and Imprimir.
PainelSaida montaPainelSaida(QDialog* janela, QVBoxLayout* raiz, const QStringList& destinos);

}  // namespace erphost
