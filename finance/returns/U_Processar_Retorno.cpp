/*
 * Puts the host's return window behind the TelaRetorno interface and runs one reader against it.
 * ProcessarRetorno builds a TelaHost on its stack and passes it to the reader, whose reads and
 * writes then land directly on the window's controls, queries and fields. The adapter dies when
 * the reader returns, so a reader must not keep a reference to it.
 */
#include "finance/returns/U_Processar_Retorno.h"

#include "contract/U_Processar_Retorno.h"
#include "rtl/Exception.h"
#include "vcl/Application.h"

using namespace Qt::StringLiterals;

namespace retorno {
namespace {

class TelaHost : public TelaRetorno {
public:
    TelaHost(TF_Processar_Retorno** janela, vcl::Application& app) : janela_(janela), app_(app) {}

    QString arquivo() override { return t().Edit2->Text(); }
    db::Query& retorno() override { return t().Q_Retorno; }
    // (Some readers set it on every line: the label is laid out only when it changes.)
    void legenda(const QString& texto) override
    {
        if (t().Label8->Caption() != texto) t().Label8->SetCaption(texto);
    }
    void processa(bool habilitado) override { t().b_processa->SetEnabled(habilitado); }
    int tipoRetorno() override { return t().nTipoRetorno; }
    void defineTipoRetorno(int tipo) override { t().nTipoRetorno = tipo; }
    db::Query& localizaPagamento() override { return t().Q_LocalizaPagamento; }
    void aviso(const QString& texto) override { app_.MessageDlg(texto, vcl::mtWarning, vcl::mbOK); }
    void repinta() override { t().repaint(); }

private:
    TF_Processar_Retorno& t()
    {
        // Tests both levels, the variable's address and the window in it, at each access. The
        // constructor tests neither, so a null surfaces at the reader's first use of the window.
        if (!janela_ || !*janela_) throw rtl::Exception(u"A janela de retorno não foi informada."_s);
        return **janela_;
    }
    TF_Processar_Retorno** janela_;
    vcl::Application& app_;
};

}  // namespace

void ProcessarRetorno(Leitor leitor, TF_Processar_Retorno** janela, db::Database& dataBase, vcl::Application& aplicacao)
{
    TelaHost tela(janela, aplicacao);
    leitor(tela, dataBase);
}

}  // namespace retorno
