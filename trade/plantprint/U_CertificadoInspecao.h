#pragma once
// What the library supplies for the host's certificate window: the DIVERSOS
// decision, the line-break removal of observation slices and the statement
// that records on the produced lots which document covered them; plus the
// surroundings every plant print routine runs in.

#include "contract/U_CertificadoInspecao.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace certificado {

// Where a print routine runs: the library's database "Data_Base" (the host's
// session), the workstation clock and the error box.
struct Ambiente {
    db::Database& Data_Base;
    std::function<rtl::TDateTime()> agora = [] { return rtl::Now(); };
    // Shows an error box with one OK button.
    std::function<void(const QString& mensagem)> mensagemErro;

    rtl::TDateTime hoje() const { return rtl::DateOf(agora()); }
};

// SELECT <coluna> FROM ZORPA.CONFIG_ZORPA; null without a row.
rtl::Variant RetornaConfiguracao(db::Database& base, const QString& coluna);

// Decides once per print whether consignee and destination print as
// "DIVERSOS"; refreshes the current values on every call.
void VerificaDiversos(TF_CertificadoInspecao& janela, db::Database& base);

// Every CR and LF replaced by one blank; length unchanged.
QString RemoveQuebraLinha(const QString& texto);

// The lot-marking statement.
struct MarcacaoLotes {
    enum Forma { PorPedidoProduto, PorSelecao };
    Forma forma = PorPedidoProduto;
    QString tagSelecao;      // program tag after the SELECT of line 2, e.g. "/*PRG# 6111*/"; empty for none
    QString tagUpdate;       // program tag after the UPDATE of line 15
    int sequencialPedido = 0;
    int sequencialProduto = 0;
    QString tipoDocumento;   // "C" or "G"
    int numeroDocumento = 0;
};
// The block's lines, one statement line each.
QStringList linhasMarcaLotes(const MarcacaoLotes& m);
// Runs the block on its own query of Data_Base: no result, no commit.
void MarcaLotesDocumento(db::Database& base, const MarcacaoLotes& m);

// The document letter of the radio group "Documentos".
QString LetraDocumento(const TF_CertificadoInspecao& janela);

// Text helpers of the fixed-column forms.
QString AlinhaDireita(const QString& texto, int largura);
QString ReplicaCaracter(QChar caracter, int quantidade);
QString NomeMes(int mes);
// Widened to `largura` by doubling blanks from left to right; a longer text
// is cut, a text without blanks stays as it is.
QString JustificaTexto(const QString& texto, int largura);
// The lines trimmed and joined by one blank.
QString TextoEmLinhaUnica(const QString& texto);

}  // namespace certificado
