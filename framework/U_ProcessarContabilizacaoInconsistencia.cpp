#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_ZORPA.h"
#include "rtl/Format.h"
#include "vcl/Builder.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace fw {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(vcl::Component* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_ProcessarContabilizacaoInconsistencia")),
      Q_Inconsistencia(Sessao(), QStringLiteral("Data_Base")), DS_Inconsistencia(&Q_Inconsistencia)
{
    using T = TF_ProcessarContabilizacaoInconsistencia;
    vcl::FormBuilder b(this);
    b.form().caption(QStringLiteral("Inconsistências Contábeis"));
    resize(760, 420);
    b.query(VCL_M(Q_Inconsistencia)).sql({QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
                                          QStringLiteral("  FROM ZORPA_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
                                          QStringLiteral(" ORDER BY I.DATA, I.ESPECIE")});
    b.source(VCL_M(DS_Inconsistencia), Q_Inconsistencia);

    b.add(VCL_M(B_Imprime), ToolBar1).caption(QStringLiteral("&Imprime")).hint(QStringLiteral("Imprimir o relatório"))
        .with(EstiloBotao5).onClick(&T::B_ImprimeClick);

    b.add(VCL_M(cxGrid1), this, vcl::GridKind::TableView).source(DS_Inconsistencia).readOnly();
    const struct { const char* campo; const char* titulo; } colunas[] = {
        {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
        {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"},
    };
    for (const auto& c : colunas) cxGrid1->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo));
    cxGrid1->ColumnByFieldName(QStringLiteral("CODIGO_EMPRESA"))
        ->SetSummary(vcl::SummaryKind::Count, QStringLiteral("Total:,0"));
    cxGrid1->SetFooterVisible(true);
    // The description takes the width the short columns leave.
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(cxGrid1, 1);

    Relatorio.nome = QStringLiteral("Relatorio");
    Relatorio.titulo = QStringLiteral("Relação Inconsistências Contabilização");
    Relatorio.colunas = {{QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), false, 62},
                         {QStringLiteral("Data"), QStringLiteral("DATA"), false, 80},
                         {QStringLiteral("Chave"), QStringLiteral("CHAVE"), false, 90},
                         {QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), false, 60},
                         {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), false, 90},
                         {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_ERRO"), true}};
    Relatorio.dados = &Q_Inconsistencia;
    Relatorio.rodape = {{QStringLiteral("Zorpa - Sistemas Corporativos - RB")},
                        {QStringLiteral("Emissão:"), RodapeRelatorio::Valor::DataEmissao},
                        {QStringLiteral("Pag.:"), RodapeRelatorio::Valor::NumeroPagina}};

    b.form().onCreate(&T::FormCreate).onShow(&T::FormShow);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(vcl::Component* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresaAtual().toDouble());
    // The period is the server's current day.
    sPeriodoContabil = rtl::DateToStr(DataHoraServidor(), Formato()) + QStringLiteral(" a ") +
                       rtl::DateToStr(DataHoraServidor(), Formato());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(vcl::Component* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(vcl::Component*)
{
    Relatorio.cabecalho = {{QStringLiteral("Empresa:"), sEmpresaContabil}, {QStringLiteral("Período:"), sPeriodoContabil}};
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(vcl::Component* Sender)
{
    RelatorioBeforePrint(Sender);
    ImpressoraRelatoriosAtual().Imprime(Relatorio);
}

}  // namespace fw
