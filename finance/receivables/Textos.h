#pragma once
// Text helpers of the fixed-column receivable documents. Every length and
// slice counts characters.

#include "db/Database.h"
#include "rtl/Variant.h"

#include <QString>

namespace receber {

// Characters `inicio` to `fim` (1-based, inclusive); shorter or empty past the end.
QString Fatia(const QString& texto, int inicio, int fim);
QString TiraBrancos(const QString& texto);           // blanks only, both ends
QString AlinhaDireita(const QString& texto, int largura);
QString ReplicaCaracter(QChar caracter, int quantidade);
QString Brancos(int quantidade);
QString MaiusculasAZ(const QString& texto);          // letters a to z only
QString RemoveAcentos(const QString& texto);         // one character for one
QString NomeMes(int mes);                            // "Janeiro" .. "Dezembro"
QString SomenteNumeros(const QString& texto);

// 99.999.999/9999-99 and 999.999.999-99 from the digits of the text, read
// as a number and zero-padded; a text without digits gives an empty text.
QString MascaraCNPJ(const QString& texto);
QString MascaraCPF(const QString& texto);

// "Right-aligned at K": the text starts at column K - length.
int ColunaAlinhadaEm(int k, const QString& texto);

// SELECT <coluna> FROM ZORPA.CONFIG_ZORPA; null without a row. The column
// must be an identifier.
rtl::Variant RetornaConfiguracao(db::Database& base, const QString& coluna);
int RetornaEmpresaAtual(db::Database& base);

}  // namespace receber
