#pragma once
// Reports that print straight to the printer: what a window sends (title,
// header labels, column titles fed by dataset fields, footer) and the printer
// of the library that receives it. The report layer puts its engine behind
// this seam; tests record what reaches it.

#include <QString>
#include <memory>
#include <vector>

namespace db {
class DataSet;
}

namespace fw {

struct ColunaRelatorio {
    QString titulo;
    QString campo;
    bool memo = false;   // a text that stretches over as many lines as it needs
};

struct RodapeRelatorio {
    enum class Valor { Nenhum, DataEmissao, NumeroPagina };
    QString texto;
    Valor valor = Valor::Nenhum;
};

struct RelatorioDireto {
    QString nome;
    QString papel = QStringLiteral("A4");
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

// The library's printer; until one is set, printing raises a clear error.
ImpressoraRelatorios& ImpressoraRelatoriosAtual();
void DefineImpressoraRelatorios(std::shared_ptr<ImpressoraRelatorios> impressora);

}  // namespace fw
