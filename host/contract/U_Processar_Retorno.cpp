/*
 * Builds the window that shows the payments in a bank's return file and, below them, the
 * occurrence descriptions of the current payment. One column table drives the query text, the
 * upper grid and the text export, so the three keep the same names and order. The constructor
 * wires the queries and fills the bank list; reading a file is left to the OnLeRetorno handler,
 * which receives the export named by the chosen bank. Linhas can then dump the payments as text,
 * provided Q_Retorno is open.
 */
#include "contract/U_Processar_Retorno.h"

#include "db/Field.h"
#include "db/Types.h"
#include "vcl/Builder.h"
#include "rtl/Format.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct ColunaRetorno {
    // Used as the SQL alias, as the grid's field name and as the export heading, so a rename must
    // also reach the queries that take a parameter of this name.
    const char* nome;
    // "N" is a null number, "D" a null date, "0" a literal zero; anything else is read as a count
    // of blanks, so "26" becomes a literal of 26 spaces.
    const char* modelo;    // the template's expression
    const char* titulo;    // grid caption; nullptr: not shown
};

QString brancos(int n) { return u"'%1'"_s.arg(QString(n, u' ')); }

// Row order is the order of the SELECT list, of the grid columns and of the exported fields. IR1
// to IR5 and CODIGO_BANCO are also the parameter names of Q_Ocorrencias.
const std::vector<ColunaRetorno>& colunas()
{
    static const std::vector<ColunaRetorno> c = {
        {"ID", "N", "ID"},
        {"SITUACAO", "26", "Situação"},
        {"NUMERO_TITULO", "26", "Chave Título"},
        {"CGC", "26", "CPF/CNPJ"},
        {"FORNECEDOR", "26", "Nome Fornecedor"},
        {"BANCO", "N", "Banco"},
        {"AGENCIA", "26", "Agência"},
        {"DIGITO_AGENCIA", "26", "Dígito"},
        {"CONTA_CORRENTE", "N", "Conta Corrente"},
        {"DIGITO_CONTA_CORRENTE", "26", "Dígito"},
        {"CAMPO_TOTAL", "51", "Campo Total"},
        {"NUMERO_PAGAMENTO", "26", "Nr. Pagamento"},
        {"VALOR_DOCUMENTO", "N", "Valor Documento"},
        {"VALOR_PAGAMENTO", "N", "Valor Pagamento"},
        {"TIPO_DOCUMENTO", "N", "Tipo Documento"},
        {"FORMA_PAGAMENTO", "N", "Forma Pagamento"},
        {"DATA_VENCIMENTO", "D", "Data Vencimento"},
        {"DATA_PAGAMENTO", "D", "Data Pagamento"},
        {"IR1", "26", "IR1"},
        {"IR2", "26", "IR2"},
        {"IR3", "26", "IR3"},
        {"IR4", "26", "IR4"},
        {"IR5", "26", "IR5"},
        {"TIPO", "1", nullptr},
        {"CODIGO_BANCO", "N", nullptr},
        {"ID_TITULO_PAGAR_MODALIDADE", "N", nullptr},
        {"PROCESSAR", "0", nullptr},
        {"AGENDAMENTO", "0", nullptr},
    };
    return c;
}

}  // namespace

// Selects typed constants from DUAL, which gives Q_Retorno its column names, types and text widths
// without a table behind it.
QStringList TF_Processar_Retorno::sqlRetorno()
{
    QStringList l;
    const auto& c = colunas();
    for (size_t i = 0; i < c.size(); ++i) {
        const QString m = QString::fromLatin1(c[i].modelo);
        QString expr;
        if (m == u"N") expr = u"TO_NUMBER(NULL)"_s;
        else if (m == u"D") expr = u"TO_DATE(NULL)"_s;
        else if (m == u"0") expr = u"0"_s;
        else expr = brancos(m.toInt());
        // The first entry carries SELECT and the last one no comma: ID gives "SELECT
        // TO_NUMBER(NULL) ID," and AGENDAMENTO ends as "0 AGENDAMENTO".
        l << u"%1 %2 %3%4"_s.arg(i == 0 ? u"SELECT"_s : u"      "_s, expr,
                                               QString::fromLatin1(c[i].nome), i + 1 < c.size() ? u","_s : QString());
    }
    l << u"  FROM DUAL"_s;
    return l;
}

TF_Processar_Retorno::TF_Processar_Retorno(vcl::Component* owner, db::Database& database)
    : vcl::Form(owner, u"F_Processar_Retorno"_s),
      Q_Banco(database), Q_Retorno(database), Q_Ocorrencias(database), Q_LocalizaPagamento(database)
{
    vcl::FormBuilder b(this);
    b.form().caption(u"Processar Arquivo Retorno"_s);
    // Banks without an export name are left out, so every entry of the list has one to pass on.
    b.query(VCL_M(Q_Banco)).sql({"SELECT CODIGO_BANCO, NOME, RETORNO_PAGAMENTO_ELETRONICO",
                                 "  FROM ZORPA_FIN.BANCO",
                                 " WHERE RETORNO_PAGAMENTO_ELETRONICO IS NOT NULL",
                                 " ORDER BY CODIGO_BANCO"});
    // With cached updates, changes to these rows stay in memory, as DUAL offers no table to write
    // them to.
    b.query(VCL_M(Q_Retorno)).sql(sqlRetorno()).cachedUpdates().updateObject(VCL_M(Upd_Retorno))
        .source(VCL_M(DS_Retorno));
    b.query(VCL_M(Q_Ocorrencias)).sql({"SELECT O.DIGITO_BANCARIO, O.DESCRICAO",
                                       "  FROM ZORPA_FIN.OCORRENCIA_RETORNO O",
                                       " WHERE O.CODIGO_BANCO = :CODIGO_BANCO",
                                       "   AND O.DIGITO_BANCARIO IN (:IR1, :IR2, :IR3, :IR4, :IR5)",
                                       " ORDER BY O.DIGITO_BANCARIO"})
        .master(DS_Retorno).source(VCL_M(DS_Ocorrencias));
    // The occurrence list follows Q_Retorno once it is open, as a detail open
    // at design time does.
    Q_Retorno.AfterOpen = [this](db::DataSet&) {
        // When Q_Retorno is opened again the detail may still be open, and it is then left as it
        // is.
        if (!Q_Ocorrencias.Active()) Q_Ocorrencias.Open();
    };
    b.query(VCL_M(Q_LocalizaPagamento)).sql({"SELECT SEQUENCIAL_ITEM_PAGAMENTO",
                                             "  FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO",
                                             " WHERE ID_TITULO_PAGAR_MODALIDADE = :id_titulo_pagar_modalidade"});

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Filter = u"Arquivos de retorno (*.ret *.RET *.txt *.TXT);;Todos os arquivos (*)"_s;
    OpenDialog1->Title = u"Arquivo Retorno"_s;

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    raiz->addLayout(topo);
    topo->setColumnStretch(1, 1);
    b.add(VCL_M(Label1), this).caption(u"Banco"_s).at(topo, 0, 0);
    b.add(VCL_M(CB_Banco), this).at(topo, 0, 1, 1, 2);
    b.add(VCL_M(Label2), this).caption(u"Arquivo"_s).at(topo, 1, 0);
    b.add(VCL_M(Edit2), this).at(topo, 1, 1);
    b.add(VCL_M(b_arquivo), this).caption(u"..."_s).at(topo, 1, 2).onClick(&TF_Processar_Retorno::b_arquivoClick);
    b.add(VCL_M(Label8), this).caption(u"Confirmação de Agendamento"_s).in(raiz)
        .with([](vcl::Label* l) { l->SetAlignment(Qt::AlignCenter); });
    b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DS_Retorno).in(raiz, 3);
    // Entries with a null title, TIPO to AGENDAMENTO, stay in the query but get no grid column.
    // Titles hold accented letters and are decoded as UTF-8; the names are plain ASCII.
    for (const ColunaRetorno& c : colunas())
        if (c.titulo) DBGrid1->AddColumn(QString::fromLatin1(c.nome), QString::fromUtf8(c.titulo));
    b.add(VCL_M(DBGrid2), this, vcl::GridKind::Grid).source(DS_Ocorrencias).in(raiz, 1);
    DBGrid2->AddColumn(u"DIGITO_BANCARIO"_s, u"Ocorrência"_s);
    DBGrid2->AddColumn(u"DESCRICAO"_s, u"Descrição"_s)->SetWidth(420);
    auto* botoes = new QHBoxLayout;
    raiz->addLayout(botoes);
    botoes->addStretch(1);
    b.add(VCL_M(b_le), this).caption(u"&Ler Arquivo"_s).in(botoes).onClick(&TF_Processar_Retorno::b_leClick);
    b.add(VCL_M(b_processa), this).caption(u"&Processa Retorno"_s).disabled().in(botoes);
    Label1->SetFocusControl(CB_Banco);
    Label2->SetFocusControl(Edit2);
    resize(1000, 640);

    // Items are added in query order, one per row, so an item's index is also its row number in
    // Q_Banco. ExportRetorno depends on this: sorting or filtering the list alone would pair a
    // bank with another bank's export.
    Q_Banco.Open();
    for (Q_Banco.First(); !Q_Banco.Eof(); Q_Banco.Next())
        CB_Banco->AddItem(u"%1 - %2"_s.arg(Q_Banco.FieldByName(u"CODIGO_BANCO"_s).AsString(),
                                                       Q_Banco.FieldByName(u"NOME"_s).AsString()));
    if (CB_Banco->count() > 0) CB_Banco->SetItemIndex(0);
}

QString TF_Processar_Retorno::ExportRetorno() const
{
    const int i = CB_Banco->ItemIndex();
    // Empty when nothing is selected, the query is closed or the index has no row behind it.
    if (i < 0 || !Q_Banco.Active() || i >= Q_Banco.RecordCount()) return {};
    // Reads by row number, because the constructor's loop left Q_Banco past its last row and the
    // current record says nothing about the selection.
    return Q_Banco.valueAt(i, Q_Banco.FieldByName(u"RETORNO_PAGAMENTO_ELETRONICO"_s).Index()).toString();
}

void TF_Processar_Retorno::b_arquivoClick(vcl::Component*)
{
    // The dialog starts from the name already typed; if the user cancels, Edit2 keeps its text.
    OpenDialog1->FileName = Edit2->Text();
    if (OpenDialog1->Execute()) Edit2->SetText(OpenDialog1->FileName);
}

void TF_Processar_Retorno::b_leClick(vcl::Component*)
{
    // An entry no bank's row stands behind reads with the host's own choice.
    if (OnLeRetorno) OnLeRetorno(ExportRetorno());
}

// Returns a heading line and then one line per row, fields joined by '|'. A closed query gives an
// empty list, an open one without rows just the heading.
QStringList TF_Processar_Retorno::Linhas()
{
    QStringList r;
    if (!Q_Retorno.Active()) return r;
    const auto& c = colunas();
    QStringList cab;
    std::vector<db::Field*> campos;
    for (const ColunaRetorno& k : c) {
        cab << QString::fromLatin1(k.nome);
        campos.push_back(&Q_Retorno.FieldByName(cab.back()));
    }
    r << cab.join(u'|');
    // A whole number of up to 15 digits in a column shown as its plain text
    // is its digits: written without the general formatting.
    std::vector<bool> simples;
    // Decided once per column, before the row loop; dates, blobs and columns with a display format
    // always go through displayTextOf.
    for (db::Field* f : campos)
        simples.push_back(f->DisplayFormat().isEmpty() && !db::isDateType(f->DataType()) && !f->IsBlob());
    const int n = Q_Retorno.RecordCount();
    r.reserve(n + 1);
    QString linha;
    for (int i = 0; i < n; ++i) {
        linha.clear();
        for (size_t k = 0; k < campos.size(); ++k) {
            if (k) linha += u'|';
            const rtl::Variant v = Q_Retorno.valueAt(i, campos[k]->Index());
            if (simples[k] && v.type() == rtl::VarType::Double) {
                const double d = v.toDouble();
                // Below 1e15 a double holds every whole number exactly, so the cast loses nothing:
                // 237.0 is written as 237. Fractions such as 12.5, larger values, NaN and negative
                // zero fall through to the general formatting.
                if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
                    linha += QString::number(qint64(d));
                    continue;
                }
            }
            linha += campos[k]->displayTextOf(v);
        }
        r << linha;
    }
    return r;
}
