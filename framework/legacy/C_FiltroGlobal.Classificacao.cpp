// The sort tab: the fields available, the sort fields chosen and their order.

#include "framework/legacy/C_FiltroGlobal.h"

#include "rtl/StringList.h"
#include "vcl/Builder.h"

#include <QGridLayout>

using namespace Qt::StringLiterals;

namespace fw {

// A field moves between the two lists and stands in one of them at a time. The available list is
// sorted by name, while the chosen list keeps the order of adding, which becomes the order of the
// sort keys.
void TF_FiltroGlobal::MontaClassificacao(vcl::FormBuilder<TF_FiltroGlobal>& b)
{
    using T = TF_FiltroGlobal;
    b.add(VCL_M(TabSheet2), PageControl1).caption(u"Classificação"_s);
    auto* p2 = new QGridLayout(TabSheet2);
    b.add(VCL_M(Label3), TabSheet2).caption(u"Campos disponíveis"_s).at(p2, 0, 0);
    b.add(VCL_M(ListFieldOrder), TabSheet2).with([](ListBox* l) { l->SetSorted(true); }).at(p2, 1, 0, 4, 1)
        .onDblClick(&T::ListFieldOrderDblClick);
    b.add(VCL_M(Label4), TabSheet2).caption(u"Classificar por"_s).at(p2, 0, 2);
    b.add(VCL_M(ListFieldOrderSelect), TabSheet2).at(p2, 1, 2, 4, 1).onDblClick(&T::ListFieldOrderSelectDblClick);
    b.add(VCL_M(B_adiciona), TabSheet2).caption(u"&Adiciona >>"_s).at(p2, 1, 1)
        .onClick(&T::B_adicionaClick);
    b.add(VCL_M(B_Remove), TabSheet2).caption(u"<< &Remove"_s).at(p2, 2, 1).onClick(&T::B_RemoveClick);
    b.add(VCL_M(ckDesc), TabSheet2).caption(u"Decrescente"_s).at(p2, 3, 1);
}

// Comma text puts quotes around an item that contains a space, so NOME and DATA desc become
// NOME,"DATA desc". B_OKClick relies on those quotes to find the descending fields.
QString TF_FiltroGlobal::OrdemComoTexto() const
{
    return rtl::StringList(ListFieldOrderSelect->Items()).CommaText();
}

// Replaces the whole chosen list. It has to run before Filtro, which leaves the chosen fields out
// of the available ones.
void TF_FiltroGlobal::DefineOrdem(const QString& textoVirgulas)
{
    rtl::StringList l;
    l.setCommaText(textoVirgulas);
    ListFieldOrderSelect->SetItems(l);
}

void TF_FiltroGlobal::B_adicionaClick(vcl::Component*)
{
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    const QString campo = ListFieldOrder->Selected();
    // The direction travels inside the item as a suffix, so the list alone is enough to rebuild
    // the order.
    ListFieldOrderSelect->Add(ckDesc->Checked() ? campo + u" desc"_s : campo);
    ListFieldOrder->Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(vcl::Component*)
{
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    QString campo = ListFieldOrderSelect->Selected();
    // The suffix is five characters with its space: DATA desc goes back to the available list as
    // DATA.
    if (campo.endsWith(u" desc"_s)) campo.chop(5);
    ListFieldOrder->Add(campo);
    ListFieldOrderSelect->Delete(i);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(vcl::Component*) { B_adiciona->Click(); }
void TF_FiltroGlobal::ListFieldOrderSelectDblClick(vcl::Component*) { B_Remove->Click(); }

}  // namespace fw
