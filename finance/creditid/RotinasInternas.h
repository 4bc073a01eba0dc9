#pragma once
// The helpers the money moves of credit identification share: short reads
// and writes on the connection, the credit locked for a move, its totals,
// the identification date and the checks of a settlement slot's account.
// Only the rule files of creditid_core include this.

#include "finance/creditid/RotinasCredito.h"

#include <optional>
#include <vector>

namespace creditid::interno {

using Linha = std::vector<rtl::Variant>;

db::BindValue b(const char* nome, const rtl::Variant& v);
std::optional<Linha> linha(db::Connection& conn, const QString& sql, const db::BindList& p);
rtl::Variant valor(db::Connection& conn, const QString& sql, const db::BindList& p);
Centavos somaCentavos(db::Connection& conn, const QString& sql, const db::BindList& p);
double num(const rtl::Variant& v);
int64_t executa(db::Connection& conn, const QString& sql, db::BindList p);
int64_t proximo(db::Connection& conn, const QString& sequencia);

// The credit as a move sees it, its row locked for the rest of the transaction.
struct Credito {
    int64_t id = 0;
    Centavos valor = 0;
    rtl::Variant movimento, tipoBaixa, movimentoDevolucao, dataIdentificacao;
    double data = 0;
    int64_t empresa = 0, conta = 0, indice = 0;
};

// Refuses a reversed credit or one of a company the user may not see.
Credito travaCredito(db::Connection& conn, int64_t id);
TotaisCredito totais(db::Connection& conn, int64_t id, Centavos valorCredito, const rtl::Variant& movimento);
void verificaLimite(db::Connection& conn, const Credito& c, Centavos extra);
void dataIdentificacao(db::Connection& conn, const Credito& c);
// The code of the account numbered `numero` after the checks of a slot: last level, active.
rtl::Variant contaDoSlot(db::Connection& conn, const rtl::Variant& numero, int64_t empresa, const QString& nome);
void recusaNegativos(std::initializer_list<Centavos> valores);
// REC_ACRESCIMO1..REC_DESCONTO2, then the eight switches, of the company.
std::optional<Linha> parametros(db::Connection& conn, int64_t empresa);
bool liga(const rtl::Variant& v);

}  // namespace creditid::interno
