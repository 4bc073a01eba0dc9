#pragma once
// Column widths of the trade windows' grids: a title is never cut.

namespace vcl {
class DBGrid;
}

namespace ov {

// Widens every column whose title does not fit (bold header text, margins and
// the sort arrow); wider columns keep their width.
void AjustaLarguraTitulos(vcl::DBGrid& grade);

}  // namespace ov
