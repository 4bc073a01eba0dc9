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

namespace fw {

namespace {

const QString kListaAnexo = QStringLiteral("<LISTA_ANEXO>");

// The entity an attachment is meant for; 0 (every entity) when not given.
double entidadeDe(const rtl::Variant& v)
{
    if (v.isNullOrEmpty()) return 0;
    try {
        return v.toDouble();
    } catch (const rtl::Exception&) {
        return 0;
    }
}

QByteArray conteudoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw rtl::EInOutError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));
    QByteArray dados = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw rtl::EInOutError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));
    return dados;
}

}  // namespace

// ---- the description classes

bool TEntidade::adicionarTag(std::unique_ptr<TTag> tag)
{
    if (!tag) return false;
    if (!ListaTags) ListaTags = std::make_unique<TListaObjetos<TTag>>();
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

TNotificacoes::TNotificacoes() : Entidade(std::make_unique<TEntidade>()) {}

QString FormataTamanhoArquivo(int64_t bytes)
{
    constexpr int64_t kKb = 1024;
    constexpr int64_t kMb = 1048576;
    constexpr int64_t kGb = 1073741824;
    const QString mascara = QStringLiteral("#.##");
    if (bytes > kGb) return rtl::FormatFloat(mascara, double(bytes) / kGb) + QStringLiteral(" Gb");
    if (bytes > kMb) return rtl::FormatFloat(mascara, double(bytes) / kMb) + QStringLiteral(" Mb");
    if (bytes <= kKb) return rtl::FormatFloat(mascara, double(bytes)) + QStringLiteral(" bytes");
    return rtl::FormatFloat(mascara, double(bytes) / kKb) + QStringLiteral(" Kb");
}

// ---- TF_NotifyXE

TF_NotifyXE::TF_NotifyXE(vcl::Component* owner, const QString& name)
    : TCF_Single_FormXE(owner, name), qryInserirNotificacoes(Sessao()), qryInserirAnexoNotificacao(Sessao())
{
    vcl::FormBuilder b(this);
    // The commit comes after the attachments (notificar), never inside the block.
    b.query(VCL_M(qryInserirNotificacoes)).sql({
        QStringLiteral("BEGIN"),
        QStringLiteral("  INSERT INTO ZORPA.notificacao"),
        QStringLiteral("    (id_notificacao, id_processo_notificacao, data_criacao, usuario_criacao, tipo, remetente,"),
        QStringLiteral("     destinatario, assunto, mensagem, enviado, tabela, chave, codigo_empresa)"),
        QStringLiteral("  VALUES"),
        QStringLiteral("    (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, trunc(sysdate), trim(user), :TIPO, :REMETENTE,"),
        QStringLiteral("     :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA);"),
        QStringLiteral("END;"),
    });
    b.query(VCL_M(qryInserirAnexoNotificacao)).sql({
        QStringLiteral("INSERT INTO ZORPA.notificacao_anexo (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)"),
        QStringLiteral("VALUES (ZORPA.SQ_NOTIFICACAO_ANEXO.NEXTVAL, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)"),
    });
}

db::Database& TF_NotifyXE::conexao()
{
    if (!Global_Library)
        throw rtl::Exception(QStringLiteral("A conexão Global_Library.DBXConnection não foi criada."));
    db::Database& d = Global_Library->DBXConnection;
    qryInserirNotificacoes.setDatabase(&d);
    qryInserirAnexoNotificacao.setDatabase(&d);
    return d;
}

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
        if (variavel.isEmpty()) continue;
        texto.replace(variavel, tag->valor.toString(), Qt::CaseInsensitive);
    }
    return texto;
}

int64_t TF_NotifyXE::TamanhoArquivoBytes(const QString& arquivo)
{
    const QFileInfo info(arquivo);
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
        const double idNotificacao = ProximoSequencialXE(QStringLiteral("ZORPA.SQ_NOTIFICACAO"));

        const double idEntidade = entidade ? entidadeDe(entidade->idEntidade) : 0;
        std::vector<TAnexo*> anexos;
        QStringList nomes;
        for (int a = 0; a < notificacao.ListaAnexos.Count(); ++a) {
            TAnexo* anexo = notificacao.ListaAnexos.Objects(a);
            const double destino = entidadeDe(anexo->idEntidade);
            if (destino != 0 && destino != idEntidade) continue;
            anexos.push_back(anexo);
            nomes << anexo->nomeArquivo.toString();
        }
        const TListaObjetos<TTag>* tags = entidade ? entidade->ListaTags.get() : nullptr;
        if (tags) {
            const int i = tags->IndexOf(kListaAnexo);
            if (i >= 0) tags->Objects(i)->valor = rtl::Variant(nomes.join(QStringLiteral("; ")));
        }

        db::Database& banco = conexao();
        // The notification and its attachments reach the sender together.
        // Rolled back when this notification fails (leaving the loop's pass).
        db::TransactionGuard transacao(banco);
        try {
            db::Query& q = qryInserirNotificacoes;
            q.ParamByName(QStringLiteral("ID_NOTIFICACAO")).setAsFloat(idNotificacao);
            q.ParamByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).setValue(notificacao.idProcesso);
            q.ParamByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("E"));
            q.ParamByName(QStringLiteral("REMETENTE")).setAsString(notificacao.remetente.toString());
            q.ParamByName(QStringLiteral("DESTINATARIO")).setAsString(notificacao.destinatario.toString());
            q.ParamByName(QStringLiteral("TABELA")).setAsString(notificacao.tabela.toString());
            q.ParamByName(QStringLiteral("CHAVE")).setAsString(notificacao.chave.toString());
            q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setValue(notificacao.codigoEmpresa);
            q.ParamByName(QStringLiteral("MENSAGEM")).setAsMemo(SubstituiVariavelMensagem(tags, notificacao.mensagem.toString()));
            q.ParamByName(QStringLiteral("ASSUNTO")).setAsString(SubstituiVariavelMensagem(tags, notificacao.assunto.toString()));
            q.ExecSQL();
            inseriu = true;
        } catch (const rtl::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            falhou = true;
            transacao.rollback();
            mostraErro(QStringLiteral("Erro ao gerar Notificação. Erro: ") + QString::fromUtf8(e.what()));
            continue;
        }

        for (TAnexo* anexo : anexos) {
            try {
                db::Query& q = qryInserirAnexoNotificacao;
                q.ParamByName(QStringLiteral("ID_NOTIFICACAO")).setAsFloat(idNotificacao);
                q.ParamByName(QStringLiteral("ANEXO")).setAsBlob(conteudoArquivo(anexo->caminhoArquivo.toString()));
                q.ParamByName(QStringLiteral("NOME_ARQUIVO")).setAsString(anexo->nomeArquivo.toString());
                q.ExecSQL();
            } catch (const rtl::EAbort&) {
                throw;
            } catch (const std::exception& e) {
                falhou = true;
                mostraErro(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ") + QString::fromUtf8(e.what()));
            }
        }
        transacao.commitSession();
    }
    return inseriu && !falhou;
}

}  // namespace fw
