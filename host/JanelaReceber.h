#pragma once
// The host's receivable-document window: the open titles, the slip's first
// number and bank or the duplicate's invoices and titles, the output; prints
// through the chosen export and shows the pages below. A preview or a
// cancelled set-up numbers and marks nothing.

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace db {
class Connection;
}

namespace erphost {

class HostLibrary;

class JanelaReceber : public QDialog {
public:
    JanelaReceber(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent = nullptr);

private:
    void carregaTitulos();
    void imprime();
    bool boleto() const;

    HostLibrary& lib_;
    std::shared_ptr<db::Connection> conn_;
    QString exportacao_;
    QTableWidget* titulos_;
    QSpinBox* primeiro_ = nullptr;
    QSpinBox* banco_ = nullptr;
    QComboBox* saida_;
    QLineEdit* arquivo_;
    QPushButton* imprimir_;
    QPlainTextEdit* paginas_;
    QLabel* situacao_;
};

}  // namespace erphost
