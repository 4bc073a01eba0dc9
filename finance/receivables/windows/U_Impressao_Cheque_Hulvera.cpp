/*
 * Drives cheque printing for one bank account. Leaving the bank, agency or account field hands the
 * typed value to the shared Cheque object, which holds the state and the work list; the window
 * then redraws its fields from that object and shows the error text it returned. The buttons act
 * on the list: they open the add, payee and copy-number dialogs, print faces, backs and copies,
 * and produce the issued-cheque list and the receipts. A print run keeps a fixed order, because
 * its rows are taken out only after the papers that need them.
 */
#include "finance/receivables/windows/U_Impressao_Cheque_Hulvera.h"

#include "dotmatrix/Render.h"
#include "finance/receivables/Recibos.h"
#include "finance/receivables/Textos.h"
#include "finance/receivables/windows/U_Relatorios_Cheque.h"
#include "framework/C_PesquisaGlobal.h"
#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "vcl/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace receber {

// Points at the window built last: the constructor overwrites it, and the destructor clears it
// only when it still points at the window being destroyed.
TF_Impressao_Cheque_Hulvera* F_Impressao_Cheque_Hulvera = nullptr;

// DS_Work_Cheque takes the address of Cheque.WorkCheque, so Cheque has to stay declared before it
// in the class; members are built in declaration order, whatever the order of this list.
TF_Impressao_Cheque_Hulvera::TF_Impressao_Cheque_Hulvera(vcl::Component* owner, db::Database& base)
    : fw::TF_Single_Form(owner, u"F_Impressao_Cheque_Hulvera"_s), Cheque(base), DS_Work_Cheque(&Cheque.WorkCheque)
{
    using T = TF_Impressao_Cheque_Hulvera;
    SetCaption(u"Impressão dos Cheques"_s);
    F_Impressao_Cheque_Hulvera = this;
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    const QString dicaConta = u"Pesquisa Número das Contas"_s;
    vcl::FormBuilder b(this);

    // Bank, agency and account, each with its look-up and its name.
    b.add(VCL_M(Label1), corpo).caption(u"Ba&nco"_s).at(g, 0, 0);
    // The work happens on leaving a field, not on each keystroke: the three exit handlers pass the
    // value to Cheque and redraw. The "..." buttons end in the same handlers after a look-up.
    b.add(VCL_M(DevudeSpinEdit1), corpo).at(g, 0, 1).onExit(&T::DevudeSpinEdit1Exit);
    b.add(VCL_M(b_conta), corpo).caption(u"..."_s).hint(dicaConta).at(g, 0, 2).onClick(&T::b_contaClick);
    b.add(VCL_M(E_NomeBanco), corpo).readOnly().at(g, 0, 3);
    b.add(VCL_M(Label2), corpo).caption(u"A&gência"_s).at(g, 1, 0);
    b.add(VCL_M(Edit1), corpo).at(g, 1, 1).onExit(&T::Edit1Exit);
    b.add(VCL_M(SpeedButton3), corpo).caption(u"..."_s).hint(dicaConta).at(g, 1, 2).onClick(&T::SpeedButton3Click);
    b.add(VCL_M(E_NomeAgencia), corpo).readOnly().at(g, 1, 3);
    b.add(VCL_M(Label3), corpo).caption(u"C&onta"_s).at(g, 2, 0);
    b.add(VCL_M(DevudeSpinEdit2), corpo).at(g, 2, 1).onExit(&T::DevudeSpinEdit2Exit);
    b.add(VCL_M(SpeedButton4), corpo).caption(u"..."_s).hint(dicaConta).at(g, 2, 2).onClick(&T::SpeedButton4Click);
    b.add(VCL_M(E_NomeConta), corpo).readOnly().at(g, 2, 3);

    // The numbering range and the listing.
    b.add(VCL_M(GroupBox1), corpo).caption(u"Numeração de Cheques"_s).at(g, 3, 0, 1, 4);
    auto* gb = new QHBoxLayout(GroupBox1);
    b.add(VCL_M(Label4), GroupBox1).caption(u"&Inicial"_s).in(gb);
    b.add(VCL_M(E_Inicial), GroupBox1).in(gb);
    b.add(VCL_M(Label5), GroupBox1).caption(u"&Final"_s).in(gb);
    b.add(VCL_M(E_Final), GroupBox1).in(gb);
    b.add(VCL_M(b_executa), GroupBox1).caption(u"&Executar"_s).hint(u"Executa a consulta"_s).in(gb)
        .onClick(&T::b_executaClick);

    // The work list of the account and its total.
    b.add(VCL_M(DBGrid1), corpo, vcl::GridKind::Grid).source(DS_Work_Cheque).readOnly().at(g, 4, 0, 1, 4)
        .onDblClick(&T::DBGrid1DblClick);
    b.column(DBGrid1, u"DOCUMENTO"_s, u"Documento"_s)->SetWidth(100);
    b.column(DBGrid1, u"NOMINAL"_s, u"Nominal"_s)->SetWidth(380);
    b.column(DBGrid1, u"VALOR"_s, u"Valor"_s)->SetWidth(130);
    // Receipts are made from the selected rows, so selection is by whole row and may span several
    // rows. The payee and delete actions go by the current row of the work list instead.
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setRowStretch(4, 1);
    g->setColumnStretch(3, 1);
    b.add(VCL_M(Label6), corpo).caption(u"Valor Total"_s).at(g, 5, 2);
    b.add(VCL_M(E_ValorTotal), corpo).readOnly().at(g, 5, 3);
    E_ValorTotal->setAlignment(Qt::AlignRight);

    // The actions on the list.
    auto* acoes = new QHBoxLayout;
    g->addLayout(acoes, 6, 0, 1, 4);
    b.add(VCL_M(b_adiciona), corpo).caption(u"&Adiciona"_s).hint(u"Adiciona registros"_s).in(acoes)
        .onClick(&T::b_adicionaClick);
    b.add(VCL_M(b_modifica), corpo).caption(u"&Modifica"_s).hint(u"Modifica o registro corrente"_s)
        .in(acoes).onClick(&T::b_modificaClick);
    b.add(VCL_M(b_exclui), corpo).caption(u"E&xclui"_s).hint(u"Exclui o registro corrente"_s).in(acoes)
        .onClick(&T::b_excluiClick);
    b.add(VCL_M(B_Print), corpo).caption(u"&Cheque"_s).hint(u"Imprime cheques"_s).in(acoes)
        .onClick(&T::B_PrintClick);
    b.add(VCL_M(b_verso), corpo).caption(u"&Verso"_s).in(acoes).onClick(&T::b_versoClick);
    b.add(VCL_M(SpeedButton1), corpo).caption(u"Có&pia "_s).hint(u"Imprime cópia de cheque"_s).in(acoes)
        .onClick(&T::SpeedButton1Click);
    b.add(VCL_M(b_relacao), corpo).caption(u"&Relação"_s).in(acoes).onClick(&T::b_relacaoClick);
    b.add(VCL_M(SpeedButton2), corpo).caption(u"Reci&bo"_s).hint(u"Imprime recibo"_s).in(acoes)
        .onClick(&T::SpeedButton2Click);
    b.add(VCL_M(B_selecionar), corpo).caption(u"Selecionar &Todos"_s).in(acoes).onClick(&T::B_selecionarClick);
    acoes->addStretch(1);
    ClientLayout()->addWidget(corpo);
    // The & letter of a label acts on the control named here, so a label without this link would
    // have a shortcut that leads nowhere.
    Label1->SetFocusControl(DevudeSpinEdit1);
    Label2->SetFocusControl(Edit1);
    Label3->SetFocusControl(DevudeSpinEdit2);
    Label4->SetFocusControl(E_Inicial);
    Label5->SetFocusControl(E_Final);
    // These four only show results, so they are left out of the Tab order and cannot take the
    // focus by a click.
    for (vcl::Edit* e : {E_NomeBanco, E_NomeAgencia, E_NomeConta, E_ValorTotal}) e->setFocusPolicy(Qt::NoFocus);
    // The buttons that need at least one row in the list. b_adiciona is left out because it is the
    // way to fill an empty list.
    acoes_ = {B_Print, SpeedButton1, b_modifica, b_exclui, SpeedButton2, b_verso, b_relacao, B_selecionar};

    RDprint1.Titulo = u"Cheques"_s;
    Cheque.WorkCheque.FieldByName(u"VALOR"_s).setDisplayFormat(u"###,###,##0.00"_s);
    // They start disabled and stay so until AtualizaBotoes runs, which the constructor does not
    // call; the first Executar or Adiciona does.
    for (vcl::SpeedButton* a : acoes_) a->SetEnabled(false);
    // The load comes before mostraEstado, so that the fields show the state it leaves in Cheque.
    Cheque.CarregaLista();
    mostraEstado();
    resize(760, 560);
}

// Follows the state of the Modifica button, so a double click on an empty list does nothing.
void TF_Impressao_Cheque_Hulvera::DBGrid1DblClick(vcl::Component* Sender)
{
    if (b_modifica->isEnabled()) b_modificaClick(Sender);
}

TF_Impressao_Cheque_Hulvera::~TF_Impressao_Cheque_Hulvera()
{
    // The data source and the work list are members and are gone before the base class deletes its
    // child widgets. Without this the grid would still refer to them while it is being destroyed.
    DBGrid1->SetDataSource(nullptr);
    // A second window may have taken the pointer over; destroying the first one must then leave it
    // alone.
    if (F_Impressao_Cheque_Hulvera == this) F_Impressao_Cheque_Hulvera = nullptr;
}

// Text that is not wholly a number gives 0, and so does an empty field: " 12 " gives 12, "12a"
// gives 0. Callers therefore cannot tell a blank field from a typed zero.
int TF_Impressao_Cheque_Hulvera::inteiro(vcl::Edit* e) const { return e->Text().trimmed().toInt(); }

// The message comes first and the focus moves after it is closed, so the user lands on the field
// to correct. Without an application object no message appears, but the focus still moves.
void TF_Impressao_Cheque_Hulvera::erro(const QString& mensagem, vcl::Control* foco)
{
    if (vcl::Application* app = application()) app->MessageDlg(mensagem, vcl::mtError, vcl::mbOK);
    if (foco) foco->SetFocus();
}

// Without an application object the answer counts as No, so a step that depends on it is not
// taken.
bool TF_Impressao_Cheque_Hulvera::pergunta(const QString& texto)
{
    vcl::Application* app = application();
    return app && app->MessageDlg(texto, vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes;
}

// Copies the state of Cheque into the fields, overwriting what was typed there. A name shows only
// while its key is not zero, so a name left over from an earlier choice does not appear beside a
// blank key. The bank field itself is not rewritten.
void TF_Impressao_Cheque_Hulvera::mostraEstado()
{
    E_NomeBanco->SetText(Cheque.banco ? Cheque.nomeBanco : QString());
    E_NomeAgencia->SetText(Cheque.sequencial_agencia ? Cheque.nomeAgencia : QString());
    E_NomeConta->SetText(Cheque.seq_conta ? Cheque.nomeConta : QString());
    // Written only when different, so an agency text that already matches is left untouched in the
    // field.
    if (Edit1->Text() != Cheque.agencia) Edit1->SetText(Cheque.agencia);
    DevudeSpinEdit2->SetText(Cheque.conta ? QString::number(Cheque.conta) : QString());
    E_Inicial->SetText(QString::number(Cheque.inicial));
    E_Final->SetText(QString::number(Cheque.final_));
}

void TF_Impressao_Cheque_Hulvera::DevudeSpinEdit1Exit(vcl::Component*)
{
    // The state is redrawn before the error is shown, so the names on the screen already match
    // Cheque while the message is open. An empty text from SaiBanco means the value was accepted;
    // the agency and account handlers follow the same pattern.
    const QString e = Cheque.SaiBanco(inteiro(DevudeSpinEdit1));
    mostraEstado();
    if (!e.isEmpty()) erro(e, DevudeSpinEdit1);
}

void TF_Impressao_Cheque_Hulvera::Edit1Exit(vcl::Component*)
{
    const QString e = Cheque.SaiAgencia(Edit1->Text().trimmed());
    mostraEstado();
    if (!e.isEmpty()) erro(e, Edit1);
}

void TF_Impressao_Cheque_Hulvera::DevudeSpinEdit2Exit(vcl::Component*)
{
    // The typed first number must reach Cheque before the redraw, since mostraEstado writes
    // E_Inicial back from Cheque.inicial and would otherwise restore the old number.
    Cheque.inicial = inteiro(E_Inicial);
    const QString e = Cheque.SaiConta(inteiro(DevudeSpinEdit2));
    mostraEstado();
    if (!e.isEmpty()) erro(e, DevudeSpinEdit2);
}

// Call this after anything that may change the list, as the handlers here do. It sets the buttons
// in acoes_ by whether rows exist and writes the total anew.
void TF_Impressao_Cheque_Hulvera::AtualizaBotoes()
{
    const bool temLinhas = !Cheque.ListaVazia();
    for (vcl::SpeedButton* b : acoes_) b->SetEnabled(temLinhas);
    b_adiciona->SetEnabled(true);
    E_ValorTotal->SetText(rtl::FormatFloat(u"###,###,##0.00"_s, Cheque.ValorTotal()));
}

void TF_Impressao_Cheque_Hulvera::b_executaClick(vcl::Component* s)
{
    // Running the exit step first makes the query use the account now in the field, even if the
    // field was never left.
    DevudeSpinEdit2Exit(s);
    Cheque.Lista();
    AtualizaBotoes();
}

void TF_Impressao_Cheque_Hulvera::b_adicionaClick(vcl::Component*)
{
    DBGrid1->SetFocus();
    auto* dialogo = vcl::createForm<TF_Impressao_Cheque_Adiciona_Hulvera>(this, *this);
    dialogo->ShowModal();
    delete dialogo;
    // The list is read again however the dialog was closed, because rows may have been added
    // before the user cancelled.
    Cheque.Lista();
    AtualizaBotoes();
}

void TF_Impressao_Cheque_Hulvera::b_modificaClick(vcl::Component*)
{
    DBGrid1->SetFocus();
    if (!Cheque.ListaVazia()) {
        auto* dialogo = vcl::createForm<TF_Impressao_Cheque_Modifica_Hulvera>(this, *this);
        // The dialog's constructor leaves its fields blank, so Carrega has to fill them from the
        // current row before the dialog is shown.
        dialogo->Carrega();
        dialogo->ShowModal();
        delete dialogo;
    }
    AtualizaBotoes();
}

void TF_Impressao_Cheque_Hulvera::b_excluiClick(vcl::Component*)
{
    DBGrid1->SetFocus();
    // Exclui runs only on a Yes; on a No the buttons and the total are merely refreshed.
    if (pergunta(u"Deseja excluir o registro ?"_s)) Cheque.Exclui();
    AtualizaBotoes();
}

bool TF_Impressao_Cheque_Hulvera::Imprime_Cheque() { return Cheque.ImprimeCheques(RDprint1); }

void TF_Impressao_Cheque_Hulvera::Impressao_Verso() { Cheque.ImprimeVersos(RDprint1); }

// Checks the range, prints the faces, numbers the run, offers backs, copies and list, and takes
// the run out last. Answering No to the first question skips only the faces: numbering and the
// later steps still go ahead.
void TF_Impressao_Cheque_Hulvera::B_PrintClick(vcl::Component*)
{
    // Typed numbers are not passed on as they change, so the range is copied from the fields
    // before ValidaFaixa checks it.
    Cheque.inicial = inteiro(E_Inicial);
    Cheque.final_ = inteiro(E_Final);
    const QString e = Cheque.ValidaFaixa();
    if (!e.isEmpty()) {
        erro(e, E_Inicial);
        return;
    }
    if (pergunta(u"Deseja imprimir o(s) cheque(s) ?"_s)) {
        // A cancelled set-up stops the run: nothing numbered, nothing taken out.
        if (!Imprime_Cheque()) return;
    }
    Cheque.NumeraExecucao();
    // The question is asked first and the list tested after it, so it appears even with an empty
    // list, and a Yes then prints nothing.
    if (pergunta(u"Deseja imprimir o(s) verso(s) do(s) cheque(s) ?"_s) && !Cheque.ListaVazia()) Impressao_Verso();
    if (pergunta(u"Deseja imprimir a(s) cópia(s) de cheque(s) ?"_s) && !Cheque.ListaVazia()) SpeedButton1Click(this);
    if (pergunta(u"Deseja imprimir a relação de cheques emitidos ?"_s)) b_relacaoClick(this);
    // Must stay after the copies, which come from Cheque, and after b_relacaoClick, which asks
    // Cheque.Execucao() for the movements of the run.
    Cheque.RetiraExecucao();
    AtualizaBotoes();
}

// Prints the backs on their own: no range check, no numbering, and no row taken out of the list.
void TF_Impressao_Cheque_Hulvera::b_versoClick(vcl::Component*)
{
    if (!Cheque.ListaVazia()) Impressao_Verso();
}

void TF_Impressao_Cheque_Hulvera::imprimeCopias(const QStringList& linhas)
{
    // The lines become Windows-1252 bytes here, and both destinations receive these same bytes
    // under the same job name.
    const QByteArray bytes = rtl::toCp1252Lines(linhas);
    // A port set on the window wins, and the queue configuration is then not read at all, so
    // copies can be redirected without a configured queue.
    if (PortaImpressora) {
        PortaImpressora->submit(bytes, u"Cheque.txt"_s);
        return;
    }
    // The queue name is looked up at every print, so no name is kept in the window. An empty name
    // raises an exception before anything is sent.
    const QString fila = dm::filaImpressoraConfigurada();
    if (fila.isEmpty())
        throw rtl::Exception(u"Nenhuma fila de impressão matricial configurada "
                                            "(FilaMatricial do grupo [Impressao] em ~/.config/Veltrana/Patches.conf)."_s);
    dm::LpSink(fila).submit(bytes, u"Cheque.txt"_s);
}

void TF_Impressao_Cheque_Hulvera::SpeedButton1Click(vcl::Component*)
{
    auto* numero = vcl::createForm<TF_Impressao_Cheque_Hulvera_Numero>(this);
    const int resultado = numero->ShowModal();
    // The number is read before the dialog is deleted, since the edit goes with it. Text that is
    // not a number gives 0, the same as the dialog's starting value.
    const int primeira = numero->E_Copia->Text().trimmed().toInt();
    delete numero;
    if (resultado != vcl::mrOk) return;
    imprimeCopias(Cheque.Copias(primeira));
}

// Works both inside a print run and from its own button. The numbers are taken from the fields
// again because the button can be pressed without B_PrintClick having copied them.
void TF_Impressao_Cheque_Hulvera::b_relacaoClick(vcl::Component*)
{
    Cheque.inicial = inteiro(E_Inicial);
    Cheque.final_ = inteiro(E_Final);
    // The run's movements, as the run query gives them.
    QList<int> chaves;
    for (const ChequeDaExecucao& c : Cheque.Execucao()) chaves << c.movimento;
    const QString lista = ListaMovimentos(chaves);
    // Replaced only when the run yields movements. Otherwise the clause from an earlier call
    // stays, so the last list can be produced again; with no earlier clause either, nothing is
    // shown.
    if (!lista.isEmpty()) Cheque.clausula_in_movimento = lista;
    if (Cheque.clausula_in_movimento.isEmpty()) return;
    TF_Rel_Cheque_Emitido relacao(this, Cheque.Data_Base, E_NomeBanco->Text());
    // The report gets its SQL here and must be opened before Generate, which walks the rows of
    // this query.
    relacao.Q_Relatorio.SQL().setLines(SqlRelacaoCheques(Cheque.clausula_in_movimento));
    relacao.Q_Relatorio.Open();
    const auto documento = relacao.Generate();
    UltimaRelacao.clear();
    // Generate may give no document; the test in the loop then leaves UltimaRelacao empty.
    for (int p = 0; documento && p < documento->pageCount(); ++p) UltimaRelacao << documento->pages[size_t(p)].texts();
    relacao.Preview();
}

void TF_Impressao_Cheque_Hulvera::SpeedButton2Click(vcl::Component*)
{
    if (DBGrid1->view()->selectionModel()->selectedRows().isEmpty()) {
        if (vcl::Application* app = application())
            app->MessageDlg(u"ATENÇÃO: É necessário selecionar os cheques pra emitir o recibo !"_s, vcl::mtInformation, vcl::mbOK);
        return;
    }
    auto* dialogo = vcl::createForm<TF_Relatorio_Recibo>(this, *this);
    dialogo->ShowModal();
    // The texts are copied out before the dialog that owns them is deleted.
    UltimosRecibos = dialogo->UltimosTextos;
    delete dialogo;
}

void TF_Impressao_Cheque_Hulvera::B_selecionarClick(vcl::Component*) { DBGrid1->view()->selectAll(); }

// Sets up the shared search window for banks. Its query is used by the other look-ups too, so the
// old text is closed and cleared before the new one is added. A null or empty result means no
// choice, and the field keeps its value.
void TF_Impressao_Cheque_Hulvera::b_contaClick(vcl::Component* s)
{
    DevudeSpinEdit1->SetFocus();
    if (!fw::F_PesquisaGlobal) return;
    fw::F_PesquisaGlobal->Query.Close();
    fw::F_PesquisaGlobal->Query.SQL().Clear();
    fw::F_PesquisaGlobal->Query.SQL().Add(u"SELECT CODIGO_BANCO \"Código\",NOME \"Nome do Banco\" FROM ZORPA_FIN.BANCO"_s);
    fw::F_PesquisaGlobal->Query.SQL().Add(u" WHERE NOME like :wordsearch "_s);
    fw::F_PesquisaGlobal->ResultField = 1;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant v = fw::F_PesquisaGlobal->Open();
    if (v.isNullOrEmpty()) return;
    DevudeSpinEdit1->SetText(v.toString());
    // Treats the chosen code as if it had been typed and the field left, so that Cheque and the
    // names follow it.
    DevudeSpinEdit1Exit(s);
}

void TF_Impressao_Cheque_Hulvera::SpeedButton3Click(vcl::Component* s)
{
    Edit1->SetFocus();
    if (!fw::F_PesquisaGlobal) return;
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add(u"SELECT Codigo_Agencia \"Código\", Nome \"Nome\" FROM ZORPA_Fin.Agencia"_s);
    q.SQL().Add(u" WHERE Codigo_Banco = :banco AND Nome LIKE :WordSearch ORDER BY Codigo_Agencia"_s);
    // Only agencies of the bank held in Cheque are offered, not of a number merely typed in the
    // field, so the bank must have gone through its exit step first.
    q.ParamByName(u"banco"_s).setAsInteger(Cheque.banco);
    fw::F_PesquisaGlobal->ResultField = 1;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant v = fw::F_PesquisaGlobal->Open();
    if (v.isNullOrEmpty()) return;
    Edit1->SetText(v.toString());
    Edit1Exit(s);
}

void TF_Impressao_Cheque_Hulvera::SpeedButton4Click(vcl::Component* s)
{
    DevudeSpinEdit2->SetFocus();
    if (!fw::F_PesquisaGlobal) return;
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add(u"SELECT Numero_Conta \"Nro. da Conta\", Nome \"Nome\" FROM ZORPA_Fin.Conta_Corrente"_s);
    q.SQL().Add(u" WHERE Sequencial_Agencia = :agencia AND Codigo_Empresa = :empresa AND Nome LIKE :WordSearch"_s);
    q.SQL().Add(u" ORDER BY Numero_Conta"_s);
    // The search is bound to the agency's internal key, not to its code in Edit1, and to the
    // current company; accounts of other companies do not appear.
    q.ParamByName(u"agencia"_s).setAsInteger(Cheque.sequencial_agencia);
    q.ParamByName(u"empresa"_s).setAsInteger(RetornaEmpresaAtual(Cheque.Data_Base));
    fw::F_PesquisaGlobal->ResultField = 1;
    fw::F_PesquisaGlobal->WordSearch = true;
    const rtl::Variant v = fw::F_PesquisaGlobal->Open();
    if (v.isNullOrEmpty()) return;
    DevudeSpinEdit2->SetText(v.toString());
    DevudeSpinEdit2Exit(s);
}

// ---- the add dialog

TF_Impressao_Cheque_Adiciona_Hulvera::TF_Impressao_Cheque_Adiciona_Hulvera(vcl::Component* owner, TF_Impressao_Cheque_Hulvera& janela)
    : fw::TF_Single_Form(owner, u"F_Impressao_Cheque_Adiciona_Hulvera"_s), Query1(janela.Cheque.Data_Base),
      janela_(janela)
{
    using T = TF_Impressao_Cheque_Adiciona_Hulvera;
    SetCaption(u"Adicionar Cheques"_s);
    vcl::FormBuilder b(this);
    // The base's exit button takes the current row into the list.
    B_Sair->SetCaption(u"&OK"_s);
    b.inherited(B_Sair).onClick(&T::B_SairClick);
    b.add(VCL_M(b_cancela), ToolBar1).caption(u"&Cancela"_s).onClick(&T::b_cancelaClick);
    b.query(VCL_M(Query1)).source(VCL_M(DataSource1)).onFilterRecord(&T::Query1FilterRecord);

    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    b.add(VCL_M(DevudeRadioGroup1), corpo).items({u"Não Impressos"_s, u"Impressos"_s})
        .at(g, 0, 0, 2, 1);
    DevudeRadioGroup1->SetItemIndex(0);
    // Connected only after the starting index is set, so setting it cannot run the handler. That
    // handler uses DateEdit1 and DateEdit2, which are created just below.
    b.inherited(DevudeRadioGroup1).onClick(&T::DevudeRadioGroup1Click);
    // The dates begin disabled to match item 0, "Não Impressos", which has no period.
    b.add(VCL_M(DateEdit1), corpo).disabled().at(g, 0, 1);
    b.add(VCL_M(DateEdit2), corpo).disabled().at(g, 0, 2);
    b.add(VCL_M(b_executa), corpo).caption(u"&Executar"_s).hint(u"Executa a consulta"_s).at(g, 1, 2)
        .onClick(&T::b_executaClick);
    b.add(VCL_M(DBGrid1), corpo, vcl::GridKind::Grid).source(DataSource1).readOnly().at(g, 2, 0, 1, 3)
        .onDblClick(&T::DBGrid1DblClick);
    b.column(DBGrid1, u"DOCUMENTO"_s, u"Nº"_s)->SetWidth(90);
    b.column(DBGrid1, u"NOMINAL"_s, u"Nominal"_s)->SetWidth(300);
    vcl::GridColumn* valor = b.column(DBGrid1, u"VALOR"_s, u"Valor"_s);
    valor->SetWidth(110);
    valor->SetDisplayFormat(u",0.00"_s);
    ClientLayout()->addWidget(corpo);
    resize(560, 420);
}

void TF_Impressao_Cheque_Adiciona_Hulvera::DBGrid1DblClick(vcl::Component* Sender)
{
    if (B_Sair->isEnabled()) B_SairClick(Sender);
}

// Movements already in the list with IMPRIME = 1 leave the grid.
void TF_Impressao_Cheque_Adiciona_Hulvera::Query1FilterRecord(db::DataSet& d, bool& aceita)
{
    // Compares the row's key with every row of the work list. The walk moves the current row of
    // WorkCheque and does not put it back, so code running while this dialog is open must not
    // count on that row.
    const int chave = d.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsInteger();
    db::MemDataSet& w = janela_.Cheque.WorkCheque;
    aceita = true;
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsInteger() == chave) aceita = false;
}

TF_Impressao_Cheque_Adiciona_Hulvera::~TF_Impressao_Cheque_Adiciona_Hulvera()
{
    // The grid outlives the members it shows.
    DBGrid1->SetDataSource(nullptr);
}

// The period belongs to printed cheques only. Going back to the unprinted ones also empties the
// dates, so an old period is not kept for later.
void TF_Impressao_Cheque_Adiciona_Hulvera::DevudeRadioGroup1Click(vcl::Component*)
{
    const bool impressos = DevudeRadioGroup1->ItemIndex() == 1;
    if (!impressos) {
        DateEdit1->Clear();
        DateEdit2->Clear();
    }
    DateEdit1->SetEnabled(impressos);
    DateEdit2->SetEnabled(impressos);
}

void TF_Impressao_Cheque_Adiciona_Hulvera::b_executaClick(vcl::Component*)
{
    DBGrid1->SetFocus();
    const bool impressos = DevudeRadioGroup1->ItemIndex() == 1;
    // The period is checked before Query1 is closed, so after an error the earlier result is still
    // in the grid. Only a final date before the initial one is refused: the same day in both
    // fields is a valid one-day period.
    if (impressos) {
        vcl::Application* app = application();
        if (DateEdit1->IsEmpty() || DateEdit2->IsEmpty()) {
            if (app) app->MessageDlg(u"Período inicial e/ou final não pode ficar em branco !"_s, vcl::mtError, vcl::mbOK);
            DateEdit1->SetFocus();
            return;
        }
        if (DateEdit2->Date() < DateEdit1->Date()) {
            if (app) app->MessageDlg(u"Período inicial não pode ser maior que o final !"_s, vcl::mtError, vcl::mbOK);
            DateEdit1->SetFocus();
            return;
        }
    }
    Query1.Close();
    Query1.SQL().setLines(impressos ? janela_.Cheque.SqlImpressos() : janela_.Cheque.SqlNaoImpressos());
    // Both SQL texts need the :conta parameter, while the two dates are bound only for the printed
    // cheques.
    Query1.ParamByName(u"conta"_s).setAsInteger(janela_.Cheque.seq_conta);
    if (impressos) {
        Query1.ParamByName(u"inicial"_s).setValue(rtl::Variant::fromDate(DateEdit1->Date()));
        Query1.ParamByName(u"final"_s).setValue(rtl::Variant::fromDate(DateEdit2->Date()));
    }
    Query1.Open();
    Query1.setFiltered(true);
}

// Adds the current row and leaves the dialog open, so several cheques can be taken one after
// another. Without an open query or a row it does nothing.
void TF_Impressao_Cheque_Adiciona_Hulvera::B_SairClick(vcl::Component*)
{
    if (!Query1.Active() || Query1.IsEmpty()) return;
    const QString e = janela_.Cheque.Adiciona(Query1.FieldByName(u"SEQUENCIAL_MOVIMENTO_BANCARIO"_s).AsInteger());
    if (!e.isEmpty()) {
        if (vcl::Application* app = application()) app->MessageDlg(e, vcl::mtError, vcl::mbOK);
        DBGrid1->SetFocus();
        return;
    }
    // Switching the filter off and on makes the rows pass through Query1FilterRecord again, so the
    // cheque just added disappears from the grid.
    Query1.setFiltered(false);
    Query1.setFiltered(true);
}

// Only closes the dialog; cheques already taken with OK stay in the list.
void TF_Impressao_Cheque_Adiciona_Hulvera::b_cancelaClick(vcl::Component*) { Close(); }

// ---- the payee dialog

TF_Impressao_Cheque_Modifica_Hulvera::TF_Impressao_Cheque_Modifica_Hulvera(vcl::Component* owner, TF_Impressao_Cheque_Hulvera& janela)
    : fw::TFilter(owner, u"F_Impressao_Cheque_Modifica_Hulvera"_s), janela_(janela)
{
    using T = TF_Impressao_Cheque_Modifica_Hulvera;
    SetCaption(u"Modificar Cheque"_s);
    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    vcl::FormBuilder b(this);
    b.add(VCL_M(Label1), corpo).caption(u"Nº"_s).at(g, 0, 0);
    b.add(VCL_M(E_Documento), corpo).readOnly().disabled().at(g, 0, 1);
    b.add(VCL_M(Label2), corpo).caption(u"Valor"_s).at(g, 1, 0);
    b.add(VCL_M(E_Valor), corpo).readOnly().disabled().at(g, 1, 1);
    b.add(VCL_M(Label3), corpo).caption(u"&Nominal"_s).at(g, 2, 0);
    b.add(VCL_M(E_Nominal), corpo).at(g, 2, 1);
    E_Nominal->SetMaxLength(40);
    Label3->SetFocusControl(E_Nominal);
    ClientLayout()->addWidget(corpo);
    b.inherited(B_OK).onClick(&T::B_OKClick);
    resize(440, 180);
}

// Reads the current row of the work list, so the caller must make sure the list is not empty and
// call this before ShowModal.
void TF_Impressao_Cheque_Modifica_Hulvera::Carrega()
{
    db::MemDataSet& w = janela_.Cheque.WorkCheque;
    E_Documento->SetText(w.FieldByName(u"DOCUMENTO"_s).AsString());
    E_Valor->SetText(rtl::FormatFloat(u"###,###,##0.00"_s, w.FieldByName(u"VALOR"_s).AsFloat()));
    E_Nominal->SetText(w.FieldByName(u"NOMINAL"_s).AsString());
}

void TF_Impressao_Cheque_Modifica_Hulvera::B_OKClick(vcl::Component* s)
{
    // The change goes straight to Cheque, before the dialog ends; the caller does not look at the
    // modal result. The text is passed on untrimmed.
    janela_.Cheque.ModificaNominal(E_Nominal->Text());
    SetModalResult(vcl::mrOk);
    (void)s;
}

// ---- the copy-number dialog

TF_Impressao_Cheque_Hulvera_Numero::TF_Impressao_Cheque_Hulvera_Numero(vcl::Component* owner)
    : fw::TFilter(owner, u"F_Impressao_Cheque_Hulvera_Numero"_s)
{
    using T = TF_Impressao_Cheque_Hulvera_Numero;
    SetCaption(u"Informe o número da cópia cheque..."_s);
    auto* corpo = new QWidget(this);
    auto* g = new QHBoxLayout(corpo);
    vcl::FormBuilder b(this);
    // "&Cancela" holds the C.
    b.add(VCL_M(Label1), corpo).caption(u"Cópi&a"_s).in(g);
    b.add(VCL_M(E_Copia), corpo).in(g);
    E_Copia->SetText(u"0"_s);
    Label1->SetFocusControl(E_Copia);
    ClientLayout()->addWidget(corpo);
    b.inherited(B_OK).onClick(&T::B_OKClick);
    resize(360, 120);
}

// Carries no number itself: the caller continues only on mrOk and reads E_Copia on its own.
void TF_Impressao_Cheque_Hulvera_Numero::B_OKClick(vcl::Component*) { SetModalResult(vcl::mrOk); }

}  // namespace receber
