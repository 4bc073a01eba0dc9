#pragma once
// The host's return processing: its return window handed, by reference, to
// the reader export of the bank, headless (erp-host run ... --file F prints
// the rows) or on a display (the window, where the user picks the bank and
// the file and reads it).

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TF_Processar_Retorno;

namespace db {
class Connection;
}

namespace erphost {

class HostLibrary;

struct ResultadoRetorno {
    QString erro;          // empty on success
    QStringList linhas;    // the header and one line per row of Q_Retorno, then each row's
                           // occurrence texts, or what the reading found when nothing
    int quantidade = 0;    // rows of Q_Retorno
    QString legenda;       // Label8
    int tipoRetorno = 0;   // nTipoRetorno
    bool processa = false; // b_processa enabled
};

// "Ocorrências da linha ID: ..." for each row of the window's result whose
// codes the bank's occurrence list names, as the list shows them when the
// row is current; the result left on its first row.
QStringList ocorrenciasDasLinhas(TF_Processar_Retorno& janela);

// Runs `exportacao` of `lib` (loaded and synchronised) on `arquivo`.
ResultadoRetorno leRetorno(HostLibrary& lib, const QString& exportacao, const std::shared_ptr<db::Connection>& conn,
                           const QString& arquivo);

// The return window, modal, on the bank whose reader is `exportacao`.
void abreJanelaRetorno(HostLibrary& lib, const std::shared_ptr<db::Connection>& conn, const QString& exportacao);

}  // namespace erphost
