/*
 * Collects the bytes a serial port delivers and cuts them into packets, handing each to OnPacket.
 * Abre applies the settings one after another and ends with an open port, or with a closed one and
 * the reason in erro_. From then on readyRead drives recebe, and buffer_ keeps an incomplete
 * packet between signals.
 */
#include "serial/LeitorSerial.h"

#include <QSerialPort>

namespace serial {

LeitorSerial::LeitorSerial(QObject* parent) : QObject(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, [this] { recebe(); });
}

LeitorSerial::~LeitorSerial()
{
    Fecha();
}

bool LeitorSerial::Abre(const Configuracao& c)
{
    Fecha();
    atual_ = c;
    erro_.clear();
    port_->setPortName(c.porta);
    // The error text is copied before Fecha, because closing a QIODevice resets its error string.
    const auto falha = [this] {
        erro_ = port_->errorString();
        Fecha();
        return false;
    };
    if (!port_->open(QIODevice::ReadWrite)) return falha();
    if (!port_->setBaudRate(c.baud)) return falha();
    if (!port_->setDataBits(QSerialPort::DataBits(c.bitsDados))) return falha();
    const QSerialPort::StopBits parada = c.parada == Parada::Um        ? QSerialPort::OneStop
                                         : c.parada == Parada::UmEMeio ? QSerialPort::OneAndHalfStop
                                                                       : QSerialPort::TwoStop;
    if (!port_->setStopBits(parada)) return falha();
    // Indexed by the ordinal of Paridade, so both orders must match: Par is 1 and picks
    // EvenParity.
    static const QSerialPort::Parity paridades[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                    QSerialPort::OddParity, QSerialPort::MarkParity,
                                                    QSerialPort::SpaceParity};
    if (!port_->setParity(paridades[int(c.paridade)])) return falha();
    static const QSerialPort::FlowControl fluxos[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                      QSerialPort::SoftwareControl};
    if (!port_->setFlowControl(fluxos[int(c.fluxo)])) return falha();
    // DTR stays off, as the reader expects.
    port_->setDataTerminalReady(false);
    LimpaBuffers();
    return true;
}

void LeitorSerial::Fecha()
{
    if (port_->isOpen()) port_->close();
    buffer_.clear();
}

bool LeitorSerial::Aberta() const
{
    return port_->isOpen();
}

void LeitorSerial::LimpaBuffers()
{
    buffer_.clear();
    if (port_->isOpen()) port_->clear(QSerialPort::AllDirections);
}

void LeitorSerial::recebe()
{
    buffer_ += port_->readAll();
    for (;;) {
        // A packet may arrive in pieces: "AB\r" stays in buffer_ until the "\n" comes.
        const qsizetype fim = buffer_.indexOf("\r\n");
        if (fim < 0) break;
        const QString pacote = QString::fromLatin1(buffer_.left(fim));
        // Removed before the handler runs, since the handler may call Fecha or LimpaBuffers and
        // empty buffer_. With "AB\r\nCD", fim is 2, four bytes go and "CD" remains.
        buffer_.remove(0, fim + 2);
        if (OnPacket) OnPacket(pacote);
        if (!port_->isOpen()) break;   // the handler closed the reader
    }
}

}  // namespace serial
