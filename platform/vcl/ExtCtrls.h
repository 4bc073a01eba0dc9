#pragma once
// Panels, bevels, speed buttons, radio groups and the timer.

#include "vcl/Control.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

class QRadioButton;

class QGridLayout;

namespace vcl {

class Panel : public QFrame, public Control {
public:
    Panel(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TPanel"; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& c) { caption_ = c; }

private:
    QString caption_;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

class Bevel : public QFrame, public Control {
public:
    Bevel(QWidget* parent, const QString& name, TBevelShape shape = bsBottomLine, Component* owner = nullptr);
    const char* ClassName() const override { return "TBevel"; }
    void SetShape(TBevelShape shape);
};

// A flat button that never takes the focus, so the focused edit keeps it
// while the button's handler runs.
class SpeedButton : public QToolButton, public Control {
public:
    SpeedButton(QWidget* parent, const QString& name, const QString& caption = {}, Component* owner = nullptr);
    const char* ClassName() const override { return "TSpeedButton"; }
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    // The picture, at the left of the caption (under it the caption would not
    // fit a tool bar's 26-pixel buttons); a button without a caption shows
    // the picture alone.
    void SetGlyph(const QIcon& glyph);
};

// Radio buttons in a box with one chosen item. OnClick runs whenever the
// chosen item changes, by the user or by code.
class CustomRadioGroup : public QGroupBox, public Control {
public:
    CustomRadioGroup(QWidget* parent, const QString& name, Component* owner);
    const char* ClassName() const override { return "TCustomRadioGroup"; }
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int n);
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The radio button of an item (tests click it).
    QRadioButton* Buttons(int index) const;
    void SetReadOnly(bool r);
    bool ReadOnly() const { return readOnly_; }

protected:
    virtual void itemChosenBy(Origin origin);

private:
    void rebuild();
    QStringList items_;
    int columns_ = 1;
    bool readOnly_ = false;
    bool rebuilding_ = false;
    QButtonGroup group_;
    QGridLayout* grid_ = nullptr;
};

class RadioGroup : public CustomRadioGroup {
public:
    RadioGroup(QWidget* parent, const QString& name, Component* owner = nullptr) : CustomRadioGroup(parent, name, owner) {}
    const char* ClassName() const override { return "TRadioGroup"; }
};

// Fires OnTimer every Interval milliseconds while enabled (enabled from
// creation, as the original's).
class Timer : public QObject, public Component {
public:
    Timer(Component* owner, const QString& name, int interval = 1000);
    const char* ClassName() const override { return "TTimer"; }
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    NotifyEvent OnTimer;

private:
    void update();
    QTimer timer_;
    int interval_;
    bool enabled_ = true;
};

}  // namespace vcl
