/*
 * Lays out two reports over the rows of the credit list window's query and lets a small form
 * preview or print one of them. The helpers place controls and whole sub-lists on bands from
 * tables of column positions, and the report constructor uses them to build the fixed layout once.
 * Texts that depend on the list window's controls are filled in by a before-print handler, through
 * pointers the constructor stored. In the analytic layout a second handler reopens three queries
 * for each detail row, keyed by the list's current record. The form builds a new report at each
 * click.
 */
#include "finance/creditid/U_Rel_Identificacao_credito.h"

#include "finance/creditid/U_Identificacao_Credito.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Preview.h"
#include "framework/U_ZORPA.h"
#include "report/Model.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QPixmap>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A negative amount prints in parentheses with this format and with a leading minus in the
// sub-lists: -12.5 becomes a bracketed 12.50 here and a signed one there.
const QString kValorCredito = u"#,0.00;(#,0.00)"_s;
const QString kValorLista = u"#,0.00;-#,0.00"_s;

// Adds a control of type T to the band and gives it the shared row height of 14. The text is used
// only when T is a Label; for other types it is ignored, and the caller sets the data field or
// kind on the returned reference.
template <class T>
T& coloca(report::Band& banda, double left, double top, double width, const QString& texto = {}, bool negrito = false,
          double tamanho = 8)
{
    auto& p = banda.Add<T>();
    p.Left = left;
    p.Top = top;
    p.Width = width;
    p.Height = 14;
    p.Font.bold = negrito;
    p.Font.size = tamanho;
    if constexpr (std::is_same_v<T, report::Label>) p.Caption = texto;
    return p;
}

// A field with a display format is taken to be an amount and is right-aligned; without one it
// keeps the default alignment and shows the raw value. The top of 1 lines it up with the column
// captions placed at the same offset.
report::DBText& campo(report::Band& banda, double left, double width, const char* nome, const QString& formato = {})
{
    auto& t = coloca<report::DBText>(banda, left, 1, width);
    t.DataField = QString::fromLatin1(nome);
    if (!formato.isEmpty()) {
        t.DisplayFormat = formato;
        t.Alignment = report::TextAlignment::Right;
    }
    return t;
}

// Takes the same left and width as the column it adds up, so that the bold total stands right
// under the amounts.
report::DBCalc& soma(report::Band& banda, double left, double width, const char* nome, const QString& formato)
{
    auto& t = coloca<report::DBCalc>(banda, left, 1, width, {}, true);
    t.DataField = QString::fromLatin1(nome);
    t.DisplayFormat = formato;
    t.Alignment = report::TextAlignment::Right;
    return t;
}

// Positions are relative to the band, in the same units as the control sizes. The flag "valor"
// marks an amount: it right-aligns the caption, selects a number format and, in a sub-list, adds a
// total. The pointers are not copied, so they must refer to string literals.
struct Coluna {
    const char* titulo;
    const char* campo;
    double left, width;
    bool valor;
};

// The nine fields of a credit line and their captions.
const Coluna kColunasCredito[] = {
    {"Origem", "DESCRICAO_ORIGEM", 0, 72, false},       {"Conta", "NUMERO_CONTA", 74, 44, false},
    {"Data", "DATA", 120, 62, false},                   {"Histórico", "DESCRICAO_HISTORICO", 184, 130, false},
    {"Documento", "DOCUMENTO", 316, 70, false},         {"Valor", "VALOR", 388, 72, true},
    {"Data Identificação", "DATA_IDENTIFICACAO", 466, 104, false}, {"Situação", "SITUACAO", 572, 84, false},
    {"Pendente", "VL_PENDENTE", 658, 70, true},
};

// Used for the analytic group header only; the synthetic layout draws the same captions in the
// page header, at another height.
void cabecalhoColunas(report::Band& banda)
{
    banda.Height = 16;
    for (const Coluna& c : kColunasCredito) {
        auto& l = coloca<report::Label>(banda, c.left, 1, c.width, QString::fromUtf8(c.titulo), true);
        if (c.valor) l.Alignment = report::TextAlignment::Right;
    }
}

// A sub-list: its caption and column captions, one line per row, and "Total:" over its amounts.
report::SubReport& subLista(report::Band& banda, double top, db::Query& dados, const QString& titulo,
                            std::initializer_list<Coluna> colunas)
{
    // The sub-list is bound to the query object, not to its rows, so the query can be closed and
    // reopened for each credit without touching this layout.
    auto& s = banda.Add<report::SubReport>();
    s.Left = 20;
    s.Top = top;
    s.Width = 0;
    s.Height = 14;
    s.SetDataSet(&dados);
    report::Band& t = s.Title();
    // The title band holds two rows: the list's caption at 0 and the column captions at 15, which
    // with their height of 14 end at 29, inside the 30 given here.
    t.Height = 30;
    coloca<report::Label>(t, 0, 0, 200, titulo, true, 9);
    for (const Coluna& c : colunas) {
        auto& l = coloca<report::Label>(t, c.left, 15, c.width, QString::fromUtf8(c.titulo), true);
        if (c.valor) l.Alignment = report::TextAlignment::Right;
    }
    report::Band& d = s.Detail();
    d.Height = 14;
    for (const Coluna& c : colunas) campo(d, c.left, c.width, c.campo, c.valor ? kValorLista : QString());
    report::Band& r = s.Summary();
    r.Height = 16;
    // "Total:" is written once, before the first amount column, and ends 4 units short of it: for
    // a column at 392 it runs from 342 to 388. The first amount column therefore needs at least 50
    // free units on its left.
    bool primeiro = true;
    for (const Coluna& c : colunas) {
        if (!c.valor) continue;
        if (primeiro) coloca<report::Label>(r, c.left - 50, 1, 46, u"Total:"_s, true).Alignment = report::TextAlignment::Right;
        primeiro = false;
        soma(r, c.left, c.width, c.campo, kValorLista);
    }
    return s;
}

}  // namespace

// The list window is kept by reference and read again while printing, so it must outlive the
// report. The three detail queries are always constructed, but get their SQL only in the analytic
// layout.
TRelatorioIdentificacaoCredito::TRelatorioIdentificacaoCredito(vcl::Component* owner, TF_Identificacao_Credito& lista,
                                                               bool analitico)
    : report::Report(owner, analitico ? u"ppReport1"_s : u"ppReport2"_s),
      Q_Rel_Titulo(fw::Sessao(), u"Data_Base"_s),
      Q_Rel_Cheque(fw::Sessao(), u"Data_Base"_s),
      Q_Rel_Devolucao(fw::Sessao(), u"Data_Base"_s),
      lista_(lista)
{
    // Set before the header is built, because the title label below copies it.
    Title = analitico ? u"Identificação de Créditos - Analítico"_s : u"Identificação de Créditos - Sintético"_s;
    Page.paper = QPageSize::A4;
    Page.leftMargin = Page.topMargin = Page.rightMargin = 6.35;
    Page.bottomMargin = 19.05;
    SetDataSet(&lista.Q_Identificao_Credito);
    vcl::FormBuilder b(this);
    // Both layouts need this handler: the header labels are created without text and would print
    // blank without it.
    b.print(static_cast<report::Report&>(*this)).beforePrint(&TRelatorioIdentificacaoCredito::ppReportBeforePrint);

    report::Band& topo = PageHeader();
    // The five value rows end at 90 (the last starts at 76), so 96 is enough for the analytic
    // header. The synthetic one also carries the column captions at 96, which end at 110, hence
    // 114.
    topo.Height = analitico ? 96 : 114;
    logo_ = &topo.Add<report::Image>();
    logo_->Width = 90;
    logo_->Height = 60;
    logo_->Stretch = true;
    logo_->Center = true;
    coloca<report::Label>(topo, 100, 0, 600, Title, true, 12);
    // The two arrays run in parallel: entry i of the first is the caption of the label whose
    // address goes into entry i of the second. A new header row needs an entry in both, a higher
    // loop limit and a taller header.
    const char* rotulos[] = {"Empresa", "Conta", "Banco", "Agência", "Periodo"};
    report::Label** valores[] = {&empresa_, &conta_, &banco_, &agencia_, &periodo_};
    for (int i = 0; i < 5; ++i) {
        coloca<report::Label>(topo, 100, 20 + i * 14, 60, QString::fromUtf8(rotulos[i]) + u":"_s, true);
        *valores[i] = &coloca<report::Label>(topo, 164, 20 + i * 14, 540);
    }
    if (!analitico) {
        // The synthetic report's column captions sit in the page header.
        for (const Coluna& c : kColunasCredito) {
            auto& l = coloca<report::Label>(topo, c.left, 96, c.width, QString::fromUtf8(c.titulo), true);
            if (c.valor) l.Alignment = report::TextAlignment::Right;
        }
    }

    report::Band& rodape = PageFooter();
    rodape.Height = 18;
    coloca<report::Label>(rodape, 0, 2, 220, u"Zorpa - Sistemas Corporativos - RB"_s);
    auto& emissao = coloca<report::SystemData>(rodape, 230, 2, 130);
    emissao.Data = report::SystemDataKind::Date;
    emissao.Text = u"Emissão: "_s;
    emissao.DisplayFormat = u"dd/mm/yyyy"_s;
    auto& pagina = coloca<report::SystemData>(rodape, 370, 2, 70);
    pagina.Data = report::SystemDataKind::PageNumber;
    pagina.Text = u"Pag.: "_s;
    // Kept as a pointer because the user name is looked up only when printing starts.
    usuario_ = &coloca<report::Label>(rodape, 450, 2, 250);

    // A group breaks when the movement key changes from one row to the next, so rows of the same
    // movement share one block only if the list's order puts them side by side.
    if (analitico) {
        // One block per bank movement, its captions repeated.
        report::Group& grupo = AddGroup(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s);
        grupo.KeepTogether = true;
        cabecalhoColunas(grupo.Header());
        grupo.Footer().Height = 6;
    }
    report::Band& detalhe = Detail();
    // The credit line takes the first 15 units and the three sub-lists start at 16, 32 and 48,
    // each 14 high, which gives 62. The synthetic layout has the credit line alone.
    detalhe.Height = analitico ? 62 : 14;
    for (const Coluna& c : kColunasCredito)
        campo(detalhe, c.left, c.width, c.campo, c.valor ? kValorCredito : QString());
    if (analitico) {
        // The join with credito_identificado keeps only receipts that have an identification row.
        // NVL is needed because a null part would make the whole sum null: with 5 and null the
        // surcharge is 5. The outer join keeps titles without a client record. The column aliases
        // must match the field names in the column tables below.
        Q_Rel_Titulo.SQL().setLines(
            {u"/*PRG # 6358*/"_s,
             u"SELECT t.sequencial_titulo_receber, t.numero_titulo, t.codigo_especie, cl.razao_social razao_social_cliente,"_s,
             u"       r.usuario || ' - ' || TO_CHAR(r.data_criacao, 'DD/MM/YYYY') usuario_criacao, r.valor_bruto,"_s,
             u"       NVL(r.acrescimo1, 0) + NVL(r.acrescimo2, 0) acrescimos, NVL(r.desconto1, 0) + NVL(r.desconto2, 0) descontos,"_s,
             u"       r.valor_liquido"_s,
             u"  FROM zorpa_fin.recebimento_titulo r, zorpa_fin.credito_identificado x, zorpa_fin.titulo_receber t,"_s,
             u"       zorpa_fin.cliente cl"_s,
             u" WHERE x.id_recebimento_titulo = r.id_recebimento_titulo"_s,
             u"   AND r.sequencial_movimento_bancario = :sequencial_movimento_bancario"_s,
             u"   AND t.sequencial_titulo_receber = r.sequencial_titulo_receber"_s,
             u"   AND cl.codigo_cliente (+) = t.codigo_cliente"_s,
             u" ORDER BY t.numero_titulo"_s});
        // Returns the same aliases as the titles query, apart from the key and number columns, so
        // both sub-lists can share one column table. Cheque movements are selected by the bank
        // movement alone, with no join to the identification table.
        Q_Rel_Cheque.SQL().setLines(
            {u"/*PRG # 6358*/"_s,
             u"SELECT c.sequencial_cheque_pre, c.numero_cheque, c.codigo_especie, cl.razao_social razao_social_cliente,"_s,
             u"       m.usuario || ' - ' || TO_CHAR(m.data_criacao, 'DD/MM/YYYY') usuario_criacao, m.valor_bruto,"_s,
             u"       NVL(m.acrescimo1, 0) + NVL(m.acrescimo2, 0) acrescimos, NVL(m.desconto1, 0) + NVL(m.desconto2, 0) descontos,"_s,
             u"       m.valor_liquido"_s,
             u"  FROM zorpa_fin.movimento_cheque_pre m, zorpa_fin.cheque_pre c, zorpa_fin.cliente cl"_s,
             u" WHERE m.sequencial_movimento_bancario = :sequencial_movimento_bancario"_s,
             u"   AND c.sequencial_cheque_pre = m.sequencial_cheque_pre"_s,
             u"   AND cl.codigo_cliente (+) = c.codigo_cliente"_s,
             u" ORDER BY c.numero_cheque"_s});
        // Keyed by the credit's own id, unlike the two queries above. The date, document and
        // amount come from the bank movement linked to the refund, and the outer joins keep a
        // refund whose history, allocation or account has no match.
        Q_Rel_Devolucao.SQL().setLines(
            {u"/*PRG # 6359*/"_s,
             u"SELECT d.*, m.data, m.codigo_especie_movimento, m.documento, m.valor, h.descricao descricao_historico,"_s,
             u"       e.descricao descricao_empenho, cc.numero_conta"_s,
             u"  FROM zorpa_fin.credito_identificado_devolucao d, zorpa_fin.movimento_bancario m,"_s,
             u"       zorpa_fin.historico_bancario h, zorpa_ger.empenho e, zorpa_fin.conta_corrente cc"_s,
             u" WHERE d.id_credito_indefinido = :id_credito_indefinido"_s,
             u"   AND m.sequencial_movimento_bancario = d.sequencial_movimento_bancario"_s,
             u"   AND h.codigo_historico_bancario (+) = m.codigo_historico"_s,
             u"   AND e.codigo_empenho (+) = m.codigo_empenho"_s,
             u"   AND cc.sequencial_conta_corrente (+) = m.sequencial_conta_corrente"_s,
             u" ORDER BY m.data, m.codigo_especie_movimento"_s});
        const std::initializer_list<Coluna> documentos{
            {"Chave", "SEQUENCIAL_TITULO_RECEBER", 0, 40, false}, {"Título", "NUMERO_TITULO", 42, 60, false},
            {"Esp.", "CODIGO_ESPECIE", 104, 28, false},            {"Cliente", "RAZAO_SOCIAL_CLIENTE", 134, 136, false},
            {"Usuário Criação", "USUARIO_CRIACAO", 272, 118, false}, {"Valor Bruto", "VALOR_BRUTO", 392, 74, true},
            {"Acrésc.", "ACRESCIMOS", 468, 56, true},               {"Desc.", "DESCONTOS", 526, 56, true},
            {"Valor Líquido", "VALOR_LIQUIDO", 584, 80, true}};
        srTitulos = &subLista(detalhe, 16, Q_Rel_Titulo, u"Títulos"_s, documentos);
        // The cheque columns are the title columns with the first two replaced at the same
        // positions. They are listed one by one because subLista takes an initializer_list, which
        // cannot be made from a vector; a column added to the titles must also be added to this
        // list.
        std::vector<Coluna> cheques(documentos);
        cheques[0] = {"Chave", "SEQUENCIAL_CHEQUE_PRE", 0, 40, false};
        cheques[1] = {"Cheque", "NUMERO_CHEQUE", 42, 60, false};
        srCheques = &subLista(detalhe, 32, Q_Rel_Cheque, u"Cheques"_s,
                              {cheques[0], cheques[1], cheques[2], cheques[3], cheques[4], cheques[5], cheques[6],
                               cheques[7], cheques[8]});
        srDevolucoes = &subLista(detalhe, 48, Q_Rel_Devolucao, u"Devoluções Créditos"_s,
                                 {{"Data", "DATA", 0, 60, false},
                                  {"Conta", "NUMERO_CONTA", 62, 60, false},
                                  {"Espécie", "CODIGO_ESPECIE_MOVIMENTO", 124, 50, false},
                                  {"Documento", "DOCUMENTO", 176, 90, false},
                                  {"Histórico", "DESCRICAO_HISTORICO", 268, 200, false},
                                  {"Valor", "VALOR", 470, 70, true}});
        // Connected only here because the handler uses the three sub-list pointers, which stay
        // null in the synthetic layout.
        b.band(detalhe).beforePrint(&TRelatorioIdentificacaoCredito::ppDetailBand3BeforePrint);
    }

    report::Band& total = Summary();
    total.Height = 18;
    coloca<report::Label>(total, 320, 2, 60, u"Total"_s, true).Alignment = report::TextAlignment::Right;
    // The two sums repeat the left and width of the "Valor" and "Pendente" columns in
    // kColunasCredito and must be moved together with them.
    soma(total, 388, 72, "VALOR", kValorCredito);
    soma(total, 658, 70, "VL_PENDENTE", kValorCredito);
}

void TRelatorioIdentificacaoCredito::ppReportBeforePrint()
{
    // Company 7 gives "(07) " followed by its name, as the FM09 mask pads to two digits without a
    // leading space.
    const QString empresa = fw::BuscaValorCampo(u"ZORPA_FIS.EMPRESA"_s,
                                                u"'(' || TO_CHAR(CODIGO_EMPRESA, 'FM09') || ') ' || RAZAO_SOCIAL"_s,
                                                u"CODIGO_EMPRESA"_s, QString(), lista_.CodigoEmpresa())
                                .toString();
    empresa_->Caption = empresa;
    // These texts come from the window's controls at print time, not from the query, so they show
    // what the controls hold now.
    conta_->Caption = lista_.Edit2->Text() + u" - "_s + lista_.lbNomeConta->Caption();
    // The list shows bank and agency as "code - name", or "-" with no account chosen.
    const auto par = [](const QString& rotulo) { return rotulo == u"-"_s ? u"- - -"_s : rotulo; };
    banco_->Caption = par(lista_.lbBanco->Caption());
    agencia_->Caption = par(lista_.lbAgencia->Caption());
    periodo_->Caption = rtl::FormatDateTime(u"dd/mm/yyyy"_s, lista_.cxDateEdit1->Date()) + u" à "_s
                        + rtl::FormatDateTime(u"dd/mm/yyyy"_s, lista_.cxDateEdit2->Date());
    if (logo_->Visible && !logoCarregado_) {
        // The flag is raised before the lookup, so the logo is asked for once per report object
        // even when none is found and the handler runs again.
        logoCarregado_ = true;
        // A missing logo never stops the printing.
        if (auto pixmap = fw::RetornaLogotipoEmpresa()) logo_->Picture = pixmap->toImage();
    }
    usuario_->Caption = u"Usuário: "_s + fw::RetornaUsuarioBanco();
}

void TRelatorioIdentificacaoCredito::ppDetailBand3BeforePrint()
{
    // The list's query stands on the credit being printed, so its current row supplies the keys.
    // Each query is closed before its parameter changes and then reopened; otherwise the sub-lists
    // would keep showing the rows of the previous credit.
    auto& credito = lista_.Q_Identificao_Credito;
    const rtl::Variant movimento = credito.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).Value();
    Q_Rel_Titulo.Close();
    Q_Rel_Titulo.ParamByName(u"sequencial_movimento_bancario"_s).setValue(movimento);
    Q_Rel_Titulo.Open();
    Q_Rel_Cheque.Close();
    Q_Rel_Cheque.ParamByName(u"sequencial_movimento_bancario"_s).setValue(movimento);
    Q_Rel_Cheque.Open();
    Q_Rel_Devolucao.Close();
    Q_Rel_Devolucao.ParamByName(u"id_credito_indefinido"_s).setValue(credito.FieldByName(u"ID_CREDITO_INDEFINIDO"_s).Value());
    Q_Rel_Devolucao.Open();
    // The titles and cheques print only when there are any; the refunds always.
    srTitulos->Visible = !Q_Rel_Titulo.IsEmpty();
    srCheques->Visible = !Q_Rel_Cheque.IsEmpty();
}

TF_Rel_Identificacao_credito::TF_Rel_Identificacao_credito(vcl::Component* owner, TF_Identificacao_Credito& lista)
    : fw::TF_Print_Form(owner, u"F_Rel_Identificacao_credito"_s), lista_(lista)
{
    using T = TF_Rel_Identificacao_credito;
    vcl::FormBuilder b(this);
    SetCaption(u"Relatório Identificação de Crédito"_s);
    b.add(VCL_M(RbAnalitico), this).caption(u"Analítico"_s).in(ClientLayout());
    // Checked at the start, so the synthetic report is what prints unless the user chooses
    // otherwise.
    b.add(VCL_M(RbSintetico), this).caption(u"Sintético"_s).checked().in(ClientLayout());
    b.inherited(B_Visualiza).onClick(&T::B_VisualizaClick);
    b.inherited(B_Imprime).onClick(&T::B_ImprimeClick);
    resize(340, 120);
}

std::unique_ptr<TRelatorioIdentificacaoCredito> TF_Rel_Identificacao_credito::Relatorio()
{
    // The null owner leaves the unique_ptr as the only one to destroy the report. Any state other
    // than "Analítico" checked gives the synthetic layout.
    return std::make_unique<TRelatorioIdentificacaoCredito>(nullptr, lista_, RbAnalitico->Checked());
}

void TF_Rel_Identificacao_credito::B_VisualizaClick(vcl::Component*)
{
    auto relatorio = Relatorio();
    relatorio->Device = report::DeviceType::Screen;
    auto* preview = vcl::createForm<fw::TF_Preview>(this);
    // The preview works on a report that this function owns, so it is freed on both paths before
    // the report goes out of scope; an error is passed on after the form is released.
    try {
        preview->Execute(relatorio.get());
    } catch (...) {
        preview->Free();
        throw;
    }
    preview->Free();
}

void TF_Rel_Identificacao_credito::B_ImprimeClick(vcl::Component*)
{
    auto relatorio = Relatorio();
    relatorio->Device = report::DeviceType::Printer;
    // Print is called straight from the button, without the report's own print dialog, and the
    // report is destroyed when this function ends.
    relatorio->ShowPrintDialog = false;
    relatorio->Print();
}
