#pragma once
// Accelerators (the letter after & in a caption, reached with Alt+letter).
// Two controls of one window on the same letter make neither work: Qt only
// moves the focus between them. Windows are checked with
// AcceleratorClashes; the test environment runs it on every form it shows.

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace vcl {

// The accelerator letter of a caption, upper case ("Mi&núsculas" -> 'N');
// a null character when there is none ("&&" is a plain ampersand).
QChar AcceleratorOf(const QString& caption);

struct AcceleratorClash {
    QChar letter;
    QStringList controls;   // the names (else the captions) of the controls sharing it
};

// The letters that more than one control of `window` answers to: buttons
// (push, speed, check and radio buttons), labels that focus a control,
// group box titles and page tabs. Controls hidden inside the window are
// left out (their accelerators do not act); pop-up menu items are too (their
// letters act only inside their open menu).
std::vector<AcceleratorClash> AcceleratorClashes(const QWidget* window);

// One line per clash: "S: B_Sair, B_Localiza".
QString DescribeClashes(const std::vector<AcceleratorClash>& clashes);

}  // namespace vcl
