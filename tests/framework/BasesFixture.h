#pragma once
// The list and record-editor bases driven through a small descendant pair
// over a fixture table, as a feature window would use them: the list writes
// its query and update statements and assigns its grid, the editor binds its
// edits to the list's data source and checks in the list query's BeforePost.

#include "FrameFixture.h"
#include "ImprimeQt.h"

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QVBoxLayout>

class TF_ItemDetalhe;

// The list: codes, names, quantities and dates of ZORPA.TESTE_ITEM.
class TF_Itens : public fw::TF_EntryGrid5 {
public:
    explicit TF_Itens(vcl::Component* owner);
    vcl::DBGrid* DBGrid1;
    TF_ItemDetalhe* Detalhe = nullptr;
};

// The editor of one item; a name is required.
class TF_ItemDetalhe : public fw::TF_DetailGrid5 {
public:
    TF_ItemDetalhe(vcl::Component* owner, TF_Itens* lista) : fw::TF_DetailGrid5(owner, QStringLiteral("F_ItemDetalhe"))
    {
        SetCaption(QStringLiteral("Item"));
        const struct {
            vcl::DBEdit** edit;
            const char* nome;
            const char* campo;
        } edits[] = {{&EditCodigo, "EditCodigo", "CODIGO"}, {&EditNome, "EditNome", "NOME"}, {&EditQtd, "EditQtd", "QTD"}};
        for (const auto& e : edits) {
            *e.edit = new vcl::DBEdit(this, QString::fromLatin1(e.nome));
            (*e.edit)->SetDataSource(&lista->DS_MainTable);
            (*e.edit)->SetDataField(QString::fromLatin1(e.campo));
            ClientLayout()->addWidget(*e.edit);
        }
        // A child list of the record, as the feature editors have.
        GradeFilhos = new vcl::DBGrid(this, QStringLiteral("GradeFilhos"));
        GradeFilhos->SetDataSource(&lista->DS_MainTable);
        ClientLayout()->addWidget(GradeFilhos);
        lista->MainTable.BeforePost = [this](db::DataSet& d) {
            if (d.FieldByName(QStringLiteral("NOME")).AsString().trimmed().isEmpty()) {
                application()->MessageDlg(QStringLiteral("Informe o nome do item."), vcl::mtWarning, vcl::mbOK);
                rtl::Abort();
            }
        };
        OnCreate = [this](vcl::Component* s) {
            FormCreate(s);
            FirstTabField = EditNome;
        };
        OnShow = [this](vcl::Component* s) {
            FormShow(s);
            ++mostrado;
        };
    }
    vcl::DBEdit* EditCodigo;
    vcl::DBEdit* EditNome;
    vcl::DBEdit* EditQtd;
    vcl::DBGrid* GradeFilhos;
    int mostrado = 0;
};

inline TF_Itens::TF_Itens(vcl::Component* owner) : fw::TF_EntryGrid5(owner, QStringLiteral("F_Itens"))
{
    SetCaption(QStringLiteral("Itens"));
    MainTable.SQL().setLines({QStringLiteral("SELECT * FROM ("),
                              QStringLiteral("SELECT CODIGO, NOME, QTD, DATA_CADASTRO FROM ZORPA.TESTE_ITEM"),
                              QStringLiteral(")")});
    UPD_MainTable.InsertSQL().setLines(
        {QStringLiteral("INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME, QTD, DATA_CADASTRO)"),
         QStringLiteral("VALUES (:CODIGO, :NOME, :QTD, :DATA_CADASTRO)")});
    UPD_MainTable.ModifySQL().setLines(
        {QStringLiteral("UPDATE ZORPA.TESTE_ITEM SET CODIGO = :CODIGO, NOME = :NOME, QTD = :QTD,"),
         QStringLiteral("DATA_CADASTRO = :DATA_CADASTRO WHERE CODIGO = :OLD_CODIGO")});
    UPD_MainTable.DeleteSQL().setLines({QStringLiteral("DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO = :OLD_CODIGO")});
    DBGrid1 = new vcl::DBGrid(Template_Panel1, QStringLiteral("DBGrid1"), vcl::GridKind::Grid, this);
    DBGrid1->SetDataSource(&DS_MainTable);
    DBGrid1->SetReadOnly(true);
    DBGrid1->OnTitleClick = [this](vcl::GridColumn* c) { CliqueTitulo(c); };
    ClientLayout()->addWidget(DBGrid1);
    Grid = DBGrid1;

    OnCreate = [this](vcl::Component* s) {
        FormCreate(s);
        Detalhe = vcl::createForm<TF_ItemDetalhe>(this, this);
    };
    B_Novo->OnClick = [this](vcl::Component*) { Detalhe->NovoRegistro(MainTable); };
    B_Altera->OnClick = [this](vcl::Component* s) {
        B_AlteraClick(s);
        Detalhe->AlteraRegistro(MainTable);
    };
    B_Exclui->OnClick = [this](vcl::Component* s) {
        B_ExcluiClick(s);
        Detalhe->ExcluiRegistro(MainTable, true, 0);
    };
}

class BasesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        executa(QStringLiteral("CREATE TABLE ZORPA.TESTE_ITEM (CODIGO NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                               "QTD NUMBER(10), DATA_CADASTRO DATE, CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (CODIGO))"));
        const char* const itens[] = {"1, 'Picanha', 10, TO_DATE('05/01/2024', 'DD/MM/YYYY')",
                                     "2, 'Costela', 20, TO_DATE('10/02/2024', 'DD/MM/YYYY')",
                                     "3, 'Fraldinha', 30, TO_DATE('15/03/2024', 'DD/MM/YYYY')"};
        for (const char* i : itens)
            executa(QStringLiteral("INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME, QTD, DATA_CADASTRO) VALUES (%1)")
                        .arg(QString::fromLatin1(i)));
        sincroniza();
    }

    // The session user's denials (the fixture's user is TESTE).
    void nega(int insert, int update, int del)
    {
        executa(QStringLiteral("DELETE FROM ZORPA.USUARIO WHERE LOGIN = 'TESTE'"));
        executa(QStringLiteral("INSERT INTO ZORPA.USUARIO (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE) "
                               "VALUES ('TESTE', 'Teste', %1, %2, %3)").arg(insert).arg(update).arg(del));
    }

    // The list shown modeless, as the launcher shows it, with its editor created.
    TF_Itens* abreLista()
    {
        auto* lista = vcl::createForm<TF_Itens>(fw::Aplicacao());
        lista->Show();
        return lista;
    }

    QStringList nomes()
    {
        QStringList n;
        auto c = host->openCursor(QStringLiteral("SELECT NOME FROM ZORPA.TESTE_ITEM ORDER BY CODIGO"), {});
        std::vector<rtl::Variant> linha;
        while (c->next(linha)) n << linha[0].toString();
        return n;
    }

    static QStringList nomesNaLista(db::DataSet& d)
    {
        QStringList n;
        for (d.First(); !d.Eof(); d.Next()) n << d.FieldByName(QStringLiteral("NOME")).AsString();
        d.First();
        return n;
    }

    bool erroMostrado() const { return seams.modal->shown().contains(QStringLiteral("F_Erro")); }
};
