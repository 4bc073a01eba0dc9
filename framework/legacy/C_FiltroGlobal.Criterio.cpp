// The criterion tab: the fields, the criterion the user types and the
// operator buttons that write fragments of it.

#include "framework/legacy/C_FiltroGlobal.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/U_Biblioteca.h"
#include "rtl/Format.h"
#include "rtl/Text.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace fw {

// The buttons only write text into MemoWhere, which the user may also edit freely. The criterion
// is therefore read from the memo alone, and it is tested as a whole in B_OKClick.
void TF_FiltroGlobal::MontaCriterio(vcl::FormBuilder<TF_FiltroGlobal>& b)
{
    using T = TF_FiltroGlobal;
    b.add(VCL_M(TabSheet1), PageControl1).caption(u"Critério de Seleção"_s);
    auto* p1 = new QGridLayout(TabSheet1);
    b.add(VCL_M(Label1), TabSheet1).caption(u"Campos disponíveis"_s).at(p1, 0, 0);
    b.add(VCL_M(ListFieldWhere), TabSheet1).with([](ListBox* l) { l->SetSorted(true); }).at(p1, 1, 0, 3, 1)
        .onDblClick(&T::ListFieldWhereDblClick);
    b.add(VCL_M(Label2), TabSheet1).caption(u"Critério"_s).at(p1, 0, 1);
    b.add(VCL_M(MemoWhere), TabSheet1).at(p1, 1, 1);
    auto* limpa = new QHBoxLayout;
    b.add(VCL_M(SpeedButton1), TabSheet1).caption(u"&Limpar"_s).in(limpa).onClick(&T::SpeedButton1Click);
    b.add(VCL_M(SpeedButton2), TabSheet1).caption(u"&Restaurar"_s).in(limpa)
        .onClick(&T::SpeedButton2Click);
    p1->addLayout(limpa, 2, 1);
    b.add(VCL_M(GroupBox1), TabSheet1).caption(u"Operadores"_s).at(p1, 3, 1);
    auto* g = new QGridLayout(GroupBox1);
    b.add(VCL_M(SpeedButton3), GroupBox1).caption(u"="_s).hint(u"Igual"_s).at(g, 0, 0)
        .onClick(&T::SpeedButton3Click);
    b.add(VCL_M(SpeedButton6), GroupBox1).caption(u"<>"_s).hint(u"Diferente"_s).at(g, 0, 1)
        .onClick(&T::SpeedButton6Click);
    b.add(VCL_M(SpeedButton14), GroupBox1).caption(u"<"_s).hint(u"Menor"_s).at(g, 0, 2)
        .onClick(&T::SpeedButton14Click);
    b.add(VCL_M(SpeedButton16), GroupBox1).caption(u">"_s).hint(u"Maior"_s).at(g, 0, 3)
        .onClick(&T::SpeedButton16Click);
    b.add(VCL_M(SpeedButton13), GroupBox1).caption(u"<="_s).hint(u"Menor ou Igual"_s)
        .at(g, 1, 0).onClick(&T::SpeedButton13Click);
    b.add(VCL_M(SpeedButton15), GroupBox1).caption(u">="_s).hint(u"Maior ou Igual"_s)
        .at(g, 1, 1).onClick(&T::SpeedButton15Click);
    b.add(VCL_M(SpeedButton9), GroupBox1).caption(u"E"_s).at(g, 1, 2).onClick(&T::SpeedButton9Click);
    b.add(VCL_M(SpeedButton8), GroupBox1).caption(u"OU"_s).at(g, 1, 3).onClick(&T::SpeedButton8Click);
    b.add(VCL_M(SpeedButton4), GroupBox1).caption(u"("_s).hint(u"Abre Parênteses"_s)
        .at(g, 2, 0).onClick(&T::SpeedButton4Click);
    b.add(VCL_M(SpeedButton5), GroupBox1).caption(u")"_s).hint(u"Fecha Parênteses"_s)
        .at(g, 2, 1).onClick(&T::SpeedButton5Click);
    b.add(VCL_M(SpeedButton7), GroupBox1).caption(u"Iniciado por"_s).at(g, 3, 0)
        .onClick(&T::SpeedButton7Click);
    b.add(VCL_M(SpeedButton11), GroupBox1).caption(u"Contendo"_s).at(g, 3, 1)
        .onClick(&T::SpeedButton11Click);
    b.add(VCL_M(SpeedButton10), GroupBox1).caption(u"Finalizado por"_s).at(g, 3, 2)
        .onClick(&T::SpeedButton10Click);
    b.add(VCL_M(SpeedButton12), GroupBox1).caption(u"Período"_s).at(g, 3, 3)
        .onClick(&T::SpeedButton12Click);
}

// Turns what was typed into an SQL literal that suits the field's type. Text is quoted with inner
// quotes doubled, so O'Neil becomes 'O''Neil', and dates go through LiteralDataFiltro. Other
// types, and a field that MTable does not know, keep the value as typed, so 10 stays 10.
QString TF_FiltroGlobal::FormataValor(const QString& campo, const QString& valor)
{
    const db::Field* f = MTable ? MTable->FindField(campo) : nullptr;
    const db::FieldType tipo = f ? f->DataType() : db::FieldType::Unknown;
    if (tipo == db::FieldType::String || tipo == db::FieldType::FixedChar) return rtl::QuotedStr(valor);
    if (tipo == db::FieldType::DateTime) {
        const QString data = LiteralDataFiltro(valor, Formato());
        // An empty result means that the text could not be read as a date.
        if (data.isEmpty()) {
            application()->MessageDlg(u"Data Inválida!\n\rEstilo válido : DD/MM/AAAA"_s, vcl::mtError,
                                      vcl::mbOK);
            // Abort raises a silent exception that leaves the button's handler, so no fragment
            // reaches the memo and the message above is the only one shown.
            rtl::Abort();
        }
        return data;
    }
    return valor;
}

// Asks for a value and returns one comparison, or an empty text that Acrescenta ignores when the
// field or the value is missing. For the field IDADE, the operator > and the value 10, the result
// is "IDADE" > 10 with a space in front.
QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador)
{
    const QString valor = InputBox(this, titulo, QString(), QString());
    const QString campo = CampoEscolhido();
    if (campo.isEmpty()) {
        application()->MessageDlg(u"Selecione um campo disponível!"_s, vcl::mtError, vcl::mbOK);
        return {};
    }
    if (valor.isEmpty()) return {};
    // The leading space keeps the fragment apart from the text already in the memo, since
    // Acrescenta adds no separator.
    return u" \""_s + campo + u"\" "_s + operador.trimmed() + u' ' + FormataValor(campo, valor);
}

// Builds a like condition: opcao 1 matches the start, 2 any position, and any other value the end.
// The value is quoted here and not by FormataValor, because the wildcards have to stand inside the
// quotes, whatever the field's type.
QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = CampoEscolhido();
    // A missing field ends the call with an exception before any value is asked for, where
    // Expressao shows a message and returns an empty text.
    if (campo.isEmpty()) throw rtl::Exception(u"Nenhum campo foi selecionado !"_s);
    const QString titulo = opcao == 1   ? u"Iniciado por"_s
                           : opcao == 2 ? u"Contendo"_s
                                        : u"Finalizado por"_s;
    QString valor = InputBox(this, titulo, QString(), QString());
    if (valor.isEmpty()) return {};
    // The typed value becomes one literal: its quotes are doubled.
    valor = rtl::Trim(valor).replace(QLatin1Char('\''), u"''"_s);
    // Typing ana gives 'ana%' for opcao 1, '%ana%' for 2 and '%ana' for 3.
    const QString padrao = opcao == 1   ? u"'"_s + valor + u"%'"_s
                           : opcao == 2 ? u"'%"_s + valor + u"%'"_s
                                        : u"'%"_s + valor + u"'"_s;
    return u" \""_s + campo + u"\" like "_s + padrao;
}

// Fragments go at the end of the memo, not at the cursor, and are joined as they are. Each one
// must bring its own spaces, as " AND " does. An empty fragment stands for a cancelled input and
// leaves the memo untouched.
void TF_FiltroGlobal::Acrescenta(const QString& fragmento)
{
    if (!fragmento.isEmpty()) MemoWhere->SetText(MemoWhere->Text() + fragmento);
}

void TF_FiltroGlobal::SpeedButton1Click(vcl::Component*) { MemoWhere->SetText(QString()); }
// StrWhere is the memo's text as Filtro found it before showing the window, so this undoes all
// edits made since the dialog opened.
void TF_FiltroGlobal::SpeedButton2Click(vcl::Component*) { MemoWhere->SetText(StrWhere); }
// The argument is worked out before Acrescenta runs, so an exception from Expressao leaves the
// memo as it was. The other comparison buttons work the same way.
void TF_FiltroGlobal::SpeedButton3Click(vcl::Component*) { Acrescenta(Expressao(u"Valor igual a"_s, u"="_s)); }
void TF_FiltroGlobal::SpeedButton6Click(vcl::Component*) { Acrescenta(Expressao(u"Diferente de"_s, u"<>"_s)); }
void TF_FiltroGlobal::SpeedButton14Click(vcl::Component*) { Acrescenta(Expressao(u"Menor que"_s, u"<"_s)); }
void TF_FiltroGlobal::SpeedButton16Click(vcl::Component*) { Acrescenta(Expressao(u"Maior que"_s, u">"_s)); }
void TF_FiltroGlobal::SpeedButton13Click(vcl::Component*) { Acrescenta(Expressao(u"Menor ou igual a"_s, u"<="_s)); }
void TF_FiltroGlobal::SpeedButton15Click(vcl::Component*) { Acrescenta(Expressao(u"Maior ou igual a"_s, u">="_s)); }
void TF_FiltroGlobal::SpeedButton9Click(vcl::Component*) { Acrescenta(u" AND "_s); }
void TF_FiltroGlobal::SpeedButton8Click(vcl::Component*) { Acrescenta(u" OR "_s); }
void TF_FiltroGlobal::SpeedButton4Click(vcl::Component*) { Acrescenta(u" ( "_s); }
void TF_FiltroGlobal::SpeedButton5Click(vcl::Component*) { Acrescenta(u" ) "_s); }
void TF_FiltroGlobal::SpeedButton7Click(vcl::Component*) { Acrescenta(ExpressaoLike(1)); }
void TF_FiltroGlobal::SpeedButton11Click(vcl::Component*) { Acrescenta(ExpressaoLike(2)); }
void TF_FiltroGlobal::SpeedButton10Click(vcl::Component*) { Acrescenta(ExpressaoLike(3)); }

// Writes a range that includes both ends: the field VALOR with 10 and 20 gives "VALOR" BETWEEN 10
// AND 20. The field is checked before either value is asked for.
void TF_FiltroGlobal::SpeedButton12Click(vcl::Component*)
{
    const QString campo = CampoEscolhido();
    if (campo.isEmpty()) {
        application()->MessageDlg(u"Selecione um campo disponível!"_s, vcl::mtError, vcl::mbOK);
        return;
    }
    const QString inicial = InputBox(this, u"Valor Inicial"_s, QString(), QString());
    const QString final_ = InputBox(this, u"Valor Final"_s, QString(), QString());
    // Both ends are formatted before anything is appended, so an invalid date in either one aborts
    // without leaving half a condition in the memo.
    const QString de = FormataValor(campo, inicial);
    const QString ate = FormataValor(campo, final_);
    Acrescenta(u" \""_s + campo + u"\" BETWEEN "_s + de + u" AND "_s + ate);
}

void TF_FiltroGlobal::ListFieldWhereDblClick(vcl::Component*) {}

}  // namespace fw
