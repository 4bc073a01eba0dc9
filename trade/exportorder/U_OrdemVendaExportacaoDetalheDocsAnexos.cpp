/*
 * Edits one attachment of an order: the file's name, an observation and the file's bytes. Picking
 * a file puts its name in the record, saves the record, returns it to edit, and then sends the
 * bytes in a separate statement addressed by the order and attachment keys. The path comes from
 * EscolheArquivo, a replaceable function that the constructor points at the real dialog.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoDetalheDocsAnexos.h"

#include "rtl/Exception.h"
#include "trade/exportorder/regras/ProdutosRegras.h"
#include "vcl/Application.h"

#include <QFile>
#include "vcl/FileDialog.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoDetalheDocsAnexos::TF_OrdemVendaExportacaoDetalheDocsAnexos(vcl::Component* owner,
                                                                                   db::DataSource& docsAnexos)
    : fw::TF_DetailGrid5(owner, u"F_OrdemVendaExportacaoDetalheDocsAnexos"_s)
{
    using T = TF_OrdemVendaExportacaoDetalheDocsAnexos;
    vcl::FormBuilder b(this);
    b.form().caption(u"Documentos Anexos"_s).onShow(&T::FormShow);
    resize(520, 260);
    auto* g = new QGridLayout;
    ClientLayout()->addLayout(g, 1);
    g->addWidget(new QLabel(u"Nome Arquivo"_s, this), 0, 0);
    // Read-only because the name is taken from the chosen file.
    b.add(VCL_M(edtNomeArquivo), this).field(docsAnexos, u"NOME_ARQUIVO"_s).at(g, 0, 1).readOnly();
    b.add(VCL_M(btnAnexarDocumento), this).caption(u"Anexar Documento"_s).at(g, 0, 2).onClick(&T::btnAnexarDocumentoClick);
    g->addWidget(new QLabel(u"Observação"_s, this), 1, 0, Qt::AlignTop);
    b.add(VCL_M(memObservacao), this).field(docsAnexos, u"OBSERVACAO"_s).at(g, 1, 1, 1, 2)
        .maxLength(500);
    FirstTabField = memObservacao;
    b.on(EscolheArquivo, &T::EscolheArquivoDoDisco);
}

QString TF_OrdemVendaExportacaoDetalheDocsAnexos::EscolheArquivoDoDisco()
{
    return vcl::FileDialog::getOpenFileName(this, QString(), QString(), u"Todos os Arquivos (*.*)"_s);
}

void TF_OrdemVendaExportacaoDetalheDocsAnexos::FormShow(vcl::Component* Sender)
{
    fw::TF_DetailGrid5::FormShow(Sender);
    // Depends on the state the record is in when shown: an existing attachment opens with the
    // button off, and so does a form with no MainTable.
    btnAnexarDocumento->SetEnabled(MainTable && MainTable->State() == db::DataSetState::Insert);
}

void TF_OrdemVendaExportacaoDetalheDocsAnexos::btnAnexarDocumentoClick(vcl::Component*)
{
    if (!btnAnexarDocumento->Enabled() || !MainTable) return;
    const QString arquivo = EscolheArquivo();
    if (arquivo.isEmpty()) return;
    // A missing file and one that can't be opened give the same message. Abort then ends the click
    // before the record has been touched.
    if (!QFileInfo::exists(arquivo)) {
        application()->MessageDlg(kArquivoNaoEncontrado, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        application()->MessageDlg(kArquivoNaoEncontrado, vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // The whole file is held in memory, and is read before the record changes.
    const QByteArray conteudo = f.readAll();
    db::Query& d = *MainTable;
    // Only the last part of the path is kept: "C:/docs/fatura.pdf" is stored as "fatura.pdf".
    d.FieldByName(u"NOME_ARQUIVO"_s).setValue(QFileInfo(arquivo).fileName());
    // The record is saved before the bytes are sent, since the statement below identifies it by
    // its keys. Altera puts it back in edit so the observation can still be changed.
    Grava();
    Altera();
    try {
        db::Query q(d.database());
        q.SQL().setText(Sql(u"qryInserirAnexo"_s).texto());
        q.ParamByName(u"ANEXO"_s).setValue(rtl::Variant::fromBytes(conteudo));
        q.ParamByName(u"ID_ORDEM_VENDA"_s).setValue(d.FieldByName(u"ID_ORDEM_VENDA"_s).Value());
        q.ParamByName(u"ID_ORDEM_VENDA_DOCUMENTO_ANEXO"_s).setValue(d.FieldByName(u"ID_ORDEM_VENDA_DOCUMENTO_ANEXO"_s).Value());
        q.ExecSQL();
    } catch (const rtl::EAbort&) {
        // A silent abort passes through without a message; other errors are shown and end here.
        throw;
    } catch (const std::exception& e) {
        application()->MessageDlg(kErroAnexarDocumento + QString::fromUtf8(e.what()), vcl::mtError, vcl::mbOK);
    }
    btnAnexarDocumento->SetEnabled(false);
}

}  // namespace ov
