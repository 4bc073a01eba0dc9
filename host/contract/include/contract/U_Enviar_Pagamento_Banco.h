#pragma once
// The host's send-payment window and its password dialog: the objects the
// payment-file writers receive by reference. The window holds the payment
// to send and the queries the writers re-parameterise; the dialog holds the
// file dialog, the CPF/CNPJ checks and the counters of the run.

#include "contract/CheckCGC.h"
#include "contract/CheckCPF.h"
#include "db/DataSource.h"
#include "db/Query.h"
#include "vcl/Form.h"

#include <QMap>
#include <QString>
#include <functional>

namespace db { class Database; }
namespace vcl { class Button; class DBGrid; class Label; }

using namespace Qt::StringLiterals;

// A file dialog as the writers use it: FileName in, Execute, FileName out.
// OnExecute stands in for the desktop's dialog (tests, headless runs): it
// gets the dialog, may change FileName, and answers whether the user chose.
class TOpenDialog : public vcl::Component {
public:
    explicit TOpenDialog(vcl::Component* owner, const QString& name = u"OpenDialog1"_s);
    const char* ClassName() const override { return "TOpenDialog"; }

    QString FileName;
    QString DefaultExt;     // added to a chosen name that has no extension
    QString InitialDir;
    QString Filter;
    QString Title;
    bool ParaGravar = false;   // the file is to be written: "Salvar", asking before replacing one

    // True when the user chose a file (FileName holds it).
    bool Execute();
    std::function<bool(TOpenDialog&)> OnExecute;
    // The desktop's file dialog on FileName, InitialDir, Filter and Title.
    bool ExecuteDesktop();
};

// Shown, the window lists the payments (company, date, bank, state and the
// file of the last send); the host wires B_Enviar to its sending of the
// selected one.
class TF_Enviar_Pagamento_Banco : public vcl::Form {
public:
    // The queries run on the host's database.
    TF_Enviar_Pagamento_Banco(vcl::Component* owner, db::Database& database);
    const char* ClassName() const override { return "TF_Enviar_Pagamento_Banco"; }

    db::Query Q_Pagamentos;   // the list
    db::DataSource DS_Pagamentos;
    vcl::Label* L_Pagamentos;
    vcl::DBGrid* G_Pagamentos;
    vcl::Button* B_Enviar;
    vcl::Button* B_Fechar;
    void B_FecharClick(vcl::Component* Sender);
    // The payment the list is on; 0 when it is empty.
    int PagamentoSelecionado() const;
    // Opens the list again, staying on `sequencial` when it is still there.
    void AtualizaLista(int sequencial = 0);
    // "Arquivo": where the file of the last send is, when it stands in the
    // account's remittance folder under the name registered; else that name.
    void Q_PagamentosCalcFields(db::DataSet& DataSet);

    db::Query Q_Pagamento;   // the payment to send (a row of ZORPA_FIN.V_PAGAMENTO_ELETRONICO)
    db::Query Q_Parametro;   // the electronic-payment parameters of its account
    db::Query Q_Arquivo;     // its items; text in SQL_Arquivo
    db::Query Q_Remessa;     // the next file number of a payment date
    db::Query Q_Lote;        // its batches
    db::Query Q_Titulo;      // not used by the writers
    // Items of a payment: an outer select over an inline view aliased V with
    // no WHERE of its own, so that a writer can append one per batch. Items
    // come in the order of their keys.
    QString SQL_Arquivo;

    // Host side, before a writer runs: positions Q_Pagamento on the payment,
    // opens Q_Parametro for its account and fills SQL_Arquivo. False when no
    // such payment exists.
    bool AbrePagamento(int sequencialPagamento);
    // The export of the writer the payment's bank names.
    QString ExportRemessa() const;

    static QStringList sqlArquivo();

private:
    QMap<QString, QStringList> pastas_;   // the files of each remittance folder, read once per listing
};

class TF_Enviar_Pagamento_Banco_Senha : public vcl::Form {
public:
    TF_Enviar_Pagamento_Banco_Senha(vcl::Component* owner, db::Database& database);
    const char* ClassName() const override { return "TF_Enviar_Pagamento_Banco_Senha"; }

    TOpenDialog* OpenDialog1;   // default extension "REM"
    TCheckCGC* CheckCGC1;
    TCheckCPF* CheckCPF1;
    db::Query Q_Banco;          // not used by the writers

    // The counters of a run, left as the last run set them.
    double ValorTotalGerado = 0;
    double ValorTotalPagar = 0;
    double QtdeRegistrosControle = 0;
    double QtdeRegistros = 0;
};
