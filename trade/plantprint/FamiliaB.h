#pragma once
// Family B: the older certificates and transit guides, one routine per plant
// and document, printing a product area of fixed height and a closing block
// at fixed lines (the kernel in NucleoFamiliaB.h). Each routine receives the
// address of the host's variable that holds its window, dereferenced at
// every access, and works on a copy of the window's memo.

#include "trade/plantprint/U_CertificadoInspecao.h"

#include "db/Query.h"

#include <QStringList>

namespace certificado {

// The report statement of the LintaraNorte certificate and the Quorvia
// guide: one row per product (or composition row) of each invoice of the
// orders under key 0, by invoice and product code. The Quorvia certificate's
// variant adds the rows of each invoice and the order's observation.
QStringList SqlRelatorioFamiliaB(bool quorvia = false);
// The Lintara guide's statement: one row per product of each order, every
// row carrying the load's invoice range in NOTAS.
QString SqlGuiaLintara();
void AbreRelatorioGuiaLintara(db::Query& relatorio);

void ImprimeCertificadoSanitarioLintaraNorte(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioLintara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioQuorvia(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioAvulsoQuorvia(TF_CertificadoInspecaoAvulsa** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioMorvilo(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioMorviloPara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioOrlanda(TF_CertificadoInspecao** janela, const Ambiente& ambiente);

void ImprimeGuiaTransitoQuorvia(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoLintara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoLintaraNorte(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoDrumela(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoTessaro(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoAvulsoQuorvia(TF_CertificadoInspecaoAvulsa** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoMorvilo(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoMorviloPara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);

}  // namespace certificado
