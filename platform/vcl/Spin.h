#pragma once
// A whole-number spin edit: typed or stepped values are held within
// MinValue..MaxValue, as the spin edits of the windows do.

#include "vcl/Control.h"

#include <QSpinBox>

namespace vcl {

class SpinEdit : public QSpinBox, public Control {
public:
    SpinEdit(QWidget* parent, const QString& name, Component* owner = nullptr);
    const char* ClassName() const override { return "TSpinEdit"; }
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int v) { setMinimum(v); }
    void SetMaxValue(int v) { setMaximum(v); }
};

}  // namespace vcl
