/*
 * Builds the record editor window and supplies the XE answers that the shared record operations of
 * TEditorRegistro ask for. The constructor puts three buttons on the inherited tool bar and
 * creates two popup menus; the four overrides then say which operations are denied, what is asked
 * before a delete or a save, and whether the record has changed. The window passes itself to
 * TEditorRegistro, so both bases work on the same form.
 */
#include "framework/C_DetailGridXE.h"

#include "framework/C_EntryGrid5.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "vcl/Builder.h"

using namespace Qt::StringLiterals;

namespace fw {

namespace {

const QString kExcluir = u"Deseja excluir registro?"_s;
const QString kGravar = u"Dados alterados. Deseja gravar o registro?"_s;

}  // namespace

TCF_DetailGridXE::TCF_DetailGridXE(vcl::Component* owner, const QString& name)
    : TCF_Global_FormXE(owner, name), TEditorRegistro(*this, OnCommitNaGravacao::NaoDispara)
{
    using T = TCF_DetailGridXE;
    vcl::FormBuilder b(this);
    BarraTituloSemMaximizar(this, true);
    Position = vcl::poScreenCenter;
    resize(640, 420);
    b.add(VCL_M(B_Novo), ToolBar1).caption(u"&Novo"_s).hint(u"Gravar e inserir um registro"_s)
        .with(EstiloBotao5).onClick(&T::B_NovoClick);
    b.add(VCL_M(B_Grava), ToolBar1).caption(u"&Grava"_s).hint(u"Gravar e fechar a tela"_s)
        .with(EstiloBotao5).onClick(&T::B_GravaClick);
    b.add(VCL_M(B_Sair), ToolBar1).caption(u"&Sair"_s).hint(u"Fechar a janela"_s)
        .with(EstiloBotao5).onClick(&T::B_SairClick);

    b.add(VCL_M(Detail_PopupMenu), this);
    // Detail_PopupMenu becomes the window's own menu, while Child_PopupMenu below is only created
    // and is attached to nothing here.
    SetPopupMenu(Detail_PopupMenu);
    b.item(VCL_M(Novo1), Detail_PopupMenu, u"&Novo"_s, vcl::ShortCut(vcl::VK_INSERT));
    b.item(VCL_M(Grava1), Detail_PopupMenu, u"&Grava"_s, vcl::ShortCut(Qt::Key_S, Qt::ControlModifier));
    b.item(VCL_M(Sair1), Detail_PopupMenu, u"&Sair"_s, vcl::ShortCut(vcl::VK_F4, Qt::ControlModifier));
    b.add(VCL_M(Child_PopupMenu), this);
    b.item(VCL_M(Adiciona1), Child_PopupMenu, u"&Adiciona"_s,
           vcl::ShortCut(vcl::VK_INSERT, Qt::ControlModifier));
    b.item(VCL_M(Modifica1), Child_PopupMenu, u"&Modifica"_s,
           vcl::ShortCut(vcl::VK_RETURN, Qt::ControlModifier));
    b.item(VCL_M(Exclui1), Child_PopupMenu, u"&Exclui"_s,
           vcl::ShortCut(vcl::VK_DELETE, Qt::ControlModifier));

    // The memo rule replaces the frame's list rule.
    b.form().onKeyPress(&T::FormKeyPress);
}

// ---------------------------------------------------------------- record operations

void TCF_DetailGridXE::LePermissoes()
{
    // The three flags are denials, not permissions: true forbids the operation. They are copied
    // from a single reading, so they agree with one another.
    const PermissoesUsuario p = LePermissoesUsuarioXE();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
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
