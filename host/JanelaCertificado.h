#pragma once
// The host's certificate window on screen: the user picks the orders of a
// load, the document kind and the document's data, and prints through the
// plant's export; the printed pages show below and go to a PDF or text file
// or to the dot-matrix print queue.

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace db {
class Connection;
}

namespace erphost {

class HostLibrary;

class JanelaCertificado : public QDialog {
public:
    JanelaCertificado(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent = nullptr);

private:
    void imprime();
    void mostraSituacao(const QString& texto);

    HostLibrary& lib_;
    std::shared_ptr<db::Connection> conn_;
    QString exportacao_;
    QTableWidget* pedidos_;
    QRadioButton* documentos_[3];
    QSpinBox* numero_;
    QLineEdit* serie_;
    QLineEdit* grau1_;
    QLineEdit* grau2_;
    QSpinBox* vias_;
    QLineEdit* notas_;
    QLineEdit* consignatario_;
    QLineEdit* destino_;
    QLineEdit* embarcador_;
    QLineEdit* remetente_;
    QLineEdit* emissao_;
    QLineEdit* horaLacre_;
    QLineEdit* sif_;
    QLineEdit* transporte_;
    QLineEdit* lacre_;
    QCheckBox* validade_;
    QCheckBox* transferencia_;
    QCheckBox* layoutAlternativo_;
    QLineEdit* pontoEmbarque_;
    QLineEdit* marca_;
    QLineEdit* origem_;
    QLineEdit* remetenteTransf_;
    QLineEdit* embarcadorTransf_;
    QPlainTextEdit* memo_;
    QLineEdit* obsGeral_;
    QComboBox* saida_;
    QLineEdit* arquivo_;
    QPushButton* imprimir_;
    QPlainTextEdit* paginas_;
    QLabel* situacao_;
};

}  // namespace erphost
