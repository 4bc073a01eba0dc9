/*
 * Lists the open titles and prints either bank slips or duplicates, a mode that boleto derives
 * from the export's name. In slip mode the user gives a first number and a bank; in duplicate mode
 * the selected rows supply the titles, notes and romaneio. imprime collects this into one request,
 * adds the output target and two dialog callbacks, and passes it all to imprimeReceber. The table
 * is then loaded again and the result shown as pages and a status line.
 */
#include "JanelaReceber.h"

#include "HostLibrary.h"
#include "PainelSaida.h"
#include "Receber.h"
#include "rtl/Format.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace erphost {

// The spin boxes primeiro_ and banco_ are created only when this is true, so code that reads them
// must stay behind the same test.
bool JanelaReceber::boleto() const { return exportKind(exportacao_) == ExportKind::Slip; }

JanelaReceber::JanelaReceber(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent)
    : QDialog(parent), lib_(lib), conn_(std::move(conn)), exportacao_(std::move(exportacao))
{
    setWindowTitle((boleto() ? u"Impressão de Boletos - %1"_s : u"Impressão de Duplicatas - %1"_s).arg(exportacao_));
    auto* raiz = new QVBoxLayout(this);
    auto* rotuloTitulos = new QLabel(boleto() ? u"Títulos em aberto (o boleto sai para todos os de cobrança bancária com nota fiscal):"_s
                                              : u"&Títulos em aberto (selecione os que serão impressos):"_s,
                                     this);
    raiz->addWidget(rotuloTitulos);
    titulos_ = new QTableWidget(0, 8, this);
    titulos_->setHorizontalHeaderLabels({u"Título"_s, u"Nota"_s, u"Romaneio"_s,
                                         u"Número"_s, u"Cliente"_s, u"Vencimento"_s,
                                         u"Valor"_s, u"Situação / Duplicata"_s});
    titulos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Slips take no selection: the request carries only the first number and the bank, so
    // selectable rows would suggest a choice that has no effect.
    titulos_->setSelectionMode(boleto() ? QAbstractItemView::NoSelection : QAbstractItemView::ExtendedSelection);
    titulos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    titulos_->verticalHeader()->hide();
    titulos_->horizontalHeader()->setStretchLastSection(true);
    rotuloTitulos->setBuddy(titulos_);
    raiz->addWidget(titulos_, 2);

    auto* parametros = new QHBoxLayout;
    if (boleto()) {
        primeiro_ = new QSpinBox(this);
        primeiro_->setRange(0, 999999999);
        primeiro_->setValue(1);
        banco_ = new QSpinBox(this);
        banco_->setRange(0, 999);
        auto* r1 = new QLabel(u"&Primeiro boleto:"_s, this);
        r1->setBuddy(primeiro_);
        auto* r2 = new QLabel(u"&Banco (0 = todos):"_s, this);
        r2->setBuddy(banco_);
        parametros->addWidget(r1);
        parametros->addWidget(primeiro_);
        parametros->addWidget(r2);
        parametros->addWidget(banco_);
        primeiro_->setObjectName(u"primeiro"_s);
        banco_->setObjectName(u"banco"_s);
    }
    parametros->addStretch(1);
    raiz->addLayout(parametros);

    // imprime and the handler below depend on these positions: 0 is the preview, 1 to 3 are files
    // and 4 is the queue. The certificate window has one entry fewer, so its queue index is
    // different.
    const PainelSaida painel = montaPainelSaida(this, raiz,
                                                {u"Visualizar"_s, u"Arquivo PDF"_s, u"Arquivo texto"_s,
                                                 u"Arquivo da impressora (.prn)"_s, u"Impressora matricial (fila)"_s});
    saida_ = painel.saida;
    arquivo_ = painel.arquivo;
    imprimir_ = painel.imprimir;
    paginas_ = painel.paginas;
    connect(saida_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Parallel to the output entries. The empty strings at both ends only keep the positions
        // aligned; for index 3 the path is the export's name plus ".prn" under out/receber,
        // relative to the current directory.
        static const char* const extensoes[] = {"", "pdf", "txt", "prn", ""};
        arquivo_->setEnabled(i >= 1 && i <= 3);
        arquivo_->setText(i >= 1 && i <= 3 ? QDir(u"out/receber"_s).absoluteFilePath(exportacao_ + u'.' + QLatin1String(extensoes[i]))
                                           : QString());
    });
    situacao_ = new QLabel(boleto() ? u"Informe o primeiro número e clique em Imprimir."_s
                                    : u"Selecione os títulos e clique em Imprimir."_s,
                           this);
    raiz->addWidget(situacao_);

    titulos_->setObjectName(u"titulos"_s);
    situacao_->setObjectName(u"situacao"_s);
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(); });
    carregaTitulos();
    resize(1000, 720);
}

void JanelaReceber::carregaTitulos()
{
    const auto lista = titulosAbertos(*conn_);
    titulos_->setRowCount(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const TituloReceber& t = lista[i];
        // A note or romaneio of 0 is shown as a blank cell. imprime reads these cells back with
        // toInt, which turns the blank into 0 again, so columns 0 to 2 must remain plain numbers.
        const QStringList celulas{QString::number(t.sequencial), t.nota ? QString::number(t.nota) : QString(),
                                  t.romaneio ? QString::number(t.romaneio) : QString(), t.numero, t.cliente, t.vencimento,
                                  rtl::FormatFloat(u"#,##0.00"_s, t.valor), t.situacao + u" / "_s + t.situacaoDuplicata};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Column 6 holds the amount, aligned right so that the decimals line up.
            if (c == 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            titulos_->setItem(i, c, item);
        }
    }
    titulos_->resizeColumnsToContents();
}

void JanelaReceber::imprime()
{
    PedidoReceber pedido;
    if (boleto()) {
        pedido.primeiroBoleto = primeiro_->value();
        pedido.banco = banco_->value();
    } else {
        // Several titles can belong to one note, and the set keeps each note once: rows with notes
        // 502, 501 and 501 give 501 and 502 after the sort. Titles without a note are left out of
        // this list but still count as selected titles.
        QSet<int> notas;
        for (const QModelIndex& i : titulos_->selectionModel()->selectedRows()) {
            pedido.titulos << titulos_->item(i.row(), 0)->text().toInt();
            if (const int n = titulos_->item(i.row(), 1)->text().toInt()) notas.insert(n);
            // The request holds a single romaneio: the first nonzero one met among the selected
            // rows is kept, and later ones are ignored.
            if (!pedido.romaneio) pedido.romaneio = titulos_->item(i.row(), 2)->text().toInt();
        }
        pedido.notas = notas.values();
        std::sort(pedido.notas.begin(), pedido.notas.end());
        if (pedido.titulos.isEmpty()) {
            QMessageBox::information(this, windowTitle(), u"Selecione ao menos um título."_s);
            return;
        }
    }
    SaidaCertificado saida;
    saida.fila = saida_->currentIndex() == 4;
    if (saida_->currentIndex() >= 1 && saida_->currentIndex() <= 3) {
        saida.arquivo = arquivo_->text().trimmed();
        if (saida.arquivo.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), u"Informe o arquivo de saída."_s);
            return;
        }
        QDir().mkpath(QFileInfo(saida.arquivo).absolutePath());
    }
    DialogosReceber dialogos;
    // valor is both the initial text and the answer. It is changed only when the user confirms; on
    // cancel it keeps its value and the function returns false.
    dialogos.inputBox = [this](const QString& titulo, const QString& prompt, QString& valor) {
        bool ok = false;
        const QString v = QInputDialog::getText(this, titulo, prompt, QLineEdit::Normal, valor, &ok);
        if (ok) valor = v;
        return ok;
    };
    // Answers true to go ahead. Yes is the default button, and closing the box counts as No.
    dialogos.setup = [this](dm::TRDprint& r) {
        return QMessageBox::question(this, u"Configurar Impressão"_s,
                                     u"Imprimir %1 página(s) de %2?"_s.arg(r.PaginaAtual()).arg(r.Titulo),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    const ResultadoCertificado r = imprimeReceber(lib_, exportacao_, conn_, pedido, saida, dialogos);
    // Runs before the error test, so the table shows the current state of the database even when
    // the export failed partway.
    carregaTitulos();
    if (!r.erro.isEmpty()) {
        situacao_->setText(u"%1: erro"_s.arg(exportacao_));
        // A cancel reported as an error changes only the status line; other errors also open a
        // message box.
        if (r.erro != QLatin1String("Operação cancelada.")) QMessageBox::critical(this, windowTitle(), r.erro);
        return;
    }
    paginas_->setPlainText(r.texto);
    QString texto = saida.visualizacao() ? u"Visualização: nada foi impresso, numerado ou marcado."_s
                    : !saida.arquivo.isEmpty() ? u"Impresso em %1."_s.arg(saida.arquivo)
                                               : u"Enviado à fila da impressora matricial."_s;
    // No error and no pages on a real output means that the print was given up in a dialog, so
    // this replaces the "printed" message chosen just above. An empty preview keeps its own
    // message.
    if (r.texto.isEmpty() && !saida.visualizacao()) texto = u"Impressão cancelada: nada foi numerado ou marcado."_s;
    if (!r.avisos.isEmpty()) texto += u" Avisos do relatório: %1"_s.arg(r.avisos.join(u"; "_s));
    situacao_->setText(texto);
}

}  // namespace erphost
