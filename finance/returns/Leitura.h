#pragma once
// What every return reader shares: the result dataset emptied, the file read,
// a row written column by column with the column's own conversion, the item
// lookups, and the end of the reading.

#include "finance/paymentfiles/core/LeituraRegistro.h"
#include "finance/returns/Retorno.h"
#include "rtl/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Field;
}

namespace retorno {

// A lookup's first row.
struct ItemAchado {
    double titulo = 0;       // sequencial_titulo_pagar, or the transfer item's number
    double modalidade = 0;   // id_titulo_pagar_modalidade; 0 for a transfer
};

class Leitura {
public:
    Leitura(TelaRetorno& tela, db::Database& dataBase) : tela_(tela), dataBase_(dataBase) {}

    // Q_Retorno closed and opened again, its template row deleted in the
    // cache; b_processa disabled until the reading ends normally.
    void preparaRetorno();
    // The file named on the window, its lines; the screen repainted.
    void leArquivo();
    const QList<QByteArray>& linhas() const { return linhas_; }
    int contaLinhas() const { return int(linhas_.size()); }

    // The row being filled.
    void insere(int id);
    void texto(const char* coluna, const QString& valor);     // cut at the column's width; empty clears
    void numero(const char* coluna, const QString& valor);    // text converted as a number; empty clears
    void numero(const char* coluna, double valor);
    void data(const char* coluna, rtl::TDateTime valor);
    void limpa(const char* coluna);
    QString le(const char* coluna) const;                     // read back as text
    // The row posted; a CGC the record did not carry is taken from the
    // matched item's party (taxpayer, supplier, or the account's company).
    void posta();
    // Q_Retorno on its first row; b_processa as the reader decides.
    void termina(bool habilitaProcessa);

    // The item of an electronic payment by its number, while it has not
    // been returned yet. A database error ends the reading.
    std::optional<ItemAchado> consultaItem(const QStringList& sql, double sequencial, bool comTitulo = true);
    // A transfer item by its number.
    std::optional<ItemAchado> consultaTransferencia(const QStringList& sql, double sequencial);
    // Any query with one parameter; the first row's values of `colunas`.
    std::optional<QList<double>> consulta(const QStringList& sql, const QString& parametro, const QVariant& valor,
                                          const QStringList& colunas);

    TelaRetorno& tela() { return tela_; }
    db::Database& dataBase() { return dataBase_; }

private:
    db::Field& campo(const char* coluna) const;
    QString documentoDoItem();
    TelaRetorno& tela_;
    db::Database& dataBase_;
    QList<QByteArray> linhas_;
    // The item the record being read was matched with.
    struct Achado {
        bool transferencia;
        double numero;
    };
    std::optional<Achado> achado_;
};

// Conversions of the bank files' values.
QString somenteNumeros(const QString& texto);
// The number a lookup is made with: none when the text is not a number.
std::optional<double> numeroOuNada(const QString& texto);
// Digits with two implied decimals; raises the conversion error.
double valorCentavos(const QString& texto);
// Whole part and hundredths joined by the decimal comma; raises.
double valorPartes(const QString& inteiro, const QString& decimais);
// DDMMYYYY, YYYYMMDD, DDMMYY with 20YY, or DDMMYY in the 50-year window; raises.
rtl::TDateTime dataDDMMAAAA(const QString& texto);
rtl::TDateTime dataAAAAMMDD(const QString& texto);
rtl::TDateTime dataDDMMAA20(const QString& texto);
rtl::TDateTime dataDDMMAAJanela(const QString& texto, int anoAtual);
// A date that may be unreadable: none then (due dates are cleared silently).
std::optional<rtl::TDateTime> talvez(rtl::TDateTime (*conversao)(const QString&), const QString& texto);
// The shortest decimal text of a number (12345 gives "12345").
QString decimal(double numero);

}  // namespace retorno
