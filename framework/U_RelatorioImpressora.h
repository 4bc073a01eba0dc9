#pragma once
// Reports that print straight to the printer, without a print dialog: what a
// window sends (title, header labels with their values, column titles fed by
// dataset fields, footer) and the library's printer that receives it. By
// default the description is laid out as a banded report on A4 and printed
// on the default printer; tests give that report a printer of their own, or
// put a recorder in place of the whole printer.

#include <QString>
#include <memory>
#include <vector>

namespace db {
class DataSet;
}
namespace report {
class PrinterService;
class Report;
}  // namespace report

namespace fw {

using namespace Qt::StringLiterals;

struct ColunaRelatorio {
    QString titulo;
    QString campo;
    bool memo = false;   // a text that stretches over as many lines as it needs
    double largura = 0;  // pixels at 96 dpi; 0: an equal share of the room the others leave
};

struct RodapeRelatorio {
    enum class Valor { Nenhum, DataEmissao, NumeroPagina };
    QString texto;
    Valor valor = Valor::Nenhum;
};

struct RelatorioDireto {
    QString nome;
    QString papel = u"A4"_s;
    QString titulo;
    std::vector<std::pair<QString, QString>> cabecalho;   // label and value
    std::vector<ColunaRelatorio> colunas;
    db::DataSet* dados = nullptr;                         // one detail line per record
    std::vector<RodapeRelatorio> rodape;
};

class ImpressoraRelatorios {
public:
    virtual ~ImpressoraRelatorios() = default;
    virtual void Imprime(const RelatorioDireto& relatorio) = 0;
};

// Lays the description out on `relatorio` (replacing its bands): the title and
// the header labels on the page header, the column titles on the column
// header, one detail line per record (memo columns stretch), and the footer
// items spread across the page foot.
void MontaRelatorioDireto(const RelatorioDireto& descricao, report::Report& relatorio);

// The printer of the library: lays the description out as a report and
// prints it on the printer device without a dialog.
class ImpressoraReport : public ImpressoraRelatorios {
public:
    // The report's printer: Qt's default printer when null.
    explicit ImpressoraReport(std::shared_ptr<report::PrinterService> impressora = nullptr);
    void Imprime(const RelatorioDireto& relatorio) override;

private:
    std::shared_ptr<report::PrinterService> impressora_;
};

// The library's printer (an ImpressoraReport until another is set).
ImpressoraRelatorios& ImpressoraRelatoriosAtual();
void DefineImpressoraRelatorios(std::shared_ptr<ImpressoraRelatorios> impressora);

}  // namespace fw
