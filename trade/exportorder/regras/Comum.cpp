/*
 * Runs catalogue statements by name and reads their rows, and holds the tests that decide when a
 * value counts as empty or zero. linha() stops after one row, primeiro() takes the first column of
 * that row, and ChecaEntidadeAtiva() chains two primeiro() calls. An unknown statement name raises
 * in Sql() before a statement is run.
 */
#include "trade/exportorder/regras/Comum.h"

#include <exception>

namespace ov::consulta {

db::BindValue B(const char* nome, const rtl::Variant& v)
{
    return db::BindValue{QString::fromLatin1(nome), v};
}

std::vector<std::vector<rtl::Variant>> linhas(db::Database& base, const QString& nome, const db::BindList& binds)
{
    auto cursor = base.connection().openCursor(Sql(nome).texto(), binds);
    std::vector<std::vector<rtl::Variant>> r;
    std::vector<rtl::Variant> l;
    while (cursor->next(l)) r.push_back(l);
    return r;
}

std::vector<rtl::Variant> linha(db::Database& base, const QString& nome, const db::BindList& binds)
{
    auto cursor = base.connection().openCursor(Sql(nome).texto(), binds);
    std::vector<rtl::Variant> r;
    if (!cursor->next(r)) r.clear();
    return r;
}

// Null stands both for no row and for a row whose first column is null; a caller that must tell
// them apart needs linha().
rtl::Variant primeiro(db::Database& base, const QString& nome, const db::BindList& binds)
{
    const auto r = linha(base, nome, binds);
    return r.empty() ? rtl::Variant::null() : r.front();
}

void executa(db::Database& base, const QString& nome, db::BindList binds)
{
    base.connection().execute(Sql(nome).texto(), binds);
}

bool vazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toString().trimmed().isEmpty();
}

double numero(const rtl::Variant& v)
{
    return vazio(v) ? 0.0 : v.toDouble();
}

double numeroOuZero(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const std::exception&) {
        return 0;
    }
}

bool vazioOuZero(const rtl::Variant& v)
{
    if (vazio(v)) return true;
    try {
        return v.toDouble() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool nuloOuZero(const rtl::Variant& v)
{
    return v.isNullOrEmpty() || v.toDouble() == 0;
}

QString texto(const rtl::Variant& v)
{
    return v.isNullOrEmpty() ? QString() : v.toString();
}

rtl::Variant nuloSeVazio(const rtl::Variant& v)
{
    return v.isNullOrEmpty() ? rtl::Variant::null() : v;
}

QString ChecaEntidadeAtiva(db::Database& base, const QString& instrucaoEntidade, const QString& instrucaoAtiva,
                           const rtl::Variant& codigo, const QString& mensagem)
{
    if (vazio(codigo) || numero(codigo) == 0) return {};
    const rtl::Variant entidade = primeiro(base, instrucaoEntidade, {B("codigo", codigo)});
    // A party without an entity cannot be active: refused with the same message.
    if (vazio(entidade)) return mensagem;
    // numero() turns a missing row into 0, so an entity the statement does not find is refused
    // like an inactive one.
    return numero(primeiro(base, instrucaoAtiva, {B("id_entidade", entidade)})) == 1 ? QString() : mensagem;
}

}  // namespace ov::consulta
