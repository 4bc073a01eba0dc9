/*
 * Gives tests a working list window and editor over a table of three items, so that inserts,
 * changes and deletes run through the bases' own code and can be checked in the database. Both
 * windows work on one dataset, the list's MainTable: the editor has no query of its own, and its
 * post check hangs on that dataset. The list therefore comes first and creates the editor in its
 * FormCreate; its buttons then pass MainTable to the editor. SetUp fills the table before it
 * synchronizes the library, and abreLista opens the pair.
 */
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
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The two classes need each other, so the list's methods that use the editor are defined after the
// editor's class.
class TF_ItemDetalhe;

// The list: codes, names, quantities and dates of ZORPA.TESTE_ITEM.
class TF_Itens : public fw::TF_EntryGrid5 {
public:
    explicit TF_Itens(vcl::Component* owner);
    vcl::DBGrid* DBGrid1;
    TF_ItemDetalhe* Detalhe = nullptr;

    void FormCreate(vcl::Component* Sender);
    void B_NovoClick(vcl::Component* Sender);
    void B_AlteraClick(vcl::Component* Sender);
    void B_ExcluiClick(vcl::Component* Sender);
};

// The editor of one item; a name is required.
class TF_ItemDetalhe : public fw::TF_DetailGrid5 {
public:
    // The owner and the list are separate parameters because the fields bind to the list's data
    // source, which must already exist here.
    TF_ItemDetalhe(vcl::Component* owner, TF_Itens* lista) : fw::TF_DetailGrid5(owner, u"F_ItemDetalhe"_s)
    {
        using T = TF_ItemDetalhe;
        vcl::FormBuilder b(this);
        b.form().caption(u"Item"_s).onCreate(&T::FormCreate).onShow(&T::FormShow);
        b.add(VCL_M(EditCodigo), this).field(lista->DS_MainTable, u"CODIGO"_s).in(ClientLayout());
        b.add(VCL_M(EditNome), this).field(lista->DS_MainTable, u"NOME"_s).in(ClientLayout());
        b.add(VCL_M(EditQtd), this).field(lista->DS_MainTable, u"QTD"_s).in(ClientLayout());
        // A child list of the record, as the feature editors have.
        b.add(VCL_M(GradeFilhos), this, vcl::GridKind::Grid).source(lista->DS_MainTable).in(ClientLayout());
        // The check sits on the list's dataset, so it runs for a post from anywhere, not just from
        // this window, once the editor has been created.
        lista->MainTable.BeforePost = vcl::handler(this, &T::ListaBeforePost);
    }
    vcl::DBEdit* EditCodigo;
    vcl::DBEdit* EditNome;
    vcl::DBEdit* EditQtd;
    vcl::DBGrid* GradeFilhos;
    // Counts how often the window was shown, for tests to compare.
    int mostrado = 0;

    void FormCreate(vcl::Component* Sender)
    {
        fw::TF_DetailGrid5::FormCreate(Sender);
        FirstTabField = EditNome;
    }
    void FormShow(vcl::Component* Sender)
    {
        fw::TF_DetailGrid5::FormShow(Sender);
        ++mostrado;
    }
    void ListaBeforePost(db::DataSet& d)
    {
        // A name of blanks only counts as missing. The message comes first, then Abort breaks off
        // the post, so no statement is sent for the record.
        if (d.FieldByName(u"NOME"_s).AsString().trimmed().isEmpty()) {
            application()->MessageDlg(u"Informe o nome do item."_s, vcl::mtWarning, vcl::mbOK);
            rtl::Abort();
        }
    }
};

inline TF_Itens::TF_Itens(vcl::Component* owner) : fw::TF_EntryGrid5(owner, u"F_Itens"_s)
{
    using T = TF_Itens;
    vcl::FormBuilder b(this);
    b.form().caption(u"Itens"_s).onCreate(&T::FormCreate);
    // The update and delete find their row by :OLD_CODIGO, the key before the edit: changing code
    // 1 to 9 updates row 1 and does not look for a row 9.
    b.query(VCL_M(MainTable))
        .sql({u"SELECT * FROM ("_s,
              u"SELECT CODIGO, NOME, QTD, DATA_CADASTRO FROM ZORPA.TESTE_ITEM"_s, u")"_s})
        .updateObject(VCL_M(UPD_MainTable))
        .insertSql({u"INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME, QTD, DATA_CADASTRO)"_s,
                    u"VALUES (:CODIGO, :NOME, :QTD, :DATA_CADASTRO)"_s})
        .modifySql({u"UPDATE ZORPA.TESTE_ITEM SET CODIGO = :CODIGO, NOME = :NOME, QTD = :QTD,"_s,
                    u"DATA_CADASTRO = :DATA_CADASTRO WHERE CODIGO = :OLD_CODIGO"_s})
        .deleteSql({u"DELETE FROM ZORPA.TESTE_ITEM WHERE CODIGO = :OLD_CODIGO"_s});
    // The grid is read only, so records are changed through the editor and its check.
    b.add(VCL_M(DBGrid1), Template_Panel1, vcl::GridKind::Grid).source(DS_MainTable).readOnly().in(ClientLayout())
        .onTitleClick(&T::CliqueTitulo);
    Grid = DBGrid1;
    // These assignments take the place of any handler the base had set, so a handler that still
    // needs the base's behaviour has to call it itself, as B_AlteraClick and B_ExcluiClick do.
    B_Novo->OnClick = vcl::handler(this, &T::B_NovoClick);
    B_Altera->OnClick = vcl::handler(this, &T::B_AlteraClick);
    B_Exclui->OnClick = vcl::handler(this, &T::B_ExcluiClick);
}

inline void TF_Itens::FormCreate(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::FormCreate(Sender);
    // The first argument is the owner, the second the list to edit. Detalhe is null until this
    // line, and the button handlers use it without a check.
    Detalhe = vcl::createForm<TF_ItemDetalhe>(this, this);
}

inline void TF_Itens::B_NovoClick(vcl::Component*)
{
    // Goes straight to the editor, with no call to the base's click handler.
    Detalhe->NovoRegistro(MainTable);
}

inline void TF_Itens::B_AlteraClick(vcl::Component* Sender)
{
    // The base goes first: if it raises, the editor is not opened.
    fw::TF_EntryGrid5::B_AlteraClick(Sender);
    Detalhe->AlteraRegistro(MainTable);
}

inline void TF_Itens::B_ExcluiClick(vcl::Component* Sender)
{
    fw::TF_EntryGrid5::B_ExcluiClick(Sender);
    Detalhe->ExcluiRegistro(MainTable, true, 0);
}

class BasesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // NOME may be null in the table, so the rule that a name is required is kept by the editor
        // alone; a duplicate CODIGO is refused by the primary key.
        executa(u"CREATE TABLE ZORPA.TESTE_ITEM (CODIGO NUMBER(10) NOT NULL, NOME VARCHAR2(40), "
                               "QTD NUMBER(10), DATA_CADASTRO DATE, CONSTRAINT PK_TESTE_ITEM PRIMARY KEY (CODIGO))"_s);
        // Order by name is Costela, Fraldinha, Picanha, codes 2, 3, 1, so a sort by name can be
        // told from one by code.
        const char* const itens[] = {"1, 'Picanha', 10, TO_DATE('05/01/2024', 'DD/MM/YYYY')",
                                     "2, 'Costela', 20, TO_DATE('10/02/2024', 'DD/MM/YYYY')",
                                     "3, 'Fraldinha', 30, TO_DATE('15/03/2024', 'DD/MM/YYYY')"};
        for (const char* i : itens)
            executa(u"INSERT INTO ZORPA.TESTE_ITEM (CODIGO, NOME, QTD, DATA_CADASTRO) VALUES (%1)"_s
                        .arg(QString::fromLatin1(i)));
        // Comes last because it also clears the logged statements and binds: a test then sees only
        // what it caused itself.
        sincroniza();
    }

    // The session user's denials (the fixture's user is TESTE).
    void nega(int insert, int update, int del)
    {
        // Deleting first leaves exactly one row for the user, whether or not one existed. nega(0,
        // 1, 0) sets NO_UPDATE alone. Both statements go through the host session and so show up
        // in enviados.
        executa(u"DELETE FROM ZORPA.USUARIO WHERE LOGIN = 'TESTE'"_s);
        executa(u"INSERT INTO ZORPA.USUARIO (LOGIN, NOME, NO_INSERT, NO_UPDATE, NO_DELETE) "
                               "VALUES ('TESTE', 'Teste', %1, %2, %3)"_s.arg(insert).arg(update).arg(del));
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
        // Reads the table itself and not the list's dataset, so an edit that has not been posted
        // does not appear.
        QStringList n;
        auto c = host->openCursor(u"SELECT NOME FROM ZORPA.TESTE_ITEM ORDER BY CODIGO"_s, {});
        std::vector<rtl::Variant> linha;
        while (c->next(linha)) n << linha[0].toString();
        return n;
    }

    // Walks the dataset and leaves it on the first record, so a test that needs another current
    // record must move there again afterwards.
    static QStringList nomesNaLista(db::DataSet& d)
    {
        QStringList n;
        for (d.First(); !d.Eof(); d.Next()) n << d.FieldByName(u"NOME"_s).AsString();
        d.First();
        return n;
    }

    bool erroMostrado() const { return seams.modal->shown().contains(u"F_Erro"_s); }
};
