/*
 * Prints slips or duplicates through an export of a loaded library, for the command line or for a
 * caller that already has a connection. runReceber parses the arguments, loads the library, lets
 * DBSync take over the session, calls imprimeReceber and finally LibExit. imprimeReceber prepares
 * a form and calls the export; the pages come back through the report's OnFechar or the raw port,
 * which keep their text in the result and pass them to the file or queue. Failures while printing
 * travel as text in the result, not as exceptions.
 */
#include "Receber.h"

#include "HostLibrary.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Session.h"
#include "dotmatrix/Pdf.h"
#include "dotmatrix/Render.h"
#include "dotmatrix/Sinks.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

void err(const QString& text) { std::fputs(text.toUtf8().constData(), stderr); }
void out(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

QString semFila()
{
    return u"Nenhuma fila de impressão matricial configurada "
                          "(FilaMatricial do grupo [Impressao] em ~/.config/Veltrana/Patches.conf)."_s;
}

// The closed report's pages to a file by its extension or to the queue.
void entregaPaginas(const dm::TRDprint& relatorio, const SaidaCertificado& saida)
{
    // The queue wins over a file name. With neither, nothing is delivered and the text already
    // kept in the result is the only output.
    if (saida.fila) {
        const QString fila = dm::filaImpressoraConfigurada();
        if (fila.isEmpty()) throw rtl::Exception(semFila());
        dm::LpSink(fila).submit(dm::bytesImpressora(relatorio), relatorio.Titulo);
        return;
    }
    if (saida.arquivo.isEmpty()) return;
    // Only the part after the last dot counts, in any case: "lote.1.PDF" gives "pdf". Any other
    // extension, or none, gets the pages as UTF-8 text.
    const QString sufixo = QFileInfo(saida.arquivo).suffix().toLower();
    if (sufixo == QLatin1String("pdf")) dm::escrevePdf(relatorio, saida.arquivo);
    else if (sufixo == QLatin1String("prn")) dm::FileSink(saida.arquivo).submit(dm::bytesImpressora(relatorio), relatorio.Titulo);
    else dm::gravaArquivo(saida.arquivo, dm::textoPaginas(relatorio).toUtf8());
}

// The text duplicate's raw bytes: kept for a look (preview), written to the
// file as they are, or spooled to the queue.
class PortaHost : public dm::RawPrinterSink {
public:
    // Both arguments are held by reference, so they must outlive the port.
    PortaHost(const SaidaCertificado& saida, QString& texto) : saida_(saida), texto_(texto) {}
    void submit(const QByteArray& bytes, const QString& titulo) override
    {
        // Latin-1 turns each byte into one character, so printer control codes keep their place in
        // the text. The delivery below uses the original bytes.
        texto_ = QString::fromLatin1(bytes);
        if (saida_.fila) {
            const QString fila = dm::filaImpressoraConfigurada();
            if (fila.isEmpty()) throw rtl::Exception(semFila());
            dm::LpSink(fila).submit(bytes, titulo);
        } else if (!saida_.arquivo.isEmpty()) {
            dm::FileSink(saida_.arquivo).submit(bytes, titulo);
        }
    }

private:
    const SaidaCertificado& saida_;
    QString& texto_;
};

// The handlers capture the result and the output by reference, so the report must not close or
// report an error after those are gone. Report errors are collected as warnings and do not make
// the print fail.
void ligaRelatorio(dm::TRDprint& r, const QString& titulo, ResultadoCertificado& res, const SaidaCertificado& saida,
                   const DialogosReceber& dialogos)
{
    r.Titulo = titulo;
    r.OnErro = [&res](const QString& m) { res.avisos << m; };
    r.OnSetup = dialogos.setup;
    // Text is added before delivery, so it survives a queue or file that throws. A second closed
    // report follows a form feed: "A" and "B" become "A\f\nB".
    r.OnFechar = [&res, &saida](dm::TRDprint& relatorio) {
        if (!res.texto.isEmpty()) res.texto += u"\f\n"_s;
        res.texto += dm::textoPaginas(relatorio);
        entregaPaginas(relatorio, saida);
    };
}

// Reads "12, 15" as 12 and 15 and skips empty parts. A part that is not a positive integer clears
// ok but is still appended, so the caller must test ok before using the list. ok is never set to
// true here.
QList<int> lista(const QString& texto, bool& ok)
{
    QList<int> r;
    for (const QString& parte : texto.split(u',', Qt::SkipEmptyParts)) {
        bool numero = false;
        const int v = parte.trimmed().toInt(&numero);
        if (!numero || v <= 0) ok = false;
        r << v;
    }
    return r;
}

// Writes the session hand-over first, then calls DBSync on the same connection. Returns the error
// text, or an empty string on success.
QString sincroniza(HostLibrary& lib, db::Connection& conn, const QString& path)
{
    hostdb::writeSessionHandOver(conn, {{u"SERVER NAME"_s, hostdb::serverName(path)},
                                        {u"USER NAME"_s, u"DEMO"_s},
                                        {u"PASSWORD"_s, QString()},
                                        {u"DEFAULT COMPANY"_s, u"1"_s},
                                        {u"LANGUAGE"_s, u"1"_s}});
    try {
        lib.call(u"DBSync"_s, &conn);
    } catch (...) {
        return errorMessage(std::current_exception());
    }
    // Ends a transaction left open by these steps; otherwise imprimeReceber would take it for its
    // caller's and leave it uncommitted.
    if (conn.inTransaction()) conn.commit();
    return {};
}

}  // namespace

ResultadoCertificado imprimeReceber(HostLibrary& lib, const QString& exportacao, const std::shared_ptr<db::Connection>& conn,
                                    const PedidoReceber& pedido, const SaidaCertificado& saida, const DialogosReceber& dialogos)
{
    ResultadoCertificado r;
    db::Session sessao;
    db::Database base(&sessao, u"HOST"_s);
    base.adopt(conn);
    // A transaction already open belongs to the caller and is neither committed nor rolled back
    // here.
    const bool propria = !conn->inTransaction();
    if (propria) conn->startTransaction();
    try {
        if (exportKind(exportacao) == ExportKind::Slip) {
            receber::TF_Nota_Faturada_Detalhe_Impressao form(base);
            // The handlers must be in place before the export runs, because the pages are
            // collected only when it closes the report.
            ligaRelatorio(form.RDprint, exportacao, r, saida, dialogos);
            receber::PreparaBoletos(form, pedido.primeiroBoleto, pedido.banco);
            // The export receives the addresses of these pointer variables, so they have to live
            // through the call.
            db::Query* dataset = &form.Q_Impressao_Boleto;
            dm::TRDprint* relatorio = &form.RDprint;
            lib.callSlip(exportacao, &dataset, &relatorio);
        } else if (exportKind(exportacao) == ExportKind::Duplicate) {
            receber::TF_Nota_Faturada form(base);
            // A duplicate can come out as report pages or as raw bytes, so both the report and the
            // port are wired.
            ligaRelatorio(form.RDPrintDup, exportacao, r, saida, dialogos);
            form.InputBox = dialogos.inputBox;
            PortaHost porta(saida, r.texto);
            form.PortaImpressora = &porta;
            receber::PreparaNotaFaturada(form, pedido.romaneio, pedido.notas, pedido.titulos);
            receber::TF_Nota_Faturada* variavel = &form;
            lib.callDuplicate(exportacao, &variavel);
        } else {
            throw rtl::Exception(u"%1 não imprime boletos nem duplicatas."_s.arg(exportacao));
        }
        // The second test covers an export that ended the transaction itself. The form is already
        // destroyed at this point, since it lives only inside its branch.
        if (propria && conn->inTransaction()) {
            // A preview runs the export in full and then undoes what it wrote.
            if (saida.visualizacao()) conn->rollback();
            else conn->commit();
        }
    } catch (...) {
        r.erro = errorMessage(std::current_exception());
        // An empty erro means success to the caller, so an exception without a message needs some
        // text.
        if (r.erro.isEmpty()) r.erro = u"Erro sem mensagem."_s;
        if (propria && conn->inTransaction()) conn->rollback();
    }
    // Reached after success and failure alike, because the catch above lets nothing through.
    base.detach();
    return r;
}

// Lists titles without a settlement date. The outer joins keep a title that has no invoice, with 0
// for invoice and load; a title linked to two invoices gives two rows.
QList<TituloReceber> titulosAbertos(db::Connection& conn)
{
    db::BindList nenhum;
    auto c = conn.openCursor(
        u"SELECT TR.SEQUENCIAL_TITULO_RECEBER, NVL(REL.SEQUENCIAL_NOTA_SAIDA, 0), NVL(NS.SEQUENCIAL_ROMANEIO, 0), "
                       "TR.NUMERO_TITULO, CL.RAZAO_SOCIAL, TO_CHAR(TR.DATA_VENCIMENTO, 'DD/MM/YYYY'), TR.SITUACAO, "
                       "TR.SITUACAO_DUPLICATA, TR.VALOR "
                       "FROM ZORPA_FIN.TITULO_RECEBER TR, ZORPA_FIN.CLIENTE CL, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER REL, "
                       "ZORPA_MAT.NOTA_SAIDA NS "
                       "WHERE TR.DATA_BAIXA IS NULL AND CL.CODIGO_CLIENTE = TR.CODIGO_CLIENTE "
                       "AND REL.SEQUENCIAL_TITULO_RECEBER (+) = TR.SEQUENCIAL_TITULO_RECEBER "
                       "AND NS.SEQUENCIAL_NOTA_SAIDA (+) = REL.SEQUENCIAL_NOTA_SAIDA "
                       "ORDER BY TR.SEQUENCIAL_TITULO_RECEBER"_s,
        nenhum);
    QList<TituloReceber> r;
    std::vector<rtl::Variant> l;
    // Columns are read by position, so the SELECT list, these indexes and the field order of
    // TituloReceber must change together.
    while (c->next(l))
        r << TituloReceber{l[0].toInt(), l[1].toInt(), l[2].toInt(), l[3].toString(), l[4].toString(),
                           l[5].toString(), l[6].toString(), l[7].toString(), l[8].toDouble()};
    return r;
}

bool ehDocumentoReceber(const QStringList& args)
{
    for (const QString& a : args)
        if (exportKind(a) == ExportKind::Slip || exportKind(a) == ExportKind::Duplicate) return true;
    return false;
}

// Returns 2 for wrong usage, 1 when the export is absent, DBSync fails or printing fails, and 0
// when the document was printed.
int runReceber(const QStringList& args, const std::function<std::shared_ptr<db::Connection>(const QString&)>& abreSessao)
{
    QString path = u"out/demo.db"_s;
    QStringList nomes;
    PedidoReceber pedido;
    SaidaCertificado saida;
    bool ok = true;
    auto uso = [] {
        err(u"uso: erp-host run cashpatch EXPORTACAO [--db ARQUIVO] [--first N] [--bank B]\n"
                           "                [--load R --invoices N1,N2] [--titles T1,T2] [--out ARQUIVO.txt|.pdf|.prn | --printer]\n"_s);
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given last, without its value, fails its own test and falls through to the
        // "--" branch, which shows the usage.
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--db") && temValor) path = args[++i];
        else if (a == QLatin1String("--first") && temValor) pedido.primeiroBoleto = args[++i].toDouble(&ok);
        else if (a == QLatin1String("--bank") && temValor) pedido.banco = args[++i].toInt(&ok);
        else if (a == QLatin1String("--load") && temValor) pedido.romaneio = args[++i].toInt(&ok);
        else if (a == QLatin1String("--invoices") && temValor) pedido.notas = lista(args[++i], ok);
        else if (a == QLatin1String("--titles") && temValor) pedido.titulos = lista(args[++i], ok);
        else if (a == QLatin1String("--out") && temValor) saida.arquivo = args[++i];
        else if (a == QLatin1String("--printer")) saida.fila = true;
        else if (a.startsWith(QLatin1String("--"))) return uso();
        else nomes << a;
        // Tested after each argument, because the next numeric conversion would overwrite a false
        // ok.
        if (!ok) return uso();
    }
    // The two plain names are the library and then the export. A file and the queue cannot be
    // asked for together.
    if (nomes.size() != 2 || (saida.fila && !saida.arquivo.isEmpty())) return uso();
    const QString exportacao = nomes[1];
    auto conn = abreSessao(path);
    HostLibrary lib;
    lib.load(nomes[0]);
    // Checked before sincroniza, so a mistyped export name leaves no hand-over in the database.
    if (!lib.exports().contains(exportacao)) {
        err(u"erp-host: %1 não exporta %2.\n"_s.arg(QFileInfo(lib.path()).fileName(), exportacao));
        return 1;
    }
    const QString erroSync = sincroniza(lib, *conn, path);
    if (!erroSync.isEmpty()) {
        err(u"erp-host: DBSync: %1\n"_s.arg(erroSync));
        return 1;
    }
    const ResultadoCertificado r = imprimeReceber(lib, exportacao, conn, pedido, saida);
    for (const QString& aviso : r.avisos) err(u"erp-host: aviso do relatório: %1\n"_s.arg(aviso));
    // LibExit is called even when printing failed, and its own errors are dropped so that the
    // print alone decides the exit code.
    try {
        lib.call(u"LibExit"_s, conn.get());
    } catch (...) {
    }
    lib.unload();
    if (!r.erro.isEmpty()) {
        err(u"erp-host: %1: %2\n"_s.arg(exportacao, r.erro));
        return 1;
    }
    if (saida.visualizacao()) out(r.texto);
    out(u"%1: ok\n"_s.arg(exportacao));
    return 0;
}

}  // namespace erphost
