/*
 * Keeps a work list of cheques waiting for a number, prints their fronts and backs and builds
 * their plain-text copies. Choosing bank, branch and account sets the account key that filters the
 * list and proposes the first cheque number. A run is the filtered list in a fixed order, cut to
 * the size of the number range; printing the fronts writes the numbers to the database in one
 * transaction. Numbering the work list comes after that and before the copies, which take the
 * number from the list, and the run is finally taken off the list by the keys stored while
 * numbering.
 */
#include "finance/receivables/ImpressaoCheque.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "finance/receivables/Cheques.h"
#include "finance/receivables/Textos.h"
#include "rtl/Currency.h"
#include "rtl/Extenso.h"
#include "rtl/Format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace receber {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Creates the work list with its fields; the definitions must be complete before CreateDataSet.
// Changes to this list reach the database only where a method runs its own statement. The 40
// characters of NOMINAL are the limit ModificaNominal cuts to.
ImpressaoChequeHulvera::ImpressaoChequeHulvera(db::Database& base) : Data_Base(base)
{
    auto& d = WorkCheque.FieldDefs();
    d.Add(S("DOCUMENTO"), db::FieldType::String, 10, true);
    d.Add(S("NOMINAL"), db::FieldType::String, 40);
    d.Add(S("VALOR"), db::FieldType::Float, 0, true);
    d.Add(S("IMPRIME"), db::FieldType::Integer);
    d.Add(S("RECIBO"), db::FieldType::Integer);
    d.Add(S("SEQUENCIAL_MOVIMENTO_BANCARIO"), db::FieldType::Integer, 0, true);
    d.Add(S("SEQUENCIAL_CONTA_CORRENTE"), db::FieldType::Integer, 0, true);
    d.Add(S("DATA"), db::FieldType::Date);
    WorkCheque.setName(S("WORK_CHEQUE"));
    WorkCheque.CreateDataSet();
}

// Loads the waiting cheques of all accounts, marked by the document '-', each preselected with
// IMPRIME = 1. The account is narrowed down by the filter and not by the query, so changing
// accounts needs no reload.
void ImpressaoChequeHulvera::CarregaLista()
{
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT sequencial_movimento_bancario, sequencial_conta_corrente, documento, nominal, valor, 1 IMPRIME,"));
    q.SQL().Add(S("       imprime_recibo RECIBO, data"));
    q.SQL().Add(S("  FROM ZORPA_fin.movimento_bancario"));
    q.SQL().Add(S(" WHERE (codigo_especie_movimento = 'CHE' and documento = '-' )"));
    q.SQL().Add(S(" ORDER BY documento, nominal, sequencial_movimento_bancario"));
    q.Open();
    // Filtering is off during loading; otherwise rows of other accounts would drop out of view as
    // soon as they are posted.
    WorkCheque.setFiltered(false);
    WorkCheque.EmptyDataSet();
    for (q.First(); !q.Eof(); q.Next()) {
        WorkCheque.Append();
        for (const char* c : {"DOCUMENTO", "NOMINAL", "VALOR", "IMPRIME", "RECIBO", "SEQUENCIAL_MOVIMENTO_BANCARIO",
                              "SEQUENCIAL_CONTA_CORRENTE", "DATA"})
            WorkCheque.FieldByName(S(c)).setValue(q.FieldByName(S(c)).Value());
        WorkCheque.Post();
    }
    aplicaFiltro();
}

// Takes a bank code and returns an empty text on success or the message to show. It follows the
// bank's default account to its branch and number and passes both through SaiAgencia and SaiConta,
// which fill in keys and names. The order matters: the branch lookup needs banco, and the account
// lookup needs sequencial_agencia.
QString ImpressaoChequeHulvera::SaiBanco(int codigo)
{
    // Resetting the range to 0 and 999999 lets SaiConta propose a first number for the new bank's
    // account.
    inicial = 0;
    final_ = 999999;
    banco = codigo;
    if (codigo == 0) return {};
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT nome, codigo_banco, sequencial_conta_corrente FROM ZORPA_Fin.Banco WHERE codigo_banco = :banco"));
    q.ParamByName(S("banco")).setAsInteger(codigo);
    q.Open();
    if (q.IsEmpty()) return S("Banco Inexistente !");
    nomeBanco = q.FieldByName(S("nome")).AsString();
    agencia.clear();
    conta = 0;
    db::Query c(Data_Base);
    c.SQL().Add(S("SELECT cc.numero_conta, ag.Codigo_Agencia FROM ZORPA_Fin.Conta_Corrente cc, ZORPA_Fin.Agencia ag"));
    c.SQL().Add(S(" WHERE ag.Sequencial_Agencia = cc.Sequencial_Agencia AND cc.sequencial_conta_corrente = :conta"));
    c.ParamByName(S("conta")).setValue(q.FieldByName(S("sequencial_conta_corrente")).Value());
    c.Open();
    // A bank without a default account is not an error; branch and account stay blank for the user
    // to enter.
    if (c.IsEmpty()) return {};
    QString erro = SaiAgencia(c.FieldByName(S("Codigo_Agencia")).AsString());
    if (!erro.isEmpty()) return erro;
    return SaiConta(c.FieldByName(S("numero_conta")).AsString().toInt());
}

// The key is cleared before the lookup, so an unknown branch does not leave the previous branch's
// key behind. An empty code is accepted as no choice.
QString ImpressaoChequeHulvera::SaiAgencia(const QString& codigo)
{
    sequencial_agencia = 0;
    agencia = codigo;
    if (codigo.isEmpty()) return {};
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT Nome, sequencial_agencia FROM ZORPA_Fin.Agencia WHERE codigo_banco = :bank AND codigo_agencia = :ag"));
    q.ParamByName(S("bank")).setAsInteger(banco);
    q.ParamByName(S("ag")).setAsString(codigo);
    q.Open();
    if (q.IsEmpty()) return S("Agência Inexistente !");
    sequencial_agencia = q.FieldByName(S("sequencial_agencia")).AsInteger();
    nomeAgencia = q.FieldByName(S("Nome")).AsString();
    return {};
}

// Looks the number up within the branch chosen before. Success changes seq_conta, but the list
// follows only when the filter is applied again, for example through Lista.
QString ImpressaoChequeHulvera::SaiConta(int numero)
{
    seq_conta = 0;
    conta = numero;
    if (numero == 0) return {};
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT nome, sequencial_conta_corrente FROM ZORPA_Fin.Conta_Corrente"));
    q.SQL().Add(S(" WHERE sequencial_agencia = :agencia AND numero_conta = :conta"));
    q.ParamByName(S("agencia")).setAsInteger(sequencial_agencia);
    q.ParamByName(S("conta")).setAsString(QString::number(numero));
    q.Open();
    if (q.IsEmpty()) return S("Conta Inexistente !");
    nomeConta = q.FieldByName(S("nome")).AsString();
    seq_conta = q.FieldByName(S("sequencial_conta_corrente")).AsInteger();
    // A first number already entered is kept; one is proposed only while the field is still 0.
    if (inicial == 0) inicial = ProximoNumero(seq_conta);
    return {};
}

// Gives the highest numeric document among the account's numbered cheques, plus one. The maximum
// is found here because documento is text and may hold other things than numbers: "99", "100" and
// "A5" give 101, whereas a text comparison would rank "99" above "100". An account without
// numbered cheques starts at 1.
int ImpressaoChequeHulvera::ProximoNumero(int sequencialConta)
{
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT documento FROM ZORPA_fin.movimento_bancario"));
    q.SQL().Add(S(" WHERE sequencial_conta_corrente = :conta AND codigo_especie_movimento = 'CHE' AND documento <> '-'"));
    q.ParamByName(S("conta")).setAsInteger(sequencialConta);
    q.Open();
    qint64 maior = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        bool ok = false;
        const qint64 n = q.FieldByName(S("documento")).AsString().trimmed().toLongLong(&ok);
        if (ok && n > maior) maior = n;
    }
    return int(maior + 1);
}

// The account key is written into the filter text, so this has to run again whenever seq_conta
// changes. It also moves the cursor to the first row.
void ImpressaoChequeHulvera::aplicaFiltro()
{
    WorkCheque.setFilter(u"(imprime = 1) and (sequencial_conta_corrente = %1)"_s.arg(seq_conta));
    WorkCheque.setFiltered(true);
    WorkCheque.First();
}

void ImpressaoChequeHulvera::Lista() { aplicaFiltro(); }
bool ImpressaoChequeHulvera::ListaVazia() { return WorkCheque.IsEmpty(); }

// Sums the rows the filter shows. Adding as Currency avoids the rounding drift of repeated double
// additions, and the bookmark returns the cursor to where the user had it.
double ImpressaoChequeHulvera::ValorTotal()
{
    rtl::Currency total;
    const db::Bookmark b = WorkCheque.GetBookmark();
    for (WorkCheque.First(); !WorkCheque.Eof(); WorkCheque.Next()) total += WorkCheque.FieldByName(S("VALOR")).AsCurrency();
    if (WorkCheque.BookmarkValid(b)) WorkCheque.GotoBookmark(b);
    return total.toDouble();
}

// Equal numbers are allowed and mean a run of one cheque.
QString ImpressaoChequeHulvera::ValidaFaixa() const
{
    if (inicial == 0 || final_ == 0) return S("Número inicial e/ou final não pode ser ZERO !");
    if (inicial > final_) return QString::fromUtf8("Número inicial não pode ser maior que o final !");
    return {};
}

// Copies the filtered rows into a plain vector, so callers can change the list while walking the
// run. ImprimeCheques and NumeraExecucao each call it and must get the same sequence, which is why
// the movement key settles ties between equal documents and payees.
std::vector<ChequeDaExecucao> ImpressaoChequeHulvera::Execucao()
{
    std::vector<ChequeDaExecucao> linhas;
    for (WorkCheque.First(); !WorkCheque.Eof(); WorkCheque.Next())
        linhas.push_back({WorkCheque.FieldByName(S("DOCUMENTO")).AsString(), WorkCheque.FieldByName(S("NOMINAL")).AsString(),
                          WorkCheque.FieldByName(S("DATA")).AsString(), WorkCheque.FieldByName(S("VALOR")).AsFloat(),
                          WorkCheque.FieldByName(S("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsInteger()});
    WorkCheque.First();
    // Ordered first, then limited: the first N in the stated order take part.
    std::stable_sort(linhas.begin(), linhas.end(), [](const ChequeDaExecucao& a, const ChequeDaExecucao& b) {
        // Documents compare as text, so "10" sorts before "9". Waiting cheques all carry "-" and
        // are ordered by payee; numbering the list before printing would change that order.
        if (a.documento != b.documento) return a.documento < b.documento;
        if (a.nominal != b.nominal) return a.nominal < b.nominal;
        return a.movimento < b.movimento;
    });
    // Numbers 101 to 103 allow three cheques, so a list of five keeps its first three. The 64-bit
    // arithmetic avoids an overflow with extreme limits. A range accepted by ValidaFaixa is
    // expected here.
    const qint64 n = qint64(final_) - inicial + 1;
    if (n >= 0 && qint64(linhas.size()) > n) linhas.resize(size_t(n));
    return linhas;
}

// Reads the bank's sheet geometry and print positions. Without a row for the bank, the default
// positions are returned.
PosicoesBanco ImpressaoChequeHulvera::Posicoes()
{
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT * FROM ZORPA_FIN.BANCO WHERE codigo_banco = :banco"));
    q.ParamByName(S("banco")).setAsInteger(banco);
    q.Open();
    PosicoesBanco p;
    if (q.IsEmpty()) return p;
    auto v = [&](const char* c) { return q.FieldByName(S(c)).AsInteger(); };
    p.oitavos = v("IMPRESSAO_OITAVOS") == 1;
    p.largura = v("LARGURA");
    // At least one cheque per sheet, because this count multiplies the sheet width and divides the
    // run into pages.
    p.quantidade = std::max(1, v("QUANTIDADE_CHEQUES"));
    p.linhas = v("QUANTIDADE_LINHAS");
    p.linhaValor = v("LINHA_VALOR");
    p.colunaValor = v("COLUNA_VALOR");
    p.linhaExtenso1 = v("LINHA_EXTENSO1");
    p.colunaExtenso1 = v("COLUNA_EXTENSO1");
    p.linhaExtenso2 = v("LINHA_EXTENSO2");
    p.colunaExtenso2 = v("COLUNA_EXTENSO2");
    p.linhaNominal = v("LINHA_NOMINAL");
    p.colunaNominal = v("COLUNA_NOMINAL");
    p.linhaData = v("LINHA_DATA");
    p.colunaData = v("COLUNA_DATA");
    p.linhaAno = v("LINHA_ANO");
    p.colunaAno = v("COLUNA_ANO");
    return p;
}

// Decides whether the first words line opens with the amount in figures. The setting comes from
// the company that owns the movement, so it is asked for each cheque and can differ within one
// run. Missing parameters count as no.
bool ImpressaoChequeHulvera::ImprimeValorExtenso(int movimento)
{
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT p.IMPRIMIR_VALOR_EXTENSO FROM ZORPA_FIN.PARAMETROS p, ZORPA_FIN.MOVIMENTO_BANCARIO m"));
    q.SQL().Add(S(" WHERE p.CODIGO_EMPRESA = m.CODIGO_EMPRESA AND m.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO"));
    q.ParamByName(S("SEQUENCIAL_MOVIMENTO_BANCARIO")).setAsInteger(movimento);
    q.Open();
    return !q.IsEmpty() && q.FieldByName(S("IMPRIMIR_VALOR_EXTENSO")).AsInteger() != 0;
}

QString ImpressaoChequeHulvera::CidadeEmpresa()
{
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT cidade FROM ZORPA_FIS.Empresa WHERE codigo_empresa = :empresa"));
    q.ParamByName(S("empresa")).setAsInteger(RetornaEmpresaAtual(Data_Base));
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(S("cidade")).AsString();
}

namespace {
// The page is as wide as all cheques side by side: a width of 80 with 2 cheques gives 160 columns.
// Without espaco the line spacing of the report is left as it is, which is how the backs are
// printed.
void geometria(dm::TRDprint& r, const PosicoesBanco& p, bool espaco)
{
    if (espaco) r.TamanhoQteLPP = p.oitavos ? dm::TLPP::Oito : dm::TLPP::Seis;
    r.TamanhoQteColunas = p.largura * p.quantidade;
    r.TamanhoQteLinhas = p.linhas;
}
}  // namespace

// Prints the fronts of the run and then stores their numbers. It works on what the filter
// currently shows, so the account must have been chosen and the list refreshed before. An empty
// run returns false before the report is opened, and a cancelled set-up returns false before
// anything is numbered.
bool ImpressaoChequeHulvera::ImprimeCheques(dm::TRDprint& r)
{
    numeroCheque = inicial;
    const PosicoesBanco p = Posicoes();
    const std::vector<ChequeDaExecucao> linhas = Execucao();
    if (linhas.empty()) return false;
    geometria(r, p, true);
    r.Abrir();
    if (!r.Setup()) return false;
    // Written again after the set-up, so the bank's geometry is in force while the pages are
    // filled, whatever the set-up left in the report.
    geometria(r, p, true);
    const QString cidade = CidadeEmpresa();
    struct Numero {
        int movimento;
        QString documento, nominal;
    };
    std::vector<Numero> numeros;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const ChequeDaExecucao& c = linhas[i];
        const bool comValor = ImprimeValorExtenso(c.movimento);
        const PosicaoFolha folha = PosicaoNaFolha(int(i), p.quantidade);
        // With a width of 80 and 2 cheques per sheet, the cheque at index 3 sits at position 1 and
        // shifts every column by 80; the one at index 2 opens a new page at shift 0.
        const int deslocamento = p.largura * folha.posicao;
        if (folha.novaPagina) r.Novapagina();
        r.Imp(p.linhaValor, p.colunaValor + deslocamento,
              u'(' + rtl::FormatFloat(u"###,###,##0.00"_s, c.valor) + u')');
        // Upper-cased here because LinhasValorCheque takes the words as they come.
        const QString palavras = MaiusculasAZ(rtl::ValorPorExtenso(rtl::Currency::fromDouble(c.valor)));
        const LinhasValor l = LinhasValorCheque(palavras, comValor, c.valor);
        r.Imp(p.linhaExtenso1, p.colunaExtenso1 + deslocamento, l.linha1);
        r.Imp(p.linhaExtenso2, p.colunaExtenso2 + deslocamento, l.linha2);
        r.Imp(p.linhaNominal, p.colunaNominal + deslocamento, NominalCheque(c.nominal));
        r.Imp(p.linhaData, p.colunaData + deslocamento, LocalDataCheque(cidade, c.data));
        r.Imp(p.linhaAno, p.colunaAno + deslocamento, AnoCheque(c.data));
        // Numbers are only noted at this stage; the database still shows the cheque as waiting if
        // an error stops the loop. After the last cheque, numeroCheque is one past the last number
        // used.
        numeros.push_back({c.movimento, rtl::FormatFloat(u"0"_s, numeroCheque), c.nominal});
        numeroCheque += 1;
    }
    r.Fechar();
    // The pages reached the printer: now the movements carry their numbers,
    // all of them or none, committed at once.
    db::TransactionGuard transacao(Data_Base);
    for (const Numero& n : numeros) {
        db::Query q(Data_Base);
        // The payee is stored along with the number, so a name changed through ModificaNominal
        // reaches the database here.
        q.SQL().Add(S("UPDATE ZORPA_Fin.Movimento_Bancario SET Documento = :doc, Nominal = :nome"));
        q.SQL().Add(S(" WHERE Sequencial_Movimento_Bancario = :sequencial"));
        q.ParamByName(S("doc")).setAsString(n.documento);
        q.ParamByName(S("nome")).setAsString(n.nominal);
        q.ParamByName(S("sequencial")).setAsInteger(n.movimento);
        q.ExecSQL();
    }
    transacao.commit();
    return true;
}

// Leaves the cursor on the row it finds; the callers edit that row right afterwards.
bool ImpressaoChequeHulvera::locate(int movimento)
{
    return WorkCheque.Locate(S("SEQUENCIAL_MOVIMENTO_BANCARIO"), rtl::Variant(movimento));
}

// Gives the rows of the work list the same numbers that ImprimeCheques stored, by walking the same
// run from the same first number. The limits and the list must therefore be unchanged since the
// printing. With first number 101 and movements 7 and 9, the rows get 101 and 102 and the key list
// becomes "7,9".
void ImpressaoChequeHulvera::NumeraExecucao()
{
    double numero = inicial;
    QStringList chaves;
    const std::vector<ChequeDaExecucao> linhas = Execucao();
    for (const ChequeDaExecucao& c : linhas) {
        if (locate(c.movimento)) {
            WorkCheque.Edit();
            WorkCheque.FieldByName(S("DOCUMENTO")).setAsString(rtl::FormatFloat(u"0"_s, numero));
            WorkCheque.Post();
        }
        // Counts on even when the row was not found, to stay in step with the printed numbers.
        numero += 1;
        chaves << QString::number(c.movimento);
    }
    clausula_in_movimento = chaves.join(u',');
}

// Takes the last numbered run off the list by clearing IMPRIME. The rows themselves stay, so
// Adiciona can select them again.
void ImpressaoChequeHulvera::RetiraExecucao()
{
    // With the filter on, a row would leave the view the moment its IMPRIME becomes 0, and rows of
    // another account could not be reached.
    WorkCheque.setFiltered(false);
    // Skipping empty parts makes an empty key list do nothing, instead of looking for movement 0.
    for (const QString& chave : clausula_in_movimento.split(u',', Qt::SkipEmptyParts)) {
        if (!locate(chave.toInt())) continue;
        WorkCheque.Edit();
        WorkCheque.FieldByName(S("IMPRIME")).setAsInteger(0);
        WorkCheque.Post();
    }
    aplicaFiltro();
}

// Prints the titles each cheque pays on its back, for the whole filtered list and not just the
// number range. A cancelled set-up returns false.
bool ImpressaoChequeHulvera::ImprimeVersos(dm::TRDprint& r)
{
    const PosicoesBanco p = Posicoes();
    aplicaFiltro();
    geometria(r, p, false);
    r.Abrir();
    if (!r.Setup()) return false;
    geometria(r, p, false);
    int i = 0;
    bool novaPagina = false;
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT TRIM(tp.NUMERO_TITULO) NUMERO_TITULO, TRIM(tp.NUMERO_TITULO_BANCO) NUMERO_TITULO_BANCO,"));
    q.SQL().Add(S("       TRIM(et.CODIGO_ESPECIE) CODIGO_ESPECIE"));
    q.SQL().Add(S("  FROM ZORPA_Fin.Pagamento_Titulo pt, ZORPA_Fin.Titulo_Pagar tp, ZORPA_Fin.Especie_Titulo et"));
    q.SQL().Add(S(" WHERE pt.Sequencial_Movimento_Bancario = :seq AND tp.Sequencial_Titulo_Pagar = pt.Sequencial_Titulo_Pagar"));
    q.SQL().Add(S("   AND et.Sequencial_Especie_Titulo = tp.Sequencial_Especie_Titulo"));
    for (WorkCheque.First(); !WorkCheque.Eof(); WorkCheque.Next()) {
        q.Close();
        q.ParamByName(S("seq")).setAsInteger(WorkCheque.FieldByName(S("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsInteger());
        q.Open();
        // A cheque without paid titles is passed over and takes no place on the sheet, so the
        // position is counted by hand here instead of being derived from the row index.
        if (q.IsEmpty()) continue;
        QList<TituloPago> titulos;
        for (q.First(); !q.Eof(); q.Next())
            titulos << TituloPago{q.FieldByName(S("CODIGO_ESPECIE")).AsString(), q.FieldByName(S("NUMERO_TITULO")).AsString(),
                                  q.FieldByName(S("NUMERO_TITULO_BANCO")).AsString()};
        // The page change waits until another back really follows, so a run that ends on a full
        // sheet leaves no blank page behind it.
        if (novaPagina) r.Novapagina();
        const int linha = p.linhaExtenso1;
        // Five columns in from the cheque's left edge: with a width of 80 the backs start at
        // columns 5 and 85.
        const int coluna = i * p.largura + 5;
        for (const ImpressaoVerso& v : ImpressoesVerso(TextoVerso(titulos))) r.Imp(linha + v.linha, coluna + v.coluna, v.texto);
        ++i;
        novaPagina = i == p.quantidade;
        if (novaPagina) i = 0;
    }
    WorkCheque.First();
    r.Fechar();
    return true;
}

// Builds the copies of the filtered cheques as one list of lines, numbered from primeira. The
// statement has two halves that exclude each other: the titles paid by the cheque, or, when it has
// no payments, a single kind of line taken from its EMPENHO. Both halves must keep the same
// columns in the same order.
QStringList ImpressaoChequeHulvera::Copias(int primeira)
{
    aplicaFiltro();
    int n = primeira - 1;
    QStringList linhas;
    db::Query q(Data_Base);
    q.SQL().Add(S("SELECT m.CODIGO_ESPECIE_MOVIMENTO, m.DATA, RPAD(tp.NUMERO_TITULO, 10) NUMERO_TITULO, tp.CODIGO_FORNECEDOR,"));
    q.SQL().Add(S("       RPAD(NVL(ZORPA_FIN.DESCRICAO_TITULO(tp.SEQUENCIAL_TITULO_PAGAR), ' '), 40) RAZAO_SOCIAL, m.NOMINAL, pt.VALOR_LIQUIDO,"));
    q.SQL().Add(S("       b.CODIGO_BANCO || ' - ' || b.NOME NOME_BANCO, et.CODIGO_ESPECIE, m.DOCUMENTO"));
    q.SQL().Add(S("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_FIN.PAGAMENTO_TITULO pt, ZORPA_FIN.TITULO_PAGAR tp,"));
    q.SQL().Add(S("       ZORPA_FIN.ESPECIE_TITULO et, ZORPA_MAT.FORNECEDOR f, ZORPA_FIN.CONTA_CORRENTE cc, ZORPA_FIN.BANCO b"));
    q.SQL().Add(S(" WHERE m.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQ AND pt.SEQUENCIAL_MOVIMENTO_BANCARIO = m.SEQUENCIAL_MOVIMENTO_BANCARIO"));
    q.SQL().Add(S("   AND tp.SEQUENCIAL_TITULO_PAGAR = pt.SEQUENCIAL_TITULO_PAGAR AND et.SEQUENCIAL_ESPECIE_TITULO (+) = tp.SEQUENCIAL_ESPECIE_TITULO"));
    q.SQL().Add(S("   AND f.CODIGO_FORNECEDOR (+) = tp.CODIGO_FORNECEDOR AND cc.SEQUENCIAL_CONTA_CORRENTE = m.SEQUENCIAL_CONTA_CORRENTE"));
    q.SQL().Add(S("   AND b.CODIGO_BANCO (+) = cc.CODIGO_BANCO"));
    q.SQL().Add(S("UNION ALL"));
    q.SQL().Add(S("SELECT m.CODIGO_ESPECIE_MOVIMENTO, m.DATA, ' -        ' NUMERO_TITULO, 0 CODIGO_FORNECEDOR,"));
    q.SQL().Add(S("       RPAD(e.DESCRICAO, 38) RAZAO_SOCIAL, m.NOMINAL, m.VALOR VALOR_LIQUIDO,"));
    q.SQL().Add(S("       b.CODIGO_BANCO || ' - ' || b.NOME NOME_BANCO, '-' CODIGO_ESPECIE, m.DOCUMENTO"));
    q.SQL().Add(S("  FROM ZORPA_FIN.MOVIMENTO_BANCARIO m, ZORPA_GER.EMPENHO e, ZORPA_FIN.BANCO b"));
    q.SQL().Add(S(" WHERE m.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQ AND m.CODIGO_ESPECIE_MOVIMENTO = 'CHE'"));
    q.SQL().Add(S("   AND e.CODIGO_EMPENHO = m.CODIGO_EMPENHO AND b.CODIGO_BANCO = :CODIGO_BANCO"));
    q.SQL().Add(S("   AND NOT EXISTS (SELECT 1 FROM ZORPA_FIN.PAGAMENTO_TITULO p2"));
    q.SQL().Add(S("                    WHERE p2.SEQUENCIAL_MOVIMENTO_BANCARIO = m.SEQUENCIAL_MOVIMENTO_BANCARIO)"));
    // Column 10 is DOCUMENTO; adding or removing a column before it means changing this number
    // too.
    q.SQL().Add(S(" ORDER BY 10"));
    for (WorkCheque.First(); !WorkCheque.Eof(); WorkCheque.Next()) {
        q.Close();
        q.ParamByName(S("SEQ")).setAsInteger(WorkCheque.FieldByName(S("SEQUENCIAL_MOVIMENTO_BANCARIO")).AsInteger());
        q.ParamByName(S("CODIGO_BANCO")).setAsInteger(banco);
        q.Open();
        // Cheques without any line get no copy and use up no copy number, so the numbering has no
        // gaps.
        if (q.IsEmpty()) continue;
        ++n;
        DadosCopia d;
        d.numero = n;
        d.nomeBanco = q.FieldByName(S("NOME_BANCO")).AsString();
        d.agencia = agencia;
        d.data = q.FieldByName(S("DATA")).AsString();
        // Document, payee and amount come from the work list, so the copy shows the number given
        // by NumeraExecucao and an edited payee. Bank name and date come from the query's first
        // row.
        d.documento = WorkCheque.FieldByName(S("DOCUMENTO")).AsString();
        d.nominal = WorkCheque.FieldByName(S("NOMINAL")).AsString();
        d.valor = WorkCheque.FieldByName(S("VALOR")).AsFloat();
        d.extenso = rtl::ValorPorExtenso(WorkCheque.FieldByName(S("VALOR")).AsCurrency());
        for (q.First(); !q.Eof(); q.Next())
            d.linhas << LinhaCopia{q.FieldByName(S("CODIGO_ESPECIE")).AsString(), q.FieldByName(S("NUMERO_TITULO")).AsString(),
                                   q.FieldByName(S("RAZAO_SOCIAL")).AsString(), q.FieldByName(S("VALOR_LIQUIDO")).AsFloat()};
        linhas << CopiaCheque(d);
    }
    WorkCheque.First();
    return linhas;
}

// The document '-' is what marks a cheque as not printed; storing a number in ImprimeCheques moves
// it from this statement to SqlImpressos. The caller supplies the account.
QStringList ImpressaoChequeHulvera::SqlNaoImpressos() const
{
    return {S("SELECT Documento, Nominal, Valor, Sequencial_Movimento_Bancario FROM ZORPA_fin.movimento_bancario"),
            S(" WHERE Codigo_Especie_Movimento = 'CHE' AND Documento = '-' AND Sequencial_Conta_Corrente = :conta"),
            S(" ORDER BY documento")};
}

// Besides the account, the caller supplies both dates; BETWEEN includes the two limits.
QStringList ImpressaoChequeHulvera::SqlImpressos() const
{
    return {S("SELECT Documento, Nominal, Valor, Sequencial_Movimento_Bancario FROM ZORPA_fin.movimento_bancario"),
            S(" WHERE Codigo_Especie_Movimento = 'CHE' AND Documento <> '-' AND Sequencial_Conta_Corrente = :conta"),
            S("   AND data BETWEEN :inicial AND :final"), S(" ORDER BY documento")};
}

// Puts one cheque on the list. A row already selected gives a message, a row taken off earlier is
// selected again with the values it has in the list, and an unknown one is read from the database.
// If the movement does not exist there, nothing is added and the result is still empty. A cheque
// of another account is added but stays hidden until that account is filtered.
QString ImpressaoChequeHulvera::Adiciona(int movimento)
{
    // The filter must be off for the search, as it hides just those rows that can be selected
    // again.
    WorkCheque.setFiltered(false);
    const bool existe = locate(movimento);
    if (existe && WorkCheque.FieldByName(S("IMPRIME")).AsInteger() == 1) {
        // This early exit has to restore the filter as well, or the screen would show the rows of
        // all accounts.
        aplicaFiltro();
        return S("Este registro já existe !");
    }
    if (existe) {
        WorkCheque.Edit();
        WorkCheque.FieldByName(S("IMPRIME")).setAsInteger(1);
        WorkCheque.Post();
    } else {
        db::Query q(Data_Base);
        q.SQL().Add(S("SELECT sequencial_movimento_bancario, sequencial_conta_corrente, documento, nominal, valor,"));
        q.SQL().Add(S("       imprime_recibo RECIBO, data FROM ZORPA_fin.movimento_bancario WHERE sequencial_movimento_bancario = :seq"));
        q.ParamByName(S("seq")).setAsInteger(movimento);
        q.Open();
        if (!q.IsEmpty()) {
            WorkCheque.Append();
            for (const char* c : {"DOCUMENTO", "NOMINAL", "VALOR", "RECIBO", "SEQUENCIAL_MOVIMENTO_BANCARIO", "SEQUENCIAL_CONTA_CORRENTE", "DATA"})
                WorkCheque.FieldByName(S(c)).setValue(q.FieldByName(S(c)).Value());
            // Set apart from the copied fields because the query has no IMPRIME column.
            WorkCheque.FieldByName(S("IMPRIME")).setAsInteger(1);
            WorkCheque.Post();
        }
    }
    aplicaFiltro();
    return {};
}

// Removes the current row from the work list only; the movement stays in the database, and
// CarregaLista brings it back while it is still waiting.
void ImpressaoChequeHulvera::Exclui()
{
    if (!WorkCheque.IsEmpty()) WorkCheque.Delete();
}

// Changes the payee of the current row in the work list. The text is cut to 40 characters, the
// size of the field; the database gets it when the cheque is printed.
void ImpressaoChequeHulvera::ModificaNominal(const QString& nominal)
{
    if (WorkCheque.IsEmpty()) return;
    WorkCheque.Edit();
    WorkCheque.FieldByName(S("NOMINAL")).setAsString(nominal.left(40));
    WorkCheque.Post();
}

}  // namespace receber
