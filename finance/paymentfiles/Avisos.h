#pragma once
// How the payment-file core tells the user something: the windowed side
// shows it in a message box, a batch run or a test records it.

#include <QString>

namespace pagfor {

class Avisos {
public:
    enum class Tipo { Informacao, Aviso, Erro };
    virtual ~Avisos() = default;
    virtual void mostra(const QString& texto, Tipo tipo) = 0;
};

}  // namespace pagfor
