/*
 * Declares two pairs of forms, each a list and the editor for its records. The editor's
 * constructor takes the list's data source and binds its fields to it, so both show the same
 * current record and the editor holds no copy of the data. The lists create their editors in
 * FormCreate; until then the editor pointers are null.
 */
#pragma once
// The small catalogues of the export order window: standard bank observation
// texts per bank and standard requirement texts, each a list with its record
// editor.

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QPointer>

namespace ov {

class TF_OrdemVendaExportacaoObservacaoBancoDetalhe : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaExportacaoObservacaoBancoDetalhe(vcl::Component* owner, db::DataSource& lista);

    vcl::DBEdit* edtCodigoBanco;
    vcl::SpeedButton* b_banco;
    vcl::DBText* txtNomeBanco;
    vcl::DBMemo* memObservacao;

    // Fills in the bank name from the code; b_bancoClick calls it too after a pick.
    void edtCodigoBancoExit(vcl::Component* Sender);
    void b_bancoClick(vcl::Component* Sender);
    void edtCodigoBancoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift);
};

class TF_OrdemVendaExportacaoObservacaoBanco : public fw::TF_EntryGrid5 {
public:
    explicit TF_OrdemVendaExportacaoObservacaoBanco(vcl::Component* owner);

    vcl::DBGrid* grdObservacao;
    // A guarded pointer because the application owns the editor and may destroy it before this
    // list does its own release.
    QPointer<TF_OrdemVendaExportacaoObservacaoBancoDetalhe> F_OrdemVendaExportacaoObservacaoBancoDetalhe;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void FormDestroy(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void MainTableNewRecord(db::DataSet& DataSet);
};

class TF_OrdemVendaDetalheExigenciaDetalhe : public fw::TF_DetailGrid5 {
public:
    TF_OrdemVendaDetalheExigenciaDetalhe(vcl::Component* owner, db::DataSource& lista);

    vcl::DBEdit* edtCodigo;
    vcl::DBMemo* memObservacao;
};

class TF_OrdemVendaDetalheExigencia : public fw::TF_EntryGrid5 {
public:
    explicit TF_OrdemVendaDetalheExigencia(vcl::Component* owner);

    vcl::DBGrid* grdExigencia;
    // A plain pointer is enough: the list owns this editor, so it lives as long as the list.
    TF_OrdemVendaDetalheExigenciaDetalhe* F_OrdemVendaDetalheExigenciaDetalhe = nullptr;

    void FormCreate(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
    void MainTableNewRecord(db::DataSet& DataSet);
};

}  // namespace ov
