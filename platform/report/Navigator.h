#pragma once
// What the preview shows, as numbers: the current page, the zoom, and the
// scroll positions over a page drawn with a margin of dead space around it.
// The viewer widget follows this model; tests drive it without pixels.
//
// Vertical scrolling runs from 0 to range - client height, where range is the
// page's zoomed height plus the dead space above and below (likewise across).

#include <QSize>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <functional>
#include <vector>

namespace report {

enum class ZoomSetting { PageWidth, WholePage, Percentage };

class PreviewNavigator {
public:
    int DeadSpace = 30;   // pixels around the page
    int LineStep = 8;     // one scroll increment

    // Page sizes at 100 % (96-dpi pixels); the first page becomes current.
    void setPages(const std::vector<QSizeF>& sizes);
    void setClientSize(const QSize& size);
    QSize clientSize() const { return client_; }

    int pageCount() const { return int(pages_.size()); }
    int pageNo() const { return pages_.empty() ? 0 : index_ + 1; }   // 1-based
    // Go to a page (clamped to the document), scrolled to its top. False when
    // the page did not change.
    bool gotoPage(int pageNo);
    bool first() { return gotoPage(1); }
    bool prior() { return gotoPage(pageNo() - 1); }
    bool next() { return gotoPage(pageNo() + 1); }
    bool last() { return gotoPage(pageCount()); }

    void setZoom(ZoomSetting setting, int percent = 100);
    ZoomSetting zoomSetting() const { return setting_; }
    double zoom() const;              // 1 = 100 %
    int zoomPercent() const { return int(zoom() * 100 + 0.5); }

    // The zoomed page with its dead space.
    QSize contentSize() const;
    int vPosition() const { return v_; }
    int vRange() const { return contentSize().height(); }
    int vMax() const;
    void setVPosition(int v);
    int hPosition() const { return h_; }
    int hRange() const { return contentSize().width(); }
    int hMax() const;
    void setHPosition(int h);
    void scrollBy(int dx, int dy);

    // Keys of the page-number box: PageUp/PageDown scroll by ten increments and
    // cross into the previous page (at its bottom) or the next page (at its
    // top) at the ends; Ctrl+Home/Ctrl+End (Ctrl alone) go to the first/last
    // page, Home/End with any other modifiers scroll to the top/bottom;
    // arrows scroll by one increment. Other keys do nothing.
    void handleKey(int key, Qt::KeyboardModifiers modifiers);

    // "Página n de N"; empty without pages.
    QString statusText() const;

    std::function<void()> onPageChange;
    std::function<void()> onStatusChange;
    std::function<void()> onViewChange;   // zoom or scroll moved

private:
    QSizeF pageSize() const;
    void clamp();
    void viewChanged();

    std::vector<QSizeF> pages_;
    int index_ = 0;
    QSize client_{800, 600};
    ZoomSetting setting_ = ZoomSetting::PageWidth;
    int percent_ = 100;
    int v_ = 0;
    int h_ = 0;
};

}  // namespace report
