#include "framework/C_DetailGridXE.h"

#include "framework/C_EntryGrid5.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"
#include "vcl/DBCtrls.h"
#include "vcl/KeyRules.h"
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"

#include <QPointer>
#include <algorithm>
#include <optional>

namespace fw {

namespace {

const QString kExcluir = QStringLiteral("Deseja excluir registro?");
const QString kGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");

bool editando(const db::DataSet* d)
{
    return d && (d->State() == db::DataSetState::Edit || d->State() == db::DataSetState::Insert);
}

bool negado(const db::Query& q, const char* coluna)
{
    const rtl::Variant v = q.FieldByName(QString::fromLatin1(coluna)).Value();
    if (v.isNullOrEmpty()) return false;
    try {
        return v.toDouble() == 1.0;
    } catch (const rtl::Exception&) {
        return false;
    }
}

}  // namespace

TCF_DetailGridXE::TCF_DetailGridXE(vcl::Component* owner, const QString& name) : TCF_Global_FormXE(owner, name)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Position = vcl::poScreenCenter;
    resize(640, 420);
    auto botao = [this](const char* nome, const char* titulo, const char* dica) {
        auto* b = new vcl::SpeedButton(ToolBar1, QString::fromLatin1(nome), QString::fromUtf8(titulo), this);
        b->SetHint(QString::fromUtf8(dica));
        EstiloBotao5(b);
        return b;
    };
    B_Novo = botao("B_Novo", "&Novo", "Gravar e inserir um registro");
    B_Grava = botao("B_Grava", "&Grava", "Gravar e fechar a tela");
    B_Sair = botao("B_Sair", "&Sair", "Fechar a janela");
    B_Novo->OnClick = [this](vcl::Component* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](vcl::Component* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](vcl::Component* s) { B_SairClick(s); };

    Detail_PopupMenu = new vcl::PopupMenu(this, QStringLiteral("Detail_PopupMenu"), this);
    SetPopupMenu(Detail_PopupMenu);
    Novo1 = new vcl::MenuItem(Detail_PopupMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"), vcl::ShortCut(vcl::VK_INSERT));
    Grava1 = new vcl::MenuItem(Detail_PopupMenu, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                               vcl::ShortCut(Qt::Key_S, Qt::ControlModifier));
    Sair1 = new vcl::MenuItem(Detail_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                              vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));
    Child_PopupMenu = new vcl::PopupMenu(this, QStringLiteral("Child_PopupMenu"), this);
    Adiciona1 = new vcl::MenuItem(Child_PopupMenu, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                  vcl::ShortCut(vcl::VK_INSERT, Qt::ControlModifier));
    Modifica1 = new vcl::MenuItem(Child_PopupMenu, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                  vcl::ShortCut(vcl::VK_RETURN, Qt::ControlModifier));
    Exclui1 = new vcl::MenuItem(Child_PopupMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));

    // The memo rule replaces the frame's list rule.
    OnKeyPress = [this](vcl::Component* s, QChar& k) { FormKeyPress(s, k); };
}

// ---------------------------------------------------------------- record operations

void TCF_DetailGridXE::LePermissoes()
{
    if (!Global_Library)
        throw rtl::Exception(QStringLiteral("A conexão Global_Library.DBXConnection não foi criada."));
    db::Query q(Global_Library->DBXConnection);
    q.SQL().Add(QStringLiteral("SELECT NVL(zorpa.pkg_zorpa.get_NO_INSERT,0) NO_INSERT, "
                               "NVL(zorpa.pkg_zorpa.get_NO_UPDATE,0) NO_UPDATE, "
                               "NVL(zorpa.pkg_zorpa.get_NO_DELETE,0) NO_DELETE from DUAL"));
    q.Open();
    NO_Insert = negado(q, "NO_INSERT");
    NO_Update = negado(q, "NO_UPDATE");
    NO_Delete = negado(q, "NO_DELETE");
}

void TCF_DetailGridXE::CancelaPendente()
{
    if (MainTable && MainTable->Active() && editando(MainTable)) MainTable->Cancel();
}

void TCF_DetailGridXE::NovoRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LePermissoes();
    Restaura();
    SaveObjectsNow = false;
    Novo();
    struct Depois {
        TCF_DetailGridXE* janela;
        ~Depois() { janela->CancelaPendente(); }
    } depois{this};
    ShowModal();
}

void TCF_DetailGridXE::AlteraRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LePermissoes();
    // What an earlier read-only showing parked comes back before this one decides again.
    Restaura();
    SaveObjectsNow = NO_Update;
    Altera();
    struct Depois {
        TCF_DetailGridXE* janela;
        ~Depois()
        {
            janela->LiberaDados();
            janela->CancelaPendente();
        }
    } depois{this};
    ShowModal();
}

void TCF_DetailGridXE::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    if (Pergunta) {
        vcl::Application* app = application();
        Retorno = app ? app->MessageDlg(kExcluir, vcl::mtConfirmation, vcl::mbYesNo) : vcl::mrNo;
    }
    if (Retorno != vcl::mrYes) return;
    MainTable = &MTable;
    db::Database& conexao = MainTable->database();
    if (!conexao.InTransaction()) conexao.StartTransaction();
    try {
        MainTable->Delete();
        MainTable->ApplyUpdates();
        if (conexao.InTransaction()) conexao.Commit();
    } catch (...) {
        if (conexao.InTransaction()) conexao.Rollback();
        Cancela();
        throw;
    }
    MainTable->CommitUpdates();
}

void TCF_DetailGridXE::ConsultaRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    const std::pair<vcl::SpeedButton*, bool> botoes[] = {{B_Grava, B_Grava->Enabled()}, {B_Novo, B_Novo->Enabled()}};
    const std::pair<vcl::MenuItem*, bool> itens[] = {{Grava1, Grava1->Enabled()}, {Novo1, Novo1->Enabled()}};
    for (const auto& b : botoes) b.first->SetEnabled(false);
    for (const auto& i : itens) i.first->SetEnabled(false);
    struct Devolve {
        const std::pair<vcl::SpeedButton*, bool> (&botoes)[2];
        const std::pair<vcl::MenuItem*, bool> (&itens)[2];
        ~Devolve()
        {
            for (const auto& b : botoes) b.first->SetEnabled(b.second);
            for (const auto& i : itens) i.first->SetEnabled(i.second);
        }
    } devolve{botoes, itens};
    ShowModal();
}

void TCF_DetailGridXE::Novo()
{
    MainTable->Insert();
}

void TCF_DetailGridXE::Altera()
{
    MainTable->Edit();
}

void TCF_DetailGridXE::Cancela()
{
    MainTable->CancelUpdates();
}

void TCF_DetailGridXE::Grava()
{
    db::Database& conexao = MainTable->database();
    if (!conexao.InTransaction()) conexao.StartTransaction();
    try {
        if (editando(MainTable)) MainTable->Post();
        // A row that does not apply fails the save: nothing is committed and
        // the changes stay in the cache for another try.
        MainTable->ApplyUpdates();
        if (conexao.InTransaction()) conexao.Commit();
    } catch (...) {
        if (conexao.InTransaction()) conexao.Rollback();
        try {
            Altera();
        } catch (...) {
        }
        throw;
    }
    MainTable->CommitUpdates();
}

void TCF_DetailGridXE::ExecutaOnExit()
{
    vcl::Control* ativo = ActiveControl();
    auto* edit = dynamic_cast<vcl::DBEdit*>(ativo);
    vcl::NotifyEvent saida;
    if (edit) {
        saida = edit->OnExit;
        edit->OnExit = nullptr;
    }
    QPointer<QObject> vivo(ativo ? ativo->qobject() : nullptr);
    struct Devolve {
        TCF_DetailGridXE* janela;
        vcl::DBEdit* edit;
        vcl::Control* ativo;
        QPointer<QObject>& vivo;
        vcl::NotifyEvent& saida;
        ~Devolve()
        {
            if (!vivo) return;
            if (edit) edit->OnExit = saida;
            if (ativo->CanFocus()) {
                try {
                    janela->SetActiveControl(ativo);
                } catch (...) {
                }
            }
        }
    } devolve{this, edit, ativo, vivo, saida};
    SetActiveControl(nullptr);
    if (saida) saida(edit);
}

void TCF_DetailGridXE::CliqueTitulo(vcl::GridColumn* Column)
{
    if (!Column || !Column->Grid()) return;
    auto* query = dynamic_cast<db::Query*>(Column->Grid()->DataSet());
    if (!query) return;
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = application()) espera.emplace(*app, vcl::crSQLWait);
    QStringList linhas = query->SQL().lines();
    AplicaOrdemEditor(linhas, Column->FieldName());
    ReabreComTexto(*query, linhas);
}

// ---------------------------------------------------------------- read-only mode

void TCF_DetailGridXE::Estaciona()
{
    if (SavedObjectsCount > 0) Restaura();
    SavedObjects.clear();
    TSavedObject janela;
    janela.OnShow = OnShow;
    SavedObjects.push_back(janela);
    OnShow = nullptr;
    SavedObjectsCount = 1;

    std::vector<db::DataSet*> dados;
    std::vector<db::DataSource*> fontes;
    const auto guardaDados = [&dados](db::DataSet* d) {
        if (d && std::find(dados.begin(), dados.end(), d) == dados.end()) dados.push_back(d);
    };
    const auto guardaFonte = [&](db::DataSource* f) {
        if (!f || std::find(fontes.begin(), fontes.end(), f) != fontes.end()) return;
        fontes.push_back(f);
        guardaDados(f->DataSet());
    };
    guardaDados(MainTable);
    for (int i = 0; i < ComponentCount(); ++i) {
        vcl::Component* c = Components(i);
        if (c == B_Sair || c == Sair1) continue;
        TSavedObject e;
        e.SavedObject = c->qobject();
        e.Componente = c;
        e.SavedClass = QString::fromLatin1(c->ClassName());
        if (auto* item = dynamic_cast<vcl::MenuItem*>(c)) {
            e.Enabled = item->Enabled();
            item->SetEnabled(false);
        } else if (auto* grade = dynamic_cast<vcl::DBGrid*>(c)) {
            e.ReadOnly = grade->ReadOnly();
            grade->SetReadOnly(true);
            guardaFonte(grade->DataSource());
        } else if (dynamic_cast<vcl::SpeedButton*>(c) || dynamic_cast<vcl::Button*>(c)) {
            auto* controle = static_cast<vcl::Control*>(c);
            e.Enabled = controle->Enabled();
            controle->SetEnabled(false);
        } else {
            if (auto* controle = dynamic_cast<vcl::DataControl*>(c)) guardaFonte(controle->DataSource());
            continue;
        }
        SavedObjects.push_back(e);
        ++SavedObjectsCount;
    }
    SaveObjectsNow = false;

    LiberaDados();
    for (db::DataSet* d : dados) {
        dadosTravados_.push_back({d, d->ReadOnly()});
        d->setReadOnly(true);
    }
    fontesTravadas_ = fontes;
    for (db::DataSource* f : fontesTravadas_) f->dataEvent(db::DataEvent::StateChange, nullptr);
}

void TCF_DetailGridXE::Restaura()
{
    if (SavedObjectsCount > 0 && !SavedObjects.empty()) {
        OnShow = SavedObjects[0].OnShow;
        for (int i = 1; i < SavedObjectsCount && i < int(SavedObjects.size()); ++i) {
            const TSavedObject& e = SavedObjects[size_t(i)];
            if (!e.SavedObject) continue;
            if (auto* item = dynamic_cast<vcl::MenuItem*>(e.Componente))
                item->SetEnabled(e.Enabled);
            else if (auto* grade = dynamic_cast<vcl::DBGrid*>(e.Componente))
                grade->SetReadOnly(e.ReadOnly);
            else if (auto* controle = dynamic_cast<vcl::Control*>(e.Componente))
                controle->SetEnabled(e.Enabled);
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    LiberaDados();
}

void TCF_DetailGridXE::LiberaDados()
{
    for (const auto& [dados, readOnly] : dadosTravados_) dados->setReadOnly(readOnly);
    dadosTravados_.clear();
    const std::vector<db::DataSource*> fontes = std::move(fontesTravadas_);
    fontesTravadas_.clear();
    for (db::DataSource* f : fontes) f->dataEvent(db::DataEvent::StateChange, nullptr);
}

// ---------------------------------------------------------------- handlers

void TCF_DetailGridXE::FormCreate(vcl::Component*)
{
    OnCommit = [](bool) {};
    FirstTabField = ActiveControl();
}

void TCF_DetailGridXE::FormShow(vcl::Component*)
{
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TCF_DetailGridXE::FormActivate(vcl::Component*)
{
    if (SaveObjectsNow) Estaciona();
}

void TCF_DetailGridXE::FormClose(vcl::Component*, vcl::TCloseAction& Action)
{
    if (!MainTable || NO_Update) return;
    if (editando(MainTable)) ExecutaOnExit();
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlteradoXE(MainTable))) return;
    vcl::Application* app = application();
    const int resposta = app ? app->MessageDlg(kGravar, vcl::mtConfirmation, vcl::mbYesNoCancel) : vcl::mrCancel;
    if (resposta == vcl::mrCancel) {
        Action = vcl::caNone;
    } else if (resposta == vcl::mrYes) {
        Grava();
    } else if (resposta == vcl::mrNo) {
        Cancela();
    }
}

void TCF_DetailGridXE::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::Memo);
}

void TCF_DetailGridXE::B_NovoClick(vcl::Component* Sender)
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow) {
        const vcl::NotifyEvent mostra = OnShow;
        mostra(Sender);
    }
}

void TCF_DetailGridXE::B_GravaClick(vcl::Component*)
{
    ExecutaOnExit();
    Grava();
    Close();
}

void TCF_DetailGridXE::B_SairClick(vcl::Component*)
{
    Close();
}

void TCF_DetailGridXE::Novo1Click(vcl::Component*) { B_Novo->Click(); }
void TCF_DetailGridXE::Grava1Click(vcl::Component*) { B_Grava->Click(); }
void TCF_DetailGridXE::Sair1Click(vcl::Component*) { B_Sair->Click(); }

}  // namespace fw
