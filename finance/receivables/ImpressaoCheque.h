#pragma once
// The cheque printing window's state and work, without the window: the bank,
// agency and account chosen, the numbering range, the work list of cheque
// movements (an in-memory dataset of the window: nothing is created on the
// host's connection), the print run with its faces, backs and copies.
//
// Nothing is numbered before the print is confirmed and its pages reached the
// printer: a cancelled set-up or a failed spool leaves the movements and the
// work list as they were. The window never commits.

#include "db/Database.h"
#include "db/MemDataSet.h"
#include "dotmatrix/RDprint.h"
#include "dotmatrix/Sinks.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace receber {

struct PosicoesBanco {
    bool oitavos = false;
    int largura = 80, quantidade = 1, linhas = 66;
    int linhaValor = 0, colunaValor = 0, linhaExtenso1 = 0, colunaExtenso1 = 0, linhaExtenso2 = 0, colunaExtenso2 = 0;
    int linhaNominal = 0, colunaNominal = 0, linhaData = 0, colunaData = 0, linhaAno = 0, colunaAno = 0;
};

// One row of the run: the work row's values.
struct ChequeDaExecucao {
    QString documento, nominal, data;
    double valor = 0;
    int movimento = 0;
};

class ImpressaoChequeHulvera {
public:
    explicit ImpressaoChequeHulvera(db::Database& base);
    ImpressaoChequeHulvera(const ImpressaoChequeHulvera&) = delete;
    ImpressaoChequeHulvera& operator=(const ImpressaoChequeHulvera&) = delete;

    db::Database& Data_Base;
    // WORK_CHEQUE: DOCUMENTO, NOMINAL, VALOR, IMPRIME, RECIBO,
    // SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA.
    db::MemDataSet WorkCheque;

    int banco = 0;
    QString nomeBanco;
    QString agencia;
    QString nomeAgencia;
    int sequencial_agencia = 0;
    int conta = 0;
    QString nomeConta;
    int seq_conta = 0;
    int inicial = 0;
    int final_ = 999999;
    double numeroCheque = 0;
    QString clausula_in_movimento;

    // Every cheque movement without a number, of all accounts.
    void CarregaLista();

    // The leave steps; an error message, or empty. SaiBanco fills the bank's
    // default agency and account and runs their steps.
    QString SaiBanco(int codigo);
    QString SaiAgencia(const QString& codigo);
    QString SaiConta(int numero);

    // The work list filtered on the chosen account's rows still to print.
    void Lista();
    bool ListaVazia();
    double ValorTotal();

    // "Inicial" and "Final": an error message, or empty.
    QString ValidaFaixa() const;
    // The first Final - Inicial + 1 rows of the account's list, ordered by
    // document, payee and movement.
    std::vector<ChequeDaExecucao> Execucao();

    // The faces: true when the set-up was confirmed and the pages reached the
    // printer; only then are the movements numbered (DOCUMENTO, NOMINAL).
    bool ImprimeCheques(dm::TRDprint& relatorio);
    // Numbers the run's work rows from Inicial and keeps their movement keys.
    void NumeraExecucao();
    // The run's rows leave the list (IMPRIME = 0).
    void RetiraExecucao();
    // The backs of the account's list: true when printed.
    bool ImprimeVersos(dm::TRDprint& relatorio);
    // Cheque.txt: the copies of the account's list, numbered from `primeira`.
    QStringList Copias(int primeira);

    // The add dialog's lists and its OK; the error message, or empty.
    QStringList SqlNaoImpressos() const;
    QStringList SqlImpressos() const;
    QString Adiciona(int movimento);
    // Removes the current work row (the movement stays).
    void Exclui();
    // The current work row's payee (the payee dialog's OK).
    void ModificaNominal(const QString& nominal);

    // The first number proposed for an account: the greatest numeric cheque
    // number + 1 (texts that are no whole number are left out).
    int ProximoNumero(int sequencialConta);

    PosicoesBanco Posicoes();
    // The amount-in-words flag of the movement's company.
    bool ImprimeValorExtenso(int movimento);
    QString CidadeEmpresa();

private:
    bool locate(int movimento);
    void aplicaFiltro();
};

}  // namespace receber
