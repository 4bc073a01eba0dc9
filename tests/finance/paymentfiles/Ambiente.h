/*
 * Runs a remittance writer as the host would and gathers what a test can observe of the run. Tests
 * first insert a payment and its items, then call executa, which opens the payment in the window
 * and hands the window, the password dialog and the library context to the writer. The outcome
 * comes back as a Resultado, with error text, message boxes, log report and files left in members
 * or read on request. gerado then checks a successful run as a whole. Host, library and test share
 * a single connection, so each sees the others' rows at once.
 */
#pragma once
// A host with its database (the real schema on SQLite), its send-payment
// window and password dialog on the offscreen platform, a library session
// on the same connection, scripted message boxes, a fixed clock and a
// folder for the remittance files. Payments and items are inserted by the
// test with the values it asserts on; everything else has a plain default.

#include "LeitorCnab240.h"

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "db/Database.h"
#include "db/Session.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CNAB.h"
#include "finance/paymentfiles/U_Relatorio_Log_Remessa_Pagfor.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Testing.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

// Google Test finds this printer through argument-dependent lookup, so it has to stay in QString's
// own namespace, the global one. Inside teste it would not be found for a failing comparison.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace teste {

using namespace Qt::StringLiterals;

using Valores = std::vector<std::pair<QString, rtl::Variant>>;

// Takes day, month, year and passes them on reversed: data(17, 3, 2025) is 17 March 2025.
inline rtl::Variant data(int dia, int mes, int ano) { return rtl::Variant::fromDate(rtl::EncodeDate(ano, mes, dia)); }

// Concluido says only that the writer returned without an exception. Whether it produced a file or
// just showed a message has to be read from mensagens() and arquivos().
enum class Resultado { Concluido, Cancelado, Erro };

// The order of the members is part of the design: the folder comes before its path, the sessions
// before the databases that point to them, and both libSessao and app before the context that
// refers to them. The callbacks capture this, so the object must stay where it was built.
class Ambiente {
public:
    Ambiente()
    {
        EXPECT_TRUE(dir.isValid());
        conn = hostdb::createDatabase(u":memory:"_s);
        // An in-memory SQLite database belongs to one connection. Both database objects adopt the
        // same one; a second connection would open an empty database.
        hostBanco.adopt(conn);
        dataBase.adopt(conn);
        seams = vcl::testing::installTestSeams(app);
        janela = new TF_Enviar_Pagamento_Banco(&app, hostBanco);
        senha = new TF_Enviar_Pagamento_Banco_Senha(&app, hostBanco);
        // Stands in for the user at the file dialog. It notes the name offered, then takes the
        // next entry of escolhas; with none left it answers as cancelled. With two entries, the
        // third opening is a cancel. executa clears neither list, so unused picks carry over to
        // the next run.
        senha->OpenDialog1->OnExecute = [this](TOpenDialog& d) {
            dialogos << d.FileName;
            if (escolhas.empty()) return false;
            d.FileName = escolhas.front();
            escolhas.erase(escolhas.begin());
            return true;
        };
        // The clock is read from the member at each call, so a test can change relogio between
        // runs.
        ctx.relogio = [this] { return relogio; };
        ctx.visualizaRelatorioLog = [this](pagfor::TF_Relatorio_Log_Remessa_Pagfor& r) {
            relatorio = r.Texto();
            ++relatorios;
        };
        base();
    }

    QTemporaryDir dir;
    QString pasta = dir.path();
    std::shared_ptr<db::Connection> conn;
    db::Session hostSessao;
    db::Database hostBanco{&hostSessao, u"HOST"_s};
    db::Session libSessao;
    db::Database dataBase{&libSessao, u"Data_Base"_s};
    vcl::Application app{u"erp"_s};
    vcl::testing::Seams seams;
    TF_Enviar_Pagamento_Banco* janela = nullptr;
    TF_Enviar_Pagamento_Banco_Senha* senha = nullptr;
    pagfor::ContextoRemessa ctx{libSessao, app};
    rtl::TDateTime relogio = rtl::EncodeDateTime(2024, 12, 3, 10, 11, 12, 0);
    QStringList relatorio;            // text of the last log report shown
    // Counts over the life of the object; executa clears the text of the report but not this
    // number.
    int relatorios = 0;
    QStringList dialogos;             // names the file dialog opened on
    std::vector<QString> escolhas;    // what the user picks in it, in order
    QString erro;

    // Names in valores go without the colon that the SQL has: {"D", pasta} fills :D.
    void exec(const QString& sql, const Valores& valores = {})
    {
        db::BindList b;
        for (const auto& [nome, valor] : valores) b.push_back({nome, valor});
        conn->execute(sql, b);
    }

    // The demo data in place of the fixture's rows, its files written here.
    void carregaDemo()
    {
        for (const char* tabela : {"ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO", "ZORPA_FIN.CONTA_CORRENTE",
                                   "ZORPA_FIN.BANCO", "ZORPA_MAT.FORNECEDOR", "ZORPA_FIS.EMPRESA"})
            exec(u"DELETE FROM "_s + QString::fromLatin1(tabela));
        hostdb::loadDemoData(*conn);
        // No WHERE clause: every account of the demo data must write to the temporary folder, the
        // only place arquivos() and conteudo() look.
        exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :D"_s,
             {{"D", pasta}});
    }

    // Gives the first column of the first row. A missing row and a stored null both come back as
    // null, so a test that must tell them apart needs a COUNT query.
    rtl::Variant valor(const QString& sql, const Valores& valores = {})
    {
        db::BindList b;
        for (const auto& [nome, v] : valores) b.push_back({nome, v});
        auto cursor = conn->openCursor(sql, b);
        std::vector<rtl::Variant> linha;
        return cursor->next(linha) && !linha.empty() ? linha.front() : rtl::Variant::null();
    }

    // Each column name also serves as its placeholder, so A and B become (A,B) VALUES (:A,:B). A
    // column may therefore appear only once in valores, which junta ensures for defaults with
    // overrides.
    void insere(const QString& tabela, const Valores& valores)
    {
        QStringList colunas, parametros;
        for (const auto& [nome, v] : valores) {
            colunas << nome;
            parametros << u':' + nome;
        }
        exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, colunas.join(u','), parametros.join(u',')),
             valores);
    }

    // Later values of the same column win.
    static Valores junta(Valores base, const Valores& extra)
    {
        // Replaces in place or appends: {A=1} joined with {A=2, A=3, B=4} gives {A=3, B=4}. base
        // is a copy, so the caller's list is unchanged.
        for (const auto& [nome, v] : extra) {
            bool achou = false;
            for (auto& par : base)
                if (par.first == nome) {
                    par.second = v;
                    achou = true;
                }
            if (!achou) base.emplace_back(nome, v);
        }
        return base;
    }

    void pagamento(int sequencial, const Valores& extra = {})
    {
        insere(u"ZORPA_FIN.PAGAMENTO_ELETRONICO"_s,
               junta({{"SEQUENCIAL_PAGAMENTO", sequencial}, {"NUMERO_PAGAMENTO", 1501}, {"CODIGO_EMPRESA", 1},
                      {"SEQUENCIAL_CONTA_CORRENTE", 1}, {"DATA_PAGAMENTO", data(17, 3, 2025)}, {"SITUACAO", "A"},
                      {"REMESSA_PIX", 0}},
                     extra));
    }

    // An item of the payment; a title item gets a title of its own (same
    // key) unless SEQUENCIAL_TITULO_PAGAR is given. Returns the item's key.
    int item(int pagamento, const Valores& campos = {})
    {
        // Decides which table a field of campos belongs to: VALOR goes to the title, VALOR_BRUTO
        // to the item. A name not listed here is taken as an item column, so a further title
        // column must be added to this set before tests can use it.
        static const QSet<QString> doTitulo = {
            "CODIGO_FORNECEDOR", "NUMERO_TITULO", "TIPO_DOCUMENTO", "DATA_EMISSAO", "DATA_VENCIMENTO", "VALOR",
            "MULTA", "TAXA_BOLETO", "DESPESAS", "ABATIMENTO", "DESCONTO", "TIPO_DESCONTO", "DATA_DESCONTO1",
            "DESCONTO_DIARIO", "TIPO_CONTA", "DATA_BAIXA", "MORA_DIARIA", "ORIGEM", "NUMERO_TITULO_BANCO"};
        // Keys start at 1001, and the title made for an item has the same key and the number
        // NF-1001. Tests that insert titles themselves should keep clear of this range.
        const int chave = ++ultimoItem_;
        Valores item = {{"SEQUENCIAL_ITEM_PAGAMENTO", chave}, {"SEQUENCIAL_PAGAMENTO", pagamento}, {"TIPO", "D"},
                        {"MODALIDADE_PAGAMENTO", "01"}, {"FINALIDADE_DOC", "20"}, {"COMP_TIPO_SERVICO", "01"},
                        {"CODIGO_COMPENSACAO", "000"}, {"VALOR_BRUTO", 100.0}, {"CODIGO_BANCO_FORNECEDOR", "341"},
                        {"CODIGO_AGENCIA_FORNECEDOR", "2210"}, {"DIGITO_AGENCIA_FORNECEDOR", "3"},
                        {"CONTA_CORRENTE", "5566778"}, {"DIGITO_CONTA_CORRENTE", "1"}};
        Valores titulo = {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_FORNECEDOR", 500},
                          {"NUMERO_TITULO", u"NF-%1"_s.arg(chave)}, {"TIPO_DOCUMENTO", "05"},
                          {"DATA_VENCIMENTO", data(17, 3, 2025)}, {"TIPO_CONTA", "01"}};
        bool temTitulo = true;
        for (const auto& [nome, v] : campos) {
            if (doTitulo.contains(nome)) titulo = junta(titulo, {{nome, v}});
            else item = junta(item, {{nome, v}});
            // An item of type T has no title, and an item with a given title key uses that
            // existing title. In both cases no title row is inserted, and title fields in campos
            // are not written.
            if (nome == u"SEQUENCIAL_TITULO_PAGAR" || (nome == u"TIPO" && v.toString() == u"T")) temTitulo = false;
        }
        if (temTitulo) {
            item = junta(item, {{"SEQUENCIAL_TITULO_PAGAR", chave}});
            insere(u"ZORPA_FIN.TITULO_PAGAR"_s, titulo);
        }
        insere(u"ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO"_s, item);
        return chave;
    }

    using Escritor = void (*)(pagfor::ContextoRemessa&, TF_Enviar_Pagamento_Banco**, TF_Enviar_Pagamento_Banco_Senha*);

    Resultado executa(int pagamento, Escritor escritor = &pagfor::GeraPagamentoEletronicoCNAB)
    {
        // Messages, report text and error are cleared first, so what a test reads afterwards
        // belongs to this run. Rows and files stay.
        seams.dialogs->clear();
        relatorio.clear();
        erro.clear();
        EXPECT_TRUE(janela->AbrePagamento(pagamento));
        // The writer gets the address of a pointer and may change it. A local copy takes that
        // change, so janela remains valid for the next run.
        TF_Enviar_Pagamento_Banco* referencia = janela;
        try {
            escritor(ctx, &referencia, senha);
            return Resultado::Concluido;
        } catch (const rtl::EAbort&) {
            return Resultado::Cancelado;
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
            return Resultado::Erro;
        }
    }

    QStringList mensagens() const { return seams.dialogs->texts(); }
    // The messages one per line, for comparisons that print well.
    std::string mostradas() const { return mensagens().join(u'\n').toStdString(); }

    // Hidden files are listed too, so that a leftover temporary file does not go unnoticed.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QByteArray conteudo(const QString& nome) const
    {
        QFile f(QDir(pasta).filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        return f.readAll();
    }

    // A successful run: its only message, the file under its name, readable
    // by the reader's side as a CNAB 240 file. Returns the file's lines.
    // `sufixo` and `banco`: the success text and the reader's table of the
    // bank's own record kinds, for the writers that have them.
    QList<QByteArray> gerado(const QString& nome, const QString& sufixo = u" gerado !"_s,
                             const leitor::TabelaCampos* banco = nullptr)
    {
        const QString caminho = QDir(pasta).filePath(nome);
        EXPECT_EQ(mostradas(), ("Arquivo " + caminho + sufixo).toStdString());
        EXPECT_EQ(pagfor::Estado().ErroRemessa, 0);
        // The folder must hold this file and no other, so a second run that writes under another
        // name fails here unless the test removes the first file.
        EXPECT_EQ(arquivos().join(u' ').toStdString(), nome.toStdString());
        const QByteArray bytes = conteudo(nome);
        // An empty text from the reader means that the structure holds; only then are the lines
        // worth comparing field by field.
        EXPECT_EQ(leitor::estrutura(bytes, banco), "");
        return leitor::linhas(bytes);
    }

    QString situacao(int pagamento)
    {
        return valor(u"SELECT SITUACAO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_PAGAMENTO = :P"_s,
                     {{"P", pagamento}}).toString();
    }

    int linhasLog() { return valor(u"SELECT COUNT(*) FROM ZORPA_FIN.LOG_REMESSA_PAGFOR"_s).toInt(); }

private:
    void base()
    {
        exec(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, CIDADE, UF) "
                            "VALUES (1, 'Frigorífico Serra Azul S/A', '11.222.333/0001-81', 'Campo Grande', 'MS')"_s);
        exec(u"INSERT INTO ZORPA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, CIDADE, UF) "
                            "VALUES (2, 'Serra Azul Dourados Ltda', '11.222.333/0002-62', 'Dourados', 'MS')"_s);
        for (const char* banco : {
                 "(341, 'Banco Itaú S.A.', 'CNAB 240', '089', '01600')",
                 "(41, 'Banrisul', 'CNAB 240', '040', '01600')",
                 "(104, 'Caixa Econômica Federal', 'CNAB 240', '089', '01600')"})
            exec(u"INSERT INTO ZORPA_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, "
                                "VERSAO_LEIAUTE_ARQUIVO_PAGFOR, DENSIDADE_GRAVACAO_PAGFOR) VALUES "_s +
                 QString::fromUtf8(banco));
        // Account 2 has the extreme values: a number of twelve digits and a check digit of two
        // characters with a letter. Account 3 belongs to company 2, the others to company 1.
        for (const char* conta : {
                 "(1, 1, 341, '0655', '1', '12345', '7')",
                 "(2, 1, 41, '0100', '9', '123456789012', 'x1')",
                 "(3, 2, 104, '4321', '0', '98765', '4')"})
            exec(u"INSERT INTO ZORPA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA, "
                                "CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, NUMERO_CONTA, DIGITO_CONTA) VALUES "_s +
                 QString::fromUtf8(conta));
        // Account 1 starts with a null SEQUENCIAL_PAGA_ELETRONICO and the other two with 4, so
        // tests can start from either state by choosing the account.
        for (int conta : {1, 2, 3})
            insere(u"ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"_s,
                   {{"SEQUENCIAL_CONTA_CORRENTE", conta}, {"TIPO_INSCRICAO_EMPRESA", 2},
                    {"CODIGO_CONVENIO_PAGAMENTO", "000123456"}, {"ENDERECO", "Rodovia BR-163, Km 12"},
                    {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"}, {"DIRETORIO_ARQUIVO_REMESSA", pasta},
                    {"SEQUENCIAL_PAGA_ELETRONICO", conta == 1 ? rtl::Variant::null() : rtl::Variant(4)}});
        // Supplier 500, a company with a full address, is the default of item(). Supplier 501 is a
        // person with no address columns filled, for the cases where those are null.
        exec(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, "
                            "CGC_FORNECEDOR, ENDERECO, BAIRRO, CIDADE, CEP, UF) VALUES (500, "
                            "'Agropecuária Boa Esperança Ltda', 'J', '12.345.678/0001-95', 'Estrada Vicinal 4, s/n', "
                            "'Zona Rural', 'São Gabriel do Oeste', '79490-000', 'ms')"_s);
        exec(u"INSERT INTO ZORPA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, TIPO_PESSOA, "
                            "CGC_FORNECEDOR) VALUES (501, 'José da Conceição', 'F', '529.982.247-25')"_s);
    }

    int ultimoItem_ = 1000;
};

}  // namespace teste
