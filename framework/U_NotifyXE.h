#pragma once
// The e-mail notification queue: each notification becomes a row of
// ZORPA.NOTIFICACAO and each of its attachments a row of
// ZORPA.NOTIFICACAO_ANEXO holding the file, on the second connection; a sender
// outside this system mails the rows whose ENVIADO is 0. A notification and
// its attachments are committed together, so the sender never picks up a
// notification whose attachments are not there yet.
//
// The caller describes each notification with TNotificacoes (the texts may
// hold placeholders that the entity's tags replace) and hands the list to
// TF_NotifyXE::notificar.

#include "db/Query.h"
#include "framework/C_Single_FormXE.h"
#include "rtl/Variant.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

using namespace Qt::StringLiterals;

// Named objects in insertion order; the list owns them. Names are looked up
// without regard to case.
template <class T>
class TListaObjetos {
public:
    int Add(const QString& nome, std::unique_ptr<T> objeto)
    {
        itens_.emplace_back(nome, std::move(objeto));
        return int(itens_.size()) - 1;
    }
    int Count() const { return int(itens_.size()); }
    const QString& Strings(int i) const { return itens_.at(size_t(i)).first; }
    T* Objects(int i) const { return itens_.at(size_t(i)).second.get(); }
    int IndexOf(const QString& nome) const
    {
        for (size_t i = 0; i < itens_.size(); ++i)
            if (itens_[i].first.compare(nome, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> itens_;
};

// One attachment: the name stored with it, the file to read, a size text for
// display, and the entity it is meant for (0: every entity).
class TAnexo {
public:
    rtl::Variant nomeArquivo;
    rtl::Variant caminhoArquivo;
    rtl::Variant tamanhoArquivo;
    rtl::Variant idEntidade;
};

// A placeholder such as "<NUMERO_ORDEM_COMPRA>" and its replacement.
class TTag {
public:
    rtl::Variant variavel;
    rtl::Variant valor;
};

class TEntidade {
public:
    rtl::Variant idEntidade;
    // The tags by placeholder; made with the first tag.
    std::unique_ptr<TListaObjetos<TTag>> ListaTags;

    // Both always answer false (callers ignore it).
    bool adicionarTag(std::unique_ptr<TTag> tag);
    bool adicionarTag(const rtl::Variant& variavel, const rtl::Variant& valor);
};

class TNotificacoes {
public:
    TNotificacoes();

    rtl::Variant chave;
    rtl::Variant tabela;
    rtl::Variant remetente;
    rtl::Variant destinatario;
    rtl::Variant assunto;
    rtl::Variant mensagem;
    rtl::Variant nome;
    rtl::Variant codigoEmpresa;
    rtl::Variant idProcesso;
    TListaObjetos<TAnexo> ListaAnexos;   // by file name
    std::unique_ptr<TEntidade> Entidade;
};

// A size in bytes as shown to users: "1024 bytes", "1,5 Kb", "2 Mb", "1 Gb".
QString FormataTamanhoArquivo(int64_t bytes);

class TF_NotifyXE : public TCF_Single_FormXE {
public:
    explicit TF_NotifyXE(vcl::Component* owner, const QString& name = u"F_NotifyXE"_s);

    db::Query qryInserirNotificacoes;
    db::Query qryInserirAnexoNotificacao;

    // Queues every notification of the list with its attachments (those for
    // entity 0 and for the notification's entity). A failed insert is shown
    // and the work goes on with the next attachment or notification; the
    // result is true when something was queued and nothing failed.
    bool notificar(const TListaObjetos<TNotificacoes>& pListaNotificacoes);

    // Replaces, tag by tag in list order, every occurrence of the tag's
    // placeholder (in any letter case) by its value.
    static QString SubstituiVariavelMensagem(const TListaObjetos<TTag>* ListaTags, const QString& mensagemOriginal);
    // The file's size; -1 when it is not found.
    static int64_t TamanhoArquivoBytes(const QString& arquivo);
    static QString getTamanhoArquivoFormatado(const QString& Caminho);

private:
    db::Database& conexao();
    void mostraErro(const QString& texto);
};

}  // namespace fw
