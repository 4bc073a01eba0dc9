/*
 * Builds tool bars, page controls, date edits and numeric edits on Qt widgets and passes Qt's
 * change signals on as component events. A page control pairs a tab bar with a widget stack under
 * matching indexes; sheets add themselves to both and take themselves out again. Page switches by
 * the user and by code meet in showPage, which fires the events, while settingPage_ mutes the
 * bar's signal as the code itself changes the bar. Date edits reserve one date for blank and map
 * it to 0. Numeric edits keep their value only as text.
 */
#include "vcl/ComCtrls.h"

#include "rtl/DateTime.h"
#include "rtl/Format.h"
#include "vcl/Validators.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vcl {

// ---------------------------------------------------------------- ToolBar

ToolBar::ToolBar(QWidget* parent, const QString& name, Component* owner)
    : QFrame(parent), Control(this, owner, name)
{
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch stays the last item and pushes the buttons to the left; adopt relies on it being
    // there.
    layout_->addStretch(1);
}

void ToolBar::SetButtonSize(int width, int height)
{
    buttonWidth_ = width;
    buttonHeight_ = height;
    // Resizes the buttons already present; adopt gives later ones the stored size. The stretch
    // item has no widget and is passed over.
    for (int i = 0; i < layout_->count(); ++i)
        if (QWidget* w = layout_->itemAt(i)->widget())
            if (w->inherits("QToolButton")) w->setMinimumSize(width, height);
}

void ToolBar::adopt(QWidget* w)
{
    // Called while the control is being built: only Qt's own view of it is used.
    layout_->insertWidget(layout_->count() - 1, w);
    if (w->inherits("QToolButton")) w->setMinimumSize(buttonWidth_, buttonHeight_);
}

ToolButton::ToolButton(QWidget* parent, const QString& name, Component* owner)
    : QFrame(parent), Control(this, owner, name)
{
    setFrameShape(QFrame::NoFrame);
    setFixedWidth(8);
}

// ---------------------------------------------------------------- PageControl

PageControl::PageControl(QWidget* parent, const QString& name, Component* owner)
    : QWidget(parent), Control(this, owner, name)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(name + u"_tabs"_s);
    tabBar_->setDrawBase(true);
    tabBar_->setExpanding(false);
    stack_ = new QStackedWidget(this);
    box->addWidget(tabBar_);
    box->addWidget(stack_, 1);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        // A nonzero settingPage_ means the code is changing the bar, so only a user's choice gets
        // through. The index is -1 when no tab is current.
        if (settingPage_ == 0 && index >= 0) showPage(index, Origin::EventLoop);
    });
}

PageControl::~PageControl()
{
    // The sheets are Qt children of the stack and die later, in the QWidget destructor. Clearing
    // their pointer keeps ~TabSheet from calling removeSheet on a page control that is already
    // gone.
    for (int i = 0; i < stack_->count(); ++i)
        if (auto* s = dynamic_cast<TabSheet*>(stack_->widget(i))) s->pageControl_ = nullptr;
}

int PageControl::PageCount() const
{
    return stack_->count();
}

TabSheet* PageControl::Pages(int index) const
{
    // An index out of range gives nullptr, since the stack returns no widget for it.
    return dynamic_cast<TabSheet*>(stack_->widget(index));
}

TabSheet* PageControl::ActivePage() const
{
    return dynamic_cast<TabSheet*>(stack_->currentWidget());
}

int PageControl::ActivePageIndex() const
{
    return stack_->currentIndex();
}

void PageControl::SetActivePage(TabSheet* sheet)
{
    if (!sheet) return;
    const int i = stack_->indexOf(sheet);
    if (i >= 0) showPage(i, Origin::Code);
}

void PageControl::SetActivePageIndex(int index)
{
    // An index out of range is ignored: the page stays and no event fires.
    if (index >= 0 && index < stack_->count()) showPage(index, Origin::Code);
}

void PageControl::showPage(int index, Origin origin)
{
    // Must be read before the stack switches, as it decides below whether the events fire.
    const bool changed = stack_->currentIndex() != index;
    stack_->setCurrentIndex(index);
    // A page with a hidden tab is shown while the bar keeps its current tab. After a user's click
    // the bar is already at index, so this step is skipped.
    if (tabBar_->isTabVisible(index) && tabBar_->currentIndex() != index) {
        ++settingPage_;
        tabBar_->setCurrentIndex(index);
        --settingPage_;
    }
    if (!changed) return;
    if (TabSheet* s = Pages(index)) s->fire(s->OnShow, origin);
    // OnShow fires for both origins, but OnChange only for a switch that came from the tab bar.
    if (origin == Origin::EventLoop) fire(OnChange, Origin::EventLoop);
}

void PageControl::addSheet(TabSheet* sheet, const QString& caption)
{
    // The first tab added becomes current at once and the bar signals it; the guard keeps that
    // from firing OnShow during construction.
    ++settingPage_;
    stack_->addWidget(sheet);
    tabBar_->addTab(caption);
    --settingPage_;
    if (stack_->count() == 1) stack_->setCurrentIndex(0);
}

void PageControl::removeSheet(TabSheet* sheet)
{
    const int i = stack_->indexOf(sheet);
    if (i < 0) return;
    // Removing the current tab makes the bar choose another, which must not run showPage halfway,
    // while bar and stack differ in length.
    ++settingPage_;
    tabBar_->removeTab(i);
    stack_->removeWidget(sheet);
    --settingPage_;
}

TabSheet::TabSheet(PageControl* pageControl, const QString& name, const QString& caption, Component* owner)
    : QWidget(pageControl->stack_), Control(this, owner, name), pageControl_(pageControl)
{
    pageControl->addSheet(this, caption);
}

TabSheet::~TabSheet()
{
    if (pageControl_) pageControl_->removeSheet(this);
}

QString TabSheet::Caption() const
{
    return pageControl_ ? pageControl_->tabBar_->tabText(PageIndex()) : QString();
}

void TabSheet::SetCaption(const QString& c)
{
    if (pageControl_) pageControl_->tabBar_->setTabText(PageIndex(), c);
}

int TabSheet::PageIndex() const
{
    // Looked up afresh each time, because adding or removing sheets can shift it; -1 once the page
    // control is gone.
    return pageControl_ ? pageControl_->stack_->indexOf(const_cast<TabSheet*>(this)) : -1;
}

bool TabSheet::TabVisible() const
{
    return pageControl_ && pageControl_->tabBar_->isTabVisible(PageIndex());
}

void TabSheet::SetTabVisible(bool v)
{
    if (!pageControl_) return;
    // Hiding the current tab makes the bar move to another one; under the guard the stack keeps
    // showing its page.
    ++pageControl_->settingPage_;
    QTabBar* bar = pageControl_->tabBar_;
    bar->setTabVisible(PageIndex(), v);
    // The bar lays its tabs out again only on a resize: without it a hidden tab leaves a gap.
    const QSize tamanho = bar->size();
    bar->resize(tamanho.width() + 1, tamanho.height());
    bar->resize(tamanho);
    --pageControl_->settingPage_;
}

// ---------------------------------------------------------------- DateEdit

namespace {

// The date shown blank: day 0 of the original's calendar.
const QDate kEmptyDate(1899, 12, 30);

}  // namespace

CustomDateEdit::CustomDateEdit(QWidget* parent, const QString& name, Component* owner)
    : QDateEdit(parent), Control(this, owner, name)
{
    setDisplayFormat(u"dd/MM/yyyy"_s);
    setCalendarPopup(true);
    // Qt shows the special value text whenever the date equals the minimum, so making the blank
    // date the minimum is what leaves an empty edit blank. No earlier date can be entered.
    setMinimumDate(kEmptyDate);
    setSpecialValueText(u" "_s);
    {
        Setting s(this);
        setDate(kEmptyDate);
    }
    // Connected after the initial setDate, so construction fires no change.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        const Origin o = changeOrigin();
        react(o, [&] { dateChangedBy(o); });
    });
    // calendarWidget() returns null unless the calendar popup is on, so setCalendarPopup(true) has
    // to come first.
    if (QCalendarWidget* c = calendarWidget()) c->installEventFilter(this);
}

void CustomDateEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    const bool wholeSelected = lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text();
    if (digit && !isReadOnly() && (IsEmpty() || wholeSelected)) {
        // The sections of a date edit take typing one by one: a blank edit (or
        // a selected whole date) starts again at the day. Today's date holds the
        // sections until the typing replaces them.
        if (IsEmpty()) {
            Setting s(this);
            const QSignalBlocker quiet(this);
            setDate(QDate::currentDate());
        }
        setCurrentSection(QDateTimeEdit::DaySection);
        setSelectedSection(QDateTimeEdit::DaySection);
    }
    QDateEdit::keyPressEvent(e);
}

bool CustomDateEdit::eventFilter(QObject* o, QEvent* e)
{
    // The calendar of an empty edit shows the current month, not the blank date's (1899).
    if (e->type() == QEvent::Show && o == calendarWidget() && IsEmpty()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(o, e);
}

double CustomDateEdit::Date() const
{
    return date() == kEmptyDate ? 0.0 : rtl::FromQDate(date());
}

void CustomDateEdit::SetDate(double d)
{
    Setting s(this);
    // Rounds down to the whole day: 1.75 is stored as day 1. Exactly 0 selects the blank date.
    setDate(d == 0.0 ? kEmptyDate : rtl::ToQDate(std::floor(d)));
}

bool CustomDateEdit::IsEmpty() const
{
    return date() == kEmptyDate;
}

void CustomDateEdit::Clear()
{
    SetDate(0.0);
}

void CustomDateEdit::dateChangedBy(Origin origin)
{
    fire(OnChange, origin);
}

// ---------------------------------------------------------------- NumEdit

NumEdit::NumEdit(QWidget* parent, const QString& name, int decimals, Component* owner)
    : CustomEdit(parent, name, owner), decimals_(decimals)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The validator is told only whether decimals are allowed: 0 for none, -1 for any other count.
    setValidator(new NumberValidator(decimals_ == 0 ? 0 : -1, this));
}

void NumEdit::SetDecimals(int d)
{
    // Text already in the edit isn't reformatted; the new count shows at the next SetValue.
    decimals_ = d;
    QValidator* old = const_cast<QValidator*>(validator());
    setValidator(new NumberValidator(decimals_ == 0 ? 0 : -1, this));
    // setValidator doesn't delete the validator it replaces. Deleting it last means the edit never
    // points to a destroyed one.
    delete old;
}

double NumEdit::Value() const
{
    const QString t = text().trimmed();
    // Blank text returns here, before StrToFloat could raise an error for it.
    if (t.isEmpty()) return 0.0;
    return rtl::StrToFloat(t);
}

void NumEdit::SetValue(double v)
{
    // Digits beyond decimals_ are lost, as only the text is kept: with 2 decimals, 1.234 reads
    // back as 1.23.
    SetText(rtl::FloatToStrFixed(v, decimals_));
}

}  // namespace vcl
