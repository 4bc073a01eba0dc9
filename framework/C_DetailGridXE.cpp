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
    : TCF_Global_FormXE(owner, name), TEditorRegistro(*this, OnCommitNaGravacao::NaoDispara)
{
    using T = TCF_DetailGridXE;
    vcl::FormBuilder b(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Position = vcl::poScreenCenter;
    resize(640, 420);
    b.add(VCL_M(B_Novo), ToolBar1).caption(QStringLiteral("&Novo")).hint(QStringLiteral("Gravar e inserir um registro"))
        .with(EstiloBotao5).onClick(&T::B_NovoClick);
    b.add(VCL_M(B_Grava), ToolBar1).caption(QStringLiteral("&Grava")).hint(QStringLiteral("Gravar e fechar a tela"))
        .with(EstiloBotao5).onClick(&T::B_GravaClick);
    b.add(VCL_M(B_Sair), ToolBar1).caption(QStringLiteral("&Sair")).hint(QStringLiteral("Fechar a janela"))
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.add(VCL_M(Detail_PopupMenu), this);
    SetPopupMenu(Detail_PopupMenu);
    b.item(VCL_M(Novo1), Detail_PopupMenu, QStringLiteral("&Novo"), vcl::ShortCut(vcl::VK_INSERT));
    b.item(VCL_M(Grava1), Detail_PopupMenu, QStringLiteral("&Grava"), vcl::ShortCut(Qt::Key_S, Qt::ControlModifier));
    b.item(VCL_M(Sair1), Detail_PopupMenu, QStringLiteral("&Sair"), vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));
    b.add(VCL_M(Child_PopupMenu), this);
    b.item(VCL_M(Adiciona1), Child_PopupMenu, QStringLiteral("&Adiciona"),
           vcl::ShortCut(vcl::VK_INSERT, Qt::ControlModifier));
    b.item(VCL_M(Modifica1), Child_PopupMenu, QStringLiteral("&Modifica"),
           vcl::ShortCut(vcl::VK_RETURN, Qt::ControlModifier));
    b.item(VCL_M(Exclui1), Child_PopupMenu, QStringLiteral("&Exclui"),
           vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));

    // The memo rule replaces the frame's list rule.
    b.form().onKeyPress(&T::FormKeyPress);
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
