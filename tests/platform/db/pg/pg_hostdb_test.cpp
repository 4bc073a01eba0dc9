// The host's schema, its session-scoped tables and the demo data on the server.

#include "pg_cluster.h"
#include "hostdb/HostDb.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString first(db::Connection& c, const QString& sql)
{
    auto cur = c.openCursor(sql, {});
    std::vector<rtl::Variant> row;
    return cur->next(row) ? row[0].toString() : u"<no row>"_s;
}

TEST(PgHostDatabase, SchemaAndDemoLoadOnceAndTheNameHandedOverHasNoPassword)
{
    pgtest::TestDatabase database;
    bool created = false;
    auto conn = hostdb::openDatabase(database.uri(), {{u"USER NAME"_s, u"DEMO"_s}}, &created);
    EXPECT_TRUE(created);
    hostdb::loadDemoData(*conn);
    EXPECT_NE(first(*conn, u"select count(*) from zorpa_fis.empresa"_s), "0");
    // a demo date written as a day number reads back as that date
    EXPECT_EQ(first(*conn, u"select to_char(data_criacao, 'DD/MM/YYYY') from zorpa_ven.ordem_venda where id_ordem_venda = 901"_s), "09/12/2025");

    auto again = hostdb::openDatabase(database.uri(), {}, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(hostdb::serverName(u"postgresql://erp:segredo@db.local/erp?sslmode=require"_s), "postgresql://erp@db.local/erp?sslmode=require");
    EXPECT_EQ(hostdb::serverName(database.uri()), database.uri());
}

// Rows as text, or the error's ORA code.
QString rows(db::Connection& c, const QString& sql)
{
    try {
        auto cur = c.openCursor(sql, {});
        QStringList out;
        std::vector<rtl::Variant> row;
        while (cur->next(row)) {
            QStringList cells;
            // a date as its day number: SQLite gives a function's date so
            for (const rtl::Variant& v : row) cells << (v.type() == rtl::VarType::Date ? QString::number(v.toDouble()) : v.toString());
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    } catch (const db::EDBEngineError& e) {
        return u"ORA-%1"_s.arg(e.code());
    }
}

// The host's stored code the server keeps for itself, called row by row with
// columns as arguments: the same rows as the workstation's own on SQLite.
TEST(PgHostDatabase, ServerStoredCodeGivesTheWorkstationsRows)
{
    pgtest::TestDatabase database;
    const db::ConnectParams user{{u"USER NAME"_s, u"DEMO"_s}};
    auto server = hostdb::openDatabase(database.uri(), user);
    auto embedded = hostdb::createDatabase(u":memory:"_s, user);
    for (auto* c : {server.get(), embedded.get()}) {
        hostdb::loadDemoData(*c);
        db::BindList company{db::BindValue{u"empresa"_s, 1.0}};
        c->execute(u"BEGIN ZORPA.PKG_ZORPA.SET_EMPRESA(:empresa); END;"_s, company);
        // an incoming invoice's costs shared among three export invoices (100,00: 33,33 33,33 33,34)
        db::BindList none;
        c->execute(u"INSERT INTO ZORPA_MAT.NOTA_ENTRADA_CUSTO VALUES (70, 11, 100)"_s, none);
        c->execute(u"INSERT INTO ZORPA_MAT.NOTA_ENTRADA_CUSTO VALUES (70, 12, -0.05)"_s, none);
        for (int invoice : {801, 802, 803})
            c->execute(u"INSERT INTO ZORPA_MAT.NOTA_ENTRADA_INVOICE VALUES (70, %1)"_s.arg(invoice), none);
    }
    const char* const cases[] = {
        "select e.codigo_empresa, zorpa.permissao_empresa(e.codigo_empresa) from zorpa_fis.empresa e order by 1",
        "select zorpa.pkg_zorpa.get_empresa, nvl(zorpa.pkg_zorpa.get_no_insert, -1), nvl(zorpa.pkg_zorpa.get_no_update, -1),"
        " nvl(zorpa.pkg_zorpa.get_no_delete, -1) from dual",
        "select t.sequencial_titulo_pagar, zorpa_fin.descricao_titulo(t.sequencial_titulo_pagar) from zorpa_fin.titulo_pagar t order by 1",
        "select m.sequencial_movimento_bancario, zorpa_fin.f_titulos_pagos_cheque(m.sequencial_movimento_bancario)"
        " from zorpa_fin.movimento_bancario m order by 1",
        "select t.sequencial_titulo_receber, zorpa_fin.descricao_titulo_receber(t.sequencial_titulo_receber)"
        " from zorpa_fin.titulo_receber t order by 1",
        "select c.codigo_conta, zorpa_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta) from zorpa_fis.conta_contabil c order by 1",
        "select p.codigo_empresa, zorpa_ven.pkg_nota_saida.data_faturamento(p.codigo_empresa) from zorpa_ven.parametro_faturamento p order by 1",
        "select zorpa_ven.pkg_nota_saida.data_faturamento(e.codigo_empresa + 1000) from zorpa_fis.empresa e",
        "select p.sequencial_produto, zorpa_ven.peso_bruto_produto(p.sequencial_produto, 10.5, 3),"
        " zorpa_ven.peso_bruto_produto(p.sequencial_produto, null, 3) from zorpa_ven.produto p order by 1",
        "select t.sequencial_titulo_pagar, zorpa_fin.pkg_financeiro.vencimento_prorrogado(1, t.data_vencimento + level - 1)"
        " from zorpa_fin.titulo_pagar t, (select level from dual connect by level <= 7) order by 1, 2",
        "select p.sequencial_pedido, zorpa_ven.notas_pedido(p.sequencial_pedido) from zorpa_ven.pedido p order by 1",
        "select t.sequencial_titulo_pagar, zorpa_fin.pkg_titulo_pagar.valor_pago(t.sequencial_titulo_pagar)"
        " from zorpa_fin.titulo_pagar t order by 1",
        "select e.codigo_empresa, nvl(zorpa_fin.pkg_recebimento_fatura.valor_recebimento_moeda(e.codigo_empresa), -1)"
        " from zorpa_fis.empresa e order by 1",   // the demo has no receipts: none found
        "select t.sequencial_titulo_receber, d.dia, zorpa_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, d.dia),"
        " zorpa_fin.pkg_titulo_receber.valor_multa(t.sequencial_titulo_receber, d.dia),"
        " zorpa_fin.pkg_titulo_receber.valor_mora(t.sequencial_titulo_receber, d.dia),"
        " zorpa_fin.pkg_titulo_receber.valor_atualizado(t.sequencial_titulo_receber, d.dia)"
        " from zorpa_fin.titulo_receber t, (select t2.data_vencimento + level - 2 dia from zorpa_fin.titulo_receber t2"
        " where t2.sequencial_titulo_receber = (select min(sequencial_titulo_receber) from zorpa_fin.titulo_receber)"
        " connect by level <= 3) d order by 1, 2",
        "select c.sequencial_cheque_pre, d.dia, zorpa_fin.pkg_cheque_pre.valor_aberto(c.sequencial_cheque_pre, d.dia),"
        " zorpa_fin.pkg_cheque_pre.valor_atualizado(c.sequencial_cheque_pre, d.dia)"
        " from zorpa_fin.cheque_pre c, (select c2.vencimento + level - 2 dia from zorpa_fin.cheque_pre c2"
        " where c2.sequencial_cheque_pre = (select min(sequencial_cheque_pre) from zorpa_fin.cheque_pre) connect by level <= 3) d"
        " order by 1, 2",
        "select m.id_movimento_contrato_cambio, zorpa_fin.pkg_movimento_contrato_cambio.retorna_saldo_contrato(m.id_movimento_contrato_cambio,"
        " m.id_contrato_cambio), zorpa_fin.pkg_movimento_contrato_cambio.retorna_saldo_contrato(null, m.id_contrato_cambio)"
        " from zorpa_fin.movimento_contrato_cambio m order by 1",
        "select i.id_invoice, zorpa_fin.pkg_movimento_contrato_cambio.retorna_saldo_invoice_financ(null, i.id_invoice, sysdate),"
        " zorpa_fin.pkg_movimento_contrato_cambio.retorna_saldo_aplicacao(i.id_invoice) from zorpa_ven.invoice i order by 1",
        "select o.id_ordem_venda, zorpa_ven.pkg_ordem_venda.valida_pre_pagto_faturamento(o.id_ordem_venda)"
        " from zorpa_ven.ordem_venda o order by 1",
        "select q.codigo_indice, q.data, zorpa_fin.conversao_moedas(q.codigo_indice, (select moeda_nacional from zorpa.config_zorpa), q.data, 1),"
        " zorpa_fin.conversao_moedas(q.codigo_indice, q.codigo_indice, q.data, 1) from zorpa_fin.cotacao_indice q order by 1, 2",
        "select zorpa_fin.conversao_moedas(q.codigo_indice, q.codigo_indice + 1000, q.data, 1) from zorpa_fin.cotacao_indice q",
        "select ni.id_invoice, c.codigo_conta_contabil, zorpa_ven.pkg_invoice.rateio_despesas_invoice(ni.id_invoice,"
        " c.codigo_conta_contabil, c.sequencial_nota_entrada) from zorpa_mat.nota_entrada_custo c, zorpa_mat.nota_entrada_invoice ni"
        " where ni.sequencial_nota_entrada = c.sequencial_nota_entrada order by 1, 2",
        "select e.codigo_equipamento, zorpa_fro.descricao_equipamento(e.codigo_equipamento) from zorpa_fro.equipamento e order by 1",
        "select m.codigo_indice, zorpa_fin.valor_indice(m.codigo_indice, m.data + 1) from zorpa_fin.movimento_indice m order by 1, 2",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        const QString expected = rows(*embedded, QString::fromUtf8(sql));
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(rows(*server, QString::fromUtf8(sql)).toStdString(), expected.toStdString());
    }
}

// SET ROLE ... IDENTIFIED BY against the server's own role: a wrong or
// missing password refused with ORA-01979, the right one switches the
// session to the role, which may work the host's tables; the password is in
// no message, no statement log and not on the server.
TEST(PgHostDatabase, RoleCheckedAgainstTheServersRole)
{
    pgtest::TestDatabase database;
    auto conn = hostdb::openDatabase(database.uri(), {{u"USER NAME"_s, u"DEMO"_s}});
    hostdb::loadDemoData(*conn);
    const QString secret = u"Role7Senha9"_s;
    hostdb::setRoleSecret(*conn, secret);
    QStringList logged;
    const int token = conn->addStatementLog([&](const db::StatementLogEntry& e) { logged << e.sql; });
    db::BindList none;
    for (const QString& wrong : {u"Role7Senha8"_s, QString()}) {
        try {
            conn->execute(u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + (wrong.isEmpty() ? u"''"_s : wrong), none);
            FAIL() << "accepted " << wrong.toStdString();
        } catch (const db::EDBEngineError& e) {
            EXPECT_EQ(e.code(), 1979);
            EXPECT_FALSE(e.message().contains(u"Role7Senha"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(first(*conn, u"select current_user from dual"_s), "erp");
    conn->execute(u"SET ROLE ZORPA_USER IDENTIFIED BY "_s + secret, none);
    EXPECT_EQ(first(*conn, u"select current_user from dual"_s), u"zorpa_user@"_s + database.name());
    EXPECT_NE(first(*conn, u"select count(*) from zorpa_fis.empresa"_s), "0");
    conn->execute(u"UPDATE ZORPA_FIN.ORDEM_PAGAMENTO SET VALOR = 1 WHERE NUMERO_ORDEM_PAGAMENTO = 7001"_s, none);
    EXPECT_EQ(first(*conn, u"SELECT ZORPA.SQ_NOTIFICACAO.NEXTVAL - ZORPA.SQ_NOTIFICACAO.CURRVAL FROM DUAL"_s), "0");
    conn->removeStatementLog(token);
    EXPECT_EQ(logged.filter(u"SET ROLE ZORPA_USER IDENTIFIED BY"_s).size(), 3) << logged.join(u'\n').toStdString();
    for (const QString& sql : logged) EXPECT_FALSE(sql.contains(u"Role7Senha"_s)) << sql.toStdString();
    // the server holds the role's verifier, never the password
    pgtest::TestDatabase other;   // a connection of the cluster's owner, outside the driver
    auto raw = hostdb::openDatabase(other.uri());
    const QString stored = first(*raw, u"select erp_ora.role_verifier('zorpa_user@"_s + database.name() + u"') from dual"_s);
    EXPECT_TRUE(stored.startsWith(u"SCRAM-SHA-256$"_s)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(secret));
}

// Two workstations (two erp-host processes) starting at once on one empty
// server: one makes the schema and loads the demo, the other waits for it;
// neither fails, nothing is made twice.
TEST(PgHostDatabase, TwoWorkstationsStartingOnAnEmptyServerDoNotCollide)
{
    pgtest::TestDatabase database;
    std::vector<std::unique_ptr<QProcess>> workstations;
    for (int k = 0; k < 2; ++k) {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(ERP_HOST_BIN), {u"sql"_s, u"--db"_s, database.uri(), u"select count(*) from zorpa_fis.empresa"_s});
        workstations.push_back(std::move(p));
    }
    for (auto& p : workstations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().constData();
    }
    auto conn = hostdb::openDatabase(database.uri());
    EXPECT_EQ(first(*conn, u"select count(*) from zorpa_fis.empresa"_s), first(*conn, u"select count(distinct codigo_empresa) from zorpa_fis.empresa"_s));
    EXPECT_NE(first(*conn, u"select count(*) from zorpa_fis.empresa"_s), "0");
}

}  // namespace
