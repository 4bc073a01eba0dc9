#pragma once
// Pieces the export order windows share: whether a data set is being edited,
// and a search window whose pick goes into a field of the window's record.

#include "db/DataSet.h"
#include "framework/C_PesquisaGlobal5.h"
#include "rtl/Variant.h"
#include "vcl/Control.h"

#include <QString>

namespace ov {

// In edit or insert.
bool editando(const db::DataSet& d);

// Gives `edit` the focus, opens `janela` on `sql` (the value of column
// `retorno`; the word search starts on column `padrao` with operator
// `operador`) and writes the pick into `campo` of `d`, putting it in edit
// first; false when nothing was picked.
template <class Janela>
bool PesquisaNoCampo(Janela* janela, vcl::Control* edit, const QString& sql, int retorno, int padrao, int operador,
                     db::DataSet& d, const QString& campo)
{
    if (edit->CanFocus()) edit->SetFocus();
    const rtl::Variant v = janela->Open(sql, retorno, padrao, operador, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return false;
    if (!editando(d)) d.Edit();
    d.FieldByName(campo).setValue(v);
    return true;
}

}  // namespace ov
