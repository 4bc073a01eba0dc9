/*
 * Sets up the tool-bar frame for windows whose queries generate their own updates, and offers
 * helpers that derived windows call on their datasets and components.
 */
#include "framework/C_Global_FormXE.h"

#include "db/DataSet.h"
#include "vcl/Builder.h"
#include "vcl/KeyRules.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fw {

TCF_Global_FormXE::TCF_Global_FormXE(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    using T = TCF_Global_FormXE;
    vcl::FormBuilder b(this);
    b.form().caption(u"<Inserir um Título>"_s);
    SetBorderStyle(vcl::bsSingle);
    KeyPreview = true;
    client_ = MontaBarraFerramentas5(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel, &Panel_Separator_1);
    b.add(VCL_M(Template_Separator1), ToolBar1);
    b.form().onKeyPress(&T::FormKeyPress);
}

void TCF_Global_FormXE::FormKeyPress(vcl::Component*, QChar& Key)
{
    vcl::EnterAsTabKeyPress(*this, Key, vcl::EnterAsTab::List);
}

void TCF_Global_FormXE::SetFlagField(db::DataSet* DataSet, const QStringList& Field, db::ProviderFlags Flags)
{
    for (const QString& nome : Field) {
        db::Field& f = DataSet->FieldByName(nome);
        f.setProviderFlags(Flags);
        f.setRequired(false);
    }
}

// Names match without regard to case, and a name that matches no field is passed over silently.
// With an empty list, every field loses InWhere. For example, a field outside Keys holding
// InUpdate and InWhere ends with InUpdate alone.
void TCF_Global_FormXE::SetFlagKey(db::DataSet* DataSet, const QStringList& Keys)
{
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        db::Field& f = DataSet->Fields(i);
        if (Keys.contains(f.FieldName(), Qt::CaseInsensitive))
            f.setProviderFlags(db::ProviderFlag::InUpdate | db::ProviderFlag::InWhere | db::ProviderFlag::InKey);
        else
            f.setProviderFlags(f.ProviderFlags() & ~db::ProviderFlags(db::ProviderFlag::InWhere));
    }
}

// TPainelPesquisa is not itself a component, so the cast goes sideways: it succeeds only for an
// object whose class inherits from both. With several panels, the order of the component list
// decides.
TPainelPesquisa* TCF_Global_FormXE::PainelPesquisa() const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TPainelPesquisa*>(Components(i))) return p;
    return nullptr;
}

}  // namespace fw
