#include "framework/legacy/C_FiltroGlobal.h"

#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace fw {

namespace {

vcl::SpeedButton* operador(QWidget* pai, QGridLayout* grade, int linha, int coluna, vcl::Component* owner,
                           const QString& nome, const QString& caption, const QString& hint = {})
{
    auto* b = new vcl::SpeedButton(pai, nome, caption, owner);
    if (!hint.isEmpty()) b->SetHint(hint);
    grade->addWidget(b, linha, coluna);
    return b;
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(vcl::Component* owner, const QString& name)
    : vcl::Form(owner, name), Query1(Sessao(), QStringLiteral("Data_Base"))
{
    SetCaption(QStringLiteral("Filtro"));
    SetBorderStyle(vcl::bsDialog);
    Position = vcl::poScreenCenter;
    Query1.setName(QStringLiteral("Query1"));

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    B_OK = CriaBotao(ToolBar1, this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->OnClick = vcl::handler(this, &TF_FiltroGlobal::B_OKClick);
    B_Cancela = CriaBotao(ToolBar1, this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Cancela->OnClick = vcl::handler(this, &TF_FiltroGlobal::B_CancelaClick);

    PageControl1 = new vcl::PageControl(this, QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // ---- page 1: the criterion
    TabSheet1 = new vcl::TabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Critério de Seleção"));
    auto* p1 = new QGridLayout(TabSheet1);
    Label1 = new vcl::Label(TabSheet1, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis"));
    ListFieldWhere = new ListBox(TabSheet1, QStringLiteral("ListFieldWhere"));
    ListFieldWhere->SetSorted(true);
    ListFieldWhere->OnDblClick = vcl::handler(this, &TF_FiltroGlobal::ListFieldWhereDblClick);
    Label2 = new vcl::Label(TabSheet1, QStringLiteral("Label2"), QStringLiteral("Critério"));
    MemoWhere = new vcl::Memo(TabSheet1, QStringLiteral("MemoWhere"));
    SpeedButton1 = new vcl::SpeedButton(TabSheet1, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"));
    SpeedButton2 = new vcl::SpeedButton(TabSheet1, QStringLiteral("SpeedButton2"), QStringLiteral("&Restaurar"));
    GroupBox1 = new vcl::GroupBox(TabSheet1, QStringLiteral("GroupBox1"), QStringLiteral("Operadores"));
    auto* g = new QGridLayout(GroupBox1);
    SpeedButton3 = operador(GroupBox1, g, 0, 0, this, QStringLiteral("SpeedButton3"), QStringLiteral("="), QStringLiteral("Igual"));
    SpeedButton6 = operador(GroupBox1, g, 0, 1, this, QStringLiteral("SpeedButton6"), QStringLiteral("<>"), QStringLiteral("Diferente"));
    SpeedButton14 = operador(GroupBox1, g, 0, 2, this, QStringLiteral("SpeedButton14"), QStringLiteral("<"), QStringLiteral("Menor"));
    SpeedButton16 = operador(GroupBox1, g, 0, 3, this, QStringLiteral("SpeedButton16"), QStringLiteral(">"), QStringLiteral("Maior"));
    SpeedButton13 = operador(GroupBox1, g, 1, 0, this, QStringLiteral("SpeedButton13"), QStringLiteral("<="), QStringLiteral("Menor ou Igual"));
    SpeedButton15 = operador(GroupBox1, g, 1, 1, this, QStringLiteral("SpeedButton15"), QStringLiteral(">="), QStringLiteral("Maior ou Igual"));
    SpeedButton9 = operador(GroupBox1, g, 1, 2, this, QStringLiteral("SpeedButton9"), QStringLiteral("E"));
    SpeedButton8 = operador(GroupBox1, g, 1, 3, this, QStringLiteral("SpeedButton8"), QStringLiteral("OU"));
    SpeedButton4 = operador(GroupBox1, g, 2, 0, this, QStringLiteral("SpeedButton4"), QStringLiteral("("), QStringLiteral("Abre Parênteses"));
    SpeedButton5 = operador(GroupBox1, g, 2, 1, this, QStringLiteral("SpeedButton5"), QStringLiteral(")"), QStringLiteral("Fecha Parênteses"));
    SpeedButton7 = operador(GroupBox1, g, 3, 0, this, QStringLiteral("SpeedButton7"), QStringLiteral("Iniciado por"));
    SpeedButton11 = operador(GroupBox1, g, 3, 1, this, QStringLiteral("SpeedButton11"), QStringLiteral("Contendo"));
    SpeedButton10 = operador(GroupBox1, g, 3, 2, this, QStringLiteral("SpeedButton10"), QStringLiteral("Finalizado por"));
    SpeedButton12 = operador(GroupBox1, g, 3, 3, this, QStringLiteral("SpeedButton12"), QStringLiteral("Período"));
    p1->addWidget(Label1, 0, 0);
    p1->addWidget(ListFieldWhere, 1, 0, 3, 1);
    p1->addWidget(Label2, 0, 1);
    p1->addWidget(MemoWhere, 1, 1);
    auto* limpa = new QHBoxLayout;
    limpa->addWidget(SpeedButton1);
    limpa->addWidget(SpeedButton2);
    p1->addLayout(limpa, 2, 1);
    p1->addWidget(GroupBox1, 3, 1);

    const std::pair<vcl::SpeedButton*, void (TF_FiltroGlobal::*)(vcl::Component*)> ligacoes[] = {
        {SpeedButton1, &TF_FiltroGlobal::SpeedButton1Click},   {SpeedButton2, &TF_FiltroGlobal::SpeedButton2Click},
        {SpeedButton3, &TF_FiltroGlobal::SpeedButton3Click},   {SpeedButton4, &TF_FiltroGlobal::SpeedButton4Click},
        {SpeedButton5, &TF_FiltroGlobal::SpeedButton5Click},   {SpeedButton6, &TF_FiltroGlobal::SpeedButton6Click},
        {SpeedButton7, &TF_FiltroGlobal::SpeedButton7Click},   {SpeedButton8, &TF_FiltroGlobal::SpeedButton8Click},
        {SpeedButton9, &TF_FiltroGlobal::SpeedButton9Click},   {SpeedButton10, &TF_FiltroGlobal::SpeedButton10Click},
        {SpeedButton11, &TF_FiltroGlobal::SpeedButton11Click}, {SpeedButton12, &TF_FiltroGlobal::SpeedButton12Click},
        {SpeedButton13, &TF_FiltroGlobal::SpeedButton13Click}, {SpeedButton14, &TF_FiltroGlobal::SpeedButton14Click},
        {SpeedButton15, &TF_FiltroGlobal::SpeedButton15Click}, {SpeedButton16, &TF_FiltroGlobal::SpeedButton16Click},
    };
    for (const auto& [botao, handler] : ligacoes) botao->OnClick = [this, h = handler](vcl::Component* s) { (this->*h)(s); };

    // ---- page 2: the sort order
    TabSheet2 = new vcl::TabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Classificação"));
    auto* p2 = new QGridLayout(TabSheet2);
    Label3 = new vcl::Label(TabSheet2, QStringLiteral("Label3"), QStringLiteral("Campos disponíveis"));
    ListFieldOrder = new ListBox(TabSheet2, QStringLiteral("ListFieldOrder"));
    ListFieldOrder->SetSorted(true);
    ListFieldOrder->OnDblClick = vcl::handler(this, &TF_FiltroGlobal::ListFieldOrderDblClick);
    Label4 = new vcl::Label(TabSheet2, QStringLiteral("Label4"), QStringLiteral("Classificar por"));
    ListFieldOrderSelect = new ListBox(TabSheet2, QStringLiteral("ListFieldOrderSelect"));
    ListFieldOrderSelect->OnDblClick = vcl::handler(this, &TF_FiltroGlobal::ListFieldOrderSelectDblClick);
    B_adiciona = new vcl::Button(TabSheet2, QStringLiteral("B_adiciona"), QStringLiteral("&Adiciona >>"));
    B_adiciona->OnClick = vcl::handler(this, &TF_FiltroGlobal::B_adicionaClick);
    B_Remove = new vcl::Button(TabSheet2, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
    B_Remove->OnClick = vcl::handler(this, &TF_FiltroGlobal::B_RemoveClick);
    ckDesc = new vcl::CheckBox(TabSheet2, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
    p2->addWidget(Label3, 0, 0);
    p2->addWidget(ListFieldOrder, 1, 0, 4, 1);
    p2->addWidget(B_adiciona, 1, 1);
    p2->addWidget(B_Remove, 2, 1);
    p2->addWidget(ckDesc, 3, 1);
    p2->addWidget(Label4, 0, 2);
    p2->addWidget(ListFieldOrderSelect, 1, 2, 4, 1);
    resize(560, 380);
}

QString TF_FiltroGlobal::OrdemComoTexto() const
{
    return rtl::StringList(ListFieldOrderSelect->Items()).CommaText();
}

void TF_FiltroGlobal::DefineOrdem(const QString& textoVirgulas)
{
    rtl::StringList l;
    l.setCommaText(textoVirgulas);
    ListFieldOrderSelect->SetItems(l);
}

QString TF_FiltroGlobal::Filtro(db::Query* MainTable, bool Oculto)
{
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const db::Param& p = MTable->Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ListFieldWhere->SetItems(MTable->FieldNames());
    const QStringList escolhidos = ListFieldOrderSelect->Items();
    QStringList disponiveis;
    for (const QString& campo : MTable->FieldNames())
        if (!escolhidos.contains(campo) && !escolhidos.contains(campo + QStringLiteral(" desc"))) disponiveis << campo;
    ListFieldOrder->SetItems(disponiveis);
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    if (ShowModal() == vcl::mrOk) return ResultCommand;
    return MTable->SQL().Text();
}

// ---------------------------------------------------------------- fragments

QString TF_FiltroGlobal::FormataValor(const QString& campo, const QString& valor)
{
    const db::Field* f = MTable ? MTable->FindField(campo) : nullptr;
    const db::FieldType tipo = f ? f->DataType() : db::FieldType::Unknown;
    if (tipo == db::FieldType::String || tipo == db::FieldType::FixedChar) return rtl::QuotedStr(valor);
    if (tipo == db::FieldType::DateTime) {
        rtl::TDateTime data = 0;
        if (!rtl::TryStrToDate(valor, data, Formato())) {
            application()->MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), vcl::mtError,
                                      vcl::mbOK);
            rtl::Abort();
        }
        return QStringLiteral("TO_DATE('") + rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data, Formato()) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    return valor;
}

QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador)
{
    const QString valor = InputBox(this, titulo, QString(), QString());
    const QString campo = CampoEscolhido();
    if (campo.isEmpty()) {
        application()->MessageDlg(QStringLiteral("Selecione um campo disponível!"), vcl::mtError, vcl::mbOK);
        return {};
    }
    if (valor.isEmpty()) return {};
    return QStringLiteral(" \"") + campo + QStringLiteral("\" ") + operador.trimmed() + u' ' + FormataValor(campo, valor);
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = CampoEscolhido();
    if (campo.isEmpty()) throw rtl::Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    const QString titulo = opcao == 1   ? QStringLiteral("Iniciado por")
                           : opcao == 2 ? QStringLiteral("Contendo")
                                        : QStringLiteral("Finalizado por");
    QString valor = InputBox(this, titulo, QString(), QString());
    if (valor.isEmpty()) return {};
    // The typed value becomes one literal: its quotes are doubled.
    valor = rtl::Trim(valor).replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString padrao = opcao == 1   ? QStringLiteral("'") + valor + QStringLiteral("%'")
                           : opcao == 2 ? QStringLiteral("'%") + valor + QStringLiteral("%'")
                                        : QStringLiteral("'%") + valor + QStringLiteral("'");
    return QStringLiteral(" \"") + campo + QStringLiteral("\" like ") + padrao;
}

void TF_FiltroGlobal::Acrescenta(const QString& fragmento)
{
    if (!fragmento.isEmpty()) MemoWhere->SetText(MemoWhere->Text() + fragmento);
}

void TF_FiltroGlobal::SpeedButton1Click(vcl::Component*) { MemoWhere->SetText(QString()); }
void TF_FiltroGlobal::SpeedButton2Click(vcl::Component*) { MemoWhere->SetText(StrWhere); }
void TF_FiltroGlobal::SpeedButton3Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Valor igual a"), QStringLiteral("="))); }
void TF_FiltroGlobal::SpeedButton6Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>"))); }
void TF_FiltroGlobal::SpeedButton14Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Menor que"), QStringLiteral("<"))); }
void TF_FiltroGlobal::SpeedButton16Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Maior que"), QStringLiteral(">"))); }
void TF_FiltroGlobal::SpeedButton13Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<="))); }
void TF_FiltroGlobal::SpeedButton15Click(vcl::Component*) { Acrescenta(Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">="))); }
void TF_FiltroGlobal::SpeedButton9Click(vcl::Component*) { Acrescenta(QStringLiteral(" AND ")); }
void TF_FiltroGlobal::SpeedButton8Click(vcl::Component*) { Acrescenta(QStringLiteral(" OR ")); }
void TF_FiltroGlobal::SpeedButton4Click(vcl::Component*) { Acrescenta(QStringLiteral(" ( ")); }
void TF_FiltroGlobal::SpeedButton5Click(vcl::Component*) { Acrescenta(QStringLiteral(" ) ")); }
void TF_FiltroGlobal::SpeedButton7Click(vcl::Component*) { Acrescenta(ExpressaoLike(1)); }
void TF_FiltroGlobal::SpeedButton11Click(vcl::Component*) { Acrescenta(ExpressaoLike(2)); }
void TF_FiltroGlobal::SpeedButton10Click(vcl::Component*) { Acrescenta(ExpressaoLike(3)); }

void TF_FiltroGlobal::SpeedButton12Click(vcl::Component*)
{
    const QString campo = CampoEscolhido();
    if (campo.isEmpty()) {
        application()->MessageDlg(QStringLiteral("Selecione um campo disponível!"), vcl::mtError, vcl::mbOK);
        return;
    }
    const QString inicial = InputBox(this, QStringLiteral("Valor Inicial"), QString(), QString());
    const QString final_ = InputBox(this, QStringLiteral("Valor Final"), QString(), QString());
    const QString de = FormataValor(campo, inicial);
    const QString ate = FormataValor(campo, final_);
    Acrescenta(QStringLiteral(" \"") + campo + QStringLiteral("\" BETWEEN ") + de + QStringLiteral(" AND ") + ate);
}

// ---------------------------------------------------------------- sort page

void TF_FiltroGlobal::B_adicionaClick(vcl::Component*)
{
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    const QString campo = ListFieldOrder->Selected();
    ListFieldOrderSelect->Add(ckDesc->Checked() ? campo + QStringLiteral(" desc") : campo);
    ListFieldOrder->Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(vcl::Component*)
{
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    QString campo = ListFieldOrderSelect->Selected();
    if (campo.endsWith(QStringLiteral(" desc"))) campo.chop(5);
    ListFieldOrder->Add(campo);
    ListFieldOrderSelect->Delete(i);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(vcl::Component*) { B_adiciona->Click(); }
void TF_FiltroGlobal::ListFieldOrderSelectDblClick(vcl::Component*) { B_Remove->Click(); }
void TF_FiltroGlobal::ListFieldWhereDblClick(vcl::Component*) {}

// ---------------------------------------------------------------- OK and Cancela

void TF_FiltroGlobal::B_CancelaClick(vcl::Component*)
{
    SetModalResult(vcl::mrCancel);
}

void TF_FiltroGlobal::B_OKClick(vcl::Component*)
{
    const QString memo = MemoWhere->Text();
    const bool temCriterio = !memo.trimmed().isEmpty();
    const bool temExtra = !CONDICAO_EXTRA.trimmed().isEmpty();
    QString w;
    if (temCriterio && temExtra)
        w = QStringLiteral("(") + memo + QStringLiteral(") AND (") + CONDICAO_EXTRA + QStringLiteral(")");
    else if (temCriterio)
        w = QStringLiteral("(") + memo + QStringLiteral(")");
    else if (temExtra)
        w = QStringLiteral("(") + CONDICAO_EXTRA + QStringLiteral(")");

    const bool temOrdem = ListFieldOrderSelect->Count() > 0;
    QString o;
    if (temOrdem) {
        // A descending field comes out as its quoted name followed by desc.
        static const QRegularExpression desc(QStringLiteral("\"([^\"]*) desc\""),
                                             QRegularExpression::CaseInsensitiveOption);
        o = rtl::Trim(OrdemComoTexto()).replace(desc, QStringLiteral("\"\\1\" desc"));
    }
    const QString base = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
    const QString ordem = temOrdem ? QStringLiteral("/* Clausula ORDER BY */") + QStringLiteral(" order by ") + o : QString();
    const QString wTrim = rtl::Trim(w);
    const QString teste = base +
                          (wTrim.isEmpty() ? QStringLiteral(" where 1 = 0")
                                           : QStringLiteral(" where ") + wTrim + QStringLiteral(" and 1 = 0")) +
                          ordem;
    ResultCommand = base + (wTrim.isEmpty() ? QString() : QStringLiteral(" where ") + wTrim) + ordem;

    try {
        // What the user typed stays one read-only condition inside its parentheses.
        if (temCriterio) ChecaCriterioSomenteLeitura(memo);
        Query1.Close();
        Query1.SQL().setText(teste);
        for (const ParametroSalvo& p : ParametersValues) {
            if (db::Param* q = Query1.Params().FindParam(p.nome)) {
                q->setDataType(p.tipo);
                q->setValue(p.valor);
            }
        }
        Query1.Open();
        Query1.Close();
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const rtl::Exception*>(&e)
                                  ? static_cast<const rtl::Exception&>(e).message()
                                  : QString::fromUtf8(e.what());
        application()->MessageDlg(QStringLiteral("Erro no filtro!") + u'\r' +
                                      QStringLiteral("Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.") + u'\r' +
                                      texto,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    SetModalResult(vcl::mrOk);
}

}  // namespace fw
