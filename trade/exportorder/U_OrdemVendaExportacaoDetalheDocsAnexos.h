#pragma once
// One attached document of an export order: any file stored in the database
// with an observation. The file goes in only while the attachment is new, so
// a stored attachment's file is never replaced.

#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"

#include <functional>

namespace ov {

class TF_OrdemVendaExportacaoDetalheDocsAnexos : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoDetalheDocsAnexos(vcl::Component* owner, db::DataSource& docsAnexos);

    vcl::DBEdit* edtNomeArquivo;
    vcl::DBMemo* memObservacao;
    vcl::SpeedButton* btnAnexarDocumento;
    // The file dialog (a test answers it): the chosen path, empty when cancelled.
    std::function<QString()> EscolheArquivo;
    QString EscolheArquivoDoDisco();

    void FormShow(vcl::Component* Sender);
    void btnAnexarDocumentoClick(vcl::Component* Sender);
};

}  // namespace ov
