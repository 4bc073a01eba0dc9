/*
 * Finds the Alt+letter keys that several controls of one window share. AcceleratorClashes walks
 * the window's descendants and files each caption under the letter AcceleratorOf reads from it;
 * letters with two or more entries become clashes, which DescribeClashes turns into text. Nothing
 * is kept between calls.
 */
#include "vcl/Accelerators.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QWidget>
#include <map>

using namespace Qt::StringLiterals;

namespace vcl {

QChar AcceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // Both halves of a pair are skipped, or the second would pass for a marker: in "A&&B&c"
        // the pair at 1 resumes the scan at 3, and the & at 4 gives 'C'.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

std::vector<AcceleratorClash> AcceleratorClashes(const QWidget* window)
{
    std::map<QChar, QStringList> byLetter;
    auto add = [&](const QWidget* w, const QString& caption) {
        const QChar letter = AcceleratorOf(caption);
        if (letter.isNull()) return;
        byLetter[letter] << (w && !w->objectName().isEmpty() ? w->objectName() : caption);
    };
    const auto children = window->findChildren<QWidget*>();
    for (const QWidget* w : children) {
        // The search is recursive, so it also returns child windows and their contents, which have
        // accelerators of their own.
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            add(b, b->text());
        } else if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->buddy()) add(l, l->text());
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            add(g, g->title());
        } else if (auto* t = qobject_cast<const QTabBar*>(w)) {
            // Tabs are entered by caption, since the bar's name would be the same for each.
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && t->isTabEnabled(i)) add(nullptr, t->tabText(i));
        }
    }
    std::vector<AcceleratorClash> clashes;
    for (const auto& [letter, controls] : byLetter)
        if (controls.size() > 1) clashes.push_back({letter, controls});
    return clashes;
}

QString DescribeClashes(const std::vector<AcceleratorClash>& clashes)
{
    QStringList lines;
    for (const AcceleratorClash& c : clashes) lines << QString(c.letter) + u": "_s + c.controls.join(u", "_s);
    return lines.join(u'\n');
}

}  // namespace vcl
