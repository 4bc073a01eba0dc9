#pragma once
// The host's receivable-document printing: its slip form prepared on the open
// titles of bank collection, or its invoiced-notes window prepared on a load
// with the chosen invoices or titles, the export called with the object by
// reference, and the pages sent where the user asked. The host commits what
// the job wrote only after the pages reached a file or the queue; a preview,
// a cancelled set-up or a failure writes nothing.

#include "Certificado.h"
#include "contract/NotaFaturadaHost.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace erphost {

class HostLibrary;

struct PedidoReceber {
    double primeiroBoleto = 1;   // slips
    int banco = 0;               // slips: 0 any bank
    int romaneio = 0;            // text duplicate: the load
    QList<int> notas;            // text duplicate: invoice keys (key 0)
    QList<int> titulos;          // dot-matrix duplicate: title keys (key 2)
};

// What the window or the command line supplies: the special-conditions
// answer and the print set-up's answer (null: the defaults, confirmed).
struct DialogosReceber {
    std::function<bool(const QString& titulo, const QString& prompt, QString& valor)> inputBox;
    std::function<bool(dm::TRDprint&)> setup;
};

// One print through `lib` (loaded and synchronised).
ResultadoCertificado imprimeReceber(HostLibrary& lib, const QString& exportacao, const std::shared_ptr<db::Connection>& conn,
                                    const PedidoReceber& pedido, const SaidaCertificado& saida,
                                    const DialogosReceber& dialogos = {});

// The open titles the windows offer: key, number, customer, amount, states.
struct TituloReceber {
    int sequencial = 0;
    int nota = 0;            // invoice key (0 when none)
    int romaneio = 0;
    QString numero, cliente, vencimento, situacao, situacaoDuplicata;
    double valor = 0;
};
QList<TituloReceber> titulosAbertos(db::Connection& conn);

// erp-host run cashpatch EXPORT [--db FILE] [--first N] [--bank B] [--load R]
//     [--invoices N1,N2] [--titles T1,T2] [--out FILE | --printer]
bool ehDocumentoReceber(const QStringList& args);
int runReceber(const QStringList& args, const std::function<std::shared_ptr<db::Connection>(const QString&)>& abreSessao);

}  // namespace erphost
