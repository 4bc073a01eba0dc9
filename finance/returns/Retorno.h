#pragma once
// The bank return readers: each reads a bank's payment-return file named on
// the host's return window, finds every payment record's item again by the
// company-use field the remittance wrote, and leaves one classified row per
// matched item in the window's result dataset, as pending cached inserts.
// Nothing is written to the database.
//
// The rules see the window only through TelaRetorno, so that they link no
// window library; the library's side adapts the host's TF_Processar_Retorno.

#include <QString>

namespace db {
class Database;
class Query;
}

namespace retorno {

class TelaRetorno {
public:
    virtual ~TelaRetorno() = default;
    virtual QString arquivo() = 0;                     // Edit2
    virtual db::Query& retorno() = 0;                  // Q_Retorno
    virtual void legenda(const QString& texto) = 0;    // Label8
    virtual void processa(bool habilitado) = 0;        // b_processa
    virtual int tipoRetorno() = 0;                     // nTipoRetorno
    virtual void defineTipoRetorno(int tipo) = 0;
    virtual db::Query& localizaPagamento() = 0;        // Q_LocalizaPagamento
    virtual void aviso(const QString& texto) = 0;      // a warning box with an OK button
    virtual void repinta() {}
};

// Every reader: `dataBase` is the library's database, where the lookups run.
void ProcessarRetornoCNAB(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoBrasil(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoItau(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoSantander(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoHSBC(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoBradescoCNAB(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoReal(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoBradesco(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoSafra(TelaRetorno& tela, db::Database& dataBase);
void ProcessarRetornoUnibanco(TelaRetorno& tela, db::Database& dataBase);

// The characters 0 to 9 of a text converted to a number; 0 when there are
// none. Never raises.
double ConverteSomenteNumeros(const QString& texto);

extern const QString kRemessaNoRetorno;   // the warning shown for a remittance file

}  // namespace retorno
