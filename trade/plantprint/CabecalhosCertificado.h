#pragma once
// The certificate window's header blocks: the fixed data block of one page of
// a transit guide or certificate (totals, shipment data, S.I.F. numbers,
// seal, copies, observation, city and date), printed into RDprint1 below the
// body rows. They never start a page; the calling routine does.
//
// Every column is added to the window's nColunaInicial when it prints. The
// S.I.F. list moves nColunaInicial by 5 per entry and always puts it back,
// also when a read of Q_SIF or of the report fails halfway.

#include "trade/plantprint/U_CertificadoInspecao.h"

#include <functional>

namespace certificado {

// "calculo_faturamento" of ZORPA.CONFIG_ZORPA equals "METODO_C"; read anew
// at every call, a missing row counts as another value.
bool MetodoC(db::Database& base);

void ImprimeCabecalhoGuiaBervan(TF_CertificadoInspecao& janela, const Ambiente& ambiente);
void ImprimeCabecalhoGuiaGravona(TF_CertificadoInspecao& janela, const Ambiente& ambiente);
void ImprimeCabecalhoGuiaComplementar(TF_CertificadoInspecao& janela, const Ambiente& ambiente);
void ImprimeCabecalhoGuiaDravane(TF_CertificadoInspecao& janela, const Ambiente& ambiente);
void ImprimeCabecalhoCertificadoGravona(TF_CertificadoInspecao& janela, const Ambiente& ambiente);

// Pieces the family-C page procedures share with the header blocks.
namespace cabecalho {

// Two observation lines of up to 82 characters from OBSERVACAO_CERTIFICADO
// (trimmed, line breaks as blanks); empty pieces are left out.
QStringList LinhasObservacao(const QString& observacao);

// Walks Q_SIF (closed and opened again): `imprime` gets each SIF while
// `deslocamento` stands 5 columns further right for every entry before it;
// `deslocamento` is put back on every exit.
void ListaSIF(TF_CertificadoInspecao& janela, int& deslocamento, const std::function<void(const QString& sif)>& imprime);

}  // namespace cabecalho

}  // namespace certificado
