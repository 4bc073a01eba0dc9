#pragma once
// Rules of the export documents and of their e-mail, called without a
// window: the statements of both windows, the check that a model's stored
// statement is one read-only query, the private working folder where each
// produced document gets a file of its own, the print log, and sending one
// document by e-mail from the user's own mailbox with the password choice
// stored sealed.

#include "trade/exportorder/regras/OrdemVendaRegras.h"

#include "db/DataSet.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace ov {

// The documents window's and the e-mail dialog's statements.
const std::vector<Instrucao>& CatalogoDocumentos();

// ---------------------------------------------------------------- documents

// A stored statement a document model runs must be one query that changes
// nothing; anything else is refused naming the model and the statement.
bool InstrucaoDeLeitura(const QString& sql);
void ConfereInstrucaoDoModelo(const QString& sql, const QString& modelo, const QString& instrucao);

// A file name stored in the database reduced to a safe base name (no folder,
// no leading dot, no control or path characters); `padrao` when nothing is left.
QString NomeArquivoSeguro(const QString& guardado, const QString& padrao);

// The window's private working folder (mode 0700 under the system temp
// folder), removed with it; every document gets a folder of its own inside,
// so two documents never share a file and the file keeps a readable name.
class PastaDocumentos {
public:
    PastaDocumentos();
    QString caminho() const;
    // A new, empty place for a file named `nome` (already reduced to a safe name).
    QString novoArquivo(const QString& nome);
    // Writes the bytes there (mode 0600) and gives the path.
    QString grava(const QString& nome, const QByteArray& dados);

private:
    std::unique_ptr<QTemporaryDir> dir_;
    int contador_ = 0;
};

// One row of the print log for the invoice ('I' printed, 'E' e-mailed); no commit.
void GravaLogImpressao(db::Database& base, double idInvoice, const QString& formaEnvio);

// ---------------------------------------------------------------- e-mail

// What the password dialog gave back.
struct SenhaInformada {
    bool confirmou = false;
    QString senha;
    bool gravar = false;
};
// Asks for the password: the sender's address, the remembered password (empty
// when none) and whether it was remembered.
using PedeSenha = std::function<SenhaInformada(const QString& email, const QString& lembrada, bool gravar)>;

struct EmailDocumento {
    QString destinatario;
    QString assunto;
    QString corpo;
    QString arquivo;
};

// Sends the document from the mailbox of the row of Q_Dados_Empresa (company
// mail server, the user's employee entity): asks for the password when the
// server needs authentication, sends, and after a successful send stores the
// password choice (sealed, or cleared when not to be remembered). False on
// any failure (`motivo` says which), with nothing stored.
bool EnviaEmailDocumento(db::Database& base, db::DataSet& dadosEmpresa, const EmailDocumento& email,
                         const PedeSenha& pedeSenha, QString* motivo = nullptr);

}  // namespace ov
