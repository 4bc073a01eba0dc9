#include "framework/C_DetailGridXE.h"

#include "framework/C_EntryGrid5.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Builder.h"

namespace fw {

namespace {

const QString kExcluir = QStringLiteral("Deseja excluir registro?");
const QString kGravar = QStringLiteral("Dados alterados. Deseja gravar o registro?");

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

TCF_DetailGridXE::TCF_DetailGridXE(vcl::Component* owner, const QString& name)
    : TCF_Global_FormXE(owner, name), TEditorRegistro(*this, false)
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
    B_Novo->OnClick = vcl::handler(this, &TCF_DetailGridXE::B_NovoClick);
    B_Grava->OnClick = vcl::handler(this, &TCF_DetailGridXE::B_GravaClick);
    B_Sair->OnClick = vcl::handler(this, &TCF_DetailGridXE::B_SairClick);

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
    OnKeyPress = vcl::handler(this, &TCF_DetailGridXE::FormKeyPress);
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

QString TCF_DetailGridXE::TextoExcluir() const
{
    return kExcluir;
}

QString TCF_DetailGridXE::TextoGravar() const
{
    return kGravar;
}

bool TCF_DetailGridXE::RegistroMudou(const db::DataSet* d) const
{
    return RegistroAlteradoXE(d);
}

}  // namespace fw
