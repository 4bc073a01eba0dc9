#pragma once
// What every return reader shares: the result dataset emptied, the file read,
// each record checked before it is believed (its width, its amounts and
// dates), a row written column by column with the column's own conversion,
// the item lookups, an item met a second time marked as repeated, and the
// end of the reading.

#include "finance/paymentfiles/SistemaArquivos.h"
#include "finance/paymentfiles/core/LeituraRegistro.h"
#include "finance/returns/Retorno.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace db {
class Field;
class Query;
}

namespace retorno {

// What the user reads of a record that cannot be believed.
QString registroIlegivel(int linha, const QString& motivo);

// A lookup's first row.
struct ItemAchado {
    double titulo = 0;       // sequencial_titulo_pagar, or the transfer item's number
    double modalidade = 0;   // id_titulo_pagar_modalidade; 0 for a transfer
};

class Leitura {
public:
    Leitura(TelaRetorno& tela, db::Database& dataBase);
    // The result's controls hear of the rows once, at the end.
    ~Leitura();
    Leitura(const Leitura&) = delete;
    Leitura& operator=(const Leitura&) = delete;

    // Q_Retorno closed and opened again, its template row deleted in the
    // cache; b_processa disabled until the reading ends normally.
    void preparaRetorno();
    // The file named on the window read to its end, its lines counted; the
    // screen repainted; the file opened again for its records. Only a
    // regular file is read, up to the size the setting allows.
    void leArquivo();
    int contaLinhas() const { return contagem_; }
    // Line `indice` (from 0; each asked after the one before) as a record
    // of `largura` positions: a line of another width is unreadable (an
    // empty line is no record and passes). Lines the file no longer has
    // read empty.
    pagfor::RegistroLido registro(int indice, int largura);
    // Runs the reading of the records: a row left half made is cancelled,
    // and a record that cannot be read ends the reading with its line
    // number and the reason.
    template <class F>
    void registros(F&& leitura);

    // The row being filled.
    void insere(int id);
    void texto(const char* coluna, const QString& valor);     // cut at the column's width; empty clears
    void numero(const char* coluna, const QString& valor);    // text converted as a number; empty clears
    void numero(const char* coluna, double valor);
    void valor(const char* coluna, int64_t centavos);        // an amount, from its exact cents
    void data(const char* coluna, rtl::TDateTime valor);
    void limpa(const char* coluna);
    QString le(const char* coluna) const;                     // read back as text
    // The row posted; a CGC the record did not carry is taken from the
    // matched item's party (taxpayer, supplier, or the account's company).
    // An item already posted in this reading is posted again as "REPETIDO",
    // without its payment date: a file never pays an item twice.
    void posta();
    // The item of the row, where the reader found it by its own lookup
    // (`tipo` tells item numbers, transfer numbers and modalities apart).
    void identifica(char tipo, double numero) { chave_ = {tipo, numero}; }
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
    void cancelaLinha();
    TelaRetorno& tela_;
    db::Database& dataBase_;
    // The file's second opening, the line last read from it and the next
    // line's index; the lines counted at the first.
    std::unique_ptr<pagfor::ArquivoEntrada> entrada_;
    QByteArray atual_;
    int proxima_ = 0;
    int contagem_ = 0;
    qint64 limite_ = 0;     // bytes a file may hold, and those read of the second opening
    qint64 lidos_ = 0;
    std::unique_ptr<pagfor::ArquivoEntrada> abre();
    // Q_Retorno's fields by the address of the column name's text, found
    // once a reading (a table open by address: the names are few).
    static constexpr size_t kCampos = 128;
    mutable std::array<std::pair<const char*, db::Field*>, kCampos> campos_{};
    // Q_Retorno while its controls are held.
    db::Query* suspensa_ = nullptr;
    // Each lookup's statement, made once and opened again per line, and what
    // it gave for each value in this reading (nothing is written meanwhile,
    // so an item met again is not looked up again).
    struct Consulta {
        QStringList sql;
        std::unique_ptr<db::Query> query;
        QStringList colunas;        // the columns last read, and their fields' positions
        std::vector<int> posicoes;
        struct Lido {
            bool feito = false;
            QStringList colunas;
            std::optional<QList<double>> valores;
        };
        std::unordered_map<double, Lido> porNumero;
        QHash<QString, Lido> porTexto;
    };
    std::vector<Consulta> consultas_;
    Consulta& consultaPreparada(const QStringList& sql);
    // The item the record being read was matched with.
    struct Achado {
        bool transferencia;
        double numero;
    };
    std::optional<Achado> achado_;
    std::map<std::pair<bool, double>, QString> documentos_;   // the party's document, by item
    // The item of the row being filled, and those posted.
    std::optional<std::pair<char, double>> chave_;
    std::set<std::pair<char, double>> postados_;
    int linhaAtual_ = 0;   // from 1; 0 before the first record
};

template <class F>
void Leitura::registros(F&& leitura)
{
    try {
        leitura();
    } catch (const rtl::EConvertError& e) {
        cancelaLinha();
        throw rtl::EConvertError(registroIlegivel(linhaAtual_, e.message()));
    } catch (...) {
        cancelaLinha();
        throw;
    }
}

// Conversions of the bank files' values.
QString somenteNumeros(const QString& texto);
// The text without the blanks at its ends (only blanks: a NUL or another
// control character stays, for the conversion to refuse).
QString semBrancos(const QString& texto);
// The number a lookup is made with: none when the text is not a number.
std::optional<double> numeroOuNada(const QString& texto);
// An amount in exact cents. Digits only (blanks around them allowed; no
// sign, comma, exponent, blank inside or NUL), else the conversion error.
// The field's digits with two implied decimals:
int64_t valorCentavos(const QString& texto);
// The whole part and the hundredths in fields apart (one or two digits,
// read as the decimals after the comma: "5" is 50 cents):
int64_t valorPartes(const QString& inteiro, const QString& decimais);
// Dates of digits only, real calendar dates from 1900 on; the conversion
// error otherwise. DDMMYYYY, YYYYMMDD, DDMMYY with 20YY, or DDMMYY in the
// 50-year window.
rtl::TDateTime dataDDMMAAAA(const QString& texto);
rtl::TDateTime dataAAAAMMDD(const QString& texto);
rtl::TDateTime dataDDMMAA20(const QString& texto);
rtl::TDateTime dataDDMMAAJanela(const QString& texto, int anoAtual);
// A date that may be unreadable: none then (due dates are cleared silently).
std::optional<rtl::TDateTime> talvez(rtl::TDateTime (*conversao)(const QString&), const QString& texto);
// The shortest decimal text of a number (12345 gives "12345").
QString decimal(double numero);

}  // namespace retorno
