#pragma once
// A check's outcome: an empty message means it passed; otherwise the message
// and the box it is shown in (error, or the ".:: Advertência ::." warning).

#include <QString>

namespace ov {

struct Recusa {
    QString mensagem;   // empty: accepted
    bool erro = false;  // error box; otherwise a warning

    Recusa() = default;
    // Every refusal names its box: the checks of the order and of its
    // containers do not share one default.
    Recusa(QString m, bool comoErro) : mensagem(std::move(m)), erro(comoErro) {}

    bool vazia() const { return mensagem.isEmpty(); }
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

}  // namespace ov
