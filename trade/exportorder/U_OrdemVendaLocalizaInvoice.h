#pragma once
// The advanced search of the export order list: orders, invoices or
// containers of the list's company and situation, searched by any column;
// the user picks which window opens for the chosen row, and that choice is
// remembered per user.

#include "db/Query.h"
#include "framework/C_Form5.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

namespace ov {

class TF_OrdemVendaExportacao;

class TF_OrdemVendaLocalizaInvoice : public fw::TF_Single_Form5 {
public:
    TF_OrdemVendaLocalizaInvoice(vcl::Component* owner, TF_OrdemVendaExportacao* lista);

    vcl::Panel* pnlBusca;
    vcl::Label* lblOrigem;
    vcl::ComboBox* cbOrigem;
    vcl::Label* lblCampo;
    vcl::ComboBox* cbCampo;
    vcl::Label* lblConteudo;
    vcl::Edit* edtConteudo;
    vcl::Label* lblAcao;
    vcl::ComboBox* cbAcao;
    vcl::SpeedButton* B_Confirma;
    vcl::SpeedButton* B_LocalizaBusca;
    vcl::DBGrid* DbtvPesquisa;

    db::Query Q_OrdemVenda;
    db::Query Q_Invoice;
    db::Query Q_Container;
    db::Query Q_Pesquisa;
    db::DataSource DS_Pesquisa;

    QString vOrigemVelha;
    QString vOrigemNova;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormClose(vcl::Component* Sender, vcl::TCloseAction& Action);
    void cbOrigemEnter(vcl::Component* Sender);
    void cbOrigemExit(vcl::Component* Sender);
    void edtConteudoChange(vcl::Component* Sender);
    void B_LocalizaBuscaClick(vcl::Component* Sender);
    void B_ConfirmaClick(vcl::Component* Sender);
    void DbtvPesquisaDblClick(vcl::Component* Sender);

    // Loads the chosen source into Q_Pesquisa.
    void CarregaResultado();

private:
    TF_OrdemVendaExportacao* lista_;
};

}  // namespace ov
