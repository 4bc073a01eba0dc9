#include "framework/U_Preview.h"

#include "report/Report.h"
#include "report/Viewer.h"
#include "vcl/Builder.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace fw {

TF_Preview::TF_Preview(vcl::Component* owner, const QString& name) : vcl::Form(owner, name)
{
    SetCaption(QStringLiteral("Visualização"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* barra = new vcl::Panel(this, QStringLiteral("Panel_ToolBar"));
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(4, 2, 4, 2);
    auto botao = [&](const QString& nome, const QString& texto, const QString& dica, const QIcon& icone) {
        auto* b = new vcl::SpeedButton(barra, nome, texto, this);
        b->SetHint(dica);
        if (texto.isEmpty()) b->SetGlyph(icone);
        linha->addWidget(b);
        return b;
    };
    B_Sair = botao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), {});
    B_Imprime = botao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), {});
    SpeedButton3 = botao(QStringLiteral("SpeedButton3"), {}, QStringLiteral("Primeira página"),
                         report::PageButtonGlyph(report::PageGlyph::First));
    SpeedButton4 = botao(QStringLiteral("SpeedButton4"), {}, QStringLiteral("Página anterior"),
                         report::PageButtonGlyph(report::PageGlyph::Prior));
    SpeedButton5 = botao(QStringLiteral("SpeedButton5"), {}, QStringLiteral("Próxima página"),
                         report::PageButtonGlyph(report::PageGlyph::Next));
    SpeedButton6 = botao(QStringLiteral("SpeedButton6"), {}, QStringLiteral("Última página"),
                         report::PageButtonGlyph(report::PageGlyph::Last));
    Label2 = new vcl::Label(barra, QStringLiteral("Label2"), QStringLiteral("Paginação"), this);
    linha->addWidget(Label2);
    NumEdit1 = new vcl::NumEdit(barra, QStringLiteral("NumEdit1"), 0, this);
    NumEdit1->SetHint(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setFixedWidth(60);
    linha->addWidget(NumEdit1);
    Label3 = new vcl::Label(barra, QStringLiteral("Label3"), QStringLiteral("Zoom"), this);
    linha->addWidget(Label3);
    DevudeComboBox1 = new vcl::ComboBox(barra, QStringLiteral("DevudeComboBox1"), this);
    DevudeComboBox1->SetStyle(vcl::csDropDownList);
    DevudeComboBox1->SetHint(QStringLiteral("Zoom"));
    DevudeComboBox1->SetItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    linha->addWidget(DevudeComboBox1);
    linha->addStretch(1);
    layout->addWidget(barra);

    ppViewer1 = new report::Viewer(this, QStringLiteral("ppViewer1"), this);
    ppViewer1->navigator().DeadSpace = 30;
    ppViewer1->SetZoomSetting(report::ZoomSetting::PageWidth);
    layout->addWidget(ppViewer1, 1);

    Panel1 = new vcl::Panel(this, QStringLiteral("Panel1"));
    auto* rodape = new QHBoxLayout(Panel1);
    rodape->setContentsMargins(4, 2, 4, 2);
    L_Status = new vcl::Label(Panel1, QStringLiteral("L_Status"), QString(), this);
    rodape->addWidget(L_Status, 1);
    layout->addWidget(Panel1);

    PopupMenu1 = new vcl::PopupMenu(this, QStringLiteral("PopupMenu1"), this);
    SetPopupMenu(PopupMenu1);
    Imprime1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                 vcl::ShortCut(Qt::Key_P, Qt::ControlModifier));
    N1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("N1"), QStringLiteral("-"));
    Irparapgina1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                     vcl::ShortCut(Qt::Key_G, Qt::ControlModifier));
    Zoom1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                              vcl::ShortCut(Qt::Key_Z, Qt::ControlModifier));
    N3 = new vcl::MenuItem(PopupMenu1, QStringLiteral("N3"), QStringLiteral("-"));
    Sair1 = new vcl::MenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), vcl::ShortCut(vcl::VK_ESCAPE));

    OnShow = vcl::handler(this, &TF_Preview::FormShow);
    SpeedButton3->OnClick = vcl::handler(this, &TF_Preview::SpeedButton3Click);
    SpeedButton4->OnClick = vcl::handler(this, &TF_Preview::SpeedButton4Click);
    SpeedButton5->OnClick = vcl::handler(this, &TF_Preview::SpeedButton5Click);
    SpeedButton6->OnClick = vcl::handler(this, &TF_Preview::SpeedButton6Click);
    B_Imprime->OnClick = vcl::handler(this, &TF_Preview::B_ImprimeClick);
    B_Sair->OnClick = vcl::handler(this, &TF_Preview::B_SairClick);
    Imprime1->OnClick = vcl::handler(this, &TF_Preview::Imprime1Click);
    Sair1->OnClick = vcl::handler(this, &TF_Preview::Sair1Click);
    Irparapgina1->OnClick = vcl::handler(this, &TF_Preview::Irparapgina1Click);
    Zoom1->OnClick = vcl::handler(this, &TF_Preview::Zoom1Click);
    ppViewer1->OnStatusChange = vcl::handler(this, &TF_Preview::ppViewer1StatusChange);
    ppViewer1->OnPageChange = vcl::handler(this, &TF_Preview::ppViewer1PageChange);
    NumEdit1->OnEnter = vcl::handler(this, &TF_Preview::NumEdit1Enter);
    NumEdit1->OnExit = vcl::handler(this, &TF_Preview::NumEdit1Exit);
    NumEdit1->OnKeyDown = vcl::handler(this, &TF_Preview::NumEdit1KeyDown);
    DevudeComboBox1->OnChange = vcl::handler(this, &TF_Preview::DevudeComboBox1Change);
}

void TF_Preview::Execute(report::Report* Report)
{
    ppViewer1->SetReport(Report);
    ShowModal();
}

void TF_Preview::FormShow(vcl::Component*)
{
    Executed_ = false;
    DevudeComboBox1->SetItemIndex(0);
}

void TF_Preview::SpeedButton3Click(vcl::Component*) { ppViewer1->FirstPage(); }
void TF_Preview::SpeedButton4Click(vcl::Component*) { ppViewer1->PriorPage(); }
void TF_Preview::SpeedButton5Click(vcl::Component*) { ppViewer1->NextPage(); }
void TF_Preview::SpeedButton6Click(vcl::Component*) { ppViewer1->LastPage(); }

void TF_Preview::B_ImprimeClick(vcl::Component*)
{
    ppViewer1->Print();
}

void TF_Preview::B_SairClick(vcl::Component*)
{
    Close();
}

void TF_Preview::Imprime1Click(vcl::Component*) { B_Imprime->Click(); }
void TF_Preview::Sair1Click(vcl::Component*) { B_Sair->Click(); }
void TF_Preview::Irparapgina1Click(vcl::Component*) { NumEdit1->SetFocus(); }
void TF_Preview::Zoom1Click(vcl::Component*) { DevudeComboBox1->SetFocus(); }

void TF_Preview::ppViewer1StatusChange(vcl::Component*)
{
    L_Status->SetCaption(ppViewer1->Status());
}

void TF_Preview::ppViewer1PageChange(vcl::Component*)
{
    NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::NumEdit1Enter(vcl::Component*)
{
    // Every page must exist before the box can go to any of them.
    if (Executed_) return;
    ppViewer1->EnsureGenerated();
    Executed_ = true;
}

void TF_Preview::NumEdit1Exit(vcl::Component*)
{
    ppViewer1->GotoPage(int(NumEdit1->Value()));
}

void TF_Preview::DevudeComboBox1Change(vcl::Component*)
{
    const QString escolha = DevudeComboBox1->Text();
    if (escolha == QStringLiteral("Largura da Página")) {
        ppViewer1->SetZoomSetting(report::ZoomSetting::PageWidth);
    } else if (escolha == QStringLiteral("Página Inteira")) {
        ppViewer1->SetZoomSetting(report::ZoomSetting::WholePage);
    } else if (escolha == QStringLiteral("Tamanho Normal")) {
        ppViewer1->SetZoomPercentage(100);
    } else if (escolha.endsWith(u'%')) {
        ppViewer1->SetZoomPercentage(escolha.chopped(1).toInt());
    }
    NumEdit1->SetFocus();
}

void TF_Preview::NumEdit1KeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState Shift)
{
    if (Key == vcl::VK_RETURN || Key == Qt::Key_Enter) {
        NumEdit1Exit(Sender);
        return;
    }
    ppViewer1->NavigateKey(Key, Shift);
}

void TF_Preview::SpeedButton1Click(vcl::Component*)
{
    ppViewer1->Print();
}

void TF_Preview::SpeedButton2Click(vcl::Component*)
{
    Close();
}

}  // namespace fw
