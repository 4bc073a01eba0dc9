/*
 * Creates, opens and fills the host's database, which is either one SQLite file or a PostgreSQL
 * server, told apart by the form of the path. Opening registers the schemas and package functions
 * first, then makes the schema if it is missing by running the SQL scripts embedded as Qt
 * resources. Each script is read whole, cut into statements and executed one statement at a time,
 * inside a transaction held by the caller. On a server the native functions and the workstation
 * role follow the tables, because they refer to them. Demo data, the session hand-over and the
 * role secret are written later through a connection that is already open.
 */
#include "hostdb/HostDb.h"

#include "packages/Packages.h"
#include "db/Transaction.h"
#include "db/pg/PgConnection.h"

#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <mutex>

using namespace Qt::StringLiterals;

namespace hostdb {

namespace {

// Collects the .sql files of one resource folder in name order, and that order is the order of
// execution. The names are compared as text, so 10_x.sql runs before 2_x.sql; number prefixes need
// leading zeros. A folder that does not exist gives an empty list, not an error.
QStringList scripts(const QString& folder)
{
    QDir dir(u":/hostdb/"_s + folder);
    QStringList files;
    for (const QString& name : dir.entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Reads a whole script as UTF-8. A file that cannot be opened raises an error, since skipping it
// would leave a partly built schema.
QString readScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::EDatabaseError(u"Script não encontrado: %1"_s.arg(path));
    return QString::fromUtf8(f.readAll());
}

// Runs the files in the order given and stops at the first exception. It opens no transaction of
// its own; the callers hold one around the whole set.
void runScripts(db::Connection& conn, const QStringList& files)
{
    for (const QString& file : files)
        runScript(conn, readScript(file));
}

// Tells whether a statement is a procedural block, whose inner semicolons must not end it. Leading
// blanks and comments are skipped, then BEGIN or DECLARE must stand as a whole word. Text that
// starts with CREATE does not match, whatever its body contains.
bool startsBlock(const QString& statement)
{
    static const QRegularExpression block(
        uR"(^(\s|--[^\n]*\n|/\*.*?\*/)*(BEGIN|DECLARE)\b)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return block.match(statement).hasMatch();
}

// True when the text holds nothing but blanks and comments (no statement).
bool onlyCommentsOrBlanks(const QString& text)
{
    // Walks the text by position, jumping over a whole comment at a time; the first other
    // character settles the answer.
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            // The position stays on the line end itself, which the next turn skips as a blank. A
            // comment with no line end after it runs to the end of the text, so nothing else can
            // follow.
            i = text.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                return true;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            // The search starts after the two opening characters, so the star of the opening is
            // not taken for the star of the closing.
            i = text.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                return true;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// Updates the row and inserts it only when the update touched none. Both statements are given the
// same bindings, so they must use the same parameter names.
void upsert(db::Connection& conn, const QString& update, const QString& insert, db::BindList params)
{
    if (conn.execute(update, params) == 0)
        conn.execute(insert, params);
}

}  // namespace

// Registers the schema names and the package functions with the process-wide SQLite support, once
// however many databases are opened. The functions here that open a database or depend on the
// packages call it first, so callers need not.
void registerPackages()
{
    static std::once_flag once;
    // Threads arriving together wait until the first has finished, so none goes on with a
    // half-filled catalogue. If a registration throws, the flag stays unset and the next call
    // starts again.
    std::call_once(once, [] {
        // Every schema of the host's database; one SQLite file holds them all.
        db::registerSchemas({u"ZORPA"_s, u"ZORPA_FIN"_s, u"ZORPA_FIS"_s,
                             u"ZORPA_VEN"_s, u"ZORPA_MAT"_s, u"ZORPA_PCP"_s,
                             u"ZORPA_GER"_s, u"ZORPA_PEC"_s, u"ZORPA_COOP"_s,
                             u"ZORPA_FRO"_s, u"ZORPA_RH"_s});
        // Taken by reference, because the registrations must land in the shared catalogue and not
        // in a copy.
        auto& catalog = db::sqlite::catalog();
        packages::registerPkgZorpa(catalog);
        packages::registerPkgErro(catalog);
        packages::registerPermissaoEmpresa(catalog);
        packages::registerPkgInconsistenciaContabil(catalog);
        packages::registerRoleCheck(catalog);
        packages::registerPkgNotaSaida(catalog);
        packages::registerFuncoesCheque(catalog);
        packages::registerPkgOrdemVenda(catalog);
        packages::registerPkgOrdemPagamento(catalog);
        packages::registerPkgCreditoIdentificado(catalog);
        packages::registerPkgEtiquetas(catalog);
        packages::registerPkgContainer(catalog);
        packages::registerPkgOrdemCompra(catalog);
        packages::registerPkgInvoice(catalog);
    });
}

// The scripts that build the tables; they have to run before those of demoFiles, which fill them.
QStringList schemaFiles() { return scripts(u"schema"_s); }
QStringList demoFiles() { return scripts(u"demo"_s); }

// Cuts a script into statements at each semicolon that is outside quotes, comments and blocks. For
// a first line "A; BEGIN x; y; END;", then a line "/", then "B;", the result is "A", "BEGIN x; y;
// END;" and "B": plain statements lose their semicolon, a block keeps all of its own.
QStringList splitScript(const QString& text)
{
    QStringList statements;
    QString current;
    // Ends the statement collected so far. Pieces made only of blanks or comments are dropped, as
    // there would be nothing to execute; a comment in front of a real statement stays part of its
    // text.
    auto flush = [&] {
        if (!onlyCommentsOrBlanks(current))
            statements << current.trimmed();
        current.clear();
    };

    // The states below outlive a line, because quotes, comments and blocks may all span several.
    // At most one of them is set at a time.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inBlock = false;
    bool inComment = false;   // inside /* */, which may span lines
    bool inQuote = false;     // inside '...', which may span lines
    for (const QString& rawLine : lines) {
        // The file is read without line-end translation, so a script saved with CR LF keeps its CR
        // here. Removing it keeps it out of literals that run over several lines.
        const QString line = rawLine.endsWith(QLatin1Char('\r')) ? rawLine.chopped(1) : rawLine;
        if (inBlock) {
            // Inside a block the lines are copied as they stand, without following quotes or
            // comments, so a line holding only a slash ends the block wherever it appears.
            if (line.trimmed() == QLatin1String("/")) {
                flush();
                inBlock = false;
            } else {
                current += line + QLatin1Char('\n');
            }
            continue;
        }
        // Within a comment or a literal such a line is ordinary text and must be kept. Elsewhere
        // it is skipped without ending anything: outside a block only a semicolon closes a
        // statement, so "A", "/" and "B;" on three lines give one statement.
        if (!inComment && !inQuote && line.trimmed() == QLatin1String("/"))
            continue;   // a stray terminator after a ';'

        // The order of the tests matters: an open comment or literal is dealt with before any
        // character is looked at as the start of something new.
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (inComment) {
                current += c;
                // Both closing characters are consumed together, or the slash left over could be
                // read as the start of another comment.
                if (c == QLatin1Char('*') && i + 1 < line.size() && line[i + 1] == QLatin1Char('/')) {
                    current += line[++i];
                    inComment = false;
                }
                continue;
            }
            // Semicolons and comment marks within a literal are plain text, so 'a;b--c' passes
            // through whole.
            if (inQuote) {
                current += c;
                // For 'it''s' the second quote closes the literal and the third opens it again at
                // once, so the state is right for the letters that follow.
                if (c == QLatin1Char('\''))
                    inQuote = false;   // a doubled quote re-enters on the next character
                continue;
            }
            if (c == QLatin1Char('\'')) {
                inQuote = true;
                current += c;
            } else if (c == QLatin1Char('-') && i + 1 < line.size() && line[i + 1] == QLatin1Char('-')) {
                // The rest of the line is copied without being examined, so a quote or a semicolon
                // in the remark changes no state. The line end added after the loop is what closes
                // the remark in the rebuilt text.
                current += line.mid(i);
                break;
            } else if (c == QLatin1Char('/') && i + 1 < line.size() && line[i + 1] == QLatin1Char('*')) {
                current += QLatin1String("/*");
                ++i;
                inComment = true;
            } else if (c == QLatin1Char(';')) {
                // The check is made at the first semicolon, when the opening word has been
                // collected for certain. What is left of this line joins the block unexamined, and
                // the following lines go through the block branch above.
                if (startsBlock(current)) {
                    // a block keeps its inner ';' and ends at a "/" line
                    current += line.mid(i) + QLatin1Char('\n');
                    inBlock = true;
                    break;
                }
                // The semicolon itself is not added, so the statement goes to the database without
                // it.
                flush();
            } else {
                current += c;
            }
        }
        // Gives back the line end that the split removed, which literals and "--" remarks depend
        // on. When a block has just begun, its line end was already added with the rest of the
        // line.
        if (!inBlock)
            current += QLatin1Char('\n');
    }
    // Picks up a last statement without a semicolon, or a block whose closing slash line never
    // came before the end of the text.
    flush();
    return statements;
}

// Executes the statements in order and stops at the first failure. It starts no transaction, so
// what ran before a failure is for the caller's transaction to settle.
void runScript(db::Connection& conn, const QString& text)
{
    for (const QString& statement : splitScript(text)) {
        db::BindList none;
        try {
            conn.execute(statement, none);
        } catch (const db::EDBEngineError& e) {
            // The start of the statement, at most 200 characters, is added to the message, since
            // the error alone would not tell which part of a long script failed. The code is
            // passed on unchanged, so handlers that test it still work.
            throw db::EDBEngineError(e.message() + u"\n"_s + statement.left(200), e.code());
        }
    }
}

std::shared_ptr<db::Connection> createDatabase(const QString& path)
{
    return createDatabase(path, {});
}

// Makes a new database and builds its schema. A file that already holds data is refused, while a
// missing or zero-length one is accepted, the same test by which openDatabase decides to call
// this.
std::shared_ptr<db::Connection> createDatabase(const QString& path, const db::ConnectParams& extra)
{
    // Comes before the connection is opened, so the schema names the scripts use are known by the
    // time they run.
    registerPackages();
    if (path != QLatin1String(":memory:")) {
        const QFileInfo info(path);
        if (info.exists() && info.size() > 0)
            throw db::EDatabaseError(u"O arquivo %1 já contém um banco de dados."_s.arg(path));
    }
    // The path is put in last and replaces any SERVER NAME the caller passed in the extra
    // parameters.
    db::ConnectParams params = extra;
    params.insert(u"SERVER NAME"_s, path);
    auto conn = db::openConnection(params);
    // One transaction spans all the schema scripts, and the commit is reached only when every one
    // of them has run.
    db::TransactionGuard transacao(*conn);
    runScripts(*conn, schemaFiles());
    transacao.commit();
    return conn;
}

bool isServerDatabase(const QString& path)
{
    return db::pg::isServerName(path);
}

// Gives the database's name in a form another program can be handed. A file path is made absolute,
// so it no longer depends on the current directory. A server address loses its password:
// user:word@host becomes user@host.
QString serverName(const QString& path)
{
    if (!isServerDatabase(path)) return QFileInfo(path).absoluteFilePath();
    // a password written into the address stays out of what is handed over
    static const QRegularExpression password(uR"(^(postgres(?:ql)?://[^:@/?]*):[^@/?]*@)"_s, QRegularExpression::CaseInsensitiveOption);
    // An address without a password is returned unchanged. A colon before a port does not match,
    // because the pattern needs an @ after it with no slash or question mark between.
    QString name = path;
    name.replace(password, u"\\1@"_s);
    return name;
}

namespace {

// The stored code a server keeps for itself where a statement calls it row by
// row (the program's catalogue serves the calls whose arguments are values).
const char* const kServerStoredCode = R"SQL(
CREATE OR REPLACE FUNCTION zorpa_fro.descricao_equipamento(codigo numeric) RETURNS varchar LANGUAGE sql STABLE AS
$$ SELECT descricao FROM zorpa_fro.equipamento WHERE codigo_equipamento = codigo $$;
CREATE OR REPLACE FUNCTION zorpa_fin.valor_indice(indice numeric, data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT m.valor FROM zorpa_fin.movimento_indice m WHERE m.codigo_indice = indice
     AND m.data = (SELECT max(x.data) FROM zorpa_fin.movimento_indice x WHERE x.codigo_indice = indice AND x.data <= date_trunc('day', valor_indice.data)) $$;
-- The session's user (erp.user) restricted to the companies listed for it; none listed: every company.
CREATE OR REPLACE FUNCTION zorpa.permissao_empresa(empresa numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN empresa IS NULL THEN 0
     WHEN NOT EXISTS (SELECT 1 FROM zorpa.usuario_empresa u WHERE u.login = upper(trim(current_setting('erp.user', true)))) THEN 1
     WHEN EXISTS (SELECT 1 FROM zorpa.usuario_empresa u WHERE u.login = upper(trim(current_setting('erp.user', true)))
                  AND u.codigo_empresa = empresa) THEN 1
     ELSE 0 END $$;
CREATE OR REPLACE FUNCTION zorpa.pkg_zorpa__get_empresa() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT nullif(current_setting('erp.pkg_zorpa.empresa', true), '')::numeric $$;
CREATE OR REPLACE FUNCTION zorpa.pkg_zorpa__get_no_insert() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT u.no_insert FROM zorpa.usuario u WHERE u.login = upper(trim(current_setting('erp.user', true))) $$;
CREATE OR REPLACE FUNCTION zorpa.pkg_zorpa__get_no_update() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT u.no_update FROM zorpa.usuario u WHERE u.login = upper(trim(current_setting('erp.user', true))) $$;
CREATE OR REPLACE FUNCTION zorpa.pkg_zorpa__get_no_delete() RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT u.no_delete FROM zorpa.usuario u WHERE u.login = upper(trim(current_setting('erp.user', true))) $$;
-- A payable title's payee: the supplier's name, else the customer's.
CREATE OR REPLACE FUNCTION zorpa_fin.descricao_titulo(titulo numeric) RETURNS varchar LANGUAGE sql STABLE AS
$$ SELECT coalesce(f.razao_social, c.razao_social) FROM zorpa_fin.titulo_pagar t
     LEFT JOIN zorpa_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
     LEFT JOIN zorpa_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
    WHERE t.sequencial_titulo_pagar = titulo $$;
-- The titles a bank movement pays, "ESPECIE-NUMERO" joined by ", ".
CREATE OR REPLACE FUNCTION zorpa_fin.f_titulos_pagos_cheque(movimento numeric) RETURNS varchar LANGUAGE sql STABLE AS
$$ SELECT string_agg(coalesce(trim(e.codigo_especie::text), '') || '-' || coalesce(trim(t.numero_titulo::text), ''), ', '
                     ORDER BY p.sequencial_pagamento_titulo)
     FROM zorpa_fin.pagamento_titulo p
     JOIN zorpa_fin.titulo_pagar t ON t.sequencial_titulo_pagar = p.sequencial_titulo_pagar
     LEFT JOIN zorpa_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
    WHERE p.sequencial_movimento_bancario = movimento $$;
CREATE OR REPLACE FUNCTION zorpa_fin.descricao_titulo_receber(titulo numeric) RETURNS varchar LANGUAGE sql STABLE AS
$$ SELECT erp_ora.ora_text(c.codigo_cliente) || ' - ' || c.razao_social FROM zorpa_fin.titulo_receber t, zorpa_fin.cliente c
    WHERE c.codigo_cliente = t.codigo_cliente AND t.sequencial_titulo_receber = titulo $$;
CREATE OR REPLACE FUNCTION zorpa_fis.pkg_conta_contabil__possui_filhos(conta numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT count(*)::numeric FROM zorpa_fis.conta_contabil WHERE codigo_conta_pai = conta $$;
-- The company's current billing date; none: "no data found", as the package's SELECT INTO.
CREATE OR REPLACE FUNCTION zorpa_ven.pkg_nota_saida__data_faturamento(empresa numeric) RETURNS timestamp LANGUAGE plpgsql STABLE AS
$$ DECLARE d timestamp;
   BEGIN
     SELECT data_faturamento INTO d FROM zorpa_ven.parametro_faturamento WHERE codigo_empresa = empresa;
     IF NOT FOUND THEN RAISE EXCEPTION 'ORA-01403: dados não encontrados'; END IF;
     RETURN d;
   END $$;
-- A box's gross weight: net weight plus the packaging of every piece.
CREATE OR REPLACE FUNCTION zorpa_ven.peso_bruto_produto(produto numeric, peso numeric, pecas numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT peso + coalesce(pecas, 0) * coalesce((SELECT coalesce(p.tara_embalagem, 0) FROM zorpa_ven.produto p
                                                 WHERE p.sequencial_produto = produto), 0) $$;
-- A sales order's outgoing invoice numbers, joined by commas.
CREATE OR REPLACE FUNCTION zorpa_ven.notas_pedido(pedido numeric) RETURNS varchar LANGUAGE sql STABLE AS
$$ SELECT string_agg(erp_ora.ora_text(n.nota_saida), ',' ORDER BY n.nota_saida)
     FROM (SELECT DISTINCT nota_saida FROM zorpa_mat.nota_saida WHERE sequencial_pedido = pedido AND nota_saida IS NOT NULL) n $$;
-- What was paid of a payable title: its payments' net values, 0 without any.
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_pagar__valor_pago(titulo numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN titulo IS NULL THEN NULL
              ELSE coalesce((SELECT sum(valor_liquido) FROM zorpa_fin.pagamento_titulo WHERE sequencial_titulo_pagar = titulo), 0) END $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_recebimento_fatura__valor_recebimento_moeda(recebimento numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT valor_moeda FROM zorpa_fin.recebimento_fatura WHERE id_recebimento_fatura = recebimento $$;
-- A receivable title's or a post-dated cheque's open value, its fine and
-- interest when paid after its due date (0 when it is not open), and the
-- value brought up to date (a title's own VALOR_ATUALIZADO when set).
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_receber__valor_aberto(p_titulo numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT coalesce((SELECT CASE WHEN t.data_baixa IS NULL THEN t.valor - coalesce(t.valor_recebido, 0)
                                 - coalesce((SELECT sum(r.valor_bruto) FROM zorpa_fin.recebimento_titulo r
                                              WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber), 0) ELSE 0 END
                      FROM zorpa_fin.titulo_receber t WHERE t.sequencial_titulo_receber = p_titulo), 0) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_receber__encargo(p_titulo numeric, p_data timestamp, p_multa boolean) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT coalesce((SELECT CASE WHEN p_multa THEN coalesce(t.multa, 0) ELSE coalesce(t.juros, 0) END
                      FROM zorpa_fin.titulo_receber t
                     WHERE t.sequencial_titulo_receber = p_titulo AND date_trunc('day', p_data) > date_trunc('day', t.data_vencimento)
                       AND zorpa_fin.pkg_titulo_receber__valor_aberto(p_titulo, p_data) > 0), 0) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_receber__valor_multa(p_titulo numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT zorpa_fin.pkg_titulo_receber__encargo(p_titulo, p_data, true) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_receber__valor_mora(p_titulo numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT zorpa_fin.pkg_titulo_receber__encargo(p_titulo, p_data, false) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_titulo_receber__valor_atualizado(p_titulo numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN a.aberto <= 0 THEN 0
               ELSE coalesce((SELECT t.valor_atualizado FROM zorpa_fin.titulo_receber t WHERE t.sequencial_titulo_receber = p_titulo),
                             a.aberto + zorpa_fin.pkg_titulo_receber__encargo(p_titulo, p_data, true)
                                      + zorpa_fin.pkg_titulo_receber__encargo(p_titulo, p_data, false)) END
     FROM (SELECT zorpa_fin.pkg_titulo_receber__valor_aberto(p_titulo, p_data) aberto) a $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_cheque_pre__valor_aberto(p_cheque numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT coalesce((SELECT CASE WHEN c.data_baixa IS NULL THEN c.valor - coalesce(c.valor_baixado, 0)
                                 - coalesce((SELECT sum(m.valor_bruto) FROM zorpa_fin.movimento_cheque_pre m
                                              WHERE m.sequencial_cheque_pre = c.sequencial_cheque_pre), 0) ELSE 0 END
                      FROM zorpa_fin.cheque_pre c WHERE c.sequencial_cheque_pre = p_cheque), 0) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_cheque_pre__valor_atualizado(p_cheque numeric, p_data timestamp) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN a.aberto <= 0 THEN 0
               ELSE a.aberto + coalesce((SELECT coalesce(c.juros, 0) FROM zorpa_fin.cheque_pre c
                                          WHERE c.sequencial_cheque_pre = p_cheque
                                            AND date_trunc('day', p_data) > date_trunc('day', c.vencimento)), 0) END
     FROM (SELECT zorpa_fin.pkg_cheque_pre__valor_aberto(p_cheque, p_data) aberto) a $$;
-- Exchange contract balances, in cents rounded half away from zero: the
-- contract's amount, an invoice's value in the sale currency (the stored one,
-- else its containers' lines), each less what the other movements linked.
CREATE OR REPLACE FUNCTION zorpa_fin.valor_invoice_moeda_venda(p_invoice numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT coalesce((SELECT i.valor_moeda_venda FROM zorpa_ven.invoice i WHERE i.id_invoice = p_invoice),
                   (SELECT sum(cp.quantidade * cp.valor) FROM zorpa_ven.container c, zorpa_ven.container_produto cp
                     WHERE c.id_invoice = p_invoice AND cp.id_container = c.id_container), 0) $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_movimento_contrato_cambio__retorna_saldo_contrato(p_movimento numeric, p_contrato numeric)
RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT round(coalesce(c.valor_contrato, 0), 2)
          - round(coalesce((SELECT sum(m.valor) FROM zorpa_fin.movimento_contrato_cambio m WHERE m.id_contrato_cambio = p_contrato
                                AND m.id_movimento_contrato_cambio <> coalesce(p_movimento, -1)), 0), 2)
     FROM zorpa_fin.contrato_cambio c WHERE c.id_contrato_cambio = p_contrato $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_movimento_contrato_cambio__retorna_saldo_invoice_financ(p_movimento numeric, p_invoice numeric, p_data timestamp)
RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN p_invoice IS NOT NULL THEN
            round(zorpa_fin.valor_invoice_moeda_venda(p_invoice), 2)
            - round(coalesce((SELECT sum(m.valor) FROM zorpa_fin.movimento_contrato_cambio m WHERE m.id_invoice = p_invoice
                                 AND m.id_movimento_contrato_cambio <> coalesce(p_movimento, -1)), 0), 2) END $$;
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_movimento_contrato_cambio__retorna_saldo_aplicacao(p_invoice numeric)
RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN p_invoice IS NOT NULL THEN
            round(zorpa_fin.valor_invoice_moeda_venda(p_invoice), 2)
            - round(coalesce((SELECT sum(m.valor) FROM zorpa_fin.movimento_contrato_cambio m WHERE m.id_invoice = p_invoice), 0), 2) END $$;
-- 1 when the order's company validates pre-payment at invoicing, else 0.
CREATE OR REPLACE FUNCTION zorpa_ven.pkg_ordem_venda__valida_pre_pagto_faturamento(p_ordem numeric) RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN (SELECT p.valida_pre_pagto_faturamento FROM zorpa_ven.ordem_venda o, zorpa_ven.parametro_exportacao p
                      WHERE o.id_ordem_venda = p_ordem AND p.codigo_empresa = o.codigo_empresa LIMIT 1) = 1 THEN 1 ELSE 0 END $$;
-- A currency's quotation in the national one at a date (the latest up to it),
-- and the factor from one currency to another, as the workstation computes it.
CREATE OR REPLACE FUNCTION zorpa_fin.cotacao_moeda(p_indice numeric, p_data timestamp) RETURNS double precision LANGUAGE plpgsql STABLE AS
$$ DECLARE v numeric;
   BEGIN
     IF p_indice IS NULL OR p_indice = (SELECT moeda_nacional FROM zorpa.config_zorpa LIMIT 1) THEN RETURN 1; END IF;
     SELECT q.valor INTO v FROM zorpa_fin.cotacao_indice q WHERE q.codigo_indice = p_indice
        AND q.data = (SELECT max(x.data) FROM zorpa_fin.cotacao_indice x WHERE x.codigo_indice = p_indice AND x.data <= p_data);
     IF v IS NULL THEN RAISE EXCEPTION 'ORA-20001: Cotação inexistente para a moeda %.', erp_ora.ora_text(p_indice); END IF;
     RETURN v;
   END $$;
CREATE OR REPLACE FUNCTION zorpa_fin.conversao_moedas(p_de numeric, p_para numeric, p_data timestamp, p_valor numeric)
RETURNS double precision LANGUAGE sql STABLE AS
$$ SELECT CASE WHEN p_de = p_para THEN 1
               ELSE zorpa_fin.cotacao_moeda(p_de, p_data) / zorpa_fin.cotacao_moeda(p_para, p_data) END $$;
-- An incoming invoice's cost on an account shared in equal parts among the
-- export invoices it serves, in cents rounded half away from zero; the
-- greatest key takes what the rounding leaves.
CREATE OR REPLACE FUNCTION zorpa_ven.pkg_invoice__rateio_despesas_invoice(p_invoice numeric, p_conta numeric, p_nota numeric)
RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT (CASE WHEN k.ultima = p_invoice THEN k.total - k.parte * (k.n - 1) ELSE k.parte END) / 100.0
     FROM (SELECT t.total, t.n, t.ultima, sign(t.total) * floor((2 * abs(t.total) + t.n) / (2 * t.n)) parte
             FROM (SELECT round(c.valor * 100) total,
                          (SELECT count(*) FROM zorpa_mat.nota_entrada_invoice x WHERE x.sequencial_nota_entrada = p_nota) n,
                          (SELECT max(x.id_invoice) FROM zorpa_mat.nota_entrada_invoice x WHERE x.sequencial_nota_entrada = p_nota) ultima
                     FROM zorpa_mat.nota_entrada_custo c, zorpa_mat.nota_entrada_invoice ni
                    WHERE c.sequencial_nota_entrada = p_nota AND c.codigo_conta_contabil = p_conta
                      AND ni.sequencial_nota_entrada = c.sequencial_nota_entrada AND ni.id_invoice = p_invoice
                      AND c.valor IS NOT NULL LIMIT 1) t) k $$;
-- A due date on a Saturday or Sunday moves to the Monday after.
CREATE OR REPLACE FUNCTION zorpa_fin.pkg_financeiro__vencimento_prorrogado(empresa numeric, data timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', data) + CASE extract(isodow FROM data) WHEN 6 THEN 2 WHEN 7 THEN 1 ELSE 0 END * interval '1 day' $$;
)SQL";

// The role the libraries' session set-up takes (SET ROLE ... IDENTIFIED BY):
// a role of the server named after the database, the schema's creator a
// member of it, with the rights on the host's schemas a workstation needs.
// Made with the schema, or when missing. %1: the role; %2: whether the
// schema was made now.
const char* const kServerRole = R"SQL(
DO $$
DECLARE
  r text := lower('%1') || '@' || current_database();
  s text;
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) AND NOT %2 THEN
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', r);
  END IF;
  EXECUTE format('GRANT %I TO %I', r, session_user);
  FOR s IN SELECT nspname FROM pg_namespace WHERE nspname LIKE 'zorpa%' LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', s, r);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO %I', s, r);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO %I', s, r);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO %I', s, r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I', s, r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %I', s, r);
  END LOOP;
END $$;
)SQL";

}  // namespace

// Opens the database, making the schema when there is none, and reports through created, which may
// be null, whether it did so. For a server the test is whether a known table exists; for a file it
// is whether the file exists and has any content.
std::shared_ptr<db::Connection> openDatabase(const QString& path, const db::ConnectParams& extra, bool* created)
{
    registerPackages();
    // Set at the start, so the caller's flag has a defined value on the paths that make nothing.
    if (created) *created = false;
    db::ConnectParams params = extra;
    params.insert(u"SERVER NAME"_s, path);
    if (isServerDatabase(path)) {
        auto conn = db::openConnection(params);
        // Null when the connection is of another class; the native PostgreSQL steps below are then
        // left out and only the ordinary scripts run.
        auto* server = dynamic_cast<db::pg::PgConnection*>(conn.get());
        // Asks for no rows, so it tests only that the table can be queried, and an existing but
        // empty table counts as a schema.
        const auto hasSchema = [&] {
            try {
                conn->openCursor(u"SELECT 1 FROM ZORPA_FIS.EMPRESA WHERE 1 = 0"_s, {});
                return true;
            } catch (const db::EDBEngineError& e) {
                // Only this code is read as the table being absent. Other errors go on to the
                // caller, so that a failed connection, say, is not mistaken for an empty server
                // and answered by building a schema.
                if (e.code() != 942) throw;
                return false;
            }
        };
        // Fills the two places of the role script. With true the grants are made even if the role
        // exists, because the new schema's tables need them; with false an existing role ends the
        // script at once.
        const auto role = [](bool made) { return QString::fromUtf8(kServerRole).arg(kDefaultRole, made ? u"true"_s : u"false"_s); };
        bool made = false;
        if (!hasSchema()) {
            // Workstations starting on an empty server at once: one makes the
            // schema, the others wait for it and find it made.
            db::TransactionGuard transacao(*conn);
            // The lock lasts until the transaction ends, so it has to be taken inside one. The
            // number is only a key, but every workstation must use the same one or they would not
            // wait for each other.
            if (server) server->executeNative(u"SELECT pg_advisory_xact_lock(4406)"_s);
            // Asked again under the lock: a workstation that waited here finds the tables another
            // has just committed and must not run the scripts a second time.
            if (!hasSchema()) {
                // The order counts. The SQL functions name tables that must exist when they are
                // created, and the role script's grants on all tables and functions reach only
                // those present at that moment.
                runScripts(*conn, schemaFiles());
                if (server) {
                    server->executeNative(QString::fromUtf8(kServerStoredCode));
                    server->executeNative(role(true));
                }
                made = true;
            }
            // Also reached when another workstation made the schema; ending the transaction is
            // what releases the lock to the next one waiting.
            transacao.commit();
        }
        if (created) *created = made;
        // A schema made just now already has its functions and role, so the refresh below is only
        // for one that was found in place.
        if (made) return conn;
        if (server) {
            // Replacing the functions at each opening brings an older database up to the
            // definitions of this program. The role script comes second and is not run if the
            // first step fails; an EDatabaseError from either does not stop the opening.
            try {
                server->executeNative(QString::fromUtf8(kServerStoredCode));
                server->executeNative(role(false));
            } catch (const db::EDatabaseError&) {
                // another workstation replacing the same functions at this moment: theirs serve
            }
        }
        return conn;
    }
    // From here the path names a file or the in-memory database. A file with content is opened as
    // it is, without testing for the schema.
    const QFileInfo info(path);
    if (path == QLatin1String(":memory:") || !info.exists() || info.size() == 0) {
        if (created) *created = true;
        return createDatabase(path, extra);
    }
    return db::openConnection(params);
}

// Large objects of the demo (document models, pictures) live as files named
// "<SCHEMA>.<TABLE>.<COLUMN>.<KEY COLUMN>=<key>.<ext>" under demo/blob and are
// written into the row the scripts inserted.
void loadDemoBlobs(db::Connection& conn)
{
    // The file name carries the whole target of the update. S.T.C.K=12.png gives table S.T, column
    // C, key column K and key 12, hence UPDATE S.T SET C = :dados WHERE K = :chave. The key may
    // hold digits only.
    static const QRegularExpression nome(uR"(^(\w+\.\w+)\.(\w+)\.(\w+)=(\d+)\.\w+$)"_s);
    QDirIterator it(u":/hostdb/demo/blob"_s);
    QStringList arquivos;
    while (it.hasNext())
        arquivos << it.next();
    // The iterator promises no order; sorting makes each load write the files in the same
    // sequence.
    arquivos.sort();
    for (const QString& caminho : arquivos) {
        const auto m = nome.match(QFileInfo(caminho).fileName());
        // A misnamed file stops the load, because skipping it would leave a row without its
        // picture or document unnoticed.
        if (!m.hasMatch())
            throw std::runtime_error("demo blob with an unexpected name: " + caminho.toStdString());
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        // Only the content and the key can be bound. Table and column names have to be put into
        // the statement text, and the pattern limits them to letters, digits and underscores.
        db::BindList binds{{u"dados"_s, rtl::Variant::fromBytes(f.readAll())}, {u"chave"_s, m.captured(4).toDouble()}};
        conn.execute(u"UPDATE %1 SET %2 = :dados WHERE %3 = :chave"_s.arg(m.captured(1), m.captured(2), m.captured(3)),
                     binds);
    }
}

// Fills a schema that must already exist. The scripts go first because the large objects are
// written by UPDATE, which needs the rows in place. Rows and objects share one transaction, so
// they are committed together.
void loadDemoData(db::Connection& conn)
{
    registerPackages();
    db::TransactionGuard transacao(conn);
    runScripts(conn, demoFiles());
    loadDemoBlobs(conn);
    transacao.commit();
}

// Stores the connection parameters in the session table, one row per parameter, numbered in
// N_VALUE. A second call overwrites the rows of the same names; rows whose names are not in params
// stay as they are.
void writeSessionHandOver(db::Connection& conn, const QMap<QString, QString>& params)
{
    // These come first and in this order, whatever the map's own order; the others follow sorted
    // by key. With AAA, PASSWORD and SERVER NAME given, SERVER NAME gets 1, PASSWORD 2 and AAA 3.
    static const QStringList usual = {u"SERVER NAME"_s, u"USER NAME"_s,
                                      u"PASSWORD"_s, u"DEFAULT COMPANY"_s,
                                      u"LANGUAGE"_s};
    QStringList names;
    // A usual name missing from params gets no row and takes no number, so the numbering has no
    // gaps.
    for (const QString& name : usual)
        if (params.contains(name))
            names << name;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (!usual.contains(it.key()))
            names << it.key();

    int order = 0;
    for (const QString& name : names) {
        // The prefix keeps these names apart from other entries of the table. The value is bound
        // as secret for every parameter, not only for the password.
        upsert(conn,
               u"UPDATE ZORPA.ZORPA_SESSION SET C_VALUE = :valor, N_VALUE = :ordem WHERE NAME = :nome"_s,
               u"INSERT INTO ZORPA.ZORPA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:nome, :valor, :ordem)"_s,
               {db::BindValue{u"nome"_s, u"*BDE*"_s + name},
                db::BindValue{u"valor"_s, params.value(name), db::FieldType::Unknown,
                              db::ParamDirection::Input, /*secret=*/true},
                db::BindValue{u"ordem"_s, ++order}});
    }
}

// Sets the secret of a role where the kind of database keeps it: on a server as the password of
// the role itself, in a file as a digest in SENHA_ROLE.
void setRoleSecret(db::Connection& conn, const QString& secret, const QString& role)
{
    registerPackages();
    // The server branch returns before the table is touched, so no digest row is written there.
    // The role name is trimmed but keeps its case, unlike the upper-case key used for a file.
    if (auto* server = dynamic_cast<db::pg::PgConnection*>(&conn)) {
        server->setRolePassword(role.trimmed(), secret);
        return;
    }
    // Only the salt, the iteration count and the hash go into the table, the two byte values as
    // hex text; the secret itself is not stored. All three are replaced together, since a hash can
    // be checked only with the salt and count it was made with.
    const packages::RoleDigest d = packages::digestRoleSecret(secret);
    upsert(conn,
           u"UPDATE ZORPA.SENHA_ROLE SET SALT = :salt, ITERACOES = :iteracoes, HASH_SENHA = :hash "
                          "WHERE ROLE_NAME = :role"_s,
           u"INSERT INTO ZORPA.SENHA_ROLE (ROLE_NAME, SALT, ITERACOES, HASH_SENHA) "
                          "VALUES (:role, :salt, :iteracoes, :hash)"_s,
           {db::BindValue{u"role"_s, role.trimmed().toUpper()},
            db::BindValue{u"salt"_s, QString::fromLatin1(d.salt.toHex())},
            db::BindValue{u"iteracoes"_s, d.iterations},
            db::BindValue{u"hash"_s, QString::fromLatin1(d.hash.toHex())}});
}

}  // namespace hostdb
