#pragma once
// The banded report model: sections made of bands, bands holding printables.
// Everything here is layout data (positions in 96-dpi pixels, see Units.h)
// plus the events a report runs while it prints; nothing paints. The engine
// (Report::Generate) turns the model into pages of drawing commands.

#include "rtl/Exception.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class DataSet;
}

namespace report {

using namespace Qt::StringLiterals;

RTL_DECLARE_EXCEPTION(EReportError, rtl::Exception)

class Band;
class DataPipeline;
class Group;
class Report;
class Section;

struct FontStyle {
    QString name = u"Arial"_s;
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    // The font for layout and painting; a family the machine lacks falls back
    // to its sans-serif face.
    QFont toQFont() const;
    bool operator==(const FontStyle&) const = default;
};

enum class TextAlignment { Left, Right, Center };

class Printable {
public:
    enum class Kind { Label, DBText, Memo, DBMemo, SystemData, DBCalc, Image, Shape, SubReport };

    virtual ~Printable();
    Printable(const Printable&) = delete;
    Printable& operator=(const Printable&) = delete;
    virtual Kind kind() const = 0;

    QString Name;
    double Left = 0;
    double Top = 0;
    double Width = 64;
    double Height = 17;
    bool Visible = true;
    int Tag = 0;
    double Right() const { return Left + Width; }

    // Runs each time the printable is about to print (it may change itself).
    std::function<void(Printable&)> OnPrint;

    Band* parentBand() const { return band_; }
    // The pipeline the printable reads: its own, else its section's.
    DataPipeline* pipelineOr(DataPipeline* own) const;

protected:
    Printable() = default;

private:
    friend class Band;
    Band* band_ = nullptr;
};

// Printables that print a text.
class TextPrintable : public Printable {
public:
    FontStyle Font;
    TextAlignment Alignment = TextAlignment::Left;
    // Width follows the text (single line); a right-aligned one keeps its right edge.
    bool AutoSize = false;
    // Lines break at the printable's width.
    bool WordWrap = false;
    // Height grows with the text, and the band with it.
    bool Stretch = false;
    bool Transparent = true;
    QColor Color = Qt::white;   // background when not transparent
};

class Label : public TextPrintable {
public:
    Kind kind() const override { return Kind::Label; }
    QString Caption;
};

// A field of the current record. DisplayFormat (a number or date mask) wins
// over the field's own display format.
class DBText : public TextPrintable {
public:
    Kind kind() const override { return Kind::DBText; }
    DataPipeline* Pipeline = nullptr;   // the section's when null
    QString DataField;
    QString DisplayFormat;
};

class Memo : public TextPrintable {
public:
    Memo() { WordWrap = true; }
    Kind kind() const override { return Kind::Memo; }
    QString Text;   // lines separated by line breaks
};

class DBMemo : public TextPrintable {
public:
    DBMemo() { WordWrap = true; }
    Kind kind() const override { return Kind::DBMemo; }
    DataPipeline* Pipeline = nullptr;
    QString DataField;
};

enum class SystemDataKind { Date, Time, DateTime, PageNumber, PageCount };

// Text (a prefix) followed by the value; DisplayFormat formats the date kinds.
class SystemData : public TextPrintable {
public:
    Kind kind() const override { return Kind::SystemData; }
    SystemDataKind Data = SystemDataKind::PageNumber;
    QString Text;
    QString DisplayFormat;
};

enum class CalcFunction { Sum, Count };

// A running total of a field over the records printed. It starts again when
// ResetGroup begins a new group (in a group footer: that group by default).
class DBCalc : public TextPrintable {
public:
    Kind kind() const override { return Kind::DBCalc; }
    DataPipeline* Pipeline = nullptr;
    QString DataField;
    CalcFunction Function = CalcFunction::Sum;
    QString DisplayFormat;
    Group* ResetGroup = nullptr;
};

// A picture: the one given, or a blob field holding an image file.
class Image : public Printable {
public:
    Kind kind() const override { return Kind::Image; }
    QImage Picture;
    DataPipeline* Pipeline = nullptr;
    QString DataField;   // when set, the picture comes from this field
    bool Stretch = false;             // scaled to the printable's box
    bool MaintainAspectRatio = true;  // when stretched
    bool Center = false;
};

enum class ShapeType { Rectangle, HorizontalLine, VerticalLine, Ellipse };

// Lines run through the middle of the box.
class Shape : public Printable {
public:
    Kind kind() const override { return Kind::Shape; }
    ShapeType Type = ShapeType::Rectangle;
    QColor PenColor = Qt::black;
    double PenWidth = 1;
    QColor BrushColor;   // invalid: not filled
    // Top at 0 and the band's printed height (column rules of a stretching band).
    bool ParentHeight = false;
};

enum class BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band {
public:
    Band(Section* section, BandType type, Group* group = nullptr);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandType Type() const { return type_; }
    QString Name;
    double Height = 20;
    bool Visible = true;
    QColor Color;   // invalid: no background
    std::function<void(Band&)> BeforePrint;
    std::function<void(Band&)> AfterPrint;

    // The width printables have to fit in: the page between its margins, or
    // the sub-report's width.
    double Width() const;
    // The right edge of the rightmost printable (0 on an empty band).
    double RightEdge() const;

    // Adds a printable where it stands.
    Printable& Add(std::unique_ptr<Printable> p);
    template <class T>
    T& Add()
    {
        return static_cast<T&>(Add(std::make_unique<T>()));
    }
    // Adds a printable 10 pixels to the right of the rightmost one (at 1 on an
    // empty band), as a listing adds its columns.
    Printable& AddPrintable(std::unique_ptr<Printable> p);
    template <class T>
    T& AddPrintable()
    {
        return static_cast<T&>(AddPrintable(std::make_unique<T>()));
    }
    // Frees a printable of this band.
    void Remove(Printable* p);

    int PrintableCount() const { return int(printables_.size()); }
    Printable& Printables(int index) const { return *printables_.at(size_t(index)); }
    Printable* Find(const QString& name) const;

    Section* section() const { return section_; }
    Group* group() const { return group_; }

private:
    Section* section_;
    BandType type_;
    Group* group_;
    std::vector<std::unique_ptr<Printable>> printables_;
};

// Records that share the value of BreakField print between a group header and
// a group footer.
class Group {
public:
    Group(Section* section, const QString& breakField);
    QString BreakField;
    DataPipeline* Pipeline = nullptr;   // the section's when null
    bool NewPage = false;               // each group starts on a new page
    // A group that would cross a page break starts on the next page instead,
    // unless it already starts at the top of one (then it runs on).
    bool KeepTogether = false;
    bool ResetPageNumber = false;       // ... numbered from 1
    Band& Header() { return *header_; }
    Band& Footer() { return *footer_; }
    Section* section() const { return section_; }

private:
    Section* section_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
};

// Bands fed by one pipeline: the report itself or a sub-report.
class Section {
public:
    Section();
    virtual ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    DataPipeline* Pipeline() const { return pipeline_; }
    void SetPipeline(DataPipeline* p) { pipeline_ = p; }
    // Reads this dataset through a pipeline of the section's own.
    void SetDataSet(db::DataSet* dataSet);
    db::DataSet* DataSet() const;

    // A band of each kind (made on first use); group bands belong to groups.
    Band& Title() { return band(BandType::Title); }
    Band& PageHeader() { return band(BandType::PageHeader); }
    Band& ColumnHeader() { return band(BandType::ColumnHeader); }
    Band& Detail() { return band(BandType::Detail); }
    Band& Summary() { return band(BandType::Summary); }
    Band& PageFooter() { return band(BandType::PageFooter); }
    Band& band(BandType type);
    Band* findBand(BandType type) const;

    Group& AddGroup(const QString& breakField);
    int GroupCount() const { return int(groups_.size()); }
    Group& Groups(int index) const { return *groups_.at(size_t(index)); }
    // Drops every band and group.
    void clearLayout();

    virtual Report* report() const = 0;
    // Width of the bands.
    virtual double bandWidth() const = 0;

private:
    DataPipeline* pipeline_ = nullptr;
    std::unique_ptr<DataPipeline> ownPipeline_;
    std::vector<std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<Group>> groups_;
};

// A section printed inside a band: it runs after the rest of the band, once
// per record of that band, with its own pipeline (usually a detail dataset
// that follows the master's record), and may run over several pages. Its box,
// when it lies within the band, is no room of the band's: the band closes up
// over it, so a hidden sub-report takes no room and a shown one takes the room
// its own bands need.
class SubReport : public Printable, public Section {
public:
    Kind kind() const override { return Kind::SubReport; }
    Report* report() const override;
    // Printable::Width, or the rest of the band when 0.
    double bandWidth() const override;
};

}  // namespace report
