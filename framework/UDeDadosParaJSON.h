#pragma once
// Field catalogue of the boleto-issuing web service: its JSON keys for the
// title, payee, payee account and agreement, and for the title keys the
// column of the host's boleto dataset that feeds each one. Built when the
// library loads, released when it unloads.

#include <QString>
#include <memory>
#include <vector>

namespace fw {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString aNomeColunaDataSet, QString aNomeColunaAPI, TJSONTipoCampo aTipoDoCampoJSon)
        : NomeColunaDataSet(std::move(aNomeColunaDataSet)), NomeColunaAPI(std::move(aNomeColunaAPI)),
          TipoDoCampoJSON(aTipoDoCampoJSon) {}
    QString NomeColunaDataSet;
    QString NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// A string list owning its mapping objects: entry text plus object.
struct MapaCamposJSON {
    struct Entrada {
        QString texto;
        std::unique_ptr<TDeDadosParaJSON> objeto;
    };
    std::vector<Entrada> entradas;
    void Add(QString texto, std::unique_ptr<TDeDadosParaJSON> objeto);
    int Count() const { return int(entradas.size()); }
};

struct MapasBoleto {
    std::unique_ptr<MapaCamposJSON> titulo;       // 58 entries
    std::unique_ptr<MapaCamposJSON> tipoImpressao;  // 1
    std::unique_ptr<MapaCamposJSON> cedente;      // 11
    std::unique_ptr<MapaCamposJSON> conta;        // 10
    std::unique_ptr<MapaCamposJSON> convenio;     // 15
};

// The catalogue of this library (null before load and after unload).
const MapasBoleto* MapasDadosParaJSON();

// Unit initialization and finalization, run by the library's load and unload.
void InicializaMapasDadosParaJSON();
void FinalizaMapasDadosParaJSON();

}  // namespace fw
