/*
 * Lays out the foot of a print window in two layers, a row of controls and the page view beneath
 * it, and returns pointers for the window to wire. The widgets are children of the dialog, so Qt
 * deletes them with it and the returned struct owns nothing.
 */
#include "PainelSaida.h"

#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace erphost {

PainelSaida montaPainelSaida(QDialog* janela, QVBoxLayout* raiz, const QStringList& destinos)
{
    PainelSaida p;
    auto* baixo = new QHBoxLayout;
    p.saida = new QComboBox(janela);
    p.saida->addItems(destinos);
    p.arquivo = new QLineEdit(janela);
    p.arquivo->setEnabled(false);
    p.imprimir = new QPushButton(u"&Imprimir"_s, janela);
    p.imprimir->setDefault(true);
    auto* fechar = new QPushButton(u"&Fechar"_s, janela);
    auto* rotuloSaida = new QLabel(u"Sa&ída:"_s, janela);
    rotuloSaida->setBuddy(p.saida);
    baixo->addWidget(rotuloSaida);
    baixo->addWidget(p.saida);
    // The stretch of 1 gives the file field the row's spare width.
    baixo->addWidget(p.arquivo, 1);
    baixo->addWidget(p.imprimir);
    baixo->addWidget(fechar);
    raiz->addLayout(baixo);

    p.paginas = new QPlainTextEdit(janela);
    p.paginas->setReadOnly(true);
    // With wrapping off and a fixed-pitch font, the columns of a printed page stay aligned.
    p.paginas->setLineWrapMode(QPlainTextEdit::NoWrap);
    p.paginas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    p.paginas->setPlaceholderText(u"As páginas impressas aparecem aqui."_s);
    raiz->addWidget(p.paginas, 3);

    p.saida->setObjectName(u"saida"_s);
    p.arquivo->setObjectName(u"arquivo"_s);
    p.imprimir->setObjectName(u"imprimir"_s);
    p.paginas->setObjectName(u"paginas"_s);
    // The struct does not return this button, so it is connected here.
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::accept);
    return p;
}

}  // namespace erphost
