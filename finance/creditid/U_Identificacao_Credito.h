#pragma once
// The credit identification list: the bank credits of one account (or every
// account) of a company in a period, by state, coloured by state; a manual
// credit is created, a credit opened in the detail window, a pending credit
// without links reversed and a reversal undone.

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/legacy/C_EntryGrid2.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QPointer>

class TF_Identificacao_Credito_Detalhe;

class TF_Identificacao_Credito : public fw::TF_EntryGrid2 {
public:
    explicit TF_Identificacao_Credito(vcl::Component* owner);

    // ---- filter panel
    vcl::Panel* Panel1;
    vcl::Label* Label1;
    vcl::DBLookupComboBox* DBLookupComboBox1;
    vcl::Label* Label2;
    vcl::Edit* Edit2;
    vcl::SpeedButton* b_Conta;
    vcl::Label* lbNomeConta;
    vcl::Label* lbBanco;
    vcl::Label* lbAgencia;
    vcl::Label* Label3;
    vcl::DateEdit* cxDateEdit1;
    vcl::Label* Label4;
    vcl::DateEdit* cxDateEdit2;
    vcl::CheckBox* cbPendentes;
    vcl::CheckBox* cbIdentificados;
    vcl::CheckBox* cbEstornados;
    vcl::Button* b_executa;
    vcl::Button* bEstornar;
    vcl::Button* btnPorTitulo;
    // ---- the list
    vcl::DBGrid* DBGrid1;

    db::Query Q_Empresa;
    db::DataSource DS_Empresa;
    db::Query Q_Identificao_Credito;
    db::UpdateSQL UpdateSQL1;
    db::DataSource DataSource1;

    int64_t sequencial_conta_corrente = -1;
    int64_t indice_conta = 0;
    rtl::Variant v_sequencialConta;   // the account picked in the look-up; null when typed
    QString new_value;                // the account text at its last check
    bool pEstornar = true;
    int plano_contas_unificado = 0;
    TF_Identificacao_Credito_Detalhe* F_Identificacao_Credito_Detalhe = nullptr;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void Edit2Exit(vcl::Component* Sender);
    void Edit2KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
    void b_ContaClick(vcl::Component* Sender);
    void btnPorTituloClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void b_executaClick(vcl::Component* Sender);
    void cbEstadoClick(vcl::Component* Sender);
    void bEstornarClick(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void DataSource1DataChange(db::DataSource& Sender, db::Field* Field);

    int64_t CodigoEmpresa() const;
    // Reruns the list and goes back to the credit of `chave` when it is listed.
    void Reabre(int64_t chave = 0);

private:
    bool ContaValida();
};

extern QPointer<TF_Identificacao_Credito> F_Identificacao_Credito;

// The export's body: creates the list window and hands it to the launcher.
void ExibeIdentificacaoCredito(bool Modal);
