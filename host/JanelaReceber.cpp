#include "JanelaReceber.h"

#include "HostLibrary.h"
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

namespace erphost {

bool JanelaReceber::boleto() const { return exportKind(exportacao_) == ExportKind::Slip; }

JanelaReceber::JanelaReceber(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent)
    : QDialog(parent), lib_(lib), conn_(std::move(conn)), exportacao_(std::move(exportacao))
{
    setWindowTitle((boleto() ? QStringLiteral("Impressão de Boletos - %1") : QStringLiteral("Impressão de Duplicatas - %1")).arg(exportacao_));
    auto* raiz = new QVBoxLayout(this);
    auto* rotuloTitulos = new QLabel(boleto() ? QStringLiteral("Títulos em aberto (o boleto sai para todos os de cobrança bancária com nota fiscal):")
                                              : QStringLiteral("&Títulos em aberto (selecione os que serão impressos):"),
                                     this);
    raiz->addWidget(rotuloTitulos);
    titulos_ = new QTableWidget(0, 8, this);
    titulos_->setHorizontalHeaderLabels({QStringLiteral("Título"), QStringLiteral("Nota"), QStringLiteral("Romaneio"),
                                         QStringLiteral("Número"), QStringLiteral("Cliente"), QStringLiteral("Vencimento"),
                                         QStringLiteral("Valor"), QStringLiteral("Situação / Duplicata")});
    titulos_->setSelectionBehavior(QAbstractItemView::SelectRows);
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
        auto* r1 = new QLabel(QStringLiteral("&Primeiro boleto:"), this);
        r1->setBuddy(primeiro_);
        auto* r2 = new QLabel(QStringLiteral("&Banco (0 = todos):"), this);
        r2->setBuddy(banco_);
        parametros->addWidget(r1);
        parametros->addWidget(primeiro_);
        parametros->addWidget(r2);
        parametros->addWidget(banco_);
        primeiro_->setObjectName(QStringLiteral("primeiro"));
        banco_->setObjectName(QStringLiteral("banco"));
    }
    parametros->addStretch(1);
    raiz->addLayout(parametros);

    auto* baixo = new QHBoxLayout;
    saida_ = new QComboBox(this);
    saida_->addItems({QStringLiteral("Visualizar"), QStringLiteral("Arquivo PDF"), QStringLiteral("Arquivo texto"),
                      QStringLiteral("Arquivo da impressora (.prn)"), QStringLiteral("Impressora matricial (fila)")});
    arquivo_ = new QLineEdit(this);
    arquivo_->setEnabled(false);
    connect(saida_, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char* const extensoes[] = {"", "pdf", "txt", "prn", ""};
        arquivo_->setEnabled(i >= 1 && i <= 3);
        arquivo_->setText(i >= 1 && i <= 3 ? QDir(QStringLiteral("out/receber")).absoluteFilePath(exportacao_ + u'.' + QLatin1String(extensoes[i]))
                                           : QString());
    });
    imprimir_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    imprimir_->setDefault(true);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* rotuloSaida = new QLabel(QStringLiteral("Sa&ída:"), this);
    rotuloSaida->setBuddy(saida_);
    baixo->addWidget(rotuloSaida);
    baixo->addWidget(saida_);
    baixo->addWidget(arquivo_, 1);
    baixo->addWidget(imprimir_);
    baixo->addWidget(fechar);
    raiz->addLayout(baixo);

    paginas_ = new QPlainTextEdit(this);
    paginas_->setReadOnly(true);
    paginas_->setLineWrapMode(QPlainTextEdit::NoWrap);
    paginas_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    paginas_->setPlaceholderText(QStringLiteral("As páginas impressas aparecem aqui."));
    raiz->addWidget(paginas_, 3);
    situacao_ = new QLabel(boleto() ? QStringLiteral("Informe o primeiro número e clique em Imprimir.")
                                    : QStringLiteral("Selecione os títulos e clique em Imprimir."),
                           this);
    raiz->addWidget(situacao_);

    titulos_->setObjectName(QStringLiteral("titulos"));
    saida_->setObjectName(QStringLiteral("saida"));
    arquivo_->setObjectName(QStringLiteral("arquivo"));
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    paginas_->setObjectName(QStringLiteral("paginas"));
    situacao_->setObjectName(QStringLiteral("situacao"));
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    carregaTitulos();
    resize(1000, 720);
}

void JanelaReceber::carregaTitulos()
{
    const auto lista = titulosAbertos(*conn_);
    titulos_->setRowCount(int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const TituloReceber& t = lista[i];
        const QStringList celulas{QString::number(t.sequencial), t.nota ? QString::number(t.nota) : QString(),
                                  t.romaneio ? QString::number(t.romaneio) : QString(), t.numero, t.cliente, t.vencimento,
                                  rtl::FormatFloat(QStringLiteral("#,##0.00"), t.valor), t.situacao + QStringLiteral(" / ") + t.situacaoDuplicata};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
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
        QSet<int> notas;
        for (const QModelIndex& i : titulos_->selectionModel()->selectedRows()) {
            pedido.titulos << titulos_->item(i.row(), 0)->text().toInt();
            if (const int n = titulos_->item(i.row(), 1)->text().toInt()) notas.insert(n);
            if (!pedido.romaneio) pedido.romaneio = titulos_->item(i.row(), 2)->text().toInt();
        }
        pedido.notas = notas.values();
        std::sort(pedido.notas.begin(), pedido.notas.end());
        if (pedido.titulos.isEmpty()) {
            QMessageBox::information(this, windowTitle(), QStringLiteral("Selecione ao menos um título."));
            return;
        }
    }
    SaidaCertificado saida;
    saida.fila = saida_->currentIndex() == 4;
    if (saida_->currentIndex() >= 1 && saida_->currentIndex() <= 3) {
        saida.arquivo = arquivo_->text().trimmed();
        if (saida.arquivo.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Informe o arquivo de saída."));
            return;
        }
        QDir().mkpath(QFileInfo(saida.arquivo).absolutePath());
    }
    DialogosReceber dialogos;
    dialogos.inputBox = [this](const QString& titulo, const QString& prompt, QString& valor) {
        bool ok = false;
        const QString v = QInputDialog::getText(this, titulo, prompt, QLineEdit::Normal, valor, &ok);
        if (ok) valor = v;
        return ok;
    };
    dialogos.setup = [this](dm::TRDprint& r) {
        return QMessageBox::question(this, QStringLiteral("Configurar Impressão"),
                                     QStringLiteral("Imprimir %1 página(s) de %2?").arg(r.PaginaAtual()).arg(r.Titulo),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    const ResultadoCertificado r = imprimeReceber(lib_, exportacao_, conn_, pedido, saida, dialogos);
    carregaTitulos();
    if (!r.erro.isEmpty()) {
        situacao_->setText(QStringLiteral("%1: erro").arg(exportacao_));
        if (r.erro != QLatin1String("Operação cancelada.")) QMessageBox::critical(this, windowTitle(), r.erro);
        return;
    }
    paginas_->setPlainText(r.texto);
    QString texto = saida.visualizacao() ? QStringLiteral("Visualização: nada foi impresso, numerado ou marcado.")
                    : !saida.arquivo.isEmpty() ? QStringLiteral("Impresso em %1.").arg(saida.arquivo)
                                               : QStringLiteral("Enviado à fila da impressora matricial.");
    if (r.texto.isEmpty() && !saida.visualizacao()) texto = QStringLiteral("Impressão cancelada: nada foi numerado ou marcado.");
    if (!r.avisos.isEmpty()) texto += QStringLiteral(" Avisos do relatório: %1").arg(r.avisos.join(QStringLiteral("; ")));
    situacao_->setText(texto);
}

}  // namespace erphost
