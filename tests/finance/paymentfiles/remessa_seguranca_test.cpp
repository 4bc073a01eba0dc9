// What keeps a remittance from going out wrong: publishing only a file that
// is on disk and never through a link, a missing folder or a full disk told
// in Portuguese, abandoned temporary files cleared, characters outside the
// Basic Multilingual Plane, values no field can carry and counters that
// would overflow refused before any file is written.

#include "Ambiente.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_HSBC.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Safra.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Santander.h"
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"
#include "finance/paymentfiles/SistemaArquivos.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using teste::Ambiente;
using teste::Resultado;

// Joins a bare file name to the environment's folder. The lists from a.arquivos() hold names only,
// so anything that opens or deletes one of those files goes through here first.
QString caminho(const Ambiente& a, const QString& nome) { return QDir(a.pasta).filePath(nome); }

// A failed ASSERT here leaves only this helper: the calling test is marked as failed but carries
// on. The file is closed, and its bytes flushed, when f goes out of scope at the return.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns a marker text instead of an empty array when the file cannot be opened, so a comparison
// tells a missing file from one that exists with nothing in it.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não existe>");
}

// The local disk, with what a test changes of it.
class DiscoLocalAlterado : public pagfor::SistemaArquivos {
public:
    // A hidden name is reported as free although the local disk still has it. This imitates a file
    // that appears after the question was asked, because renomeia below still meets the real one.
    bool existe(const QString& c) const override { return !escondido.contains(c) && local->existe(c); }
    // Wraps the real output file so that a write can be made to fail and the close is recorded.
    // The file itself is still created on the local disk.
    std::unique_ptr<pagfor::ArquivoSaida> cria(const QString& c) override
    {
        class Arquivo : public pagfor::ArquivoSaida {
        public:
            // The wrapper keeps a reference to the disk object, which must therefore outlive each
            // file it created.
            Arquivo(DiscoLocalAlterado& d, std::unique_ptr<pagfor::ArquivoSaida> f) : d_(d), f_(std::move(f)) {}
            void escreve(const QByteArray& b) override
            {
                // With no message set, writes pass straight through. With one set, it throws
                // before any byte reaches the real file, and %1 becomes the path that was really
                // created, temporary name included.
                if (!d_.erroAoGravar.isEmpty()) throw rtl::EInOutError(d_.erroAoGravar.arg(d_.ultimoCriado));
                f_->escreve(b);
            }
            void fecha() override
            {
                // Noted before the real close runs, so the list shows the order in which the calls
                // were made.
                d_.eventos << u"fecha"_s;
                f_->fecha();
            }

        private:
            DiscoLocalAlterado& d_;
            std::unique_ptr<pagfor::ArquivoSaida> f_;
        };
        // Stored before the local creation, so the path is known even if that creation throws.
        ultimoCriado = c;
        return std::make_unique<Arquivo>(*this, local->cria(c));
    }
    QByteArray le(const QString& c) const override { return local->le(c); }
    std::unique_ptr<pagfor::ArquivoEntrada> abre(const QString& c) const override { return local->abre(c); }
    bool renomeia(const QString& de, const QString& para) override
    {
        // The event holds only the target's name, without the folder, and is noted before the
        // outcome is known: a refused renaming is in the list as well.
        eventos << u"renomeia "_s + QFileInfo(para).fileName();
        return local->renomeia(de, para);
    }
    bool remove(const QString& c) override { return local->remove(c); }

    std::shared_ptr<pagfor::SistemaArquivos> local = pagfor::sistemaArquivosLocal();
    // Compared as whole strings, so a name must be added in exactly the form in which existe
    // receives it, here the full path built by caminho.
    QStringList escondido;      // names whose existence the check does not see
    QString erroAoGravar;       // %1: the file being written
    QString ultimoCriado;
    QStringList eventos;
};

// A link at the file's name: the run asks for another name, and a link that
// appears after that question is never written through nor replaced.
TEST(RemessaSeguranca, NeverWritesThroughALinkAtTheFileName)
{
    Ambiente a;
    a.pagamento(60);
    a.item(60);
    QTemporaryDir outra;
    const QString alvo = QDir(outra.path()).filePath(u"alvo"_s);
    const QString nome = caminho(a, u"PG031201.REM"_s);
    // Because the target does not exist, a check that follows links would call this name free. The
    // run has to notice the link itself.
    ASSERT_TRUE(QFile::link(alvo, nome));   // leads nowhere yet

    EXPECT_EQ(a.executa(60), Resultado::Cancelado);
    EXPECT_EQ(a.mostradas(), ("O arquivo " + nome + " já existe no diretório! Por favor, digite outro nome!").toStdString());
    // Had anything been written through the link, the target would now exist.
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_EQ(a.situacao(60), u"A"_s);

    // The link appears between the question and the renaming.
    auto disco = std::make_shared<DiscoLocalAlterado>();
    // The check no longer sees the link, so the run goes on past the question and meets it only
    // when renaming.
    disco->escondido << nome;
    a.ctx.arquivos = disco;
    // The target now has content, so writing through the link would show as changed bytes, while
    // replacing the link would show in the isSymLink test below.
    grava(alvo, "arquivo de outro\r\n");
    a.conn->startTransaction();   // the host's, rolled back on the error
    // This time the run ends in Erro, not Cancelado: the obstacle is met after the file was
    // written, not while the name was being asked for.
    EXPECT_EQ(a.executa(60), Resultado::Erro);
    // Comes before the status is read further down, so the "A" found there is what remains in the
    // database once the host has undone its transaction.
    a.conn->rollback();
    EXPECT_EQ(a.erro.toStdString(), ("Não foi possível gravar o arquivo " + nome + " !").toStdString());
    EXPECT_EQ(le(alvo), QByteArray("arquivo de outro\r\n"));
    EXPECT_TRUE(QFileInfo(nome).isSymLink());
    // The first name is the link itself. What the run wrote is kept under the .ERR name, and no
    // temporary file is left beside it.
    EXPECT_EQ(a.arquivos(), QStringList({u"PG031201.REM"_s, u"PG031201.REM.ERR"_s}));
    EXPECT_EQ(a.situacao(60), u"A"_s);
    // The bytes were on disk before the name was given.
    EXPECT_EQ(disco->eventos, QStringList({u"fecha"_s, u"renomeia PG031201.REM"_s,
                                           u"renomeia PG031201.REM.ERR"_s}));
}

// The same source file is used for three renamings. The two refused ones must leave it untouched,
// or the third could not succeed with the content "novo".
TEST(RemessaSeguranca, RenameNeverReplacesNorFollows)
{
    QTemporaryDir dir;
    const auto disco = pagfor::sistemaArquivosLocal();
    const QString de = dir.filePath(u"novo"_s);
    const QString existente = dir.filePath(u"existente"_s);
    const QString link = dir.filePath(u"link"_s);
    const QString alvo = dir.filePath(u"alvo"_s);
    grava(de, "novo");
    grava(existente, "antigo");
    ASSERT_TRUE(QFile::link(alvo, link));

    EXPECT_FALSE(disco->renomeia(de, existente));
    // A link that leads nowhere still occupies its name, so the renaming must refuse it just as it
    // refuses an ordinary file.
    EXPECT_FALSE(disco->renomeia(de, link));
    EXPECT_EQ(le(existente), QByteArray("antigo"));
    EXPECT_FALSE(QFileInfo::exists(alvo));
    // existe has to answer true for a dangling link, unlike QFileInfo::exists, which follows it
    // and answers false for the missing target.
    EXPECT_TRUE(disco->existe(link));
    EXPECT_TRUE(disco->renomeia(de, dir.filePath(u"final"_s)));
    EXPECT_EQ(le(dir.filePath(u"final"_s)), QByteArray("novo"));
    EXPECT_FALSE(disco->existe(de));
    // Nor is a new file created through a link.
    EXPECT_THROW(disco->cria(link), rtl::EInOutError);
    // Opening with plain creation flags would follow the dangling link and create its target; the
    // target's absence shows that cria did not.
    EXPECT_FALSE(QFileInfo::exists(alvo));
}

TEST(RemessaSeguranca, MissingOrUnwritableFolderIsAMessage)
{
    Ambiente a;
    // Only a path at this point. The folder is created further down, for the second half of the
    // test.
    const QString pasta = caminho(a, u"nao-existe"_s);
    a.exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = :D"_s,
           {{"D", pasta}});
    a.pagamento(61);
    a.item(61);
    // Cancelado goes with a message shown to the user, and the status stays "A", so the same
    // payment can be run again below once the folder exists.
    EXPECT_EQ(a.executa(61), Resultado::Cancelado);
    EXPECT_EQ(a.mostradas(), ("O diretório " + pasta + " do arquivo de remessa não existe!").toStdString());
    EXPECT_EQ(a.seams.dialogs->last().type, vcl::mtError);
    EXPECT_EQ(a.situacao(61), u"A"_s);

    // A file that cannot be created: the message names the file the user
    // knows, never the temporary one.
    QDir().mkpath(pasta);
    auto disco = std::make_shared<DiscoLocalAlterado>();
    a.ctx.arquivos = disco;
    grava(QDir(pasta).filePath(u"PG031201.REM.pagfor-00000000.tmp"_s), "x");
    class SemPermissao : public DiscoLocalAlterado {
    public:
        // Refuses each creation with the system's access error. Throwing from here gives the same
        // result whichever user runs the tests, whereas root would not be stopped by the folder's
        // permission bits.
        std::unique_ptr<pagfor::ArquivoSaida> cria(const QString& c) override
        {
            // The message carries whatever path the run asked for. Since the text expected below
            // names PG031201.REM, the run must put the final name in place of a temporary one
            // before showing it.
            throw rtl::EInOutError(u"Não foi possível criar o arquivo %1: %2"_s
                                       .arg(c, pagfor::MensagemErroSistema(EACCES)));
        }
    };
    a.ctx.arquivos = std::make_shared<SemPermissao>();
    EXPECT_EQ(a.executa(61), Resultado::Cancelado);
    EXPECT_EQ(a.mostradas(), ("Não foi possível criar o arquivo " + QDir(pasta).filePath("PG031201.REM") +
                              ": Permissão negada").toStdString());
    EXPECT_EQ(a.situacao(61), u"A"_s);
}

TEST(RemessaSeguranca, FullDiskIsToldInPortuguese)
{
    EXPECT_EQ(pagfor::MensagemErroSistema(ENOSPC), u"Não há espaço livre no disco"_s);
    Ambiente a;
    auto disco = std::make_shared<DiscoLocalAlterado>();
    // The message is built in two stages: the reason is joined now, and %1 stays open until
    // escreve fills it with the path being written.
    disco->erroAoGravar = u"Erro ao gravar o arquivo %1: "_s + pagfor::MensagemErroSistema(ENOSPC);
    a.ctx.arquivos = disco;
    a.pagamento(62);
    a.item(62);
    // A failed write still ends in Concluido, unlike a failed creation, which ends in Cancelado.
    // The failure is seen in the messages, the .ERR file and the unchanged status, so the result
    // alone does not prove that a remittance went out.
    EXPECT_EQ(a.executa(62), Resultado::Concluido) << a.erro.toStdString();
    ASSERT_FALSE(a.mensagens().isEmpty());
    // The path that escreve put in was the one being created; the user must read the final name,
    // and the text gains a closing full stop.
    EXPECT_EQ(a.mensagens().front().toStdString(),
              ("Erro ao gravar o arquivo " + caminho(a, "PG031201.REM") + ": Não há espaço livre no disco.").toStdString());
    EXPECT_EQ(a.arquivos(), QStringList{u"PG031201.REM.ERR"_s});
    EXPECT_EQ(a.situacao(62), u"A"_s);
}

// What earlier runs left when they ended abruptly goes; a file another run
// is still writing, and files that are not ours, stay.
TEST(RemessaSeguranca, AbandonedTemporaryFilesAreRemoved)
{
    Ambiente a;
    // The remittance name followed by .pagfor-, eight hexadecimal digits and .tmp. Nobody holds a
    // lock on this one, so the run may delete it.
    const QString abandonado = caminho(a, u"PG031201.REM.pagfor-0badc0de.tmp"_s);
    const QString emUso = caminho(a, u"PG031299.REM.pagfor-12345678.tmp"_s);
    // Ends in .tmp with eight digits too, but lacks the .pagfor- part, so it must not be taken for
    // one of the program's own files.
    const QString alheio = caminho(a, u"copia.12345678.tmp"_s);
    for (const QString& f : {abandonado, emUso, alheio}) grava(f, "meio arquivo");
    // A descriptor opened only for reading is enough, since flock does not ask for write access.
    const int fd = ::open(QFile::encodeName(emUso).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // An flock lock belongs to the open file description, so a second opening conflicts with it
    // even inside one process, and the test can stand in for another run. LOCK_NB makes a lock
    // already taken fail at once instead of hanging the test. The lock must last until executa
    // returns.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    a.pagamento(63);
    a.item(63);
    EXPECT_EQ(a.executa(63), Resultado::Concluido) << a.erro.toStdString();
    ::close(fd);
    // The temporary file without a lock is gone, although its remittance name is the one this run
    // has just published; the locked one and the foreign one remain.
    EXPECT_EQ(a.arquivos(), QStringList({u"PG031201.REM"_s, u"PG031299.REM.pagfor-12345678.tmp"_s,
                                         u"copia.12345678.tmp"_s}));
    EXPECT_EQ(a.situacao(63), u"E"_s);
}

// Ties a payment of the demonstration data to the writer that formats it.
struct Demo {
    int pagamento;
    Ambiente::Escritor escritor;
};
// The loops below go through this table, so a writer missing from it is not covered by them. The
// test with one payment per case also looks its writer up here by payment number, and fails if the
// number is absent.
const Demo kDemos[] = {
    {1, &pagfor::GeraPagamentoEletronicoCNAB},
    {41, &pagfor::GeraPagamentoEletronicoBradescoCNAB},
    {42, &pagfor::GeraPagamentoEletronicoItau},
    {43, &pagfor::GeraPagamentoEletronicoBrasil},
    {44, &pagfor::GeraPagamentoEletronicoReal},
    {45, &pagfor::GeraPagamentoEletronicoHSBC},
    {46, &pagfor::GeraPagamentoEletronicoSantander},
    {47, &pagfor::GeraPagamentoEletronicoSafra},
    {48, &pagfor::GeraPagamentoEletronicoBradesco},
    {49, &pagfor::GeraPagamentoEletronicoUnibanco},
    {50, &pagfor::GeraPagamentoEletronicoCitiBank},
};

// Bradesco's 500-column layout and its CNAB 240 share the bank row.
void layoutDoBanco(Ambiente& a, int pagamento)
{
    // Has to run before each payment, not once: after payment 48 has set CNAB 500, the row would
    // keep that value for the payments that follow. Payments of other banks also set it back to
    // CNAB 240.
    a.exec(pagamento == 48 ? u"UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 500' WHERE CODIGO_BANCO = 237"_s
                           : u"UPDATE ZORPA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237"_s);
}

TEST(RemessaSeguranca, EmojiInNamesAndAddressesGoesAsOneCharacterInEveryBank)
{
    Ambiente a;
    a.carregaDemo();
    // Each of these characters takes two UTF-16 units in a QString; U+1F402, for one, is D83D
    // DC02. Code that counts or cuts by unit would give it two columns or split it in half.
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET RAZAO_SOCIAL = 'Fazenda \U0001F402 Boa Vista ' || RAZAO_SOCIAL, "
                          "ENDERECO = '\U0001F69C ' || ENDERECO, CIDADE = CIDADE || ' \U0001F33E'"_s);
    for (const Demo& d : kDemos) {
        SCOPED_TRACE(d.pagamento);
        layoutDoBanco(a, d.pagamento);
        // Clears what the previous writer left, because a name that already exists in the folder
        // makes the run stop and ask for another.
        for (const QString& f : a.arquivos()) QFile::remove(caminho(a, f));
        EXPECT_EQ(a.executa(d.pagamento, d.escritor), Resultado::Concluido) << a.erro.toStdString();
        // Needed besides the result, since a run can end in Concluido and still have failed to
        // write its file.
        EXPECT_EQ(pagfor::Estado().ErroRemessa, 0) << a.mostradas();
        EXPECT_EQ(a.situacao(d.pagamento), u"E"_s);
    }
}

// Letters in a numeric field, a payment without date, an item without
// amount or due date, a malformed CNPJ, an amount wider than its field:
// refused with a log row by every writer, no file, not sent.
TEST(RemessaSeguranca, ValuesNoFieldCanCarryAreRefusedByEveryWriter)
{
    struct Caso {
        const char* nome;
        const char* sql;
        const char* log;
    };
    // The statements have no WHERE, so each one spoils the rows of all the demonstration payments
    // at once. The letters are look-alikes: "22O1" has a letter O for a zero and "34l" a small L
    // for a one. The last amount needs 16 digits when written in cents, and only a fragment of its
    // message is compared.
    const Caso casos[] = {
        {"letters in the agency",
         "UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET CODIGO_AGENCIA_FORNECEDOR = '22O1'",
         "Agência do fornecedor \"22O1\" deve conter somente números!"},
        {"letters in the account", "UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET CONTA_CORRENTE = '55667-8'",
         "Conta corrente do fornecedor \"55667-8\" deve conter somente números!"},
        {"letters in the bank code", "UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET CODIGO_BANCO_FORNECEDOR = '34l'",
         "Código do banco do fornecedor \"34l\" deve conter somente números!"},
        {"no payment date", "UPDATE ZORPA_FIN.PAGAMENTO_ELETRONICO SET DATA_PAGAMENTO = NULL",
         "Data de pagamento não preenchida!"},
        {"no amount", "UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = NULL",
         "Valor a pagar não preenchido!"},
        {"no due date", "UPDATE ZORPA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = NULL", "Data de vencimento não preenchida!"},
        {"letters in a CNPJ", "UPDATE ZORPA_MAT.FORNECEDOR SET CGC_FORNECEDOR = '12.345.678/0001-9X'",
         "CNPJ/CPF do fornecedor \"12.345.678/0001-9X\" deve conter somente números!"},
        {"30 digits in a CNPJ", "UPDATE ZORPA_MAT.FORNECEDOR SET CGC_FORNECEDOR = '123456789012345678901234567890'",
         "CNPJ/CPF do fornecedor \"123456789012345678901234567890\" tem mais de 14 dígitos!"},
        {"amount wider than its field", "UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET VALOR_BRUTO = 12345678901234.56",
         "não cabe nas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, because the damage done by the statement is permanent.
        // Within a case the writers can share it: a refused payment leaves no file and keeps its
        // status.
        Ambiente a;
        a.carregaDemo();
        a.exec(QString::fromUtf8(c.sql));
        for (const Demo& d : kDemos) {
            SCOPED_TRACE(d.pagamento);
            layoutDoBanco(a, d.pagamento);
            EXPECT_EQ(a.executa(d.pagamento, d.escritor), Resultado::Cancelado) << a.erro.toStdString();
            // The log rows are joined and searched, so the expected one may stand anywhere among
            // others.
            EXPECT_TRUE(a.relatorio.join(u'\n').contains(QString::fromUtf8(c.log))) << a.relatorio.join(u'\n').toStdString();
            // Not even an .ERR file may exist, which shows that the refusal came before any output
            // was begun, unlike a failure while writing.
            EXPECT_TRUE(a.arquivos().isEmpty());
            EXPECT_EQ(a.situacao(d.pagamento), u"A"_s);
        }
    }
}

// An empty bank, agency or account, and a null slip value, where a layout
// writes them as digits: refused with the writer's own wording for the
// items whose records carry them; a boleto built from its title, a PIX and
// an order to be drawn go out as before.
TEST(RemessaSeguranca, EmptyBankAccountAndSlipValueRefusedWhereTheLayoutWritesThem)
{
    // These three texts are shared by several banks' cases; the HSBC and Unibanco writers also
    // have wordings of their own, written out in the table.
    const char* const banco = "Código banco fornecedor incorreto!";
    const char* const conta = "Verifique a Agencia e a Conta corrente do favorecido!";
    const char* const leitura = "A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!";
    struct Caso {
        const char* nome;
        int pagamento;
        const char* sql;   // on ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO
        const char* log;   // null: the file is written and the payment sent
    };
    // Each statement changes a single item, so one bad item is enough to refuse the whole payment.
    // The same change may be accepted elsewhere: a null VALOR_DOCUMENTO stops item 4205 but not
    // item 105. Null, an empty text and a blank all appear as forms of "not filled in".
    const Caso casos[] = {
        {"Bradesco 240 credit", 41, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4101", banco},
        {"Bradesco 240 boleto", 41, "SET CODIGO_BANCO_FORNECEDOR = ' ' WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4107", banco},
        {"Itaú credit", 42, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4201", banco},
        {"Itaú TED", 42, "SET CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4202", conta},
        {"Itaú boleto bank", 42, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4205", banco},
        {"Itaú boleto value", 42, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4205", leitura},
        {"Brasil credit", 43, "SET CODIGO_AGENCIA_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4301", conta},
        {"Brasil boleto", 43, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4306", banco},
        {"Real DOC", 44, "SET CONTA_CORRENTE = '' WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4401", conta},
        {"Real boleto", 44, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4402", banco},
        {"HSBC credit at another bank", 45,
         "SET CODIGO_BANCO_FORNECEDOR = '341', CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4501",
         "Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"},
        {"HSBC boleto value", 45, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4503", leitura},
        {"Santander DOC", 46, "SET CODIGO_AGENCIA_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4601", conta},
        {"Safra credit", 47, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4701", banco},
        {"Safra DOC", 47, "SET CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4702", conta},
        {"Bradesco 500 boleto bank", 48, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4804",
         banco},
        {"Bradesco 500 boleto value", 48, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4803", leitura},
        {"Unibanco credit", 49, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4901",
         "É necessário informar o \"Código Banco Favorecido\" na modalidade de pagamento!"},
        {"Unibanco order of credit", 49, "SET CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4903",
         "É necessário informar o \"Agência e Conta Corrente do Favorecido\" na modalidade de pagamento!"},
        {"Unibanco boleto value", 49, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4908",
         "É necessário informar o \"Valor Documento\" na modalidade de pagamento!"},
        // What goes out as before.
        {"boleto built from its title", 1, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 105", nullptr},
        {"Brasil boleto built from its title", 43,
         "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4305", nullptr},
        {"Real boleto built from its title", 44, "SET VALOR_DOCUMENTO = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4403",
         nullptr},
        {"Safra boleto by its bar code", 47,
         "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4704", nullptr},
        {"Itaú PIX by key", 42, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4203", nullptr},
        {"Itaú PIX by QR code", 42,
         "SET CODIGO_AGENCIA_FORNECEDOR = NULL, CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4204", nullptr},
        {"Bradesco 240 PIX", 41, "SET CODIGO_BANCO_FORNECEDOR = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4105", nullptr},
        {"Itaú order to be drawn", 42,
         "SET MODALIDADE_PAGAMENTO = '10', CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4201", nullptr},
        {"Brasil order to be drawn", 43,
         "SET MODALIDADE_PAGAMENTO = '10', CODIGO_BANCO_FORNECEDOR = NULL, CODIGO_AGENCIA_FORNECEDOR = NULL, "
         "CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4301",
         nullptr},
        {"Unibanco order of payment", 49, "SET CONTA_CORRENTE = NULL WHERE SEQUENCIAL_ITEM_PAGAMENTO = 4904", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        a.carregaDemo();
        // The table's statements begin at SET; the table name is put in front here.
        a.exec(u"UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO "_s + QString::fromUtf8(c.sql));
        layoutDoBanco(a, c.pagamento);
        const Demo* d = std::find_if(std::begin(kDemos), std::end(kDemos),
                                     [&](const Demo& x) { return x.pagamento == c.pagamento; });
        // Stops the test before d is used: past the end of the array there is no writer to call.
        ASSERT_NE(d, std::end(kDemos));
        // A null log marks the cases that must go out; the others must leave their text in the
        // report.
        if (c.log) {
            EXPECT_EQ(a.executa(c.pagamento, d->escritor), Resultado::Cancelado) << a.erro.toStdString();
            EXPECT_TRUE(a.relatorio.join(u'\n').contains(QString::fromUtf8(c.log))) << a.relatorio.join(u'\n').toStdString();
            EXPECT_TRUE(a.arquivos().isEmpty());
            EXPECT_EQ(a.situacao(c.pagamento), u"A"_s);
        } else {
            EXPECT_EQ(a.executa(c.pagamento, d->escritor), Resultado::Concluido) << a.erro.toStdString();
            EXPECT_EQ(pagfor::Estado().ErroRemessa, 0) << a.mostradas();
            EXPECT_EQ(a.situacao(c.pagamento), u"E"_s) << a.relatorio.join(u'\n').toStdString();
        }
    }
}

// The payment is formatted once and kept in memory until its file is
// written: what reaches the file is the records byte for byte, NULs and
// runs of a character included.
TEST(RemessaSeguranca, RecordsKeptInMemoryReachTheFileByteForByte)
{
    Ambiente a;
    a.carregaDemo();
    // One letter, six NULs and eleven more characters make 18. The NULs would end a C string
    // early, and the runs of blanks and zeros would suffer from any shortening of repeated
    // characters.
    const QString nome = u"A"_s + QString(6, QChar(0)) + u"B    00000C"_s;
    // Passed as a parameter because NULs could not be written inside the SQL text.
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET RAZAO_SOCIAL = :N"_s, {{"N", nome}});
    EXPECT_EQ(a.executa(1, &pagfor::GeraPagamentoEletronicoCNAB), Resultado::Concluido) << a.erro.toStdString();
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 0) << a.mostradas();
    ASSERT_EQ(a.arquivos().size(), 1);
    const QByteArray bytes = le(caminho(a, a.arquivos().front()));
    // The length 18 must be given, or the array would stop at the first NUL and hold only "A".
    // Twelve blanks then fill the name field up to 30.
    const QByteArray esperado = QByteArray("A\0\0\0\0\0\0B    00000C", 18) + QByteArray(12, ' ');
    // Splitting at the line feed leaves the carriage return at the end of each record, which is
    // why the size checked below is 241.
    const QList<QByteArray> linhas = bytes.split('\n');
    // The segment letter is in column 14, index 13. The size is tested first, so the empty piece
    // after the last line feed is never indexed.
    const auto segmentoA = std::find_if(linhas.begin(), linhas.end(),
                                        [](const QByteArray& l) { return l.size() > 14 && l[13] == 'A'; });
    ASSERT_NE(segmentoA, linhas.end());
    // Index 43 with length 30 covers columns 44 to 73. Comparing in hexadecimal keeps the NULs
    // visible when the test fails.
    EXPECT_EQ(segmentoA->mid(43, 30).toHex().toStdString(), esperado.toHex().toStdString());
    EXPECT_EQ(segmentoA->size(), 241);   // 240 and the CR
}

// 25,000 items of four records each pass the five digits of a CNAB 240
// batch's record sequence: refused before any file is written.
TEST(RemessaSeguranca, BatchThatWouldOverflowItsCounterIsRefused)
{
    Ambiente a;
    a.pagamento(64);
    // One transaction around all the inserts spares a commit for each of the 25,000 rows; it is
    // closed before the run starts.
    a.conn->startTransaction();
    // The items differ only in their key, 200000 to 224999, so they share one payment mode and
    // purpose. At four records each they need 25,000 x 4 = 100,000 numbers, already one more than
    // 99,999.
    for (int i = 0; i < 25000; ++i)
        a.insere(u"ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO"_s,
                 {{"SEQUENCIAL_ITEM_PAGAMENTO", 200000 + i}, {"SEQUENCIAL_PAGAMENTO", 64}, {"TIPO", "T"},
                  {"SEQUENCIAL_CONTA_DESTINO", 3}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"},
                  {"VALOR_BRUTO", 10.0}, {"CODIGO_BANCO_FORNECEDOR", "341"}, {"CODIGO_AGENCIA_FORNECEDOR", "2210"},
                  {"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"CONTA_CORRENTE", "5566778"}, {"DIGITO_CONTA_CORRENTE", "1"}});
    a.conn->commit();
    EXPECT_EQ(a.executa(64, &pagfor::GeraPagamentoEletronicoItau), Resultado::Cancelado) << a.erro.toStdString();
    // The carriage return inside the text separates the two sentences of the dialog. The limit
    // quoted is that of the counter concerned: 99999 here, 9999 in the batch test below.
    EXPECT_EQ(a.mostradas(), "O pagamento não cabe em um arquivo do leiaute deste banco: um contador de registros do "
                             "arquivo passaria de 99999.\rDivida os títulos em mais de um pagamento!");
    EXPECT_TRUE(a.arquivos().isEmpty());
    EXPECT_EQ(a.situacao(64), u"A"_s);
}

}  // namespace

namespace {

// The batch number has four digits: a payment of more than 9,999 batches
// (the host's batch list says how many) is refused before any file.
TEST(RemessaSeguranca, TooManyBatchesForTheBatchNumberIsRefused)
{
    Ambiente a;
    // Replaces the host's batch query with a single row that claims 10000 batches, one past the
    // limit, so the refusal rests on the QTDE_LOTES column and not on rows really read. The
    // condition on :SEQUENCIAL_PAGAMENTO keeps the parameter in the statement and is true for any
    // payment number. It must be set before executa.
    a.janela->Q_Lote.SQL().setText(u"SELECT 1 NUMERO_LOTE, '20' FINALIDADE_DOC, '01' MODALIDADE_PAGAMENTO, 10000 QTDE_LOTES FROM DUAL "
        "WHERE :SEQUENCIAL_PAGAMENTO IS NOT NULL"_s);
    a.pagamento(65);
    a.item(65);
    EXPECT_EQ(a.executa(65), Resultado::Cancelado) << a.erro.toStdString();
    EXPECT_EQ(a.mostradas(), "O pagamento não cabe em um arquivo do leiaute deste banco: um contador de registros do "
                             "arquivo passaria de 9999.\rDivida os títulos em mais de um pagamento!");
    // The count is known before formatting starts, so neither a remittance nor an .ERR file may be
    // found.
    EXPECT_TRUE(a.arquivos().isEmpty());
    EXPECT_EQ(a.situacao(65), u"A"_s);
}

}  // namespace
