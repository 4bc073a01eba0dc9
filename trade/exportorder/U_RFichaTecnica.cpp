/*
 * Prints a product's technical sheet in up to four layouts, plus a separate fiscal report. The
 * constructor loads the SQL and builds both reports once; afterwards only data, visibility and
 * heights change. B_VisualizaClick goes through the ticked layouts, stores the letter in
 * tipoRelatorio, opens the master query and previews or prints. While the sheet runs, the group
 * header calls abreDadosProduto, which opens the detail queries for the current product and shows
 * or hides the sections by that letter. Further print events size texts, load pictures and fill in
 * logo and user, through element pointers kept at build time.
 */
#include "trade/exportorder/U_RFichaTecnica.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_ZORPA.h"
#include "report/Units.h"
#include "rtl/Exception.h"
#include "trade/exportorder/regras/Impressao.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QPixmap>
#include <QVBoxLayout>

namespace ov {

namespace {

const QString kAdvertencia = u".:: Advertência ::."_s;
const QString kNaoLocalizado = u"ATENÇÃO! Produto não localizado."_s;
const QString kInformeProduto = u"Atenção! É necessário informar um produto. Por favor verifique!"_s;
const QString kInformeLayout = u"Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!"_s;

// Report units of the sheet's sizing rules.
double pol(double polegadas)
{
    return report::toPixels(polegadas, report::Units::Inches);
}

// The line height is in inches, since what is computed from it goes through pol before it reaches
// the report. Together with the line length it feeds every memo height here.
constexpr double kAlturaLinha = 0.1667;
constexpr int kTamanhoLinha = 150;

// Returns the label inside the band so a caller can override the defaults; the report headings
// raise the font from 8 to 12 this way.
report::Label& rotulo(report::Band& b, const QString& texto, double x, double y, double w, bool negrito = false)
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

// Callers here all pass a null pipeline, so the column name is the only data binding set at this
// point.
report::DBText& campo(report::Band& b, report::DataPipeline* p, const QString& nome, double x, double y, double w)
{
    auto& t = b.Add<report::DBText>();
    t.Pipeline = p;
    t.DataField = nome;
    t.Left = x;
    t.Top = y;
    t.Width = w;
    t.Font.size = 8;
    return t;
}

// The name is more than a label: abreDadosProduto compares it to decide whether the section
// prints, so renaming one here means changing it there too.
report::SubReport& secao(report::Band& b, db::DataSet* dados, const QString& nome)
{
    auto& s = b.Add<report::SubReport>();
    s.Name = nome;
    s.Width = 0;   // the band's width
    s.SetDataSet(dados);
    return s;
}

// A section title on a shaded bar.
void titulo(report::Section& s, const QString& texto, double w)
{
    // The bar covers 4 to 20 of the 22 units. montaFiscal enlarges this same band to make room for
    // column headings below the bar.
    report::Band& t = s.Title();
    t.Height = 22;
    auto& barra = t.Add<report::Shape>();
    barra.Left = 0;
    barra.Top = 4;
    barra.Width = w;
    barra.Height = 16;
    barra.BrushColor = QColor(0xE0, 0xE0, 0xE0);
    rotulo(t, texto, 4, 5, w - 8, true);
}

bool temLinhas(db::DataSet& d)
{
    // Active is tested first because queries a layout does not need are left closed, and those
    // must count as having no rows.
    return d.Active() && !d.IsEmpty();
}

}  // namespace

TF_RFichaTecnica::TF_RFichaTecnica(vcl::Component* owner)
    : fw::TF_Print_Form5(owner, u"F_RFichaTecnica"_s),
      Q_ProdutoPrincipal(fw::DataModule_Library->Database1),
      Q_Produto(fw::DataModule_Library->Database1),
      Q_DescricaoIdiomas(fw::DataModule_Library->Database1),
      Q_PadraoQualidade(fw::DataModule_Library->Database1),
      Q_PadraoMicrobiologico(fw::DataModule_Library->Database1),
      Q_InformacaoNutricional(fw::DataModule_Library->Database1),
      Q_ImagensProduto(fw::DataModule_Library->Database1),
      Q_ImagensEmbalagemPrimaria(fw::DataModule_Library->Database1),
      Q_ImagensEmbalagemSecundaria(fw::DataModule_Library->Database1),
      Q_EmbalagemPrimaria(fw::DataModule_Library->Database1),
      Q_EmbalagemSecundaria(fw::DataModule_Library->Database1),
      Q_Revisao(fw::DataModule_Library->Database1),
      Q_ProdutoFiscal(fw::DataModule_Library->Database1),
      Q_ProdutoFiscalLog(fw::DataModule_Library->Database1),
      ppRelatorio(this, u"ppRelatorio"_s),
      ppReportFiscal(this, u"ppReportFiscal"_s)
{
    using T = TF_RFichaTecnica;
    vcl::FormBuilder b(this);
    SetCaption(u"Ficha Técnica"_s);
    // Pairs each query with the name of its SQL text. The names mostly match the members, but
    // Q_Produto takes the text called Q_ProdutoFicha.
    const std::pair<db::Query*, const char*> consultas[] = {
        {&Q_ProdutoPrincipal, "Q_ProdutoPrincipal"}, {&Q_Produto, "Q_ProdutoFicha"},
        {&Q_DescricaoIdiomas, "Q_DescricaoIdiomas"}, {&Q_PadraoQualidade, "Q_PadraoQualidade"},
        {&Q_PadraoMicrobiologico, "Q_PadraoMicrobiologico"}, {&Q_InformacaoNutricional, "Q_InformacaoNutricional"},
        {&Q_ImagensProduto, "Q_ImagensProduto"}, {&Q_ImagensEmbalagemPrimaria, "Q_ImagensEmbalagemPrimaria"},
        {&Q_ImagensEmbalagemSecundaria, "Q_ImagensEmbalagemSecundaria"}, {&Q_EmbalagemPrimaria, "Q_EmbalagemPrimaria"},
        {&Q_EmbalagemSecundaria, "Q_EmbalagemSecundaria"}, {&Q_Revisao, "Q_Revisao"},
        {&Q_ProdutoFiscal, "Q_ProdutoFiscal"}, {&Q_ProdutoFiscalLog, "Q_ProdutoFiscalLog"}};
    for (const auto& [q, nome] : consultas) q->SQL().setText(SqlImpressao(QString::fromLatin1(nome)).texto());
    // montaRelatorio composes these names from a stem and the column number, so the suffixes 1 and
    // 2 must stay. The definitions have to exist before abreDadosProduto first calls
    // CreateDataSet.
    for (const char* c : {"DESCRICAO_1", "QUANTIDADE_1", "PERCENTUAL_1", "DESCRICAO_2", "QUANTIDADE_2", "PERCENTUAL_2"})
        cdsNutricao.FieldDefs().Add(QString::fromLatin1(c), db::FieldType::String, 100);
    cdsNutricao.FieldDefs().Add(u"LINHA"_s, db::FieldType::Integer);

    b.add(VCL_M(pnlProduto), this);
    auto* g = new QGridLayout(pnlProduto);
    b.add(VCL_M(lblProduto), pnlProduto).caption(u"Produto"_s);
    b.add(VCL_M(edtProduto), pnlProduto).onExit(&T::edtProdutoExit).onKeyDown(&T::edtProdutoKeyDown);
    edtProduto->setValidator(new QIntValidator(0, 999999999, edtProduto));
    b.add(VCL_M(btnProduto), pnlProduto).caption(u"..."_s).onClick(&T::btnProdutoClick);
    b.add(VCL_M(lblDescricaoProduto), pnlProduto);
    g->addWidget(lblProduto, 0, 0);
    g->addWidget(edtProduto, 0, 1);
    g->addWidget(btnProduto, 0, 2);
    g->addWidget(lblDescricaoProduto, 0, 3);
    g->setColumnStretch(3, 1);
    ClientLayout()->setContentsMargins(10, 8, 10, 8);
    ClientLayout()->addWidget(pnlProduto);
    // Takes the member pointer by reference, so the call both creates the box and fills the member
    // that the other methods read.
    auto caixa = [this](vcl::CheckBox*& c, const char* nome, const QString& texto) {
        c = new vcl::CheckBox(this, QString::fromLatin1(nome), texto, this);
        ClientLayout()->addWidget(c);
    };
    caixa(ckbLayoutComercial, "ckbLayoutComercial", u"Layout Comercial"_s);
    caixa(ckbLayoutExportacao, "ckbLayoutExportacao", u"Layout Exportação"_s);
    caixa(ckbLayoutFabrica, "ckbLayoutFabrica", u"Layout Fábrica"_s);
    // The doubled ampersand shows one literal "&"; a single one would be taken as a shortcut
    // marker.
    caixa(ckbLayoutPD, "ckbLayoutPD", u"Layout P&&D"_s);
    caixa(ckbLayoutFiscal, "ckbLayoutFiscal", u"Layout Fiscal"_s);
    ckbLayoutComercial->SetChecked(true);
    ClientLayout()->addStretch();
    // Both buttons share one handler, which tells preview from printing by comparing Sender with
    // B_Visualiza.
    b.inherited(B_Visualiza).onClick(&T::B_VisualizaClick);
    b.inherited(B_Imprime).onClick(&T::B_VisualizaClick);
    setFixedWidth(480);
    montaRelatorio();
    montaFiscal();
    // Runs last because it clears the product controls created above and fixes the form's final
    // height.
    habilitaPesquisaProduto(true);
}

// Switches between choosing the product on the form and receiving it from the caller. Turning the
// search on wipes the current product, so a setSequencialProduto made before that call is lost;
// turning it off keeps the value.
void TF_RFichaTecnica::habilitaPesquisaProduto(bool ativar)
{
    pnlProduto->setVisible(ativar);
    if (ativar) {
        edtProduto->SetText(QString());
        lblDescricaoProduto->SetCaption(QString());
        vSequencialProduto = rtl::Variant(0);
    }
    // The hidden panel's height is taken off the full 266: with a panel hint of 40 the form
    // becomes 226 high.
    const int altura = 266 - (ativar ? 0 : pnlProduto->sizeHint().height());
    setFixedHeight(altura);
}

// Takes the internal sequence number, not the code typed by users. Nothing is checked here;
// B_VisualizaClick later refuses null, empty or zero.
void TF_RFichaTecnica::setSequencialProduto(const rtl::Variant& pSequencialProduto)
{
    vSequencialProduto = pSequencialProduto;
}

// The result is in the unit of pAlturaLinha, which is inches for the calls in this class; they
// convert it with pol.
double TF_RFichaTecnica::retornaTamanhoMemo(const QString& pTexto, int pTamanhoLinha, double pAlturaLinha)
{
    return RetornaTamanhoMemo(pTexto, pTamanhoLinha, pAlturaLinha);
}

void TF_RFichaTecnica::edtProdutoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key == vcl::VK_F3 && btnProduto->isEnabled()) btnProdutoClick(Sender);
}

void TF_RFichaTecnica::btnProdutoClick(vcl::Component* Sender)
{
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(SqlImpressao(u"Q_PesquisaProduto"_s).texto(), 1, 2, 3,
                                                       fw::pgWordSearch, QString());
    // A search closed without a choice leaves the current product as it was.
    if (v.isNullOrEmpty()) return;
    edtProduto->SetText(v.toString());
    // The picked code takes the same path as a typed one, so the sequence number and the
    // description are resolved in one place.
    edtProdutoExit(Sender);
}

// Turns the typed code into vSequencialProduto, the value the reports are filtered by, and shows
// the description. Blank or zero input clears the product without a message, while an unknown code
// warns, clears everything and aborts.
void TF_RFichaTecnica::edtProdutoExit(vcl::Component*)
{
    const QString codigo = edtProduto->Text().trimmed();
    // toLongLong yields 0 for text that is not a number, so such text is treated as blank.
    if (codigo.isEmpty() || codigo.toLongLong() == 0) {
        vSequencialProduto = rtl::Variant(0);
        lblDescricaoProduto->SetCaption(QString());
        return;
    }
    db::Query q(fw::DataModule_Library->Database1);
    q.SQL().setText(SqlImpressao(u"Q_ProdutoCodigo"_s).texto());
    q.ParamByName(u"CODIGO_PRODUTO"_s).setValue(rtl::Variant(codigo));
    q.Open();
    if (q.IsEmpty()) {
        application()->MessageBox(kNaoLocalizado, kAdvertencia, vcl::MB_ICONWARNING);
        // The old product is cleared before Abort, because nothing after it runs; otherwise the
        // sheet could still be printed for the product chosen earlier.
        vSequencialProduto = rtl::Variant(0);
        edtProduto->SetText(QString());
        lblDescricaoProduto->SetCaption(QString());
        rtl::Abort();
    }
    vSequencialProduto = q.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
    lblDescricaoProduto->SetCaption(q.FieldByName(u"DESCRICAO"_s).AsString());
}

// Generates one report per ticked box, in the order of the table below. With Comercial and Fiscal
// ticked, the sheet runs with 'C', then the fiscal report with 'I', and LayoutsGerados ends as
// "C", "I". The list is cleared before the checks, so a refused request leaves it empty.
void TF_RFichaTecnica::B_VisualizaClick(vcl::Component* Sender)
{
    LayoutsGerados.clear();
    if (vSequencialProduto.isNullOrEmpty() || vSequencialProduto.toDouble() == 0) {
        application()->MessageBox(kInformeProduto, kAdvertencia, vcl::MB_ICONWARNING);
        rtl::Abort();
    }
    const std::pair<vcl::CheckBox*, char> caixas[] = {{ckbLayoutComercial, 'C'}, {ckbLayoutExportacao, 'E'},
                                                      {ckbLayoutFabrica, 'F'}, {ckbLayoutPD, 'P'}, {ckbLayoutFiscal, 'I'}};
    bool algum = false;
    for (const auto& [c, l] : caixas) algum = algum || c->Checked();
    if (!algum) {
        application()->MessageBox(kInformeLayout, kAdvertencia, vcl::MB_ICONWARNING);
        rtl::Abort();
    }
    // Any other sender, B_Imprime included, goes straight to the printer.
    const bool visualiza = Sender == B_Visualiza;
    for (const auto& [c, letra] : caixas) {
        if (!c->Checked()) continue;
        // Has to be set before the report runs, since abreDadosProduto reads it while the group
        // header is being printed.
        tipoRelatorio = QString(QLatin1Char(letra));
        report::Report* r = nullptr;
        if (letra == 'I') {
            r = &ppReportFiscal;
            Q_ProdutoFiscal.Close();
            Q_ProdutoFiscal.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setValue(vSequencialProduto);
            Q_ProdutoFiscal.Open();
        } else {
            r = &ppRelatorio;
            // The four sheet layouts share one report and one master query, so the query is
            // reopened for each, starting again at its first row.
            Q_ProdutoPrincipal.Close();
            Q_ProdutoPrincipal.ParamByName(u"CODIGO_EMPRESA"_s).setValue(fw::RetornaEmpresaAtual());
            Q_ProdutoPrincipal.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setValue(vSequencialProduto);
            Q_ProdutoPrincipal.Open();
        }
        // Without a printer set on the form, the report keeps the one it already has.
        if (Impressora) r->setPrinter(Impressora);
        LayoutsGerados << tipoRelatorio;
        if (visualiza) {
            r->Device = report::DeviceType::Screen;
            Preview(this, r);
        } else {
            r->Device = report::DeviceType::Printer;
            // Several layouts may follow one another, and a dialog for each would interrupt the
            // run.
            r->ShowPrintDialog = false;
            r->Print();
        }
    }
}

// The current product's own data and detail lists, before its group prints.
void TF_RFichaTecnica::abreDadosProduto()
{
    // The product comes from the master row being printed, not from vSequencialProduto, so the
    // details follow the report's own position.
    const rtl::Variant seq = Q_ProdutoPrincipal.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value();
    // An empty type falls back to the commercial layout, so the sections are defined even when no
    // letter was stored.
    const SecoesFicha s = SecoesDoLayout(tipoRelatorio.isEmpty() ? 'C' : tipoRelatorio.at(0).toLatin1());
    Q_Produto.Close();
    Q_Produto.ParamByName(u"CODIGO_EMPRESA"_s).setValue(fw::RetornaEmpresaAtual());
    Q_Produto.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setValue(seq);
    Q_Produto.Open();
    // Closing comes before the test, so a list this layout does not use cannot keep rows of an
    // earlier product or layout; temLinhas then sees it as closed.
    auto abre = [&](db::Query& q, bool usar) {
        q.Close();
        if (!usar) return;
        q.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setValue(seq);
        q.Open();
    };
    abre(Q_PadraoQualidade, true);
    abre(Q_PadraoMicrobiologico, true);
    abre(Q_DescricaoIdiomas, s.idiomas);
    abre(Q_InformacaoNutricional, s.nutricao);
    abre(Q_ImagensProduto, true);
    abre(Q_ImagensEmbalagemPrimaria, true);
    abre(Q_ImagensEmbalagemSecundaria, true);
    abre(Q_Revisao, s.revisao);
    // Materials hang on the technical sheet's id rather than on the product, which is why
    // Q_Produto must already be open here.
    for (db::Query* q : {&Q_EmbalagemPrimaria, &Q_EmbalagemSecundaria}) {
        q->Close();
        if (!s.materiais) continue;
        q->ParamByName(u"ID_FICHA_TECNICA"_s).setValue(Q_Produto.FieldByName(u"ID_FICHA_TECNICA"_s).Value());
        q->Open();
    }
    // The nutrition rows on two columns.
    if (!cdsNutricao.Active()) cdsNutricao.CreateDataSet();
    // The in-memory table is created once and reused, so the rows of the previous product are
    // removed even when this layout shows no nutrition.
    cdsNutricao.EmptyDataSet();
    if (s.nutricao) {
        std::vector<LinhaNutricional> linhas;
        for (Q_InformacaoNutricional.First(); !Q_InformacaoNutricional.Eof(); Q_InformacaoNutricional.Next())
            linhas.push_back({Q_InformacaoNutricional.FieldByName(u"DESCRICAO"_s).AsString(),
                              Q_InformacaoNutricional.FieldByName(u"QUANTIDADE"_s).AsString(),
                              Q_InformacaoNutricional.FieldByName(u"PERCENTUAL_VD"_s).AsString()});
        for (const LinhaDupla& d : DivideTabelaNutricional(linhas)) {
            cdsNutricao.Append();
            cdsNutricao.FieldByName(u"LINHA"_s).setValue(rtl::Variant(d.linha));
            cdsNutricao.FieldByName(u"DESCRICAO_1"_s).setAsString(d.esquerda.descricao);
            cdsNutricao.FieldByName(u"QUANTIDADE_1"_s).setAsString(d.esquerda.quantidade);
            cdsNutricao.FieldByName(u"PERCENTUAL_1"_s).setAsString(d.esquerda.percentual);
            // Without a right-hand partner the three second-column fields are never assigned, and
            // that half of the line stays blank.
            if (d.temDireita) {
                cdsNutricao.FieldByName(u"DESCRICAO_2"_s).setAsString(d.direita.descricao);
                cdsNutricao.FieldByName(u"QUANTIDADE_2"_s).setAsString(d.direita.quantidade);
                cdsNutricao.FieldByName(u"PERCENTUAL_2"_s).setAsString(d.direita.percentual);
            }
            cdsNutricao.Post();
        }
        // Appending leaves the cursor on the last row, while the section has to print from the
        // first.
        cdsNutricao.First();
    }
    // Which sections print for this layout.
    for (report::SubReport* sub : sub_) {
        const QString n = sub->Name;
        // Sections not named below stay visible. Those are the three descriptive texts, which
        // DescritivoBeforePrint collapses by itself when they are empty.
        bool v = true;
        if (n == u"subIdiomas"_s) v = s.idiomas;
        else if (n == u"subProduto"_s) v = s.produto;
        else if (n == u"subNutricao"_s) v = s.nutricao && !cdsNutricao.IsEmpty();
        else if (n == u"subMateriaisPrimaria"_s) v = s.materiais && temLinhas(Q_EmbalagemPrimaria);
        else if (n == u"subMateriaisSecundaria"_s) v = s.materiais && temLinhas(Q_EmbalagemSecundaria);
        else if (n == u"subRevisao"_s) v = s.revisao;
        else if (n.startsWith(u"subFotos"_s)) v = temLinhas(*static_cast<db::DataSet*>(sub->DataSet()));
        else if (n == u"subQualidade"_s) v = temLinhas(Q_PadraoQualidade);
        else if (n == u"subMicrobiologico"_s) v = temLinhas(Q_PadraoMicrobiologico);
        // Written in both directions for each product, so a section hidden for one product or
        // layout comes back for the next.
        sub->Visible = v;
    }
}

// Builds the sheet's fixed structure, once, from the constructor. Nothing is read from the
// database here; heights that depend on text and the visibility of sections are left to the print
// events. All sections go into the detail band, one after another.
void TF_RFichaTecnica::montaRelatorio()
{
    using T = TF_RFichaTecnica;
    vcl::FormBuilder liga(this);
    report::Report& r = ppRelatorio;
    r.Title = u"Ficha Técnica"_s;
    r.Page.paper = QPageSize::A4;
    r.SetDataSet(&Q_ProdutoPrincipal);
    // Read after the paper is chosen, because the positions and widths below are derived from it.
    const double w = r.Page.printableWidthPx();

    report::Band& cab = r.PageHeader();
    cab.Height = 64;
    auto& logo = cab.Add<report::Image>();
    logo.Width = 120;
    logo.Height = 48;
    logo.Stretch = true;
    auto& usuario = r.PageFooter().Add<report::Label>();
    // Slot 0 belongs to the sheet and slot 1 to the fiscal report; MarcaBeforePrint picks the slot
    // by comparing the report's address.
    marcas_[0] = {&logo, &usuario};
    liga.print(r).beforePrint(&T::MarcaBeforePrint);
    rotulo(cab, u"FICHA TÉCNICA DE CORTES \"IN NATURA\""_s, 130, 16, w - 130, true).Font.size = 12;

    report::Band& pe = r.PageFooter();
    pe.Height = 18;
    usuario.Left = 0;
    usuario.Top = 2;
    usuario.Width = 240;
    usuario.Font.size = 7;
    auto& emissao = pe.Add<report::SystemData>();
    emissao.Data = report::SystemDataKind::DateTime;
    emissao.Text = u"Emissão: "_s;
    emissao.Left = 260;
    emissao.Top = 2;
    emissao.Width = 200;
    emissao.Font.size = 7;
    auto& pagina = pe.Add<report::SystemData>();
    pagina.Data = report::SystemDataKind::PageNumber;
    pagina.Text = u"Pag.: "_s;
    pagina.Left = w - 80;
    pagina.Top = 2;
    pagina.Width = 80;
    pagina.Font.size = 7;

    // Each product code starts on a new page with its own page count, so sheets of several
    // products could be separated after printing.
    report::Group& g = r.AddGroup(u"CODIGO_PRODUTO"_s);
    g.NewPage = true;
    g.ResetPageNumber = true;
    report::Band& gh = g.Header();
    gh.Height = 44;
    // The details are opened from the group header because it precedes the product's detail band;
    // visibility is then settled before the sections are reached.
    liga.band(gh).beforePrint(&T::abreDadosProduto);
    const std::pair<const char*, const char*> cabecalho[] = {{"DATA DE EMISSÃO", "DATA_EMISSAO"},
                                                             {"DATA DA REVISÃO", "DATA_REVISAO"},
                                                             {"NÚMERO DA REVISÃO", "NUMERO_REVISAO"}};
    double x = 0;
    for (const auto& [t, c] : cabecalho) {
        rotulo(gh, QString::fromUtf8(t), x, 0, 150, true);
        auto& f = campo(gh, nullptr, QString::fromLatin1(c), x, 14, 150);
        // The prefix selects DATA_EMISSAO and DATA_REVISAO; NUMERO_REVISAO keeps its plain form.
        if (QByteArray(c).startsWith("DATA")) f.DisplayFormat = u"dd/mm/yyyy"_s;
        // Columns are 150 wide with a gap of 10, at 0, 160 and 320, which leaves the page count at
        // 480.
        x += 160;
    }
    rotulo(gh, u"PÁGINAS"_s, x, 0, 80, true);
    auto& paginas = gh.Add<report::SystemData>();
    paginas.Data = report::SystemDataKind::PageCount;
    paginas.Left = x;
    paginas.Top = 14;
    paginas.Width = 80;
    paginas.Font.size = 8;
    rotulo(gh, u"Elaboração:"_s, 0, 28, 80, true);
    campo(gh, nullptr, u"NOME_USUARIO_PD"_s, 80, 28, 230);
    rotulo(gh, u"Aprovado por:"_s, 320, 28, 90, true);
    campo(gh, nullptr, u"NOME_USUARIO_APROVA"_s, 410, 28, 240);

    report::Band& det = r.Detail();
    det.Height = 2;

    // Languages.
    report::SubReport& idiomas = secao(det, &Q_DescricaoIdiomas, u"subIdiomas"_s);
    titulo(idiomas, u"DESCRIÇÃO POR IDIOMA"_s, w);
    idiomas.Detail().Height = 16;
    campo(idiomas.Detail(), nullptr, u"NOME_COLUNA"_s, 0, 0, 180).Font.bold = true;
    campo(idiomas.Detail(), nullptr, u"DESCRICAO_MINISTERIO"_s, 180, 0, w - 180);

    // Product data.
    report::SubReport& produto = secao(det, &Q_Produto, u"subProduto"_s);
    titulo(produto, u"DADOS DO PRODUTO"_s, w);
    {
        report::Band& b = produto.Detail();
        const std::pair<const char*, const char*> linhas[] = {
            {"Código Produto:", "CODIGO_PRODUTO"}, {"Descrição de Tipo:", "DESCRICAO_MINISTERIO"},
            {"Descrição Industrial", "DESCRICAO"}, {"Registro SIF/DIPOA", "REGISTRO_ROTULO"},
            {"Classificação de Peso da Peça:", "CLASSIFICACAO_PESO_PECA"}, {"Qtde. Peças por Caixa:", "QTDE_PECAS_CAIXA"},
            {"GTIN-13:", "GTIM_13"}, {"GTIN-14:", "GTIM_14"}, {"Informações Adicionais:", "INFORMACOES_ADICIONAIS"},
            {"Validade:", "DIAS_VALIDADE"}, {"Temp. de Conservação:", "TEMPERATURA_CONSERVACAO"},
            {"Tipo de Embalagem Primária:", "TIPO_EMBALAGEM_PRIMARIA"}, {"Peso Médio por Caixa:", "PESO_MEDIO_CAIXA"},
            {"Contra Marca do Cliente:", "CONTRA_MARCA_CLIENTE"}};
        double y = 0;
        for (const auto& [t, c] : linhas) {
            rotulo(b, QString::fromUtf8(t), 0, y, 170, true);
            campo(b, nullptr, QString::fromLatin1(c), 170, y, w - 170);
            y += 14;
        }
        // Fourteen rows of 14 give 196, so the band is 200 high; a new pair in the table enlarges
        // it without further changes.
        b.Height = y + 4;
    }

    // Standards.
    auto padroes = [&](db::Query& q, const QString& nome, const QString& texto) {
        report::SubReport& s = secao(det, &q, nome);
        titulo(s, texto, w);
        s.Detail().Height = 14;
        campo(s.Detail(), nullptr, u"DESCRICAO"_s, 0, 0, w / 2);
        campo(s.Detail(), nullptr, u"REFERENCIA"_s, w / 2, 0, w / 2);
    };
    padroes(Q_PadraoQualidade, u"subQualidade"_s, u"CARACTERÍSTICAS DA QUALIDADE"_s);
    padroes(Q_PadraoMicrobiologico, u"subMicrobiologico"_s, u"PADRÃO MICROBIOLÓGICO"_s);

    // Nutrition on two columns.
    report::SubReport& nutricao = secao(det, &cdsNutricao, u"subNutricao"_s);
    titulo(nutricao, u"INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)"_s, w);
    {
        report::Band& b = nutricao.Detail();
        b.Height = 14;
        const double m = w / 2;
        // Draws the same three fields for each half. With w at 700 a half is 350: the left one has
        // its description at 0, quantity at 220 and percentage at 290, and the right one repeats
        // them 350 further on.
        for (int lado = 0; lado < 2; ++lado) {
            const QString s = QString::number(lado + 1);
            campo(b, nullptr, u"DESCRICAO_"_s + s, lado * m, 0, m - 130);
            campo(b, nullptr, u"QUANTIDADE_"_s + s, lado * m + m - 130, 0, 70);
            campo(b, nullptr, u"PERCENTUAL_"_s + s, lado * m + m - 60, 0, 56);
        }
    }

    // A descriptive text in its frame; empty, the following block moves up to the frame's top.
    auto descritivo = [&](const QString& nome, const QString& texto, const QString& coluna) {
        // Several sections share Q_Produto and differ only in the column shown. No heights are set
        // here, as DescritivoBeforePrint works them out from the text.
        report::SubReport& s = secao(det, &Q_Produto, nome);
        titulo(s, texto, w);
        report::Band& d = s.Detail();
        // The frame must be added first and the memo second: DescritivoBeforePrint takes them by
        // index 0 and 1 and casts without checking.
        auto& moldura = d.Add<report::Shape>();
        moldura.Left = 0;
        moldura.Top = 0;
        moldura.Width = w;
        auto& m = d.Add<report::DBMemo>();
        m.DataField = coluna;
        m.Left = 4;
        m.Top = 2;
        m.Width = w - 8;
        m.Font.size = 8;
        liga.band(d).beforePrint(&T::DescritivoBeforePrint);
    };
    auto fotos = [&](db::Query& q, const QString& nome) {
        report::SubReport& s = secao(det, &q, nome);
        report::Band& b = s.Detail();
        b.Height = 140;
        auto& img = b.Add<report::Image>();
        img.Width = 160;
        img.Height = 120;
        img.Stretch = true;
        campo(b, nullptr, u"DESCRICAO"_s, 170, 0, w - 170);
        // The image has no data field; FotoPrint loads it for each row just before it prints.
        liga.print(img).onPrint(&T::FotoPrint);
    };
    auto materiais = [&](db::Query& q, const QString& nome) {
        report::SubReport& s = secao(det, &q, nome);
        report::Band& t = s.Title();
        t.Height = 16;
        rotulo(t, u"CÓDIGO"_s, 0, 0, 80, true);
        rotulo(t, u"DESCRIÇÃO"_s, 80, 0, w - 80, true);
        s.Detail().Height = 14;
        campo(s.Detail(), nullptr, u"CODIGO_MATERIAL"_s, 0, 0, 80);
        campo(s.Detail(), nullptr, u"NOME"_s, 80, 0, w - 80);
    };
    // These calls add the sections to the detail band in sheet order: each packaging text, then
    // its materials, then its pictures.
    descritivo(u"subCaracteristica"_s, u"CARACTERÍSTICAS PRODUTO"_s, u"DESCRICAO_CARACTERISTICA"_s);
    fotos(Q_ImagensProduto, u"subFotosProduto"_s);
    descritivo(u"subEmbalagemPrimaria"_s, u"EMBALAGEM PRIMÁRIA"_s, u"DESCRICAO_EMBALAGEM_PRIMARIA"_s);
    materiais(Q_EmbalagemPrimaria, u"subMateriaisPrimaria"_s);
    fotos(Q_ImagensEmbalagemPrimaria, u"subFotosEmbalagemPrimaria"_s);
    descritivo(u"subEmbalagemSecundaria"_s, u"EMBALAGEM SECUNDÁRIA"_s, u"DESCRICAO_EMBALAGEM_SECUNDARIA"_s);
    materiais(Q_EmbalagemSecundaria, u"subMateriaisSecundaria"_s);
    fotos(Q_ImagensEmbalagemSecundaria, u"subFotosEmbalagemSecundaria"_s);

    // Revision history: the text grows, the column rules with it.
    report::SubReport& revisao = secao(det, &Q_Revisao, u"subRevisao"_s);
    titulo(revisao, u"REVISÃO"_s, w);
    {
        report::Band& d = revisao.Detail();
        campo(d, nullptr, u"NUMERO_REVISAO"_s, 6, 2, 50);
        auto& texto = d.Add<report::DBMemo>();
        // Memo, vertical lines and closing line are remembered because RevisaoBeforePrint resizes
        // them together for every revision.
        revisao_.texto = &texto;
        texto.DataField = u"DESCRICAO"_s;
        texto.Left = 66;
        texto.Top = 2;
        texto.Width = w - 72;
        texto.Font.size = 8;
        for (double vx : {0.0, 60.0, w - 1}) {
            auto& l = d.Add<report::Shape>();
            l.Type = report::ShapeType::VerticalLine;
            l.Left = vx;
            l.Top = 0;
            l.Width = 2;
            revisao_.verticais.push_back(&l);
        }
        auto& fecho = d.Add<report::Shape>();
        fecho.Type = report::ShapeType::HorizontalLine;
        fecho.Left = 0;
        fecho.Width = w;
        fecho.Height = 2;
        revisao_.fecho = &fecho;
        liga.band(d).beforePrint(&T::RevisaoBeforePrint);
    }
    // Collects the sections for the visibility pass in abreDadosProduto. It has to follow every
    // secao call, since a section added later would not be switched by layout.
    for (int i = 0; i < det.PrintableCount(); ++i)
        if (det.Printables(i).kind() == report::Printable::Kind::SubReport)
            sub_.push_back(static_cast<report::SubReport*>(&det.Printables(i)));
}

// Builds the fiscal report: a fixed list of product fields followed by the changes recorded for
// that product. It has no group and does not use tipoRelatorio, so no layout rule applies to it.
void TF_RFichaTecnica::montaFiscal()
{
    using T = TF_RFichaTecnica;
    vcl::FormBuilder liga(this);
    report::Report& r = ppReportFiscal;
    r.Title = u"Produtos - Fiscal"_s;
    r.Page.paper = QPageSize::A4;
    r.SetDataSet(&Q_ProdutoFiscal);
    const double w = r.Page.printableWidthPx();
    report::Band& cab = r.PageHeader();
    cab.Height = 60;
    auto& logo = cab.Add<report::Image>();
    logo.Width = 120;
    logo.Height = 48;
    logo.Stretch = true;
    rotulo(cab, u"Produtos - Fiscal"_s, 130, 16, w - 130, true).Font.size = 12;
    auto& usuario = r.PageFooter().Add<report::Label>();
    usuario.Width = 240;
    usuario.Font.size = 7;
    r.PageFooter().Height = 16;
    marcas_[1] = {&logo, &usuario};
    liga.print(r).beforePrint(&T::MarcaBeforePrint);
    report::Band& det = r.Detail();
    const std::pair<const char*, const char*> linhas[] = {
        {"Código Produto:", "CODIGO_PRODUTO"}, {"Descrição:", "DESCRICAO"}, {"Descrição Faturamento:", "DESCRICAO_FATURAMENTO"},
        {"Descrição Ministério:", "DESCRICAO_MINISTERIO"}, {"Classificação Fiscal:", "CLASSIFICACAO_FISCAL"},
        {"NCM:", "NCM"}, {"Tipo de Peça:", "TIPO_PECA"}};
    double y = 0;
    for (const auto& [t, c] : linhas) {
        rotulo(det, QString::fromUtf8(t), 0, y, 150, true);
        campo(det, nullptr, QString::fromLatin1(c), 150, y, w - 150);
        y += 14;
    }
    // Seven rows of 14 make 98, and the band becomes 104 high.
    det.Height = y + 6;
    // The pending changes, opened for the product before they print.
    report::SubReport& log = secao(det, &Q_ProdutoFiscalLog, u"subAlteracoes"_s);
    // The log query is not opened by B_VisualizaClick; this event opens it when the section is
    // reached, with the product then current.
    liga.print(log).onPrint(&T::AlteracoesPrint);
    titulo(log, u"ALTERAÇÕES"_s, w);
    report::Band& t = log.Title();
    // Raised from the 22 set by titulo, because the column headings start at 22, just under the
    // shaded bar.
    t.Height = 38;
    rotulo(t, u"Descrição"_s, 0, 22, w - 260, true);
    rotulo(t, u"Usuário"_s, w - 250, 22, 120, true);
    rotulo(t, u"Data"_s, w - 120, 22, 120, true);
    report::Band& b = log.Detail();
    auto& d = b.Add<report::DBMemo>();
    d.DataField = u"DESCRICAO"_s;
    d.Width = w - 260;
    d.Font.size = 8;
    campo(b, nullptr, u"USUARIO"_s, w - 250, 0, 120);
    campo(b, nullptr, u"DATA"_s, w - 120, 0, 120).DisplayFormat = u"dd/mm/yyyy"_s;
    alteracao_ = &d;
    liga.band(b).beforePrint(&T::AlteracaoBeforePrint);
}

// The company's logo and the user, before each generation.
void TF_RFichaTecnica::MarcaBeforePrint(report::Report& r)
{
    // Works only for the two reports of this form: whatever is not ppRelatorio is taken as the
    // fiscal one.
    const Marca& marca = marcas_[&r == &ppRelatorio ? 0 : 1];
    try {
        std::unique_ptr<QPixmap> p = fw::RetornaLogotipoEmpresa();
        // A missing logo assigns an empty image, which also removes the one from an earlier run.
        // An exception ends the same way, so the report prints without a logo instead of failing.
        marca.logo->Picture = p ? p->toImage() : QImage();
    } catch (...) {
        marca.logo->Picture = QImage();
    }
    marca.usuario->Caption = u"Usuário: "_s + fw::RetornaUsuarioBanco();
}

// A descriptive text in its frame (the band's frame, then its memo); empty,
// the band shrinks to the frame's top.
void TF_RFichaTecnica::DescritivoBeforePrint(report::Band& banda)
{
    auto& moldura = static_cast<report::Shape&>(banda.Printables(0));
    auto& m = static_cast<report::DBMemo&>(banda.Printables(1));
    // With Q_Produto closed or without rows the text counts as empty, and the field is not read.
    const QString t = Q_Produto.Active() && !Q_Produto.IsEmpty() ? Q_Produto.FieldByName(m.DataField).AsString() : QString();
    if (t.trimmed().isEmpty()) {
        m.Visible = false;
        moldura.Visible = false;
        // The frame's top is 0 as built, so an empty text takes no height in its detail band; the
        // section's title band is not touched here.
        banda.Height = moldura.Top;
        return;
    }
    // The same elements serve every product, so they must be shown again after an empty text has
    // hidden them.
    m.Visible = true;
    moldura.Visible = true;
    // One line is the fallback when the height cannot be computed, and the text still prints.
    double altura = kAlturaLinha;
    try {
        altura = retornaTamanhoMemo(t, kTamanhoLinha, kAlturaLinha);
    } catch (...) {
        altura = kAlturaLinha;
    }
    m.Height = pol(altura);
    moldura.Height = pol(altura + 0.0937);
    // For a one-line text of 0.1667 inch the frame is 0.2604 and the band 0.4104; the last 0.15
    // separates it from the next block.
    banda.Height = moldura.Top + moldura.Height + pol(0.15);
}

// A picture of its section's row; its type follows its file name's extension.
void TF_RFichaTecnica::FotoPrint(report::Printable& p)
{
    auto& i = static_cast<report::Image&>(p);
    // The dataset is reached through the section that holds the image, so one handler serves the
    // product, primary and secondary packaging pictures.
    const db::DataSet& q = *p.parentBand()->section()->DataSet();
    const QByteArray dados = q.FieldByName(u"ARQUIVO"_s).AsBytes();
    const TipoImagem tipo = TipoImagemPorNome(q.FieldByName(u"NOME_ARQUIVO"_s).AsString());
    // A null format lets Qt recognise the type from the bytes. Data that cannot be decoded gives a
    // null image, so no picture of the previous row remains.
    i.Picture = QImage::fromData(dados, FormatoLeitor(tipo).isEmpty() ? nullptr : FormatoLeitor(tipo).constData());
}

// The revision's text grows, the column rules with it.
void TF_RFichaTecnica::RevisaoBeforePrint(report::Band& banda)
{
    const double altura =
        pol(retornaTamanhoMemo(Q_Revisao.FieldByName(u"DESCRICAO"_s).AsString(), kTamanhoLinha, kAlturaLinha));
    // All parts follow the computed text height. The memo's top and the closing line's height are
    // both 2 and cancel out, so that line starts 0.05 inch below the text height and the band ends
    // 2 units further down, at the line's lower edge.
    revisao_.texto->Height = altura;
    for (report::Shape* l : revisao_.verticais) l->Height = altura + pol(0.06);
    revisao_.fecho->Top = revisao_.texto->Top + altura + pol(0.05) - revisao_.fecho->Height;
    banda.Height = revisao_.fecho->Top + revisao_.fecho->Height;
}

// The pending changes, opened for the product before they print.
void TF_RFichaTecnica::AlteracoesPrint()
{
    // Closed first so the parameter takes effect: each product needs a new execution, or the
    // changes of the previous one would print again.
    Q_ProdutoFiscalLog.Close();
    Q_ProdutoFiscalLog.ParamByName(u"SEQUENCIAL_PRODUTO"_s).setValue(Q_ProdutoFiscal.FieldByName(u"SEQUENCIAL_PRODUTO"_s).Value());
    Q_ProdutoFiscalLog.Open();
}

void TF_RFichaTecnica::AlteracaoBeforePrint(report::Band& banda)
{
    // Only the description grows; user and date keep one line. The band follows the memo with 2
    // units to spare, so long texts do not run into the next change.
    alteracao_->Height =
        pol(retornaTamanhoMemo(Q_ProdutoFiscalLog.FieldByName(u"DESCRICAO"_s).AsString(), kTamanhoLinha, kAlturaLinha));
    banda.Height = alteracao_->Height + 2;
}

}  // namespace ov
