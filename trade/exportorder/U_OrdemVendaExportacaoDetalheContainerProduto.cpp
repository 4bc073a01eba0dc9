/*
 * Drives the form that edits one product line of a container, working directly on the current row
 * of the container window's Q_ContainerProduto. The inputs are bound to that query's data source
 * and the handlers reach the same row through linha(), so a typed value and a value set by code
 * meet in one record buffer. FormShow loads the export parameters first, because habilitaCampos
 * and the visibility rules read them. A search button writes its choice into the row and then
 * calls the exit handler that typing would have triggered, which fills the dependent columns.
 * Changes of product, quantity or price end in the container's CalculaTotalProduto. A row in
 * Browse state cannot be written, so each handler that writes either returns or calls Edit first.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainerProduto.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "trade/exportorder/U_OrdemVendaExportacao.h"
#include "trade/exportorder/U_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalhe.h"
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheContainer.h"
#include "trade/exportorder/regras/ContainerJanela.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"
#include "vcl/ExtCtrls.h"

#include <QGridLayout>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

namespace {
const QString kAdvertencia = u".:: advertência ::."_s;
const QColor kBranco(Qt::white);
const QColor kMenu(0xEC, 0xE9, 0xD8);

// Reads a numeric parameter from the current row. A closed query, an empty one or a missing column
// gives 0, so the callers' tests against 1 or 0 treat an absent parameter as switched off instead
// of failing.
double parametro(const db::Query& q, const char* coluna)
{
    if (!q.Active() || q.IsEmpty()) return 0;
    const db::Field* f = q.FindField(QString::fromLatin1(coluna));
    return f ? f->AsFloat() : 0;
}

// Formats an id for pasting into SQL text. Fixed notation with no decimals matters: 1234567
// becomes "1234567", where Qt's default format would give "1.23457e+06". A fraction would be
// rounded away, so use it for whole numbers only.
QString numeroSql(double v)
{
    return QString::number(v, 'f', 0);
}
}  // namespace

// The container must not be null, since detalhe_ is taken from it here. Both are kept as plain
// pointers that this form does not free, so they have to outlive it.
TF_OrdemVendaExportacaoDetalheContainerProduto::TF_OrdemVendaExportacaoDetalheContainerProduto(
    vcl::Component* owner, TF_OrdemVendaExportacaoDetalheContainer* container)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheContainerProduto"_s),
      container_(container),
      detalhe_(container->Detalhe())
{
    using T = TF_OrdemVendaExportacaoDetalheContainerProduto;
    vcl::FormBuilder b(this);
    b.form().caption(u"Item do Container"_s).onShow(&T::FormShow);
    resize(720, 470);
    // The data source belongs to the container window, so whatever is typed here lands in that
    // window's row and not in a copy.
    db::DataSource& ds = container->DS_ContainerProduto;

    b.add(VCL_M(B_Criterios), ToolBar1).caption(u"&Critérios Expedição"_s).with(fw::EstiloBotao5)
        .onClick(&T::B_CriteriosClick);

    auto* g = new QGridLayout;
    ClientLayout()->addLayout(g);
    // r is the grid row being filled and is advanced by hand after each line of inputs. Labels
    // made by rotulo are only parented to the form, which deletes them; lblSequencia is a member
    // because FormShow has to hide it.
    int r = 0;
    auto rotulo = [&](const QString& t, int row, int col) { g->addWidget(new QLabel(t, this), row, col); };

    rotulo(u"Empresa"_s, r, 0);
    b.add(VCL_M(edtEmpresa), this).field(ds, u"CODIGO_EMPRESA"_s).at(g, r, 1).onExit(&T::edtEmpresaExit);
    b.add(VCL_M(b_empresa), this).caption(u"..."_s).hint(u"Pesquisa Empresa (F3)"_s).at(g, r, 2).onClick(&T::b_empresaClick);
    b.add(VCL_M(edtRazaoSocial), this).field(ds, u"RAZAO_SOCIAL_EMPRESA"_s).at(g, r, 3, 1, 3);
    edtRazaoSocial->SetReadOnly(true);
    edtRazaoSocial->SetTabStop(false);
    ++r;
    b.add(VCL_M(lblSequencia), this).caption(u"Sequência"_s).at(g, r, 0);
    b.add(VCL_M(edtSequencia), this).field(ds, u"SEQUENCIAL_ITEM_PEDIDO"_s).at(g, r, 1);
    ++r;
    rotulo(u"Produto"_s, r, 0);
    b.add(VCL_M(edtProduto), this).field(ds, u"CODIGO_PRODUTO"_s).at(g, r, 1).onExit(&T::edtProdutoExit);
    b.add(VCL_M(b_produto), this).caption(u"..."_s).hint(u"Pesquisa Produto (F3)"_s).at(g, r, 2).onClick(&T::b_produtoClick);
    b.add(VCL_M(edtDescricaoProduto), this).field(ds, u"DESCRICAO_PRODUTO"_s).at(g, r, 3, 1, 3);
    edtDescricaoProduto->SetReadOnly(true);
    edtDescricaoProduto->SetTabStop(false);
    ++r;
    rotulo(u"Tipo Unidade"_s, r, 0);
    b.add(VCL_M(edtTipoUnidade), this).field(ds, u"DESCRICAO_TIPO_UNIDADE"_s).at(g, r, 1);
    edtTipoUnidade->SetReadOnly(true);
    edtTipoUnidade->SetTabStop(false);
    rotulo(u"Quantidade"_s, r, 3);
    b.add(VCL_M(edtQuantidade), this).field(ds, u"QUANTIDADE"_s).at(g, r, 4).onExit(&T::edtTotaisExit);
    ++r;
    rotulo(u"Vlr Venda Unitário"_s, r, 0);
    b.add(VCL_M(edtValor), this).field(ds, u"VALOR"_s).at(g, r, 1);
    b.add(VCL_M(b_valor_unit), this).caption(u"..."_s).hint(u"Pesquisa Valor Unitário (F3)"_s).at(g, r, 2)
        .onClick(&T::b_valor_unitClick);
    rotulo(u"Vlr Desconto Unitário"_s, r, 3);
    b.add(VCL_M(edtDesconto), this).field(ds, u"VALOR_DESCONTO_TRANSFERENCIA"_s).at(g, r, 4).onExit(&T::edtTotaisExit);
    ++r;
    // The FOB inputs have their own panel so that FormShow can hide labels, edits and button in
    // one call. pnlTotaisFob below does the same for the FOB totals.
    b.add(VCL_M(pnlFob), this).at(g, r, 0, 1, 6);
    auto* fob = new QHBoxLayout(pnlFob);
    fob->setContentsMargins(0, 0, 0, 0);
    fob->addWidget(new QLabel(u"Vlr FOB Unitário"_s, pnlFob));
    b.add(VCL_M(edtValorFob), pnlFob).field(ds, u"VALOR_UNITARIO_FOB"_s).in(fob);
    b.add(VCL_M(b_valor_unit_fob), pnlFob).caption(u"..."_s).hint(u"Pesquisa Valor FOB Unitário (F3)"_s).in(fob)
        .onClick(&T::b_valor_unit_fobClick);
    fob->addWidget(new QLabel(u"Frete"_s, pnlFob));
    b.add(VCL_M(edtFrete), pnlFob).field(ds, u"VALOR_FRETE"_s).in(fob);
    fob->addStretch(1);
    ++r;
    rotulo(u"Descrição do Produto no Cliente"_s, r, 0);
    b.add(VCL_M(edtDescricaoCliente), this).field(ds, u"DESCRICAO_CLIENTE"_s).at(g, r, 1, 1, 5);
    ++r;
    b.add(VCL_M(rgLocalExpedicao), this).caption(u"Local Expedição"_s).items({u"Local"_s, u"Armazem"_s})
        .field(ds, u"LOCAL_EXPEDICAO"_s).at(g, r, 0, 1, 3);
    // The values pair with the captions by position: "Local" stores L and "Armazem" stores A.
    // Reordering one list without the other would store the wrong place.
    rgLocalExpedicao->SetValues({u"L"_s, u"A"_s});
    rgLocalExpedicao->SetColumns(2);
    b.add(VCL_M(gbEstufado), this).caption(u"Estufado"_s).at(g, r, 3, 1, 3);
    auto* est = new QHBoxLayout(gbEstufado);
    est->addWidget(new QLabel(u"Quantidade"_s, gbEstufado));
    b.add(VCL_M(edtQuantidadeExpedido), gbEstufado).field(ds, u"QUANTIDADE_EXPEDIDO"_s).in(est).onExit(&T::edtTotaisExit);
    est->addWidget(new QLabel(u"Peso"_s, gbEstufado));
    b.add(VCL_M(edtPesoExpedido), gbEstufado).field(ds, u"PESO_EXPEDIDO"_s).in(est).onExit(&T::edtTotaisExit);
    ++r;
    rotulo(u"Venda"_s, r, 0);
    b.add(VCL_M(edtValorTotal), this).field(ds, u"VALOR_TOTAL"_s).at(g, r, 1);
    rotulo(u"Venda (Descontos Transferência)"_s, r, 3);
    b.add(VCL_M(edtValorTotalTransferencia), this).field(ds, u"VALOR_TOTAL_TRANSFERENCIA"_s).at(g, r, 4);
    ++r;
    b.add(VCL_M(pnlTotaisFob), this).at(g, r, 0, 1, 6);
    auto* tf = new QHBoxLayout(pnlTotaisFob);
    tf->setContentsMargins(0, 0, 0, 0);
    tf->addWidget(new QLabel(u"Valor Total(FOB)"_s, pnlTotaisFob));
    b.add(VCL_M(edtValorTotalFob), pnlTotaisFob).field(ds, u"VALOR_TOTAL_FOB"_s).in(tf);
    b.add(VCL_M(edtValorTotalFobTransferencia), pnlTotaisFob).field(ds, u"VALOR_TOTAL_FOB_TRANSFERENCIA"_s).in(tf);
    tf->addStretch(1);
    ++r;
    rotulo(u"Critérios"_s, r, 0);
    b.add(VCL_M(edtCriterios), this).field(ds, u"CRITERIOS"_s).at(g, r, 1);
    // These columns are filled by code, not by the user, so they are shown read-only and skipped
    // by the Tab key.
    for (vcl::DBEdit* e : {edtValorTotal, edtValorTotalTransferencia, edtValorTotalFob, edtValorTotalFobTransferencia,
                           edtCriterios}) {
        e->SetReadOnly(true);
        e->SetTabStop(false);
    }
    g->setColumnStretch(5, 1);
    // The empty row after the last one takes the spare height, which keeps the inputs together at
    // the top when the window grows.
    g->setRowStretch(r + 1, 1);
    FirstTabField = edtEmpresa;
}

// Returns the container's own query, not a copy. The const covers only this form's members, so
// callers may edit the row through the reference, and moving its cursor would change the line
// being edited.
db::Query& TF_OrdemVendaExportacaoDetalheContainerProduto::linha() const
{
    return container_->Q_ContainerProduto;
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::adverte(const QString& texto)
{
    application()->MessageBox(texto, kAdvertencia, vcl::MB_OK | vcl::MB_ICONWARNING);
}

// Gathers the container's release situation, its TIPO_ESTUFAGEM and the parameters, lets
// RegraHabilitacaoLinha decide, and copies the answer to the controls. The parameter query should
// be open before the call; while it is closed, PERMITE_ALTERAR_VLR_CONTAINER counts as 0.
void TF_OrdemVendaExportacaoDetalheContainerProduto::habilitaCampos()
{
    const db::Query& c = detalhe_->Q_Container;
    const SituacaoLiberacao s = LeContainerLiberacao(detalhe_->Base(), linha().FieldByName(u"ID_CONTAINER"_s).AsFloat());
    const QString tipo = c.FieldByName(u"TIPO_ESTUFAGEM"_s).AsString();
    const HabilitacaoLinha h = RegraHabilitacaoLinha(s.nota, rtl::Variant::null(), tipo, DescricaoTipoEstufagem(tipo),
                                                     Parametro_KNRA,
                                                     parametro(detalhe_->Q_ParametroExportacao, "PERMITE_ALTERAR_VLR_CONTAINER"));
    // The button and the menu item for a new line are tested for null before use, unlike the
    // controls that the constructor creates.
    if (B_Novo) B_Novo->SetEnabled(h.campos);
    if (Novo1) Novo1->SetEnabled(h.campos);
    for (vcl::Control* k : std::initializer_list<vcl::Control*>{edtEmpresa, b_empresa, edtProduto, b_produto, edtSequencia,
                                                                 edtQuantidade, b_valor_unit, edtFrete, edtDesconto})
        k->SetEnabled(h.campos);
    rgLocalExpedicao->SetEnabled(h.localExpedicao);
    gbEstufado->SetEnabled(h.estufado);
    B_Criterios->SetEnabled(h.criterios);
    // The two prices follow their own flag, so they can be locked while the other fields are open,
    // or the reverse. The background colour shows which case applies.
    for (vcl::DBEdit* e : {edtValor, edtValorFob}) {
        e->SetEnabled(h.precos);
        e->SetColor(h.precos ? kBranco : kMenu);
    }
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    // The parameters are fetched only when the query is not yet open, and before habilitaCampos,
    // which depends on them.
    if (!detalhe_->Q_ParametroExportacao.Active()) detalhe_->buscaParametrosExp();
    habilitaCampos();
    const db::Query& p = detalhe_->Q_ParametroExportacao;
    // Active is tested first so that the column is not read from a closed query; without
    // parameters the sequence stays hidden.
    const bool sequencia = p.Active() && p.FieldByName(u"TIPO_TRANSFERENCIA"_s).AsString() == u"F"_s;
    lblSequencia->SetVisible(sequencia);
    edtSequencia->SetVisible(sequencia);
    const bool fob = parametro(p, "UTILIZA_VALOR_BASE_FOB") == 1;
    pnlFob->SetVisible(fob);
    pnlTotaisFob->SetVisible(fob);
    // True only when the integration is on and editing is not explicitly allowed: 1 and 0 lock, 1
    // and 1 do not, and 0 with anything does not. Here it decides only whether the form places the
    // initial focus.
    const bool knraTrava =
        parametro(p, "UTILIZA_INTEGRACAO_KNRA") != 0 && parametro(p, "KNRA_PERMITE_EDITAR_CONTAINER") != 1;
    if (!knraTrava) {
        // habilitaCampos may have disabled the company field, so the customer's description, which
        // it never disables, is the second choice for the focus.
        if (edtEmpresa->CanFocus())
            edtEmpresa->SetFocus();
        else if (edtDescricaoCliente->CanFocus())
            edtDescricaoCliente->SetFocus();
    }
    if (db::Field* re = linha().FindField(u"NUMERO_RE"_s)) re->setEditMask(MascaraParametro(p, u"MASCARA_NUMERO_RE"_s));
    const QString tipo = detalhe_->Q_Container.FieldByName(u"TIPO_ESTUFAGEM"_s).AsString();
    // Two stuffing types dictate the place of shipping: L gives "L" and T gives "A". Other types
    // leave the user's choice alone, and a row in Browse is skipped because assigning to it needs
    // an open edit.
    if ((tipo == u"L"_s || tipo == u"T"_s) && linha().State() != db::DataSetState::Browse)
        linha().FieldByName(u"LOCAL_EXPEDICAO"_s).setValue(tipo == u"L"_s ? u"L"_s : u"A"_s);
}

// Refreshes the company name from the code, and clears it when the code is empty. It also runs
// from b_empresaClick, which has already put the row in edit.
void TF_OrdemVendaExportacaoDetalheContainerProduto::edtEmpresaExit(vcl::Component*)
{
    db::Query& l = linha();
    const rtl::Variant codigo = l.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    if (l.State() == db::DataSetState::Browse) return;
    l.FieldByName(u"RAZAO_SOCIAL_EMPRESA"_s)
        .setValue(codigo.isNullOrEmpty() ? rtl::Variant::null()
                                         : fw::BuscaValorCampo(u"ZORPA_FIS.EMPRESA"_s, u"RAZAO_SOCIAL"_s,
                                                               u"CODIGO_EMPRESA"_s, QString(), codigo));
    // The shipping sequence is set only while the line is being inserted. Changing the company of
    // a stored line keeps the sequence it already has.
    if (l.State() == db::DataSetState::Insert) {
        if (codigo.isNullOrEmpty())
            l.FieldByName(u"SEQUENCIA_EMBARQUE"_s).setValue(rtl::Variant::null());
        else
            container_->setaSequenciaEmbarque();
    }
}

// Checks the product code and then fills the columns that depend on it. The order of steps
// matters: the criteria check comes before any column is touched, so a refused change leaves the
// description and prices as they were.
void TF_OrdemVendaExportacaoDetalheContainerProduto::edtProdutoExit(vcl::Component*)
{
    db::Query& l = linha();
    if (l.State() == db::DataSetState::Browse) return;
    const QString codigo = l.FieldByName(u"CODIGO_PRODUTO"_s).AsString().trimmed();
    // A stored line with criteria may not change product. Comparing with OldValue lets the user
    // pass through the field untouched: with "100" stored, leaving "100" goes on, while "200"
    // warns and stops. Both sides are trimmed so that padding does not count as a change.
    if (l.State() == db::DataSetState::Edit && l.FieldByName(u"CRITERIOS"_s).AsString().toUpper() == u"SIM"_s &&
        codigo != l.FieldByName(u"CODIGO_PRODUTO"_s).OldValue().toString().trimmed()) {
        adverte(kCriteriosImpedemProduto);
        if (edtProduto->CanFocus()) edtProduto->SetFocus();
        // Abort leaves by exception, so the focus has to be set before it and nothing below runs,
        // including the code of a caller such as b_produtoClick.
        rtl::Abort();
    }
    if (codigo.isEmpty()) {
        l.FieldByName(u"DESCRICAO_PRODUTO"_s).setValue(rtl::Variant::null());
        return;
    }
    const rtl::Variant descricao =
        fw::BuscaValorCampo(u"ZORPA_VEN.PRODUTO"_s, u"DESCRICAO"_s, u"CODIGO_PRODUTO"_s, QString(), rtl::Variant(codigo));
    if (descricao.isNullOrEmpty()) {
        adverte(u"Produto não localizado."_s);
        if (edtProduto->CanFocus()) edtProduto->SetFocus();
        rtl::Abort();
    }
    l.FieldByName(u"DESCRICAO_PRODUTO"_s).setValue(descricao);
    // A product the order lacks keeps the line's prices and unit kind.
    const ItemDaOrdem i = ItemDaOrdemPorCodigo(detalhe_->Base(), l.FieldByName(u"ID_ORDEM_VENDA"_s).Value(), codigo,
                                               detalhe_->Ordem().FieldByName(u"ID_IDIOMA"_s).Value());
    if (!i.existe) return;
    // The order item's values replace those on the line. SEQUENCIAL_PRODUTO also matters later,
    // because pesquisaPreco filters by it.
    l.FieldByName(u"SEQUENCIAL_PRODUTO"_s).setValue(i.sequencialProduto);
    l.FieldByName(u"TIPO_UNIDADE"_s).setValue(i.tipoUnidade);
    l.FieldByName(u"VALOR"_s).setValue(i.valorUnitario);
    l.FieldByName(u"VALOR_UNITARIO_FOB"_s).setValue(i.valorUnitarioFob);
    l.FieldByName(u"VALOR_FRETE"_s).setValue(i.valorFrete);
    l.FieldByName(u"DESCRICAO_TIPO_UNIDADE"_s).setValue(DescricaoTipoUnidade(i.tipoUnidade.toString()));
    l.FieldByName(u"DESCRICAO_CLIENTE"_s).setValue(i.descricaoIdioma);
    // Setting the columns by code does not leave their edits, so the totals are asked for
    // explicitly. The handler ignores its sender, hence the null.
    edtTotaisExit(nullptr);
}

// Recalculates the totals, which are written into the row. A row in Browse is therefore put in
// edit first, while a closed query or one with no rows is left alone, since there is nothing to
// edit.
void TF_OrdemVendaExportacaoDetalheContainerProduto::edtTotaisExit(vcl::Component*)
{
    db::Query& l = linha();
    if (!l.Active()) return;
    if (l.State() == db::DataSetState::Browse) {
        if (l.IsEmpty()) return;
        l.Edit();
    }
    container_->CalculaTotalProduto();
}

bool TF_OrdemVendaExportacaoDetalheContainerProduto::verificaValorCampoOVItem(const QString& codProduto,
                                                                              const QString& campo,
                                                                              const rtl::Variant& valor, double idOV)
{
    return ValorCampoOVItem(detalhe_->Base(), codProduto, campo, valor, idOV);
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::b_empresaClick(vcl::Component* Sender)
{
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        u"SELECT /*PRG #8209*/ CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Razão Social\" FROM ZORPA_FIS.EMPRESA"_s, 1, 2, 1,
        fw::pgWordSearch, QString());
    // Closing the search without a choice returns before Edit, so the row is not put in edit for
    // nothing.
    if (v.isNullOrEmpty()) return;
    if (linha().State() == db::DataSetState::Browse) linha().Edit();
    linha().FieldByName(u"CODIGO_EMPRESA"_s).setValue(v);
    edtEmpresaExit(Sender);
}

// Offers only products that are on this order. DISTINCT is needed because the join yields one row
// per order item, and a product may appear on several.
void TF_OrdemVendaExportacaoDetalheContainerProduto::b_produtoClick(vcl::Component* Sender)
{
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        u"SELECT /*PRG #8209*/ DISTINCT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" "
        "FROM ZORPA_VEN.PRODUTO P, ZORPA_VEN.ORDEM_VENDA_ITEM OI "
        "WHERE P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO AND OI.ID_ORDEM_VENDA = "_s +
            numeroSql(linha().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat()),
        1, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (linha().State() == db::DataSetState::Browse) linha().Edit();
    linha().FieldByName(u"CODIGO_PRODUTO"_s).setValue(v);
    edtProdutoExit(Sender);
}

// Lets the user pick a price from the order's items of the current product and stores it in
// `campo`. `coluna` is pasted into the SQL as it stands, so it must be a literal column name of
// ORDEM_VENDA_ITEM. The product is taken from SEQUENCIAL_PRODUTO, so the line's product should be
// settled first.
void TF_OrdemVendaExportacaoDetalheContainerProduto::pesquisaPreco(const char* coluna, const QString& campo)
{
    const QString c = QString::fromLatin1(coluna);
    const rtl::Variant v = fw::F_PesquisaGlobal5->Open(
        u"SELECT /*PRG #8209*/ OI."_s + c + u" \"Valor Unitário\", P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" "
        "FROM ZORPA_VEN.ORDEM_VENDA_ITEM OI, ZORPA_VEN.PRODUTO P "
        "WHERE P.SEQUENCIAL_PRODUTO = OI.SEQUENCIAL_PRODUTO AND OI.ID_ORDEM_VENDA = "_s +
            numeroSql(linha().FieldByName(u"ID_ORDEM_VENDA"_s).AsFloat()) + u" AND OI.SEQUENCIAL_PRODUTO = "_s +
            numeroSql(linha().FieldByName(u"SEQUENCIAL_PRODUTO"_s).AsFloat()),
        1, 2, 1, fw::pgWordSearch, QString());
    if (v.isNullOrEmpty()) return;
    if (linha().State() == db::DataSetState::Browse) linha().Edit();
    linha().FieldByName(campo).setValue(v);
    edtTotaisExit(nullptr);
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::b_valor_unitClick(vcl::Component*)
{
    // The names differ on purpose of the two tables: the item's VALOR_UNITARIO goes into the
    // line's VALOR.
    pesquisaPreco("VALOR_UNITARIO", u"VALOR"_s);
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::b_valor_unit_fobClick(vcl::Component*)
{
    pesquisaPreco("VALOR_UNITARIO_FOB", u"VALOR_UNITARIO_FOB"_s);
}

void TF_OrdemVendaExportacaoDetalheContainerProduto::B_CriteriosClick(vcl::Component*)
{
    db::Query& l = linha();
    // The criteria hang on the stored line: save it first.
    if (l.State() == db::DataSetState::Edit || l.State() == db::DataSetState::Insert) {
        Grava();
        // The row is opened again after saving, so the criteria window receives a stored line that
        // is ready to be changed.
        l.Edit();
    }
    auto* f = vcl::createForm<TF_OrdemVendaExportacaoCriterioExpedicaoContainer>(this, l);
    // The destructor frees the form on every way out, including an exception from ShowModal. It
    // runs at the end of the method, so f->Criterios can still be read after the window closes.
    struct Libera {
        vcl::Form* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->ShowModal();
    // The criteria window works with the same query and may leave it in Browse, so the state is
    // checked again before writing. An empty Criterios keeps the column's present value, and the
    // change stays in the row's buffer until the line is saved.
    if (l.State() == db::DataSetState::Browse) l.Edit();
    if (!f->Criterios.isEmpty()) l.FieldByName(u"CRITERIOS"_s).setValue(f->Criterios);
}

}  // namespace ov
