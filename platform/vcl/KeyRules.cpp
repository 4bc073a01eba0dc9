#include "vcl/KeyRules.h"

#include "vcl/DBGrids.h"
#include "vcl/Events.h"
#include "vcl/Form.h"
#include "vcl/LevelGrid.h"
#include "vcl/StdCtrls.h"

namespace vcl {

void EnterAsTabKeyPress(Form& form, QChar& key, EnterAsTab variant)
{
    if (key != QChar(CHAR_ENTER)) return;
    Control* active = form.ActiveControl();
    // On a plain data grid Enter walks the columns and still reaches the grid.
    if (auto* grid = dynamic_cast<DBGrid*>(active); grid && grid->Kind() == GridKind::Grid) {
        if (grid->SelectedIndex() < grid->FieldCount() - 1)
            grid->SetSelectedIndex(grid->SelectedIndex() + 1);
        else
            grid->SetSelectedIndex(0);
        return;
    }
    // A level grid that walks its own cells on Enter keeps the key.
    if (auto* grid = dynamic_cast<LevelGrid*>(active); grid && grid->EnterAsTab()) return;
    switch (variant) {
    case EnterAsTab::Memo:
        if (dynamic_cast<CustomMemo*>(active)) return;
        break;
    case EnterAsTab::List:
        break;
    case EnterAsTab::Dialog:
        if (!active) return;
        break;
    }
    key = QChar(0);
    if (variant != EnterAsTab::Dialog) {
        form.SelectNext(TabDirection::Forward);
        return;
    }
    try {
        form.SelectNext(TabDirection::Forward);
    } catch (...) {
        // The dialog rule moves on whatever the control thought of it.
    }
}

void installEnterAsTab(Form& form, EnterAsTab variant)
{
    form.KeyPreview = true;
    Form* f = &form;
    form.OnKeyPress = [f, variant](Component*, QChar& key) { EnterAsTabKeyPress(*f, key, variant); };
}

}  // namespace vcl
