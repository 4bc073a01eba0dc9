#pragma once
// The host's certificate printing: its certificate window prepared on the
// chosen orders, the plant's export called with the window by reference, and
// the report's pages sent where the user asked (a text or PDF file, printer
// bytes, or the dot-matrix print queue). The host commits the lot marks only
// after the pages reached their place; a failure rolls them back.

#include "contract/CertificadoHost.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace erphost {

using namespace Qt::StringLiterals;

class HostLibrary;

// Where the closed report goes: a file by its extension (.pdf, .prn printer
// bytes, anything else text pages), or the dot-matrix print queue. With
// neither, the pages are only looked at: a preview prints nothing, so the
// lot marks are rolled back.
// An existing file is replaced only when the user said so.
struct SaidaCertificado {
    QString arquivo;
    bool fila = false;
    bool sobrescreve = false;
    bool visualizacao() const { return arquivo.isEmpty() && !fila; }
};

struct ResultadoCertificado {
    QString erro;              // empty on success
    QStringList avisos;        // the report's error events
    QString texto;             // the pages as text
    int linhasFormulario = 0;  // the form the printer was told (dm::linhasFormulario)
};

// The document's own values of the certificate window (series, copies,
// degrees, hour of sealing, observation, alternative layout), as a headless
// run takes them; the stand-alone window has its edits for them.
struct DadosDocumento {
    QString serie;
    int vias = 0;
    QString grau1 = u"0"_s;
    QString grau2 = u"GRAUS"_s;
    QString horaLacre;         // as typed: "hh:mm" or "hh:mm:ss"; empty for none
    QString observacao;
    bool layoutAlternativo = false;
};
// False when the hour of sealing is not a time.
bool horaLacreValida(const DadosDocumento& dados);
void aplicaDados(const DadosDocumento& dados, certificado::TF_CertificadoInspecao& janela);
void aplicaDados(const DadosDocumento& dados, certificado::TF_CertificadoInspecaoAvulsa& janela);

// Why a destination cannot be written without the user's word: an existing
// file and no leave to replace it; empty when it can.
QString recusaSobrescrita(const SaidaCertificado& saida);

// One print through `lib` (loaded and synchronised). `ajusta` may set the
// window's controls before the call.
ResultadoCertificado imprimeCertificado(HostLibrary& lib, const QString& exportacao,
                                        const std::shared_ptr<db::Connection>& conn, const certificado::Selecao& selecao,
                                        const SaidaCertificado& saida,
                                        const std::function<void(certificado::TF_CertificadoInspecao&)>& ajusta = {});

// One print on the stand-alone window: the products typed into
// ZORPA_VEN.TEMP_CERTIFICADO_AVULSA, the company's city; `ajusta` sets the
// window's edits before the call.
ResultadoCertificado imprimeCertificadoAvulso(HostLibrary& lib, const QString& exportacao,
                                              const std::shared_ptr<db::Connection>& conn, int empresa,
                                              const SaidaCertificado& saida,
                                              const std::function<void(certificado::TF_CertificadoInspecaoAvulsa&)>& ajusta = {});

// The company of the first order of a selection; 0 when it has none.
int empresaDoPedido(db::Connection& conn, int pedido);

// erp-host run tradepatch EXPORT --certificate P1[,P2...] [--db FILE]
//     [--number N] [--document 0|1|2] [--out FILE [--overwrite] | --printer]
//     [--series S] [--copies N] [--degrees V] [--degrees-unit U]
//     [--seal-time HH:MM] [--observation TEXT | --observation-file FILE]
//     [--alternative-layout]
// (a stand-alone export takes --company N, default 1, instead of the orders)
int runCertificate(const QStringList& args, const std::function<std::shared_ptr<db::Connection>(const QString&)>& abreSessao);

// The demo's certificates and guides, written under DIR/certificados.
bool tourCertificados(const std::shared_ptr<db::Connection>& conn, const QString& dbPath, const QString& outDir,
                      const std::function<void(const QString&)>& diz);

}  // namespace erphost
