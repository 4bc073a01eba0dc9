/*
 * Turns a report's bands and data into a Document of positioned draw commands, then sends it to a
 * viewer, printer or PDF file. Generate() runs one Engine, which opens the first page and walks
 * the main section's records. A band passes through printBand(), is laid out by layoutBand()
 * relative to itself, and is put on the page by place(), which starts new pages as needed;
 * subreports run the same record loop again below their band. The bands share y_, the next free
 * position, so the order of printing fixes the layout. Page totals are filled in last.
 */
#include "report/Report.h"

#include "db/DataSet.h"
#include "report/Pipeline.h"
#include "report/Printer.h"
#include "report/Viewer.h"
#include "rtl/Format.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace report {

// ---- PageSetup

QPageSize PageSetup::pageSize() const
{
    if (paper == QPageSize::Custom && customSizeMm.isValid() && !customSizeMm.isEmpty())
        return QPageSize(customSizeMm, QPageSize::Millimeter);
    return QPageSize(paper == QPageSize::Custom ? QPageSize::A4 : paper);
}

QSizeF PageSetup::sizePx() const
{
    QSizeF mm = pageSize().size(QPageSize::Millimeter);
    // A4 comes as 210 by 297 mm, so landscape swaps it to 297 by 210 before the conversion to
    // pixels.
    if (orientation == QPageLayout::Landscape) mm.transpose();
    return {mmToPx(mm.width()), mmToPx(mm.height())};
}

double PageSetup::printableWidthPx() const { return sizePx().width() - mmToPx(leftMargin + rightMargin); }

double PageSetup::printableHeightPx() const { return sizePx().height() - mmToPx(topMargin + bottomMargin); }

// ---- the engine

namespace {

// Slack for comparing summed heights: without it, a band that exactly fills the space left could
// be pushed to a new page by rounding.
constexpr double kEps = 0.01;

QImage layoutDevice()
{
    // 96 dpi: text is measured in page pixels.
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

QString formatValue(const db::Field& f, const QString& mask)
{
    if (db::isNumericType(f.DataType())) return rtl::FormatFloat(mask, f.AsFloat());
    if (db::isDateType(f.DataType())) return rtl::FormatDateTime(mask, f.AsDateTime());
    return f.AsString();
}

QStringList splitParagraphs(const QString& text)
{
    QString t = text;
    // The pair is replaced first; otherwise a CR LF would become two breaks and add an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// State of one generation. Positions are page pixels: bands flow from flowTop_ down to bottom_,
// with y_ as the next free place. page() is the last page of doc_, so newPage() must have run
// before anything is placed.
class Engine {
public:
    explicit Engine(Report& r) : r_(r), device_(layoutDevice()) {}
    std::shared_ptr<Document> run();

private:
    // Text not final at layout time: PageNumber is settled in put(), when the page is known, and
    // PageCount at the end of run().
    enum class Deferred { None, PageNumber, PageCount };
    struct Cmd {
        DrawCommand c;
        Deferred deferred = Deferred::None;
    };
    struct Block {
        double height = 0;
        std::vector<Cmd> cmds;   // relative to the band's left edge and top
    };
    // A null reset matches no group, so such a calc adds up over the whole run of its section.
    struct Calc {
        DBCalc* p;
        Group* reset;
    };
    // Where the pages stood, to print a kept-together group again from there.
    struct Mark {
        // Counts rather than pointers: backTo() cuts the pages and the last page's commands back
        // to these lengths.
        size_t pages, commands;
        double y, bottom, flowTop;
        int pageNumber;
        bool resetPageNumber;
        std::unordered_map<const DBCalc*, double> calcValues;
    };
    Mark mark() const;
    void backTo(const Mark& m);

    Page& page() { return doc_->pages.back(); }
    double pageHeight() const { return r_.Page.sizePx().height(); }
    void newPage();
    void finishPage(bool last);
    void printBand(Band& b, double x0, double width);
    Block layoutBand(Band& b, double width);
    void closeSubReportBoxes(Band& b, Block& blk);
    void place(Block& blk, double x0);
    void put(Cmd& cmd, double x0, double y0);
    double findCut(const Block& blk, double avail) const;
    void runSection(Section& s, double x0, double width, bool isMain);
    QString textOf(TextPrintable& p, Deferred& deferred, QString& prefix);
    QStringList wrap(const QString& text, const QFont& font, double width, bool wordWrap, double& lineHeight,
                     std::vector<double>& widths);

    Report& r_;
    QImage device_;
    std::shared_ptr<Document> doc_;
    double y_ = 0;
    double bottom_ = 0;
    double flowTop_ = 0;
    int pageNumber_ = 0;
    bool resetPageNumber_ = false;
    bool inFrame_ = false;   // placing a page's header or title: never breaks
    rtl::TDateTime printTime_ = 0;
    std::unordered_map<const DBCalc*, double> calcValues_;
};

std::shared_ptr<Document> Engine::run()
{
    doc_ = std::make_shared<Document>();
    doc_->title = r_.Title;
    printTime_ = rtl::Now();
    // Nothing to print gives a document with no pages at all, not one blank page, and no band
    // events run.
    if (DataPipeline* p = r_.Pipeline(); p && !r_.PrintIfEmpty) {
        if (!p->open() || p->isEmpty()) return doc_;
    }
    newPage();
    runSection(r_, mmToPx(r_.Page.leftMargin), r_.bandWidth(), true);
    finishPage(true);
    const QString count = QString::number(doc_->pageCount());
    for (Page& pg : doc_->pages)
        for (DrawCommand& c : pg.commands)
            if (c.pageCountText) c.text = c.prefix + count;
    return doc_;
}

void Engine::newPage()
{
    if (!doc_->pages.empty()) finishPage(false);
    Page pg;
    pg.absoluteNumber = doc_->pageCount() + 1;
    // pageNumber can restart with a group, while absoluteNumber keeps counting; the first-page
    // tests below rely on the latter.
    pg.pageNumber = resetPageNumber_ ? 1 : pageNumber_ + 1;
    resetPageNumber_ = false;
    pageNumber_ = pg.pageNumber;
    pg.pageSize = r_.Page.pageSize();
    pg.orientation = r_.Page.orientation;
    doc_->pages.push_back(std::move(pg));

    const double left = mmToPx(r_.Page.leftMargin);
    const double width = r_.bandWidth();
    y_ = mmToPx(r_.Page.topMargin);
    bottom_ = pageHeight() - mmToPx(r_.Page.bottomMargin);
    if (Band* f = r_.findBand(BandType::PageFooter); f && f->Visible) bottom_ -= f->Height;
    // The frame of every page is placed where it stands, never moved on.
    inFrame_ = true;
    if (Band* h = r_.findBand(BandType::PageHeader); h && (page().absoluteNumber > 1 || r_.FirstPageHeader))
        printBand(*h, left, width);
    if (page().absoluteNumber == 1)
        if (Band* t = r_.findBand(BandType::Title)) printBand(*t, left, width);
    if (Band* ch = r_.findBand(BandType::ColumnHeader)) printBand(*ch, left, width);
    inFrame_ = false;
    // Everything above this position is frame. place() compares y_ with it to tell whether a page
    // already holds flowing bands.
    flowTop_ = y_;
}

void Engine::finishPage(bool last)
{
    Band* f = r_.findBand(BandType::PageFooter);
    if (!f || (last && !r_.LastPageFooter)) return;
    if (f->BeforePrint) f->BeforePrint(*f);
    if (!f->Visible) return;
    Block blk = layoutBand(*f, r_.bandWidth());
    // Measured up from the bottom margin by the laid-out height, so the footer's lower edge is
    // fixed and y_ is not used.
    const double top = pageHeight() - mmToPx(r_.Page.bottomMargin) - blk.height;
    for (Cmd& c : blk.cmds) put(c, mmToPx(r_.Page.leftMargin), top);
    if (f->AfterPrint) f->AfterPrint(*f);
}

void Engine::printBand(Band& b, double x0, double width)
{
    // The event runs before the Visible test, so a handler may hide or show the band each time it
    // is due.
    if (b.BeforePrint) b.BeforePrint(b);
    if (!b.Visible) return;
    Block blk = layoutBand(b, width);
    place(blk, x0);
    if (b.AfterPrint) b.AfterPrint(b);
    // Subreports start only after the band is placed, each at the y_ where the one before ended,
    // so several on one band print one below another.
    for (int i = 0; i < b.PrintableCount(); ++i) {
        Printable& p = b.Printables(i);
        if (p.kind() != Printable::Kind::SubReport) continue;
        if (p.OnPrint) p.OnPrint(p);
        if (!p.Visible) continue;
        auto& sub = static_cast<SubReport&>(p);
        runSection(sub, x0 + sub.Left, sub.bandWidth(), false);
    }
}

QStringList Engine::wrap(const QString& text, const QFont& font, double width, bool wordWrap, double& lineHeight,
                         std::vector<double>& widths)
{
    QFontMetricsF fm(font, &device_);
    lineHeight = fm.height();
    widths.clear();
    QStringList lines;
    for (const QString& par : splitParagraphs(text)) {
        const double parWidth = par.isEmpty() ? 0 : fm.horizontalAdvance(par);
        if (!wordWrap || parWidth <= width) {
            lines << par;
            widths.push_back(parWidth);
            continue;
        }
        QTextLayout layout(par, font, &device_);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width));
            // The spaces at a wrap point stay on the line's end; they are removed so that the
            // measured width covers visible text only.
            QString piece = par.mid(line.textStart(), line.textLength());
            while (piece.endsWith(u' ')) piece.chop(1);
            lines << piece;
            widths.push_back(fm.horizontalAdvance(piece));
        }
        layout.endLayout();
    }
    return lines;
}

QString Engine::textOf(TextPrintable& p, Deferred& deferred, QString& prefix)
{
    deferred = Deferred::None;
    auto fieldOf = [&](DataPipeline* own, const QString& name) -> const db::Field* {
        // A missing pipeline is an error in the report and raises, but a closed or empty dataset
        // just gives null and prints as empty text.
        DataPipeline* pipe = p.pipelineOr(own);
        if (!pipe) throw EReportError(u"O campo \"%1\" não tem pipeline de dados."_s.arg(name));
        db::DataSet* ds = pipe->DataSet();
        if (!ds || !ds->Active() || ds->IsEmpty()) return nullptr;
        return &pipe->field(name);
    };
    switch (p.kind()) {
    case Printable::Kind::Label: return static_cast<Label&>(p).Caption;
    case Printable::Kind::Memo: return static_cast<Memo&>(p).Text;
    case Printable::Kind::DBText: {
        auto& t = static_cast<DBText&>(p);
        const db::Field* f = fieldOf(t.Pipeline, t.DataField);
        if (!f || f->IsNull()) return {};
        return t.DisplayFormat.isEmpty() ? f->DisplayText() : formatValue(*f, t.DisplayFormat);
    }
    case Printable::Kind::DBMemo: {
        auto& t = static_cast<DBMemo&>(p);
        const db::Field* f = fieldOf(t.Pipeline, t.DataField);
        return f ? f->AsString() : QString();
    }
    case Printable::Kind::SystemData: {
        auto& s = static_cast<SystemData&>(p);
        switch (s.Data) {
        case SystemDataKind::Date:
            return s.Text + (s.DisplayFormat.isEmpty() ? rtl::DateToStr(printTime_)
                                                       : rtl::FormatDateTime(s.DisplayFormat, printTime_));
        case SystemDataKind::Time:
            return s.Text + (s.DisplayFormat.isEmpty() ? rtl::TimeToStr(printTime_)
                                                       : rtl::FormatDateTime(s.DisplayFormat, printTime_));
        case SystemDataKind::DateTime:
            return s.Text + rtl::FormatDateTime(s.DisplayFormat.isEmpty() ? u"dd/mm/yyyy hh:nn:ss"_s
                                                                          : s.DisplayFormat,
                                                printTime_);
        case SystemDataKind::PageNumber:
            deferred = Deferred::PageNumber;
            prefix = s.Text;
            // Provisional text for measuring. If the band then moves from page 3 to page 4, put()
            // writes 4.
            return s.Text + QString::number(pageNumber_);
        case SystemDataKind::PageCount:
            deferred = Deferred::PageCount;
            prefix = s.Text;
            return s.Text + QString::number(doc_->pageCount());
        }
        return {};
    }
    case Printable::Kind::DBCalc: {
        auto& c = static_cast<DBCalc&>(p);
        // The first page's header and title are laid out before runSection() collects the calcs;
        // the map then creates the entry as 0.
        const double v = calcValues_[&c];
        if (c.Function == CalcFunction::Count && c.DisplayFormat.isEmpty()) return QString::number(qint64(v));
        return c.DisplayFormat.isEmpty() ? rtl::FloatToStr(v) : rtl::FormatFloat(c.DisplayFormat, v);
    }
    default: break;
    }
    return {};
}

// Works in two passes: the first runs OnPrint, fetches and wraps texts and finds the band's grown
// height; the second emits commands, since a background or a ParentHeight shape needs that final
// height. Coordinates are relative to the band, and place() adds the page position.
Engine::Block Engine::layoutBand(Band& b, double width)
{
    Block blk;
    // First the printables' own events and their heights: a stretching text
    // makes the band grow by as much as it grows.
    struct TextItem {
        TextPrintable* p;
        QStringList lines;
        std::vector<double> widths;   // of each line
        double lineHeight;
        double textWidth;
        double height;
        Deferred deferred;
        QString prefix;
    };
    std::vector<TextItem> texts;
    std::vector<Printable*> others;
    double grow = 0;
    for (int i = 0; i < b.PrintableCount(); ++i) {
        Printable& p = b.Printables(i);
        if (p.kind() == Printable::Kind::SubReport) continue;
        if (p.OnPrint) p.OnPrint(p);
        if (!p.Visible) continue;
        if (auto* t = dynamic_cast<TextPrintable*>(&p)) {
            TextItem item{t, {}, {}, 0, 0, t->Height, Deferred::None, {}};
            const QString text = textOf(*t, item.deferred, item.prefix);
            item.lines = wrap(text, t->Font.toQFont(), t->Width, t->WordWrap && !t->AutoSize, item.lineHeight,
                              item.widths);
            for (double w : item.widths) item.textWidth = std::max(item.textWidth, w);
            if (t->Stretch) {
                // Three lines of 15 in a box 16 high give 45, a growth of 29.
                item.height = std::max(t->Height, item.lines.size() * item.lineHeight);
                grow = std::max(grow, item.height - t->Height);
            } else {
                // A fixed box shows the lines that fit (always the first).
                const int fit = std::max(1, int(std::floor((t->Height + 0.5) / item.lineHeight)));
                // With a height of 40 and lines of 15, 40.5 / 15 rounds down to 2. Lines and
                // widths are cut together because they are read by the same index.
                while (item.lines.size() > fit) {
                    item.lines.removeLast();
                    item.widths.pop_back();
                }
            }
            texts.push_back(std::move(item));
        } else {
            others.push_back(&p);
        }
    }
    // The largest growth counts, not the sum: 29 and 10 make a band of 20 become 49 high.
    blk.height = b.Height + grow;

    auto add = [&](DrawCommand c, Deferred d = Deferred::None) { blk.cmds.push_back({std::move(c), d}); };
    if (b.Color.isValid() && b.Color.alpha() > 0) {
        DrawCommand c;
        c.type = DrawCommand::Type::Rect;
        c.rect = QRectF(0, 0, width, blk.height);
        c.brush = b.Color;
        add(c);
    }
    // Pictures and shapes first: texts print over them.
    for (Printable* p : others) {
        if (p->kind() == Printable::Kind::Shape) {
            auto& s = static_cast<Shape&>(*p);
            const double top = s.ParentHeight ? 0 : s.Top;
            const double h = s.ParentHeight ? blk.height : s.Height;
            DrawCommand c;
            c.pen = s.PenColor;
            c.penWidth = s.PenWidth;
            c.brush = s.BrushColor;
            switch (s.Type) {
            case ShapeType::Rectangle:
                c.type = DrawCommand::Type::Rect;
                c.rect = QRectF(s.Left, top, s.Width, h);
                break;
            case ShapeType::Ellipse:
                c.type = DrawCommand::Type::Ellipse;
                c.rect = QRectF(s.Left, top, s.Width, h);
                break;
            case ShapeType::HorizontalLine:
                c.type = DrawCommand::Type::Line;
                c.line = QLineF(s.Left, top + h / 2, s.Left + s.Width, top + h / 2);
                break;
            case ShapeType::VerticalLine:
                c.type = DrawCommand::Type::Line;
                c.line = QLineF(s.Left + s.Width / 2, top, s.Left + s.Width / 2, top + h);
                break;
            }
            add(c);
        } else if (p->kind() == Printable::Kind::Image) {
            auto& im = static_cast<Image&>(*p);
            QImage pic = im.Picture;
            if (!im.DataField.isEmpty()) {
                // Picture is only for images without a field; with a field and no data nothing
                // prints.
                pic = QImage();
                DataPipeline* pipe = im.pipelineOr(im.Pipeline);
                db::DataSet* ds = pipe ? pipe->DataSet() : nullptr;
                if (ds && ds->Active() && !ds->IsEmpty()) {
                    const db::Field& f = pipe->field(im.DataField);
                    if (!f.IsNull()) pic = QImage::fromData(f.AsBytes());
                }
            }
            if (pic.isNull()) continue;
            const QRectF box(im.Left, im.Top, im.Width, im.Height);
            QRectF target;
            if (im.Stretch) {
                QSizeF sz = box.size();
                // A 200 by 100 picture in a 50 by 50 box becomes 50 by 25.
                if (im.MaintainAspectRatio) sz = QSizeF(pic.size()).scaled(box.size(), Qt::KeepAspectRatio);
                target = QRectF(box.topLeft(), sz);
            } else {
                QSizeF sz(pic.width(), pic.height());
                if (sz.width() > box.width() || sz.height() > box.height()) {
                    // Without Stretch one picture pixel is one page pixel, and what exceeds the
                    // box is cropped from the right and bottom.
                    pic = pic.copy(0, 0, int(std::min(sz.width(), box.width())), int(std::min(sz.height(), box.height())));
                    sz = QSizeF(pic.width(), pic.height());
                }
                target = QRectF(box.topLeft(), sz);
            }
            if (im.Center) target.moveCenter(box.center());
            DrawCommand c;
            c.type = DrawCommand::Type::Image;
            c.rect = target;
            c.image = pic;
            add(c);
        }
    }
    for (TextItem& item : texts) {
        TextPrintable& t = *item.p;
        double x = t.Left;
        double w = t.Width;
        if (t.AutoSize) {
            // The box shrinks or widens to the longest line while the aligned edge stays put: with
            // Left 100, Width 80 and text 50 wide, x is 130 for right and 115 for centre.
            w = item.textWidth;
            if (t.Alignment == TextAlignment::Right)
                x = t.Left + t.Width - w;
            else if (t.Alignment == TextAlignment::Center)
                x = t.Left + (t.Width - w) / 2;
        }
        if (!t.Transparent) {
            DrawCommand bg;
            bg.type = DrawCommand::Type::Rect;
            bg.rect = QRectF(x, t.Top, w, item.height);
            bg.brush = t.Color;
            add(bg);
        }
        for (int i = 0; i < item.lines.size(); ++i) {
            // An empty line needs no command; the lines after it keep their place because each top
            // is computed from i.
            if (item.lines[i].isEmpty()) continue;
            DrawCommand c;
            c.type = DrawCommand::Type::Text;
            c.rect = QRectF(x, t.Top + i * item.lineHeight, std::max(w, 1.0), item.lineHeight);
            c.text = item.lines[i];
            c.font = t.Font;
            c.alignment = t.Alignment;
            c.prefix = item.prefix;
            // Only a line wider than its box needs cutting (or one whose text comes later).
            c.clip = item.deferred != Deferred::None || item.widths[size_t(i)] > c.rect.width() - 0.5;
            add(c, item.deferred);
        }
    }
    closeSubReportBoxes(b, blk);
    return blk;
}

// Removes the design space of subreports, whose output is printed after the band. In a band 100
// high with a box from 20 to 60, a text at 70 moves to 30, a background from 0 to 100 ends at 60,
// and the height becomes 60. Visible is not consulted, so a hidden subreport's space goes too.
void Engine::closeSubReportBoxes(Band& b, Block& blk)
{
    std::vector<std::pair<double, double>> boxes;
    for (int i = 0; i < b.PrintableCount(); ++i) {
        const Printable& p = b.Printables(i);
        if (p.kind() == Printable::Kind::SubReport && p.Height > 0 && p.Top >= 0 && p.Top + p.Height <= b.Height + kEps)
            boxes.emplace_back(p.Top, p.Top + p.Height);
    }
    std::sort(boxes.begin(), boxes.end());
    std::vector<std::pair<double, double>> merged;
    // Boxes that overlap or touch count once: 20 to 60 and 50 to 80 become 20 to 80. Taken
    // separately, their shared part would be subtracted twice.
    for (const auto& box : boxes)
        if (!merged.empty() && box.first <= merged.back().second + kEps)
            merged.back().second = std::max(merged.back().second, box.second);
        else
            merged.push_back(box);
    // From the lowest box up, so each move is measured where the box stands.
    for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
        const double len = it->second - it->first;
        for (Cmd& c : blk.cmds) {
            if (c.c.top() >= it->second - kEps)
                c.c.translate(0, -len);
            else if (c.c.type == DrawCommand::Type::Rect && c.c.rect.top() <= it->first + kEps
                     && c.c.rect.bottom() >= it->second - kEps)
                c.c.rect.setBottom(c.c.rect.bottom() - len);   // a background spanning the box
        }
        blk.height -= len;
    }
}

Engine::Mark Engine::mark() const
{
    return {doc_->pages.size(), doc_->pages.back().commands.size(), y_, bottom_, flowTop_, pageNumber_, resetPageNumber_,
            calcValues_};
}

void Engine::backTo(const Mark& m)
{
    // The last page left is the one current at the mark. Trimming its commands also drops the
    // footer printed when it was finished, so the next newPage() can print it again.
    doc_->pages.erase(doc_->pages.begin() + std::ptrdiff_t(m.pages), doc_->pages.end());
    auto& cmds = page().commands;
    cmds.erase(cmds.begin() + std::ptrdiff_t(m.commands), cmds.end());
    y_ = m.y;
    bottom_ = m.bottom;
    flowTop_ = m.flowTop;
    pageNumber_ = m.pageNumber;
    resetPageNumber_ = m.resetPageNumber;
    // Records about to be read again would otherwise be added to the totals twice.
    calcValues_ = m.calcValues;
}

void Engine::put(Cmd& cmd, double x0, double y0)
{
    // The command is moved out, so a Cmd can be put only once.
    DrawCommand c = std::move(cmd.c);
    c.translate(x0, y0);
    if (cmd.deferred == Deferred::PageNumber) c.text = c.prefix + QString::number(page().pageNumber);
    if (cmd.deferred == Deferred::PageCount) c.pageCountText = true;
    page().commands.push_back(std::move(c));
}

double Engine::findCut(const Block& blk, double avail) const
{
    // Between text lines: a line that would cross the cut goes to the next page.
    double cut = avail;
    bool moved = true;
    while (moved) {
        moved = false;
        for (const Cmd& c : blk.cmds) {
            if (c.c.type != DrawCommand::Type::Text) continue;
            // With 50 free and lines at 30 to 45 and 45 to 60, the cut moves to 45. A text in
            // another column from 40 to 48 pulls it on to 40, which now splits the first line, so
            // the search repeats and ends at 30. A line at the very top does not move the cut, as
            // that would leave nothing for this page.
            if (c.c.top() < cut - kEps && c.c.bottom() > cut + kEps && c.c.top() > kEps) {
                cut = c.c.top();
                moved = true;
            }
        }
    }
    return cut > kEps ? cut : avail;
}

void Engine::place(Block& blk, double x0)
{
    if (inFrame_) {
        for (Cmd& c : blk.cmds) put(c, x0, y_);
        y_ += blk.height;
        return;
    }
    // A band that does not fit moves on whole, unless it already starts at the page's top, where a
    // new page would give no more room.
    if (blk.height > bottom_ - y_ + kEps && y_ > flowTop_ + kEps) newPage();
    // Taller than what a page holds: the band goes on over as many pages as it needs.
    while (blk.height > bottom_ - y_ + kEps && bottom_ - y_ > 1) {
        // The loop condition asks for more than a pixel of free height; with a frame that fills
        // the page, pages would otherwise be added without end.
        const double cut = findCut(blk, bottom_ - y_);
        Block rest;
        rest.height = blk.height - cut;
        for (Cmd& c : blk.cmds) {
            const double top = c.c.top(), bottom = c.c.bottom();
            if (bottom <= cut + kEps) {
                put(c, x0, y_);
            } else if (top >= cut - kEps) {
                c.c.translate(0, -cut);
                rest.cmds.push_back(std::move(c));
            } else if (c.c.type == DrawCommand::Type::Rect || c.c.type == DrawCommand::Type::Line) {
                // A frame or rule crossing the cut continues on the next page.
                Cmd lower = c;
                if (c.c.type == DrawCommand::Type::Rect) {
                    c.c.rect.setBottom(cut);
                    lower.c.rect.setTop(cut);
                } else {
                    QLineF& l = c.c.line;
                    // Lines from layoutBand() are level or upright, so the cut point can keep an
                    // end's x. Direction is tested because either end may be the lower one.
                    const bool down = l.y1() <= l.y2();
                    QLineF up = l, low = l;
                    if (down) { up.setP2(QPointF(l.x2(), cut)); low.setP1(QPointF(l.x1(), cut)); }
                    else { up.setP1(QPointF(l.x1(), cut)); low.setP2(QPointF(l.x2(), cut)); }
                    c.c.line = up;
                    lower.c.line = low;
                }
                lower.c.translate(0, -cut);
                put(c, x0, y_);
                rest.cmds.push_back(std::move(lower));
            } else {
                // Pictures, ellipses and a text line at the top are not divided; they are put
                // whole on this page.
                put(c, x0, y_);
            }
        }
        blk = std::move(rest);
        newPage();
    }
    for (Cmd& c : blk.cmds) put(c, x0, y_);
    y_ += blk.height;
}

// Runs one section, the report itself or a subreport: zeroes its calcs, prints each record with
// the group headers and footers its key changes call for, and ends with the summary. It is
// re-entered through printBand() for nested subreports, so loop state is local, while position,
// pages and calc values are shared in the engine.
void Engine::runSection(Section& s, double x0, double width, bool isMain)
{
    std::vector<Calc> calcs;
    auto collect = [&](Band& b) {
        for (int i = 0; i < b.PrintableCount(); ++i)
            if (b.Printables(i).kind() == Printable::Kind::DBCalc) {
                auto* c = static_cast<DBCalc*>(&b.Printables(i));
                calcs.push_back({c, c->ResetGroup ? c->ResetGroup : b.group()});
                calcValues_[c] = 0;
            }
    };
    for (BandType t : {BandType::Title, BandType::PageHeader, BandType::ColumnHeader, BandType::Detail,
                       BandType::Summary, BandType::PageFooter})
        if (Band* b = s.findBand(t)) collect(*b);
    for (int g = 0; g < s.GroupCount(); ++g) {
        collect(s.Groups(g).Header());
        collect(s.Groups(g).Footer());
    }

    // newPage() prints these two for the main report on its pages; a subreport has them once, at
    // its start.
    if (!isMain) {
        if (Band* t = s.findBand(BandType::Title)) printBand(*t, x0, width);
        if (Band* ch = s.findBand(BandType::ColumnHeader)) printBand(*ch, x0, width);
    }
    Band* detail = s.findBand(BandType::Detail);
    DataPipeline* pipe = s.Pipeline();
    if (pipe && pipe->open()) {
        db::DataSet* ds = pipe->DataSet();
        // The loop moves the dataset's cursor; the caller's record is put back at the end.
        const db::Bookmark position = ds->GetBookmark();
        const int groups = s.GroupCount();
        std::vector<rtl::Variant> keys(static_cast<size_t>(groups));
        auto keyOf = [&](int g) {
            Group& grp = s.Groups(g);
            DataPipeline* gp = grp.Pipeline ? grp.Pipeline : pipe;
            return gp->field(grp.BreakField).Value();
        };
        bool firstRecord = true;
        // A kept-together group's start: where the pages stood and its first record.
        struct Start {
            Mark at;
            db::Bookmark record;
            std::vector<rtl::Variant> keys;
            bool firstRecord;
        };
        std::vector<std::optional<Start>> starts(static_cast<size_t>(groups));
        int resumeAt = -1;
        // Prints a group's footer; a kept-together group that crossed a page
        // break after starting below the top of one goes back to its start, on
        // a new page (true: the records run again from its first).
        auto footer = [&](int g) {
            // The footer is printed before the test because it may itself be what crosses the
            // page. On the second pass the group starts at flowTop_, so the answer is false and a
            // group longer than a page is not restarted forever.
            printBand(s.Groups(g).Footer(), x0, width);
            std::optional<Start> st = std::move(starts[size_t(g)]);
            starts[size_t(g)].reset();
            if (!st || doc_->pages.size() == st->at.pages || st->at.y <= st->at.flowTop + kEps) return false;
            backTo(st->at);
            newPage();
            ds->GotoBookmark(st->record);
            // These are the keys read at the group's first record; the resumed pass skips the
            // comparison, so later records must find them here.
            keys = st->keys;
            firstRecord = st->firstRecord;
            resumeAt = g;
            return true;
        };
        auto footers = [&](int from) {
            for (int g = groups - 1; g >= from; --g)
                if (footer(g)) return true;
            return false;
        };
        pipe->first();
        for (bool more = true; more;) {
            while (!pipe->eof()) {
                int breakAt = groups;
                if (resumeAt >= 0) {
                    breakAt = resumeAt;
                    resumeAt = -1;
                } else {
                    for (int g = 0; g < groups; ++g) {
                        const rtl::Variant k = keyOf(g);
                        if (firstRecord || !(k == keys[size_t(g)])) {
                            breakAt = std::min(breakAt, g);
                        }
                        // Each key is refreshed, even below an outer break. Going from North, A to
                        // South, A gives breakAt 0, and both groups close and reopen although the
                        // second key is the same.
                        keys[size_t(g)] = k;
                    }
                    if (!firstRecord && footers(breakAt)) continue;
                }
                for (int g = breakAt; g < groups; ++g) {
                    Group& grp = s.Groups(g);
                    // Totals are cleared after the old group's footer has shown them and before
                    // the new header prints.
                    for (const Calc& c : calcs)
                        if (c.reset == &grp) calcValues_[c.p] = 0;
                    if (grp.NewPage || grp.ResetPageNumber) {
                        // The first group on a fresh page does not force another one, which would
                        // leave a page without records. With ResetPageNumber alone, the flag waits
                        // for the next newPage().
                        if (y_ > flowTop_ + kEps) {
                            resetPageNumber_ = grp.ResetPageNumber;
                            if (grp.NewPage) newPage();
                        } else if (grp.ResetPageNumber) {
                            // Already at the top of a page: this page is the group's first.
                            page().pageNumber = pageNumber_ = 1;
                        }
                    }
                    // Taken after any page change and before the header, so that going back
                    // removes the header as well.
                    if (grp.KeepTogether) starts[size_t(g)] = Start{mark(), ds->GetBookmark(), keys, firstRecord};
                    printBand(grp.Header(), x0, width);
                }
                // Adding happens between headers and detail: with amounts 10 and 5 the details
                // show 10 and 15, and the footer 15.
                for (const Calc& c : calcs) {
                    if (c.p->Function == CalcFunction::Count) {
                        calcValues_[c.p] += 1;
                        continue;
                    }
                    DataPipeline* cp = c.p->pipelineOr(c.p->Pipeline);
                    if (!cp) continue;
                    const db::Field& f = cp->field(c.p->DataField);
                    if (!f.IsNull()) calcValues_[c.p] += f.AsFloat();
                }
                if (detail) printBand(*detail, x0, width);
                firstRecord = false;
                pipe->next();
            }
            // The last footers may also send a group back to its start, and then the records run
            // again from there. With no records, no footers print.
            more = !firstRecord && footers(0);
        }
        if (!position.isNull() && ds->BookmarkValid(position)) ds->GotoBookmark(position);
    } else if (detail && !pipe) {
        // Without data the detail prints once, as a free-form page.
        printBand(*detail, x0, width);
    }
    if (Band* sm = s.findBand(BandType::Summary)) printBand(*sm, x0, width);
}

}  // namespace

// ---- Report

Report::Report(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

Report::~Report()
{
    if (viewer_) viewer_->reportGone(this);
}

std::shared_ptr<const Document> Report::Generate()
{
    // Text is measured with the font machinery of a graphical application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw EReportError(u"Relatórios precisam de uma aplicação gráfica em execução."_s);
    if (BeforePrint) BeforePrint(*this);
    Engine engine(*this);
    // Documents handed out earlier stay alive with their holders; only the report's own pointer is
    // replaced.
    document_ = engine.run();
    ++generations_;
    return document_;
}

PrinterService& Report::printer()
{
    // Created on first use, so a service set beforehand is kept.
    if (!printer_) printer_ = std::make_shared<QtPrinter>();
    return *printer_;
}

PrintDialogService& Report::printDialog()
{
    if (!printDialog_) printDialog_ = std::make_shared<QtPrintDialog>();
    return *printDialog_;
}

bool Report::PrintToPrinter(const Document& doc)
{
    PrintSettings settings;
    // False means the dialog was cancelled. An empty document is not sent to the printer but still
    // counts as done.
    if (ShowPrintDialog && !printDialog().Execute(settings, 1, std::max(1, doc.pageCount()))) return false;
    if (doc.pageCount() > 0) printer().Print(doc, settings);
    return true;
}

void Report::Print()
{
    switch (Device) {
    case DeviceType::Screen:
        if (!viewer_) throw EReportError(u"Nenhum visualizador ligado ao relatório."_s);
        viewer_->Regenerate();
        return;
    case DeviceType::Printer: {
        auto doc = Generate();
        PrintToPrinter(*doc);
        return;
    }
    case DeviceType::PDFFile: {
        // Tested before Generate(), so no events or data are run for a report that has nowhere to
        // go.
        if (TextFileName.isEmpty()) throw EReportError(u"Não foi informado o nome do arquivo PDF."_s);
        auto doc = Generate();
        writePdf(*doc, TextFileName);
        return;
    }
    }
}

void Report::clear()
{
    clearLayout();
    SetPipeline(nullptr);
}

}  // namespace report
