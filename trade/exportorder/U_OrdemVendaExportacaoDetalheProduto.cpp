/*
 * Builds the product item window and handles its events on the order window's current product row.
 * The bound controls work through that window's DS_Produto and the handlers through Item(), so
 * typing, lookups and the label file share one record. FormShow picks the visible and enabled
 * groups from the export parameters. Search buttons go through Pesquisa, which writes the chosen
 * code and then runs the edit's own exit handler to fetch the description. On a row being
 * inserted, a valid product code also brings in the export template. The label file is stored
 * under the item's ID, while the bound fields carry its name.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheProduto.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_RFichaTecnica.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
// True while the row accepts field writes. Exit handlers also run when the user just tabs through
// a row that is being browsed, so they test this first and skip the write.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}
// Backgrounds that go with SetEnabled: white for a control that takes input, light grey for one
// that is switched off.
const QColor kClWindow(Qt::white);
const QColor kClMenu(0xF0, 0xF0, 0xF0);
}  // namespace

// Groups are added to ClientLayout in the order they appear on screen, so moving a block here
// moves it in the window. The order window must outlive this form, because the bound controls keep
// the address of its DS_Produto.
TF_OrdemVendaExportacaoDetalheProduto::TF_OrdemVendaExportacaoDetalheProduto(vcl::Component* owner,
                                                                             TF_OrdemVendaExportacaoDetalhe* detalhe)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheProduto"_s), detalhe_(detalhe)
{
    using T = TF_OrdemVendaExportacaoDetalheProduto;
    vcl::FormBuilder b(this);
    b.form().caption(u"Detalhes do Produto"_s).onShow(&T::FormShow);
    resize(760, 700);
    db::DataSource& ds = detalhe->DS_Produto;

    // The label is parented to the panel it sits on, so Qt deletes it with that panel and no
    // pointer is kept.
    auto rotulo = [](QWidget* pai, QGridLayout* g, const QString& texto, int l, int c) {
        g->addWidget(new QLabel(texto, pai), l, c);
    };

    b.add(VCL_M(Panel1), this).in(ClientLayout());
    auto* p1 = new QGridLayout(Panel1);
    rotulo(Panel1, p1, u"Produto"_s, 0, 0);
    b.add(VCL_M(edtCodigoProduto), Panel1).field(ds, u"CODIGO_PRODUTO"_s).at(p1, 0, 1)
        .onExit(&T::edtCodigoProdutoExit).onKeyDown(&T::CodigoKeyDown);
    b.add(VCL_M(SpeedButton1), Panel1).caption(u"..."_s).at(p1, 0, 2).onClick(&T::SpeedButton1Click);
    b.add(VCL_M(txtDescProduto), Panel1).field(ds, u"DESC_PRODUTO"_s).at(p1, 0, 3, 1, 3);
    // Captions and stored values pair up by position: choosing Peso writes P to TIPO_UNIDADE and
    // Unidade writes U.
    b.add(VCL_M(rgTipoUnidade), Panel1).caption(u"Tipo Unidade"_s).field(ds, u"TIPO_UNIDADE"_s)
        .items({u"Peso"_s, u"Unidade"_s}).at(p1, 1, 0, 1, 2)
        .values({u"P"_s, u"U"_s}).columns(2);
    rotulo(Panel1, p1, u"Quantidade"_s, 1, 2);
    b.add(VCL_M(edtQuantidade), Panel1).field(ds, u"QUANTIDADE"_s).at(p1, 1, 3).onExit(&T::RecalculaExit);
    // The checked value has to stay 1, since HabilitaNome and ckbResumidoClick test RESUMIDO
    // against 1.
    b.add(VCL_M(ckbResumido), Panel1).caption(u"Resumido"_s).field(ds, u"RESUMIDO"_s).at(p1, 2, 0)
        .checkedValues(u"1"_s, u"0"_s)
        .onClick(&T::ckbResumidoClick);
    b.add(VCL_M(cmbNome), Panel1).field(ds, u"NOME"_s).at(p1, 2, 1, 1, 5);

    b.add(VCL_M(PanelUnitFOB), this).in(ClientLayout());
    auto* pf = new QGridLayout(PanelUnitFOB);
    rotulo(PanelUnitFOB, pf, u"Unitário FOB"_s, 0, 0);
    b.add(VCL_M(edtUnitarioFob), PanelUnitFOB).field(ds, u"VALOR_UNITARIO_FOB"_s).at(pf, 0, 1).onExit(&T::RecalculaExit);
    rotulo(PanelUnitFOB, pf, u"Frete"_s, 0, 2);
    b.add(VCL_M(edtFrete), PanelUnitFOB).field(ds, u"VALOR_FRETE"_s).at(pf, 0, 3).onExit(&T::RecalculaExit);
    b.add(VCL_M(Panel2), this).in(ClientLayout());
    auto* p2 = new QGridLayout(Panel2);
    rotulo(Panel2, p2, u"Unitário Venda"_s, 0, 0);
    b.add(VCL_M(edtUnitarioVenda), Panel2).field(ds, u"VALOR_UNITARIO"_s).at(p2, 0, 1).onExit(&T::RecalculaExit);
    rotulo(Panel2, p2, u"Valor Total"_s, 0, 2);
    b.add(VCL_M(txtValorTotal), Panel2).field(ds, u"VALOR_TOTAL"_s).at(p2, 0, 3);

    b.add(VCL_M(grbDadosProdutos), this).caption(u"Especificação do Produto"_s).in(ClientLayout());
    auto* g = new QGridLayout(grbDadosProdutos);
    QWidget* e = grbDadosProdutos;
    // The first member is a reference to the form's own pointer, so assigning through it in the
    // loop below sets that field. The label goes into coluna and the edit into coluna + 1: Tara at
    // 3, 0 takes columns 0 and 1, and Validade at 3, 2 takes columns 2 and 3.
    struct Campo {
        vcl::DBEdit*& edit;
        const char* nome;
        const char* titulo;
        const char* campo;
        int linha, coluna;
    };
    // Row 5 is skipped on purpose in this table, because the label file line is placed there
    // further down. A new entry must avoid that row and rows 8 to 11, which the code edits use.
    Campo campos[] = {
        {edtEmbalagemPrimaria, "edtEmbalagemPrimaria", "Embalagem Primária", "EMBALAGEM_PRIMARIA", 0, 0},
        {edtEmbalagemSecundaria, "edtEmbalagemSecundaria", "Embalagem Secundária", "EMBALAGEM_SECUNDARIA", 0, 2},
        {edtEtiquetaInterna, "edtEtiquetaInterna", "Etiqueta Interna", "ETIQUETA_INTERNA", 1, 0},
        {edtEtiquetaExterna, "edtEtiquetaExterna", "Etiqueta Externa", "ETIQUETA_EXTERNA", 1, 2},
        {edtTesteira, "edtTesteira", "Testeira", "TESTEIRA", 2, 0},
        {edtQuantidadePecas, "edtQuantidadePecas", "Quantidade Peças", "QUANTIDADE_PECAS", 2, 2},
        {edtTara, "edtTara", "Tara", "TARA", 3, 0},
        {edtValidade, "edtValidade", "Validade", "VALIDADE", 3, 2},
        {edtPadraoLimpeza, "edtPadraoLimpeza", "Padrão Limpeza", "PADRAO_LIMPEZA", 4, 0},
        {edtPrevisaoInicioProducao, "edtPrevisaoInicioProducao", "Previsão Início Produção", "PREVISAO_INICIO_PRODUCAO", 4, 2},
        {edtPesoPadrao, "edtPesoPadrao", "Peso Padrão", "PESO_PADRAO", 6, 0},
        {edtDescricaoProduto, "edtDescricaoProduto", "Descrição Produto", "DESCRICAO_PRODUTO", 6, 2},
        {edtPrevisaoEmbarque, "edtPrevisaoEmbarque", "Previsão Embarque", "PREVISAO_EMBARQUE", 7, 0},
        {edtSifDipoa, "edtSifDipoa", "SIF/DIPOA", "SIF_DIPOA", 7, 2},
    };
    for (Campo& c : campos) {
        // Titles contain accented letters and are decoded as UTF-8; control and field names are
        // plain ASCII, so Latin-1 is enough for them.
        rotulo(e, g, QString::fromUtf8(c.titulo), c.linha, c.coluna);
        c.edit = new vcl::DBEdit(e, QString::fromLatin1(c.nome), this);
        c.edit->SetDataSource(&ds);
        c.edit->SetDataField(QString::fromLatin1(c.campo));
        g->addWidget(c.edit, c.linha, c.coluna + 1);
    }
    // This has to come after the loop, because edtPesoPadrao has no control behind it until then.
    // Leaving the standard weight recalculates the total just as quantity and prices do.
    b.inherited(edtPesoPadrao).onExit(&T::RecalculaExit);

    rotulo(e, g, u"Arquivo Etiqueta"_s, 5, 0);
    auto* arq = new QHBoxLayout;
    g->addLayout(arq, 5, 1, 1, 3);
    b.add(VCL_M(txtArquivoEtiqueta), e).field(ds, u"ARQUIVO"_s).in(arq, 1);
    b.add(VCL_M(btnCarregarArquivo), e).caption(u"Carregar Arquivo"_s).in(arq).onClick(&T::btnCarregarArquivoClick);
    b.add(VCL_M(btnVisualizarArquivo), e).caption(u"Visualizar Arquivo"_s).in(arq).onClick(&T::btnVisualizarArquivoClick);
    b.add(VCL_M(btnExcluirArquivo), e).caption(u"Excluir Arquivo"_s).in(arq).onClick(&T::btnExcluirArquivoClick);

    // One line made of code edit, search button and description text. The three references set the
    // form's own pointers, nomes follows the same order as they do, and saida and clique are the
    // handlers wired to the edit and the button.
    struct Codigo {
        vcl::DBEdit*& edit;
        vcl::SpeedButton*& botao;
        vcl::DBText*& texto;
        const char* nomes[3];
        const char* titulo;
        const char* campo;
        const char* descricao;
        void (T::*saida)(vcl::Component*);
        void (T::*clique)(vcl::Component*);
    };
    Codigo codigos[] = {
        {edtLayoutInterna, btnLayoutInterna, txtLayoutInterna, {"edtLayoutInterna", "btnLayoutInterna", "txtLayoutInterna"},
         "Etiqueta Interna", "LAYOUT_INTERNA", "DESCRICAO_LAYOUT_INTERNA", &T::edtLayoutInternaExit, &T::btnLayoutInternaClick},
        {edtLayoutTesteira, btnLayoutTesteira, txtLayoutTesteira,
         {"edtLayoutTesteira", "btnLayoutTesteira", "txtLayoutTesteira"}, "Etiqueta Testeira", "LAYOUT_TESTEIRA",
         "DESCRICAO_LAYOUT_TESTEIRA", &T::edtLayoutTesteiraExit, &T::btnLayoutTesteiraClick},
        {edtImagemEtiqueta, btnImagemEtiqueta, txtImagemEtiqueta,
         {"edtImagemEtiqueta", "btnImagemEtiqueta", "txtImagemEtiqueta"}, "Arquivo Imagem (Impressão)",
         "ID_IMAGEM_ETIQUETA", "DESC_IMAGEM_ETIQUETA", &T::edtImagemEtiquetaExit, &T::btnImagemEtiquetaClick},
        {edtFichaTecnica, btnFichaTecnica, txtFichaTecnica, {"edtFichaTecnica", "btnFichaTecnica", "txtFichaTecnica"},
         "Ficha Técnica", "CODIGO_FICHA_TECNICA", "DESC_FICHA_TECNICA", &T::edtFichaTecnicaExit, &T::btnFichaTecnicaClick},
    };
    // Rows continue below the table above, which ends at row 7. The four entries take rows 8, 9,
    // 10 and 11 in array order, so reordering them also moves the lines on screen.
    int linha = 8;
    for (Codigo& c : codigos) {
        rotulo(e, g, QString::fromUtf8(c.titulo), linha, 0);
        auto* l = new QHBoxLayout;
        g->addLayout(l, linha++, 1, 1, 3);
        c.edit = new vcl::DBEdit(e, QString::fromLatin1(c.nomes[0]), this);
        c.edit->SetDataSource(&ds);
        c.edit->SetDataField(QString::fromLatin1(c.campo));
        b.inherited(c.edit).onExit(c.saida);
        b.inherited(c.edit).onKeyDown(&T::CodigoKeyDown);
        c.botao = new vcl::SpeedButton(e, QString::fromLatin1(c.nomes[1]), u"..."_s, this);
        b.inherited(c.botao).onClick(c.clique);
        c.texto = new vcl::DBText(e, QString::fromLatin1(c.nomes[2]), this);
        c.texto->SetDataSource(&ds);
        c.texto->SetDataField(QString::fromLatin1(c.descricao));
        l->addWidget(c.edit);
        l->addWidget(c.botao);
        l->addWidget(c.texto, 1);
        // Remembers which button belongs to which edit, so that CodigoKeyDown can serve every code
        // edit with one handler.
        botaoDe_.emplace_back(c.edit, c.botao);
    }
    // The button must share the line of the image entry, which is third in the array: 8 + 2 gives
    // row 10. Column 4 is free because the line itself spans columns 1 to 3. If the array order
    // changes, this row has to change too.
    b.add(VCL_M(btnVisualizarImagem), e).caption(u"Visualizar Arquivo"_s).at(g, 10, 4).onClick(&T::btnVisualizarImagemClick);
    botaoDe_.emplace_back(edtCodigoProduto, SpeedButton1);

    // Starts hidden. Its two date edits are bound to the same fields as those in grbDadosProdutos,
    // and FormShow shows at most one of the two groups.
    b.add(VCL_M(pnlDadosAddProduto), this).in(ClientLayout()).hidden();
    auto* pa = new QGridLayout(pnlDadosAddProduto);
    rotulo(pnlDadosAddProduto, pa, u"Previsão Início Produção"_s, 0, 0);
    b.add(VCL_M(edtPrevisaoInicioProducao2), pnlDadosAddProduto).field(ds, u"PREVISAO_INICIO_PRODUCAO"_s).at(pa, 0, 1);
    rotulo(pnlDadosAddProduto, pa, u"Previsão Embarque"_s, 0, 2);
    b.add(VCL_M(edtPrevisaoEmbarque2), pnlDadosAddProduto).field(ds, u"PREVISAO_EMBARQUE"_s).at(pa, 0, 3);
    b.add(VCL_M(lblVisualizarFichaTecnica), pnlDadosAddProduto).caption(u"Visualizar Ficha Técnica"_s).at(pa, 1, 0, 1, 2)
        .with([](vcl::SpeedButton* l) {
            l->SetFlat(true);
            QFont f = l->font();
            f.setUnderline(true);
            l->setFont(f);
            l->SetCursor(vcl::crHandPoint);
            l->SetFontColor(QColor(0, 0, 128));
        })
        .onClick(&T::lblVisualizarFichaTecnicaClick);
    // Hidden groups leave no gaps: what shows stays at the top.
    ClientLayout()->addStretch(0);
}

// Hands out the order window's own query, not a copy, so whatever a handler writes here is seen at
// once by the bound controls and by the order window.
db::Query& TF_OrdemVendaExportacaoDetalheProduto::Item() const
{
    return detalhe_->Q_Produto;
}

// Sets up the window anew at each showing, as the parameters, the item and the proforma lock may
// differ from the last time. The inherited handler runs first and the settings below are applied
// on top of it.
void TF_OrdemVendaExportacaoDetalheProduto::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    db::Query& par = detalhe_->Q_ParametroExportacao;
    const bool temParametros = par.Active() && !par.IsEmpty();
    if (temParametros) {
        // With a FOB base the user enters the FOB price and freight, and the sale price edit is
        // greyed out. Without one the FOB panel disappears and the sale price is typed directly.
        // When no parameter row is loaded, both keep the state they had.
        const bool fob = par.FieldByName(u"UTILIZA_VALOR_BASE_FOB"_s).AsInteger() == 1;
        PanelUnitFOB->SetVisible(fob);
        edtUnitarioVenda->SetEnabled(!fob);
        edtUnitarioVenda->SetColor(fob ? kClMenu : kClWindow);
    }
    HabilitaNome();
    HabilitaArquivo();
    gravaArquivoEtiqueta = false;
    // Forgets the code of the previous showing. Otherwise a new item with the same product as the
    // last one would be taken as already filled and get no template.
    codigoProdutoAntes = 0;
    vAtivaCadProdutoSuprimento = fw::RetornaConfiguracao(u"ATIVA_CAD_PRODUTO_SUPRIMENTO"_s).toDouble() == 1;
    const bool especificacao = temParametros && par.FieldByName(u"UTILIZA_ESPECIFICACAO_PRODUTO"_s).AsInteger() == 1;
    // Both groups are hidden before one is chosen, so nothing is left over from an earlier
    // showing. With UTILIZA_ESPECIFICACAO_PRODUTO at 1, the configuration setting decides between
    // the short panel at height 300 and the full group at height 700. With it at 0 neither is
    // shown and the height is left alone.
    grbDadosProdutos->SetVisible(false);
    pnlDadosAddProduto->SetVisible(false);
    if (vAtivaCadProdutoSuprimento && especificacao) {
        pnlDadosAddProduto->SetVisible(true);
        SetHeight(300);
    } else if (especificacao) {
        SetHeight(700);
        grbDadosProdutos->SetVisible(true);
    }
    // Tied to a proforma, the product and its prices come from it.
    const bool travado = detalhe_->ProdutosTravados();
    // Disabling a panel also disables what sits on it, so the edits and the search button need no
    // calls of their own. The specification groups are not in this list and stay editable.
    for (vcl::Panel* p : {Panel1, PanelUnitFOB, Panel2}) p->SetEnabled(!travado);
}

// The name list is usable just for items marked RESUMIDO. The choices are read again at each call
// from the order's own rows, so names added since the last call turn up; for other items the query
// is not run at all.
void TF_OrdemVendaExportacaoDetalheProduto::HabilitaNome()
{
    db::Query& item = Item();
    const bool resumido = item.Active() && item.FieldByName(u"RESUMIDO"_s).AsInteger() == 1;
    cmbNome->SetEnabled(resumido);
    cmbNome->SetColor(resumido ? kClWindow : kClMenu);
    if (!resumido) return;
    db::Query q(item.database());
    q.SQL().setText(Sql(u"Q_Nome"_s).texto());
    q.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(item.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
    q.Open();
    QStringList nomes;
    for (; !q.Eof(); q.Next()) nomes << q.Fields(0).AsString();
    cmbNome->SetItems(nomes);
}

// The file buttons follow NOME_ARQUIVO_ETIQUETA, not the stored content. Call this after any
// change to that field, because nothing else refreshes the buttons.
void TF_OrdemVendaExportacaoDetalheProduto::HabilitaArquivo()
{
    const bool tem = Item().Active() && !Item().FieldByName(u"NOME_ARQUIVO_ETIQUETA"_s).AsString().isEmpty();
    btnExcluirArquivo->SetEnabled(tem);
    btnVisualizarArquivo->SetEnabled(tem);
}

// Unticking clears NOME, so an item that is not RESUMIDO does not keep a name from a list it can
// no longer reach. A browsed row is left untouched, and the list's state is refreshed either way.
void TF_OrdemVendaExportacaoDetalheProduto::ckbResumidoClick(vcl::Component*)
{
    db::Query& item = Item();
    if (item.Active() && item.FieldByName(u"RESUMIDO"_s).AsInteger() != 1 && editando(item))
        item.FieldByName(u"NOME"_s).setValue(rtl::Variant::null());
    HabilitaNome();
}

// Checks the typed product against the product table and copies its description into the row. An
// empty code is accepted and just clears the description; an unknown one keeps the user in the
// field.
void TF_OrdemVendaExportacaoDetalheProduto::edtCodigoProdutoExit(vcl::Component*)
{
    db::Query& item = Item();
    const QString codigo = item.FieldByName(u"CODIGO_PRODUTO"_s).AsString().trimmed();
    if (codigo.isEmpty()) {
        if (editando(item)) item.FieldByName(u"DESC_PRODUTO"_s).setValue(rtl::Variant::null());
        return;
    }
    const rtl::Variant desc = fw::BuscaValorCampo(u"ZORPA_VEN.PRODUTO"_s, u"DESCRICAO"_s, u"CODIGO_PRODUTO"_s, QString(), codigo);
    // Written before the check below, so that an unknown code also wipes the description of the
    // product that stood there before.
    if (editando(item)) item.FieldByName(u"DESC_PRODUTO"_s).setValue(desc);
    if (desc.isNullOrEmpty()) {
        application()->MessageDlg(u"Produto inválido ou não cadastrado."_s, vcl::mtWarning, vcl::mbOK);
        edtCodigoProduto->SetFocus();
        // Abort raises the silent exception, so the action that caused the exit stops without a
        // second message and the focus remains on the code.
        rtl::Abort();
    }
    // Existing items keep their own particulars. The template is applied to rows being inserted
    // and would overwrite saved values otherwise.
    if (item.State() == db::DataSetState::Insert) PreencheTemplate(codigo);
}

// Runs from edtCodigoProdutoExit after the code was found. Whatever AplicaTemplateExportacao
// returns is kept in gravaArquivoEtiqueta, and the file buttons are refreshed because the template
// may have changed the file name.
void TF_OrdemVendaExportacaoDetalheProduto::PreencheTemplate(const QString& codigo)
{
    bool ok = false;
    const double numero = codigo.toDouble(&ok);
    // Just the last numeric code is remembered. Leaving the edit with 1234 fills the item, leaving
    // it again with 1234 returns here and keeps the user's changes, and 1235 fills it anew. Codes
    // that are not numbers reset the memory to 0 and are filled on each exit.
    if (ok && numero == codigoProdutoAntes) return;
    codigoProdutoAntes = ok ? numero : 0;
    gravaArquivoEtiqueta = AplicaTemplateExportacao(detalhe_->Q_Produto.database(), codigo, Item());
    HabilitaArquivo();
}

// Shared by quantity, FOB price, freight, sale price and standard weight. The arithmetic lives in
// the order window, so totals are worked out in one place.
void TF_OrdemVendaExportacaoDetalheProduto::RecalculaExit(vcl::Component*)
{
    detalhe_->CalculaTotalProdutoOrdem();
}

// Common path of the search buttons: pick a value, store it in campo, then call saida as if the
// user had typed the code and left the edit. A cancelled search returns before the row is touched,
// so it does not start an edit.
void TF_OrdemVendaExportacaoDetalheProduto::Pesquisa(const QString& sql, int retorno, const QString& campo,
                                                    vcl::DBEdit* edit,
                                                    void (TF_OrdemVendaExportacaoDetalheProduto::*saida)(vcl::Component*))
{
    if (edit->CanFocus()) edit->SetFocus();
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(sql, retorno, 2, 3, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    db::Query& item = Item();
    // Field writes need an editing state, and the exit handlers skip their own write without one.
    // A row already being inserted must not be switched, or the template step for new items would
    // not run.
    if (item.State() == db::DataSetState::Browse) item.Edit();
    item.FieldByName(campo).setValue(v);
    (this->*saida)(edit);
}

void TF_OrdemVendaExportacaoDetalheProduto::SpeedButton1Click(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaProdutoJanela"_s).texto(), 1, u"CODIGO_PRODUTO"_s, edtCodigoProduto,
             &TF_OrdemVendaExportacaoDetalheProduto::edtCodigoProdutoExit);
}

void TF_OrdemVendaExportacaoDetalheProduto::btnLayoutInternaClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaLayout"_s).texto(), 1, u"LAYOUT_INTERNA"_s, edtLayoutInterna,
             &TF_OrdemVendaExportacaoDetalheProduto::edtLayoutInternaExit);
}

void TF_OrdemVendaExportacaoDetalheProduto::btnLayoutTesteiraClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaLayout"_s).texto(), 1, u"LAYOUT_TESTEIRA"_s, edtLayoutTesteira,
             &TF_OrdemVendaExportacaoDetalheProduto::edtLayoutTesteiraExit);
}

void TF_OrdemVendaExportacaoDetalheProduto::btnImagemEtiquetaClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaImagem"_s).texto(), 1, u"ID_IMAGEM_ETIQUETA"_s, edtImagemEtiqueta,
             &TF_OrdemVendaExportacaoDetalheProduto::edtImagemEtiquetaExit);
}

void TF_OrdemVendaExportacaoDetalheProduto::btnFichaTecnicaClick(vcl::Component*)
{
    Pesquisa(Sql(u"PesquisaFichaTecnica"_s).texto(), 2, u"CODIGO_FICHA_TECNICA"_s, edtFichaTecnica,
             &TF_OrdemVendaExportacaoDetalheProduto::edtFichaTecnicaExit);
}

namespace {
// Looks up the text for the code held in origem and writes it to campo. An empty code gives a null
// description without querying. Unlike the product code, there is no message for a code that is
// not found.
void descricao(db::DataSet& item, const char* campo, const QString& tabela, const QString& chave, const char* origem)
{
    if (!editando(item)) return;
    const rtl::Variant v = item.FieldByName(QString::fromLatin1(origem)).Value();
    item.FieldByName(QString::fromLatin1(campo))
        .setValue(v.isNullOrEmpty() ? rtl::Variant::null() : fw::BuscaValorCampo(tabela, u"DESCRICAO"_s, chave, QString(), v));
}
}  // namespace

void TF_OrdemVendaExportacaoDetalheProduto::edtLayoutInternaExit(vcl::Component*)
{
    descricao(Item(), "DESCRICAO_LAYOUT_INTERNA", u"ZORPA_VEN.LAYOUT_EXP"_s, u"ID_LAYOUT_EXP"_s, "LAYOUT_INTERNA");
}

void TF_OrdemVendaExportacaoDetalheProduto::edtLayoutTesteiraExit(vcl::Component*)
{
    descricao(Item(), "DESCRICAO_LAYOUT_TESTEIRA", u"ZORPA_VEN.LAYOUT_EXP"_s, u"ID_LAYOUT_EXP"_s, "LAYOUT_TESTEIRA");
}

void TF_OrdemVendaExportacaoDetalheProduto::edtImagemEtiquetaExit(vcl::Component*)
{
    descricao(Item(), "DESC_IMAGEM_ETIQUETA", u"ZORPA_VEN.IMAGEM_ETIQUETA"_s, u"ID_IMAGEM_ETIQUETA"_s, "ID_IMAGEM_ETIQUETA");
}

void TF_OrdemVendaExportacaoDetalheProduto::edtFichaTecnicaExit(vcl::Component*)
{
    descricao(Item(), "DESC_FICHA_TECNICA", u"ZORPA_PCP.FICHA_TECNICA"_s, u"CODIGO_FICHA_TECNICA"_s, "CODIGO_FICHA_TECNICA");
}

// F3 in a code edit presses the button beside it. Sender is cast to Control because the pairs hold
// that type; a sender that is not one becomes null and matches nothing. A disabled button is not
// pressed.
void TF_OrdemVendaExportacaoDetalheProduto::CodigoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    for (const auto& [edit, botao] : botaoDe_)
        if (edit == dynamic_cast<vcl::Control*>(Sender) && botao->Enabled()) botao->Click();
}

// Replaces the item's label file with a picture from disk. The steps run from harmless to lasting:
// choose, check the extension, read the whole file, and then save, so a wrong or unreadable file
// leaves the item as it was.
void TF_OrdemVendaExportacaoDetalheProduto::btnCarregarArquivoClick(vcl::Component*)
{
    const QString arquivo = detalhe_->EscolheArquivo(u"*.bmp (*.bmp);;*.jpg (*.jpg)"_s);
    if (arquivo.isEmpty()) return;
    // Its destructor refreshes the file buttons on each way out from here on, including the early
    // return and exceptions. Leaving the dialog without a choice comes before it and changes
    // nothing.
    struct Botoes {
        TF_OrdemVendaExportacaoDetalheProduto* j;
        ~Botoes() { j->HabilitaArquivo(); }
    } botoes{this};
    if (!ExtensaoImagemValida(arquivo)) {
        application()->MessageDlg(kTipoArquivoInvalido, vcl::mtError, vcl::mbOK);
        return;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw rtl::Exception(u"Não foi possível ler o arquivo %1."_s.arg(arquivo));
    const QByteArray conteudo = f.readAll();
    db::Query& item = Item();
    // An item with pending changes is saved before the file is stored, and its ID is read after
    // that save. The flag is cleared first, so this save no longer carries the mark set by the
    // template.
    if (editando(item)) {
        gravaArquivoEtiqueta = false;
        Grava();
        Altera();
    }
    GravaArquivoEtiqueta(item.database(), item.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).AsFloat(), conteudo);
    const QString nome = QFileInfo(arquivo).fileName();
    // Both fields take the bare file name without its folder: ARQUIVO is what the form displays
    // and NOME_ARQUIVO_ETIQUETA is what HabilitaArquivo tests. They are set and cleared together.
    item.FieldByName(u"NOME_ARQUIVO_ETIQUETA"_s).setValue(nome);
    item.FieldByName(u"ARQUIVO"_s).setValue(nome);
    // Posting records the name right after the content; Edit then reopens the row so the user can
    // go on typing.
    item.Post();
    item.Edit();
}

// Reads name and content from the database by item ID, so it opens what was stored, not what is
// pending on screen. If there is no row or no content, the click does nothing.
void TF_OrdemVendaExportacaoDetalheProduto::btnVisualizarArquivoClick(vcl::Component*)
{
    db::Query q(Item().database());
    q.SQL().setText(Sql(u"Q_ArquivoEtiqueta"_s).texto());
    q.ParamByName(u"Id_Ordem_Venda_Item"_s).setValue(Item().FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).Value());
    q.Open();
    if (q.IsEmpty() || q.FieldByName(u"ARQUIVO_ETIQUETA"_s).Value().isNullOrEmpty()) return;
    detalhe_->AbreArquivo(q.FieldByName(u"NOME_ARQUIVO_ETIQUETA"_s).AsString(),
                          q.FieldByName(u"ARQUIVO_ETIQUETA"_s).AsBytes());
}

// Opens the picture of the chosen image code, which is kept in a separate table and may be shared
// by items. No code, no row or no JPG content ends the click quietly.
void TF_OrdemVendaExportacaoDetalheProduto::btnVisualizarImagemClick(vcl::Component*)
{
    const rtl::Variant id = Item().FieldByName(u"ID_IMAGEM_ETIQUETA"_s).Value();
    if (id.isNullOrEmpty()) return;
    db::Query q(Item().database());
    q.SQL().setText(Sql(u"Q_ArquivoImagem"_s).texto());
    q.ParamByName(u"ID_IMAGEM_ETIQUETA"_s).setValue(id);
    q.Open();
    if (q.IsEmpty() || q.FieldByName(u"ARQUIVO_IMAGEM_JPG"_s).Value().isNullOrEmpty()) return;
    detalhe_->AbreArquivo(q.FieldByName(u"DESCRICAO_ARQUIVO_IMAGEM_JPG"_s).AsString(),
                          q.FieldByName(u"ARQUIVO_IMAGEM_JPG"_s).AsBytes());
}

void TF_OrdemVendaExportacaoDetalheProduto::lblVisualizarFichaTecnicaClick(vcl::Component*)
{
    // The sheet shows the item's product alone.
    fw::LimpaClausulaIn(1);
    // QPointer turns null if the form is destroyed by someone else meanwhile, so Libera frees it
    // once at most, and also when a call below throws.
    QPointer<TF_RFichaTecnica> ficha = vcl::createForm<TF_RFichaTecnica>(application());
    struct Libera {
        QPointer<TF_RFichaTecnica>& f;
        ~Libera()
        {
            if (f) f->Free();
        }
    } libera{ficha};
    ficha->edtProduto->SetText(Item().FieldByName(u"CODIGO_PRODUTO"_s).AsString());
    // Setting the text from code is not the same as leaving the edit, so the exit handler is
    // called by hand before the sheet is produced.
    ficha->edtProdutoExit(ficha->edtProduto);
    ficha->ckbLayoutComercial->SetChecked(false);
    ficha->ckbLayoutExportacao->SetChecked(true);
    ficha->B_VisualizaClick(ficha->B_Visualiza);
}

void TF_OrdemVendaExportacaoDetalheProduto::btnExcluirArquivoClick(vcl::Component*)
{
    if (!btnExcluirArquivo->Enabled()) return;
    db::Query& item = Item();
    // Clearing the fields needs an editing state; a row already in edit or insert goes on as it
    // is.
    if (!editando(item)) item.Edit();
    item.FieldByName(u"NOME_ARQUIVO_ETIQUETA"_s).setValue(rtl::Variant::null());
    item.FieldByName(u"ARQUIVO"_s).setValue(rtl::Variant::null());
    // The stored file goes with its name: a nameless file could never be seen or removed again.
    ExcluiArquivoEtiqueta(item.database(), item.FieldByName(u"ID_ORDEM_VENDA_ITEM"_s).AsFloat());
    HabilitaArquivo();
}

}  // namespace ov
