/*
 * Lets the user build search criteria row by row and turns them into the WHERE part of a list's
 * SQL. Filtro drives it: it takes the query's fields, parameters and text, shows the dialog, reads
 * the rows, has LinhasFiltradas write them as SQL, and tries the result on QryTeste before the
 * list's own query is changed. Values enter the statement as checked literals, not as parameters,
 * so the helpers at the top decide what may be written there. A failure at any step before the
 * list's query is changed leaves that query as it was.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/MarcasSql.h"
#include "framework/U_Biblioteca.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

// A number as the database reads it: digits with an optional point and exponent.
bool numeroLiteral(const QString& v)
{
    // The whole text has to match, because the value goes into the statement without quotes.
    // "-3.5", ".5" and "1e3" pass; "1,5", "12abc" and an empty text don't.
    static const QRegularExpression numero(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    return numero.match(v).hasMatch();
}

// An IN list typed by the user: numbers or quoted texts separated by commas.
bool listaDeLiterais(const QString& lista)
{
    // One complete quoted text, where a quote inside must be doubled. Anything after the closing
    // quote, as in 'a' OR 1, makes the match fail.
    static const QRegularExpression texto(u"^'([^']|'')*'$"_s);
    QStringList itens;
    QString atual;
    bool entreAspas = false;
    for (const QChar c : lista) {
        // A doubled quote flips the flag twice, so the scan is still inside the text afterwards.
        // The list 'a,b', 3 is therefore split into 'a,b' and 3, not into three items.
        if (c == u'\'') entreAspas = !entreAspas;
        if (c == u',' && !entreAspas) {
            itens << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // An unclosed quote is refused. The last item is added after the loop because no comma follows
    // it, so an empty list gives one empty item and is refused below, as is 1,,2.
    if (entreAspas) return false;
    itens << atual;
    for (const QString& i : itens) {
        const QString item = i.trimmed();
        if (!numeroLiteral(item) && !texto.match(item).hasMatch()) return false;
    }
    return true;
}

bool campoTexto(db::FieldType t)
{
    return t == db::FieldType::String || t == db::FieldType::WideString || t == db::FieldType::FixedChar;
}

// The value written as the field's kind asks.
QString tipado(const QString& valor, db::FieldType tipo, const rtl::FormatSettings& formato)
{
    // The field's type decides, not the look of the value: 10 becomes '10' for a text field and
    // stays 10 for a numeric one. QuotedStr doubles the quotes inside the text, which keeps it a
    // single literal.
    if (campoTexto(tipo)) return rtl::QuotedStr(valor);
    if (db::isDateType(tipo)) {
        const QString data = LiteralDataFiltro(valor, formato);
        if (data.isEmpty()) throw EDataInvalidaFiltro();
        return data;
    }
    // Everything that is neither text nor date must be a number. A LIKE pattern such as 12% fails
    // here, so the three LIKE operators can't be used on a numeric field.
    if (!numeroLiteral(valor)) throw ECriterioInvalido();
    return valor;
}

}  // namespace

// ---------------------------------------------------------------- the criteria as text

QString LiteralDataFiltro(const QString& valor, const rtl::FormatSettings& formato)
{
    rtl::TDateTime data = 0;
    // An empty result means that the text is not a date; tipado turns it into EDataInvalidaFiltro.
    // Otherwise the date is written again day first: 5/3/2024, read with a day-first format and a
    // slash separator, gives TO_DATE('05/03/2024', 'DD-MM-YYYY'). The slash against the dash does
    // no harm, since Oracle accepts other punctuation than the mask's.
    if (!rtl::TryStrToDate(valor, data, formato)) return {};
    return u"TO_DATE('"_s + rtl::FormatDateTime(u"dd/mm/yyyy"_s, data, formato) + u"', 'DD-MM-YYYY')"_s;
}

QString LinhaCriterio(const CriterioFiltro& criterio, bool primeira, const std::vector<CampoFiltro>& campos,
                      const rtl::FormatSettings& formato)
{
    QString conector;
    // The first criterion follows WHERE directly, so its connector is ignored, whatever it holds.
    // From the second on it must be E or OU.
    if (!primeira) {
        const QString c = criterio.conector.trimmed();
        if (c == QLatin1String("E"))
            conector = u"AND"_s;
        else if (c == QLatin1String("OU"))
            conector = u"OR"_s;
        else
            throw ECriterioInvalido();
    }
    const QString nome = criterio.campo.trimmed();
    const CampoFiltro* campo = nullptr;
    // The name has to be one of the query's fields, which keeps free text out of the statement.
    // The field found also supplies the type by which the values are written.
    for (const CampoFiltro& c : campos)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) campo = &c;
    if (!campo) throw ECriterioInvalido();

    const QString v = criterio.valor1.trimmed();
    const QString w = criterio.valor2.trimmed();
    const QString op = criterio.operador.trimmed();
    const auto tipa = [&](const QString& valor) { return tipado(valor, campo->tipo, formato); };
    QString operadorSql;
    QString valor;
    static const struct {
        const char* operador;
        const char* sql;
    } comparacoes[] = {{"IGUAL", "="},  {"DIFERENTE", "<>"},  {"MAIOR", ">"},
                       {"MAIOR IGUAL", ">="}, {"MENOR", "<"}, {"MENOR IGUAL", "<="}};
    // The whole operator text is compared, so MAIOR can't match MAIOR IGUAL. An operadorSql still
    // empty after the loop means that the operator is one of the special ones below, or unknown.
    for (const auto& c : comparacoes)
        if (op == QLatin1String(c.operador)) {
            operadorSql = QLatin1String(c.sql);
            valor = tipa(v);
        }
    if (operadorSql.isEmpty()) {
        if (op == QLatin1String("INICIADO")) {
            operadorSql = u"LIKE"_s;
            // The wildcard is added before the value is quoted, so it ends up inside the literal:
            // AB gives LIKE 'AB%'.
            valor = tipa(v + u'%');
        } else if (op == QLatin1String("FINALIZADO")) {
            operadorSql = u"LIKE"_s;
            valor = tipa(u'%' + v);
        } else if (op == QLatin1String("CONTENDO")) {
            operadorSql = u"LIKE"_s;
            valor = tipa(u'%' + v + u'%');
        } else if (op == QLatin1String("ENTRE")) {
            operadorSql = u"BETWEEN"_s;
            // Both ends are checked by the field's type: 10 and 20 on a numeric field give BETWEEN
            // 10 AND 20, and a missing second number is an error.
            valor = tipa(v) + u" AND "_s + tipa(w);
        } else if (op == QLatin1String("DENTRO")) {
            // The list as the user wrote it, once it is known to hold literals only.
            if (!listaDeLiterais(v)) throw ECriterioInvalido();
            operadorSql = u"IN"_s;
            valor = u'(' + v + u')';
        } else if (op == QLatin1String("NULO")) {
            // The value stays empty, so whatever was typed in the value fields doesn't reach the
            // statement.
            operadorSql = u"IS NULL"_s;
        } else {
            throw ECriterioInvalido();
        }
    }
    return conector + u"  "_s + NomeEntreAspas(nome) + u' ' + operadorSql + u' ' + valor;
}

QStringList LinhasFiltradas(const QStringList& linhas, QStringList& cauda, const std::vector<CriterioFiltro>& criterios,
                            const std::vector<CampoFiltro>& campos, const rtl::FormatSettings& formato)
{
    QStringList copia = linhas;
    cauda.clear();
    const int w = UltimaLinhaCom(copia, kMarcaWhere, 1);
    const int o = UltimaLinhaCom(copia, kMarcaOrdem, 1);
    if (o > 0) {
        cauda = copia.mid(o);
        copia.erase(copia.begin() + o, copia.end());
    }
    // The size is compared again because the cut above may already have removed the WHERE marker,
    // if it stood after the ORDER BY one.
    if (w > 0 && w < copia.size()) copia.erase(copia.begin() + w, copia.end());
    bool primeira = true;
    for (const CriterioFiltro& c : criterios) {
        // Written along with the first criterion, so an empty list removes the old filter and
        // leaves no WHERE without a condition.
        if (primeira) copia << kMarcaWhere << u"WHERE "_s;
        copia << LinhaCriterio(c, primeira, campos, formato);
        primeira = false;
    }
    // The tail is not joined here: the caller still has to add its test condition, which must come
    // before ORDER BY.
    return copia;
}

// ---------------------------------------------------------------- the row panel and the navigator

DBCtrlGrid::DBCtrlGrid(QWidget* parent, const QString& name, vcl::Component* owner) : vcl::Panel(parent, name, owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    linhas_ = new vcl::DBGrid(this, name + u"_Linhas"_s, vcl::GridKind::Grid, owner);
    // Rows are only displayed in this grid. Editing happens in the panel below it, whose controls
    // work on the current record.
    linhas_->SetReadOnly(true);
    layout->addWidget(linhas_, 1);
    painel_ = new QWidget(this);
    painel_->setObjectName(name + u"_Painel"_s);
    // The layout installs itself on the panel, which then owns it. It has to remain a box layout,
    // because the dialog casts it to one.
    new QHBoxLayout(painel_);
    layout->addWidget(painel_);
    SetRowCount(8);
}

void DBCtrlGrid::SetRowCount(int n)
{
    rowCount_ = n;
    QTableView* v = linhas_->view();
    // With a header of 24 pixels and rows of 30, 8 rows ask for 24 + 240 + 4 = 268. This is a
    // minimum, so the grid may still grow with the window.
    v->setMinimumHeight(v->horizontalHeader()->height() + n * v->verticalHeader()->defaultSectionSize() + 4);
}

DBNavigator::DBNavigator(QWidget* parent, const QString& name, vcl::Component* owner) : vcl::Panel(parent, name, owner)
{
    vcl::FormBuilder b(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    b.add(VCL_M(nbInsert), this).caption(u"+"_s).hint(u"Inserir registro"_s).in(layout)
        .onClick(&DBNavigator::nbInsertClick);
    b.add(VCL_M(nbDelete), this).caption(u"-"_s).hint(u"Excluir registro"_s).in(layout)
        .onClick(&DBNavigator::nbDeleteClick);
}

void DBNavigator::nbInsertClick(vcl::Component*)
{
    // On the criteria dataset this leads to Q_CriterioAfterInsert, which fills in the defaults.
    if (source_ && source_->DataSet()) source_->DataSet()->Insert();
}

void DBNavigator::nbDeleteClick(vcl::Component*)
{
    if (source_ && source_->DataSet() && !source_->DataSet()->IsEmpty()) source_->DataSet()->Delete();
}

// ---------------------------------------------------------------- criteria datasets

void CriaCriterios(db::MemDataSet& criterios)
{
    criterios.Close();
    // The definitions are added once, so the same dataset can be emptied and used again. Their
    // order matters, because CopiaCriterios matches fields by position.
    if (criterios.FieldDefs().Count() == 0) {
        criterios.FieldDefs().Add(u"CONECTOR"_s, db::FieldType::String, 2);
        criterios.FieldDefs().Add(u"CAMPO"_s, db::FieldType::String, 30);
        criterios.FieldDefs().Add(u"OPERADOR"_s, db::FieldType::String, 15);
        criterios.FieldDefs().Add(u"VALOR1"_s, db::FieldType::String, 40);
        criterios.FieldDefs().Add(u"VALOR2"_s, db::FieldType::String, 40);
    }
    criterios.CreateDataSet();
}

void CopiaCriterios(db::DataSet& origem, db::MemDataSet& destino)
{
    // The destination is emptied even if the source is closed, in which case the result is an
    // empty set. The two must be different datasets, or the source would be lost at this point.
    CriaCriterios(destino);
    if (!origem.Active()) return;
    origem.First();
    while (!origem.Eof()) {
        // Append may run the destination's AfterInsert, which writes default values; the loop
        // below then overwrites them with the copied ones. The source is left at its end, so a
        // caller that reads it again must call First.
        destino.Append();
        for (int i = 0; i < origem.FieldCount() && i < destino.FieldCount(); ++i)
            destino.Fields(i).setValue(origem.Fields(i).Value());
        destino.Post();
        origem.Next();
    }
}

// ---------------------------------------------------------------- the dialog

TF_FiltroGlobal2::TF_FiltroGlobal2(vcl::Component* owner)
    : vcl::Form(owner, u"F_FiltroGlobal2"_s), QryTeste(Sessao(), u"Data_Base"_s)
{
    using T = TF_FiltroGlobal2;
    vcl::FormBuilder b(this);
    b.form().caption(u"Filtro"_s);
    SetBorderStyle(vcl::bsSingle);
    BarraTituloSemMaximizar(this, false, Qt::Dialog);
    Position = vcl::poScreenCenter;
    resize(720, 360);

    b.dataset(VCL_M(Q_Criterio)).afterInsert(&T::Q_CriterioAfterInsert);
    // Creates the structure without adding a row. That matters because the AfterInsert handler
    // uses DBComboBox1, which doesn't exist yet.
    CriaCriterios(Q_Criterio);
    b.source(VCL_M(DS_Criterio), Q_Criterio);
    b.query(VCL_M(QryTeste));

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    b.add(VCL_M(B_OK), ToolBar1).caption(u"&OK"_s).with(EstiloBotao5).onClick(&T::B_OK1Click);
    b.add(VCL_M(B_Cancela), ToolBar1).caption(u"&Cancela"_s).with(EstiloBotao5)
        .onClick(&T::B_Cancela1Click);

    b.add(VCL_M(Panel2), this);
    auto* cabecalho = new QHBoxLayout(Panel2);
    cabecalho->addWidget(new vcl::Label(Panel2, u"Label1"_s, u"Critério de Seleção"_s));
    cabecalho->addWidget(new vcl::Label(Panel2, u"Label2"_s, u"Campo"_s));
    cabecalho->addWidget(new vcl::Label(Panel2, u"Label3"_s, u"Operador"_s));
    cabecalho->addWidget(new vcl::Label(Panel2, u"Label4"_s, u"Valor"_s), 1);
    b.add(VCL_M(DBNavigator1), Panel2).source(DS_Criterio).in(cabecalho);
    layout->addWidget(Panel2);

    b.add(VCL_M(DBCtrlGrid1), this).source(DS_Criterio).in(layout, 1);
    QWidget* linha = DBCtrlGrid1->PainelLinha();
    // The row controls are added to the panel's layout in this order: connector, field, operator,
    // first value, second value.
    auto* celulas = static_cast<QBoxLayout*>(linha->layout());
    b.add(VCL_M(DBComboBox3), linha).style(vcl::csDropDownList).items({u"E"_s, u"OU"_s})
        .field(DS_Criterio, u"CONECTOR"_s).in(celulas);
    b.add(VCL_M(DBComboBox1), linha).style(vcl::csDropDownList).items({}).field(DS_Criterio, u"CAMPO"_s)
        .in(celulas);
    // These texts are what LinhaCriterio compares with, letter for letter, so a new or renamed
    // operator has to be changed in both places.
    b.add(VCL_M(DBComboBox2), linha).style(vcl::csDropDownList).items({})
        .field(DS_Criterio, u"OPERADOR"_s).in(celulas).with([](vcl::DBComboBox* c) { c->SetSorted(true); })
        .items({u"CONTENDO"_s, u"DENTRO"_s, u"DIFERENTE"_s, u"ENTRE"_s,
                u"FINALIZADO"_s, u"IGUAL"_s, u"INICIADO"_s, u"MAIOR"_s,
                u"MAIOR IGUAL"_s, u"MENOR"_s, u"MENOR IGUAL"_s,
                u"NULO"_s})
        .onChange(&T::DBComboBox2Change);
    b.add(VCL_M(DBEdit1), linha).field(DS_Criterio, u"VALOR1"_s).in(celulas).onClick(&T::DBEdit1Click);
    // Entering the field is linked as well, so reaching it with the keyboard also updates whether
    // it may be edited.
    b.add(VCL_M(DBEdit2), linha).field(DS_Criterio, u"VALOR2"_s).in(celulas).onClick(&T::DBEdit2Click)
        .onDblClick(&T::DBEdit2Click).onEnter(&T::DBEdit2Click);
}

void TF_FiltroGlobal2::B_OK1Click(vcl::Component*)
{
    SetModalResult(vcl::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(vcl::Component*)
{
    SetModalResult(vcl::mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(db::DataSet& DataSet)
{
    DataSet.FieldByName(u"CONECTOR"_s).setAsString(u"E"_s);
    DataSet.FieldByName(u"OPERADOR"_s).setAsString(u"IGUAL"_s);
    // The first field of the query is proposed only when the combo has no field selected.
    if (DBComboBox1->ItemIndex() < 0) DataSet.FieldByName(u"CAMPO"_s).setAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change(vcl::Component*)
{
    const db::DataSetState estado = Q_Criterio.State();
    // The fields can be written only while the record is being edited or inserted, so a change of
    // the combo in another state is ignored.
    if (estado != db::DataSetState::Edit && estado != db::DataSetState::Insert) return;
    const QString operador = DBComboBox2->Text();
    // NULO clears both values, since it also differs from ENTRE in the next test. A second value
    // left over from ENTRE would otherwise stay in the record.
    if (operador == QLatin1String("NULO")) Q_Criterio.FieldByName(u"VALOR1"_s).Clear();
    if (operador != QLatin1String("ENTRE")) Q_Criterio.FieldByName(u"VALOR2"_s).Clear();
}

void TF_FiltroGlobal2::DBEdit1Click(vcl::Component*)
{
    const bool nulo = Q_Criterio.Active() &&
                      Q_Criterio.FieldByName(u"OPERADOR"_s).AsString() == QLatin1String("NULO");
    DBEdit1->SetReadOnly(nulo);
    DBEdit1->SetCursor(nulo ? vcl::crNo : vcl::crIBeam);
}

void TF_FiltroGlobal2::DBEdit2Click(vcl::Component*)
{
    const bool entre = Q_Criterio.Active() &&
                       Q_Criterio.FieldByName(u"OPERADOR"_s).AsString() == QLatin1String("ENTRE");
    DBEdit2->SetReadOnly(!entre);
    DBEdit2->SetCursor(entre ? vcl::crIBeam : vcl::crNo);
}

void TF_FiltroGlobal2::AplicaParametros(db::Query& q) const
{
    // Values are matched by position, up to the shorter of the two lists. This holds because
    // criteria are written as literals and add no parameters of their own.
    for (int i = 0; i < q.ParamCount() && i < int(ParametersValues.size()); ++i)
        q.Params()[i].setValue(ParametersValues[size_t(i)]);
}

bool TF_FiltroGlobal2::TestaCriterio(const QStringList& linhas, bool comCriterios)
{
    QryTeste.Close();
    // The false condition lets the database check the statement while normally returning no rows.
    // It needs AND after existing criteria and WHERE without them, so comCriterios must tell
    // whether the lines contain a filter. With OR among the criteria rows may still come, as AND
    // binds tighter, but what counts is whether the query opens.
    QryTeste.SQL().setLines(linhas + QStringList{comCriterios ? u"AND 1 = 0"_s : u"WHERE 1 = 0"_s});
    AplicaParametros(QryTeste);
    bool abriu = false;
    try {
        QryTeste.Open();
        abriu = true;
    } catch (...) {
        // The list never sees a statement that does not open.
    }
    QryTeste.Close();
    return abriu;
}

void TF_FiltroGlobal2::Filtro(db::Query& MTable)
{
    // The query needs its fields by now: without them the combo is empty and any criterion is
    // refused as naming an unknown field.
    DBComboBox1->SetItems(MTable.FieldNames());
    CampoDefault = MTable.FieldCount() > 0 ? MTable.Fields(0).FieldName() : QString();
    std::vector<CampoFiltro> campos;
    for (int i = 0; i < MTable.FieldCount(); ++i) campos.push_back({MTable.Fields(i).FieldName(), MTable.Fields(i).DataType()});
    ParametersValues.clear();
    for (int i = 0; i < MTable.ParamCount(); ++i) ParametersValues.push_back(MTable.Params()[i].Value());
    // The saved parameter values are cleared on every way out, the exception raised by Abort
    // included.
    struct Limpa {
        std::vector<rtl::Variant>& valores;
        ~Limpa() { valores.clear(); }
    } limpa{ParametersValues};
    const QStringList linhas = MTable.SQL().lines();

    // Criteria already copied in by the opener are kept; the set is created only if it isn't open.
    if (!Q_Criterio.Active()) CriaCriterios(Q_Criterio);
    Q_Criterio.First();
    // Set before the dialog is shown, so every early return below reports failure to the opener.
    OK = false;
    if (ShowModal() != vcl::mrOk) return;
    Q_Criterio.First();

    std::vector<CriterioFiltro> criterios;
    while (!Q_Criterio.Eof()) {
        criterios.push_back({Q_Criterio.FieldByName(u"CONECTOR"_s).AsString(),
                             Q_Criterio.FieldByName(u"CAMPO"_s).AsString(),
                             Q_Criterio.FieldByName(u"OPERADOR"_s).AsString(),
                             Q_Criterio.FieldByName(u"VALOR1"_s).AsString(),
                             Q_Criterio.FieldByName(u"VALOR2"_s).AsString()});
        Q_Criterio.Next();
    }
    Q_Criterio.First();

    vcl::Application* app = application();
    QStringList cauda;
    QStringList copia;
    try {
        copia = LinhasFiltradas(linhas, cauda, criterios, campos, Formato());
    } catch (const EDataInvalidaFiltro&) {
        if (app)
            app->MessageDlg(u"Data Inválida!"_s + QChar(10) + QChar(13) +
                                u"Formato válido : DD/MM/AAAA"_s,
                            vcl::mtError, vcl::mbOK);
        // Abort leaves by a silent exception after the message, so the opener's remaining steps
        // are skipped too. An invalid criterion returns normally with OK still false.
        rtl::Abort();
    } catch (const ECriterioInvalido&) {
        if (app) app->MessageDlg(u"Erro no Critério de Seleção!"_s, vcl::mtError, vcl::mbOK);
        return;
    }

    // The text is tried without its ORDER BY tail, which would have to stand after the added
    // condition.
    if (!TestaCriterio(copia, !criterios.empty())) {
        if (app) app->MessageDlg(u"Erro no Critério de Seleção!"_s, vcl::mtError, vcl::mbOK);
        return;
    }
    // The list's query is touched only from here on. The tail goes back last, so the chosen order
    // survives the filter, and the parameters are set again for the new text. If Open fails, the
    // error goes to the caller and OK stays false.
    MTable.SQL().setLines(copia + cauda);
    AplicaParametros(MTable);
    MTable.Open();
    OK = true;
}

}  // namespace fw
