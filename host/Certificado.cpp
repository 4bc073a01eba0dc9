/*
 * Prints certificates and transit guides by lending a window of the program to an export of a
 * loaded library and collecting the report it fills. runCertificate does this for one command
 * line, tourCertificados for a fixed set of samples. Both load the library, run DBSync through
 * sincroniza, print, call LibExit and unload, in that order. The pages leave through the report's
 * OnFechar handler, so nothing is delivered until the report is closed. Errors while printing come
 * back as text in the result, where an empty text means success.
 */
#include "Certificado.h"

#include "HostLibrary.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "db/Session.h"
#include "db/Transaction.h"
#include "dotmatrix/Pdf.h"
#include "dotmatrix/Render.h"
#include "dotmatrix/Sinks.h"
#include "hostdb/HostDb.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace erphost {

namespace {

void err(const QString& text) { std::fputs(text.toUtf8().constData(), stderr); }
void out(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

// Sends the closed report to one destination: the printer queue, else the file, else nowhere. It
// runs inside the report's closing, so an exception from here reaches the print function's catch
// and becomes its error.
void entregaPaginas(const dm::TRDprint& relatorio, const SaidaCertificado& saida)
{
    // Asked again at the last moment, since the file may have appeared after runCertificate's
    // early check.
    if (const QString recusa = recusaSobrescrita(saida); !recusa.isEmpty()) throw rtl::Exception(recusa);
    if (saida.fila) {
        const QString fila = dm::filaImpressoraConfigurada();
        if (fila.isEmpty())
            throw rtl::Exception(u"Nenhuma fila de impressão matricial configurada "
                                                "(FilaMatricial do grupo [Impressao] em ~/.config/Veltrana/Patches.conf)."_s);
        dm::LpSink(fila).submit(dm::bytesImpressora(relatorio), relatorio.Titulo);
        return;
    }
    if (saida.arquivo.isEmpty()) return;
    // The suffix picks the format in any letter case: pdf, prn with the same bytes the queue would
    // receive, and UTF-8 text for everything else.
    const QString sufixo = QFileInfo(saida.arquivo).suffix().toLower();
    if (sufixo == QLatin1String("pdf"))
        dm::escrevePdf(relatorio, saida.arquivo);
    else if (sufixo == QLatin1String("prn"))
        dm::FileSink(saida.arquivo).submit(dm::bytesImpressora(relatorio), relatorio.Titulo);
    else
        dm::gravaArquivo(saida.arquivo, dm::textoPaginas(relatorio).toUtf8());
}

void writeHandOver(db::Connection& conn, const QString& path)
{
    hostdb::writeSessionHandOver(conn, {{u"SERVER NAME"_s, hostdb::serverName(path)},
                                        {u"USER NAME"_s, u"DEMO"_s},
                                        {u"PASSWORD"_s, QString()},
                                        {u"DEFAULT COMPANY"_s, u"1"_s},
                                        {u"LANGUAGE"_s, u"1"_s}});
}

// DBSync in the host's transaction; its error, empty on success.
QString sincroniza(HostLibrary& lib, db::Connection& conn, const QString& path)
{
    // The session values are written first, so that they are in place when DBSync runs.
    writeHandOver(conn, path);
    try {
        lib.call(u"DBSync"_s, &conn);
    } catch (...) {
        // On failure nothing is committed or rolled back here; the caller gets the message and
        // decides.
        return errorMessage(std::current_exception());
    }
    // The called routine may have ended the transaction itself, so the commit depends on one still
    // being open.
    if (conn.inTransaction()) conn.commit();
    return {};
}

// "501, 502" gives 501 and 502; empty parts as in "501,,502" are skipped and duplicates are kept.
// A blank text, a part that is not a number or a number below 1 clears `ok`, and the list is then
// not to be used.
QList<int> listaDePedidos(const QString& texto, bool& ok)
{
    QList<int> pedidos;
    ok = !texto.trimmed().isEmpty();
    for (const QString& parte : texto.split(u',', Qt::SkipEmptyParts)) {
        bool numero = false;
        const int p = parte.trimmed().toInt(&numero);
        if (!numero || p <= 0) ok = false;
        pedidos << p;
    }
    return pedidos;
}

// What the host keeps of the closed report, before the pages go out.
void guardaPaginas(ResultadoCertificado& r, const dm::TRDprint& relatorio)
{
    r.texto = dm::textoPaginas(relatorio);
    r.linhasFormulario = dm::linhasFormulario(relatorio);
}

// Gives the time as a fraction of a day: 06:00 becomes 0.25. A blank text gives 0, the same as
// midnight, and -1 marks text that is not a time, so callers test for a value below zero.
rtl::TDateTime horaDigitada(const QString& texto)
{
    rtl::TDateTime hora = 0;
    if (!texto.trimmed().isEmpty() && !rtl::TryStrToTime(texto.trimmed(), hora)) return -1;
    return hora;
}

}  // namespace

// An empty answer means the file may be written: no file was named, overwriting was asked for, or
// nothing exists at that path yet.
QString recusaSobrescrita(const SaidaCertificado& saida)
{
    if (saida.arquivo.isEmpty() || saida.sobrescreve || !QFileInfo::exists(saida.arquivo)) return {};
    return u"O arquivo %1 já existe e não foi substituído."_s.arg(saida.arquivo);
}

bool horaLacreValida(const DadosDocumento& dados) { return horaDigitada(dados.horaLacre) >= 0; }

void aplicaDados(const DadosDocumento& d, certificado::TF_CertificadoInspecao& j)
{
    j.edSerie.Text = d.serie;
    j.edVias.Value = d.vias;
    j.edGrau1.Text = d.grau1;
    j.edGrau2.Text = d.grau2;
    // The -1 of an unreadable time becomes 0 here. runCertificate has already refused such a time
    // through horaLacreValida, so its user does not lose one silently.
    j.DevudeDateTimeEdit3.Time = std::max(0.0, horaDigitada(d.horaLacre));
    j.Memo1.SetText(d.observacao);
    j.bLayoutAlternativo = d.layoutAlternativo;
}

// This window holds its values as text, so the seal time goes in as typed. The alternative layout
// choice is not passed on to it.
void aplicaDados(const DadosDocumento& d, certificado::TF_CertificadoInspecaoAvulsa& j)
{
    j.Edit9.Text = d.serie;
    // Two digits with a leading zero: 2 copies become "02".
    j.Edit7.Text = u"%1"_s.arg(d.vias, 2, 10, QLatin1Char('0'));
    j.Edit10.Text = d.grau1;
    j.Edit11.Text = d.grau2;
    j.Edit5.Text = d.horaLacre;
    j.Memo1.SetText(d.observacao);
}

// Returns 0 when the order does not exist, which runCertificate reports as an order not found.
int empresaDoPedido(db::Connection& conn, int pedido)
{
    db::BindList p{db::BindValue{u"p"_s, double(pedido)}};
    auto c = conn.openCursor(u"SELECT CODIGO_EMPRESA FROM ZORPA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :p"_s, p);
    std::vector<rtl::Variant> linha;
    return c->next(linha) ? linha[0].toInt() : 0;
}

// Prepares the window, lets `ajusta` fill in the choices, calls the export and closes the report,
// all within one transaction. Exceptions raised from the preparation onwards do not leave the
// function: they end up in `erro`, with the transaction rolled back.
ResultadoCertificado imprimeCertificado(HostLibrary& lib, const QString& exportacao,
                                        const std::shared_ptr<db::Connection>& conn, const certificado::Selecao& selecao,
                                        const SaidaCertificado& saida,
                                        const std::function<void(certificado::TF_CertificadoInspecao&)>& ajusta)
{
    ResultadoCertificado r;
    // Session, database and window are destroyed in reverse order, so the window goes before the
    // database it uses. The result is declared before them because the report's handlers write
    // into it by reference.
    db::Session sessao;
    db::Database base(&sessao, u"HOST"_s);
    // The window works on the caller's open connection, and so inside the transaction started
    // below.
    base.adopt(conn);
    certificado::TF_CertificadoInspecao janela(base);
    // The report the plant's routine prints into.
    const bool segundo = certificado::ImprimeEmRDprint2(exportacao);
    dm::TRDprint& relatorio = segundo ? janela.RDprint2 : janela.RDprint1;
    relatorio.Titulo = exportacao;
    relatorio.OnErro = [&](const QString& m) { r.avisos << m; };
    // Linked before the library gets the window. The text is kept first, so the result still holds
    // the pages when their delivery fails.
    relatorio.OnFechar = [&](dm::TRDprint& rel) {
        guardaPaginas(r, rel);
        entregaPaginas(rel, saida);
    };

    db::TransactionGuard transacao(*conn);
    try {
        if (!certificado::PreparaImpressao(janela, selecao))
            throw rtl::Exception(u"Nenhum produto faturado (notas em situação G ou I) nos pedidos escolhidos."_s);
        if (segundo) certificado::AbreRDprint2(janela);
        // Runs after the preparation, so the caller's values replace whatever that put in the same
        // fields, and before the export reads them.
        if (ajusta) ajusta(janela);
        // The export receives the address of a form variable, not the form itself, so a local
        // pointer has to exist for the length of the call.
        certificado::TF_CertificadoInspecao* variavel = &janela;
        lib.callCertificate(exportacao, &variavel);
        // The pages reach their place before the marks are kept.
        relatorio.Fechar();
        // A preview leaves no trace in the database: what the preparation and the export wrote is
        // undone. Otherwise it is committed, and only after the delivery succeeded, since a
        // failing delivery has already jumped to the catch.
        if (saida.visualizacao()) transacao.rollback();
        else transacao.commit();
    } catch (...) {
        r.erro = errorMessage(std::current_exception());
        // Callers take an empty `erro` for success, so an exception without a message needs a text
        // of its own.
        if (r.erro.isEmpty()) r.erro = u"Erro sem mensagem."_s;
        transacao.rollback();
    }
    return r;
}

// The counterpart for exports that print from the standalone window, which needs a company but no
// orders. Unlike imprimeCertificado it neither opens a transaction nor commits or rolls back.
ResultadoCertificado imprimeCertificadoAvulso(HostLibrary& lib, const QString& exportacao,
                                              const std::shared_ptr<db::Connection>& conn, int empresa,
                                              const SaidaCertificado& saida,
                                              const std::function<void(certificado::TF_CertificadoInspecaoAvulsa&)>& ajusta)
{
    ResultadoCertificado r;
    db::Session sessao;
    db::Database base(&sessao, u"HOST"_s);
    base.adopt(conn);
    certificado::TF_CertificadoInspecaoAvulsa janela(base);
    janela.RDprint1.Titulo = exportacao;
    janela.RDprint1.OnErro = [&](const QString& m) { r.avisos << m; };
    janela.RDprint1.OnFechar = [&](dm::TRDprint& rel) {
        guardaPaginas(r, rel);
        entregaPaginas(rel, saida);
    };
    try {
        certificado::PreparaAvulsa(janela, empresa);
        if (ajusta) ajusta(janela);
        certificado::TF_CertificadoInspecaoAvulsa* variavel = &janela;
        lib.callCertificate(exportacao, &variavel);
        janela.RDprint1.Fechar();
    } catch (...) {
        r.erro = errorMessage(std::current_exception());
        if (r.erro.isEmpty()) r.erro = u"Erro sem mensagem."_s;
    }
    return r;
}

// Returns 2 when the arguments are refused, 1 when the work fails later and 0 when the document
// was printed. Exceptions from opening the session or loading the library are not caught here and
// pass to the caller.
int runCertificate(const QStringList& args, const std::function<std::shared_ptr<db::Connection>(const QString&)>& abreSessao)
{
    QString path = u"out/demo.db"_s;
    QStringList nomes;
    QString pedidosTexto;
    int numero = 1;
    // -1 stands for an option not given; the kind is then derived from the export's name, 0 when
    // it contains "guia" and 1 otherwise.
    int documento = -1;
    SaidaCertificado saida;
    int empresaAvulsa = 1;
    DadosDocumento dados;
    // Kept as text until the loop is over, so that "2x" can be refused and not be read as 0.
    QString vias = u"0"_s;
    QString arquivoObservacao;
    bool temObservacao = false;
    auto uso = [] {
        err(u"uso: erp-host run tradepatch EXPORTACAO --certificate P1[,P2...] [--db ARQUIVO] [--number N]\n"
                           "                [--document 0|1|2] [--out ARQUIVO.txt|.pdf|.prn [--overwrite] | --printer]\n"
                           "                [--series SERIE] [--copies N] [--degrees VALOR] [--degrees-unit UNIDADE]\n"
                           "                [--seal-time HH:MM] [--observation TEXTO | --observation-file ARQUIVO]\n"
                           "                [--alternative-layout]\n"
                           "     erp-host run tradepatch EXPORTACAO_AVULSA [--company N] [--db ARQUIVO] [--out ... | --printer]\n"
                           "                [--series ...] [--copies ...] [--degrees ...] [--seal-time ...] [--observation ...]\n"_s);
        return 2;
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that lacks its value fails its own test and drops to the "--" branch, which
        // prints the usage. A second observation option ends there too, because only one source is
        // accepted.
        const bool temValor = i + 1 < args.size();
        if (a == QLatin1String("--db") && temValor) path = args[++i];
        else if (a == QLatin1String("--series") && temValor) dados.serie = args[++i];
        else if (a == QLatin1String("--copies") && temValor) vias = args[++i];
        else if (a == QLatin1String("--degrees") && temValor) dados.grau1 = args[++i];
        else if (a == QLatin1String("--degrees-unit") && temValor) dados.grau2 = args[++i];
        else if (a == QLatin1String("--seal-time") && temValor) dados.horaLacre = args[++i];
        else if (a == QLatin1String("--observation") && temValor && !temObservacao) {
            dados.observacao = args[++i];
            temObservacao = true;
        } else if (a == QLatin1String("--observation-file") && temValor && !temObservacao) {
            arquivoObservacao = args[++i];
            temObservacao = true;
        } else if (a == QLatin1String("--alternative-layout")) dados.layoutAlternativo = true;
        else if (a == QLatin1String("--overwrite")) saida.sobrescreve = true;
        else if (a == QLatin1String("--certificate") && temValor) pedidosTexto = args[++i];
        else if (a == QLatin1String("--number") && temValor) numero = args[++i].toInt();
        else if (a == QLatin1String("--document") && temValor) documento = args[++i].toInt();
        else if (a == QLatin1String("--out") && temValor) saida.arquivo = args[++i];
        else if (a == QLatin1String("--printer")) saida.fila = true;
        else if (a == QLatin1String("--company") && temValor) empresaAvulsa = args[++i].toInt();
        else if (a.startsWith(QLatin1String("--"))) return uso();
        else nomes << a;
    }
    bool ok = false;
    QList<int> pedidos = listaDePedidos(pedidosTexto, ok);
    const bool avulso = nomes.size() == 2 && certificado::ImprimeEmJanelaAvulsa(nomes[1]);
    // For a standalone export the order list is optional and a positive company is enough. When
    // orders are given they must still be valid, and the first one decides the company.
    if (avulso && pedidosTexto.isEmpty()) ok = empresaAvulsa > 0;
    bool viasOk = false;
    dados.vias = vias.toInt(&viasOk);
    // Exactly two names are expected, the library and the export. Printer and file exclude each
    // other, and overwriting makes sense only with a file.
    if (nomes.size() != 2 || !ok || numero <= 0 || documento > 2 || (saida.fila && !saida.arquivo.isEmpty()) ||
        !viasOk || dados.vias < 0 || dados.vias > 99 || (saida.sobrescreve && saida.arquivo.isEmpty()))
        return uso();
    if (!horaLacreValida(dados)) {
        err(u"erp-host: hora do lacre inválida: %1\n"_s.arg(dados.horaLacre));
        return 2;
    }
    const QString exportacao = nomes[1];
    // Checked from the name alone, before a database or library is opened.
    if (exportKind(exportacao) != ExportKind::Certificate) {
        err(u"erp-host: %1 não imprime certificados nem guias.\n"_s.arg(exportacao));
        return 2;
    }

    // The file is read before the session opens, so an unreadable one ends the run with nothing
    // started.
    if (!arquivoObservacao.isEmpty()) {
        QFile arquivo(arquivoObservacao);
        if (!arquivo.open(QIODevice::ReadOnly)) {
            err(u"erp-host: não foi possível ler a observação em %1: %2\n"_s.arg(arquivoObservacao, arquivo.errorString()));
            return 1;
        }
        dados.observacao = QString::fromUtf8(arquivo.readAll());
    }
    // An early answer for the user: the same rule is applied again at delivery, but by then the
    // library would have run.
    if (const QString recusa = recusaSobrescrita(saida); !recusa.isEmpty()) {
        err(u"erp-host: %1 Use --overwrite para substituí-lo.\n"_s.arg(recusa));
        return 1;
    }

    auto conn = abreSessao(path);
    HostLibrary lib;
    lib.load(nomes[0]);
    if (!lib.exports().contains(exportacao)) {
        err(u"erp-host: %1 não exporta %2.\n"_s.arg(QFileInfo(lib.path()).fileName(), exportacao));
        return 1;
    }
    // With orders, the company of the first one is used for the whole print.
    const int empresa = avulso && pedidosTexto.isEmpty() ? empresaAvulsa : empresaDoPedido(*conn, pedidos.first());
    if (empresa == 0) {
        err(u"erp-host: pedido %1 não encontrado.\n"_s.arg(pedidos.first()));
        return 1;
    }
    const QString erroSync = sincroniza(lib, *conn, path);
    if (!erroSync.isEmpty()) {
        err(u"erp-host: DBSync: %1\n"_s.arg(erroSync));
        return 1;
    }
    // The radio group starts on the kind the export prints.
    if (documento < 0) documento = exportacao.contains(QLatin1String("guia"), Qt::CaseInsensitive) ? 0 : 1;
    // The standalone print gets the company alone; the other gets the orders, the company and the
    // document number. The document kind is set only in the second window, the one with a radio
    // group.
    const ResultadoCertificado r =
        avulso ? imprimeCertificadoAvulso(lib, exportacao, conn, empresa, saida,
                                          [&](certificado::TF_CertificadoInspecaoAvulsa& j) { aplicaDados(dados, j); })
               : imprimeCertificado(lib, exportacao, conn, {pedidos, empresa, numero}, saida,
                                    [&](certificado::TF_CertificadoInspecao& j) {
                                        j.DevudeRadioGroup1.ItemIndex = documento;
                                        aplicaDados(dados, j);
                                    });
    for (const QString& aviso : r.avisos) err(u"erp-host: aviso do relatório: %1\n"_s.arg(aviso));
    // Called after a failed print as well. Its own failure is dropped, because the outcome
    // reported below is that of the print.
    try {
        lib.call(u"LibExit"_s, conn.get());
    } catch (...) {
    }
    lib.unload();
    if (!r.erro.isEmpty()) {
        err(u"erp-host: %1: %2\n"_s.arg(exportacao, r.erro));
        return 1;
    }
    // Without a file or printer the pages go to standard output, ahead of the closing line;
    // warnings and errors go to standard error.
    if (saida.arquivo.isEmpty() && !saida.fila) out(r.texto);
    out(u"%1: ok\n"_s.arg(exportacao));
    return 0;
}

// Prints each sample twice, as text and as PDF. A failed print is reported and the rest still run;
// the function then returns false. A library that does not load or a failing DBSync ends the tour
// at once.
bool tourCertificados(const std::shared_ptr<db::Connection>& conn, const QString& dbPath, const QString& outDir,
                      const std::function<void(const QString&)>& diz)
{
    diz(u"\n== Biblioteca tradepatch: certificados sanitários e guias de trânsito\n"_s);
    QDir pasta(QDir(outDir).absoluteFilePath(u"certificados"_s));
    // Clears an earlier tour's folder, so that the overwrite check finds no old files in the way.
    pasta.removeRecursively();
    QDir().mkpath(pasta.absolutePath());
    HostLibrary lib;
    try {
        lib.load(u"tradepatch"_s);
    } catch (...) {
        diz(errorMessage(std::current_exception()) + QLatin1Char('\n'));
        return false;
    }
    const QString erroSync = sincroniza(lib, *conn, dbPath);
    if (!erroSync.isEmpty()) {
        diz(u"DBSync: %1\n"_s.arg(erroSync));
        return false;
    }
    struct Impressao {
        QString exportacao;
        QList<int> pedidos;
        int numero;
        int documento;
        QString arquivo;
        QString memo = {};
    };
    const Impressao impressoes[] = {
        {u"ex_impressao_certificado_sanitario_kestavo"_s, {501}, 9101, 1, u"certificado_kestavo_501"_s},
        {u"ex_impressao_guia_transito_kestavo"_s, {502}, 7201, 0, u"guia_kestavo_502"_s},
        {u"ex_impressao_guia_transito_calpena"_s, {503}, 7202, 0, u"guia_calpena_503"_s},
        // Family B: one certificate per invoice of the two orders; one guide.
        {u"ex_impressao_certificado_sanitario_lintaranorte"_s, {501, 502}, 9102, 1,
         u"certificado_lintaranorte_501_502"_s},
        {u"ex_impressao_guia_transito_quorviabeef"_s, {503}, 7203, 0, u"guia_quorvia_503"_s},
        // Family C: a guide whose page block is the window's header block.
        {u"ex_ImpressaoGuiaTransitoBervan"_s, {504}, 7204, 0, u"guia_bervan_504"_s,
         u"CARGA LACRADA NA PLATAFORMA 3.\r\nTEMPERATURA CONFERIDA NA SAIDA."_s},
    };
    bool ok = true;
    for (const Impressao& i : impressoes) {
        const int empresa = empresaDoPedido(*conn, i.pedidos.first());
        // Captures the current sample by reference, which is enough because it is used only within
        // this pass of the loop.
        auto ajusta = [&](certificado::TF_CertificadoInspecao& j) {
            j.DevudeRadioGroup1.ItemIndex = i.documento;
            j.edSerie.Text = u"A"_s;
            j.edVias.Value = 2;
            // The sample's own text comes first; exports that print into the second report
            // otherwise get a fixed one, and the remaining ones leave the memo as the preparation
            // set it.
            if (!i.memo.isEmpty())
                j.Memo1.SetText(i.memo);
            else if (certificado::ImprimeEmRDprint2(i.exportacao))
                j.Memo1.SetText(u"CARGA CONFERIDA E LACRADA NA PRESENCA DO SERVICO DE INSPECAO FEDERAL."_s);
        };
        for (const QString& extensao : {u"txt"_s, u"pdf"_s}) {
            const QString arquivo = pasta.filePath(i.arquivo + u'.' + extensao);
            // Each format is a complete print with its own window and transaction, not a
            // conversion of the first result.
            const ResultadoCertificado r =
                imprimeCertificado(lib, i.exportacao, conn, {i.pedidos, empresa, i.numero}, {arquivo, false}, ajusta);
            if (!r.erro.isEmpty()) {
                diz(u"%1: %2\n"_s.arg(i.exportacao, r.erro));
                ok = false;
                continue;
            }
            diz(u"%1 (pedido %2, documento %3): %4\n"_s
                    .arg(i.exportacao)
                    .arg(i.pedidos.first())
                    .arg(i.numero)
                    .arg(QDir(outDir).relativeFilePath(arquivo)));
            // Reported for the text pass only, as the PDF pass runs the same export on the same
            // order.
            if (extensao == QLatin1String("txt"))
                for (const QString& aviso : r.avisos) diz(u"  aviso do relatório: %1\n"_s.arg(aviso));
        }
    }
    try {
        lib.call(u"LibExit"_s, conn.get());
    } catch (...) {
        // Here a failing LibExit makes the tour fail, whereas runCertificate ignores it.
        ok = false;
    }
    lib.unload();
    return ok;
}

}  // namespace erphost
