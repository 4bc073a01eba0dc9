#pragma once
// The cheque rules: the two amount lines of a face (the words padded with
// stars), the payee and date texts, the back-side text of the titles a cheque
// pays, the plain-text copy of one cheque, the sheet positions of cheques
// side by side. Pure functions over texts and numbers.

#include <QList>
#include <QString>
#include <QStringList>

namespace receber {

struct LinhasValor {
    QString linha1, linha2;
};
// `extenso`: the amount in words already upper-cased. `comValor`: the
// company prints the amount in figures at the head of the first line.
LinhasValor LinhasValorCheque(const QString& extenso, bool comValor, double valor);

// Payee followed by stars up to 55 characters.
QString NominalCheque(const QString& nominal);
// Place, day and month: "<city>, dd    <month cut to 9>" from a dd/mm/yyyy date text.
QString LocalDataCheque(const QString& cidade, const QString& data);
QString AnoCheque(const QString& data);

// Where cheque k of a run sits: its sheet position and whether a new page
// comes before it.
struct PosicaoFolha {
    int posicao = 0;        // 0 .. quantidade - 1
    bool novaPagina = false;
};
PosicaoFolha PosicaoNaFolha(int indice, int quantidadePorFolha);

struct TituloPago {
    QString especie, numero, numeroBanco;
};
// "ESP-NUMERO_BANCO, ..." (the title number when the bank number is "." or "-").
QString TextoVerso(const QList<TituloPago>& titulos);
// The back's prints: (line offset from LINHA_EXTENSO1, column offset from the
// cheque's column, text).
struct ImpressaoVerso {
    int linha = 0;
    int coluna = 0;
    QString texto;
};
QList<ImpressaoVerso> ImpressoesVerso(const QString& texto);

struct LinhaCopia {
    QString especie, numeroTitulo, razaoSocial;
    double valorLiquido = 0;
};
struct DadosCopia {
    int numero = 0;           // n
    QString nomeBanco, agencia, data, documento, nominal;
    double valor = 0;
    QString extenso;          // the amount in words, not yet upper-cased
    QList<LinhaCopia> linhas;
};
// The lines of one copy: 34 lines per page of 14 title lines, continued on
// further pages.
QStringList CopiaCheque(const DadosCopia& d);

}  // namespace receber
