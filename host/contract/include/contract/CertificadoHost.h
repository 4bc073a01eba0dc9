#pragma once
// The host's side of a certificate print: what its certificate window does
// before it calls a plant print routine (the selected orders under key 0 of
// ZORPA.CLAUSULA_IN, the report query, the company and its parameters, the
// open report, the document number) and what it does with the pages after.

#include "contract/U_CertificadoInspecao.h"

#include <QList>
#include <QString>

namespace certificado {

// The report query of the window: one row per order and product of the
// orders under key 0 whose invoices are in situation 'G' or 'I', by
// description; NOTAS holds the load's invoice number, or its first and last
// joined by " a ".
QStringList sqlRelatorio();

// Q_SIF: the distinct inspection numbers of the selected orders' produced lots.
QStringList sqlSIF();

struct Selecao {
    QList<int> pedidos;
    int empresa = 0;
    int numeroDocumento = 0;
};

// Sets the window up for a print: fills key 0, opens the queries (the
// report on its first row, the company, its parameters, Q_Pedidos with every
// order selected in DBGrid2, the S.I.F. list), sets the load's header totals,
// clears the DIVERSOS latch, takes the first row's consignee and destination
// as the values to compare with, and opens RDprint1 on the host's form. False when the selection
// has no report row (nothing was opened).
bool PreparaImpressao(TF_CertificadoInspecao& janela, const Selecao& selecao);

// The forms the host feeds its plant documents on: continuous forms of 11
// inches, 66 lines at the window's six lines per inch (every layout's data
// block ends above line 57); RDprint1 160 columns wide at its 17 characters
// per inch, for the years of the widest forms (up to column 157) and their
// fill and validity lines (to 156); RDprint2 and the stand-alone window's
// report 136, which their layouts never pass. A routine that sets its own
// page keeps it.
constexpr int kLinhasFormulario = 66;
constexpr int kColunasRDprint1 = 160;
constexpr int kColunasRDprint2 = 136;
constexpr int kColunasAvulsa = 136;
// Gives a report the host's form and opens it (closing it first if open).
void AbreFormulario(dm::TRDprint& relatorio, int colunas);

// The family-B exports that print into the window's second report, and the
// two that print on the stand-alone window.
bool ImprimeEmRDprint2(const QString& exportacao);
bool ImprimeEmJanelaAvulsa(const QString& exportacao);
// The exports that read bLayoutAlternativo (the Nastova guide's second form).
bool UsaLayoutAlternativo(const QString& exportacao);
// Opens RDprint2 on the host's form, with room for every family-B position.
void AbreRDprint2(TF_CertificadoInspecao& janela);

// The stand-alone window: its product query over the rows the user typed
// (cached updates, so a print never writes them), and its company.
void PreparaAvulsa(TF_CertificadoInspecaoAvulsa& janela, int empresa);

// The orders the window offers: number, company, consignee.
struct PedidoDisponivel {
    int pedido = 0;
    int empresa = 0;
    QString consignatario;
    QString destino;
};
QList<PedidoDisponivel> PedidosDisponiveis(db::Database& base);

}  // namespace certificado
