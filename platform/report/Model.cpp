/*
 * Holds the layout tree of a report: a section owns its bands and groups, a group its header and
 * footer bands, and a band its printables. Children keep plain pointers back to their parents, and
 * lookups climb by them: a printable finds its pipeline, and a sub-report its report and width,
 * through the band and section above.
 */
#include "report/Model.h"

#include "report/Pipeline.h"
#include "report/Report.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

QFont FontStyle::toQFont() const
{
    QFont f(name);
    // Templates name the original's faces (Arial, Courier New...); on a machine
    // without them the font matcher takes the closest face of the same kind.
    const QString lower = name.toLower();
    // Tested first, so a name such as "DejaVu Sans Mono" gets the fixed-width hint that keeps
    // columns of figures aligned.
    if (lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono")))
        f.setStyleHint(QFont::Monospace);
    else if (lower.contains(QLatin1String("times")) || lower.contains(QLatin1String("serif")))
        f.setStyleHint(QFont::Serif);
    else
        f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(size > 0 ? size : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Glyph advances must not depend on the device: pages are laid out once
    // and painted at any resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

Printable::~Printable() = default;

DataPipeline* Printable::pipelineOr(DataPipeline* own) const
{
    if (own) return own;
    // Null for a printable not yet added to a band, or when the section has no pipeline either.
    return band_ && band_->section() ? band_->section()->Pipeline() : nullptr;
}

// ---- Band

Band::Band(Section* section, BandType type, Group* group) : section_(section), type_(type), group_(group) {}

Band::~Band() = default;

double Band::Width() const { return section_ ? section_->bandWidth() : 0; }

double Band::RightEdge() const
{
    double right = 0;
    for (const auto& p : printables_) right = std::max(right, p->Right());
    return right;
}

Printable& Band::Add(std::unique_ptr<Printable> p)
{
    if (!p) throw EReportError(u"Printable nulo."_s);
    // The band takes ownership. The reference returned stays good while the list grows, since only
    // the pointers move, and ends with Remove() or the band.
    p->band_ = this;
    printables_.push_back(std::move(p));
    return *printables_.back();
}

Printable& Band::AddPrintable(std::unique_ptr<Printable> p)
{
    if (!p) throw EReportError(u"Printable nulo."_s);
    // With the default width of 64, the first lands at 1 and ends at 65, and the next lands at 75.
    p->Left = printables_.empty() ? 1 : RightEdge() + 10;
    return Add(std::move(p));
}

void Band::Remove(Printable* p)
{
    auto it = std::find_if(printables_.begin(), printables_.end(), [p](const auto& x) { return x.get() == p; });
    if (it != printables_.end()) printables_.erase(it);
}

Printable* Band::Find(const QString& name) const
{
    for (const auto& p : printables_)
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

// ---- Group

Group::Group(Section* section, const QString& breakField)
    : BreakField(breakField),
      section_(section),
      header_(std::make_unique<Band>(section, BandType::GroupHeader, this)),
      footer_(std::make_unique<Band>(section, BandType::GroupFooter, this))
{
}

// ---- Section

Section::Section() = default;

// Defined here, where DataPipeline is a complete type, as the owning pointer needs to delete it.
Section::~Section() = default;

void Section::SetDataSet(db::DataSet* dataSet)
{
    if (!dataSet) {
        ownPipeline_.reset();
        pipeline_ = nullptr;
        return;
    }
    ownPipeline_ = std::make_unique<DataPipeline>(dataSet, QString());
    // Must follow the assignment above, which frees the previous own pipeline that pipeline_ may
    // still point to.
    pipeline_ = ownPipeline_.get();
}

db::DataSet* Section::DataSet() const { return pipeline_ ? pipeline_->DataSet() : nullptr; }

Band& Section::band(BandType type)
{
    // A section keeps one band of each type, while every group has its own header and footer.
    if (type == BandType::GroupHeader || type == BandType::GroupFooter)
        throw EReportError(u"Bandas de grupo pertencem a um grupo."_s);
    if (Band* b = findBand(type)) return *b;
    bands_.push_back(std::make_unique<Band>(this, type));
    return *bands_.back();
}

Band* Section::findBand(BandType type) const
{
    for (const auto& b : bands_)
        if (b->Type() == type) return b.get();
    return nullptr;
}

Group& Section::AddGroup(const QString& breakField)
{
    groups_.push_back(std::make_unique<Group>(this, breakField));
    return *groups_.back();
}

void Section::clearLayout()
{
    // References to bands, groups and printables taken earlier die here; the pipeline stays set.
    bands_.clear();
    groups_.clear();
}

// ---- SubReport

Report* SubReport::report() const
{
    Band* b = parentBand();
    return b && b->section() ? b->section()->report() : nullptr;
}

double SubReport::bandWidth() const
{
    // Printables start 64 wide, so Width must be set to 0 to get the rest of the band: a band of
    // 700 and a Left of 50 give 650.
    if (Width > 0) return Width;
    Band* b = parentBand();
    return b ? std::max(0.0, b->Width() - Left) : 0;
}

}  // namespace report
