/*
 * Keeps a page index, a zoom setting and two scroll offsets consistent with each other and reports
 * changes through three optional callbacks. A change of pages, client size or zoom setting alters
 * the scroll limits, so each of those setters stores its value, calls clamp() and only then
 * notifies. Zoom and content size are not stored: they are worked out again from the setting, the
 * current page and the client size whenever they are asked for.
 */
#include "report/Navigator.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

void PreviewNavigator::setPages(const std::vector<QSizeF>& sizes)
{
    pages_ = sizes;
    index_ = 0;
    v_ = h_ = 0;
    clamp();
    if (onPageChange) onPageChange();
    if (onStatusChange) onStatusChange();
    viewChanged();
}

void PreviewNavigator::setClientSize(const QSize& size)
{
    if (size == client_) return;
    client_ = size;
    clamp();
    viewChanged();
}

bool PreviewNavigator::gotoPage(int pageNo)
{
    if (pages_.empty()) return false;
    // The empty check above must come first: with no pages the bounds would be 1 and 0, which
    // std::clamp does not allow. With three pages, 9 gives index 2 and 0 gives index 0.
    const int target = std::clamp(pageNo, 1, pageCount()) - 1;
    if (target == index_) return false;
    index_ = target;
    v_ = h_ = 0;
    clamp();
    if (onPageChange) onPageChange();
    if (onStatusChange) onStatusChange();
    viewChanged();
    return true;
}

void PreviewNavigator::setZoom(ZoomSetting setting, int percent)
{
    setting_ = setting;
    percent_ = std::clamp(percent, 1, 1000);
    clamp();
    viewChanged();
}

QSizeF PreviewNavigator::pageSize() const
{
    return pages_.empty() ? QSizeF(794, 1123) : pages_.at(size_t(index_));
}

double PreviewNavigator::zoom() const
{
    const QSizeF page = pageSize();
    const double freeW = std::max(1, client_.width() - 2 * DeadSpace);
    const double freeH = std::max(1, client_.height() - 2 * DeadSpace);
    double z = 1;
    switch (setting_) {
    case ZoomSetting::PageWidth: z = freeW / page.width(); break;
    // In the default 800 by 600 client with 30 of dead space, 740 by 540 is free; a 794 by 1123
    // page gets min(0.932, 0.481), so its height decides.
    case ZoomSetting::WholePage: z = std::min(freeW / page.width(), freeH / page.height()); break;
    case ZoomSetting::Percentage: z = percent_ / 100.0; break;
    }
    return std::max(z, 0.01);
}

QSize PreviewNavigator::contentSize() const
{
    const QSizeF page = pageSize() * zoom();
    // Rounded down so that "page width" never needs a horizontal scroll.
    return {int(std::floor(page.width())) + 2 * DeadSpace, int(std::floor(page.height())) + 2 * DeadSpace};
}

int PreviewNavigator::vMax() const { return std::max(0, vRange() - client_.height()); }

int PreviewNavigator::hMax() const { return std::max(0, hRange() - client_.width()); }

void PreviewNavigator::clamp()
{
    v_ = std::clamp(v_, 0, vMax());
    h_ = std::clamp(h_, 0, hMax());
}

void PreviewNavigator::viewChanged()
{
    if (onViewChange) onViewChange();
}

void PreviewNavigator::setVPosition(int v)
{
    const int old = v_;
    v_ = v;
    clamp();
    if (v_ != old) viewChanged();
}

void PreviewNavigator::setHPosition(int h)
{
    const int old = h_;
    h_ = h;
    clamp();
    if (h_ != old) viewChanged();
}

void PreviewNavigator::scrollBy(int dx, int dy)
{
    const int ov = v_, oh = h_;
    v_ += dy;
    h_ += dx;
    clamp();
    if (v_ != ov || h_ != oh) viewChanged();
}

void PreviewNavigator::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other bits, such as the keypad modifier, are dropped so that Ctrl with the keypad's Home
    // still counts as Ctrl alone.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlOnly = mods == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
        // A partial step stops at the edge: from 50, a step of 80 lands on 0, and the next press
        // changes the page.
        if (v_ != 0)
            scrollBy(0, -10 * LineStep);
        else if (pageNo() > 1) {
            prior();
            // prior() has already made the previous page current at its top, so vMax() here is
            // measured on that page.
            setVPosition(vMax());
        }
        break;
    case Qt::Key_PageDown:
        if (v_ != vMax())
            scrollBy(0, 10 * LineStep);
        else if (pageNo() < pageCount())
            next();
        break;
    case Qt::Key_End:
        if (ctrlOnly)
            last();
        else
            setVPosition(vMax());
        break;
    case Qt::Key_Home:
        if (ctrlOnly)
            first();
        else
            setVPosition(0);
        break;
    case Qt::Key_Left: scrollBy(-LineStep, 0); break;
    case Qt::Key_Right: scrollBy(LineStep, 0); break;
    case Qt::Key_Up: scrollBy(0, -LineStep); break;
    case Qt::Key_Down: scrollBy(0, LineStep); break;
    default: break;
    }
}

QString PreviewNavigator::statusText() const
{
    if (pages_.empty()) return {};
    return u"Página %1 de %2"_s.arg(pageNo()).arg(pageCount());
}

}  // namespace report
