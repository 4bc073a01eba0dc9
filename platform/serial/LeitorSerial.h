#pragma once
// A barcode reader on a serial port: opened with the workstation's settings,
// it hands each packet (the text before a carriage return and line feed) to
// OnPacket on the thread that owns it, the user-interface thread. Port names
// are device paths ("/dev/ttyUSB0"). Opening fails quietly: the reader stays
// closed and Erro() says why.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSerialPort;

namespace serial {

enum class Parada { Um, UmEMeio, Dois };
enum class Paridade { Nenhuma, Par, Impar, Marca, Espaco };
enum class Fluxo { Nenhum, Hardware, Software };

// The port's settings; the defaults are the reader's own (9600 8N1, hardware flow).
struct Configuracao {
    QString porta;
    int baud = 9600;
    int bitsDados = 8;
    Parada parada = Parada::Um;
    Paridade paridade = Paridade::Nenhuma;
    Fluxo fluxo = Fluxo::Hardware;
    bool operator==(const Configuracao&) const = default;
};

class LeitorSerial : public QObject {
public:
    explicit LeitorSerial(QObject* parent = nullptr);
    ~LeitorSerial() override;

    // Opens the port (closing it first when open) and clears its buffers;
    // false when any step fails, the port then closed.
    bool Abre(const Configuracao& c);
    void Fecha();
    bool Aberta() const;
    // Discards what is waiting in both directions; errors are ignored.
    void LimpaBuffers();
    const Configuracao& Atual() const { return atual_; }
    QString Erro() const { return erro_; }

    std::function<void(const QString& pacote)> OnPacket;

private:
    void recebe();

    QSerialPort* port_;
    QByteArray buffer_;
    Configuracao atual_;
    QString erro_;
};

}  // namespace serial
