/*
 * Keeps the SQL catalogue for export documents and their e-mail, and supplies the steps that turn
 * a stored document model into a file and send it. A model's own query is first screened as a
 * single read-only statement, and its stored file name is reduced to a bare name. Generated files
 * go into a temporary folder owned by a PastaDocumentos object, so their paths stay usable only
 * while that folder exists. Sending reads the mail settings from the caller's dataset, may ask for
 * a password, and stores the password choice only after the message was accepted. The print log is
 * a separate call, not a side effect of generating or sending.
 */
#include "trade/exportorder/regras/DocumentosExportacao.h"

#include "db/Connection.h"
#include "db/Field.h"
#include "mail/Correio.h"
#include "mail/Senha.h"
#include "rtl/Exception.h"
#include "rtl/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

constexpr auto* I = &DeclaraInstrucao;

std::vector<Instrucao> monta()
{
    // Each name is the key that Sql() looks up, as in Documentos.GravaLogImpressao below, so
    // renaming one means changing its callers too. ENVIAR relies on the outer join to the log:
    // COUNT(L.ID_INVOICE) skips nulls, so an invoice with no log row counts 0 and gives 1, while
    // one with three rows gives 0.
    return {
        I("Documentos.Q_Invoices",
          {"SELECT /*PROG# 7521*/ I.ID_INVOICE, I.NUMERO_INVOICE,",
           "       DECODE(COUNT(L.ID_INVOICE),0,1,0) ENVIAR",
           "  FROM ZORPA_VEN.INVOICE I, ZORPA_VEN.LOG_IMPRESSAO_DOC_INVOICE L",
           " WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
           "   AND L.ID_INVOICE(+) = I.ID_INVOICE",
           " GROUP BY I.ID_INVOICE, I.NUMERO_INVOICE",
           " ORDER BY I.NUMERO_INVOICE"}),
        // Only models of folders whose group the user belongs to.
        I("Documentos.Q_Documentos",
          {"SELECT /*PROG# 7521*/ P.ID_GRUPO_DOCUMENTO_PASTA, P.DESCRICAO PASTA, I.ID_INVOICE, M.DESCRICAO,",
           "       MAX(L.DATA_IMPRESSAO) ENVIO, L.USUARIO,",
           "       DECODE(L.FORMA_ENVIO, 'E', 'E-mail', 'I', 'Impresso') DESCRICAO_FORMA_ENVIO, L.FORMA_ENVIO,",
           "       DECODE(COUNT(L.ID_INVOICE),0,1,0) ENVIAR, M.ID_MODELO_DOCUMENTO, M.TIPO",
           "  FROM ZORPA_VEN.ORDEM_VENDA_DOCUMENTO D, ZORPA.MODELO_DOCUMENTO M, ZORPA.GRUPO_DOCUMENTO_PASTA P,",
           "       ZORPA_VEN.INVOICE I, ZORPA_VEN.LOG_IMPRESSAO_DOC_INVOICE L",
           " WHERE D.ID_ORDEM_VENDA = :ID_ORDEM_VENDA",
           "   AND I.ID_INVOICE = :ID_INVOICE",
           "   AND M.ID_MODELO_DOCUMENTO = D.ID_MODELO_DOCUMENTO",
           "   AND P.ID_GRUPO_DOCUMENTO_PASTA = M.ID_GRUPO_DOCUMENTO_PASTA",
           "   AND EXISTS (SELECT 1 FROM ZORPA.GRUPO_DOCUMENTO_USUARIO U",
           "                WHERE U.ID_GRUPO_DOCUMENTO = P.ID_GRUPO_DOCUMENTO",
           "                  AND U.USUARIO = TRIM(USER))",
           "   AND L.ID_INVOICE(+) = I.ID_INVOICE",
           " GROUP BY P.ID_GRUPO_DOCUMENTO_PASTA, P.DESCRICAO, I.ID_INVOICE, M.DESCRICAO, L.USUARIO, L.FORMA_ENVIO,",
           "          M.ID_MODELO_DOCUMENTO, M.TIPO",
           " ORDER BY P.DESCRICAO, M.DESCRICAO"}),
        I("Documentos.Q_ModeloDocumento",
          {"SELECT Q.COMANDO_SQL, M.NOME_ARQUIVO, M.MODELO, M.DESCRICAO",
           "  FROM ZORPA.MODELO_DOCUMENTO M, ZORPA.MODELO_DOCUMENTO_QUERY Q",
           " WHERE M.ID_MODELO_DOCUMENTO = :id_modelo_documento",
           "   AND Q.ID_MODELO_DOCUMENTO(+) = M.ID_MODELO_DOCUMENTO",
           " ORDER BY Q.PESQUISA, Q.ID_MODELO_DOCUMENTO_QUERY"}),
        I("Documentos.Q_Reports",
          {"SELECT  /*PROG# 7521*/ M.* FROM ZORPA.MODELO_DOCUMENTO M",
           "WHERE M.DESCRICAO = :NOME"}),
        I("Documentos.Q_ModeloDocumentoQuery",
          {"SELECT Q.ID_MODELO_DOCUMENTO_QUERY, Q.NOME, Q.COMANDO_SQL, QM.NOME MASTER_NAME,",
           "       NVL(Q.ID_QUERY_MASTER, 0) ID_QUERY_MASTER",
           "  FROM ZORPA.MODELO_DOCUMENTO_QUERY Q, ZORPA.MODELO_DOCUMENTO_QUERY QM",
           " WHERE Q.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO",
           "   AND Q.PESQUISA = 0",
           "   AND QM.ID_MODELO_DOCUMENTO_QUERY(+) = Q.ID_QUERY_MASTER",
           " ORDER BY NVL(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY"}),
        I("Documentos.Q_Param",
          {"SELECT /*PRG# 7491*/ P.NOME, P.TIPO, P.PARAMETRO_INTERNO, P.VALOR_DEFAULT",
           "  FROM ZORPA.MODELO_DOCUMENTO_PARAMETRO P",
           " WHERE P.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO"}),
        I("Documentos.GravaLogImpressao",
          {"INSERT INTO ZORPA_VEN.LOG_IMPRESSAO_DOC_INVOICE",
           "  (ID_LOG_IMPRESSAO_DOC_INVOICE, ID_INVOICE, USUARIO, DATA_IMPRESSAO, FORMA_ENVIO)",
           "VALUES",
           "  (ZORPA_VEN.SQ_LOG_IMPRESSAO_DOC_INVOICE.NEXTVAL, :ID_INVOICE, TRIM(USER), SYSDATE, :FORMA_ENVIO)"}),
        I("Email.Q_Dados_Empresa",
          {"SELECT /*PRG# 7522*/ E.CODIGO_EMPRESA, E.SMTP HOST_SMTP, E.PORTA PORTA_SMTP, E.POSSUI_CONEXAO_SEGURA_SSL,",
           "       E.E_MAIL, E.SMTP HOST_POP3, E.POP3 PORTA_POP3, E.UTILIZA_AUTENTICACAO_SERVIDOR,",
           "       E.FONE FONE_EMPRESA, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.ENDERECO||' '||E.NUMERO ENDERECO_EMPRESA,",
           "       EN.SENHA_AUTENTICACAO_MAIL SENHA_AUTENTICACAO, EN.GRAVAR_SENHA_AUTENTICACAO_MAIL GRAVAR_SENHA_AUTENTICACAO,",
           "       EN.ID_ENTIDADE, EN.NOME NOME_FUNCIONARIO, EN.E_MAIL E_MAIL_FUNCIONARIO",
           "  FROM ZORPA_FIS.EMPRESA E, ZORPA_RH.FUNCIONARIO F, ZORPA_VEN.ENTIDADE EN",
           " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA",
           "   AND F.USERNAME = USER",
           "   AND EN.ID_ENTIDADE = F.ID_ENTIDADE"}),
        I("Email.GravaSenha",
          {"UPDATE zorpa_ven.entidade",
           "   SET senha_autenticacao_mail = :senha_autenticacao,",
           "       gravar_senha_autenticacao_mail = :gravar_senha_autenticacao",
           " WHERE id_entidade = :id_entidade"}),
    };
}

// The statement's words outside comments and quoted texts, upper-cased.
QString semComentariosNemTextos(const QString& sql)
{
    // The result serves only for checking keywords and semicolons; it is no longer runnable SQL.
    QString r;
    r.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar d = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c == u'-' && d == u'-') {
            while (i < sql.size() && sql[i] != u'\n') ++i;
            // The loop stops on the line break, which the outer loop then steps over. The space
            // stands in for it and keeps words apart: SELECT--x, line break, 1 becomes SELECT 1.
            r += u' ';
        } else if (c == u'/' && d == u'*') {
            i += 2;
            while (i + 1 < sql.size() && !(sql[i] == u'*' && sql[i + 1] == u'/')) ++i;
            ++i;
            r += u' ';
        } else if (c == u'\'' || c == u'"') {
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == c) {
                    // A doubled quote is an escaped one and stays inside the text: 'it''s' is one
                    // literal, not two.
                    if (i + 1 < sql.size() && sql[i + 1] == c) { ++i; continue; }
                    break;
                }
            }
            // A placeholder word keeps the neighbours apart and hides the content, so a semicolon
            // or the word DELETE inside quotes does not count against the statement.
            r += u" X "_s;
        } else {
            r += c.toUpper();
        }
    }
    return r;
}

}  // namespace

const std::vector<Instrucao>& CatalogoDocumentos()
{
    static const std::vector<Instrucao> c = monta();
    return c;
}

bool InstrucaoDeLeitura(const QString& sql)
{
    // Trimming after the comments are gone lets the final semicolon be found even in "SELECT 1
    // FROM DUAL; -- note".
    QString s = semComentariosNemTextos(sql).trimmed();
    if (s.endsWith(u';'))
        s.chop(1);
    // One closing semicolon was already dropped, so any that remains separates statements: "SELECT
    // 1 FROM DUAL; SELECT 2 FROM DUAL" is refused.
    if (s.contains(u';'))
        return false;
    static const QRegularExpression inicio(uR"(^\(*\s*(SELECT|WITH)\b)"_s);
    // Upper case suffices because the scan above upper-cased the text. The word boundaries let a
    // column such as UPDATE_DATE through, since the underscore belongs to the word, but SELECT ...
    // FOR UPDATE is refused.
    static const QRegularExpression proibida(
        uR"(\b(INSERT|UPDATE|DELETE|MERGE|CREATE|DROP|ALTER|TRUNCATE|GRANT|REVOKE|BEGIN|DECLARE|EXECUTE|EXEC|CALL|COMMIT|ROLLBACK|SAVEPOINT|LOCK|PRAGMA|ATTACH|DETACH|VACUUM|REINDEX)\b)"_s);
    // Empty text, or text made only of comments, fails the first pattern and so is refused.
    return inicio.match(s).hasMatch() && !proibida.match(s).hasMatch();
}

void ConfereInstrucaoDoModelo(const QString& sql, const QString& modelo, const QString& instrucao)
{
    // The statement itself is not changed; a refusal leaves as an exception, so the caller must
    // run this before executing the query.
    if (!InstrucaoDeLeitura(sql))
        throw rtl::Exception(
            u"O modelo de documento \"%1\" tem na instrução \"%2\" algo que não é uma única consulta de leitura. "
            u"O documento não foi gerado."_s.arg(modelo, instrucao));
}

QString NomeArquivoSeguro(const QString& guardado, const QString& padrao)
{
    // Only the part after the last separator survives, in either slash style: C:\docs\fatura.pdf
    // gives fatura.pdf, and docs/ gives an empty name.
    QString nome = QString(guardado).replace(u'\\', u'/').section(u'/', -1);
    static const QRegularExpression ruins(uR"([\x00-\x1f<>:"|?*\x7f])"_s);
    nome.remove(ruins);
    nome = nome.trimmed();
    // Leading dots go, so ".." ends up empty and falls back to padrao, which is returned as given,
    // without this cleaning.
    while (nome.startsWith(u'.'))
        nome.remove(0, 1);
    if (nome.size() > 120)
        nome = nome.left(120);
    return nome.isEmpty() ? padrao : nome;
}

PastaDocumentos::PastaDocumentos()
{
    const QString base = QDir::tempPath();
    dir_ = std::make_unique<QTemporaryDir>(QDir(base).filePath(u"zorpa-documentos-XXXXXX"_s));
    // QTemporaryDir reports failure through isValid() instead of throwing, so it has to be tested
    // before any path is handed out.
    if (!dir_->isValid())
        throw rtl::Exception(u"Não foi possível criar a pasta temporária em %1: %2"_s.arg(base, dir_->errorString()));
}

QString PastaDocumentos::caminho() const
{
    return dir_->path();
}

QString PastaDocumentos::novoArquivo(const QString& nome)
{
    QDir d(dir_->path());
    // A numbered subfolder per file lets two documents share a name: 1/fatura.pdf and
    // 2/fatura.pdf. The file itself is not created here.
    const QString sub = QString::number(++contador_);
    if (!d.mkdir(sub))
        throw rtl::Exception(u"Não foi possível criar a pasta temporária %1."_s.arg(d.filePath(sub)));
    // A folder needs the execute right to be entered, hence ExeOwner beside read and write.
    QFile::setPermissions(d.filePath(sub), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QDir(d.filePath(sub)).filePath(nome);
}

QString PastaDocumentos::grava(const QString& nome, const QByteArray& dados)
{
    const QString caminho = novoArquivo(nome);
    // QSaveFile writes to a temporary file and gives it the final name only on commit(), so a
    // failed write leaves no half-written document. Permissions are set before the commit, so the
    // file first appears under its name already restricted to the owner.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()
        || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !f.commit())
        throw rtl::Exception(u"Não foi possível gravar o arquivo %1: %2"_s.arg(caminho, f.errorString()));
    return caminho;
}

void GravaLogImpressao(db::Database& base, double idInvoice, const QString& formaEnvio)
{
    // Q_Documentos describes 'E' and 'I' only; another code would show an empty description. The
    // row carries the invoice but no model, so it turns ENVIAR to 0 for the invoice's whole
    // document list.
    db::BindList binds{{u"ID_INVOICE"_s, idInvoice}, {u"FORMA_ENVIO"_s, formaEnvio}};
    base.connection().execute(Sql(u"Documentos.GravaLogImpressao"_s).texto(), binds);
}

bool EnviaEmailDocumento(db::Database& base, db::DataSet& d, const EmailDocumento& email,
                         const PedeSenha& pedeSenha, QString* motivo)
{
    auto falha = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    // Without a current row the readers below yield empty text and 0, so the settings need no
    // further null checks.
    const bool temLinha = d.Active() && !d.IsEmpty();
    auto texto = [&](const char* campo) { return temLinha ? d.FieldByName(QLatin1String(campo)).AsString() : QString(); };
    auto inteiro = [&](const char* campo) { return temLinha ? d.FieldByName(QLatin1String(campo)).AsInteger() : 0; };

    bool gravaSenha = inteiro("GRAVAR_SENHA_AUTENTICACAO") == 1;
    QString senha = mail::Decrypt(texto("SENHA_AUTENTICACAO"));
    const QString remetente = texto("E_MAIL_FUNCIONARIO");
    const bool autentica = inteiro("UTILIZA_AUTENTICACAO_SERVIDOR") == 1;
    if (autentica) {
        // The stored password is offered only if the user had chosen to keep it; otherwise the
        // prompt starts empty.
        const SenhaInformada s = pedeSenha(remetente, gravaSenha ? senha : QString(), gravaSenha);
        if (!s.confirmou) {
            rtl::WipeString(senha);
            return falha(u"Envio cancelado."_s);
        }
        gravaSenha = s.gravar;
        senha = s.senha;
    } else {
        // With no password asked, there is no choice to keep: the update after sending stores an
        // empty password and 0.
        gravaSenha = false;
    }

    QString porque;
    const int r = mail::Enviar(texto("HOST_POP3"), inteiro("PORTA_POP3"), remetente, senha, texto("HOST_SMTP"),
                               inteiro("PORTA_SMTP"), remetente, senha, remetente, QString(), email.destinatario,
                               email.assunto, email.arquivo, email.corpo, autentica ? 1 : 0,
                               inteiro("POSSUI_CONEXAO_SEGURA_SSL"), u"text/plain"_s, 0, 1, &porque);
    // Only 1 counts as sent. On failure the stored password choice stays as it was, because the
    // update is not reached.
    if (r != 1) {
        rtl::WipeString(senha);
        return falha(porque.isEmpty() ? u"O servidor não aceitou a mensagem."_s : porque);
    }

    // The message went: the password choice is stored with the host's work.
    db::BindList binds{
        {u"senha_autenticacao"_s, gravaSenha ? mail::Encrypt(senha) : QString()},
        {u"gravar_senha_autenticacao"_s, gravaSenha ? 1 : 0},
        {u"id_entidade"_s, temLinha ? d.FieldByName(u"ID_ENTIDADE"_s).AsFloat() : 0.0}};
    // The binds already hold the encrypted form, so the plain text can be wiped before the
    // database call, which might throw.
    rtl::WipeString(senha);
    base.connection().execute(Sql(u"Email.GravaSenha"_s).texto(), binds);
    // Clears a reason left over from an earlier failed attempt with the same string.
    if (motivo) motivo->clear();
    return true;
}

}  // namespace ov
