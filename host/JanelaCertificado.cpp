#include "JanelaCertificado.h"

#include "Certificado.h"
#include "HostLibrary.h"
#include "db/Database.h"
#include "db/Session.h"
#include "rtl/Format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTableWidget>
#include <QVBoxLayout>

namespace erphost {

JanelaCertificado::JanelaCertificado(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent)
    : QDialog(parent), lib_(lib), conn_(std::move(conn)), exportacao_(std::move(exportacao))
{
    setWindowTitle(QStringLiteral("Certificado de Inspeção - %1").arg(exportacao_));
    auto* raiz = new QVBoxLayout(this);

    auto* cima = new QHBoxLayout;
    auto* caixaPedidos = new QGroupBox(QStringLiteral("Pedidos da carga"), this);
    auto* lp = new QVBoxLayout(caixaPedidos);
    pedidos_ = new QTableWidget(0, 4, caixaPedidos);
    pedidos_->setHorizontalHeaderLabels({QStringLiteral("Pedido"), QStringLiteral("Empresa"), QStringLiteral("Consignatário"),
                                         QStringLiteral("Destino")});
    pedidos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pedidos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pedidos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pedidos_->verticalHeader()->hide();
    pedidos_->horizontalHeader()->setStretchLastSection(true);
    {
        db::Session sessao;
        db::Database base(&sessao, QStringLiteral("HOST"));
        base.adopt(conn_);
        const auto lista = certificado::PedidosDisponiveis(base);
        pedidos_->setRowCount(int(lista.size()));
        for (int i = 0; i < lista.size(); ++i) {
            pedidos_->setItem(i, 0, new QTableWidgetItem(QString::number(lista[i].pedido)));
            pedidos_->setItem(i, 1, new QTableWidgetItem(QString::number(lista[i].empresa)));
            pedidos_->setItem(i, 2, new QTableWidgetItem(lista[i].consignatario));
            pedidos_->setItem(i, 3, new QTableWidgetItem(lista[i].destino));
        }
        base.detach();
    }
    pedidos_->resizeColumnsToContents();
    if (pedidos_->rowCount() > 0) pedidos_->selectRow(0);
    lp->addWidget(pedidos_);
    cima->addWidget(caixaPedidos, 3);

    auto* caixaDoc = new QGroupBox(QStringLiteral("Documentos"), this);
    auto* ld = new QVBoxLayout(caixaDoc);
    const QString nomes[3] = {QStringLiteral("Guia de Trânsito"), QStringLiteral("Certificado Sanitário"),
                              QStringLiteral("Certificado Adicional")};
    for (int i = 0; i < 3; ++i) {
        documentos_[i] = new QRadioButton(nomes[i], caixaDoc);
        ld->addWidget(documentos_[i]);
    }
    const bool guia = exportacao_.contains(QLatin1String("guia"), Qt::CaseInsensitive);
    documentos_[guia ? 0 : 1]->setChecked(true);
    ld->addStretch(1);
    cima->addWidget(caixaDoc, 1);
    raiz->addLayout(cima, 2);

    auto* abas = new QTabWidget(this);
    auto* dados = new QWidget(abas);
    auto* grade = new QGridLayout(dados);
    auto linha = [&](int r, int c, const QString& rotulo, QWidget* w) {
        auto* l = new QLabel(rotulo, dados);
        l->setBuddy(w);
        grade->addWidget(l, r, c * 2);
        grade->addWidget(w, r, c * 2 + 1);
    };
    numero_ = new QSpinBox(dados);
    numero_->setRange(1, 999999999);
    numero_->setValue(1);
    serie_ = new QLineEdit(dados);
    grau1_ = new QLineEdit(QStringLiteral("0"), dados);
    grau2_ = new QLineEdit(QStringLiteral("GRAUS"), dados);
    vias_ = new QSpinBox(dados);
    vias_->setRange(0, 99);
    notas_ = new QLineEdit(dados);
    consignatario_ = new QLineEdit(dados);
    destino_ = new QLineEdit(dados);
    embarcador_ = new QLineEdit(dados);
    remetente_ = new QLineEdit(dados);
    emissao_ = new QLineEdit(dados);
    emissao_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    horaLacre_ = new QLineEdit(dados);
    horaLacre_->setPlaceholderText(QStringLiteral("hh:mm"));
    sif_ = new QLineEdit(dados);
    linha(0, 0, QStringLiteral("&Número:"), numero_);
    linha(0, 1, QStringLiteral("&Série:"), serie_);
    linha(0, 2, QStringLiteral("&Vias:"), vias_);
    linha(1, 0, QStringLiteral("&Graus:"), grau1_);
    linha(1, 1, QStringLiteral("Unidade:"), grau2_);
    linha(1, 2, QStringLiteral("SI&F:"), sif_);
    linha(2, 0, QStringLiteral("N&otas:"), notas_);
    linha(2, 1, QStringLiteral("Data &Emissão:"), emissao_);
    linha(2, 2, QStringLiteral("&Hora Lacre:"), horaLacre_);
    linha(3, 0, QStringLiteral("&Consignatário:"), consignatario_);
    linha(3, 1, QStringLiteral("&Destino:"), destino_);
    linha(4, 0, QStringLiteral("Em&barcador:"), embarcador_);
    linha(4, 1, QStringLiteral("&Remetente:"), remetente_);
    // Typed on the stand-alone documents only.
    transporte_ = new QLineEdit(QStringLiteral("PLACA: "), dados);
    lacre_ = new QLineEdit(dados);
    linha(3, 2, QStringLiteral("Meio de &Transporte:"), transporte_);
    linha(4, 2, QStringLiteral("Nº do &Lacre:"), lacre_);
    const bool avulso = certificado::ImprimeEmJanelaAvulsa(exportacao_);
    transporte_->setEnabled(avulso);
    lacre_->setEnabled(avulso);
    if (avulso) {
        pedidos_->clearSelection();
        pedidos_->setEnabled(false);
    }
    validade_ = new QCheckBox(QStringLiteral("Imprime Data de Validade"), dados);
    transferencia_ = new QCheckBox(QStringLiteral("Com Desdobramento de Transferência"), dados);
    grade->addWidget(validade_, 5, 0, 1, 2);
    grade->addWidget(transferencia_, 5, 2, 1, 3);
    memo_ = new QPlainTextEdit(dados);
    memo_->setTabChangesFocus(true);
    memo_->setMaximumHeight(70);
    grade->addWidget(new QLabel(QStringLiteral("Observações Corpo:"), dados), 6, 0);
    grade->addWidget(memo_, 6, 1, 1, 5);
    obsGeral_ = new QLineEdit(dados);
    obsGeral_->setObjectName(QStringLiteral("edObsGeral"));
    auto* rotuloObsGeral = new QLabel(QStringLiteral("Observação Gera&l:"), dados);
    rotuloObsGeral->setBuddy(obsGeral_);
    grade->addWidget(rotuloObsGeral, 7, 0);
    grade->addWidget(obsGeral_, 7, 1, 1, 5);
    abas->addTab(dados, QStringLiteral("Dados do Documento"));

    auto* transf = new QWidget(abas);
    auto* ft = new QFormLayout(transf);
    pontoEmbarque_ = new QLineEdit(transf);
    marca_ = new QLineEdit(transf);
    origem_ = new QLineEdit(transf);
    remetenteTransf_ = new QLineEdit(transf);
    embarcadorTransf_ = new QLineEdit(transf);
    ft->addRow(QStringLiteral("Ponto de Embarque:"), pontoEmbarque_);
    ft->addRow(QStringLiteral("Marca:"), marca_);
    ft->addRow(QStringLiteral("Estabelecimento de Origem:"), origem_);
    ft->addRow(QStringLiteral("Remetente:"), remetenteTransf_);
    ft->addRow(QStringLiteral("Embarcador:"), embarcadorTransf_);
    abas->addTab(transf, QStringLiteral("Desdobramento de Transferência"));
    raiz->addWidget(abas);

    auto* baixo = new QHBoxLayout;
    saida_ = new QComboBox(this);
    saida_->addItems({QStringLiteral("Visualizar"), QStringLiteral("Arquivo PDF"), QStringLiteral("Arquivo texto"),
                      QStringLiteral("Impressora matricial (fila)")});
    arquivo_ = new QLineEdit(this);
    arquivo_->setEnabled(false);
    auto nomeArquivo = [this](const QString& extensao) {
        return QDir(QStringLiteral("out/certificados")).absoluteFilePath(QStringLiteral("%1_%2.%3").arg(exportacao_).arg(numero_->value()).arg(extensao));
    };
    connect(saida_, &QComboBox::currentIndexChanged, this, [this, nomeArquivo](int i) {
        arquivo_->setEnabled(i == 1 || i == 2);
        arquivo_->setText(i == 1 ? nomeArquivo(QStringLiteral("pdf")) : i == 2 ? nomeArquivo(QStringLiteral("txt")) : QString());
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
    situacao_ = new QLabel(QStringLiteral("Escolha os pedidos e clique em Imprimir."), this);
    situacao_->setWordWrap(true);
    raiz->addWidget(situacao_);

    pedidos_->setObjectName(QStringLiteral("pedidos"));
    memo_->setObjectName(QStringLiteral("Memo1"));
    saida_->setObjectName(QStringLiteral("saida"));
    arquivo_->setObjectName(QStringLiteral("arquivo"));
    imprimir_->setObjectName(QStringLiteral("imprimir"));
    paginas_->setObjectName(QStringLiteral("paginas"));
    situacao_->setObjectName(QStringLiteral("situacao"));
    numero_->setObjectName(QStringLiteral("numero"));
    transporte_->setObjectName(QStringLiteral("Edit3"));
    lacre_->setObjectName(QStringLiteral("Edit6"));
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(1000, 780);
}

namespace {

// The first warnings and how many more: a form printed beyond its page
// repeats one warning per line, and the window must stay on the screen.
QString resumoAvisos(const QStringList& avisos)
{
    QString texto = avisos.mid(0, 3).join(QStringLiteral("; "));
    if (avisos.size() > 3) texto += QStringLiteral(" (e mais %1)").arg(avisos.size() - 3);
    return texto;
}

}  // namespace

void JanelaCertificado::imprime()
{
    const bool avulso = certificado::ImprimeEmJanelaAvulsa(exportacao_);
    QList<int> pedidos;
    for (const QModelIndex& i : pedidos_->selectionModel()->selectedRows())
        pedidos << pedidos_->item(i.row(), 0)->text().toInt();
    std::sort(pedidos.begin(), pedidos.end());
    if (pedidos.isEmpty() && !avulso) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Escolha ao menos um pedido."));
        return;
    }
    rtl::TDateTime emissao = 0;
    if (!emissao_->text().trimmed().isEmpty() && !rtl::TryStrToDate(emissao_->text().trimmed(), emissao)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Data de emissão inválida: %1").arg(emissao_->text()));
        return;
    }
    rtl::TDateTime hora = 0;
    if (!horaLacre_->text().trimmed().isEmpty() && !rtl::TryStrToTime(horaLacre_->text().trimmed(), hora)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Hora do lacre inválida: %1").arg(horaLacre_->text()));
        return;
    }
    SaidaCertificado saida;
    saida.fila = saida_->currentIndex() == 3;
    if (saida_->currentIndex() == 1 || saida_->currentIndex() == 2) {
        saida.arquivo = arquivo_->text().trimmed();
        if (saida.arquivo.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Informe o arquivo de saída."));
            return;
        }
        QDir().mkpath(QFileInfo(saida.arquivo).absolutePath());
    }
    // What the user chose and typed goes into the window the routine reads.
    auto ajusta = [&](certificado::TF_CertificadoInspecao& j) {
        for (int i = 0; i < 3; ++i)
            if (documentos_[i]->isChecked()) j.DevudeRadioGroup1.ItemIndex = i;
        j.edSerie.Text = serie_->text();
        j.edGrau1.Text = grau1_->text();
        j.edGrau2.Text = grau2_->text();
        j.edVias.Value = vias_->value();
        j.edit_notas.Text = notas_->text();
        j.edit_consignatario.Text = consignatario_->text();
        j.edit_destino.Text = destino_->text();
        j.edit_embarcador.Text = embarcador_->text();
        j.edit_remetente.Text = remetente_->text();
        j.edit_data_emissao.Date = emissao;
        j.DevudeDateTimeEdit3.Time = hora;
        j.EdtSIF.Text = sif_->text();
        j.CheckBox1.Checked = validade_->isChecked();
        j.CheckBox2.Checked = transferencia_->isChecked();
        j.edtPontoEmbarque.Text = pontoEmbarque_->text();
        j.edtMarca.Text = marca_->text();
        j.edtEstabelecimentoOrigem.Text = origem_->text();
        j.edtRemetente.Text = remetenteTransf_->text();
        j.edtEmbarcador.Text = embarcadorTransf_->text();
        j.Memo1.SetText(memo_->toPlainText());
        j.edObsGeral.Text = obsGeral_->text();
    };
    // The stand-alone documents: the products typed for them and the edits
    // of this window in the stand-alone window's boxes.
    auto ajustaAvulso = [&](certificado::TF_CertificadoInspecaoAvulsa& j) {
        j.Edit8.Text = notas_->text();
        j.Edit9.Text = serie_->text();
        j.Edit10.Text = grau1_->text();
        j.Edit11.Text = grau2_->text();
        j.Edit12.Text = pontoEmbarque_->text();
        j.Edit13.Text = remetente_->text();
        j.Edit2.Text = consignatario_->text();
        j.Edit14.Text = origem_->text();
        j.Edit15.Text = embarcador_->text();
        j.Edit3.Text = transporte_->text();
        j.Edit4.Text = destino_->text();
        j.Edit5.Text = horaLacre_->text();
        j.Edit6.Text = lacre_->text();
        j.Edit7.Text = QStringLiteral("%1").arg(vias_->value(), 2, 10, QLatin1Char('0'));
        j.Memo1.SetText(memo_->toPlainText());
    };
    const int empresa = avulso ? 1 : empresaDoPedido(*conn_, pedidos.first());
    const ResultadoCertificado r =
        avulso ? imprimeCertificadoAvulso(lib_, exportacao_, conn_, empresa, saida, ajustaAvulso)
               : imprimeCertificado(lib_, exportacao_, conn_, {pedidos, empresa, numero_->value()}, saida, ajusta);
    if (!r.erro.isEmpty()) {
        situacao_->setText(QStringLiteral("%1: erro").arg(exportacao_));
        if (r.erro != QLatin1String("Operação cancelada.")) QMessageBox::critical(this, windowTitle(), r.erro);
        return;
    }
    paginas_->setPlainText(r.texto);
    // Show the page from its first printed line.
    const QStringList linhas = r.texto.split(u'\n');
    int primeira = 0;
    while (primeira < linhas.size() && linhas[primeira].trimmed().isEmpty()) ++primeira;
    QTextCursor cursor(paginas_->document()->findBlockByNumber(std::min(primeira, int(linhas.size()) - 1)));
    paginas_->moveCursor(QTextCursor::End);
    paginas_->setTextCursor(cursor);
    paginas_->ensureCursorVisible();
    if (saida.visualizacao()) {
        situacao_->setText(QStringLiteral("Visualização do documento %1: nada foi impresso e nenhum lote foi marcado.")
                               .arg(numero_->value()));
        if (!r.avisos.isEmpty()) situacao_->setText(situacao_->text() + QStringLiteral(" Avisos do relatório: %1").arg(resumoAvisos(r.avisos)));
        return;
    }
    QString texto = QStringLiteral("Documento %1 impresso").arg(numero_->value());
    if (!saida.arquivo.isEmpty()) texto += QStringLiteral(" em %1").arg(saida.arquivo);
    else texto += QStringLiteral(" na fila da impressora matricial");
    if (!r.avisos.isEmpty()) texto += QStringLiteral(". Avisos do relatório: %1").arg(resumoAvisos(r.avisos));
    situacao_->setText(texto);
    numero_->setValue(numero_->value() + 1);
}

}  // namespace erphost
