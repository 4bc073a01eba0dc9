/*
 * Builds three groups, each with a memo bound to one address field of the data source passed in,
 * so typing changes the order's own record and there is nothing to copy back. That source must
 * outlive the window. MostraGrupo then reduces the window to the group asked for.
 */
#include "trade/exportorder/U_OrdemVendaExportacaoComplemento.h"

#include "vcl/Builder.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ov {

TF_OrdemVendaExportacaoComplemento::TF_OrdemVendaExportacaoComplemento(vcl::Component* owner, db::DataSource& ordem)
    : fw::TF_Single_Form5(owner, u"F_OrdemVendaExportacaoComplemento"_s)
{
    vcl::FormBuilder b(this);
    b.form().caption(u"Complemento Ordem Venda Exportação"_s);
    resize(560, 260);
    // The first two members are references to the form's pointers, so the assignments in the loop
    // below fill GroupBox1, DBMemoNotificado and the rest directly.
    struct Grupo {
        vcl::GroupBox*& grupo;
        vcl::DBMemo*& memo;
        const char* nomeGrupo;
        const char* nomeMemo;
        const char* titulo;
        const char* campo;
        int maximo;
    };
    Grupo grupos[] = {
        {GroupBox1, DBMemoNotificado, "GroupBox1", "DBMemoNotificado", "Endereço Notificado", "ENDERECO_NOTIFICADO", 500},
        {GroupBox2, DBMemoImportador, "GroupBox2", "DBMemoImportador", "Endereço Importador", "ENDERECO_CLIENTE", 150},
        {GroupBox3, DBMemoConsignatario, "GroupBox3", "DBMemoConsignatario", "Endereço Consignatário",
         "ENDERECO_CONSIGNATARIO", 500},
    };
    for (Grupo& g : grupos) {
        g.grupo = new vcl::GroupBox(this, QString::fromLatin1(g.nomeGrupo), QString::fromUtf8(g.titulo), this);
        ClientLayout()->addWidget(g.grupo);
        g.memo = new vcl::DBMemo(g.grupo, QString::fromLatin1(g.nomeMemo), this);
        g.memo->SetDataSource(&ordem);
        g.memo->SetDataField(QString::fromLatin1(g.campo));
        g.memo->SetMaxLength(g.maximo);
        (new QVBoxLayout(g.grupo))->addWidget(g.memo);
    }
}

// The group must not be null, since its height is read: a group 120 high gives a window of 185.
void TF_OrdemVendaExportacaoComplemento::MostraGrupo(vcl::GroupBox* grupo)
{
    for (vcl::GroupBox* g : {GroupBox1, GroupBox2, GroupBox3}) g->SetVisible(g == grupo);
    SetHeight(grupo->Height() + 65);
}

}  // namespace ov
