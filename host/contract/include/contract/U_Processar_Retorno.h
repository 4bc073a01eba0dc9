#pragma once
// The host's payment-return window: the user picks the bank and the return
// file; the bank's reader export (named in ZORPA_FIN.BANCO) fills Q_Retorno
// with one classified row per returned item, as pending cached inserts that
// the host settles. The readers reach the members below by name.

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"

#include <functional>

class TF_Processar_Retorno : public vcl::Form {
public:
    TF_Processar_Retorno(vcl::Component* owner, db::Database& database);
    const char* ClassName() const override { return "TF_Processar_Retorno"; }

    vcl::Label* Label1;            // "Banco"
    vcl::ComboBox* CB_Banco;       // the banks that have a reader
    vcl::Label* Label2;            // "Arquivo"
    vcl::Edit* Edit2;              // path of the return file
    vcl::SpeedButton* b_arquivo;   // opens OpenDialog1
    vcl::Label* Label8;            // kind of return read
    vcl::SpeedButton* b_le;        // "&Ler Arquivo": calls the bank's reader
    vcl::SpeedButton* b_processa;  // "&Processa Retorno", disabled until a reading ends normally
    vcl::DBGrid* DBGrid1;          // Q_Retorno
    vcl::DBGrid* DBGrid2;          // Q_Ocorrencias
    TOpenDialog* OpenDialog1;

    db::Query Q_Banco;             // the banks and their reader exports
    db::Query Q_Retorno;           // the result: a one-row template from DUAL
    db::UpdateSQL Upd_Retorno;     // no statements: the rows stay in the cache
    db::DataSource DS_Retorno;
    db::Query Q_Ocorrencias;       // the bank's texts of IR1 to IR5 of the current row
    db::DataSource DS_Ocorrencias;
    db::Query Q_LocalizaPagamento; // an item of a payment modality
    int nTipoRetorno = 0;          // 0 payment confirmation, 1 scheduling or consistency

    // The reader export of the chosen bank ("" when none is chosen, or the
    // entry is not a bank's row).
    QString ExportRetorno() const;
    // Host side: runs the reader export named ("" for an entry the host
    // added); set by the host program.
    std::function<void(const QString& exportacao)> OnLeRetorno;

    static QStringList sqlRetorno();
    // The rows of Q_Retorno as text, one line each (headless runs, tests).
    QStringList Linhas();

    void b_arquivoClick(vcl::Component* Sender);
    void b_leClick(vcl::Component* Sender);
};
