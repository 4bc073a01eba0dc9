#pragma once
// The free-text addresses of the order (importer, notify party, consignee),
// shown one group at a time from the order window's address buttons.

#include "framework/C_Form5.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoComplemento : public fw::TF_Single_Form5 {
public:
    TF_OrdemVendaExportacaoComplemento(vcl::Component* owner, db::DataSource& ordem);

    vcl::GroupBox* GroupBox1;   // "Endereço Notificado"
    vcl::DBMemo* DBMemoNotificado;
    vcl::GroupBox* GroupBox2;   // "Endereço Importador"
    vcl::DBMemo* DBMemoImportador;
    vcl::GroupBox* GroupBox3;   // "Endereço Consignatário"
    vcl::DBMemo* DBMemoConsignatario;

    // Shows only `grupo`, the window as tall as it plus 65.
    void MostraGrupo(vcl::GroupBox* grupo);
};

}  // namespace ov
