/*
 * Builds the sales contract as two report layouts over one query, and runs the dialog that
 * previews or prints it. The constructor lays out both reports once. Each output then reopens the
 * query for the current order, picks the layout by configuration and sends it to screen or
 * printer. Just before printing, handlers fill in the logo and choose which address each party
 * shows. If the box is ticked, the dialog then hands the order's products to the technical sheet
 * form, using the same printer and the same choice of preview or print.
 */
#include "trade/exportorder/U_OrdemVendaImpressao.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Preview.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_RFichaTecnica.h"
#include "trade/exportorder/regras/Impressao.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace ov {

namespace {

// Each format holds a positive and a negative part. With kQtde 1234.5 prints as 1,234.500 and its
// negative as -1,234.500, while kValor keeps two decimals. The actual separators follow the format
// settings.
constexpr const char* kQtde = "#,0.000;-#,0.000";
constexpr const char* kValor = "#,0.00;-#,0.00";

// Adds a fixed caption to the band and returns it by reference, so a caller can adjust it further,
// as the column headings do with their alignment.
report::Label& rotulo(report::Band& b, const QString& texto, double x, double y, double w = 100, bool negrito = false)
{
    auto& l = b.Add<report::Label>();
    l.Caption = texto;
    l.Left = x;
    l.Top = y;
    l.Width = w;
    l.Font.size = 8;
    l.Font.bold = negrito;
    return l;
}

// Adds a field bound by name to the report's data. Without a format the display format is left at
// its default, and numbers that must line up ask for right alignment.
report::DBText& campo(report::Band& b, const QString& nome, double x, double y, double w, const char* formato = nullptr,
                      bool direita = false)
{
    auto& t = b.Add<report::DBText>();
    t.DataField = nome;
    t.Left = x;
    t.Top = y;
    t.Width = w;
    t.Font.size = 8;
    if (formato) t.DisplayFormat = QString::fromLatin1(formato);
    if (direita) t.Alignment = report::TextAlignment::Right;
    return t;
}

report::DBMemo& memo(report::Band& b, const QString& nome, double x, double y, double w, double h)
{
    auto& m = b.Add<report::DBMemo>();
    m.DataField = nome;
    m.Left = x;
    m.Top = y;
    m.Width = w;
    m.Height = h;
    m.Font.size = 8;
    return m;
}

using Bloco = RelatorioConfirmacao::Bloco;

// Lays out one party with both forms of its address in the same area: the free-text memo, and the
// registered lines built from the prefix. They overlap on purpose, and CabecalhoBeforePrint shows
// one of the two. The returned record keeps the pointers that handler needs.
Bloco bloco(report::Band& b, const QString& titulo, const QString& prefixo, const QString& campoNome,
            const QString& campoMemo, double x, double y, double w, bool email)
{
    Bloco r;
    r.campoMemo = campoMemo;
    rotulo(b, titulo, x, y, w, true);
    campo(b, campoNome, x, y + 14, w);
    // 56 pixels cover the first four address rows of 14 each.
    r.memo = &memo(b, campoMemo, x, y + 28, w, 56);
    const double lx = 52;
    int linha = 0;
    // Caption and field both go into the list, so a registered line is hidden or shown as a whole.
    // The prefix forms the field name: "IMPORTER" with "_CIDADE" reads IMPORTER_CIDADE.
    auto par = [&](const QString& legenda, const QString& nome) {
        // Rows are 14 pixels apart, starting 28 below the block's top to clear the title and name.
        // For a block at 156 the rows fall at 184, 198, 212, 226 and, with e-mail, 240.
        const double ly = y + 28 + 14 * linha++;
        r.cadastro.push_back(&rotulo(b, legenda, x, ly, lx));
        r.cadastro.push_back(&campo(b, nome, x + lx, ly, w - lx));
    };
    par(u"Address:"_s, prefixo + u"_ENDERECO"_s);
    par(u"City:"_s, prefixo + u"_CIDADE"_s);
    par(u"Country:"_s, prefixo + u"_PAIS"_s);
    par(u"Tel.:"_s, prefixo + u"_FONE"_s);
    if (email) par(u"eMail:"_s, prefixo + u"_EMAIL"_s);
    return r;
}

}  // namespace

RelatorioConfirmacao::RelatorioConfirmacao(vcl::Component* owner)
    : vcl::Component(owner, u"RelatorioConfirmacao"_s),
      Q_Relatorio(fw::Sessao(), u"Data_Base"_s),
      ppDBEPrincipal(this, u"ppDBEPrincipal"_s),
      RB_Relatorio(this, u"RB_Relatorio"_s),
      ppRep_LayoutB(this, u"ppRep_LayoutB"_s)
{
    // Only the SQL is set here. The query is opened for a given order by Abre, and both layouts
    // read it through the one pipeline.
    Q_Relatorio.SQL().setText(SqlImpressao(u"Q_Relatorio"_s).texto());
    ppDBEPrincipal.SetDataSet(&Q_Relatorio);
    monta(RB_Relatorio, true);
    monta(ppRep_LayoutB, false);
}

// The logo goes in before each print; a missing one leaves the image empty.
void RelatorioConfirmacao::LogoBeforePrint(report::Report& r)
{
    std::unique_ptr<QPixmap> p = fw::RetornaLogotipoEmpresa();
    (&r == &RB_Relatorio ? layoutA_ : layoutB_).logo->Picture = p ? p->toImage() : QImage();
}

// The free-text address replaces the registered one, party by party.
void RelatorioConfirmacao::CabecalhoBeforePrint(report::Band& cab)
{
    // The same handler serves both reports, so the band's section tells which one is printing and
    // therefore which set of blocks to change.
    report::Report& r = cab.section() == static_cast<report::Section*>(&RB_Relatorio) ? RB_Relatorio : ppRep_LayoutB;
    db::DataSet* ds = r.DataSet();
    for (Bloco& b : (&r == &RB_Relatorio ? layoutA_ : layoutB_).blocos) {
        // The free text counts only if there is an open data set with a row and the field is
        // neither null nor empty. In all other cases, including an order without rows, the
        // registered lines are shown.
        const bool livre = ds && ds->Active() && !ds->IsEmpty() && !ds->FieldByName(b.campoMemo).IsNull() &&
                           !ds->FieldByName(b.campoMemo).AsString().isEmpty();
        // The two visibilities are opposites and are set on each print, so the overlapping forms
        // never appear together and nothing carries over from an earlier order.
        b.memo->Visible = livre;
        for (report::Printable* p : b.cadastro) p->Visible = !livre;
    }
}

void RelatorioConfirmacao::Abre(const rtl::Variant& idOrdemVenda)
{
    // Closed first so that the new parameter value is used: an open query would keep the previous
    // order's rows.
    Q_Relatorio.Close();
    Q_Relatorio.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(idOrdemVenda);
    Q_Relatorio.Open();
}

// Builds a whole report from top to bottom. Both layouts share this code and differ in paper size,
// in the trader block and in the heading of the unit price, so a change here affects both.
void RelatorioConfirmacao::monta(report::Report& r, bool layoutA)
{
    using T = RelatorioConfirmacao;
    vcl::FormBuilder liga(this);
    Layout& layout = layoutA ? layoutA_ : layoutB_;
    r.Title = u"Sales Contract"_s;
    r.Page.paper = layoutA ? QPageSize::A4 : QPageSize::Letter;
    r.SetPipeline(&ppDBEPrincipal);
    // The form is printed even when the query returns no rows.
    r.PrintIfEmpty = true;
    // Read after the paper is set, because the width depends on it. The right-hand positions below
    // are derived from w, which lets one set of coordinates fit both A4 and Letter.
    const double w = r.Page.printableWidthPx();

    // The logo goes in before each print; a missing one leaves the image empty.
    report::Band& cab = r.PageHeader();
    auto& logo = cab.Add<report::Image>();
    logo.Left = 0;
    logo.Top = 0;
    logo.Width = 140;
    logo.Height = 56;
    logo.Stretch = true;
    // Kept so that LogoBeforePrint can find the image of the report being printed.
    layout.logo = &logo;
    liga.print(r).beforePrint(&T::LogoBeforePrint);
    rotulo(cab, u"REFERENCE:"_s, w - 260, 4, 80, true);
    campo(cab, u"REFERENCE"_s, w - 180, 4, 180);
    campo(cab, u"NUMBER_CONTRACT"_s, w - 260, 20, 260);

    double y = 64;
    rotulo(cab, u"Exporter"_s, 0, y, 200, true);
    campo(cab, u"EMPRESA_RAZAO"_s, 0, y + 14, 340);
    rotulo(cab, u"RUC"_s, 0, y + 28, 52);
    campo(cab, u"EMPRESA_CNPJ"_s, 52, y + 28, 288);
    rotulo(cab, u"Address"_s, 0, y + 42, 52);
    campo(cab, u"EMPRESA_ENDERECO_SIMPLIFICADO"_s, 52, y + 42, 288);
    rotulo(cab, u"City"_s, 0, y + 56, 52);
    campo(cab, u"EMPRESA_CIDADE"_s, 52, y + 56, 288);
    rotulo(cab, u"Country"_s, 0, y + 70, 52);
    campo(cab, u"EMPRESA_PAIS"_s, 52, y + 70, 288);
    // The trader block fills the right half beside the exporter and ends on the same row, so
    // leaving it out of layout B needs no change to the positions below.
    if (layoutA) {
        rotulo(cab, u"Trader"_s, w / 2, y, 200, true);
        campo(cab, u"TRADER_NOME"_s, w / 2, y + 14, w / 2);
        rotulo(cab, u"Address"_s, w / 2, y + 28, 52);
        campo(cab, u"TRADER_ENDERECO"_s, w / 2 + 52, y + 28, w / 2 - 52);
        rotulo(cab, u"City"_s, w / 2, y + 42, 52);
        campo(cab, u"TRADER_CIDADE"_s, w / 2 + 52, y + 42, w / 2 - 52);
        rotulo(cab, u"Country"_s, w / 2, y + 56, 52);
        campo(cab, u"TRADER_PAIS"_s, w / 2 + 52, y + 56, w / 2 - 52);
        rotulo(cab, u"Tel:"_s, w / 2, y + 70, 52);
        campo(cab, u"TRADER_FONE"_s, w / 2 + 52, y + 70, w / 2 - 52);
    }
    y += 92;
    // Three equal columns with a gap of 6. With w at 720 they start at 0, 240 and 480, and each
    // block is 234 wide.
    const double col = w / 3;
    std::vector<Bloco>* blocos = &layout.blocos;
    blocos->push_back(bloco(cab, u"Buyer"_s, u"IMPORTER"_s, u"IMPORTER_NOME"_s, u"ENDERECO_CLIENTE"_s, 0, y, col - 6, true));
    blocos->push_back(bloco(cab, u"Consignee"_s, u"CONSIGNEE"_s, u"CONSIGNEE_NOME"_s, u"ENDERECO_CONSIGNATARIO"_s, col, y,
                            col - 6, true));
    // The name field is passed apart from the prefix because it does not follow one pattern: here
    // it is NOTIFY_RAZAO_SOCIAL. This party has no e-mail line.
    blocos->push_back(bloco(cab, u"Notify"_s, u"NOTIFY"_s, u"NOTIFY_RAZAO_SOCIAL"_s, u"ENDERECO_NOTIFICADO"_s, 2 * col, y,
                            col - 6, false));
    // 104 clears the longest block, whose fifth address row starts 84 below the top.
    y += 104;
    rotulo(cab, u"Sales Person"_s, 0, y, 90, true);
    campo(cab, u"SALES_NOME"_s, 90, y, 250);
    rotulo(cab, u"Destination Country :"_s, w / 2, y, 150, true);
    campo(cab, u"DESTIANTION_COUNTRY"_s, w / 2 + 150, y, w / 2 - 150);
    y += 22;
    rotulo(cab, u"INCLUDED PRODUCTS"_s, 0, y, 200, true);
    y += 16;
    // The headings use the same left edges and widths as the detail fields further down, and the
    // totals repeat them too. Moving a column means changing each of these places.
    rotulo(cab, u"QUANTITY(Kg)"_s, 30, y, 90, true).Alignment = report::TextAlignment::Right;
    rotulo(cab, u"ID"_s, 130, y, 60, true);
    rotulo(cab, u"DESCRIPTION"_s, 190, y, w - 430, true);
    rotulo(cab, layoutA ? u"UNIT PRICE US$"_s : u"US$"_s, w - 230, y, 110, true).Alignment = report::TextAlignment::Right;
    rotulo(cab, u"TOTAL US$"_s, w - 110, y, 110, true).Alignment = report::TextAlignment::Right;
    // The height follows from the running position: y has gone 156, 260, 282, 298, so the header
    // is 316 high.
    cab.Height = y + 18;
    liga.band(cab).beforePrint(&T::CabecalhoBeforePrint);

    report::Band& det = r.Detail();
    det.Height = 16;
    campo(det, u"QUANTIDADE_TONELADA"_s, 30, 0, 90, kQtde, true);
    campo(det, u"CODIGO_PRODUTO"_s, 130, 0, 60);
    campo(det, u"DESCRICAO_PRODUTO"_s, 190, 0, w - 430);
    campo(det, u"VALOR_UNITARIO"_s, w - 230, 0, 110, kValor, true);
    campo(det, u"VALOR_TOTAL"_s, w - 110, 0, 110, kValor, true);

    // Grouping by REFERENCE puts the totals and contract terms in a footer, printed once after the
    // products of that reference rather than on each page.
    report::Group& g = r.AddGroup(u"REFERENCE"_s);
    report::Band& rod = g.Footer();
    rotulo(rod, u"Total"_s, 0, 2, 40, true);
    // No calculation type is set, so the totals rely on the default one of DBCalc.
    auto soma = [&](const QString& nome, double x, double largura, const char* formato) {
        auto& c = rod.Add<report::DBCalc>();
        c.DataField = nome;
        c.Left = x;
        c.Top = 2;
        c.Width = largura;
        c.Font.size = 8;
        c.Font.bold = true;
        c.DisplayFormat = QString::fromLatin1(formato);
        c.Alignment = report::TextAlignment::Right;
    };
    soma(u"QUANTIDADE_TONELADA"_s, 30, 90, kQtde);
    soma(u"VALOR_TOTAL"_s, w - 110, 110, kValor);
    double fy = 24;
    // Writes one captioned row and moves fy down by 14. The order of the calls is therefore the
    // order on paper, and a new row pushes down whatever follows it.
    auto linha = [&](const QString& legenda, const QString& nome) {
        rotulo(rod, legenda, 0, fy, 150, true);
        campo(rod, nome, 150, fy, w - 150);
        fy += 14;
    };
    linha(u"BRAND"_s, u"MARCA"_s);
    linha(u"VALIDITY"_s, u"VALIDITY"_s);
    linha(u"PACKING"_s, u"PACKING"_s);
    linha(u"TEMPERATURE"_s, u"TEMPERATURE"_s);
    // The shipment period is one row made of six pieces, each starting where the one before ends:
    // 150+34=184, 184+8=192, 192+54=246 and so on. It reads like 2024/10 - 2024/14, and widening a
    // piece means shifting those after it.
    rotulo(rod, u"SHIPMENTS DATE"_s, 0, fy, 150, true);
    campo(rod, u"SHIP_ANO_INICIO"_s, 150, fy, 34);
    rotulo(rod, u"/"_s, 184, fy, 8);
    campo(rod, u"SHIP_SEMANA_INICIO"_s, 192, fy, 54);
    rotulo(rod, u" - "_s, 246, fy, 14);
    campo(rod, u"SHIP_ANO_FINAL"_s, 260, fy, 34);
    rotulo(rod, u"/"_s, 294, fy, 8);
    campo(rod, u"SHIP_SEMANA_FINAL"_s, 302, fy, 60);
    fy += 14;
    linha(u"ORIGIN"_s, u"ORIGIN"_s);
    linha(u"FREIGHT CONDITIONS"_s, u"FREIGHT_CONDITIONS"_s);
    linha(u"DESTINATION"_s, u"DESTINATION"_s);
    linha(u"PAYMENT CONDITIONS"_s, u"PAYMENT_CONDITIONS"_s);
    linha(u"PORT OF DESTINATION"_s, u"DESCRICAO_PORTO"_s);
    linha(u"INSURANCE"_s, u"INSURANCE"_s);
    linha(u"OBSERVATION"_s, u"OBSERVACAO_CONDICAO"_s);
    rotulo(rod, u"Total of Advanced : "_s, 0, fy, 150, true);
    campo(rod, u"VALOR_ADIANTAMENTO"_s, 150, fy, 100, kValor);
    fy += 20;
    rotulo(rod, u"BENEFECIARY'S BANK:"_s, 0, fy, 200, true);
    fy += 14;
    // The two bank memos stand side by side and are 42 high, so the step of 48 leaves a gap of 6
    // below them.
    memo(rod, u"BANCO_BRASIL"_s, 0, fy, w / 2 - 6, 42);
    memo(rod, u"BANCO_EXTERIOR_OV"_s, w / 2, fy, w / 2, 42);
    fy += 48;
    rotulo(rod, u"EXIGENCES:"_s, 0, fy, 150, true);
    campo(rod, u"EXIGENCIA"_s, 150, fy, 60);
    fy += 14;
    linha(u"Requires Inspections:"_s, u"REQUER_INSPECAO"_s);
    linha(u"Inspector:"_s, u"INSPETOR"_s);
    linha(u"Import Licence:"_s, u"LICENCA_IMPORTACAO"_s);
    linha(u"Others Instructions:"_s, u"OUTRAS_INSTRUCOES"_s);
    linha(u"Obs.:"_s, u"OBSERVACAO_EXIGENCIA"_s);
    // Set last, once all rows are placed. With the present rows fy ends at 358, which makes the
    // footer 364 high.
    rod.Height = fy + 6;

    report::Band& pe = r.PageFooter();
    pe.Height = 56;
    // Draws the two signature places, buyer on the left and seller on the right. Each line is
    // w/2-20 wide and the second starts at w/2+20, leaving 40 between them.
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 0 : w / 2 + 20;
        auto& traco = pe.Add<report::Shape>();
        traco.Type = report::ShapeType::HorizontalLine;
        traco.Left = x;
        traco.Top = 14;
        traco.Width = w / 2 - 20;
        traco.Height = 2;
        rotulo(pe, i == 0 ? u"BUYER"_s : u"SELLER"_s, x, 18, 60, true);
        campo(pe, i == 0 ? u"IMPORTER_NOME"_s : u"EMPRESA_RAZAO"_s, x, 32, w / 2 - 20);
    }
}

// ---------------------------------------------------------------- dialog

TF_OrdemVendaImpressao::TF_OrdemVendaImpressao(vcl::Component* owner, RelatorioConfirmacao* relatorio, db::DataSet* ordem)
    : fw::TF_Print_Form5(owner, u"F_OrdemVendaImpressao"_s),
      Q_Produto(fw::Sessao(), u"Data_Base"_s),
      relatorio_(relatorio),
      ordem_(ordem)
{
    SetCaption(u"Impressão Ordem Venda Exportação"_s);
    chkImpressaoFichaTecnica = new vcl::CheckBox(this, u"chkImpressaoFichaTecnica"_s,
                                                 u"Imprimir Ficha Técnica dos Produtos"_s, this);
    ClientLayout()->setContentsMargins(10, 8, 10, 8);
    ClientLayout()->addWidget(chkImpressaoFichaTecnica);
    ClientLayout()->addStretch();
    Q_Produto.SQL().setText(SqlImpressao(u"Q_ProdutoImpressao"_s).texto());
    vcl::FormBuilder b(this);
    b.inherited(B_Visualiza).onClick(&TF_OrdemVendaImpressao::B_VisualizaClick);
    // Both buttons share one handler, which tells them apart by the sender.
    b.inherited(B_Imprime).onClick(&TF_OrdemVendaImpressao::B_VisualizaClick);
    resize(360, 120);
}

void TF_OrdemVendaImpressao::B_VisualizaClick(vcl::Component* Sender)
{
    fw::TF_Print_Form5::B_VisualizaClick(Sender);
    // Any sender other than the preview button is treated as a request to print.
    const bool visualiza = Sender == B_Visualiza;
    // Taken from the row the order data set stands on at the time of the click.
    const rtl::Variant id = ordem_->FieldByName(u"ID_ORDEM_VENDA"_s).Value();
    relatorio_->Abre(id);
    report::Report& r = EscolheLayoutConfirmacao(fw::RetornaConfiguracao(u"Layout_Ordem_Venda"_s)) == LayoutConfirmacao::A
                            ? relatorio_->RB_Relatorio
                            : relatorio_->ppRep_LayoutB;
    // Without a printer service of its own, the report keeps the one it already has.
    if (relatorio_->Impressora) r.setPrinter(relatorio_->Impressora);
    if (visualiza) {
        r.Device = report::DeviceType::Screen;
        Preview(this, &r);
    } else {
        r.Device = report::DeviceType::Printer;
        // The print button has already stated the wish to print, so no further dialog is shown.
        r.ShowPrintDialog = false;
        r.Print();
    }
    if (!chkImpressaoFichaTecnica->Checked()) return;

    if (!Q_Produto.Active()) {
        Q_Produto.ParamByName(u"id_ordem_venda"_s).setValue(id);
        Q_Produto.Open();
    }
    // An earlier click leaves the query at its end, so it is rewound before the first product is
    // read.
    Q_Produto.First();
    QPointer<TF_RFichaTecnica> ficha = vcl::createForm<TF_RFichaTecnica>(application());
    // Frees the sheet form on leaving the method, also when an exception passes through. The
    // QPointer becomes null if the form has already been destroyed, which prevents a second
    // release.
    struct Libera {
        QPointer<TF_RFichaTecnica>& f;
        ~Libera()
        {
            if (f) f->Free();
        }
    } libera{ficha};
    // List 1 is emptied before the loop below fills it, so products of an earlier run do not stay
    // in it.
    fw::LimpaClausulaIn(1);
    ficha->edtProduto->SetText(Q_Produto.IsEmpty() ? QString() : Q_Produto.FieldByName(u"CODIGO_PRODUTO"_s).AsString());
    // Setting the text does not trigger the exit handler, so it is called here as if the user had
    // typed the code and left the field.
    ficha->edtProdutoExit(ficha->edtProduto);
    for (; !Q_Produto.Eof(); Q_Produto.Next())
        fw::InsereClausulaIn(1, rtl::Variant(Q_Produto.FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat()));
    ficha->Impressora = relatorio_->Impressora;
    ficha->ckbLayoutComercial->SetChecked(false);
    ficha->ckbLayoutExportacao->SetChecked(true);
    // Passes on the button that matches the original click. The cast gives both branches of the
    // conditional a common type.
    ficha->B_VisualizaClick(visualiza ? static_cast<vcl::Component*>(ficha->B_Visualiza) : ficha->B_Imprime);
}

}  // namespace ov
