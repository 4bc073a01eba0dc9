#pragma once
// The duplicates of the host's invoiced-notes window: the text-file duplicate
// (35-line records with printer escape codes, sent raw to the printer) and
// the dot-matrix duplicate with special conditions (one report per title).
// A title is marked printed ('G' to 'I') only after its print reached the
// printer: a failed spool or a cancelled set-up marks nothing.

#include "contract/U_Nota_Faturada.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace receber {

// One duplicate record of the text file: 35 lines, the first the condensed
// escape (ESC SI). `linhasExtenso` are the three amount-in-words lines.
struct DadosDuplicataTexto {
    QString dataEmissao;
    double notaSaida = 0;
    double valor = 0;
    QString numeroTitulo;
    QString dataVencimento;
    QString razaoSocial, endereco, descricao, uf, cep, cgc, inscricaoEstadual;
    QString linhaExtenso1, linhaExtenso2, linhaExtenso3;
};
QStringList RegistroDuplicataTexto(const DadosDuplicataTexto& d);

// The amount in words cut into the three lines of each layout.
struct LinhasExtenso {
    QString valorExtenso, linha1, linha2, linha3;
};
LinhasExtenso ExtensoDuplicataTexto(const QString& extenso);     // 90/90/90
LinhasExtenso ExtensoDuplicataMatricial(const QString& extenso); // stars, 43/43/43

// The special-conditions line from the input box's answer.
QString CondicoesEspeciais(const QString& resposta);

void ImprimeDuplicataQuorvia(TF_Nota_Faturada** form, db::Database& Data_Base, dm::RawPrinterSink& porta);
void ImprimeDuplicataDrumela(TF_Nota_Faturada** form, db::Database& Data_Base);

// The title statement of the dot-matrix duplicate (titles under key 2).
QStringList SqlTitulosDrumela();

}  // namespace receber
