#pragma once
// A generated report: its pages as lists of drawing commands in page pixels
// (96 dpi, origin at the paper's top-left corner). Pages are made once by
// Report::Generate and then painted as often as needed: into the preview, a
// PDF file or a printer.

#include "report/Model.h"

#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;

namespace report {

struct DrawCommand {
    enum class Type { Text, Rect, Line, Ellipse, Image };
    Type type = Type::Text;
    QRectF rect;          // box of a text, rectangle, ellipse or image
    QLineF line;
    // Text: one line, aligned in its box; cut at the box when clip.
    QString text;
    bool clip = true;
    FontStyle font;
    TextAlignment alignment = TextAlignment::Left;
    // A page count known only when every page exists: text is prefix + count.
    bool pageCountText = false;
    QString prefix;
    // Shapes.
    QColor pen;          // invalid: no outline
    double penWidth = 1;
    QColor brush;        // invalid: not filled
    QImage image;

    double top() const { return type == Type::Line ? qMin(line.y1(), line.y2()) : rect.top(); }
    double bottom() const { return type == Type::Line ? qMax(line.y1(), line.y2()) : rect.bottom(); }
    void translate(double dx, double dy);
};

struct Page {
    int absoluteNumber = 0;   // 1 for the first page of the report
    int pageNumber = 0;       // as printed (groups may start it again)
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<DrawCommand> commands;

    QSizeF sizePx() const;
    // The texts of the page, top to bottom then left to right (tests, search).
    QStringList texts() const;
};

struct Document {
    QString title;
    std::vector<Page> pages;
    int pageCount() const { return int(pages.size()); }
};

// Paints a page; the painter's transformation maps page pixels to the device.
void paintPage(QPainter& painter, const Page& page);
// The page as a picture at `zoom` (1 = 96 dpi), white paper.
QImage renderPage(const Page& page, double zoom);
// Writes pages fromPage..toPage (1-based, 0 = to the end) to a PDF file. The
// file is written whole under a temporary name and renamed; a failure leaves
// any earlier file of that name as it was.
void writePdf(const Document& doc, const QString& fileName, int fromPage = 1, int toPage = 0);

}  // namespace report
