#pragma once
// Field formatting of the fixed-width remittance files: fillers that never
// cut, the text rules for names, amounts in cents, dates and times, and the
// boleto bar-code pieces.

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

#include <QString>

namespace pagfor {

// Widths count the characters the file gets: one per code point (a
// character outside the Basic Multilingual Plane is one "?" in Windows-1252).
int Caracteres(const QString& texto);
// "0" in front until the text has `largura` characters; a longer text comes
// back unchanged.
QString CompletaZerosEsquerda(const QString& texto, int largura);
// Blanks behind until the text has `largura` characters; never cuts either.
QString CompletaEspacosDireita(const QString& texto, int largura);
// The characters 0-9, A-Z and a-z, in order.
QString ApenasAlfanumericos(const QString& texto);
// The characters 0-9, in order.
QString SomenteDigitos(const QString& texto);
// The first n characters (all when shorter); a pair of surrogates is never split.
QString Primeiros(const QString& texto, int n);

// Name: first n characters, a-z upper-cased (other letters kept), blank-filled
// to n, then RemoveAcentos (so an accented small letter ends up a plain small
// letter).
QString CampoNome(const QString& texto, int n);
// Name cleaned first: RemoveAcentos, first n, a-z upper-cased, blank-filled
// (the whole field comes out in capitals).
QString CampoNomeLimpo(const QString& texto, int n);

// The amount in cents, rounded half away from zero, zero-filled to `digitos`
// (a negative amount gets a leading "-", which lengthens the field).
QString ValorCentavos(rtl::Currency valor, int digitos);
QString DataDDMMAAAA(rtl::TDateTime data);
QString HoraHHNNSS(rtl::TDateTime hora);
// "1" for a person ("F"), "2" for anything else.
QString TipoPessoa(const QString& tipo);

// Share of a tax payment in the accumulated gross revenue, in hundredths
// of a percent (valor / receita x 10000), rounded to the nearest whole
// number with halves to even, mask "0000000". A zero revenue raises
// rtl::EConvertError.
QString PercentualReceita(rtl::Currency valor, rtl::Currency receita);

// Due-date factor of a boleto: days since 07/10/1997 up to 9999 (21/02/2025);
// from 22/02/2025 it starts again at 1000 and counts on, every 9000 days.
int FatorVencimento(rtl::TDateTime vencimento);
// Modulo-11 general check digit (1 to 9) of a 44-digit boleto bar code,
// position 5 left out; blanks around are ignored, a short code counts as
// padded with zeros on the right, a non-digit counts as 0.
int DigitoCodigoBarras(const QString& codigoBarras);

}  // namespace pagfor

namespace pagfor {

// Boleto bar code read from the slip: bank (3) + "9" + the check digit as
// read + factor (4) + document value in cents (10) + free field (25,
// cleaned, upper-cased, blank-filled). Nothing here cuts.
QString CodigoBarrasInformado(const QString& banco, const QString& digito, const QString& fator,
                              rtl::Currency valor, const QString& campoLivre);
// Built from the title: the factor of its due date, its value, and the
// check digit worked out over the other 43 positions.
QString CodigoBarrasCalculado(const QString& banco, rtl::TDateTime vencimento, rtl::Currency valor,
                              const QString& campoLivre);

}  // namespace pagfor
