#pragma once
// The boleto slip printers: one pre-printed slip page per title of the host's
// slip dataset, numbered from the dataset's first slip number. Each member
// differs only in its report settings, its layout table and whether it
// prints the observation block.
//
// The titles get their slip number and the printed state only after the
// print set-up was confirmed and the pages reached the printer, inside the
// host's transaction (no commit of our own): a cancelled set-up or a failed
// spool numbers and marks nothing.

#include "contract/U_Nota_Faturada.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace receber {

enum class Boleto { Gravona, BancoDoBrasil, Bradesco, Credinosp, Real };

// One element of a slip layout.
struct ElementoBoleto {
    int linha = 0;
    int coluna = 0;
    bool alinhadoDireita = false;   // right-aligned at `coluna`
    int fonte = -1;                 // -1: no font flags (Imp)
    std::function<QString(db::DataSet& linha, double numero)> texto;
    std::function<bool(db::DataSet& linha)> condicao;   // empty: always
};

struct LeiauteBoleto {
    // Report settings written before opening; unset: the host's value stays.
    std::optional<dm::TTamanhoFonte> fonte;
    std::optional<int> colunas;
    std::optional<int> linhas;
    std::optional<dm::TLPP> lpp;
    std::vector<ElementoBoleto> elementos;
    int linhaObservacao = 0;        // 0: no observation block
};

const LeiauteBoleto& Leiaute(Boleto membro);

// "Nota Fiscal: " + the first observation, then "/" + each further one; empty
// without rows.
QString TextoObservacaoBoleto(const QStringList& observacoes);

// Runs the whole procedure for one member on the host's dataset and report.
void ImprimeBoletos(Boleto membro, db::Query** dataset, dm::TRDprint** relatorio, db::Database& Data_Base);

inline void ImprimeBoletoGravona(db::Query** d, dm::TRDprint** r, db::Database& b) { ImprimeBoletos(Boleto::Gravona, d, r, b); }
inline void ImprimeBoletosNotaSaidaBancoDoBrasil(db::Query** d, dm::TRDprint** r, db::Database& b) { ImprimeBoletos(Boleto::BancoDoBrasil, d, r, b); }
inline void ImprimeBoletosNotaSaidaBradesco(db::Query** d, dm::TRDprint** r, db::Database& b) { ImprimeBoletos(Boleto::Bradesco, d, r, b); }
inline void ImprimeBoletosNotaSaidaCredinosp(db::Query** d, dm::TRDprint** r, db::Database& b) { ImprimeBoletos(Boleto::Credinosp, d, r, b); }
inline void ImprimeBoletosNotaSaidaReal(db::Query** d, dm::TRDprint** r, db::Database& b) { ImprimeBoletos(Boleto::Real, d, r, b); }

}  // namespace receber
