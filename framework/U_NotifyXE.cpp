/*
 * Queues e-mail notifications in the database, one transaction per notification. For each one,
 * notificar draws a number, picks the attachments meant for its entity, fills the attachment-list
 * tag, inserts the notification with its placeholders replaced, then inserts the files and
 * commits. The two queries are members shared by all passes of the loop, and conexao points them
 * at the second connection before their parameters are filled. Database and file errors inside a
 * pass are shown to the user and remembered for the result instead of being thrown.
 */
#include "framework/U_NotifyXE.h"

#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace fw {

namespace {

// A tag with this placeholder is filled by notificar itself with the names of the attachments
// chosen, whatever value the caller gave it.
const QString kListaAnexo = u"<LISTA_ANEXO>"_s;

// The entity an attachment is meant for; 0 (every entity) when not given.
double entidadeDe(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const rtl::Exception&) {
        // A value that cannot be read as a number counts as 0, so an attachment carrying one goes
        // to every entity.
        return 0;
    }
}

QByteArray conteudoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw rtl::EInOutError(u"Não foi possível abrir o arquivo \"%1\": %2"_s.arg(caminho, arquivo.errorString()));
    QByteArray dados = arquivo.readAll();
    // readAll reports no failure of its own and returns what it got so far, so the error state is
    // checked before the bytes are used. An empty file passes and gives an empty array.
    if (arquivo.error() != QFileDevice::NoError)
        throw rtl::EInOutError(u"Não foi possível ler o arquivo \"%1\": %2"_s.arg(caminho, arquivo.errorString()));
    return dados;
}

}  // namespace

// ---- the description classes

bool TEntidade::adicionarTag(std::unique_ptr<TTag> tag)
{
    if (!tag) return false;
    if (!ListaTags) ListaTags = std::make_unique<TListaObjetos<TTag>>();
    // The name is taken out before the tag is moved into the list, because the pointer is null
    // afterwards. Names are not checked for duplicates: both tags stay, and IndexOf finds the
    // first.
    const QString nome = tag->variavel.toString();
    ListaTags->Add(nome, std::move(tag));
    return false;
}

bool TEntidade::adicionarTag(const rtl::Variant& variavel, const rtl::Variant& valor)
{
    auto tag = std::make_unique<TTag>();
    tag->variavel = variavel;
    tag->valor = valor;
    return adicionarTag(std::move(tag));
}

// The entity exists from the start, so tags can be added to a new notification at once.
TNotificacoes::TNotificacoes() : Entidade(std::make_unique<TEntidade>()) {}

// A unit is used only above its threshold, never at it: 1024 stays "1024 bytes", 1536 gives 1536 /
// 1024 = "1,5 Kb", and exactly 1048576 still shows as "1024 Kb".
QString FormataTamanhoArquivo(int64_t bytes)
{
    constexpr int64_t kKb = 1024;
    constexpr int64_t kMb = 1048576;
    constexpr int64_t kGb = 1073741824;
    const QString mascara = u"#.##"_s;
    if (bytes > kGb) return rtl::FormatFloat(mascara, double(bytes) / kGb) + u" Gb"_s;
    if (bytes > kMb) return rtl::FormatFloat(mascara, double(bytes) / kMb) + u" Mb"_s;
    if (bytes <= kKb) return rtl::FormatFloat(mascara, double(bytes)) + u" bytes"_s;
    return rtl::FormatFloat(mascara, double(bytes) / kKb) + u" Kb"_s;
}

// ---- TF_NotifyXE

TF_NotifyXE::TF_NotifyXE(vcl::Component* owner, const QString& name)
    : TCF_Single_FormXE(owner, name), qryInserirNotificacoes(Sessao()), qryInserirAnexoNotificacao(Sessao())
{
    vcl::FormBuilder b(this);
    // The commit comes after the attachments (notificar), never inside the block.
    b.query(VCL_M(qryInserirNotificacoes)).sql({
        u"BEGIN"_s,
        u"  INSERT INTO ZORPA.notificacao"_s,
        u"    (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,"_s,
        u"     destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)"_s,
        u"  VALUES"_s,
        u"    (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, trunc(sysdate), trim(user), :TIPO, :REMETENTE,"_s,
        u"     :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA);"_s,
        u"END;"_s,
    });
    // The attachment's own key comes from its sequence during the insert, while ID_NOTIFICACAO
    // carries the number notificar drew earlier, which ties the file to its notification.
    b.query(VCL_M(qryInserirAnexoNotificacao)).sql({
        u"INSERT INTO ZORPA.notificacao_anexo (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)"_s,
        u"VALUES (ZORPA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)"_s,
    });
}

// The queries are built on the main session and moved here to the second connection, so this has
// to run before either is executed. The exception for a missing library is raised outside the try
// blocks of notificar and ends the whole run.
db::Database& TF_NotifyXE::conexao()
{
    if (!Global_Library)
        throw rtl::Exception(u"A conexão Global_Library.DBXConnection não foi criada."_s);
    db::Database& d = Global_Library->DBXConnection;
    qryInserirNotificacoes.setDatabase(&d);
    qryInserirAnexoNotificacao.setDatabase(&d);
    return d;
}

// Without any application object the text is dropped, but the caller still learns of the failure
// through the result of notificar.
void TF_NotifyXE::mostraErro(const QString& texto)
{
    vcl::Application* app = application();
    if (!app) app = Aplicacao();
    if (app) app->MessageDlg(texto, vcl::mtError, vcl::mbOK);
}

QString TF_NotifyXE::SubstituiVariavelMensagem(const TListaObjetos<TTag>* ListaTags, const QString& mensagemOriginal)
{
    QString texto = mensagemOriginal;
    if (!ListaTags) return texto;
    for (int i = 0; i < ListaTags->Count(); ++i) {
        const TTag* tag = ListaTags->Objects(i);
        const QString variavel = tag->variavel.toString();
        // An empty search text would match at every position and scatter the value through the
        // message.
        if (variavel.isEmpty()) continue;
        // Each tag works on the text left by the ones before it. With "<A>" replaced by "<B>" and
        // then "<B>" by "7", the text "<A>" ends as "7".
        texto.replace(variavel, tag->valor.toString(), Qt::CaseInsensitive);
    }
    return texto;
}

int64_t TF_NotifyXE::TamanhoArquivoBytes(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    // A directory exists but is not a file, so it also gives -1.
    if (!info.exists() || !info.isFile()) return -1;
    return info.size();
}

QString TF_NotifyXE::getTamanhoArquivoFormatado(const QString& Caminho)
{
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

bool TF_NotifyXE::notificar(const TListaObjetos<TNotificacoes>& pListaNotificacoes)
{
    bool inseriu = false;
    bool falhou = false;
    for (int n = 0; n < pListaNotificacoes.Count(); ++n) {
        TNotificacoes& notificacao = *pListaNotificacoes.Objects(n);
        TEntidade* entidade = notificacao.Entidade.get();
        // Drawn up front because the notification row and its attachment rows all need the same
        // number.
        const double idNotificacao = ProximoSequencialXE(u"ZORPA.SQ_NOTIFICACAO"_s);

        const double idEntidade = entidade ? entidadeDe(entidade->idEntidade) : 0;
        std::vector<TAnexo*> anexos;
        QStringList nomes;
        for (int a = 0; a < notificacao.ListaAnexos.Count(); ++a) {
            TAnexo* anexo = notificacao.ListaAnexos.Objects(a);
            const double destino = entidadeDe(anexo->idEntidade);
            // For entity 5, attachments marked 0 and 5 are kept and one marked 7 is left out. A
            // notification without an entity counts as 0 and keeps only those marked 0.
            if (destino != 0 && destino != idEntidade) continue;
            anexos.push_back(anexo);
            nomes << anexo->nomeArquivo.toString();
        }
        const TListaObjetos<TTag>* tags = entidade ? entidade->ListaTags.get() : nullptr;
        if (tags) {
            const int i = tags->IndexOf(kListaAnexo);
            // Must come before the substitution below, which reads this value, for example "a.pdf;
            // b.pdf". It writes into the caller's own tag, so the names remain there after the
            // call.
            if (i >= 0) tags->Objects(i)->valor = rtl::Variant(nomes.join(u"; "_s));
        }

        db::Database& banco = conexao();
        // The notification and its attachments reach the sender together.
        // Rolled back when this notification fails (leaving the loop's pass).
        db::TransactionGuard transacao(banco);
        try {
            db::Query& q = qryInserirNotificacoes;
            q.ParamByName(u"ID_NOTIFICACAO"_s).setAsFloat(idNotificacao);
            q.ParamByName(u"ID_PROCESSO_NOTIFICACAO"_s).setValue(notificacao.idProcesso);
            q.ParamByName(u"TIPO"_s).setAsString(u"E"_s);
            q.ParamByName(u"REMETENTE"_s).setAsString(notificacao.remetente.toString());
            q.ParamByName(u"DESTINATARIO"_s).setAsString(notificacao.destinatario.toString());
            q.ParamByName(u"TABELA"_s).setAsString(notificacao.tabela.toString());
            q.ParamByName(u"CHAVE"_s).setAsString(notificacao.chave.toString());
            q.ParamByName(u"CODIGO_EMPRESA"_s).setValue(notificacao.codigoEmpresa);
            q.ParamByName(u"MENSAGEM"_s).setAsMemo(SubstituiVariavelMensagem(tags, notificacao.mensagem.toString()));
            q.ParamByName(u"ASSUNTO"_s).setAsString(SubstituiVariavelMensagem(tags, notificacao.assunto.toString()));
            q.ExecSQL();
            inseriu = true;
        } catch (const rtl::EAbort&) {
            // An abort is passed on without a message. The guard undoes the current notification,
            // while those of earlier passes are already committed.
            throw;
        } catch (const std::exception& e) {
            falhou = true;
            // Undone before the message appears, so the transaction is not held open while the
            // dialog waits for the user.
            transacao.rollback();
            mostraErro(u"Erro ao gerar Notificação. Erro: "_s + QString::fromUtf8(e.what()));
            continue;
        }

        for (TAnexo* anexo : anexos) {
            try {
                db::Query& q = qryInserirAnexoNotificacao;
                q.ParamByName(u"ID_NOTIFICACAO"_s).setAsFloat(idNotificacao);
                q.ParamByName(u"ANEXO"_s).setAsBlob(conteudoArquivo(anexo->caminhoArquivo.toString()));
                q.ParamByName(u"NOME_ARQUIVO"_s).setAsString(anexo->nomeArquivo.toString());
                q.ExecSQL();
            } catch (const rtl::EAbort&) {
                throw;
            } catch (const std::exception& e) {
                // There is no rollback here: the notification and its other attachments are still
                // committed, and only the result tells of the lost file.
                falhou = true;
                mostraErro(u"Erro ao gerar Anexo Notificação. Erro: "_s + QString::fromUtf8(e.what()));
            }
        }
        transacao.commitSession();
    }
    // False does not mean that nothing was queued. If the first of two notifications is committed
    // and the second fails, the result is false, and passing the same list again would queue the
    // first one twice. An empty list also gives false.
    return inseriu && !falhou;
}

}  // namespace fw
