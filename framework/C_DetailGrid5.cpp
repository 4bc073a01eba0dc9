#include "framework/C_DetailGrid5.h"

#include "framework/C_EntryGrid5.h"
#include "framework/C_Global_Form5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/MarcasSql.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_ZORPA.h"
#include "db/Database.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/DBCtrls.h"
#include "vcl/KeyRules.h"
#include "vcl/Services.h"
#include "vcl/StdCtrls.h"
#include "db/Transaction.h"

#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

bool editando(const db::DataSet* d)
{
    return d && (d->State() == db::DataSetState::Edit || d->State() == db::DataSetState::Insert);
}

}  // namespace

void AplicaRegistro(db::Query& tabela, bool exclusao, const std::function<void(bool)>& onCommit)
{
    db::TransactionGuard transacao(tabela.database());
    try {
        if (exclusao)
            tabela.Delete();
        else if (editando(&tabela))
            tabela.Post();
        tabela.ApplyUpdates();
        if (onCommit) onCommit(exclusao);
        transacao.commitSession();   // the save ends the session's transaction
    } catch (...) {
        transacao.rollbackSession();
        if (exclusao) {
            tabela.CancelUpdates();
        } else {
            // A record whose post failed is still in edit; a posted one goes back
            // into it. The save's own error is the one the user must see.
            try {
                tabela.Edit();
            } catch (...) {
            }
        }
        throw;
    }
    tabela.CommitUpdates();
}

void AplicaOrdemEditor(QStringList& linhas, const QString& campo)
{
    const int ordem = UltimaLinhaCom(linhas, kMarcaOrdem, 1);
    if (ordem > 0)
        linhas.erase(linhas.begin() + ordem, linhas.end());
    else
        linhas << kMarcaWhere;
    linhas << kMarcaOrdem << u"ORDER BY "_s + NomeEntreAspas(campo);
}

TF_DetailGrid5::TF_DetailGrid5(vcl::Component* owner, const QString& name)
    : vcl::Form(owner, name), TEditorRegistro(*this, OnCommitNaGravacao::Dispara)
{
    using T = TF_DetailGrid5;
    vcl::FormBuilder b(this);
    b.form().caption(u"<Inserir um Título>"_s);
    SetBorderStyle(vcl::bsSingle);
    BarraTituloSemMaximizar(this, true);
    Position = vcl::poScreenCenter;
    KeyPreview = true;
    resize(640, 420);

    auto* layout = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel);
    auto* corpo = new QWidget(this);
    client_ = new QVBoxLayout(corpo);
    layout->addWidget(corpo, 1);

    b.add(VCL_M(B_Novo), ToolBar1).caption(u"&Novo"_s).hint(u"Gravar e inserir um registro"_s)
        .with(EstiloBotao5).onClick(&T::B_NovoClick);
    b.add(VCL_M(B_Grava), ToolBar1).caption(u"&Grava"_s).hint(u"Gravar e fechar a tela"_s)
        .with(EstiloBotao5).onClick(&T::B_GravaClick);
    b.add(VCL_M(Template_Separator1), ToolBar1);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::B_SairClick);
    b.add(VCL_M(Template_Separator2), ToolBar1);

    b.add(VCL_M(PopupMenu1), this);
    b.item(VCL_M(Novo1), PopupMenu1, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT)).onClick(&T::Novo1Click);
    b.item(VCL_M(Grava1), PopupMenu1, u"&Grava"_s, vcl::ShortCut(Qt::Key_S, Qt::ControlModifier))
        .onClick(&T::Grava1Click);
    b.item(VCL_M(N1), PopupMenu1, u"-"_s);
    b.item(VCL_M(Sair1), PopupMenu1, u"&Sair"_s, vcl::ShortCut(vcl::VK_ESCAPE)).onClick(&T::Sair1Click);
    SetPopupMenu(PopupMenu1);

    b.add(VCL_M(PopupMenu2), this);
    b.item(VCL_M(Adiciona1), PopupMenu2, u"&Adiciona"_s, vcl::ShortCut(vcl::VK_INSERT));
    b.item(VCL_M(Modifica1), PopupMenu2, u"&Modifica"_s, vcl::ShortCut(vcl::VK_RETURN));
    b.item(VCL_M(Exclui1), PopupMenu2, u"&Exclui"_s, vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));

    b.form().onActivate(&T::FormActivate).onClose(&T::FormClose).onCreate(&T::FormCreate).onKeyPress(&T::FormKeyPress)
        .onShow(&T::FormShow);
}

QString TF_DetailGrid5::IDS_0() const
{
    return Traduz("Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
}

QString TF_DetailGrid5::IDS_1() const
{
    return Traduz("Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?");
}

// ---------------------------------------------------------------- record operations

void TF_DetailGrid5::LePermissoes()
{
    const PermissoesUsuario p = LePermissoesUsuario();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
}

bool TF_DetailGrid5::RegistroMudou(const db::DataSet* d) const
{
    return RegistroAlterado(d);
}

void TEditorRegistro::CancelaPendente()
{
    if (MainTable && MainTable->Active() && editando(MainTable)) MainTable->Cancel();
}

void TEditorRegistro::NovoRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LePermissoes();
    Restaura();
    SaveObjectsNow = false;
    Novo();
    struct Depois {
        TEditorRegistro* janela;
        ~Depois() { janela->CancelaPendente(); }
    } depois{this};
    janela_.ShowModal();
}

void TEditorRegistro::AlteraRegistro(db::Query& MTable)
{
    MainTable = &MTable;
    LePermissoes();
    // What an earlier read-only showing parked comes back before this one
    // decides again, so a showing never records states it disabled itself.
    Restaura();
    SaveObjectsNow = NO_Update;
    Altera();
    struct Depois {
        TEditorRegistro* janela;
        ~Depois()
        {
            // The list's datasets serve other operations once the editor is gone.
            janela->LiberaDados();
            janela->CancelaPendente();
        }
    } depois{this};
    janela_.ShowModal();
}

void TEditorRegistro::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    if (Pergunta) {
        vcl::Application* app = janela_.application();
        Retorno = app ? app->MessageDlg(TextoExcluir(), vcl::mtConfirmation, vcl::mbYesNo) : vcl::mrNo;
    }
    if (Retorno != vcl::mrYes) return;
    MainTable = &MTable;
    Aplica(Operacao::Exclusao);
}

void TEditorRegistro::ConsultaRegistro(db::Query& MTable)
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
    janela_.ShowModal();
}

void TEditorRegistro::Novo()
{
    MainTable->Insert();
}

void TEditorRegistro::Altera()
{
    MainTable->Edit();
}

void TEditorRegistro::Cancela()
{
    MainTable->CancelUpdates();
}

void TEditorRegistro::Grava()
{
    Aplica(Operacao::Gravacao);
}

void TEditorRegistro::Aplica(Operacao operacao)
{
    const bool exclusao = operacao == Operacao::Exclusao;
    if (aplicando_ > 0 && !exclusao) return;
    struct Profundidade {
        int& n;
        explicit Profundidade(int& v) : n(v) { ++n; }
        ~Profundidade() { --n; }
    } profundidade(aplicando_);
    AplicaRegistro(*MainTable, exclusao, rodaOnCommit_ ? OnCommit : std::function<void(bool)>());
}

void TEditorRegistro::ExecutaOnExit()
{
    vcl::Control* ativo = janela_.ActiveControl();
    auto* edit = dynamic_cast<vcl::DBEdit*>(ativo);
    vcl::NotifyEvent saida;
    if (edit) {
        saida = edit->OnExit;
        edit->OnExit = nullptr;
    }
    QPointer<QObject> vivo(ativo ? ativo->qobject() : nullptr);
    struct Devolve {
        vcl::Form& janela;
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
                    janela.SetActiveControl(ativo);
                } catch (...) {
                }
            }
        }
    } devolve{janela_, edit, ativo, vivo, saida};
    // The edit writes its text into its field without running its check...
    janela_.SetActiveControl(nullptr);
    // ...which runs here exactly once, and may stop what called us.
    if (saida) saida(edit);
}

void TEditorRegistro::CliqueTitulo(vcl::GridColumn* Column)
{
    if (!Column || !Column->Grid()) return;
    auto* query = dynamic_cast<db::Query*>(Column->Grid()->DataSet());
    if (!query) return;
    std::optional<vcl::WaitCursor> espera;
    if (vcl::Application* app = janela_.application()) espera.emplace(*app, vcl::crSQLWait);
    QStringList linhas = query->SQL().lines();
    AplicaOrdemEditor(linhas, Column->FieldName());
    ReabreComTexto(*query, linhas);
}

// ---------------------------------------------------------------- read-only mode

void TEditorRegistro::Estaciona()
{
    if (SavedObjectsCount > 0) Restaura();
    SavedObjects.clear();
    TSavedObject janela;
    janela.OnShow = janela_.OnShow;
    SavedObjects.push_back(janela);
    janela_.OnShow = nullptr;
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
    for (int i = 0; i < janela_.ComponentCount(); ++i) {
        vcl::Component* c = janela_.Components(i);
        if (c == B_Sair || c == Sair1) continue;
        TSavedObject e;
        e.SavedObject = c->qobject();
        e.Componente = c;
        e.SavedClass = QString::fromLatin1(c->ClassName());
        // Whatever writes is parked: menu items, every grid kind and every button class.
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

    // The datasets the window shows refuse any change while it is read-only,
    // and its data-aware controls show them so.
    LiberaDados();
    for (db::DataSet* d : dados) {
        dadosTravados_.push_back({d, d->ReadOnly()});
        d->setReadOnly(true);
    }
    fontesTravadas_ = fontes;
    for (db::DataSource* f : fontesTravadas_) f->dataEvent(db::DataEvent::StateChange, nullptr);
}

void TEditorRegistro::Restaura()
{
    if (SavedObjectsCount > 0 && !SavedObjects.empty()) {
        janela_.OnShow = SavedObjects[0].OnShow;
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

void TEditorRegistro::LiberaDados()
{
    for (const auto& [dados, readOnly] : dadosTravados_) dados->setReadOnly(readOnly);
    dadosTravados_.clear();
    const std::vector<db::DataSource*> fontes = std::move(fontesTravadas_);
    fontesTravadas_.clear();
    for (db::DataSource* f : fontes) f->dataEvent(db::DataEvent::StateChange, nullptr);
}

// ---------------------------------------------------------------- handlers

void TEditorRegistro::FormCreate(vcl::Component*)
{
    OnCommit = [](bool) {};
    FirstTabField = janela_.ActiveControl();
}

void TEditorRegistro::FormShow(vcl::Component*)
{
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TEditorRegistro::FormActivate(vcl::Component*)
{
    if (SaveObjectsNow) Estaciona();
}

void TEditorRegistro::FormClose(vcl::Component*, vcl::TCloseAction& Action)
{
    if (!MainTable || NO_Update) return;
    if (editando(MainTable)) ExecutaOnExit();
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroMudou(MainTable))) return;
    vcl::Application* app = janela_.application();
    const int resposta = app ? app->MessageDlg(TextoGravar(), vcl::mtConfirmation, vcl::mbYesNoCancel) : vcl::mrCancel;
    if (resposta == vcl::mrCancel) {
        Action = vcl::caNone;
    } else if (resposta == vcl::mrYes) {
        Grava();
    } else if (resposta == vcl::mrNo) {
        Cancela();
    }
}

void TEditorRegistro::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(janela_, Key, vcl::EnterAsTab::Memo);
}

void TEditorRegistro::B_NovoClick(vcl::Component* Sender)
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (janela_.OnShow) {
        const vcl::NotifyEvent mostra = janela_.OnShow;
        mostra(Sender);
    }
}

void TEditorRegistro::B_GravaClick(vcl::Component*)
{
    ExecutaOnExit();
    Grava();
    janela_.Close();
}

void TEditorRegistro::B_SairClick(vcl::Component*)
{
    janela_.Close();
}

void TEditorRegistro::Novo1Click(vcl::Component*)
{
    B_Novo->Click();
}

void TEditorRegistro::Grava1Click(vcl::Component*)
{
    B_Grava->Click();
}

void TEditorRegistro::Sair1Click(vcl::Component*)
{
    B_Sair->Click();
}

}  // namespace fw
