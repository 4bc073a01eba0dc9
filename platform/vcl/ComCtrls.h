#pragma once
// Tool bars, page controls with tab sheets, date edits and numeric edits.

#include "vcl/StdCtrls.h"

#include <QDateEdit>
#include <QFrame>
#include <QStackedWidget>
#include <QTabBar>

class QHBoxLayout;

namespace vcl {

// Lays the buttons created on it out from left to right.
class ToolBar : public QFrame, public Control {
public:
    ToolBar(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TToolBar"; }
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonSize(int width, int height);
    // Called by the controls created with the tool bar as parent.
    void adopt(QWidget* w);

private:
    QHBoxLayout* layout_;
    int buttonWidth_ = 70;
    int buttonHeight_ = 26;
};

// A tool bar separator.
class ToolButton : public QFrame, public Control {
public:
    ToolButton(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TToolButton"; }
};

class TabSheet;

// Pages with a tab bar. A sheet whose tab is hidden can still be made the
// active page by code (its page shows without a tab).
class PageControl : public QWidget, public Control {
public:
    PageControl(QWidget* parent, const QString& name, Component* owner = nullptr);
    ~PageControl() override;
    const char* ClassName() const override { return "TPageControl"; }
    int PageCount() const;
    TabSheet* Pages(int index) const;
    TabSheet* ActivePage() const;
    void SetActivePage(TabSheet* sheet);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    QTabBar* tabBar() const { return tabBar_; }
    // Runs when the user picks another page.
    NotifyEvent OnChange;

private:
    friend class TabSheet;
    void addSheet(TabSheet* sheet, const QString& caption);
    void removeSheet(TabSheet* sheet);
    void showPage(int index, Origin origin);
    QTabBar* tabBar_;
    QStackedWidget* stack_;
    int settingPage_ = 0;
};

class TabSheet : public QWidget, public Control {
public:
    TabSheet(PageControl* pageControl, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    ~TabSheet() override;
    const char* ClassName() const override { return "TTabSheet"; }
    PageControl* GetPageControl() const { return pageControl_; }
    QString Caption() const;
    void SetCaption(const QString& c);
    int PageIndex() const;
    bool TabVisible() const;
    void SetTabVisible(bool v);
    // Runs when the sheet becomes the active page.
    NotifyEvent OnShow;

private:
    friend class PageControl;
    PageControl* pageControl_;
};

// Date edits: an empty edit has the date 0 (shown blank). A date is typed
// into an empty edit, or over a whole selected date, from its day on; the
// calendar of an empty edit opens at the current month.
class CustomDateEdit : public QDateEdit, public Control {
public:
    CustomDateEdit(QWidget* parent, const QString& name, Component* owner);
    const char* ClassName() const override { return "TCustomDateEdit"; }
    // Whole days (the time part is dropped); 0 when empty.
    double Date() const;
    void SetDate(double date);
    bool IsEmpty() const;
    void Clear();
    bool ReadOnly() const { return isReadOnly(); }
    virtual void SetReadOnly(bool r) { setReadOnly(r); }
    NotifyEvent OnChange;

protected:
    virtual void dateChangedBy(Origin origin);
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

class DateEdit : public CustomDateEdit {
public:
    DateEdit(QWidget* parent, const QString& name, Component* owner = nullptr) : CustomDateEdit(parent, name, owner) {}
    const char* ClassName() const override { return "TDateEdit"; }
};

// A numeric edit: right-aligned, Brazilian decimal comma, a fixed number of
// decimals shown when the value is set.
class NumEdit : public CustomEdit {
public:
    NumEdit(QWidget* parent, const QString& name, int decimals = 2, Component* owner = nullptr);
    const char* ClassName() const override { return "TNumEdit"; }
    int Decimals() const { return decimals_; }
    void SetDecimals(int d);
    // The typed value; 0 for an empty edit; raises rtl::EConvertError for text that is no number.
    double Value() const;
    void SetValue(double v);

private:
    int decimals_;
};

}  // namespace vcl
