#pragma once
// A dot-matrix report's pages as PDF: the only rendering that needs Qt Gui,
// so it stands in a library of its own (dotmatrix_pdf) and the print rules
// that link dotmatrix stay free of it.

#include "dotmatrix/RDprint.h"

#include <QString>

namespace dm {

// A PDF of the pages in a monospace font: columns at the default pitch,
// lines at the report's lines per inch, each text at its flags' pitch; the
// page as wide as the report's columns or the farthest text, if wider.
// Written under a temporary name and renamed; raises rtl::EInOutError.
void escrevePdf(const TRDprint& relatorio, const QString& caminho);

}  // namespace dm
