#pragma once
// Copies chosen items of another export order into the order open in the
// order window: pick the source order, tick its items, "Copiar". The copy is
// the database package's, fed through key 1 of the key list.

#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "vcl/Builder.h"
#include "vcl/LevelGrid.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacaoDetalhe;

class TF_OrdemVendaExportacaoCopia : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoCopia(vcl::Component* owner, TF_OrdemVendaExportacaoDetalhe* detalhe, db::Query& ordem);

    vcl::Edit* edtOrdemVenda;
    vcl::SpeedButton* btnOrdem_Venda;
    vcl::Label* lblDescricaoOrdem;
    vcl::LevelGrid* grdItens;
    vcl::SpeedButton* b_SelecionarTodosEtqOV;
    vcl::SpeedButton* b_DesmarcarTodosEtqOv;
    vcl::SpeedButton* b_InverterSelecaoEtqOV;
    db::Query qryOrdemVendas;
    db::UpdateSQL updOrdemVendas;
    db::DataSource dsOrdemVendas;

    void edtOrdemVendaExit(vcl::Component* Sender);
    void btnOrdem_VendaClick(vcl::Component* Sender);
    void edtOrdemVendaKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_SelecionarTodosEtqOVClick(vcl::Component* Sender);
    void b_DesmarcarTodosEtqOvClick(vcl::Component* Sender);
    void b_InverterSelecaoEtqOVClick(vcl::Component* Sender);
    void CopiarClick(vcl::Component* Sender);
    void SairClick(vcl::Component* Sender);

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void marca(Marca m);
    void limpa();
    TF_OrdemVendaExportacaoDetalhe* detalhe_;
    db::Query& ordem_;
};

}  // namespace ov
