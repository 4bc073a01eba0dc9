/*
 * Turns a JSON template into the contents of a Report, or throws EReportError with a Portuguese
 * message. The parsed root object goes to a Loader, which settles the unit, then the page and
 * options, then walks the main section down through bands, groups and printables; a sub-report
 * sends the walk back into section() for its own part. Two pieces of state run through the walk:
 * the template's unit, needed before a length is read, and the calcs still waiting for the group
 * that resets them. Pipelines are named in the text and looked up through a resolver, which
 * Report::LoadTemplate builds over its owner's components.
 */
#include "report/Template.h"

#include "report/Pipeline.h"
#include "report/Report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// [[noreturn]] lets a function end on fail() with no return after it, as unitsOf() does, and code
// below a failed check is not reached, so a looked-up pointer is non-null from there on.
[[noreturn]] void fail(const QString& what)
{
    throw EReportError(u"Modelo de relatório inválido: %1"_s.arg(what));
}

// The walk is recursive: section() calls band(), band() calls printable(), and printable() calls
// section() again for a sub-report, so the call depth follows the nesting of the JSON.
class Loader {
public:
    Loader(Report& r, const PipelineResolver& resolve) : r_(r), resolve_(resolve) {}

    void load(const QJsonObject& root)
    {
        // Parsed ahead of clear(), so an unknown unit throws while the report still has its old
        // bands. len() depends on units_, so this must also come before section().
        units_ = unitsOf(root.value(QLatin1String("units")).toString(u"mm"_s));
        r_.clear();
        r_.units = units_;
        // Without a "title" key the report keeps the title it holds at this point.
        r_.Title = root.value(QLatin1String("title")).toString(r_.Title);
        page(root.value(QLatin1String("page")).toObject());
        const QJsonObject options = root.value(QLatin1String("options")).toObject();
        r_.FirstPageHeader = options.value(QLatin1String("firstPageHeader")).toBool(true);
        r_.LastPageFooter = options.value(QLatin1String("lastPageFooter")).toBool(true);
        r_.PrintIfEmpty = options.value(QLatin1String("printIfEmpty")).toBool(true);
        // The root object doubles as the main section: its "pipeline", "bands" and "groups" sit at
        // the top level beside "units" and "page".
        section(r_, root, true);
    }

private:
    static Units unitsOf(const QString& s)
    {
        if (s == QLatin1String("mm")) return Units::Millimeters;
        if (s == QLatin1String("px")) return Units::Pixels;
        if (s == QLatin1String("in")) return Units::Inches;
        if (s == QLatin1String("pt")) return Units::Points;
        fail(u"unidade \"%1\""_s.arg(s));
    }

    // A length from the template, converted to pixels. The default comes back unconverted, so
    // callers must pass it in pixels. An explicit null is not "undefined" and fails like other
    // non-numbers. With "mm", 190 gives about 718 px.
    double len(const QJsonObject& o, const char* key, double dflt) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return dflt;
        if (!v.isDouble()) fail(u"\"%1\" deve ser um número"_s.arg(QLatin1String(key)));
        return toPixels(v.toDouble(), units_);
    }

    // An absent key gives the default, which may be an invalid QColor (bands and shape brushes use
    // that for "not given"). A key that is present must hold a colour QColor can parse.
    static QColor color(const QJsonObject& o, const char* key, const QColor& dflt)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return dflt;
        const QColor c(v.toString());
        if (!c.isValid()) fail(u"cor \"%1\""_s.arg(v.toString()));
        return c;
    }

    // Sizes and margins here are millimetres whatever the template's unit is, since PageSetup
    // stores millimetres; they must not go through len(). Paper names ignore case, orientation
    // names do not.
    void page(const QJsonObject& p)
    {
        static const struct { const char* name; QPageSize::PageSizeId id; } papers[] = {
            {"A4", QPageSize::A4}, {"A3", QPageSize::A3}, {"A5", QPageSize::A5},
            {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"custom", QPageSize::Custom},
        };
        // Filled as a local and assigned at the end, so a bad paper or orientation leaves r_.Page
        // alone. A template without "page" gives A4 portrait with 10 mm margins, not the report's
        // earlier set-up.
        PageSetup setup;
        const QString paper = p.value(QLatin1String("paper")).toString(u"A4"_s);
        bool found = false;
        for (const auto& x : papers)
            if (paper.compare(QLatin1String(x.name), Qt::CaseInsensitive) == 0) {
                setup.paper = x.id;
                found = true;
            }
        if (!found) fail(u"papel \"%1\""_s.arg(paper));
        if (setup.paper == QPageSize::Custom) {
            setup.customSizeMm = QSizeF(p.value(QLatin1String("width")).toDouble(), p.value(QLatin1String("height")).toDouble());
            // A missing width or height reads as 0, and isEmpty() is true when either side is 0 or
            // less, so both must be given and positive.
            if (setup.customSizeMm.isEmpty()) fail(u"papel sem largura e altura"_s);
        }
        const QString orientation = p.value(QLatin1String("orientation")).toString(u"portrait"_s);
        if (orientation == QLatin1String("landscape"))
            setup.orientation = QPageLayout::Landscape;
        else if (orientation != QLatin1String("portrait"))
            fail(u"orientação \"%1\""_s.arg(orientation));
        const QJsonObject m = p.value(QLatin1String("margins")).toObject();
        setup.leftMargin = m.value(QLatin1String("left")).toDouble(setup.leftMargin);
        setup.topMargin = m.value(QLatin1String("top")).toDouble(setup.topMargin);
        setup.rightMargin = m.value(QLatin1String("right")).toDouble(setup.rightMargin);
        setup.bottomMargin = m.value(QLatin1String("bottom")).toDouble(setup.bottomMargin);
        r_.Page = setup;
    }

    // Null means that no pipeline was named, which is allowed; a value that is not a string counts
    // as not named. A name that the resolver can't find is an error, so a misspelt pipeline stops
    // the load.
    DataPipeline* pipeline(const QJsonValue& v)
    {
        if (v.isUndefined() || v.toString().isEmpty()) return nullptr;
        DataPipeline* p = resolve_ ? resolve_(v.toString()) : nullptr;
        if (!p) fail(u"pipeline de dados \"%1\" não encontrado"_s.arg(v.toString()));
        return p;
    }

    // Fills the main section or a sub-report. The section must start without groups, because group
    // positions in the JSON are used below as indexes into s.Groups().
    void section(Section& s, const QJsonObject& o, bool isMain)
    {
        s.SetPipeline(pipeline(o.value(QLatin1String("pipeline"))));
        static const struct { const char* key; BandType type; bool mainOnly; } kinds[] = {
            {"title", BandType::Title, false},          {"pageHeader", BandType::PageHeader, true},
            {"columnHeader", BandType::ColumnHeader, false}, {"detail", BandType::Detail, false},
            {"summary", BandType::Summary, false},      {"pageFooter", BandType::PageFooter, true},
        };
        const QJsonObject bands = o.value(QLatin1String("bands")).toObject();
        for (auto it = bands.begin(); it != bands.end(); ++it) {
            bool known = false;
            // In a sub-report a "pageHeader" or "pageFooter" matches no entry here and is reported
            // as an unknown band.
            for (const auto& k : kinds)
                if (it.key() == QLatin1String(k.key) && (isMain || !k.mainOnly)) {
                    band(s.band(k.type), it.value().toObject());
                    known = true;
                }
            if (!known) fail(u"banda \"%1\""_s.arg(it.key()));
        }
        // Groups first (a calc may name one), then their bands.
        const QJsonArray groups = o.value(QLatin1String("groups")).toArray();
        for (const QJsonValue& gv : groups) {
            const QJsonObject g = gv.toObject();
            const QString field = g.value(QLatin1String("field")).toString();
            if (field.isEmpty()) fail(u"grupo sem \"field\""_s);
            Group& grp = s.AddGroup(field);
            grp.Pipeline = pipeline(g.value(QLatin1String("pipeline")));
            grp.NewPage = g.value(QLatin1String("newPage")).toBool(false);
            grp.ResetPageNumber = g.value(QLatin1String("resetPageNumber")).toBool(false);
        }
        for (int i = 0; i < groups.size(); ++i) {
            const QJsonObject g = groups.at(i).toObject();
            // An absent "header" or "footer" reads as an empty object: band() still runs, leaves
            // the height as it was and adds no printables.
            band(s.Groups(i).Header(), g.value(QLatin1String("header")).toObject());
            band(s.Groups(i).Footer(), g.value(QLatin1String("footer")).toObject());
        }
        // Calcs of the bands read before the groups existed.
        for (auto& [calc, index] : pendingResets_) {
            // Calcs in the group headers and footers read just above are resolved here too. With
            // two groups, 0 and 1 are valid and 2 fails; a "resetGroup" that is not a whole number
            // was stored as -1 and fails as well. Addresses are taken after the last AddGroup()
            // for this section.
            if (index < 0 || index >= s.GroupCount()) fail(u"\"resetGroup\" %1"_s.arg(index));
            calc->ResetGroup = &s.Groups(index);
        }
        pendingResets_.clear();
    }

    // Printables are appended to what the band already holds, in the order of the JSON array.
    void band(Band& b, const QJsonObject& o)
    {
        b.Name = o.value(QLatin1String("name")).toString();
        b.Height = len(o, "height", b.Height);
        b.Visible = o.value(QLatin1String("visible")).toBool(true);
        b.Color = color(o, "color", QColor());
        for (const QJsonValue& pv : o.value(QLatin1String("printables")).toArray()) printable(b, pv.toObject());
    }

    // Shared by the text-like printables. Font name, font size and word wrap fall back to what the
    // printable was constructed with, the other settings to the fixed values given here. The font
    // size is taken as written, not converted with units_.
    void text(TextPrintable& t, const QJsonObject& o)
    {
        const QJsonObject f = o.value(QLatin1String("font")).toObject();
        t.Font.name = f.value(QLatin1String("name")).toString(t.Font.name);
        t.Font.size = f.value(QLatin1String("size")).toDouble(t.Font.size);
        t.Font.bold = f.value(QLatin1String("bold")).toBool(false);
        t.Font.italic = f.value(QLatin1String("italic")).toBool(false);
        t.Font.underline = f.value(QLatin1String("underline")).toBool(false);
        t.Font.color = color(f, "color", Qt::black);
        const QString a = o.value(QLatin1String("alignment")).toString(u"left"_s);
        if (a == QLatin1String("right"))
            t.Alignment = TextAlignment::Right;
        else if (a == QLatin1String("center"))
            t.Alignment = TextAlignment::Center;
        else if (a != QLatin1String("left"))
            fail(u"alinhamento \"%1\""_s.arg(a));
        t.AutoSize = o.value(QLatin1String("autoSize")).toBool(false);
        t.WordWrap = o.value(QLatin1String("wordWrap")).toBool(t.WordWrap);
        t.Stretch = o.value(QLatin1String("stretch")).toBool(false);
        t.Transparent = o.value(QLatin1String("transparent")).toBool(true);
        t.Color = color(o, "color", Qt::white);
    }

    // The type is passed in just so that the message can say which printable lacks its field.
    QString requiredField(const QJsonObject& o, const QString& type)
    {
        const QString f = o.value(QLatin1String("field")).toString();
        if (f.isEmpty()) fail(u"\"%1\" sem \"field\""_s.arg(type));
        return f;
    }

    // Each branch fills a concrete type through x, then hands it to p, so that the shared ending
    // can set name and position and give the printable to the band. The sub-report branch does
    // those steps itself and returns early.
    void printable(Band& b, const QJsonObject& o)
    {
        const QString type = o.value(QLatin1String("type")).toString();
        std::unique_ptr<Printable> p;
        if (type == QLatin1String("label")) {
            auto x = std::make_unique<Label>();
            text(*x, o);
            x->Caption = o.value(QLatin1String("caption")).toString();
            p = std::move(x);
        } else if (type == QLatin1String("dbText")) {
            auto x = std::make_unique<DBText>();
            text(*x, o);
            x->DataField = requiredField(o, type);
            x->Pipeline = pipeline(o.value(QLatin1String("pipeline")));
            x->DisplayFormat = o.value(QLatin1String("displayFormat")).toString();
            p = std::move(x);
        } else if (type == QLatin1String("memo")) {
            auto x = std::make_unique<Memo>();
            text(*x, o);
            x->Text = o.value(QLatin1String("text")).toString();
            p = std::move(x);
        } else if (type == QLatin1String("dbMemo")) {
            auto x = std::make_unique<DBMemo>();
            text(*x, o);
            x->DataField = requiredField(o, type);
            x->Pipeline = pipeline(o.value(QLatin1String("pipeline")));
            p = std::move(x);
        } else if (type == QLatin1String("systemData")) {
            auto x = std::make_unique<SystemData>();
            text(*x, o);
            static const struct { const char* name; SystemDataKind kind; } kinds[] = {
                {"date", SystemDataKind::Date}, {"time", SystemDataKind::Time},
                {"dateTime", SystemDataKind::DateTime}, {"pageNumber", SystemDataKind::PageNumber},
                {"pageCount", SystemDataKind::PageCount},
            };
            const QString kind = o.value(QLatin1String("kind")).toString(u"pageNumber"_s);
            bool found = false;
            for (const auto& k : kinds)
                if (kind == QLatin1String(k.name)) {
                    x->Data = k.kind;
                    found = true;
                }
            if (!found) fail(u"dado de sistema \"%1\""_s.arg(kind));
            x->Text = o.value(QLatin1String("text")).toString();
            x->DisplayFormat = o.value(QLatin1String("displayFormat")).toString();
            p = std::move(x);
        } else if (type == QLatin1String("dbCalc")) {
            auto x = std::make_unique<DBCalc>();
            text(*x, o);
            const QString fn = o.value(QLatin1String("function")).toString(u"sum"_s);
            if (fn == QLatin1String("count"))
                x->Function = CalcFunction::Count;
            else if (fn != QLatin1String("sum"))
                fail(u"função \"%1\""_s.arg(fn));
            // "sum" assigns nothing above, so it rests on DBCalc starting out as Sum. A sum needs
            // a field to add up; a count may go without one.
            x->DataField = x->Function == CalcFunction::Sum ? requiredField(o, type)
                                                             : o.value(QLatin1String("field")).toString();
            x->Pipeline = pipeline(o.value(QLatin1String("pipeline")));
            x->DisplayFormat = o.value(QLatin1String("displayFormat")).toString();
            // The group may not exist yet, so the index is parked until the end of section(). The
            // raw pointer stays good when x is moved, because moving a unique_ptr does not move
            // the calc it owns.
            if (o.contains(QLatin1String("resetGroup")))
                pendingResets_.emplace_back(x.get(), o.value(QLatin1String("resetGroup")).toInt(-1));
            p = std::move(x);
        } else if (type == QLatin1String("image")) {
            auto x = std::make_unique<Image>();
            const QString data = o.value(QLatin1String("data")).toString();
            // No data is fine, for instance when the picture is to come from "field"; data that
            // does not decode to an image stops the load.
            if (!data.isEmpty()) {
                x->Picture = QImage::fromData(QByteArray::fromBase64(data.toLatin1()));
                if (x->Picture.isNull()) fail(u"imagem ilegível"_s);
            }
            x->DataField = o.value(QLatin1String("field")).toString();
            x->Pipeline = pipeline(o.value(QLatin1String("pipeline")));
            x->Stretch = o.value(QLatin1String("stretch")).toBool(false);
            x->MaintainAspectRatio = o.value(QLatin1String("maintainAspectRatio")).toBool(true);
            x->Center = o.value(QLatin1String("center")).toBool(false);
            p = std::move(x);
        } else if (type == QLatin1String("shape")) {
            auto x = std::make_unique<Shape>();
            static const struct { const char* name; ShapeType type; } shapes[] = {
                {"rectangle", ShapeType::Rectangle}, {"horizontalLine", ShapeType::HorizontalLine},
                {"verticalLine", ShapeType::VerticalLine}, {"ellipse", ShapeType::Ellipse},
            };
            const QString shape = o.value(QLatin1String("shape")).toString(u"rectangle"_s);
            bool found = false;
            for (const auto& s : shapes)
                if (shape == QLatin1String(s.name)) {
                    x->Type = s.type;
                    found = true;
                }
            if (!found) fail(u"forma \"%1\""_s.arg(shape));
            x->PenColor = color(o, "penColor", Qt::black);
            // The pen width is used as written, without conversion from the template's unit.
            x->PenWidth = o.value(QLatin1String("penWidth")).toDouble(1);
            x->BrushColor = color(o, "brushColor", QColor());
            x->ParentHeight = o.value(QLatin1String("parentHeight")).toBool(false);
            p = std::move(x);
        } else if (type == QLatin1String("subReport")) {
            auto x = std::make_unique<SubReport>();
            // Taken before the unique_ptr is given away; the object stays where it is, so the
            // reference still serves to fill the section after b owns it.
            SubReport& sub = *x;
            p = std::move(x);
            common(*p, o);
            b.Add(std::move(p));
            // The sub-report's groups are its own: keep the outer section's pending calcs apart.
            auto outer = std::move(pendingResets_);
            // A moved-from vector has no guaranteed content, hence the clear(). Were the outer
            // calcs left in, one waiting for group 1 would be checked against the sub-report's
            // groups: with a single group there the load would fail, and index 0 would bind to the
            // wrong group.
            pendingResets_.clear();
            section(sub, o, false);
            pendingResets_ = std::move(outer);
            // Falling through would call common() on p, which has already been handed to the band.
            return;
        } else {
            fail(u"tipo de printable \"%1\""_s.arg(type));
        }
        common(*p, o);
        b.Add(std::move(p));
    }

    // Position defaults to the band's top left corner; width and height default to the printable's
    // own, already in pixels.
    void common(Printable& p, const QJsonObject& o)
    {
        p.Name = o.value(QLatin1String("name")).toString();
        p.Left = len(o, "left", 0);
        p.Top = len(o, "top", 0);
        p.Width = len(o, "width", p.Width);
        p.Height = len(o, "height", p.Height);
        p.Visible = o.value(QLatin1String("visible")).toBool(true);
    }

    Report& r_;
    // A reference, so the resolver must outlive the Loader; loadTemplate() uses the Loader within
    // a single statement.
    const PipelineResolver& resolve_;
    Units units_ = Units::Millimeters;
    // Calcs of the section being read, each with its "resetGroup" index. The pointers do not own;
    // the bands do.
    std::vector<std::pair<DBCalc*, int>> pendingResets_;
};

}  // namespace

// Text that is not JSON, or whose root is not an object, throws before a Loader exists, so the
// report is left untouched.
void loadTemplate(Report& report, const QByteArray& text, const PipelineResolver& resolve)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError)
        fail(u"%1 (posição %2)"_s.arg(err.errorString()).arg(err.offset));
    if (!doc.isObject()) fail(u"o documento não é um objeto JSON"_s);
    Loader(report, resolve).load(doc.object());
}

void Report::LoadTemplate(const QByteArray& text)
{
    // Without an owner the lookup finds nothing: a template that names a pipeline fails, one that
    // names none still loads.
    vcl::Component* owner = Owner();
    loadTemplate(*this, text, [owner](const QString& userName) -> DataPipeline* {
        if (!owner) return nullptr;
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* p = dynamic_cast<DataPipeline*>(owner->Components(i)))
                if (p->UserName().compare(userName, Qt::CaseInsensitive) == 0) return p;
        return nullptr;
    });
}

}  // namespace report
