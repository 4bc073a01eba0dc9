// The writer frame around any bank's records: the validation log and its
// report, the folder, the file name and the exists dialog, writing under a
// temporary name, the re-read check, and the registration of a sent file.

#include "Ambiente.h"

#include "finance/paymentfiles/U_Pagamento_Eletronico_Itau.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "framework/legacy/U_Relatorio_Default.h"
#include "report/Document.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using leitor::difere;
using teste::Ambiente;
using teste::data;
using teste::Resultado;
using teste::Valores;

// Exercises the steps around the bank's records, from the folder check to the registration. The
// tests insert a payment with its items, run a writer and read what it left: dialogs, files, log
// rows, the account's counter and the payment's status. A run stopped by validation or by the name
// dialog ends as Cancelado, but a failed write or a rejected file still ends as Concluido, with
// ErroRemessa at 1 and the status left at A. So the result alone does not tell whether a file was
// sent. One test swaps in a disk that fills up, another a writer with fixed records.
QString caminho(const Ambiente& a, const QString& nome) { return QDir(a.pasta).filePath(nome); }

// The assertion returns from this helper only, so a caller goes on even when the file could not be
// opened. The file is opened without text translation, which keeps the CR LF bytes as given, and
// the QFile destructor closes it, so the bytes are written out when the call returns.
void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Hands back the variant unconverted, so that a counter still null can be told from zero: account
// 1 starts as null and becomes 1 with its first registered file.
rtl::Variant contador(Ambiente& a, int conta)
{
    return a.valor(u"SELECT SEQUENCIAL_PAGA_ELETRONICO FROM ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "
                                  "WHERE SEQUENCIAL_CONTA_CORRENTE = :C"_s,
                   {{"C", conta}});
}

TEST(RemessaFrame, LogReportListsEveryProblemThenCancelsWithoutAFile)
{
    Ambiente a;
    a.pagamento(80);
    // Two faults in one item, a settled title and a missing account digit, must give two lines
    // under the same key.
    const int primeiro = a.item(80, {{"DATA_BAIXA", data(1, 3, 2025)}, {"DIGITO_CONTA_CORRENTE", rtl::Variant::null()}});
    const int segundo = a.item(80, {{"CODIGO_FORNECEDOR", 501}, {"CODIGO_BANCO_FORNECEDOR", " "}});
    // An item without faults, which must add no line to the report.
    a.item(80);

    EXPECT_EQ(a.executa(80), Resultado::Cancelado);
    EXPECT_EQ(a.relatorios, 1);
    // Five heading lines come first, then one line per problem in the order of the items: two for
    // primeiro, one for segundo.
    EXPECT_EQ(a.relatorio.join(u'\n').toStdString(),
              QStringList({"Inconsistências Arquivo Remessa Pag-For", "Empresa: Frigorífico Serra Azul S/A",
                           "Número Pagamento: 80", "Data Pagamento: 17/03/2025",
                           "Chave | Título | Fornecedor | Observação",
                           u"%1 | NF-%1 | 500 | Agropecuária Boa Esperança Ltda | Título já está liquidado!"_s
                               .arg(primeiro),
                           u"%1 | NF-%1 | 500 | Agropecuária Boa Esperança Ltda | Verifique a Agencia, "
                                          "dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s
                               .arg(primeiro),
                           u"%1 | NF-%1 | 501 | José da Conceição | Código banco fornecedor incorreto!"_s
                               .arg(segundo)})
                  .join(u'\n')
                  .toStdString());
    ASSERT_EQ(a.seams.dialogs->count(), 1);
    EXPECT_EQ(a.seams.dialogs->last().text, u"Envio do arquivo cancelado !"_s);
    EXPECT_EQ(a.seams.dialogs->last().type, vcl::mtInformation);
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_TRUE(a.arquivos().isEmpty());
    EXPECT_EQ(a.situacao(80), u"A"_s);
    // A cancelled run must not use up a number, so the account's counter is still null here.
    EXPECT_TRUE(contador(a, 1).isNull());

    // The report as printed: title, labels, columns and every problem.
    QString textoPdf;
    // Takes the place of the preview with a real rendering: the log fills the report, the report
    // becomes a PDF and its text goes out to textoPdf before the temporary folder is deleted at
    // the end of the call.
    a.ctx.visualizaRelatorioLog = [&](pagfor::TF_Relatorio_Log_Remessa_Pagfor& log) {
        fw::TF_Relatorio_Default relatorio(&a.app);
        log.MontaRelatorio(relatorio);
        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(u"log.pdf"_s);
        report::writePdf(*relatorio.Generate(), pdf);
        QProcess p;
        p.start(u"pdftotext"_s, {pdf, u"-"_s});
        // Waits up to 60 seconds. If pdftotext cannot be started the output stays empty, and the
        // text comparisons below fail.
        p.waitForFinished(60000);
        textoPdf = QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_EQ(a.executa(80), Resultado::Cancelado);
    for (const char* esperado : {"Inconsistências Arquivo Remessa Pag-For", "Número Pagamento: 80", "Observação",
                                 "José da Conceição", "Código banco fornecedor incorreto!", "Título já está liquidado!"})
        EXPECT_TRUE(textoPdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << textoPdf.toStdString();

    // A preview that fails still ends in the cancel.
    a.ctx.visualizaRelatorioLog = [](pagfor::TF_Relatorio_Log_Remessa_Pagfor&) {
        throw rtl::Exception(u"impressora"_s);
    };
    EXPECT_EQ(a.executa(80), Resultado::Cancelado);
    // The text of the preview's own exception is not shown; the cancel message is the only one.
    EXPECT_EQ(a.mostradas(), "Envio do arquivo cancelado !");
    EXPECT_EQ(a.linhasLog(), 3);   // this run's rows only

    // Mended, the payment goes: the rows of the failed runs stop nothing.
    a.exec(u"UPDATE ZORPA_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL"_s);
    // Mends both faulty items at once: the digit missing in the first and the blank bank code in
    // the second. The settlement date was cleared just before, so no problem is left to log.
    a.exec(u"UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET DIGITO_CONTA_CORRENTE = '1', "
                          "CODIGO_BANCO_FORNECEDOR = '341'"_s);
    EXPECT_EQ(a.executa(80), Resultado::Concluido) << a.erro.toStdString();
    a.gerado(u"PG031201.REM"_s);
    EXPECT_EQ(a.linhasLog(), 0);
}

TEST(RemessaFrame, FolderMustBeSet)
{
    // A folder of blanks and a missing parameter row are two different states of the table, yet
    // both must end in the same error message.
    for (const char* caso : {"blank folder", "no parameters"}) {
        SCOPED_TRACE(caso);
        Ambiente a;
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (QByteArray(caso) == "blank folder")
            a.exec(u"UPDATE ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO SET DIRETORIO_ARQUIVO_REMESSA = '  '"_s);
        else
            a.exec(u"DELETE FROM ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO WHERE SEQUENCIAL_CONTA_CORRENTE = 1"_s);
        a.pagamento(81);
        a.item(81);
        // A writer whose validation reads no parameters.
        EXPECT_EQ(a.executa(81, &pagfor::GeraPagamentoEletronicoItau), Resultado::Cancelado);
        EXPECT_EQ(a.mostradas(), "É necessário parametrizar o diretório do arquivo de remessa!");
        EXPECT_EQ(a.seams.dialogs->last().type, vcl::mtError);
        EXPECT_TRUE(a.arquivos().isEmpty());
        EXPECT_EQ(a.situacao(81), u"A"_s);
    }
}

// "PG" + day and month of today + the next number of the payment date.
TEST(RemessaFrame, FileNameCountsTheFilesOfThePaymentDate)
{
    // The rows in anteriores are stored as payments already sent. The name on disk and the
    // registered name are kept apart because the registered one has no extension.
    struct Caso {
        std::vector<std::pair<const char*, rtl::Variant>> anteriores;   // NOME_ARQUIVO, DATA_PAGAMENTO
        const char* nome;
        const char* puro;
        const char* remessa = nullptr;   // the host's number, when given
    };
    // With 06 and 02 already used for the 17th, the next number is 07. After 99 comes 100, so two
    // digits are a minimum width and not a limit. A name of the 16th does not count for the 17th,
    // and "outro", which carries no number, leaves the count at 01. A number from the host's
    // query, 123, is used as it is.
    const Caso casos[] = {
        {{}, "PG031201.REM", "PG031201"},
        {{{"PG020306", data(17, 3, 2025)}, {"PG010302", data(17, 3, 2025)}}, "PG031207.REM", "PG031207"},
        {{{"PG020399", data(17, 3, 2025)}}, "PG0312100.REM", "PG0312100"},
        {{{"PG020340", data(16, 3, 2025)}, {"outro", data(17, 3, 2025)}}, "PG031201.REM", "PG031201"},
        {{}, "PG0312123.REM", "PG0312123", "SELECT 123 REMESSA FROM DUAL WHERE :DATA IS NOT NULL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Ambiente a;
        if (c.remessa) a.janela->Q_Remessa.SQL().setText(QString::fromLatin1(c.remessa));
        // The earlier payments get keys from 101 up, clear of payment 82, which is the one being
        // sent.
        int sequencial = 100;
        for (const auto& [nome, dia] : c.anteriores)
            a.pagamento(++sequencial, {{"NOME_ARQUIVO", nome}, {"DATA_PAGAMENTO", dia}, {"SITUACAO", "E"}});
        a.pagamento(82);
        a.item(82);
        EXPECT_EQ(a.executa(82), Resultado::Concluido) << a.erro.toStdString();
        a.gerado(QString::fromLatin1(c.nome));
        EXPECT_EQ(a.valor(u"SELECT NOME_ARQUIVO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO "
                                         "WHERE SEQUENCIAL_PAGAMENTO = 82"_s).toString().toStdString(),
                  c.puro);
    }
}

TEST(RemessaFrame, ExistingFileIsNeverOverwritten)
{
    Ambiente a;
    a.pagamento(83);
    a.item(83);
    // This is the name the writer would choose by itself for the first file of the date, so the
    // clash is certain.
    const QString existente = caminho(a, u"PG031201.REM"_s);
    grava(existente, "enviado ontem\r\n");
    const QString aviso = u"O arquivo "_s + existente +
                          u" já existe no diretório! Por favor, digite outro nome!"_s;

    // Cancelling the dialog cancels the run.
    EXPECT_EQ(a.executa(83), Resultado::Cancelado);
    EXPECT_EQ(a.mostradas(), aviso.toStdString());
    EXPECT_EQ(a.seams.dialogs->last().type, vcl::mtWarning);
    // With no answer queued the dialog counts as cancelled. It was opened once, with the refused
    // path offered.
    EXPECT_EQ(a.dialogos, QStringList{existente});
    EXPECT_EQ(a.arquivos(), QStringList{u"PG031201.REM"_s});
    EXPECT_EQ(a.situacao(83), u"A"_s);

    // The same name again is refused again; a new one is taken, its own
    // name upper-cased, the extension added by the dialog.
    a.dialogos.clear();
    // The answers are used up in order: the first repeats the taken name and brings the warning
    // back, the second is free and ends the loop.
    a.escolhas = {existente, caminho(a, u"outro"_s)};
    EXPECT_EQ(a.executa(83), Resultado::Concluido) << a.erro.toStdString();
    EXPECT_EQ(a.dialogos, QStringList({existente, existente}));
    EXPECT_EQ(a.mostradas(), QStringList({aviso, aviso,
                                          u"Arquivo "_s + caminho(a, u"OUTRO.REM"_s) +
                                              u" gerado !"_s})
                                 .join(u'\n')
                                 .toStdString());
    EXPECT_EQ(a.arquivos(), QStringList({u"OUTRO.REM"_s, u"PG031201.REM"_s}));
    // The old content must still be there byte for byte, also after its name was picked a second
    // time in the dialog.
    EXPECT_EQ(a.conteudo(u"PG031201.REM"_s), QByteArray("enviado ontem\r\n"));
    EXPECT_EQ(leitor::estrutura(a.conteudo(u"OUTRO.REM"_s)), "");
    // The row keeps the name as typed, in lower case and without extension, although the file on
    // disk is OUTRO.REM.
    EXPECT_EQ(a.valor(u"SELECT NOME_ARQUIVO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO "
                                     "WHERE SEQUENCIAL_PAGAMENTO = 83"_s).toString(),
              u"outro"_s);
}

// The three updates run in the host's transaction, which the host commits.
TEST(RemessaFrame, RegistersTheSentFileOnlyInThePaymentsAccountRow)
{
    Ambiente a;
    a.pagamento(84);
    a.item(84);
    // The transaction is opened before the run, so a commit made by the writer would show up
    // below: either the transaction would be over or the rollback would bring nothing back.
    a.conn->startTransaction();
    EXPECT_EQ(a.executa(84), Resultado::Concluido) << a.erro.toStdString();
    a.gerado(u"PG031201.REM"_s);
    EXPECT_EQ(a.seams.dialogs->last().type, vcl::mtInformation);
    EXPECT_EQ(contador(a, 1).toInt(), 1);
    // Accounts 2 and 3 must stay at 4. An update that lost its account condition would change them
    // too.
    EXPECT_EQ(contador(a, 2).toInt(), 4);
    EXPECT_EQ(contador(a, 3).toInt(), 4);
    EXPECT_EQ(a.situacao(84), u"E"_s);
    EXPECT_EQ(a.valor(u"SELECT NOME_ARQUIVO FROM ZORPA_FIN.PAGAMENTO_ELETRONICO "
                                     "WHERE SEQUENCIAL_PAGAMENTO = 84"_s).toString(),
              u"PG031201"_s);
    EXPECT_TRUE(a.conn->inTransaction());
    // Undoes the registration as a whole: the status goes back to A and the counter to null.
    a.conn->rollback();
    EXPECT_EQ(a.situacao(84), u"A"_s);
    EXPECT_TRUE(contador(a, 1).isNull());
}

TEST(RemessaFrame, TextIsWindows1252WithCrLfLineEnds)
{
    Ambiente a;
    a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET RAZAO_SOCIAL = 'Agro Über Ltda' WHERE CODIGO_FORNECEDOR = 500"_s);
    a.pagamento(85);
    a.item(85);
    EXPECT_EQ(a.executa(85), Resultado::Concluido) << a.erro.toStdString();
    const auto l = a.gerado(u"PG031201.REM"_s);
    const QByteArray bytes = a.conteudo(u"PG031201.REM"_s);
    // Six records: file header, batch header, segments A and B, batch trailer and file trailer.
    // Each has 240 characters and two for the line end, so 6 * 242 = 1452 bytes. In UTF-8 the "Ü"
    // would take two bytes and break the sum.
    EXPECT_EQ(bytes.size(), 6 * 242);
    EXPECT_EQ(bytes.count("\r\n"), 6);
    // As many line feeds as CR LF pairs means that no line feed stands alone.
    EXPECT_EQ(bytes.count('\n'), 6);
    // The literal is cut after \xDC because the B that follows is a hexadecimal digit and would be
    // read as part of the escape. The name comes out upper-cased, with "Ü" as the single byte DC.
    EXPECT_EQ(l[2].mid(43, 14), QByteArray("AGRO \xDC" "BER LTDA"));
}

// Fails every write once `limite` bytes are on disk, as a full disk would.
class DiscoCheio : public pagfor::SistemaArquivos {
public:
    explicit DiscoCheio(qint64 limite) : limite_(limite) {}
    // Apart from creating files, the calls go straight to the local file system, so renames and
    // removals still work after a write has failed.
    bool existe(const QString& c) const override { return local_->existe(c); }
    QByteArray le(const QString& c) const override { return local_->le(c); }
    bool renomeia(const QString& de, const QString& para) override { return local_->renomeia(de, para); }
    bool remove(const QString& c) override { return local_->remove(c); }
    // Wraps a real output file in one that counts. The limit is handed over anew at each creation,
    // so it holds per file and not for the disk as a whole.
    std::unique_ptr<pagfor::ArquivoSaida> cria(const QString& c) override
    {
        class Arquivo : public pagfor::ArquivoSaida {
        public:
            Arquivo(std::unique_ptr<pagfor::ArquivoSaida> f, qint64 limite) : f_(std::move(f)), resta_(limite) {}
            void escreve(const QByteArray& bytes) override
            {
                // A write that exactly fills the remaining room still passes. A longer one first
                // stores the part that fits and only then throws, so the file is left cut at
                // exactly the limit. With nothing left, further writes fail as well unless they
                // are empty.
                if (bytes.size() > resta_) {
                    f_->escreve(bytes.left(resta_));
                    resta_ = 0;
                    throw rtl::EInOutError(u"Não há espaço disponível no disco"_s);
                }
                resta_ -= bytes.size();
                f_->escreve(bytes);
            }
            // Closing is passed on even after a failed write, so the partial file can be closed,
            // renamed and read again.
            void fecha() override { f_->fecha(); }

        private:
            std::unique_ptr<pagfor::ArquivoSaida> f_;
            qint64 resta_;
        };
        return std::make_unique<Arquivo>(local_->cria(c), limite_);
    }

private:
    std::shared_ptr<pagfor::SistemaArquivos> local_ = pagfor::sistemaArquivosLocal();
    qint64 limite_;
};

TEST(RemessaFrame, WriteFailureRegistersNothingAndLeavesNoFileUnderItsName)
{
    Ambiente a;
    // Two full records take 2 * 242 = 484 bytes, which leaves 116 of the 600 for the third.
    a.ctx.arquivos = std::make_shared<DiscoCheio>(600);   // in the middle of the third record
    a.pagamento(86);
    a.item(86);
    EXPECT_EQ(a.executa(86), Resultado::Concluido) << a.erro.toStdString();
    const QStringList mensagens = a.mensagens();
    ASSERT_FALSE(mensagens.isEmpty());
    // The write error must be the first dialog. The messages of the re-read check come after it
    // and do not replace it.
    EXPECT_EQ(a.seams.dialogs->shown().front().kind, vcl::DialogKind::Exception);
    // The error, then what the re-read check finds in the file as it was left.
    EXPECT_EQ(a.mostradas(), "Não há espaço disponível no disco.\n"
                             "Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!\n"
                             "Problemas com o registro Trailler(linha 3)! Tente gerá-lo novamente!");
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    // The partial file is found only under the ".ERR" name, so nobody can take it for a finished
    // one, and its 600 bytes are kept.
    EXPECT_EQ(a.arquivos(), QStringList{u"PG031201.REM.ERR"_s});
    EXPECT_EQ(a.conteudo(u"PG031201.REM.ERR"_s).size(), 600);
    EXPECT_EQ(a.situacao(86), u"A"_s);
    EXPECT_TRUE(contador(a, 1).isNull());
}

// A value longer than its field is written whole; the re-read check finds
// the line too long and the file stays only as ".ERR" (an older one of
// that name is replaced).
TEST(RemessaFrame, RejectedFileIsKeptOnlyAsErr)
{
    Ambiente a;
    grava(caminho(a, u"PG031201.REM.ERR"_s), "rejeitado antes\r\n");
    a.pagamento(87);
    // Six digits go into an agency field that is five wide.
    a.item(87, {{"CODIGO_AGENCIA_FORNECEDOR", "123456"}});
    EXPECT_EQ(a.executa(87), Resultado::Concluido) << a.erro.toStdString();
    EXPECT_EQ(a.mostradas(), "Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!");
    EXPECT_EQ(pagfor::Estado().ErroRemessa, 1);
    EXPECT_EQ(a.arquivos(), QStringList{u"PG031201.REM.ERR"_s});
    const auto l = leitor::linhas(a.conteudo(u"PG031201.REM.ERR"_s));
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[2].size(), 241);
    EXPECT_EQ(l[2].mid(23, 6), QByteArray("123456"));
    EXPECT_EQ(a.situacao(87), u"A"_s);
    EXPECT_TRUE(contador(a, 1).isNull());
}

// A writer that only runs the CNPJ/CPF check.
class EscritorCnpjCpf : public pagfor::EscritorRemessa {
public:
    EscritorCnpjCpf(pagfor::ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politica())
    {
    }

protected:
    // Static because it is called to build the argument of the base constructor, before this
    // object's own part exists.
    static pagfor::PoliticaRemessa politica()
    {
        pagfor::PoliticaRemessa p;
        p.checaCnpjCpf = true;
        return p;
    }
    // The document check is the only one made per item, so no other kind of problem can get into
    // the report.
    void validaItem() override { checaCnpjCpf(); }
    // File header, batch header, batch trailer, file trailer of bank 341:
    // the fields a reading of the file checks, the rest blank.
    void escreveRegistros() override
    {
        // Each pair is a start position, counted from 1, and the text to put there. The totals fit
        // these four rows, two in the batch and four in the file, so adding or dropping a row
        // means changing them as well.
        const std::vector<std::vector<std::pair<int, const char*>>> registros = {
            {{1, "34100000"}, {143, "1"}},
            {{1, "34100011C"}},
            {{1, "34100015"}, {18, "000002"}, {24, "000000000000000000000000000000000000000000"}},
            {{1, "34199999"}, {18, "000001000004000000"}}};
        for (const auto& campos : registros) {
            // Starts from 240 blanks and overwrites in place. The replaced stretch is as long as
            // the new text, so the record keeps its length; the minus one turns the position into
            // a string index.
            QString texto(240, u' ');
            for (const auto& [inicio, valor] : campos)
                texto.replace(inicio - 1, int(qstrlen(valor)), QString::fromLatin1(valor));
            pagfor::Registro r(240);
            r.at(1).lit(texto);
            gravaControle(r);
        }
    }
};

TEST(RemessaFrame, CnpjCpfCheckFollowsTheSetting)
{
    struct Caso {
        rtl::Variant validar;
        const char* tipo;
        const char* documento;
        const char* mensagem;   // nullptr: nothing logged
    };
    // The valid and invalid documents differ only in the last check digit, 95 against 90 and 25
    // against 26. The last two cases use an invalid number that must pass, because a setting of 0
    // and one that is null both switch the check off.
    const Caso casos[] = {
        {1, "J", "12.345.678/0001-90", "CNPJ 12.345.678/0001-90 está inválido!"},
        {1, "J", "12.345.678/0001-95", nullptr},
        {1, "F", "529.982.247-26", "CPF 529.982.247-26 está inválido!"},
        {1, "F", "529.982.247-25", nullptr},
        {0, "J", "12.345.678/0001-90", nullptr},
        {rtl::Variant::null(), "J", "12.345.678/0001-90", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        Ambiente a;
        a.insere(u"ZORPA.CONFIG_ZORPA"_s, {{"ID_CONFIG", 1}, {"VALIDAR_CNPJ_CPF", c.validar}});
        a.exec(u"UPDATE ZORPA_MAT.FORNECEDOR SET TIPO_PESSOA = :T, CGC_FORNECEDOR = :D "
                              "WHERE CODIGO_FORNECEDOR = 500"_s,
               {{"T", c.tipo}, {"D", c.documento}});
        a.pagamento(88);
        a.item(88);
        a.item(88, {{"TIPO", "T"}, {"SEQUENCIAL_CONTA_DESTINO", 3}});   // transfers are not checked
        ASSERT_TRUE(a.janela->AbrePagamento(88));
        // The writer takes the address of a window pointer. This local one is declared before the
        // writer, so it is still there when the writer is destroyed.
        TF_Enviar_Pagamento_Banco* referencia = a.janela;
        EscritorCnpjCpf escritor(a.ctx, &referencia, a.senha);
        if (c.mensagem) {
            // The writer is run directly and not through executa, so the test sees the EAbort
            // itself instead of a Resultado.
            EXPECT_THROW(escritor.Executa(), rtl::EAbort);
            // Five heading lines and one problem. A second problem, from the transfer for
            // instance, would make seven.
            ASSERT_EQ(a.relatorio.size(), 6);
            EXPECT_TRUE(a.relatorio.last().endsWith(QString::fromUtf8(c.mensagem))) << a.relatorio.last().toStdString();
        } else {
            EXPECT_NO_THROW(escritor.Executa());
            EXPECT_EQ(a.linhasLog(), 0);
            a.gerado(u"PG031201.REM"_s);
        }
    }
}

}  // namespace

// The settled-title check over a payment longer than one look-up batch:
// every title item whose title is settled logs its row, with the title
// row's key and supplier, before the item's other problems and in the
// items' order; transfers and titles that are not settled log nothing. A
// payment whose only settled titles belong to transfers is written, byte
// for byte as pinned here.
TEST(RemessaFrame, SettledTitlesLogInItemOrderOverManyItems)
{
    Ambiente a;
    a.pagamento(90);
    struct Esperado {
        int titulo;
        int fornecedor;
        QString texto;
    };
    // Built alongside the items, so its order is the order in which the log rows must appear.
    std::vector<Esperado> esperado;
    std::vector<int> liquidados;
    // Settles items 3, 10, 17 and so on.
    const auto liquidado = [](int i) { return i % 7 == 3; };
    for (int i = 0; i < 1234; ++i) {
        Valores campos;
        int titulo = 0;
        int fornecedor = 500 + i % 3;
        // Items 20, 70 and on to 1220 are transfers, 25 in all. Their keys start above 900000, so
        // that the update further down can mend the other titles and leave these settled. Nothing
        // is added to the expected rows for them.
        if (i % 50 == 20) {
            // A transfer that carries a settled title's key: not a title payment.
            titulo = 900000 + i;
            a.insere(u"ZORPA_FIN.TITULO_PAGAR"_s, {{"SEQUENCIAL_TITULO_PAGAR", titulo}, {"CODIGO_EMPRESA", 1},
                                                   {"CODIGO_FORNECEDOR", 500}, {"NUMERO_TITULO", "T"},
                                                   {"DATA_VENCIMENTO", data(17, 3, 2025)},
                                                   {"DATA_BAIXA", data(1, 3, 2025)}});
            a.item(90, {{"TIPO", "T"}, {"SEQUENCIAL_TITULO_PAGAR", titulo}});
            continue;
        }
        if (i % 97 == 10 && !liquidados.empty()) {
            // A second item of a title already settled logs again.
            titulo = liquidados.back();
            campos = {{"SEQUENCIAL_TITULO_PAGAR", titulo}};
            // The expected supplier is that of the title's row, not the one worked out from the
            // index. For item 204 the index gives 500, but the last settled title is that of item
            // 199, whose supplier is 501.
            fornecedor = a.valor(u"SELECT CODIGO_FORNECEDOR FROM ZORPA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"_s,
                                 {{"T", titulo}}).toInt();
        } else {
            campos = {{"CODIGO_FORNECEDOR", fornecedor}};
            if (liquidado(i)) campos.push_back({"DATA_BAIXA", data(1, 3, 2025)});
        }
        if (i % 11 == 5) campos.push_back({"CODIGO_BANCO_FORNECEDOR", " "});
        const int chave = a.item(90, campos);
        if (!titulo) titulo = chave;
        // Repeats the condition of the branch above, so a second item of a settled title counts as
        // settled whatever its own index. It has to be read before liquidados grows below.
        const bool baixado = (i % 97 == 10 && !liquidados.empty()) || liquidado(i);
        if (baixado) esperado.push_back({titulo, fornecedor, u"Título já está liquidado!"_s});
        if (liquidado(i) && titulo == chave) liquidados.push_back(chave);
        // Added after the settled row because the log keeps that order within an item. Item 38 has
        // both faults (38 % 7 = 3, 38 % 11 = 5) and so expects two rows.
        if (i % 11 == 5) esperado.push_back({titulo, fornecedor, u"Código banco fornecedor incorreto!"_s});
    }

    EXPECT_EQ(a.executa(90), Resultado::Cancelado);
    QStringList lidas, previstas;
    {
        // Reads the log table itself, not the report, in the order the rows were inserted, since
        // the order is part of what is compared.
        auto cursor = a.conn->openCursor(u"SELECT SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, OBSERVACAO "
                                         "FROM ZORPA_FIN.LOG_REMESSA_PAGFOR ORDER BY ROWID"_s, {});
        std::vector<rtl::Variant> l;
        while (cursor->next(l)) lidas << l[0].toString() + u" | "_s + l[1].toString() + u" | "_s + l[2].toString();
    }
    for (const Esperado& e : esperado)
        previstas << QString::number(e.titulo) + u" | "_s + QString::number(e.fornecedor) + u" | "_s + e.texto;
    // Guards against a comparison of two short or empty lists. Among the 1234 indexes, 176 fit the
    // settled rule and 112 the bank code rule, 288 before the transfers are left out.
    ASSERT_GT(previstas.size(), 250);
    EXPECT_EQ(lidas.join(u'\n').toStdString(), previstas.join(u'\n').toStdString());

    // Mended, with the transfers' titles still settled: written, unchanged.
    a.exec(u"UPDATE ZORPA_FIN.TITULO_PAGAR SET DATA_BAIXA = NULL WHERE SEQUENCIAL_TITULO_PAGAR < 900000"_s);
    // Has no condition, so the transfers get the same bank code as the title items, and that goes
    // into the pinned content.
    a.exec(u"UPDATE ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO SET CODIGO_BANCO_FORNECEDOR = '341'"_s);
    EXPECT_EQ(a.executa(90), Resultado::Concluido) << a.erro.toStdString();
    EXPECT_EQ(a.linhasLog(), 0);
    const QList<QByteArray> linhas = a.gerado(u"PG031201.REM"_s);
    // 2 + 2 + 2468 = 2472 lines. The transfers are counted as well: they write their two segments
    // like the other items.
    EXPECT_EQ(linhas.size(), 2 + 2 + 1234 * 2);   // file and batch framing, segments A and B
    // The digest covers the whole file, so a change in the layout, in the order of the items or in
    // the default rows that reach the file shows up here. After an intended change it has to be
    // pinned again.
    EXPECT_EQ(QCryptographicHash::hash(a.conteudo(u"PG031201.REM"_s), QCryptographicHash::Sha256).toHex().toStdString(),
              "26a1dc177163d9b962ef73ba7d9c67ce014cc5c3b74bb085b789e85a2acf5b0a");
}
