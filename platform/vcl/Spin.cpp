/*
 * Sets up a spin edit whose range starts as 0..100.
 */
#include "vcl/Spin.h"

namespace vcl {

SpinEdit::SpinEdit(QWidget* parent, const QString& name, Component* owner) : QSpinBox(parent), Control(this, owner, name)
{
    setRange(0, 100);
}

}  // namespace vcl
