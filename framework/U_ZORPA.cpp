/*
 * Gathers the database lookups and small form helpers that the framework shares. The queries live
 * once in the unnamed namespace and take a factory that makes the query; the public routines pass
 * consultaBDE, and their XE twins pass consultaXE, to pick the connection. Many queries read the
 * database's own session state, such as the current company from ZORPA.PKG_ZORPA, so the answer
 * depends on the connection used. The remaining routines need no database: they tell whether a
 * record was changed, tidy text, and enable or focus controls.
 */
#include "framework/U_ZORPA.h"

#include "db/Query.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

using NovaConsulta = std::function<std::unique_ptr<db::Query>()>;

// Each call gives a fresh query on the "Data_Base" connection, owned by the caller, so routines
// never share SQL text or parameters.
std::unique_ptr<db::Query> consultaBDE()
{
    return std::make_unique<db::Query>(Sessao(), u"Data_Base"_s);
}

std::unique_ptr<db::Query> consultaXE()
{
    // The twins need Global_Library to exist first; this gives a clear message instead of a null
    // access.
    if (!Global_Library)
        throw rtl::Exception(u"A conexão Global_Library.DBXConnection não foi criada."_s);
    return std::make_unique<db::Query>(Global_Library->DBXConnection);
}

// Table, column and sequence names cannot be bound as parameters and go into the SQL as text, so
// their form is checked first. One to three parts joined by dots pass: "ZORPA_FIS.EMPRESA" does,
// while "1ABC", "A B" and an empty name throw.
void exigeIdentificador(const QString& nome)
{
    static const QRegularExpression identificador(
        uR"(^[A-Za-z_][A-Za-z0-9_$#]*(\.[A-Za-z_][A-Za-z0-9_$#]*){0,2}$)"_s);
    if (!identificador.match(nome.trimmed()).hasMatch())
        throw rtl::Exception(u"Identificador inválido: \"%1\"."_s.arg(nome));
}

// The flags are denials: 1 means the user may not do the operation. NVL turns an unset flag into
// 0, so a restriction applies only where the database states it.
PermissoesUsuario permissoesUsuario(const NovaConsulta& nova)
{
    auto q = nova();
    q->SQL().Add(u"SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, "
                 "NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
                 "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"_s);
    q->Open();
    // Only a value equal to 1 denies. Null, empty or non-numeric values count as not denied.
    const auto negado = [&q](const char* coluna) {
        const rtl::Variant v = q->FieldByName(QString::fromLatin1(coluna)).Value();
        if (v.isNullOrEmpty()) return false;
        try {
            return v.toDouble() == 1.0;
        } catch (const rtl::Exception&) {
            return false;
        }
    };
    PermissoesUsuario p;
    p.NO_Insert = negado("NO_INSERT");
    p.NO_Update = negado("NO_UPDATE");
    p.NO_Delete = negado("NO_DELETE");
    return p;
}

// VarToStr that also copes with raw bytes.
QString textoDe(const rtl::Variant& v)
{
    // Bytes become hex digits, so two binary values can be compared as text in registroAlterado.
    if (v.type() == rtl::VarType::ByteArray) return QString::fromLatin1(v.toBytes().toHex());
    return v.toString();
}

// Returns null when the company has no row, the column is null, the bytes are not a readable
// image, or anything throws. Callers need only test the pointer.
std::unique_ptr<QPixmap> logotipo(const NovaConsulta& nova)
{
    try {
        auto q = nova();
        q->SQL().Add(u"SELECT LOGOTIPO FROM ZORPA_FIS.EMPRESA"_s);
        q->SQL().Add(u" WHERE CODIGO_EMPRESA = ZORPA.PKG_ZORPA.GET_EMPRESA"_s);
        q->Open();
        if (q->IsEmpty()) return nullptr;
        db::Field& f = q->FieldByName(u"LOGOTIPO"_s);
        if (f.IsNull()) return nullptr;
        QImage imagem;
        if (!imagem.loadFromData(f.AsBytes())) return nullptr;
        return std::make_unique<QPixmap>(QPixmap::fromImage(imagem));
    } catch (...) {
        // A missing logo never stops a report.
        return nullptr;
    }
}

QString usuarioBanco(const NovaConsulta& nova)
{
    auto q = nova();
    // USER is a reserved word in Oracle, so the alias must be quoted to serve as a column name.
    q->SQL().Add(u"select user \"USER\" from dual"_s);
    q->Open();
    return q->FieldByName(u"USER"_s).AsString();
}

// Prepares the query but does not open it: the caller must bind parameter "1" first. This leaves
// each public routine free to choose how the key is typed.
std::unique_ptr<db::Query> consultaPorChave(const NovaConsulta& nova, const QString& tabela, const QString& colunas,
                                            const QString& campoChave, const QString& condicao)
{
    exigeIdentificador(tabela);
    exigeIdentificador(campoChave);
    auto q = nova();
    q->SQL().Add(u"SELECT "_s + colunas + u" FROM "_s + tabela + u" WHERE "_s +
                 campoChave + u" = :1"_s);
    // The parentheses keep the condition together. Without them, "A = 1 OR B = 2" would let rows
    // with B = 2 through whatever their key.
    if (!condicao.isEmpty()) q->SQL().Add(u"AND ("_s + condicao + u")"_s);
    return q;
}

// Copies the first record into a parameter list that outlives the query. Each parameter keeps the
// field's name and type, but its value is text, and a null field becomes an empty string. Null is
// returned when there is no row.
std::unique_ptr<db::ParamList> valoresRegistro(db::Query& q)
{
    q.Open();
    if (q.IsEmpty()) return nullptr;
    auto lista = std::make_unique<db::ParamList>();
    for (int i = 0; i < q.FieldCount(); ++i) {
        const db::Field& f = q.Fields(i);
        db::Param& p = lista->CreateParam(f.DataType(), f.FieldName(), db::ParamDirection::InputOutput);
        p.setValue(rtl::Variant(f.IsNull() ? QString() : f.AsString()));
    }
    return lista;
}

rtl::Variant configuracao(const NovaConsulta& nova, const QString& coluna)
{
    exigeIdentificador(coluna);
    auto q = nova();
    q->SQL().Add(u"SELECT "_s + coluna + u" FROM ZORPA.CONFIG_ZORPA"_s);
    q->Open();
    // An empty table gives a null Variant; otherwise the first row answers, as the query has no
    // filter.
    if (q->IsEmpty()) return rtl::Variant::null();
    return q->Fields(0).Value();
}

rtl::Variant empresaAtual(const NovaConsulta& nova)
{
    auto q = nova();
    q->SQL().Add(u"select ZORPA.PKG_ZORPA.Get_Empresa EMPRESA from dual"_s);
    q->Open();
    return rtl::Variant(q->FieldByName(u"EMPRESA"_s).AsInteger());
}

// Each successful call uses up a number, since NEXTVAL advances the sequence even if the caller
// then drops the value.
double proximoSequencial(const NovaConsulta& nova, const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        exigeIdentificador(nome);
        auto q = nova();
        q->SQL().Add(u"SELECT "_s + nome + u".NEXTVAL SEQUENCIAL FROM DUAL"_s);
        q->Open();
        return q->FieldByName(u"SEQUENCIAL"_s).AsFloat();
    } catch (const std::exception&) {
        throw rtl::Exception(u"Sequence "_s + nome + u" não existe!"_s);
    }
}

// Takes the time from the database server, so workstations with different clocks get the same
// reference.
rtl::TDateTime dataHoraServidor(const NovaConsulta& nova)
{
    auto q = nova();
    q->SQL().Add(u"SELECT SYSDATE \"Data\" FROM DUAL"_s);
    q->Open();
    return q->FieldByName(u"Data"_s).AsDateTime();
}

// Deletes all rows under this key; insereClausulaIn adds one row per call, so a key that is reused
// should be cleared before it is filled again.
void limpaClausulaIn(const NovaConsulta& nova, int chave)
{
    auto q = nova();
    q->SQL().Add(u"DELETE ZORPA.CLAUSULA_IN WHERE CHAVE = :Chave"_s);
    q->ParamByName(u"Chave"_s).setAsInteger(chave);
    q->ExecSQL();
}

void insereClausulaIn(const NovaConsulta& nova, int chave, const rtl::Variant& valor)
{
    enum class Coluna { Numero, Data, Caracter } coluna;
    // The value's type picks one of three columns. This happens before a query is made, so an
    // unsupported type throws with nothing sent to the database.
    switch (valor.type()) {
    case rtl::VarType::Smallint:
    case rtl::VarType::Integer:
    case rtl::VarType::Single:
    case rtl::VarType::Double:
    case rtl::VarType::Currency:
    case rtl::VarType::Byte:
        coluna = Coluna::Numero;
        break;
    case rtl::VarType::Date:
        coluna = Coluna::Data;
        break;
    case rtl::VarType::String:
    case rtl::VarType::UString:
        coluna = Coluna::Caracter;
        break;
    default:
        throw rtl::Exception(u"Tipo de dado inválido!"_s);
    }
    auto q = nova();
    q->SQL().Add(u"INSERT INTO ZORPA.CLAUSULA_IN ( CHAVE , "_s);
    // The integer 42 gives "( CHAVE , NUMERO )" and is bound below as the float 42; a string goes
    // to CARACTER. This switch and the one that binds the value must agree on each case.
    switch (coluna) {
    case Coluna::Numero: q->SQL().Add(u"NUMERO ) "_s); break;
    case Coluna::Data: q->SQL().Add(u"DATA )"_s); break;
    case Coluna::Caracter: q->SQL().Add(u"CARACTER ) "_s); break;
    }
    q->SQL().Add(u"VALUES ( :CHAVE , :DADOS )"_s);
    q->ParamByName(u"CHAVE"_s).setAsInteger(chave);
    // Typed values: a number or a date never depends on the session's NLS text formats.
    db::Param& dados = q->ParamByName(u"DADOS"_s);
    switch (coluna) {
    case Coluna::Numero: dados.setAsFloat(valor.toDouble()); break;
    case Coluna::Data: dados.setAsDateTime(valor.toDateTime()); break;
    case Coluna::Caracter: dados.setAsString(valor.toString()); break;
    }
    q->ExecSQL();
}

// Tells whether the current record holds changes worth saving. A closed or null dataset has none,
// and outside Edit and Insert only a modified blob counts.
bool registroAlterado(const db::DataSet* ds)
{
    if (!ds || !ds->Active()) return false;
    const db::DataSetState estado = ds->State();
    // A first record being inserted can leave the dataset empty, so the Insert state is let
    // through.
    if (ds->IsEmpty() && estado != db::DataSetState::Insert) return false;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const db::Field& f = ds->Fields(i);
        if (f.IsBlob()) {
            // Blobs rely on their modified flag, which avoids comparing their contents.
            if (f.Modified()) return true;
        } else if (estado == db::DataSetState::Edit) {
            // Compared with the old value, so a field changed from 5 to 7 and back to 5 does not
            // count as altered.
            if (textoDe(f.Value()) != textoDe(f.OldValue())) return true;
        } else if (estado == db::DataSetState::Insert) {
            // A new record has no earlier values to compare, so one filled field is enough, even
            // if a default filled it.
            if (!f.IsNull()) return true;
        }
    }
    return false;
}

// The controls directly inside `w`, looking through the toolkit's inner widgets.
std::vector<vcl::Control*> controlesFilhos(QWidget* w)
{
    std::vector<vcl::Control*> lista;
    for (QObject* o : w->children()) {
        auto* filho = qobject_cast<QWidget*>(o);
        // Widgets that are windows of their own are not part of the container's surface.
        if (!filho || filho->isWindow()) continue;
        if (auto* c = dynamic_cast<vcl::Control*>(filho)) {
            lista.push_back(c);
        } else {
            // A widget that is not a vcl::Control is passed through and its controls are listed in
            // its place. The search stops at each control found, whose own children need another
            // call.
            const auto internos = controlesFilhos(filho);
            lista.insert(lista.end(), internos.begin(), internos.end());
        }
    }
    return lista;
}

}  // namespace

// ---------------------------------------------------------------- BDE routines

QString RetornaNomeEmpresa(double codigo_empresa)
{
    // Zero or a negative code stands for all companies and needs no query.
    if (codigo_empresa <= 0) return u"<Todas>"_s;
    auto q = consultaBDE();
    q->SQL().Add(u"select RAZAO_SOCIAL NOME from ZORPA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"_s);
    q->ParamByName(u"empresa"_s).setAsFloat(codigo_empresa);
    q->Open();
    return rtl::AnsiUpperCase(q->FieldByName(u"NOME"_s).AsString());
}

std::unique_ptr<QPixmap> RetornaLogotipoEmpresa()
{
    return logotipo(consultaBDE);
}

QString RetornaUsuarioBanco()
{
    return usuarioBanco(consultaBDE);
}

rtl::Variant BuscaValorCampo(const QString& tabela, const QString& coluna, const QString& campoChave,
                             const QString& condicao, const rtl::Variant& valorChave)
{
    auto q = consultaPorChave(consultaBDE, tabela, coluna, campoChave, condicao);
    // The key is bound as text here, whereas BuscaValorCampoXE binds it with its own type.
    q->ParamByName(u"1"_s).setAsString(valorChave.toString());
    q->Open();
    // No matching row and a null column can both come back as null, so the result alone does not
    // prove that the record is missing.
    if (q->IsEmpty()) return rtl::Variant::null();
    return q->Fields(0).Value();
}

std::unique_ptr<db::ParamList> BuscaValoresRegistro(const QString& tabela, const QString& colunas,
                                                    const QString& campoChave, const QString& condicao,
                                                    const rtl::Variant& valorChave)
{
    auto q = consultaPorChave(consultaBDE, tabela, colunas, campoChave, condicao);
    q->ParamByName(u"1"_s).setValue(valorChave);
    return valoresRegistro(*q);
}

rtl::Variant RetornaConfiguracao(const QString& coluna)
{
    return configuracao(consultaBDE, coluna);
}

rtl::Variant RetornaEmpresaAtual()
{
    return empresaAtual(consultaBDE);
}

double ProximoSequencial(const QString& sequencia)
{
    return proximoSequencial(consultaBDE, sequencia);
}

rtl::TDateTime DataHoraServidor()
{
    return dataHoraServidor(consultaBDE);
}

PermissoesUsuario LePermissoesUsuario()
{
    return permissoesUsuario(consultaBDE);
}

bool RegistroAlterado(const db::DataSet* query)
{
    return registroAlterado(query);
}

void LimpaClausulaIn(int chave)
{
    limpaClausulaIn(consultaBDE, chave);
}

void InsereClausulaIn(int chave, const rtl::Variant& valor)
{
    insereClausulaIn(consultaBDE, chave, valor);
}

// The first select looks the company up as a branch and yields its head company; the second yields
// the company itself. Company 2 without a filial row gives 2, and a code found in neither table
// gives 0.
int RetornaEmpresaMatriz(double codigo_empresa)
{
    auto q = consultaBDE();
    q->SQL().setLines({u" select codigo_empresa from ( "_s,
                       u"                   select codigo_empresa "_s,
                       u"                     from zorpa_fis.filial "_s,
                       u"                    where codigo_empresa_filial = :codigo_empresa "_s,
                       u"      union all "_s,
                       u"                   select codigo_empresa "_s,
                       u"                     from zorpa_fis.empresa "_s,
                       u"                    where codigo_empresa = :codigo_empresa "_s,
                       u" ) where rownum = 1 "_s});
    q->ParamByName(u"codigo_empresa"_s).setAsFloat(codigo_empresa);
    q->Open();
    if (q->IsEmpty()) return 0;
    return q->FieldByName(u"codigo_empresa"_s).AsInteger();
}

int EntidadeAtiva(double id_entidade)
{
    auto q = consultaBDE();
    q->SQL().setLines({u" select ativa "_s, u"   from zorpa_ven.entidade "_s,
                       u"  where id_entidade = :id_entidade "_s});
    q->ParamByName(u"id_entidade"_s).setAsFloat(id_entidade);
    q->Open();
    // An unknown entity gives 0, the same answer as one whose ativa column holds 0.
    if (q->IsEmpty()) return 0;
    return q->FieldByName(u"ativa"_s).AsInteger();
}

// Hands the stored session settings over once: it reads them as "name=value" lines in n_value
// order, then deletes them, so a second call returns only what was written in between.
QString CopiaSessaoBDE()
{
    rtl::StringList linhas;
    {
        auto q = consultaBDE();
        // In LIKE the asterisks are ordinary characters and only % is a wildcard, so this finds
        // names that start with "*BDE*".
        q->SQL().Add(u"select * from ZORPA.ZORPA_SESSION where name like '*BDE*%' order by n_value"_s);
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            QString nome = q->FieldByName(u"name"_s).AsString();
            // The marker is stripped: "*BDE*LANG" with value "X" becomes "LANG=X".
            nome.remove(u"*BDE*"_s, Qt::CaseSensitive);
            linhas.Add(nome + QLatin1Char('=') + q->FieldByName(u"c_value"_s).AsString());
        }
    }
    auto apaga = consultaBDE();
    apaga->SQL().Add(u"delete ZORPA.ZORPA_SESSION where name like '*BDE*%'"_s);
    apaga->ExecSQL();
    return linhas.Text();
}

QString NomeEstacao()
{
    const QString cliente = qEnvironmentVariable("ClientName");
    const QString aparado = cliente.trimmed();
    // A client name is refused when it is blank, a known placeholder, shorter than four
    // characters, or contains "?" or "ÿ". "PC1" is therefore refused and the host name is used.
    // The comparisons are case-sensitive and come before the upper-casing.
    const bool invalido = aparado.isEmpty() || aparado == QLatin1String("Console") ||
                          aparado == QLatin1String("MS Sans Serif") || aparado.size() < 4 ||
                          cliente.contains(QLatin1Char('?')) || cliente.contains(QChar(0x00FF));
    if (!invalido) return rtl::AnsiUpperCase(aparado);
    // The computer name as a 16-character buffer holds it: 15 characters.
    return rtl::AnsiUpperCase(QSysInfo::machineHostName().left(15));
}

// Trims each line and joins them with one blank, so "  a " above " b" becomes "a b". An empty line
// between them still adds its own blank, which leaves two.
QString TextoEmLinhaUnica(const QString& texto)
{
    rtl::StringList linhas;
    linhas.setText(texto);
    QStringList aparadas;
    for (const QString& l : linhas) aparadas << rtl::Trim(l);
    return rtl::Trim(aparadas.join(QLatin1Char(' ')));
}

// Walks the whole tree below the container; the container itself is not changed. Controls of kinds
// not listed keep their state, though their children are still visited.
void HabilitaControles(vcl::Control* container, bool habilita)
{
    if (!container) return;
    for (vcl::Control* filho : controlesFilhos(container->widget())) {
        if (!controlesFilhos(filho->widget()).empty()) HabilitaControles(filho, habilita);
        // Plain edits become read-only instead of disabled. They must be tested before the general
        // CustomEdit case, which would otherwise disable them.
        if (auto* e = dynamic_cast<vcl::Edit*>(filho)) {
            e->SetReadOnly(!habilita);
        } else if (auto* de = dynamic_cast<vcl::DBEdit*>(filho)) {
            de->SetReadOnly(!habilita);
        } else if (dynamic_cast<vcl::CustomEdit*>(filho) || dynamic_cast<vcl::CustomMemo*>(filho) ||
                   dynamic_cast<vcl::Button*>(filho) || dynamic_cast<vcl::SpeedButton*>(filho) ||
                   dynamic_cast<vcl::CustomRadioGroup*>(filho) || dynamic_cast<vcl::CustomCheckBox*>(filho) ||
                   dynamic_cast<vcl::CustomDateEdit*>(filho) || dynamic_cast<vcl::DBLookupComboBox*>(filho)) {
            filho->SetEnabled(habilita);
        } else if (auto* g = dynamic_cast<vcl::DBGrid*>(filho); g && g->Kind() != vcl::GridKind::Grid) {
            // Only grids of another kind are switched; one of kind Grid stays as it is.
            g->SetEnabled(habilita);
        }
    }
}

void FocaControle(vcl::Control* controle)
{
    std::vector<vcl::Control*> cadeia;
    // Collects the control and its parents up to, but not including, the window.
    for (vcl::Control* c = controle; c && !c->widget()->isWindow(); c = c->Parent()) cadeia.push_back(c);
    // Goes from the outermost parent inwards, because a control on a hidden page cannot take the
    // focus: each tab page is brought forward before the controls inside it are tried. The control
    // asked for comes last, so it ends with the focus if it accepts it.
    for (auto it = cadeia.rbegin(); it != cadeia.rend(); ++it) {
        vcl::Control* c = *it;
        if (auto* folha = dynamic_cast<vcl::TabSheet*>(c); folha && folha->GetPageControl())
            folha->GetPageControl()->SetActivePage(folha);
        if (c->widget()->focusPolicy() != Qt::NoFocus && c->CanFocus()) c->SetFocus();
    }
}

// Both values are worked out before the call, unlike with the ?: operator, so the condition cannot
// protect an expression that would fail.
rtl::Variant IIf(const rtl::Variant& condicao, const rtl::Variant& verdadeiro, const rtl::Variant& falso)
{
    return condicao.toBool() ? verdadeiro : falso;
}

// ---------------------------------------------------------------- XE twins

std::unique_ptr<QPixmap> RetornaLogotipoEmpresaXE()
{
    // The factory runs inside the helper's try block, so even a missing Global_Library gives no
    // logo instead of an error.
    return logotipo(consultaXE);
}

QString RetornaUsuarioBancoXE()
{
    return usuarioBanco(consultaXE);
}

rtl::Variant BuscaValorCampoXE(const QString& tabela, const QString& coluna, const QString& campoChave,
                               const QString& condicao, const rtl::Variant& valorChave)
{
    auto q = consultaPorChave(consultaXE, tabela, coluna, campoChave, condicao);
    q->ParamByName(u"1"_s).setValue(valorChave);
    q->Open();
    if (q->IsEmpty()) return rtl::Variant::null();
    // Returns the field as text, while BuscaValorCampo returns it with its own type; a caller
    // moving between the two must allow for that.
    return rtl::Variant(q->Fields(0).AsString());
}

std::unique_ptr<db::ParamList> BuscaValoresRegistroXE(const QString& tabela, const QString& colunas,
                                                      const QString& campoChave, const QString& condicao,
                                                      const rtl::Variant& valorChave)
{
    auto q = consultaPorChave(consultaXE, tabela, colunas, campoChave, condicao);
    q->ParamByName(u"1"_s).setValue(valorChave);
    return valoresRegistro(*q);
}

rtl::Variant RetornaConfiguracaoXE(const QString& coluna)
{
    return configuracao(consultaXE, coluna);
}

rtl::Variant RetornaEmpresaAtualXE()
{
    return empresaAtual(consultaXE);
}

double ProximoSequencialXE(const QString& sequencia)
{
    return proximoSequencial(consultaXE, sequencia);
}

rtl::TDateTime DataHoraServidorXE()
{
    return dataHoraServidor(consultaXE);
}

PermissoesUsuario LePermissoesUsuarioXE()
{
    return permissoesUsuario(consultaXE);
}

bool RegistroAlteradoXE(const db::DataSet* query)
{
    // Looks only at the dataset in memory, so it uses no connection and gives the same answer as
    // RegistroAlterado.
    return registroAlterado(query);
}

void LimpaClausulaInXE(int chave)
{
    limpaClausulaIn(consultaXE, chave);
}

void InsereClausulaInXE(int chave, const rtl::Variant& valor)
{
    // Key and values must go through the same family of routines as the query that reads them,
    // since the two families use separate connections and may not see each other's uncommitted
    // rows.
    insereClausulaIn(consultaXE, chave, valor);
}

}  // namespace fw
