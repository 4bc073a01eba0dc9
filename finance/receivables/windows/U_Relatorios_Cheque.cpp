/*
 * Lays out two paper reports, the issued-cheque list grouped by supplier and the
 * one-receipt-per-row form, and runs the receipts' print dialog. The constructors place the fixed
 * parts and attach the query; the caller then sets the SQL, opens the query and calls Generate,
 * during which the before-print handlers fill in the changing texts. The dialog turns the rows
 * selected in the cheque window into a list of movement keys, builds the receipt report from them,
 * and prints or previews it. It keeps the page texts, which the window copies before deleting the
 * dialog.
 */
#include "finance/receivables/windows/U_Relatorios_Cheque.h"

#include "finance/receivables/Recibos.h"
#include "finance/receivables/Textos.h"
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"
#include "rtl/Currency.h"
#include "rtl/Extenso.h"
#include "rtl/Format.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

#include <QTableView>

using namespace Qt::StringLiterals;

namespace receber {

namespace {

// Adds an item of type T to the band and sets its position, a height of 16 and the weight of its
// font. The text is used only for a Label; for other types it is ignored, so their content must be
// set through the returned reference.
template <class T>
T& coloca(report::Band& banda, double left, double top, double width, const QString& texto = {}, bool negrito = false)
{
    auto& p = banda.Add<T>();
    p.Left = left;
    p.Top = top;
    p.Width = width;
    p.Height = 16;
    p.Font.bold = negrito;
    if constexpr (std::is_same_v<T, report::Label>) p.Caption = texto;
    return p;
}

}  // namespace

// ---- the issued-cheque list

TF_Rel_Cheque_Emitido::TF_Rel_Cheque_Emitido(vcl::Component* owner, db::Database& base, const QString& nomeBanco)
    : fw::TF_Relatorio_Default(owner, u"F_Rel_Cheque_Emitido"_s), Q_Relatorio(base), NomeBanco(nomeBanco)
{
    Page.paper = QPageSize::Letter;
    Title = u"Relação Cheques Emitidos"_s;
    QRLabel1->Caption = u"Relação Cheques Emitidos"_s;
    QRBand4->Visible = false;   // no page footer
    LastPageFooter = false;

    report::Band& titulo = Section::Title();
    titulo.Height = 22;
    QRLabelBanco = &coloca<report::Label>(titulo, 0, 2, titulo.Width(), u"Banco: "_s + nomeBanco);
    QRLabelBanco->Font.size = 8;
    vcl::FormBuilder(this).band(titulo).beforePrint(&TF_Rel_Cheque_Emitido::QRBand2BeforePrint);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // One table feeds both the headings and the detail fields, so a column moved here stays
    // aligned in both. Positions are absolute: Cheque starts at 328 and is 60 wide, ending at 388,
    // and Favorecido starts at 392. The subtotal and total repeat the 626 and 90 of Valor by hand
    // and must be changed along with it.
    static const Coluna colunas[] = {
        {"Cta. Contabil", "CODIGO_CONTA_CONTABIL", 0, 70, true}, {"No. Título", "NUMERO_TITULO", 76, 80, false},
        {"No. Tit. Banco", "NUMERO_TITULO_BANCO", 160, 90, false}, {"Data", "DATA", 254, 70, false},
        {"Cheque", "DOCUMENTO", 328, 60, false},     {"Favorecido", "NOMINAL", 392, 230, false},
        {"Valor", "VALOR", 626, 90, true},
    };
    report::Band& cabecalho = ColumnHeader();
    cabecalho.Height = 18;
    for (const Coluna& c : colunas) {
        // The headings hold accented letters and are read as UTF-8; the field names below are
        // plain ASCII.
        auto& l = coloca<report::Label>(cabecalho, c.left, 1, c.width, QString::fromUtf8(c.titulo), true);
        l.Font.size = 8;
        if (c.direita) l.Alignment = report::TextAlignment::Right;
    }
    // A new group starts when the supplier code changes, so rows of one supplier must come
    // together from the query to share one heading and one subtotal.
    report::Group& grupo = AddGroup(u"CODIGO_FORNECEDOR"_s);
    grupo.Header().Height = 18;
    auto& fornecedor = coloca<report::Label>(grupo.Header(), 0, 1, 120, u"Fornecedor"_s);
    fornecedor.Font.italic = true;
    fornecedor.Font.size = 8;
    auto& nome = coloca<report::DBText>(grupo.Header(), 124, 1, 500);
    nome.DataField = u"RAZAO_SOCIAL_FORNECEDOR"_s;
    nome.Font.italic = true;
    nome.Font.size = 8;

    report::Band& detalhe = Detail();
    detalhe.Height = 16;
    for (const Coluna& c : colunas) {
        auto& t = coloca<report::DBText>(detalhe, c.left, 0, c.width);
        t.DataField = QString::fromLatin1(c.campo);
        t.Font.size = 8;
        if (c.direita) t.Alignment = report::TextAlignment::Right;
        // Only the amount gets a number format; the other columns print the field as it is.
        if (QLatin1String(c.campo) == QLatin1String("VALOR")) t.DisplayFormat = u"###,###,##0.00"_s;
    }
    grupo.Footer().Height = 18;
    // Uses the left edge and width of the Valor column, so with right alignment the sum ends at
    // 716, directly under the amounts.
    auto& subtotal = coloca<report::DBCalc>(grupo.Footer(), 626, 1, 90);
    subtotal.DataField = u"VALOR"_s;
    subtotal.DisplayFormat = u"###,###,##0.00"_s;
    subtotal.Alignment = report::TextAlignment::Right;
    subtotal.Font.italic = true;
    subtotal.Font.size = 8;
    report::Band& resumo = Summary();
    resumo.Height = 20;
    auto& total = coloca<report::DBCalc>(resumo, 626, 2, 90);
    total.DataField = u"VALOR"_s;
    total.DisplayFormat = u"###,###,##0.00"_s;
    total.Alignment = report::TextAlignment::Right;
    total.Font.bold = true;
    total.Font.size = 8;
    // Attaches the query without opening it; its SQL is still to be supplied by the caller.
    SetDataSet(&Q_Relatorio);
}

// Rebuilt from NomeBanco when the title prints, so a name changed after construction still reaches
// the paper.
void TF_Rel_Cheque_Emitido::QRBand2BeforePrint(report::Band&) { QRLabelBanco->Caption = u"Banco: "_s + NomeBanco; }

// ---- one receipt per row

TF_Recibo_Cheque::TF_Recibo_Cheque(vcl::Component* owner, db::Database& base)
    : fw::TF_Relatorio_Default(owner, u"F_Recibo_Cheque"_s), Q_Recibo(base)
{
    Title = u"Recibos de Cheques"_s;
    QRBand2->Visible = false;
    QRBand4->Visible = false;
    FirstPageHeader = false;
    LastPageFooter = false;
    report::Band& b = Detail();
    // The whole receipt lives in the detail band, one for each row of the query. The lowest item
    // starts at 452 and ends at 468, so it fits within the 500.
    b.Height = 500;
    auto& titulo = coloca<report::Label>(b, 0, 10, b.Width(), u"R E C I B O"_s, true);
    titulo.Font.size = 16;
    titulo.Alignment = report::TextAlignment::Center;
    titulo.Height = 26;
    coloca<report::Label>(b, 0, 50, 140, u"NUMERO DO CHEQUE:"_s);
    // The items kept in members are the ones that change from row to row; QRBand1BeforePrint fills
    // them, while the unnamed labels stay fixed.
    numero_ = &coloca<report::Label>(b, 144, 50, 200, {}, true);
    numero_->Font.italic = true;
    coloca<report::Label>(b, 360, 50, 50, u"Banco: "_s);
    banco_ = &coloca<report::Label>(b, 410, 50, 300, {}, true);
    banco_->Font.italic = true;
    static const char* const valores[] = {"VALOR............... R$", "ACRÉSCIMOS.......... R$", ".....................R$",
                                          "DESCONTOS........... R$", ".....................R$", "LÍQUIDO............. R$"};
    for (int i = 0; i < 6; ++i) {
        coloca<report::Label>(b, 380, 80 + 18 * i, 190, QString::fromUtf8(valores[i]));
        valores_[i] = &coloca<report::Label>(b, 574, 80 + 18 * i, 120);
        valores_[i]->Alignment = report::TextAlignment::Right;
    }
    recebemos_ = &coloca<report::Label>(b, 0, 200, b.Width());
    coloca<report::Label>(b, 0, 226, 140, u"A Importância de :"_s);
    importancia_ = &coloca<report::Memo>(b, 144, 226, b.Width() - 144);
    importancia_->Height = 36;
    coloca<report::Label>(b, 0, 270, 90, u"Referente a:"_s);
    referente_ = &coloca<report::Memo>(b, 94, 270, b.Width() - 94);
    referente_->Height = 36;
    localData_ = &coloca<report::Label>(b, 0, 330, b.Width());
    localData_->Alignment = report::TextAlignment::Right;
    auto& linha = b.Add<report::Shape>();
    linha.Type = report::ShapeType::HorizontalLine;
    linha.Left = 200;
    linha.Top = 392;
    linha.Width = 320;
    linha.Height = 4;
    nome_ = &coloca<report::Label>(b, 200, 398, 420);
    endereco_ = &coloca<report::Label>(b, 200, 416, 420);
    cidade_ = &coloca<report::Label>(b, 200, 434, 420);
    cgc_ = &coloca<report::Label>(b, 200, 452, 420);
    vcl::FormBuilder m(this);
    m.band(b).beforePrint(&TF_Recibo_Cheque::QRBand1BeforePrint);
    SetDataSet(&Q_Recibo);
    m.print(static_cast<report::Report&>(*this)).beforePrint(&TF_Recibo_Cheque::ReabreRecibo);
}

// Printing from the preview reads the data again.
void TF_Recibo_Cheque::ReabreRecibo()
{
    Q_Recibo.Close();
    Q_Recibo.Open();
}

// Runs before each receipt is printed and reads the row the query stands on, so the query must be
// open and already moved to that row.
void TF_Recibo_Cheque::QRBand1BeforePrint(report::Band&)
{
    auto campo = [this](const char* nome) { return Q_Recibo.FieldByName(QString::fromLatin1(nome)).AsString(); };
    auto valor = [this](const char* nome) {
        return rtl::FormatFloat(u"##,###,##0.00"_s, Q_Recibo.FieldByName(QString::fromLatin1(nome)).AsFloat());
    };
    numero_->Caption = campo("DOCUMENTO");
    banco_->Caption = campo("NOME_BANCO");
    const char* const nomes[] = {"VALOR_BRUTO", "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO"};
    for (int i = 0; i < 6; ++i) valores_[i]->Caption = valor(nomes[i]);
    recebemos_->Caption = u"Recebemos de "_s + MaiusculasAZ(campo("RAZAO_SOCIAL_EMPRESA"));
    // The amount in words comes from LIQUIDO, while the figure above comes from VALOR_LIQUIDO, so
    // the SQL has to supply both. MaiusculasAZ raises only a to z, so an accented letter keeps its
    // case: "três" becomes "TRêS".
    importancia_->Text = MaiusculasAZ(rtl::ValorPorExtenso(Q_Recibo.FieldByName(u"LIQUIDO"_s).AsCurrency()));
    referente_->Text = campo("RELACAO_TITULOS");
    localData_->Caption = LocalDataRecibo(campo("CIDADE_EMPRESA"), campo("DATA"));
    nome_->Caption = campo("RAZAO_SOCIAL");
    endereco_->Caption = campo("ENDERECO");
    cidade_->Caption = campo("CIDADE") + u" "_s + campo("UF");
    cgc_->Caption = u"CNPJ/CPF "_s + campo("CGC");
}

// ---- the receipts' print dialog

TF_Relatorio_Recibo::TF_Relatorio_Recibo(vcl::Component* owner, TF_Impressao_Cheque_Hulvera& janela)
    : fw::TF_Print_Form(owner, u"F_Relatorio_Recibo"_s), janela_(janela)
{
    SetCaption(u"Impressão de Recibos"_s);
    using T = TF_Relatorio_Recibo;
    vcl::FormBuilder b(this);
    // Both buttons share one handler, which tells them apart by Sender.
    b.inherited(B_Visualiza).onClick(&T::B_ImprimeClick);
    b.inherited(B_Imprime).onClick(&T::B_ImprimeClick);
    b.form().onShow(&T::FormShow);
    resize(320, 90);
}

void TF_Relatorio_Recibo::FormShow(vcl::Component* Sender)
{
    // The base handler goes first, so whatever it does to the two buttons, they end up enabled.
    fw::TF_Print_Form::FormShow(Sender);
    B_Visualiza->SetEnabled(true);
    B_Imprime->SetEnabled(true);
}

void TF_Relatorio_Recibo::B_ImprimeClick(vcl::Component* Sender)
{
    // The selected rows of the window's list, in the list's order.
    QList<int> chaves;
    db::MemDataSet& w = janela_.Cheque.WorkCheque;
    const auto selecionadas = janela_.DBGrid1->view()->selectionModel()->selectedRows();
    QList<int> linhas;
    for (const QModelIndex& i : selecionadas) linhas << i.row();
    // The selection model need not return rows from top to bottom, so they are sorted to give the
    // keys in list order.
    std::sort(linhas.begin(), linhas.end());
    for (int linha : linhas) {
        // Grid rows count from 0 and records from 1: selected rows 4 and 1 are sorted to 1 and 4
        // and read as records 2 and 5. This moves the current row of the window's list.
        w.setRecNo(linha + 1);
        chaves << w.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsInteger();
    }
    // Taken from the row the loop left current, the last one selected. One account serves the
    // whole query, and an empty list gives 0.
    const int conta = w.IsEmpty() ? 0 : w.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).AsInteger();
    const bool imprime = Sender == B_Imprime;
    // The printer is asked for before the report is built, so cancelling costs no query and leaves
    // the texts of the last run unchanged.
    if (imprime && !PrintDialog1->Execute()) return;
    TF_Recibo_Cheque recibo(this, janela_.Cheque.Data_Base);
    const QString lista = ListaMovimentos(chaves);
    if (lista.isEmpty()) return;
    const rtl::Variant obrigatorio = RetornaConfiguracao(janela_.Cheque.Data_Base, u"obrigatorio_banco_pagar"_s);
    // A missing or empty setting counts as off; only the value 1 turns the option on.
    recibo.Q_Recibo.SQL().setLines(SqlRecibos(lista, !obrigatorio.isNullOrEmpty() && obrigatorio.toInt() == 1));
    recibo.Q_Recibo.ParamByName(u"empresa"_s).setAsInteger(RetornaEmpresaAtual(janela_.Cheque.Data_Base));
    recibo.Q_Recibo.ParamByName(u"SEQUENCIAl_conta_corrente"_s).setAsInteger(conta);
    recibo.Q_Recibo.Open();
    const auto documento = recibo.Generate();
    // The page count and texts are stored before printing or preview, so they are filled on either
    // path; without a document they become 0 and empty.
    UltimasPaginas = documento ? documento->pageCount() : 0;
    UltimosTextos.clear();
    for (int p = 0; documento && p < documento->pageCount(); ++p) UltimosTextos << documento->pages[size_t(p)].texts();
    if (imprime) {
        // The printer and copies chosen in the dialog above, not the defaults.
        if (Impressora) recibo.setPrinter(Impressora);
        // Prints the document already generated, and sends nothing when it has no pages.
        if (documento && documento->pageCount() > 0) recibo.printer().Print(*documento, PrintDialog1->Settings);
    } else {
        recibo.Preview();
    }
}

}  // namespace receber
