#pragma once
// Enter as Tab: the keyboard rule the windows install in their form's
// OnKeyPress (with KeyPreview on). Only Enter is handled:
//   1. on a focused data grid the selected column advances, or wraps to the
//      first after the last; the key is not consumed (the grid gets it too);
//   a level grid that walks its cells on Enter (EnterAsTab) keeps the key;
//   2. otherwise the key is consumed and the focus moves to the next control
//      in tab order. The variants differ in when step 2 is skipped:
//      Memo   - the active control is of the memo family (it keeps the Enter);
//      List   - never;
//      Dialog - there is no active control; errors while the focus moves are ignored.

#include <QChar>

namespace vcl {

class Form;

enum class EnterAsTab { Memo, List, Dialog };

// Applies the rule to one key press of `form`.
void EnterAsTabKeyPress(Form& form, QChar& key, EnterAsTab variant);

// Turns on key preview and installs the rule as the form's OnKeyPress.
void installEnterAsTab(Form& form, EnterAsTab variant);

}  // namespace vcl
