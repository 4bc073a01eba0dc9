// ZORPA.PKG_ERRO.MENSAGEM_ERRO: the text the error window shows for a
// database error. Application errors (ORA-20000..20999) show their own text;
// key and required-column violations get a user message; anything else is
// shown as given.

#include "packages/Packages.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace hostdb::packages {

namespace {

// The message text after "ORA-nnnnn: " up to the next "ORA-" line (the
// call stack that PL/SQL appends).
QString ownText(const QString& message, qsizetype from)
{
    static const QRegularExpression nextLine(uR"(\r?\n\s*ORA-\d{5})"_s);
    const auto next = nextLine.match(message, from);
    const qsizetype end = next.hasMatch() ? next.capturedStart() : message.size();
    return message.mid(from, end - from).trimmed();
}

// The column of ORA-01400/01407: the last name of the dotted path in
// parentheses, quoted or not: ("SCHEMA"."TABLE"."COLUMN").
QString requiredColumn(const QString& text)
{
    static const QRegularExpression path(uR"(\(([^()]*\.[^()]*)\))"_s);
    QString found;
    for (auto it = path.globalMatch(text); it.hasNext();)
        found = it.next().captured(1);
    if (found.isEmpty())
        return {};
    QString column = found.split(QLatin1Char('.')).constLast().trimmed();
    column.remove(QLatin1Char('"'));
    return column;
}

}  // namespace

QString mensagemErro(const QString& message)
{
    static const QRegularExpression applicationError(uR"(ORA-20\d{3}:\s*)"_s);
    if (const auto m = applicationError.match(message); m.hasMatch())
        return ownText(message, m.capturedEnd());

    static const QRegularExpression anyError(uR"(ORA-(\d{5}):\s*)"_s);
    const auto m = anyError.match(message);
    if (!m.hasMatch())
        return message;
    switch (m.captured(1).toInt()) {
    case 1:
        return u"ATENÇÃO! Registro já cadastrado. Por favor verifique!"_s;
    case 1400:
    case 1407: {
        const QString column = requiredColumn(ownText(message, m.capturedEnd()));
        if (column.isEmpty())
            return u"ATENÇÃO! Campo obrigatório não informado. Por favor verifique!"_s;
        return u"ATENÇÃO! O campo %1 é obrigatório. Por favor verifique!"_s.arg(column);
    }
    case 2291:
        return u"ATENÇÃO! Registro relacionado não localizado. Por favor verifique!"_s;
    case 2292:
        return u"ATENÇÃO! Registro possui dependências e não pode ser excluído. Por favor verifique!"_s;
    default:
        return message;
    }
}

void registerPkgErro(db::sqlite::Catalog& catalog)
{
    catalog.addFunction(u"ZORPA.PKG_ERRO.MENSAGEM_ERRO"_s, 1,
                        [](db::sqlite::CallContext&, const std::vector<rtl::Variant>& args) {
                            if (args.empty() || args[0].isNullOrEmpty())
                                return rtl::Variant::null();
                            return rtl::Variant(mensagemErro(args[0].toString()));
                        });
}

}  // namespace hostdb::packages
