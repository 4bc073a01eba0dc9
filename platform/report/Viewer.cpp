/*
 * Shows one page of a report in a scroll area and draws the page-button icons. A page, zoom or key
 * request goes to the navigator, whose callbacks fire the public events and copy its state to the
 * scroll bars and canvas. Scrolling by the user takes the opposite path, from the bars into the
 * navigator. The document is held as a shared pointer to const and made when first needed;
 * rebinding drops it, so the next need generates it again.
 */
#include "report/Viewer.h"

#include "report/Report.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace report {

QIcon PageButtonGlyph(PageGlyph glyph)
{
    QIcon icon;
    for (const int side : {16, 24, 32}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        // Shapes are laid out on a 16-unit grid, so u is 1, 1.5 or 2 pixels for the three sizes.
        const qreal u = side / 16.0;
        // Drawn pointing right; First and Prior are mirrored.
        const bool left = glyph == PageGlyph::First || glyph == PageGlyph::Prior;
        const bool bar = glyph == PageGlyph::First || glyph == PageGlyph::Last;
        p.translate(side / 2.0, side / 2.0);
        if (left) p.scale(-1, 1);
        // With a bar the triangle moves left to span -5 to 2 units; the bar spans 3 to 5, so the
        // pair stays centred.
        const qreal shift = bar ? -1.5 * u : 0;
        const QPointF triangle[] = {{-3.5 * u + shift, -5 * u}, {3.5 * u + shift, 0}, {-3.5 * u + shift, 5 * u}};
        p.drawPolygon(triangle, 3);
        if (bar) p.drawRect(QRectF(3.0 * u, -5 * u, 2 * u, 10 * u));
        p.end();
        icon.addPixmap(pm, QIcon::Normal);
        // Greyed when the button is disabled.
        QPixmap grey(pm.size());
        grey.fill(Qt::transparent);
        QPainter g(&grey);
        g.drawPixmap(0, 0, pm);
        // SourceIn keeps the alpha already drawn and replaces the colour, so the grey copy has the
        // same smooth edges and a transparent background.
        g.setCompositionMode(QPainter::CompositionMode_SourceIn);
        g.fillRect(grey.rect(), QColor(160, 160, 160));
        g.end();
        icon.addPixmap(grey, QIcon::Disabled);
    }
    return icon;
}

// Paints the current page at the navigator's zoom.
class Viewer::Canvas : public QWidget {
public:
    explicit Canvas(Viewer* viewer) : QWidget(viewer), viewer_(viewer) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const auto& doc = viewer_->document_;
        const PreviewNavigator& nav = viewer_->nav_;
        // Without a document, or with a page number outside 1 to pageCount, the grey background is
        // all that is painted.
        if (!doc || nav.pageNo() < 1 || nav.pageNo() > doc->pageCount()) return;
        const Page& page = doc->pages.at(size_t(nav.pageNo() - 1));
        const double z = nav.zoom();
        const QSizeF size = page.sizePx() * z;
        // Centres the page but keeps at least DeadSpace on the left: a canvas of 1000 and a page
        // of 600 give 200, if DeadSpace is smaller.
        const double left = std::max<double>(nav.DeadSpace, (width() - size.width()) / 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(QRectF(QPointF(left + 3, nav.DeadSpace + 3), size), Qt::darkGray);
        p.fillRect(QRectF(QPointF(left, nav.DeadSpace), size), Qt::white);
        // Translating before scaling keeps the offset in screen pixels, whatever the zoom; the
        // page then paints in its own layout units.
        p.translate(left, nav.DeadSpace);
        p.scale(z, z);
        paintPage(p, page);
    }

private:
    Viewer* viewer_;
};

Viewer::Viewer(QWidget* parent, const QString& name, vcl::Component* owner)
    : QScrollArea(parent), vcl::Control(this, owner, name), canvas_(new Canvas(this))
{
    setWidgetResizable(false);
    setWidget(canvas_);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    nav_.onPageChange = [this] { fire(OnPageChange, origin_); };
    nav_.onStatusChange = [this] { fire(OnStatusChange, origin_); };
    nav_.onViewChange = [this] { syncView(); };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // syncView also moves the bars; without this guard its changes would come back to the
        // navigator as if the user had scrolled.
        if (syncing_) return;
        // Events the navigator fires during this call carry the EventLoop origin; at other times
        // they carry Code.
        origin_ = vcl::Origin::EventLoop;
        nav_.setVPosition(v);
        origin_ = vcl::Origin::Code;
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int h) {
        if (syncing_) return;
        origin_ = vcl::Origin::EventLoop;
        nav_.setHPosition(h);
        origin_ = vcl::Origin::Code;
    });
    nav_.setClientSize(viewport()->size());
}

Viewer::~Viewer()
{
    // The report is released only if it still points here, since another viewer may have been
    // bound to it since.
    if (report_ && report_->viewer() == this) report_->setViewer(nullptr);
}

void Viewer::SetReport(Report* report)
{
    if (report_ && report_->viewer() == this) report_->setViewer(nullptr);
    report_ = report;
    if (report_) report_->setViewer(this);
    // The old pages belong to the previous binding. An empty document_ is also what makes
    // EnsureGenerated work again.
    document_.reset();
    nav_.setPages({});
}

void Viewer::reportGone(Report* report)
{
    // A notice from a report that is no longer bound is ignored. Otherwise the pointer is just
    // cleared, with no call back into a report that is being destroyed.
    if (report_ != report) return;
    report_ = nullptr;
    document_.reset();
    nav_.setPages({});
}

void Viewer::EnsureGenerated()
{
    if (!document_ && report_) Regenerate();
}

void Viewer::Regenerate()
{
    if (!report_) return;
    load(report_->Generate());
}

void Viewer::load(std::shared_ptr<const Document> doc)
{
    document_ = std::move(doc);
    std::vector<QSizeF> sizes;
    // A null document leaves the size list empty, so the navigator has no pages.
    if (document_)
        for (const Page& p : document_->pages) sizes.push_back(p.sizePx());
    nav_.setPages(sizes);
    canvas_->update();
}

void Viewer::FirstPage() { nav_.first(); }
void Viewer::PriorPage() { nav_.prior(); }
void Viewer::NextPage() { nav_.next(); }
void Viewer::LastPage() { nav_.last(); }
void Viewer::GotoPage(int pageNo) { nav_.gotoPage(pageNo); }

// The current percentage is passed along unchanged, so choosing another setting does not lose it.
void Viewer::SetZoomSetting(ZoomSetting setting) { nav_.setZoom(setting, nav_.zoomPercent()); }

void Viewer::SetZoomPercentage(int percent) { nav_.setZoom(ZoomSetting::Percentage, percent); }

void Viewer::NavigateKey(int key, Qt::KeyboardModifiers modifiers) { nav_.handleKey(key, modifiers); }

bool Viewer::Print()
{
    // Prints the same document that is on view, generating it only if there is none yet. With no
    // report bound the result is false.
    EnsureGenerated();
    if (!report_ || !document_) return false;
    return report_->PrintToPrinter(*document_);
}

void Viewer::syncView()
{
    syncing_ = true;
    // The scroll range follows the canvas size, so the resize comes before the positions are set;
    // a stale range could clamp them. The canvas is at least as large as the viewport, so the grey
    // fills it.
    canvas_->resize(nav_.contentSize().expandedTo(viewport()->size()));
    horizontalScrollBar()->setValue(nav_.hPosition());
    verticalScrollBar()->setValue(nav_.vPosition());
    syncing_ = false;
    canvas_->update();
}

void Viewer::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // The viewport has its new size only after the base class has handled the event.
    nav_.setClientSize(viewport()->size());
    syncView();
}

void Viewer::showEvent(QShowEvent* e)
{
    QScrollArea::showEvent(e);
    // Generation waits until the first showing; later showings find document_ set and skip it.
    if (!document_ && report_) vcl::RunHandler(this, [this] { EnsureGenerated(); }, vcl::Origin::EventLoop);
}

}  // namespace report
