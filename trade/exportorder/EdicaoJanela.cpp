/*
 * Holds the state test that PesquisaNoCampo makes before calling Edit.
 */
#include "trade/exportorder/EdicaoJanela.h"

namespace ov {

bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

}  // namespace ov
