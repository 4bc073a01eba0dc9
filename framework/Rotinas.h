#pragma once
// Fixed-column text helpers used to place texts on pre-printed forms.
// "Blank" is the space character only; lengths count UTF-16 units.

#include "rtl/DateTime.h"

#include <QString>
#include <cstdint>

namespace fw {

QString AlinhaDireita(const QString& texto, int largura);
QString TiraBrancos(const QString& texto);
QString TiraBrancosEsquerda(const QString& texto);
QString TiraBrancosDireita(const QString& texto);
QString ReplicaCaracter(QChar caracter, int quantidade);
QString ReplicaTexto(const QString& texto, int quantidade);
QString NomeMes(uint8_t mes);  // 1..12

struct DataHoraDecodificada {
    uint16_t ano, mes, dia, hora, minuto, segundo, milissegundo;
};
DataHoraDecodificada DecodificaDataHora(rtl::TDateTime dataHora);

// "Windows 98" / "Windows NT" on those platforms; empty elsewhere.
QString NomeSistemaOperacional();

// Widens a line to exactly `largura` characters by doubling blanks from left to right.
QString JustificaTexto(const QString& texto, int largura);

// Helpers for fixed-width bank and printer files.
QString SomenteNumeros(const QString& texto);           // the ASCII digits, in order
QString Espacos(int quantidade);
QString RemoveAcentos(const QString& texto);            // one character for one, by a fixed table
QString FormataNumero15(const QString& texto);          // digits as a number, zero-padded to 15
QString FormataNumero8(const QString& texto);           // digits as a number, zero-padded to 8
QString TrocaCaracter(const QString& texto, QChar antigo, QChar novo);

}  // namespace fw
