// Every plant routine on a short and two long loads: the whole call log of
// both reports (position, font and text of every print, page breaks, set-up)
// against its golden file, so that a change of the print kernel shows in
// whichever routine it touches.

#include "CertificadoFixture.h"
#include "FamiliaBFixture.h"

#include "trade/plantprint/FamiliaC.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace certificado;

namespace {

using Rotina = void (*)(TF_CertificadoInspecao**, const Ambiente&);
using RotinaAvulsa = void (*)(TF_CertificadoInspecaoAvulsa**, const Ambiente&);

// nome serves twice: as the GoogleTest parameter name, which must be unique in its suite and made
// of letters, digits or underscores, and as the base name of the golden file through arquivo().
// Renaming a case means renaming its golden file too.
struct Caso {
    const char* nome;
    Rotina rotina;
};

QString tipo(dm::Chamada::Tipo t)
{
    // These tags open the log lines and so are part of the golden text. With no default branch, a
    // compiler can warn about an enumerator left out; such a value would give an empty tag.
    switch (t) {
    case dm::Chamada::Abrir: return u"ABRE"_s;
    case dm::Chamada::Imp: return u"IMP"_s;
    case dm::Chamada::NovaPagina: return u"NOVA"_s;
    case dm::Chamada::Setup: return u"SETUP"_s;
    case dm::Chamada::Fechar: return u"FECHA"_s;
    case dm::Chamada::Erro: return u"ERRO"_s;
    }
    return {};
}

// The call log of one report, one line a call.
QStringList registro(const QString& nome, const dm::TRDprint& r)
{
    QStringList l;
    // The sizes are read after the print, as the report holds them at the end. A routine that
    // changes them differs at this heading even if its prints stay put.
    l << u"== %1 %2x%3 lpp%4 fonte%5"_s.arg(nome)
             .arg(r.TamanhoQteLinhas)
             .arg(r.TamanhoQteColunas)
             .arg(int(r.TamanhoQteLPP))
             .arg(int(r.FonteTamanhoPadrao));
    for (const dm::Chamada& c : r.Registro()) {
        QString s = u"%1 p%2"_s.arg(tipo(c.tipo)).arg(c.pagina);
        // Position, font and text are logged for Imp calls alone. The text goes in last because
        // chained arg() calls search what was inserted before, so a % in a printed text can't be
        // taken for a place marker. The bars keep leading and trailing blanks visible.
        if (c.tipo == dm::Chamada::Imp)
            s += u" L%1 C%2 F%3%4 |%5|"_s.arg(c.impressao.linha)
                     .arg(c.impressao.coluna)
                     .arg(c.impressao.fonte)
                     .arg(c.aceita ? QString() : u" recusada"_s)
                     .arg(c.impressao.texto);
        // Stands outside the Imp branch because a message isn't tied to one kind of call; on an
        // Imp line it follows the closing bar.
        if (!c.mensagem.isEmpty()) s += u' ' + c.mensagem;
        l << s;
    }
    return l;
}

// Runs a print and appends what it left: its exception, if one, and the
// call log of each report.
void registraImpressao(QStringList& saida, const std::function<void()>& imprime,
                       std::initializer_list<std::pair<QString, const dm::TRDprint*>> relatorios)
{
    // An exception is part of the compared result: its text is logged and the calls made before it
    // still follow, so a routine that stops halfway is checked up to that point. Types not derived
    // from std::exception pass through and fail the test.
    try {
        imprime();
    } catch (const std::exception& e) {
        saida << u"exceção: "_s + QString::fromUtf8(e.what());
    }
    // The pointers were taken before imprime() ran, so the reports must outlive the print and not
    // be replaced by it.
    for (const auto& [nome, r] : relatorios) saida << registro(nome, *r);
}

// Two paragraphs of 115 and 106 characters parted by a line break, so that a memo brings both a
// forced break and long lines to the routine.
const QString kMemo = u"PRODUTO MANTIDO SOB REFRIGERACAO CONSTANTE DURANTE TODO O TRANSPORTE ATE O DESTINO FINAL, "
                      "CONFORME NORMAS VIGENTES.\nLOTES CONFERIDOS NA EXPEDICAO E LACRADOS NA PRESENCA DO FISCAL "
                      "RESPONSAVEL PELO ESTABELECIMENTO DE ORIGEM."_s;
// Goes to pedido() with the order and, through digita(), to DBMemo1 as well.
const QString kObservacaoPedido = u"EMBARQUE PROGRAMADO PARA A PRIMEIRA SEMANA DO MES, CONTAINER REFRIGERADO NUMERO 40 "
                                  "PES COM TEMPERATURA DE MENOS DEZOITO GRAUS"_s;

// What the user types in the window before a long print.
void digita(TF_CertificadoInspecao& j)
{
    // The typed texts differ from field to field, so the golden text tells which field a print
    // came from.
    j.Memo1.SetText(kMemo);
    j.DBMemo1.SetText(kObservacaoPedido);
    j.edObsGeral.Text = u"OBSERVACAO GERAL DA CARGA"_s;
    j.edSerie.Text = u"1"_s;
    j.edVias.Value = 3;
    j.edGrau1.Text = u"-18"_s;
    j.edit_notas.Text = u"5010/5011"_s;
    j.edit_consignatario.Text = u"CONSIGNATARIO DIGITADO LTDA"_s;
    j.edit_destino.Text = u"DESTINO DIGITADO - RJ"_s;
    j.edit_embarcador.Text = u"EMBARCADOR DIGITADO"_s;
    j.edit_remetente.Text = u"REMETENTE DIGITADO"_s;
    // Fixed date and time, 15 March 2024 at 16:45: a clock value would make the golden text differ
    // between runs.
    j.edit_data_emissao.Date = rtl::EncodeDate(2024, 3, 15);
    j.DevudeDateTimeEdit3.Time = rtl::EncodeTime(16, 45, 0, 0);
    j.EdtSIF.Text = u"4321"_s;
    j.CheckBox1.Checked = true;
    j.CheckBox2.Checked = true;
    j.edtPontoEmbarque.Text = u"PONTO TRANSFERENCIA"_s;
    j.edtMarca.Text = u"MARCA TRANSFERENCIA"_s;
    j.edtEstabelecimentoOrigem.Text = u"ORIGEM TRANSFERENCIA"_s;
    j.edtRemetente.Text = u"REMETENTE TRANSFERENCIA"_s;
    j.edtEmbarcador.Text = u"EMBARCADOR TRANSFERENCIA"_s;
}

// One test and one golden file for each entry. The files share a folder with those of kFamiliaB
// and of the two loose-window routines, so a name must be unique over both tables, not just in
// this one.
const Caso kFamiliasAC[] = {
    {"CertificadoKestavo", ImprimeCertificadoSanitarioKestavo},
    {"CertificadoKestavoEvoria", ImprimeCertificadoSanitarioKestavoEvoria},
    {"CertificadoKestavoFolvesa", ImprimeCertificadoSanitarioKestavoFolvesa},
    {"CertificadoKestavoDravane", ImprimeCertificadoSanitarioKestavoDravane},
    {"CertificadoJuvessa", ImprimeCertificadoSanitarioJuvessa},
    {"CertificadoIsmaro", ImprimeCertificadoSanitarioIsmaro},
    {"GuiaKestavo", ImprimeGuiaTransitoKestavo},
    {"GuiaKestavoEvoria", ImprimeGuiaTransitoKestavoEvoria},
    {"GuiaKestavoDravane", ImprimeGuiaTransitoKestavoDravane},
    {"GuiaCalpena", ImprimeGuiaTransitoCalpena},
    {"CertificadoZelmar", ImprimeCertificadoSanitarioZelmar},
    {"GuiaZelmar", ImprimeGuiaTransitoZelmar},
    {"CertificadoNastova", ImprimeCertificadoSanitarioNastova},
    {"GuiaNastova", ImprimeGuiaTransitoNastova},
    {"CertificadoPelvora", ImprimeCertificadoSanitarioPelvora},
    {"GuiaPelvora", ImprimeGuiaTransitoPelvora},
    {"CertificadoFenwara", ImprimeCertificadoSanitarioFenwara},
    {"GuiaFenwara", ImprimeGuiaTransitoFenwara},
    {"CertificadoGravona", ImprimeCertificadoSanitarioGravona},
    {"GuiaGravona", ImprimeGuiaTransitoGravona},
    {"GuiaBervan", ImprimeGuiaTransitoBervan},
    {"GuiaBervanGelmora", ImprimeGuiaTransitoBervanGelmora},
    {"GuiaDravane", ImprimeGuiaTransitoDravane},
};

// These routines run on orders with invoices, entered through pedido() and nota(), where those of
// kFamiliasAC run on orders with products. Moving an entry to the other table changes its data and
// so calls for a new golden file.
const Caso kFamiliaB[] = {
    {"CertificadoLintaraNorte", ImprimeCertificadoSanitarioLintaraNorte},
    {"CertificadoLintara", ImprimeCertificadoSanitarioLintara},
    {"CertificadoQuorvia", ImprimeCertificadoSanitarioQuorvia},
    {"CertificadoMorvilo", ImprimeCertificadoSanitarioMorvilo},
    {"CertificadoMorviloPara", ImprimeCertificadoSanitarioMorviloPara},
    {"CertificadoOrlanda", ImprimeCertificadoSanitarioOrlanda},
    {"GuiaQuorvia", ImprimeGuiaTransitoQuorvia},
    {"GuiaLintara", ImprimeGuiaTransitoLintara},
    {"GuiaLintaraNorte", ImprimeGuiaTransitoLintaraNorte},
    {"GuiaDrumela", ImprimeGuiaTransitoDrumela},
    {"GuiaTessaro", ImprimeGuiaTransitoTessaro},
    {"GuiaMorvilo", ImprimeGuiaTransitoMorvilo},
    {"GuiaMorviloPara", ImprimeGuiaTransitoMorviloPara},
};

// QLatin1String takes one character a byte, so the names must stay plain ASCII to reach the right
// file.
QString arquivo(const char* nome) { return u"rotinas/%1.txt"_s.arg(QLatin1String(nome)); }

}  // namespace

// Builds the loads without needing a test parameter; RotinasAC adds the Caso. The loads go into
// one list under "### carga" headings, so a single golden file covers them.
class RotinasACTest : public CertificadoTest {
protected:
    // Three loads: 3 rows; 23 rows of two orders with everything typed;
    // 23 rows with nothing typed and the company printing its own data.
    QStringList imprimeCargas(Rotina rotina)
    {
        QStringList saida;
        for (int carga = 0; carga < 3; ++carga) {
            // Must come before the data of a load, since orders 10 and 11 are entered again under
            // the same numbers.
            reinicia();
            saida << u"### carga %1"_s.arg(carga);
            if (carga == 0) {
                pedido(10, 1);
                produtos(10, 3);
                prepara({10});
            } else {
                // Loads 1 and 2 share these 14 + 9 = 23 rows and part only where carga is tested:
                // the last argument of produtos(), the call of parametros() before prepara(), and
                // the typing.
                pedido(10, 1, kObservacaoPedido);
                produtos(10, 14);
                pedido(11, 1, {}, u"OUTRO CONSIGNATARIO SA"_s, u"CURITIBA - PR"_s);
                produtos(11, 9, carga == 1);
                if (carga == 2) parametros(1, 1);
                prepara({10, 11});
                // Typing follows prepara(), so the typed values are the last ones set before the
                // print.
                if (carga == 1) digita(*janela);
            }
            // The addresses are taken inside the loop, after reinicia() and prepara(), so they
            // belong to the window of this load.
            registraImpressao(saida, [&] { imprime(rotina); },
                              {{u"RDprint1"_s, &janela->RDprint1}, {u"RDprint2"_s, &janela->RDprint2}});
            // Messages close the section of the load, so a routine that warns instead of printing
            // still leaves a trace in the golden text.
            for (const QString& m : mensagens) saida << u"mensagem: "_s + m;
        }
        return saida;
    }
};

class RotinasAC : public RotinasACTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(RotinasAC, PrintsItsGoldenLoads) { confereGolden(arquivo(GetParam().nome), imprimeCargas(GetParam().rotina)); }

// The lambda gives test names such as Todas/RotinasAC.PrintsItsGoldenLoads/GuiaKestavo, so one
// routine can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Todas, RotinasAC, ::testing::ValuesIn(kFamiliasAC),
                         [](const auto& info) { return std::string(info.param.nome); });

// Kept apart from the parameter for a reason: the loose-window test at the end uses this class
// directly with TEST_F, while RotinasB adds the Caso.
class RotinasBTest : public FamiliaBTest {
protected:
    // Four loads: 3 rows; 23 rows of two invoices with everything typed;
    // the same with nothing typed and a CORVELLA second order; a CORVELLA
    // load with everything typed.
    QStringList imprimeCargas(Rotina rotina)
    {
        QStringList saida;
        for (int carga = 0; carga < 4; ++carga) {
            reinicia();
            saida << u"### carga %1"_s.arg(carga);
            if (carga == 0) {
                pedido(1);
                nota(1, 5001, 3);
                prepara({1});
            } else if (carga == 3) {
                // A CORVELLA load with everything typed.
                pedido(1, {}, u"ATLANTICO IMPORTADORA"_s, u"SANTOS - SP"_s, u"CORVELLA"_s);
                nota(1, 5001, 4);
                prepara({1});
                digita(*janela);
            } else {
                pedido(1, kObservacaoPedido);
                nota(1, 5001, 14);
                // The last argument sets the data of load 2 apart from that of load 1; the first
                // order leaves it out in both.
                pedido(2, {}, u"NORTE SUL DISTRIBUIDORA"_s, u"MANAUS - AM"_s,
                       carga == 2 ? u"CORVELLA"_s : u"FRIGORIFICO SERRA AZUL SA"_s);
                nota(2, 5002, 9, 20);
                prepara({1, 2});
                if (carga == 1) digita(*janela);
            }
            registraImpressao(saida, [&] { imprime(rotina); },
                              {{u"RDprint1"_s, &janela->RDprint1}, {u"RDprint2"_s, &janela->RDprint2}});
        }
        return saida;
    }

    // The loose-window routines take another window type, so they can't sit in the Caso tables and
    // get loads of their own.
    QStringList imprimeAvulsas(RotinaAvulsa rotina)
    {
        QStringList saida;
        for (int carga = 0; carga < 2; ++carga) {
            reinicia();
            saida << u"### carga %1"_s.arg(carga);
            const int itens = carga == 0 ? 3 : 20;
            // Row i weighs 10.25 * i with volume i: three rows add up to 61.5 and 6, twenty to
            // 2152.5 and 210. Quarters are exact in binary, so the sums bring no rounding noise
            // into the golden text.
            for (int i = 1; i <= itens; ++i)
                executa(u"INSERT INTO ZORPA_VEN.TEMP_CERTIFICADO_AVULSA (DESCRICAO, PESO, VOLUME, NATUREZA) "
                        "VALUES (:d, :p, :v, 'CX')"_s,
                        {db::BindValue{u"d"_s, u"ITEM %1"_s.arg(i)}, db::BindValue{u"p"_s, 10.25 * i},
                         db::BindValue{u"v"_s, double(i)}});
            TF_CertificadoInspecaoAvulsa avulsa(base);
            PreparaAvulsa(avulsa, 1);
            if (carga == 1) {
                avulsa.Memo1.SetText(kMemo);
                TEdit* edits[] = {&avulsa.Edit1, &avulsa.Edit2, &avulsa.Edit3, &avulsa.Edit4, &avulsa.Edit5,
                                  &avulsa.Edit6, &avulsa.Edit7, &avulsa.Edit8, &avulsa.Edit9, &avulsa.Edit10,
                                  &avulsa.Edit11, &avulsa.Edit12, &avulsa.Edit13, &avulsa.Edit14, &avulsa.Edit15};
                // The texts EDIT1 to EDIT15 name their own field in the output. The bound must
                // match the length of edits.
                for (int e = 0; e < 15; ++e) edits[e]->Text = u"EDIT%1"_s.arg(e + 1);
            }
            // The routine wants the address of a window pointer. The window itself is a local
            // object, so its report can still be read after the call.
            TF_CertificadoInspecaoAvulsa* variavel = &avulsa;
            registraImpressao(saida, [&] { rotina(&variavel, ambiente); }, {{u"RDprint1"_s, &avulsa.RDprint1}});
        }
        return saida;
    }
};

class RotinasB : public RotinasBTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(RotinasB, PrintsItsGoldenLoads) { confereGolden(arquivo(GetParam().nome), imprimeCargas(GetParam().rotina)); }

INSTANTIATE_TEST_SUITE_P(Todas, RotinasB, ::testing::ValuesIn(kFamiliaB),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RotinasBTest, LooseWindowRoutinesPrintTheirGoldenLoads)
{
    confereGolden(arquivo("CertificadoAvulsoQuorvia"), imprimeAvulsas(ImprimeCertificadoSanitarioAvulsoQuorvia));
    confereGolden(arquivo("GuiaAvulsoQuorvia"), imprimeAvulsas(ImprimeGuiaTransitoAvulsoQuorvia));
}
