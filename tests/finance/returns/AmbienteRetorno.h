#pragma once
// A host with its database (the real schema on SQLite), its return window on
// the offscreen platform, a library database on the same connection and
// scripted message boxes. The items the sample return files name:
//   4711 title item of title 901, modality 77
//   4712 title item of title 902, modality 78
//   4713 transfer item
//   4714 title item already returned (RETORNO 'O')
//   4715 title item of title 903, modality 79 (tracking code RASTRO0001)

#include "contract/U_Processar_Retorno.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Session.h"
#include "finance/returns/Retorno.h"
#include "finance/returns/U_Processar_Retorno.h"
#include "hostdb/HostDb.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace teste {

using namespace Qt::StringLiterals;

inline QString amostra(const char* nome) { return QStringLiteral(AMOSTRAS_RETORNO "/") + QLatin1String(nome); }

class AmbienteRetorno {
public:
    AmbienteRetorno()
    {
        conn = hostdb::createDatabase(u":memory:"_s);
        hostBanco.adopt(conn);
        dataBase.adopt(conn);
        seams = vcl::testing::installTestSeams(app);
        janela = new TF_Processar_Retorno(&app, hostBanco);
        exec("INSERT INTO ZORPA_FIN.PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, NUMERO_PAGAMENTO, CODIGO_EMPRESA, "
             "SEQUENCIAL_CONTA_CORRENTE, SITUACAO) VALUES (1, 1, 1, 1, 'E')");
        item(4711, "D", 901, 77);
        item(4712, "D", 902, 78);
        item(4713, "T", 0, 0);
        item(4714, "D", 904, 80, "O");
        item(4715, "D", 903, 79);
        exec("INSERT INTO ZORPA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, "
             "CODIGO_RASTREAMENTO) VALUES (79, 903, 'RASTRO0001')");
    }
    ~AmbienteRetorno() { delete janela; }

    void exec(const QString& sql)
    {
        db::BindList b;
        conn->execute(sql, b);
    }
    void item(int numero, const char* tipo, int titulo, int modalidade, const char* retorno = nullptr)
    {
        exec(u"INSERT INTO ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
                            "SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, RETORNO) "
                            "VALUES (%1, 1, '%2', %3, %4, %5)"_s
                 .arg(numero).arg(QLatin1String(tipo)).arg(titulo ? QString::number(titulo) : u"NULL"_s)
                 .arg(modalidade ? QString::number(modalidade) : u"NULL"_s)
                 .arg(retorno ? u"'%1'"_s.arg(QLatin1String(retorno)) : u"NULL"_s));
    }

    // Reads `arquivo` with `leitor`; the error's message, or empty.
    QString le(retorno::Leitor leitor, const QString& arquivo)
    {
        janela->Edit2->SetText(arquivo);
        TF_Processar_Retorno* variavel = janela;
        try {
            retorno::ProcessarRetorno(leitor, &variavel, dataBase, app);
        } catch (const rtl::EAbort&) {
            return u"abort"_s;
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // The rows of Q_Retorno: column -> display text, by ID.
    std::map<int, std::map<QString, QString>> linhas()
    {
        std::map<int, std::map<QString, QString>> r;
        db::Query& q = janela->Q_Retorno;
        for (int i = 0; i < q.RecordCount(); ++i) {
            std::map<QString, QString> l;
            for (const QString& nome : q.FieldNames()) {
                db::Field& f = q.FieldByName(nome);
                const rtl::Variant v = q.valueAt(i, f.Index());
                l[nome] = v.isNullOrEmpty() ? QString() : f.displayTextOf(v);
            }
            r[l[u"ID"_s].toInt()] = l;
        }
        return r;
    }

    std::vector<int> ids()
    {
        std::vector<int> r;
        for (const auto& [id, l] : linhas()) r.push_back(id);
        return r;
    }

    // Rows of the fixture tables, to see that a reading wrote nothing.
    QString retrato()
    {
        QStringList r;
        for (const char* t : {"ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO", "ZORPA_FIN.PAGAMENTO_ELETRONICO",
                              "ZORPA_FIN.TITULO_PAGAR_MODALIDADE"}) {
            db::BindList b;
            auto c = conn->openCursor(u"SELECT * FROM %1"_s.arg(QLatin1String(t)), b);
            std::vector<rtl::Variant> linha;
            while (c->next(linha)) {
                QStringList vs;
                for (const auto& v : linha) vs << v.toString();
                r << vs.join(u'|');
            }
        }
        return r.join(u'\n');
    }

    std::shared_ptr<db::Connection> conn;
    db::Session hostSessao;
    db::Database hostBanco{&hostSessao, u"HOST"_s};
    db::Session libSessao;
    db::Database dataBase{&libSessao, u"Data_Base"_s};
    vcl::Application app{u"erp"_s};
    vcl::testing::Seams seams;
    TF_Processar_Retorno* janela = nullptr;
};

}  // namespace teste
