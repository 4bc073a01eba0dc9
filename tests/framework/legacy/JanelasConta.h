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
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QVBoxLayout>

struct TF_EditorConta : fw::TF_DetailGrid2 {
    TF_EditorConta(vcl::Component* owner, db::Query* lista)
        : fw::TF_DetailGrid2(owner, QStringLiteral("F_EditorConta")), Q_Log(fw::Sessao(), QStringLiteral("Data_Base"))
    {
        SetCaption(QStringLiteral("Conta"));
        DS_Conta.setDataSet(lista);
        auto campo = [this](const QString& nome, const QString& field) {
            auto* e = new vcl::DBEdit(this, nome);
            e->SetDataSource(&DS_Conta);
            e->SetDataField(field);
            ClientLayout()->addWidget(e);
            return e;
        };
        DBEditID = campo(QStringLiteral("DBEditID"), QStringLiteral("ID"));
        DBEditNome = campo(QStringLiteral("DBEditNome"), QStringLiteral("NOME"));
        DBEditValor = campo(QStringLiteral("DBEditValor"), QStringLiteral("VALOR"));
        Observacao = new vcl::Memo(this, QStringLiteral("Observacao"));
        ClientLayout()->addWidget(Observacao);
        // A detail grid, as editors with items have.
        DBGridItens = new vcl::DBGrid(this, QStringLiteral("DBGridItens"));
        DBGridItens->SetDataSource(&DS_Conta);
        ClientLayout()->addWidget(DBGridItens);
        Q_Log.SQL().setText(QStringLiteral("INSERT INTO ZORPA.CP_CONTA_LOG (ID, EXCLUIU) VALUES (:ID, :EXCLUIU)"));
        OnCreate = [this](vcl::Component* s) {
            FormCreate(s);
            FirstTabField = DBEditNome;
            // The hook reaches its window through a global, as it is not bound to one.
            OnCommit = [this](bool excluindo) { Registra(excluindo); };
        };
    }

    void Novo() override
    {
        fw::TF_DetailGrid2::Novo();
        MainTable->FieldByName(QStringLiteral("ID")).setAsInteger(proximoId++);
    }

    void Grava() override
    {
        // The focused edit's text first, as the check reads the field.
        MainTable->UpdateRecord();
        if (MainTable->FieldByName(QStringLiteral("NOME")).AsString().isEmpty()) {
            application()->MessageDlg(QStringLiteral("ATENÇÃO! Nome não informado. Por favor verifique!"),
                                      vcl::mtWarning, vcl::mbOK);
            rtl::Abort();
        }
        fw::TF_DetailGrid2::Grava();
    }

    void Registra(bool excluindo)
    {
        ++ganchos;
        Q_Log.ParamByName(QStringLiteral("ID")).setAsInteger(MainTable->FieldByName(QStringLiteral("ID")).AsInteger());
        Q_Log.ParamByName(QStringLiteral("EXCLUIU")).setAsInteger(excluindo ? 1 : 0);
        Q_Log.ExecSQL();
        if (falhaGancho) throw rtl::Exception(QStringLiteral("falha no gancho"));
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
        : fw::TF_EntryGrid2(owner, QStringLiteral("F_ListaConta")), Q_Conta(fw::Sessao(), QStringLiteral("Data_Base"))
    {
        SetCaption(QStringLiteral("Contas"));
        Q_Conta.setName(QStringLiteral("Q_Conta"));
        Q_Conta.setOwner(this);
        Q_Conta.SQL().setLines({QStringLiteral("SELECT ID, NOME, VALOR, DATA"), QStringLiteral("  FROM ZORPA.CP_CONTA"),
                                QStringLiteral(" WHERE ID >= :MINIMO")});
        Q_Conta.ParamByName(QStringLiteral("MINIMO")).setAsInteger(0);
        Q_Conta.setCachedUpdates(true);
        Q_Conta.setUpdateObject(&UPD_Conta);
        UPD_Conta.InsertSQL().setText(QStringLiteral(
            "INSERT INTO ZORPA.CP_CONTA (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, :DATA)"));
        UPD_Conta.ModifySQL().setText(QStringLiteral(
            "UPDATE ZORPA.CP_CONTA SET NOME = :NOME, VALOR = :VALOR, DATA = :DATA WHERE ID = :OLD_ID"));
        UPD_Conta.DeleteSQL().setText(QStringLiteral("DELETE ZORPA.CP_CONTA WHERE ID = :OLD_ID"));
        DS_Conta.setDataSet(&Q_Conta);
        DBGrid1 = new vcl::DBGrid(this, QStringLiteral("DBGrid1"));
        DBGrid1->SetDataSource(&DS_Conta);
        ClientLayout()->addWidget(DBGrid1);
        EditBusca = new vcl::Edit(this, QStringLiteral("EditBusca"));
        ClientLayout()->addWidget(EditBusca);
        DBGrid1->OnTitleClick = [this](vcl::GridColumn* c) { OnCliqueTitulo(c); };
        B_Novo->OnClick = [this](vcl::Component*) { editor->NovoRegistro(&Q_Conta); };
        B_Altera->OnClick = [this](vcl::Component* s) {
            B_AlteraClick(s);
            editor->AlteraRegistro(&Q_Conta);
            AtualizaValueFields(QStringLiteral("ID"));
        };
        B_Exclui->OnClick = [this](vcl::Component* s) {
            B_ExcluiClick(s);
            editor->ExcluiRegistro(&Q_Conta);
        };
        OnCreate = [this](vcl::Component* s) {
            FormCreate(s);
            MainTable = &Q_Conta;
            Grid = DBGrid1;
            editor = vcl::createForm<TF_EditorConta>(this, &Q_Conta);
        };
    }

    db::Query Q_Conta;
    db::UpdateSQL UPD_Conta;
    db::DataSource DS_Conta;
    vcl::DBGrid* DBGrid1;
    vcl::Edit* EditBusca;
    TF_EditorConta* editor = nullptr;
};
