#pragma once
// The helpers every rule file of the export orders shares: running the
// catalogue's statements by name on the database's own connection (inside
// whatever transaction it holds), bind values, and the emptiness tests.

#include "db/Connection.h"
#include "db/Database.h"
#include "rtl/Variant.h"
#include "trade/exportorder/regras/Catalogo.h"

#include <QString>
#include <vector>

namespace ov::consulta {

db::BindValue B(const char* nome, const rtl::Variant& v);

// Every row of the named statement.
std::vector<std::vector<rtl::Variant>> linhas(db::Database& base, const QString& nome, const db::BindList& binds);
// Its first row; empty when none.
std::vector<rtl::Variant> linha(db::Database& base, const QString& nome, const db::BindList& binds);
// The first column of its first row, or null.
rtl::Variant primeiro(db::Database& base, const QString& nome, const db::BindList& binds);
void executa(db::Database& base, const QString& nome, db::BindList binds);

// Null, unassigned or blank text.
bool vazio(const rtl::Variant& v);
// 0 for vazio; otherwise the number (raises on text that is not one).
double numero(const rtl::Variant& v);
// 0 for null, unassigned and anything that is not a number.
double numeroOuZero(const rtl::Variant& v);
// Vazio, or a number equal to 0; text that is not a number counts as filled.
bool vazioOuZero(const rtl::Variant& v);
// Null, unassigned or equal to 0; any text must be a number (raises otherwise,
// blank text too).
bool nuloOuZero(const rtl::Variant& v);
// The text of a value; "" for null.
QString texto(const rtl::Variant& v);
// Null for null or unassigned, else the value itself.
rtl::Variant nuloSeVazio(const rtl::Variant& v);

// The inactive-party message when the party `codigo` (vazio or 0: no check)
// has no entity (`instrucaoEntidade` reads it by :codigo) or an entity the
// statement `instrucaoAtiva` (by :id_entidade) does not give as 1.
QString ChecaEntidadeAtiva(db::Database& base, const QString& instrucaoEntidade, const QString& instrucaoAtiva,
                           const rtl::Variant& codigo, const QString& mensagem);

}  // namespace ov::consulta
