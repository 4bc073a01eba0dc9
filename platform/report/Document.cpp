/*
 * Turns finished pages of drawing commands into a picture or a PDF. One painting routine serves
 * both: it works in page pixels, and its callers scale the painter first, by the zoom for a
 * picture and by the writer's resolution over the layout's dpi for a PDF. Fonts need a correction
 * of their own, because Qt converts point sizes with the device's dpi; a small cache made for each
 * page applies it.
 */
#include "report/Document.h"

#include "report/Units.h"
#include "rtl/Exception.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

void DrawCommand::translate(double dx, double dy)
{
    rect.translate(dx, dy);
    line.translate(dx, dy);
}

QSizeF Page::sizePx() const
{
    QSizeF mm = pageSize.size(QPageSize::Millimeter);
    // The size is looked up without regard to orientation, so landscape swaps the sides: A4's 210
    // x 297 mm becomes 297 x 210.
    if (orientation == QPageLayout::Landscape) mm.transpose();
    return {mmToPx(mm.width()), mmToPx(mm.height())};
}

QStringList Page::texts() const
{
    std::vector<const DrawCommand*> texts;
    for (const DrawCommand& c : commands)
        if (c.type == DrawCommand::Type::Text) texts.push_back(&c);
    std::stable_sort(texts.begin(), texts.end(), [](const DrawCommand* a, const DrawCommand* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const DrawCommand* c : texts) out << c->text;
    return out;
}

namespace {

Qt::Alignment qtAlignment(TextAlignment a)
{
    switch (a) {
    case TextAlignment::Right: return Qt::AlignRight;
    case TextAlignment::Center: return Qt::AlignHCenter;
    case TextAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

// Fonts are sized for 96-dpi page pixels; the painter's transformation then
// scales them with everything else, whatever the device's resolution.
class FontCache {
public:
    // On a 1200-dpi device the factor is 96 / 1200 = 0.08, so a 10-point font is set at 0.8 point
    // and the painter's scale of 12.5 brings it back to 10 on paper. With no device the factor is
    // 1.
    explicit FontCache(const QPaintDevice* device)
        : factor_(kLayoutDpi / (device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kLayoutDpi))
    {
    }
    // Sets the painter's font when it differs from the last one set.
    void apply(QPainter& painter, const FontStyle& style)
    {
        // style_ starts as an ordinary default style; without valid_, a first text in that style
        // would pass for already set and print in the painter's own font.
        if (valid_ && style == style_) return;
        style_ = style;
        font_ = style.toQFont();
        font_.setPointSizeF(style.size * factor_);
        valid_ = true;
        painter.setFont(font_);
    }

private:
    double factor_;
    bool valid_ = false;
    FontStyle style_;
    QFont font_;
};

}  // namespace

void paintPage(QPainter& painter, const Page& page)
{
    FontCache fonts(painter.device());
    for (const DrawCommand& c : page.commands) {
        switch (c.type) {
        case DrawCommand::Type::Text: {
            if (c.text.isEmpty()) break;
            const int flags = int(qtAlignment(c.alignment) | Qt::AlignTop | Qt::TextSingleLine);
            // Set before the save() below, so that restore() brings back this same font and the
            // cache still matches the painter.
            fonts.apply(painter, c.font);
            painter.setPen(c.font.color);
            if (c.clip) {
                painter.save();
                painter.setClipRect(c.rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
                painter.drawText(c.rect, flags, c.text);
                painter.restore();
            } else {
                painter.drawText(c.rect, flags | Qt::TextDontClip, c.text);
            }
            break;
        }
        case DrawCommand::Type::Rect:
        case DrawCommand::Type::Ellipse:
            painter.setPen(c.pen.isValid() ? QPen(c.pen, c.penWidth) : QPen(Qt::NoPen));
            painter.setBrush(c.brush.isValid() ? QBrush(c.brush) : QBrush(Qt::NoBrush));
            if (c.type == DrawCommand::Type::Rect)
                painter.drawRect(c.rect);
            else
                painter.drawEllipse(c.rect);
            break;
        case DrawCommand::Type::Line:
            // A line without a valid pen is drawn black, whereas a rectangle or ellipse just loses
            // its outline.
            painter.setPen(QPen(c.pen.isValid() ? c.pen : QColor(Qt::black), c.penWidth));
            painter.drawLine(c.line);
            break;
        case DrawCommand::Type::Image:
            painter.save();
            painter.setClipRect(c.rect, Qt::IntersectClip);
            painter.drawImage(c.rect, c.image);
            painter.restore();
            break;
        }
    }
}

QImage renderPage(const Page& page, double zoom)
{
    const QSizeF px = page.sizePx() * zoom;
    // At least 1 x 1, since a painter cannot open on an empty image.
    QImage img(qMax(1, qRound(px.width())), qMax(1, qRound(px.height())), QImage::Format_RGB32);
    // 96 dpi, so that fonts come out at the page's scale.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(zoom, zoom);
    paintPage(p, page);
    return img;
}

void writePdf(const Document& doc, const QString& fileName, int fromPage, int toPage)
{
    if (fileName.isEmpty()) throw EReportError(u"Não foi informado o nome do arquivo PDF."_s);
    // In a report of 10 pages, a toPage of 0 or 12 both mean 10. A fromPage past the last page
    // leaves the loop empty, and the blank page is written.
    const int last = (toPage <= 0 || toPage > doc.pageCount()) ? doc.pageCount() : toPage;
    const int first = qMax(1, fromPage);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw rtl::EInOutError(u"Não foi possível criar o arquivo \"%1\": %2"_s.arg(fileName, file.errorString()));
    {
        // The inner block ends the painter and then the writer before commit(), so the whole PDF
        // has reached the file by then.
        QPdfWriter writer(&file);
        writer.setTitle(doc.title);
        QPainter painter;
        bool begun = false;
        for (int i = first; i <= last; ++i) {
            const Page& page = doc.pages.at(size_t(i - 1));
            const QPageLayout layout(page.pageSize, page.orientation, QMarginsF(0, 0, 0, 0));
            // The layout must be set before begin() or newPage(), as it applies to the page they
            // start; pages may differ in size and orientation.
            writer.setPageLayout(layout);
            if (!begun) {
                if (!painter.begin(&writer)) break;
                begun = true;
            } else {
                writer.newPage();
            }
            painter.save();
            // Done inside save() and restore(), or the scale would multiply from page to page.
            painter.scale(writer.resolution() / kLayoutDpi, writer.resolution() / kLayoutDpi);
            paintPage(painter, page);
            painter.restore();
        }
        if (!begun) {
            // A report without pages still gives a valid (blank) file.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            painter.begin(&writer);
        }
        painter.end();
    }
    if (!file.commit())
        throw rtl::EInOutError(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(fileName, file.errorString()));
}

}  // namespace report
