#pragma once
// A list window and its record editor over the fixture table ZORPA.CP_CONTA,
// built the way the finance windows build theirs on the older bases. The
// editor's commit hook writes a row of ZORPA.CP_CONTA_LOG in the same
// transaction (or fails, when told to).

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/U_Biblioteca.h"
#include "framework/legacy/C_DetailGrid2.h"
#include "framework/legacy/C_EntryGrid2.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

struct TF_EditorConta : fw::TF_DetailGrid2 {
    TF_EditorConta(vcl::Component* owner, db::Query* lista)
        : fw::TF_DetailGrid2(owner, u"F_EditorConta"_s), Q_Log(fw::Sessao(), u"Data_Base"_s)
    {
        using T = TF_EditorConta;
        vcl::FormBuilder b(this);
        b.form().caption(u"Conta"_s).onCreate(&T::FormCreate);
        b.source(VCL_M(DS_Conta), *lista);
        b.add(VCL_M(DBEditID), this).field(DS_Conta, u"ID"_s).in(ClientLayout());
        b.add(VCL_M(DBEditNome), this).field(DS_Conta, u"NOME"_s).in(ClientLayout());
        b.add(VCL_M(DBEditValor), this).field(DS_Conta, u"VALOR"_s).in(ClientLayout());
        b.add(VCL_M(Observacao), this).in(ClientLayout());
        // A detail grid, as editors with items have.
        b.add(VCL_M(DBGridItens), this, vcl::GridKind::Grid).source(DS_Conta).in(ClientLayout());
        b.query(VCL_M(Q_Log)).sql({u"INSERT INTO ZORPA.CP_CONTA_LOG (ID, EXCLUIU) VALUES (:ID, :EXCLUIU)"_s});
    }

    void FormCreate(vcl::Component* Sender)
    {
        fw::TF_DetailGrid2::FormCreate(Sender);
        FirstTabField = DBEditNome;
        // The hook reaches its window through a global, as it is not bound to one.
        OnCommit = vcl::handler(this, &TF_EditorConta::Registra);
    }

    void Novo() override
    {
        fw::TF_DetailGrid2::Novo();
        MainTable->FieldByName(u"ID"_s).setAsInteger(proximoId++);
    }

    void Grava() override
    {
        // The focused edit's text first, as the check reads the field.
        MainTable->UpdateRecord();
        if (MainTable->FieldByName(u"NOME"_s).AsString().isEmpty()) {
            application()->MessageDlg(u"ATENÇÃO! Nome não informado. Por favor verifique!"_s,
                                      vcl::mtWarning, vcl::mbOK);
            rtl::Abort();
        }
        fw::TF_DetailGrid2::Grava();
    }

    void Registra(bool excluindo)
    {
        ++ganchos;
        Q_Log.ParamByName(u"ID"_s).setAsInteger(MainTable->FieldByName(u"ID"_s).AsInteger());
        Q_Log.ParamByName(u"EXCLUIU"_s).setAsInteger(excluindo ? 1 : 0);
        Q_Log.ExecSQL();
        if (falhaGancho) throw rtl::Exception(u"falha no gancho"_s);
    }

    db::DataSource DS_Conta;
    db::Query Q_Log;
    vcl::DBEdit* DBEditID;
    vcl::DBEdit* DBEditNome;
    vcl::DBEdit* DBEditValor;
    vcl::Memo* Observacao;
    vcl::DBGrid* DBGridItens;
    int proximoId = 10;
    int ganchos = 0;
    bool falhaGancho = false;
};

struct TF_ListaConta : fw::TF_EntryGrid2 {
    explicit TF_ListaConta(vcl::Component* owner)
        : fw::TF_EntryGrid2(owner, u"F_ListaConta"_s), Q_Conta(fw::Sessao(), u"Data_Base"_s)
    {
        using T = TF_ListaConta;
        vcl::FormBuilder b(this);
        b.form().caption(u"Contas"_s).onCreate(&T::FormCreate);
        b.query(VCL_M(Q_Conta))
            .sql({u"SELECT ID, NOME, VALOR, DATA"_s, u"  FROM ZORPA.CP_CONTA"_s,
                  u" WHERE ID >= :MINIMO"_s})
            .with([](db::Query& q) { q.ParamByName(u"MINIMO"_s).setAsInteger(0); })
            .cachedUpdates()
            .updateObject(VCL_M(UPD_Conta))
            .insertSql({u"INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)"_s})
            .modifySql({u"UPDATE ZORPA.CP_CONTA SET NOME = :NOME, VALOR = :VALOR, DATA = :DATA WHERE ID = :OLD_ID"_s})
            .deleteSql({u"DELETE ZORPA.CP_CONTA WHERE ID = :OLD_ID"_s});
        b.source(VCL_M(DS_Conta), Q_Conta);
        b.add(VCL_M(DBGrid1), this, vcl::GridKind::Grid).source(DS_Conta).in(ClientLayout())
            .onTitleClick(&T::OnCliqueTitulo);
        b.add(VCL_M(EditBusca), this).in(ClientLayout());
        B_Novo->OnClick = vcl::handler(this, &T::B_NovoClick);
        B_Altera->OnClick = vcl::handler(this, &T::B_AlteraClick);
        B_Exclui->OnClick = vcl::handler(this, &T::B_ExcluiClick);
    }

    void FormCreate(vcl::Component* Sender)
    {
        fw::TF_EntryGrid2::FormCreate(Sender);
        MainTable = &Q_Conta;
        Grid = DBGrid1;
        editor = vcl::createForm<TF_EditorConta>(this, &Q_Conta);
    }
    void B_NovoClick(vcl::Component*) { editor->NovoRegistro(&Q_Conta); }
    void B_AlteraClick(vcl::Component* Sender)
    {
        fw::TF_EntryGrid2::B_AlteraClick(Sender);
        editor->AlteraRegistro(&Q_Conta);
        AtualizaValueFields(u"ID"_s);
    }
    void B_ExcluiClick(vcl::Component* Sender)
    {
        fw::TF_EntryGrid2::B_ExcluiClick(Sender);
        editor->ExcluiRegistro(&Q_Conta);
    }

    db::Query Q_Conta;
    db::UpdateSQL UPD_Conta;
    db::DataSource DS_Conta;
    vcl::DBGrid* DBGrid1;
    vcl::Edit* EditBusca;
    TF_EditorConta* editor = nullptr;
};
