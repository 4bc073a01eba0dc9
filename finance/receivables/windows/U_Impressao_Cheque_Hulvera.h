#pragma once
// The cheque printing window: bank, agency and account, the numbering range,
// the work list of cheque movements of the account, and the print run with
// its faces, backs, copies; plus the add, payee and copy-number dialogs.

#include "db/DataSource.h"
#include "db/Query.h"
#include "dotmatrix/RDprint.h"
#include "dotmatrix/Sinks.h"
#include "finance/receivables/ImpressaoCheque.h"
#include "framework/legacy/C_Filter.h"
#include "framework/legacy/C_Form.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <functional>
#include <memory>

namespace receber {

class TF_Impressao_Cheque_Hulvera : public fw::TF_Single_Form {
public:
    TF_Impressao_Cheque_Hulvera(vcl::Component* owner, db::Database& base);
    ~TF_Impressao_Cheque_Hulvera() override;

    ImpressaoChequeHulvera Cheque;
    db::DataSource DS_Work_Cheque;
    dm::TRDprint RDprint1{66, 80, dm::TLPP::Seis, dm::TTamanhoFonte::S10cpp};
    // Where the copies' text goes; null: the configured dot-matrix queue.
    dm::RawPrinterSink* PortaImpressora = nullptr;

    vcl::Edit* DevudeSpinEdit1;   // bank
    vcl::Edit* Edit1;             // agency
    vcl::Edit* DevudeSpinEdit2;   // account
    vcl::SpeedButton* b_conta;
    vcl::SpeedButton* SpeedButton3;
    vcl::SpeedButton* SpeedButton4;
    vcl::Edit* E_NomeBanco;
    vcl::Edit* E_NomeAgencia;
    vcl::Edit* E_NomeConta;
    vcl::GroupBox* GroupBox1;
    vcl::Edit* E_Inicial;
    vcl::Edit* E_Final;
    vcl::SpeedButton* b_executa;
    vcl::DBGrid* DBGrid1;
    vcl::Edit* E_ValorTotal;
    vcl::SpeedButton* b_adiciona;
    vcl::SpeedButton* b_modifica;
    vcl::SpeedButton* b_exclui;
    vcl::SpeedButton* B_Print;
    vcl::SpeedButton* b_verso;
    vcl::SpeedButton* SpeedButton1;
    vcl::SpeedButton* b_relacao;
    vcl::SpeedButton* SpeedButton2;
    vcl::SpeedButton* B_selecionar;
    vcl::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;

    void DevudeSpinEdit1Exit(vcl::Component* Sender);
    void Edit1Exit(vcl::Component* Sender);
    void DevudeSpinEdit2Exit(vcl::Component* Sender);
    void b_executaClick(vcl::Component* Sender);
    void b_adicionaClick(vcl::Component* Sender);
    void b_modificaClick(vcl::Component* Sender);
    void b_excluiClick(vcl::Component* Sender);
    void B_PrintClick(vcl::Component* Sender);
    void b_versoClick(vcl::Component* Sender);
    void SpeedButton1Click(vcl::Component* Sender);
    void b_relacaoClick(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);
    void B_selecionarClick(vcl::Component* Sender);
    void b_contaClick(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void SpeedButton4Click(vcl::Component* Sender);
    void DBGrid1DblClick(vcl::Component* Sender);

    // Both rely on the window's print settings; the run calls them.
    bool Imprime_Cheque();
    void Impressao_Verso();

    // The texts of the last issued-cheque list and receipts made (tests).
    QStringList UltimaRelacao;
    QStringList UltimosRecibos;

    // Rule 4: the action buttons follow the list; the total is queried again.
    void AtualizaBotoes();

private:
    int inteiro(vcl::Edit* e) const;
    void erro(const QString& mensagem, vcl::Control* foco);
    bool pergunta(const QString& texto);
    void mostraEstado();
    void imprimeCopias(const QStringList& linhas);
    std::vector<vcl::SpeedButton*> acoes_;
};

class TF_Impressao_Cheque_Adiciona_Hulvera : public fw::TF_Single_Form {
public:
    TF_Impressao_Cheque_Adiciona_Hulvera(vcl::Component* owner, TF_Impressao_Cheque_Hulvera& janela);
    ~TF_Impressao_Cheque_Adiciona_Hulvera() override;

    vcl::RadioGroup* DevudeRadioGroup1;
    vcl::DateEdit* DateEdit1;
    vcl::DateEdit* DateEdit2;
    vcl::SpeedButton* b_executa;
    vcl::SpeedButton* b_cancela;
    vcl::DBGrid* DBGrid1;
    db::Query Query1;
    db::DataSource DataSource1;

    void DevudeRadioGroup1Click(vcl::Component* Sender);
    void b_executaClick(vcl::Component* Sender);
    void B_SairClick(vcl::Component* Sender);
    void b_cancelaClick(vcl::Component* Sender);
    void DBGrid1DblClick(vcl::Component* Sender);
    void Query1FilterRecord(db::DataSet& DataSet, bool& Accept);

private:
    TF_Impressao_Cheque_Hulvera& janela_;
};

// The payee of the current work row ("Modificar Cheque").
class TF_Impressao_Cheque_Modifica_Hulvera : public fw::TFilter {
public:
    TF_Impressao_Cheque_Modifica_Hulvera(vcl::Component* owner, TF_Impressao_Cheque_Hulvera& janela);
    vcl::Edit* E_Documento;
    vcl::Edit* E_Valor;
    vcl::Edit* E_Nominal;
    vcl::Label *Label1, *Label2, *Label3;
    void Carrega();
    void B_OKClick(vcl::Component* Sender);

private:
    TF_Impressao_Cheque_Hulvera& janela_;
};

// The number of the first copy.
class TF_Impressao_Cheque_Hulvera_Numero : public fw::TFilter {
public:
    explicit TF_Impressao_Cheque_Hulvera_Numero(vcl::Component* owner);
    vcl::Edit* E_Copia;
    vcl::Label* Label1;
    void B_OKClick(vcl::Component* Sender);
};

extern TF_Impressao_Cheque_Hulvera* F_Impressao_Cheque_Hulvera;

}  // namespace receber
