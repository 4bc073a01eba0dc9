/*
 * Shows the remittance log as a report of four columns, either as a graphic preview or as plain
 * text when the run has no screen. Texto and MontaRelatorio read the same query, headings and
 * field list, so both forms show the same data in the same order. Each opens the query if it is
 * not open yet, and Preview picks between them.
 */
#include "finance/paymentfiles/U_Relatorio_Log_Remessa_Pagfor.h"

#include "framework/legacy/U_Relatorio_Default.h"
#include "vcl/Dialogs.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace pagfor {

TF_Relatorio_Log_Remessa_Pagfor::TF_Relatorio_Log_Remessa_Pagfor(vcl::Component* owner, db::Session& sessao,
                                                                 const QString& nomeBanco)
    : vcl::Component(owner, u"F_Relatorio_Log_Remessa_Pagfor"_s), Q_Relatorio(sessao, nomeBanco)
{
    Q_Relatorio.setName(u"Q_Relatorio"_s);
    // The left joins keep a log line whose title or supplier is not found; its number or name then
    // comes out null.
    Q_Relatorio.SQL().setLines({
        u"SELECT L.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, L.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, L.OBSERVACAO"_s,
        u"  FROM ZORPA_FIN.LOG_REMESSA_PAGFOR L"_s,
        u"  LEFT JOIN ZORPA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = L.SEQUENCIAL_TITULO_PAGAR"_s,
        u"  LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"_s,
    });
}

const QStringList& TF_Relatorio_Log_Remessa_Pagfor::Colunas()
{
    static const QStringList c = {u"Chave"_s, u"Título"_s, u"Fornecedor"_s,
                                  u"Observação"_s};
    return c;
}

const QStringList& TF_Relatorio_Log_Remessa_Pagfor::CamposDetalhe()
{
    // The order matters: MontaRelatorio picks these fields by index. There are five for four
    // headings, because supplier code and name share one.
    static const QStringList c = {u"SEQUENCIAL_TITULO_PAGAR"_s, u"NUMERO_TITULO"_s,
                                  u"CODIGO_FORNECEDOR"_s, u"RAZAO_SOCIAL"_s,
                                  u"OBSERVACAO"_s};
    return c;
}

QStringList TF_Relatorio_Log_Remessa_Pagfor::Texto()
{
    QStringList linhas = {Titulo, QRLabel2, QRLabel11, QRLabel3, Colunas().join(u" | "_s)};
    if (!Q_Relatorio.Active()) Q_Relatorio.Open();
    // First rewinds the query, so the text is complete even if the rows were read before.
    for (Q_Relatorio.First(); !Q_Relatorio.Eof(); Q_Relatorio.Next()) {
        QStringList campos;
        for (const QString& c : CamposDetalhe()) campos << Q_Relatorio.FieldByName(c).AsString();
        linhas << campos.join(u" | "_s);
    }
    return linhas;
}

void TF_Relatorio_Log_Remessa_Pagfor::MontaRelatorio(fw::TF_Relatorio_Default& relatorio)
{
    relatorio.QRLabel1->Caption = Titulo;

    report::Band& titulo = static_cast<report::Section&>(relatorio).Title();
    titulo.Height = 60;
    // The three lines start at 2, 20 and 38; the last ends at 54, inside the band's height of 60.
    int topo = 2;
    for (const QString& texto : {QRLabel2, QRLabel11, QRLabel3}) {
        auto& l = titulo.Add<report::Label>();
        l.Caption = texto;
        l.Top = topo;
        l.Width = titulo.Width();
        l.Height = 16;
        l.Font.size = 9;
        l.Font.bold = true;
        topo += 18;
    }

    // Key, title number, supplier (code and name) and the observation.
    struct Coluna { double left, width; };
    // Needs one entry per heading in Colunas, since the loop below indexes both together. Columns
    // are 4 apart: the first ends at 70 and the second starts at 74.
    const Coluna colunas[] = {{0, 70}, {74, 80}, {158, 250}, {412, 306}};
    report::Band& cabecalho = relatorio.ColumnHeader();
    cabecalho.Height = 20;
    for (int i = 0; i < Colunas().size(); ++i) {
        auto& l = cabecalho.Add<report::Label>();
        l.Caption = Colunas()[i];
        l.Left = colunas[i].left;
        l.Width = colunas[i].width;
        l.Top = 2;
        l.Height = 16;
        l.Font.bold = true;
    }
    report::Band& detalhe = relatorio.Detail();
    detalhe.Height = 17;
    auto campo = [&detalhe](const QString& nome, double left, double width, report::TextAlignment alinhamento) {
        auto& t = detalhe.Add<report::DBText>();
        t.DataField = nome;
        t.Left = left;
        t.Width = width;
        t.Height = 15;
        t.Font.size = 9;
        t.Alignment = alinhamento;
    };
    campo(CamposDetalhe()[0], colunas[0].left, colunas[0].width, report::TextAlignment::Left);
    campo(CamposDetalhe()[1], colunas[1].left, colunas[1].width, report::TextAlignment::Left);
    // Code and name split the supplier column: the code, aligned right, takes 158 to 212 and the
    // name 216 to 408.
    campo(CamposDetalhe()[2], colunas[2].left, 54, report::TextAlignment::Right);
    campo(CamposDetalhe()[3], colunas[2].left + 58, colunas[2].width - 58, report::TextAlignment::Left);
    auto& observacao = detalhe.Add<report::DBMemo>();
    observacao.DataField = CamposDetalhe()[4];
    observacao.Left = colunas[3].left;
    observacao.Width = colunas[3].width;
    observacao.Height = 15;
    observacao.Font.size = 9;
    // Lets a long observation grow downwards instead of being cut at one line.
    observacao.Stretch = true;

    if (!Q_Relatorio.Active()) Q_Relatorio.Open();
    // The report is given the address of this object's own query, so it must not outlive this
    // object; in Preview it is a local and goes first.
    relatorio.SetDataSet(&Q_Relatorio);
}

void TF_Relatorio_Log_Remessa_Pagfor::Preview()
{
    // Without a screen the lines go to stderr and no report is built.
    if (vcl::headlessRun()) {
        for (const QString& linha : Texto()) std::fprintf(stderr, "%s\n", linha.toUtf8().constData());
        return;
    }
    fw::TF_Relatorio_Default relatorio(this, u"QuickRep1"_s);
    MontaRelatorio(relatorio);
    relatorio.Preview();
}

}  // namespace pagfor
