/*
 * Builds the certificate form and turns one click on the print button into one call of the export.
 * The constructor fills the order table and sets which controls apply to this export; imprime then
 * validates the input, settles the output target, and hands over a callback that copies the form
 * into the window object the export reads. Two kinds of document share the form: those printed for
 * selected orders and the stand-alone ones, which need no order. The result comes back as text,
 * warnings and an error, and only a real print advances the document number.
 */
#include "JanelaCertificado.h"

#include "Certificado.h"
#include "HostLibrary.h"
#include "PainelSaida.h"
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

using namespace Qt::StringLiterals;

namespace erphost {

JanelaCertificado::JanelaCertificado(HostLibrary& lib, std::shared_ptr<db::Connection> conn, QString exportacao, QWidget* parent)
    : QDialog(parent), lib_(lib), conn_(std::move(conn)), exportacao_(std::move(exportacao))
{
    setWindowTitle(u"Certificado de Inspeção - %1"_s.arg(exportacao_));
    auto* raiz = new QVBoxLayout(this);

    auto* cima = new QHBoxLayout;
    auto* caixaPedidos = new QGroupBox(u"Pedidos da carga"_s, this);
    auto* lp = new QVBoxLayout(caixaPedidos);
    pedidos_ = new QTableWidget(0, 4, caixaPedidos);
    pedidos_->setHorizontalHeaderLabels({u"Pedido"_s, u"Empresa"_s, u"Consignatário"_s,
                                         u"Destino"_s});
    pedidos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pedidos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pedidos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pedidos_->verticalHeader()->hide();
    pedidos_->horizontalHeader()->setStretchLastSection(true);
    {
        db::Session sessao;
        db::Database base(&sessao, u"HOST"_s);
        base.adopt(conn_);
        // The orders are read once, while the window is built; orders that become available later
        // appear only when the window is opened again.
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
    // Preselects the first order so that a print can start at once; the stand-alone documents
    // clear this selection further down.
    if (pedidos_->rowCount() > 0) pedidos_->selectRow(0);
    lp->addWidget(pedidos_);
    cima->addWidget(caixaPedidos, 3);

    auto* caixaDoc = new QGroupBox(u"Documentos"_s, this);
    auto* ld = new QVBoxLayout(caixaDoc);
    const QString nomes[3] = {u"Guia de Trânsito"_s, u"Certificado Sanitário"_s,
                              u"Certificado Adicional"_s};
    for (int i = 0; i < 3; ++i) {
        documentos_[i] = new QRadioButton(nomes[i], caixaDoc);
        ld->addWidget(documentos_[i]);
    }
    // The export's name picks the initial document: with "guia" anywhere in it, in upper or lower
    // case, index 0 is checked, otherwise index 1. The user can still change it.
    const bool guia = exportacao_.contains(QLatin1String("guia"), Qt::CaseInsensitive);
    documentos_[guia ? 0 : 1]->setChecked(true);
    ld->addStretch(1);
    cima->addWidget(caixaDoc, 1);
    raiz->addLayout(cima, 2);

    auto* abas = new QTabWidget(this);
    auto* dados = new QWidget(abas);
    auto* grade = new QGridLayout(dados);
    // Places a label and its field as a pair, so each logical column takes two grid columns:
    // linha(2, 1, ...) puts the label in grid column 2 and the field in column 3. The buddy makes
    // the label's & shortcut move the focus to the field.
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
    grau1_ = new QLineEdit(u"0"_s, dados);
    grau2_ = new QLineEdit(u"GRAUS"_s, dados);
    vias_ = new QSpinBox(dados);
    vias_->setRange(0, 99);
    notas_ = new QLineEdit(dados);
    consignatario_ = new QLineEdit(dados);
    destino_ = new QLineEdit(dados);
    embarcador_ = new QLineEdit(dados);
    remetente_ = new QLineEdit(dados);
    emissao_ = new QLineEdit(dados);
    emissao_->setPlaceholderText(u"dd/mm/aaaa"_s);
    horaLacre_ = new QLineEdit(dados);
    horaLacre_->setPlaceholderText(u"hh:mm"_s);
    sif_ = new QLineEdit(dados);
    linha(0, 0, u"&Número:"_s, numero_);
    linha(0, 1, u"&Série:"_s, serie_);
    linha(0, 2, u"&Vias:"_s, vias_);
    linha(1, 0, u"&Graus:"_s, grau1_);
    linha(1, 1, u"Unidade:"_s, grau2_);
    linha(1, 2, u"SI&F:"_s, sif_);
    linha(2, 0, u"N&otas:"_s, notas_);
    linha(2, 1, u"Data &Emissão:"_s, emissao_);
    linha(2, 2, u"&Hora Lacre:"_s, horaLacre_);
    linha(3, 0, u"&Consignatário:"_s, consignatario_);
    linha(3, 1, u"&Destino:"_s, destino_);
    linha(4, 0, u"Em&barcador:"_s, embarcador_);
    linha(4, 1, u"&Remetente:"_s, remetente_);
    // Typed on the stand-alone documents only.
    transporte_ = new QLineEdit(u"PLACA: "_s, dados);
    lacre_ = new QLineEdit(dados);
    linha(3, 2, u"Meio de &Transporte:"_s, transporte_);
    linha(4, 2, u"Nº do &Lacre:"_s, lacre_);
    // imprime asks the same question again, so both places must agree on whether an order is
    // required.
    const bool avulso = certificado::ImprimeEmJanelaAvulsa(exportacao_);
    transporte_->setEnabled(avulso);
    lacre_->setEnabled(avulso);
    if (avulso) {
        pedidos_->clearSelection();
        pedidos_->setEnabled(false);
    }
    validade_ = new QCheckBox(u"Imprime Data de Validade"_s, dados);
    transferencia_ = new QCheckBox(u"Com Desdobramento de Transferência"_s, dados);
    // Read by the plants' guides that have a second form: on the others it is off.
    layoutAlternativo_ = new QCheckBox(u"Layout alternati&vo (12 linhas de produtos)"_s, dados);
    layoutAlternativo_->setObjectName(u"bLayoutAlternativo"_s);
    layoutAlternativo_->setEnabled(certificado::UsaLayoutAlternativo(exportacao_));
    grade->addWidget(validade_, 5, 0, 1, 2);
    grade->addWidget(transferencia_, 5, 2, 1, 2);
    grade->addWidget(layoutAlternativo_, 5, 4, 1, 2);
    memo_ = new QPlainTextEdit(dados);
    // Tab moves on to the next field instead of typing a tab character into the text.
    memo_->setTabChangesFocus(true);
    memo_->setMaximumHeight(70);
    grade->addWidget(new QLabel(u"Observações Corpo:"_s, dados), 6, 0);
    grade->addWidget(memo_, 6, 1, 1, 5);
    obsGeral_ = new QLineEdit(dados);
    obsGeral_->setObjectName(u"edObsGeral"_s);
    auto* rotuloObsGeral = new QLabel(u"Observação Gera&l:"_s, dados);
    rotuloObsGeral->setBuddy(obsGeral_);
    grade->addWidget(rotuloObsGeral, 7, 0);
    grade->addWidget(obsGeral_, 7, 1, 1, 5);
    abas->addTab(dados, u"Dados do Documento"_s);

    auto* transf = new QWidget(abas);
    auto* ft = new QFormLayout(transf);
    pontoEmbarque_ = new QLineEdit(transf);
    marca_ = new QLineEdit(transf);
    origem_ = new QLineEdit(transf);
    remetenteTransf_ = new QLineEdit(transf);
    embarcadorTransf_ = new QLineEdit(transf);
    ft->addRow(u"Ponto de Embarque:"_s, pontoEmbarque_);
    ft->addRow(u"Marca:"_s, marca_);
    ft->addRow(u"Estabelecimento de Origem:"_s, origem_);
    ft->addRow(u"Remetente:"_s, remetenteTransf_);
    ft->addRow(u"Embarcador:"_s, embarcadorTransf_);
    abas->addTab(transf, u"Desdobramento de Transferência"_s);
    raiz->addWidget(abas);

    // The order of these entries is a contract: the handler below and imprime test the index, with
    // 0 for the preview, 1 for PDF, 2 for text and 3 for the queue. Inserting an entry means
    // changing those tests as well.
    const PainelSaida painel = montaPainelSaida(
        this, raiz, {u"Visualizar"_s, u"Arquivo PDF"_s, u"Arquivo texto"_s, u"Impressora matricial (fila)"_s});
    saida_ = painel.saida;
    arquivo_ = painel.arquivo;
    imprimir_ = painel.imprimir;
    paginas_ = painel.paginas;
    // Relative to the current directory, and built from the number at the moment of the call: with
    // number 7 and "pdf" the name ends in _7.pdf. It is called only when the output choice
    // changes, so editing the number afterwards leaves the path as it was.
    auto nomeArquivo = [this](const QString& extensao) {
        return QDir(u"out/certificados"_s).absoluteFilePath(u"%1_%2.%3"_s.arg(exportacao_).arg(numero_->value()).arg(extensao));
    };
    connect(saida_, &QComboBox::currentIndexChanged, this, [this, nomeArquivo](int i) {
        arquivo_->setEnabled(i == 1 || i == 2);
        arquivo_->setText(i == 1 ? nomeArquivo(u"pdf"_s) : i == 2 ? nomeArquivo(u"txt"_s) : QString());
    });
    // Two lines high whatever it says, so that a longer message never moves
    // the form above it; the whole text is its tooltip.
    situacao_ = new QLabel(this);
    situacao_->setWordWrap(true);
    situacao_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two text lines, the label's margin above and below, and 2 spare pixels: a line spacing of 16
    // with no margin gives 34.
    situacao_->setFixedHeight(2 * situacao_->fontMetrics().lineSpacing() + 2 * situacao_->margin() + 2);
    raiz->addWidget(situacao_);
    mostraSituacao(u"Escolha os pedidos e clique em Imprimir."_s);

    pedidos_->setObjectName(u"pedidos"_s);
    memo_->setObjectName(u"Memo1"_s);
    situacao_->setObjectName(u"situacao"_s);
    numero_->setObjectName(u"numero"_s);
    transporte_->setObjectName(u"Edit3"_s);
    lacre_->setObjectName(u"Edit6"_s);
    connect(imprimir_, &QPushButton::clicked, this, [this] { imprime(); });
    resize(1000, 780);
}

namespace {

// The first warnings and how many more: a form printed beyond its page
// repeats one warning per line, and the window must stay on the screen.
QString resumoAvisos(const QStringList& avisos)
{
    // Five warnings a to e become "a; b; c (e mais 2)"; three or fewer are listed without the
    // suffix, and an empty list gives an empty text.
    QString texto = avisos.mid(0, 3).join(u"; "_s);
    if (avisos.size() > 3) texto += u" (e mais %1)"_s.arg(avisos.size() - 3);
    return texto;
}

}  // namespace

void JanelaCertificado::mostraSituacao(const QString& texto)
{
    situacao_->setText(texto);
    situacao_->setToolTip(texto);
}

void JanelaCertificado::imprime()
{
    const bool avulso = certificado::ImprimeEmJanelaAvulsa(exportacao_);
    QList<int> pedidos;
    for (const QModelIndex& i : pedidos_->selectionModel()->selectedRows())
        pedidos << pedidos_->item(i.row(), 0)->text().toInt();
    // Selected rows need not come in order number order. Sorting makes the list independent of how
    // the user clicked, and makes first() below the lowest order number.
    std::sort(pedidos.begin(), pedidos.end());
    if (pedidos.isEmpty() && !avulso) {
        QMessageBox::warning(this, windowTitle(), u"Escolha ao menos um pedido."_s);
        return;
    }
    // Stays 0 when the field is blank, which is accepted; only text that does not parse as a date
    // stops the print.
    rtl::TDateTime emissao = 0;
    if (!emissao_->text().trimmed().isEmpty() && !rtl::TryStrToDate(emissao_->text().trimmed(), emissao)) {
        QMessageBox::warning(this, windowTitle(), u"Data de emissão inválida: %1"_s.arg(emissao_->text()));
        return;
    }
    DadosDocumento dados;
    dados.serie = serie_->text();
    dados.vias = vias_->value();
    dados.grau1 = grau1_->text();
    dados.grau2 = grau2_->text();
    dados.horaLacre = horaLacre_->text();
    dados.observacao = memo_->toPlainText();
    // A disabled box counts as off, so an export without the second form is not asked for it.
    dados.layoutAlternativo = layoutAlternativo_->isEnabled() && layoutAlternativo_->isChecked();
    // Checked before the output part below, so that a rejected form creates no folder and asks no
    // question about a file.
    if (!horaLacreValida(dados)) {
        QMessageBox::warning(this, windowTitle(), u"Hora do lacre inválida: %1"_s.arg(horaLacre_->text()));
        return;
    }
    SaidaCertificado saida;
    // Index 0 sets neither the queue nor a file, which leaves the preview; indexes 1 and 2 set the
    // file.
    saida.fila = saida_->currentIndex() == 3;
    if (saida_->currentIndex() == 1 || saida_->currentIndex() == 2) {
        saida.arquivo = arquivo_->text().trimmed();
        if (saida.arquivo.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), u"Informe o arquivo de saída."_s);
            return;
        }
        QDir().mkpath(QFileInfo(saida.arquivo).absolutePath());
        if (QFileInfo::exists(saida.arquivo)) {
            // The default button is No, so pressing Enter by habit keeps the existing file.
            // sobrescreve is set only after an explicit Yes, and a refusal ends the print before
            // the export is called.
            if (QMessageBox::question(this, windowTitle(),
                                      u"O arquivo %1 já existe. Deseja substituí-lo?"_s.arg(saida.arquivo),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
                mostraSituacao(u"Nada foi impresso: o arquivo %1 já existe."_s.arg(saida.arquivo));
                return;
            }
            saida.sobrescreve = true;
        }
    }
    // What the user chose and typed goes into the window the routine reads.
    auto ajusta = [&](certificado::TF_CertificadoInspecao& j) {
        // The position of the checked button is the value passed on, so the order of documentos_
        // must match the item order that the routines expect. The callback captures local
        // variables by reference and may therefore run only while imprime is still active.
        for (int i = 0; i < 3; ++i)
            if (documentos_[i]->isChecked()) j.DevudeRadioGroup1.ItemIndex = i;
        aplicaDados(dados, j);
        j.edit_notas.Text = notas_->text();
        j.edit_consignatario.Text = consignatario_->text();
        j.edit_destino.Text = destino_->text();
        j.edit_embarcador.Text = embarcador_->text();
        j.edit_remetente.Text = remetente_->text();
        j.edit_data_emissao.Date = emissao;
        j.EdtSIF.Text = sif_->text();
        j.CheckBox1.Checked = validade_->isChecked();
        j.CheckBox2.Checked = transferencia_->isChecked();
        j.edtPontoEmbarque.Text = pontoEmbarque_->text();
        j.edtMarca.Text = marca_->text();
        j.edtEstabelecimentoOrigem.Text = origem_->text();
        j.edtRemetente.Text = remetenteTransf_->text();
        j.edtEmbarcador.Text = embarcadorTransf_->text();
        j.edObsGeral.Text = obsGeral_->text();
    };
    // The stand-alone documents: the products typed for them and the edits
    // of this window in the stand-alone window's boxes.
    auto ajustaAvulso = [&](certificado::TF_CertificadoInspecaoAvulsa& j) {
        // Shares aplicaDados with the other callback, but the remaining fields go to numbered
        // boxes: the shipping point goes to Edit12, for example, and the seal to Edit6. The issue
        // date, SIF, general remark and the validity and transfer boxes are not copied here, so
        // they have no effect on these documents through this callback.
        aplicaDados(dados, j);
        j.Edit8.Text = notas_->text();
        j.Edit12.Text = pontoEmbarque_->text();
        j.Edit13.Text = remetente_->text();
        j.Edit2.Text = consignatario_->text();
        j.Edit14.Text = origem_->text();
        j.Edit15.Text = embarcador_->text();
        j.Edit3.Text = transporte_->text();
        j.Edit4.Text = destino_->text();
        j.Edit6.Text = lacre_->text();
    };
    // A stand-alone document has no order to take the company from and uses 1. Otherwise the
    // lowest selected order decides for the whole print: with 120 and 98 selected, the company of
    // 98 is used.
    const int empresa = avulso ? 1 : empresaDoPedido(*conn_, pedidos.first());
    const ResultadoCertificado r =
        avulso ? imprimeCertificadoAvulso(lib_, exportacao_, conn_, empresa, saida, ajustaAvulso)
               : imprimeCertificado(lib_, exportacao_, conn_, {pedidos, empresa, numero_->value()}, saida, ajusta);
    // An empty erro means success. Cancelling also arrives as an error text, recognised by exact
    // comparison, and gets no message box because the user caused it. On this path the document
    // number and the pages already shown stay as they are.
    if (!r.erro.isEmpty()) {
        mostraSituacao(u"%1: erro"_s.arg(exportacao_));
        if (r.erro != QLatin1String("Operação cancelada.")) QMessageBox::critical(this, windowTitle(), r.erro);
        return;
    }
    paginas_->setPlainText(r.texto);
    // Show the page from its first printed line.
    const QStringList linhas = r.texto.split(u'\n');
    int primeira = 0;
    while (primeira < linhas.size() && linhas[primeira].trimmed().isEmpty()) ++primeira;
    // When all lines are blank, the loop ends one past the last: 3 blank lines give primeira 3,
    // and min brings it back to block 2. Splitting an empty text still yields one line, so the
    // index never falls below 0.
    QTextCursor cursor(paginas_->document()->findBlockByNumber(std::min(primeira, int(linhas.size()) - 1)));
    // Going to the end first makes the view scroll upwards to the target line, which then lands at
    // the top of the visible area rather than at its bottom.
    paginas_->moveCursor(QTextCursor::End);
    paginas_->setTextCursor(cursor);
    paginas_->ensureCursorVisible();
    // Returns before the number is advanced, so the document can be printed afterwards under the
    // number seen in the preview.
    if (saida.visualizacao()) {
        mostraSituacao(u"Visualização do documento %1: nada foi impresso e nenhum lote foi marcado."_s
                               .arg(numero_->value()));
        if (!r.avisos.isEmpty()) mostraSituacao(situacao_->text() + u" Avisos do relatório: %1"_s.arg(resumoAvisos(r.avisos)));
        return;
    }
    QString texto = u"Documento %1 impresso"_s.arg(numero_->value());
    if (!saida.arquivo.isEmpty()) texto += u" em %1"_s.arg(saida.arquivo);
    else texto += u" na fila da impressora matricial"_s;
    if (!r.avisos.isEmpty()) texto += u". Avisos do relatório: %1"_s.arg(resumoAvisos(r.avisos));
    mostraSituacao(texto);
    // The next document gets the next number without typing. The spin box clamps at its upper
    // limit, so 999999999 stays there.
    numero_->setValue(numero_->value() + 1);
}

}  // namespace erphost
