/*
 * Lists accounting inconsistencies in a read-only grid and prints them as a report. The
 * constructor sets up one query that feeds both the grid and the report description, along with
 * the report's columns and footer. FormCreate fetches the company name and the period text once,
 * and B_ImprimeClick puts them into the report heading just before handing the report to the
 * current printer object.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Format.h"
#include "vcl/Builder.h"

#include <QHeaderView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(vcl::Component* owner)
    : TF_Single_Form5(owner, u"F_ProcessarContabilizacaoInconsistencia"_s),
      Q_Inconsistencia(Sessao(), u"Data_Base"_s), DS_Inconsistencia(&Q_Inconsistencia)
{
    using T = TF_ProcessarContabilizacaoInconsistencia;
    vcl::FormBuilder b(this);
    b.form().caption(u"Inconsistências Contábeis"_s);
    resize(760, 420);
    // DESCRICAO holds the first 250 characters of the error text for the grid, while the report
    // prints the full DESCRICAO_ERRO. Both come from this query, so renaming either column affects
    // one of the two outputs.
    b.query(VCL_M(Q_Inconsistencia)).sql({u"SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"_s,
                                          u"  FROM ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO I"_s,
                                          u" ORDER BY I.DATA, I.ESPECIE"_s});
    b.source(VCL_M(DS_Inconsistencia), Q_Inconsistencia);

    b.add(VCL_M(B_Imprime), ToolBar1).caption(u"&Imprime"_s).hint(u"Imprimir o relatório"_s)
        .with(EstiloBotao5).onClick(&T::B_ImprimeClick);

    b.add(VCL_M(cxGrid1), this, vcl::GridKind::TableView).source(DS_Inconsistencia).readOnly();
    // The order here is the order on screen. The description has to stay last, because the
    // stretching set further down applies to the last column, whichever it is.
    const struct { const char* campo; const char* titulo; } colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
        {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"},
    };
    // The table holds plain char literals, so they are decoded as UTF-8 to keep the accented
    // titles intact.
    for (const auto& c : colunas) cxGrid1->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo));
    // This counts rows and does not add up company codes; the column merely gives the total its
    // place in the footer.
    cxGrid1->ColumnByFieldName(u"CODIGO_EMPRESA"_s)
        ->SetSummary(vcl::SummaryKind::Count, u"Total:,0"_s);
    cxGrid1->SetFooterVisible(true);
    // The description takes the width the short columns leave.
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(cxGrid1, 1);

    Relatorio.nome = u"Relatorio"_s;
    Relatorio.titulo = u"Relação Inconsistências Contabilização"_s;
    Relatorio.colunas = {{u"Empresa"_s, u"CODIGO_EMPRESA"_s, false, 62},
                         {u"Data"_s, u"DATA"_s, false, 80},
                         {u"Chave"_s, u"CHAVE"_s, false, 90},
                         {u"Espécie"_s, u"ESPECIE"_s, false, 60},
                         {u"Documento"_s, u"DOCUMENTO"_s, false, 90},
                         {u"Descrição"_s, u"DESCRICAO_ERRO"_s, true}};
    // The report keeps a pointer to the grid's own query rather than a second one, so print and
    // screen share the same rows and order.
    Relatorio.dados = &Q_Inconsistencia;
    Relatorio.rodape = {{u"Zorpa - Sistemas Corporativos - RB"_s},
                        {u"Emissão:"_s, RodapeRelatorio::Valor::DataEmissao},
                        {u"Pag.:"_s, RodapeRelatorio::Valor::NumeroPagina}};

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(vcl::Component* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Read once when the form is created, so the heading keeps this company for as long as the
    // form exists. The base class runs first.
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresaAtual().toDouble());
    // The period is the server's current day.
    sPeriodoContabil = rtl::DateToStr(DataHoraServidor(), Formato()) + u" a "_s +
                       rtl::DateToStr(DataHoraServidor(), Formato());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(vcl::Component* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(vcl::Component*)
{
    // The whole heading is replaced, not added to, so printing repeatedly does not pile up lines.
    Relatorio.cabecalho = {{u"Empresa:"_s, sEmpresaContabil}, {u"Período:"_s, sPeriodoContabil}};
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(vcl::Component* Sender)
{
    // Called directly and before Imprime, since the constructor leaves the heading empty and the
    // report would otherwise print without company and period.
    RelatorioBeforePrint(Sender);
    ImpressoraRelatoriosAtual().Imprime(Relatorio);
}

}  // namespace fw
