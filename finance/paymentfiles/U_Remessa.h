#pragma once
// The frame every payment-file writer runs: validate the payment's items
// and log each problem, report and cancel when anything was logged, name
// the file, write it under a temporary name, re-read it, and only then
// register it (counter, file name, status "E") and give it its name.
//
// A writer is this frame plus its bank's differences: a policy record, its
// checks (validaItem) and its records (escreveRegistros).

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "finance/paymentfiles/Registro.h"
#include "finance/paymentfiles/SistemaArquivos.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace db { class Session; class Query; class DataSet; }
namespace vcl { class Application; }

namespace pagfor {

class TF_Relatorio_Log_Remessa_Pagfor;

// What a writer needs of the library it runs in.
struct ContextoRemessa {
    ContextoRemessa(db::Session& s, vcl::Application& a) : sessao(s), aplicacao(a) {}

    db::Session& sessao;                  // the library's session; queries run on nomeBanco
    vcl::Application& aplicacao;          // messages and the error window
    QString nomeBanco = QStringLiteral("Data_Base");
    std::function<rtl::TDateTime()> relogio;          // empty: the workstation's clock
    std::shared_ptr<SistemaArquivos> arquivos;        // empty: the local disk
    // Shows the validation-log report modally; an error in it still cancels the run.
    std::function<void(TF_Relatorio_Log_Remessa_Pagfor&)> visualizaRelatorioLog;

    rtl::TDateTime agora() const { return relogio ? relogio() : rtl::Now(); }
    SistemaArquivos& disco();
};

// Run state shared by every writer and the re-read check: one run at a time
// per library.
struct EstadoRemessa {
    QString ArqRemessa;      // the file of the run (its temporary name until it is registered)
    int ErroRemessa = 0;     // 1: a problem was found
    int QtdeDetalhes = 0;    // detail records written
};
EstadoRemessa& Estado();

// Inserts one validation-log row (committed at once, with the session's
// pending work, as the block says).
void GravaLogRemessa(ContextoRemessa& ctx, const rtl::Variant& tituloPagar, const rtl::Variant& fornecedor,
                     const QString& mensagem);

// What sets one writer apart in the frame.
struct PoliticaRemessa {
    QString tagPrograma = QStringLiteral("/*PRG #7863*/");
    QString extensao = QStringLiteral(".REM");
    QString sufixoSucesso = QStringLiteral(" gerado !");
    int larguraRegistro = 240;
    // The CNPJ/CPF check of the items, when validar_cnpj_cpf is 1.
    bool checaCnpjCpf = false;
    // ValorTotalPagar from VALOR_TOTAL of the items (else 0).
    bool guardaValorTotal = false;
};

class EscritorRemessa {
public:
    EscritorRemessa(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha,
                    PoliticaRemessa politica);
    virtual ~EscritorRemessa();
    EscritorRemessa(const EscritorRemessa&) = delete;
    EscritorRemessa& operator=(const EscritorRemessa&) = delete;

    // The whole run. A cancelled run ends with rtl::EAbort; errors of the
    // re-read check, of the status updates and of the file's final rename
    // reach the caller.
    void Executa();

protected:
    // Checks of the current row of Q_Arquivo; each failure logs one row.
    virtual void validaItem() = 0;
    // The records of the bank's layout.
    virtual void escreveRegistros() = 0;

    // ---- the reference checks, in the order of the reference set
    void checaTituloLiquidado();
    void checaCnpjCpf();
    void checaModalidadeEmBranco();
    void checaBancoFornecedor();
    void checaAgencia02();
    void checaAgenciaConta();
    void checaCodigoBarras31();
    void checaNumeroTitulo01();
    void checaVersaoDensidade();
    // One log row for the current item.
    void logItem(const QString& mensagem);

    // ---- writing (step 8)
    // Header and trailer records: QtdeRegistrosControle and QtdeRegistros.
    void gravaControle(const Registro& r);
    // A record without counting (the layout counts it).
    void gravaLinha(const Registro& r);
    void contaDetalhe();     // QtdeDetalhes and QtdeRegistros

    // ---- the host's objects, read at each use
    TF_Enviar_Pagamento_Banco& janela() const { return **janela_; }
    TF_Enviar_Pagamento_Banco_Senha& senha() const { return *senha_; }
    db::Query& itens() const;

    // Fields: a null reads as "" / 0 / day 0.
    QString item(const QString& campo) const;
    rtl::Currency itemValor(const QString& campo) const;
    rtl::TDateTime itemData(const QString& campo) const;
    rtl::Variant itemVariante(const QString& campo) const;
    QString pagamento(const QString& campo) const;
    QString parametro(const QString& campo) const;
    rtl::TDateTime dataPagamento() const;
    static bool emBranco(const QString& texto);

    // Closes Q_Arquivo, puts SQL_Arquivo and `linhasExtras` in it, binds the
    // payment's key and date wherever they occur, and opens it.
    void abreItens(const QStringList& linhasExtras, const std::function<void(db::Query&)>& parametros = {});

    ContextoRemessa& ctx_;
    const PoliticaRemessa politica_;
    rtl::TDateTime agora_ = 0;      // the run's clock: file date, header date and time, "today"
    rtl::TDateTime hoje() const { return rtl::DateOf(agora_); }

private:
    void limpaLog();
    void checaLog();
    void checaDiretorio();
    void nomeiaArquivo();
    void escreveEConfere();
    void registra();
    bool configuracaoLigada(const QString& coluna);

    TF_Enviar_Pagamento_Banco** janela_;
    TF_Enviar_Pagamento_Banco_Senha* senha_;
    bool validarCnpjCpf_ = false;
    QString nomeArquivoPuro_;
    QString nomeArquivo_;           // the full name the file gets
    std::unique_ptr<ArquivoSaida> saida_;
};

}  // namespace pagfor
