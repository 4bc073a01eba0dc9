#pragma once
// The frame every payment-file writer runs: validate the payment's items
// and log each problem, report and cancel when anything was logged, name
// the file, write it under a temporary name, re-read it, and only then
// register it (counter, file name, status "E") and give it its name.
//
// A writer is this frame plus its bank's differences: a policy record, its
// checks (validaItem) and its records (escreveRegistros).

#include "contract/U_Enviar_Pagamento_Banco.h"
#include "finance/paymentfiles/Avisos.h"
#include "finance/paymentfiles/Registro.h"
#include "finance/paymentfiles/RegrasLeiaute.h"
#include "finance/paymentfiles/SistemaArquivos.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Decimal.h"
#include "rtl/Variant.h"

#include <QHash>
#include <array>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db { class Session; class Query; class DataSet; class Field; }
namespace vcl { class Application; }

namespace pagfor {

using namespace Qt::StringLiterals;

class TF_Relatorio_Log_Remessa_Pagfor;

// What a writer needs of the library it runs in.
struct ContextoRemessa {
    ContextoRemessa(db::Session& s, vcl::Application& a) : sessao(s), aplicacao(a) {}

    db::Session& sessao;                  // the library's session; queries run on nomeBanco
    vcl::Application& aplicacao;          // messages and the error window
    QString nomeBanco = u"Data_Base"_s;
    std::function<rtl::TDateTime()> relogio;          // empty: the workstation's clock
    std::shared_ptr<SistemaArquivos> arquivos;        // empty: the local disk
    std::shared_ptr<Avisos> mensagens;                // empty: the application's message boxes
    // Shows the validation-log report modally; an error in it still cancels the run.
    std::function<void(TF_Relatorio_Log_Remessa_Pagfor&)> visualizaRelatorioLog;

    rtl::TDateTime agora() const { return relogio ? relogio() : rtl::Now(); }
    SistemaArquivos& disco();
    Avisos& avisos();
};

// Run state shared by every writer and the re-read check: one run at a time
// per library.
struct EstadoRemessa {
    QString ArqRemessa;      // the file of the run (its temporary name until it is registered)
    int ErroRemessa = 0;     // 1: a problem was found
    int QtdeDetalhes = 0;    // detail records written
    // The value totals of the run, exact: the re-read check compares these.
    // The dialog's ValorTotalGerado and ValorTotalPagar (doubles, as the
    // host keeps them) are only filled from them.
    rtl::Decimal ValorTotalGerado;
    rtl::Decimal ValorTotalPagar;
};
EstadoRemessa& Estado();

// Inserts one validation-log row (committed at once, with the session's
// pending work, as the block says).
void GravaLogRemessa(ContextoRemessa& ctx, const rtl::Variant& tituloPagar, const rtl::Variant& fornecedor,
                     const QString& mensagem);

// Adjustments of a payable title on the payment date by the "expenses or
// fine" rule that most bank layouts share (transfers have none):
// expenses: DESPESAS; when the title is late (DIAS_ATRASO > 0), interest:
//   with expenses, MULTA (or VALOR_MORA when there is a daily interest rate);
//   without, MULTA becomes the expenses and VALOR_MORA the interest;
// rebate: ABATIMENTO when above 0; with a rebate, one discount: the discount
//   of DATA_DESCONTO1 (when on or after the payment date and above 0; a
//   percentage of the gross when TIPO_DESCONTO is "P"), else the daily one;
//   without a rebate, the discount of DATA_DESCONTO1 stands as the rebate and
//   the daily discount is added to it.
// The daily discount counts the whole days from today to the original due
// date, when that is on or after the payment date (and, in the layouts that
// say so, later than today).
struct AjustesTitulo {
    rtl::Currency despesas;
    rtl::Currency juros;
    rtl::Currency abatimento;
    rtl::Currency desconto;
    rtl::Currency acrescimos() const { return despesas + juros; }
    rtl::Currency reducoes() const { return abatimento + desconto; }
};

// What sets one writer apart in the frame.
struct PoliticaRemessa {
    QString tagPrograma = u"/*PRG #7863*/"_s;
    QString extensao = u".REM"_s;
    QString sufixoSucesso = u" gerado !"_s;
    int larguraRegistro = 240;
    // The CNPJ/CPF check of the items, when validar_cnpj_cpf is 1.
    bool checaCnpjCpf = false;
    // ValorTotalPagar from VALOR_TOTAL of the items (else 0).
    bool guardaValorTotal = false;
    // Item fields this layout writes where it takes digits only, beyond the
    // favoured party's bank, agency and account, the clearing code and the
    // tax period that every layout writes so.
    QStringList camposNumericos;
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
    // Counters of the layout that can be known before writing (the batch
    // count); refuses the run through recusaEstouro.
    virtual void checaContadoresDoLeiaute() {}
    // Tells the user the payment does not fit a counter of `largura` digits
    // and cancels the run.
    [[noreturn]] void recusaEstouro(int largura);

    // ---- the checks most writers share, in the order they usually run
    void checaTituloLiquidado();
    void checaCnpjCpf();
    void checaModalidadeEmBranco();
    void checaBancoFornecedor();
    void checaAgencia02();
    void checaAgenciaConta();
    void checaCodigoBarras31();
    // The same checks over a bank's own list of modalities, and the three
    // parts of the modality "31" check for banks that order them otherwise
    // (false: the bar code was not read whole, and that was logged).
    void checaBancoFornecedor(const QStringList& modalidades);
    void checaAgenciaConta(const QStringList& modalidades);
    void checaCarteira31();
    bool checaLeituraCodigoBarras31();
    void checaFatorVencimento31();
    void checaNumeroTitulo01();
    void checaVersaoDensidade();
    // One log row for the current item.
    void logItem(const QString& mensagem);
    // Refusals of what a layout cannot carry (an item no record of the file
    // would hold, or one that would break the file), each one log row:
    // FINALIDADE_DOC blank: the item belongs to no batch.
    void checaFinalidadeDoc();
    // The favoured party's bank, and its agency and account, where a record
    // writes them as digits: empty, they would go as zeros the bank takes
    // for a real bank, agency or account. One log row each.
    void exigeBancoFornecedor();
    void exigeAgenciaConta();
    // A null slip value (VALOR_DOCUMENTO), for the layouts that write it as is.
    bool valorDocumentoNulo() const;
    // The item's modality has no record in this bank's layout.
    void recusaModalidade();
    // Any amount below zero.
    void checaValoresNaoNegativos(std::initializer_list<rtl::Currency> valores);
    // Modality "18" without the gross revenue its percentage divides by.
    void checaReceitaBruta18();
    // The boleto's bar code was not read whole.
    void recusaCodigoBarras();
    // What no field of any layout can carry, checked for every item after
    // the bank's own checks: letters in a numeric field, a payment without
    // date, an item without amount.
    void checaCamposDoLeiaute();
    // The current item's adjustments (AjustesTitulo). The daily discount of
    // a title without rebate counts up to the original due date, or only
    // while today is before it.
    enum class DescontoDiario { AteOVencimento, SoAntesDoVencimento };
    AjustesTitulo ajustesDespesasOuMulta(DescontoDiario diario) const;

    // ---- writing the records
    // Header and trailer records: QtdeRegistrosControle and QtdeRegistros.
    void gravaControle(const Registro& r);
    // A record without counting (the layout counts it).
    void gravaLinha(const Registro& r);
    void contaDetalhe();     // QtdeDetalhes and QtdeRegistros
    // The value totals, summed exactly (EstadoRemessa); the total written
    // is what the trailers carry, so the check compares what the file says.
    void defineTotalPagar(const rtl::Decimal& total);
    void somaTotalPagar(rtl::Currency valor);
    void somaTotalGerado(rtl::Currency valor);
    rtl::Currency totalGerado() const;
    // VALOR_TOTAL of the current item row, as the database gives it (no
    // rounding to the currency's places); a null is 0.
    rtl::Decimal valorTotalItens() const;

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
    void checaContadores();
    void checaCamposEscritos();
    void gravaEscritos();
    void zeraContadores();   // the counters a write of the records starts from
    void publicaTotais();    // the dialog's doubles from the exact totals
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
    // The run's records, written once in memory before the file exists.
    struct RegistrosEscritos;
    std::unique_ptr<RegistrosEscritos> escritos_;
    // The titles of the payment's items, read on the first title check of
    // an opening: every key, in order, and the row's key and supplier of
    // those already settled, for the log.
    struct TitulosDoPagamento {
        std::vector<int64_t> chaves;
        struct Liquidado {
            rtl::Variant sequencial;
            rtl::Variant fornecedor;
        };
        QHash<int64_t, Liquidado> liquidados;
    };
    std::optional<TitulosDoPagamento> liquidados_;
    void carregaLiquidados();
    const db::Field& campoItem(const QString& campo) const;
    // The item fields by the address of the name's text: a small table
    // probed in place. The name is kept, so its text cannot be freed and
    // its address taken by another name while the entry lives.
    struct CampoItem {
        const QChar* texto = nullptr;
        qsizetype tamanho = 0;
        QString nome;
        db::Field* campo = nullptr;
    };
    static constexpr size_t kCamposItem = 256;
    mutable std::array<CampoItem, kCamposItem> camposItem_;
    mutable size_t qtdeCamposItem_ = 0;
    void esqueceCamposItem();
    // The fields of the layout check, looked up on the first item of an opening.
    std::optional<CamposDoLeiaute> camposLeiaute_;
    bool itemRecusado_ = false;   // some item of this run was logged
};

}  // namespace pagfor
