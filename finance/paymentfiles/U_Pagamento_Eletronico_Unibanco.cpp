/*
 * Writes the payment remittance as lines of 320 columns: a header, one detail per item and a
 * trailer. escreveRegistros walks the item query, puts the row's amounts in valores_ and calls
 * gravaDetalhe, which picks a record builder by modality. The builders read the query's current
 * row and valores_, so both must stand on the same item until its line is written. Type "2"
 * records also carry a control number the database works out from the favoured data, the amount
 * and the operation. validaItem logs what would keep an item from fitting its record. sequencia_
 * numbers the lines from header to trailer.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Unibanco.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace pagfor {

QString NumeroControleUnibanco(const QString& retorno)
{
    // A text of 20 characters is cut from index 1, losing its first and last; one of 19 loses only
    // the last; one of 18 is kept whole. An empty text ends as 18 zeros.
    const QString parte = retorno.size() > 18 ? retorno.mid(retorno.size() - 19, 18) : retorno;
    return CompletaZerosEsquerda(parte, 18);
}

namespace {

const QString kModalidade = u"MODALIDADE_PAGAMENTO"_s;
// The modalities this layout has a detail for.
const QStringList kModalidades = {"01", "02", "03", "04", "05", "06", "07", "30", "31"};

PoliticaRemessa politicaUnibanco()
{
    PoliticaRemessa p;
    p.camposNumericos = {"NOSSO_NUMERO", "TIPO_DOCUMENTO"};
    p.tagPrograma = u"/*PRG #7968*/"_s;
    // The same width is given to Registro in inicio, cabecalho and trailer, so a change of width
    // touches all four places.
    p.larguraRegistro = 320;
    p.checaCnpjCpf = true;
    return p;
}

// Two digits each for day, month and year, filling six columns: 5 March 2024 gives "050324".
QString ddmmaa(rtl::TDateTime data) { return rtl::FormatDateTime(u"ddmmyy"_s, data); }

// Picture 9, first n, as the record writes it (also for the control number).
QString primeirosZeros(const QString& valor, int n) { return CompletaZerosEsquerda(Primeiros(valor, n), n); }

// Blank or non-numeric text counts as 0, so the checks can compare codes as numbers whatever their
// leading zeros or spaces.
int numeroOuZero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

// The detail builders depend on state set by escreveRegistros: valores_ for the amounts and
// sequencia_ for the line number. Calling one outside that loop would write the amounts of an
// earlier item, or zeros.
class EscritorUnibanco : public EscritorRemessa {
public:
    EscritorUnibanco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politicaUnibanco())
    {
    }

protected:
    QString modalidade() const { return item(kModalidade); }

    // The item's adjustments and amount: the gross less the increases plus
    // the reductions (transfers have none).
    struct Valores {
        rtl::Currency acrescimos;
        rtl::Currency reducoes;
        rtl::Currency valor;
    };
    Valores valores() const
    {
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        Valores v;
        v.acrescimos = a.acrescimos();
        v.reducoes = a.reducoes();
        // A gross of 100.00 with increases of 5.00 and reductions of 2.00 gives 97.00.
        v.valor = itemValor(u"VALOR_BRUTO"_s) - v.acrescimos + v.reducoes;
        return v;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        // The method does not return after a failed check, so one item can reach several logItem
        // calls.
        const QString m = modalidade();
        const auto branco = [this](const QString& campo) { return emBranco(item(campo)); };
        // The labels are plain char literals with accents, hence fromUtf8; reading them as Latin-1
        // would garble the message.
        const auto informe = [this](const char* nome) {
            logItem(u"É necessário informar o \""_s + QString::fromUtf8(nome) + u"\" na modalidade de pagamento!"_s);
        };
        // The checks on the favoured bank, the title numbers and the bar code run only for items
        // of TIPO "D"; those from checaModalidadeEmBranco down run whatever the type.
        if (item(u"TIPO"_s) == u"D") {
            checaTituloLiquidado();
            checaCnpjCpf();
            const QString paraEsta = u"Para esta modalidade "_s + item(u"DESCRICAO_MODALIDADE"_s);
            // Compared as a number, so "0409" passes, while a blank bank counts as 0 and is
            // logged.
            const auto banco409 = [&] {
                if (numeroOuZero(item(u"CODIGO_BANCO_FORNECEDOR"_s)) != 409)
                    logItem(paraEsta + u" o banco do favorecido deve ser 409-Unibanco!"_s);
            };
            // A lone "." counts as not filled in; a plain test for empty text would let it
            // through.
            const auto vazioOuPonto = [this](const QString& campo) {
                const QString v = rtl::Trim(item(campo));
                return v.isEmpty() || v == u".";
            };
            if (m == u"02") {
                banco409();
                // The code has to read as 5 or 7; a blank one reads as 0 and is logged.
                const int camara = numeroOuZero(item(u"CODIGO_COMPENSACAO"_s));
                if (camara != 5 && camara != 7)
                    logItem(paraEsta + u" deve ser informado no campo \"Câmaras de Compensação\" a opção DOC ou TED!"_s);
            } else if (m == u"03") {
                banco409();
                if (vazioOuPonto(u"NUMERO_TITULO_BANCO"_s))
                    logItem(u"É necessário informar o N° da OC no campo \"N° titulo banco\" no cadastro de titulos à pagar!"_s);
            } else if (m == u"04") {
                banco409();
            }
            if ((m == u"30" || m == u"31") && vazioOuPonto(u"NOSSO_NUMERO"_s))
                logItem(u"É necessário informar o \"Nosso Número\" na modalidade de pagamento!"_s);
            if (m == u"30") {
                // boleto30 does not write this field. It is read here to tell slips apart: one
                // whose free field starts with "5" belongs to the other boleto modality, so it is
                // logged under "30".
                const QString campoLivre = item(u"CAMPO_LIVRE"_s);
                if (campoLivre.isEmpty())
                    logItem(u"É necessário informar o \"Campo Livre\"(25 posições) na modalidade de pagamento!"_s);
                else if (rtl::Trim(campoLivre.left(1)) == u"5")
                    logItem(u"Este boleto deve ser pago com a modalidade \"OCT / Cobrança Especial\" pois é uma "
                                           "cobrança sem registro!"_s);
            }
            if (m == u"31") {
                // boleto31 joins these fields into the bar code, so a blank one would leave a gap
                // in the middle of it.
                const std::pair<const char*, const char*> obrigatorios[] = {
                    {"CODIGO_BANCO_FORNECEDOR", "Código Banco Favorecido"},
                    {"DIGITO_CODIGO_BARRA", "Dígito do Código de Barra"},
                    {"FATOR_VENCIMENTO", "Fator de Vencimento"},
                    {"CAMPO_LIVRE", "Campo Livre"},
                    {"VALOR_DOCUMENTO", "Valor Documento"},
                };
                for (const auto& [campo, nome] : obrigatorios)
                    if (branco(campo)) informe(nome);
            }
        }
        checaModalidadeEmBranco();
        // The favoured data of positions 33-50 ("04" is drawn, without an
        // account; "02" and "03" check their bank above), and the slip's
        // value of a "30", written as stored.
        if (m == u"01" && branco(u"CODIGO_BANCO_FORNECEDOR"_s)) informe("Código Banco Favorecido");
        if ((m == u"01" || m == u"02" || m == u"03") &&
            (branco(u"CODIGO_AGENCIA_FORNECEDOR"_s) || branco(u"CONTA_CORRENTE"_s)))
            informe("Agência e Conta Corrente do Favorecido");
        if (m == u"30" && valorDocumentoNulo()) informe("Valor Documento");

        // What the layout cannot carry: a modality without a detail (its
        // line would be missing from the file), a tax share without the
        // revenue it divides by, amounts below zero.
        if (!emBranco(m) && !kModalidades.contains(m))
            logItem(u"Modalidade de pagamento "_s + m +
                    u" não é aceita pelo leiaute CNAB 320 deste banco!"_s);
        if (m == u"05" && itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s) == rtl::Currency())
            logItem(u"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 05!"_s);
        // Worked out afresh from the current row, because valores_ is filled only while the
        // records are being written.
        const Valores v = valores();
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.reducoes, itemValor(u"VALOR_BRUTO"_s),
                                  itemValor(u"VALOR_DOCUMENTO"_s), itemValor(u"VALOR_MORA"_s),
                                  itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s)});
    }

    // ------------------------------------------------------------ pieces
    QString cep() const { return fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s)); }
    // Copy counts from 1: an eight-digit "12345678" splits into "12345" here and "678" in
    // cepSufixo.
    QString cepPrefixo() const { return rtl::Copy(cep(), 1, 5); }
    QString cepSufixo() const { return rtl::Copy(cep(), 6, 3); }

    // Ten digits for the account. When the check digit has two characters the first joins the
    // account and credito01ou04 writes the second at column 314: account 12345 with digit "67"
    // gives "0000123456" and a "7" there. With a single digit the account is just padded,
    // "0000012345".
    QString contaFavorecida() const
    {
        const QString digito = item(u"DIGITO_CONTA_CORRENTE"_s);
        if (rtl::Trim(digito).size() >= 2)
            return primeirosZeros(item(u"CONTA_CORRENTE"_s), 9) + digito.left(1);
        return primeirosZeros(item(u"CONTA_CORRENTE"_s), 10);
    }

    QString codigoPessoa() const
    {
        // Only "F" gives "01"; a blank or any other value falls to "02".
        return item(u"TIPO_PESSOA_FAVORECIDO"_s) == u"F" ? u"01"_s : u"02"_s;
    }

    QString hojeTexto() const { return ddmmaa(hoje()); }
    // The record and the control number query both take the amount from here, so they work on the
    // same 13 digits.
    QString valorTexto(rtl::Currency v) const { return ValorCentavos(v, 13); }
    // Only the first character of the code is kept, for the single column 53. An empty code gives
    // "0", which also turns the product in numeroControle into zero.
    QString operacao() const { return primeirosZeros(item(u"CODIGO_COMPENSACAO"_s), 1); }

    // The control number of positions 263-280, worked out by the database
    // from the record's favoured data, its amount and its operation.
    QString numeroControle(const QString& dadosFavorecido)
    {
        db::Query q(ctx_.sessao, ctx_.nomeBanco);
        // FM drops the blank that to_char would put before a positive number, which would
        // otherwise count as a character when NumeroControleUnibanco cuts the text. For data
        // 040912340000123456, amount 0000000009700 and operation 5, the sum 40912340000133156
        // times 5 gives 204561700000665780, already 18 digits and so kept whole.
        q.SQL().setLines({u"SELECT to_char((To_number(:dadosFavorecido) + To_number(:valor)) * "
                                         "To_number(:tipoOperacao), 'FM999999999999000000000000000000') retorno FROM dual"_s});
        q.ParamByName(u"dadosFavorecido"_s).setAsString(dadosFavorecido);
        q.ParamByName(u"valor"_s).setAsString(valorTexto(valores_.valor));
        q.ParamByName(u"tipoOperacao"_s).setAsString(operacao());
        q.Open();
        if (!q.IsEmpty()) controle_ = q.FieldByName(u"retorno"_s).AsString();
        return NumeroControleUnibanco(controle_);
    }

    // Positions 1-12 of a detail: its type and the paying account.
    Registro inicio(const char* tipo) const
    {
        // The builders go on from column 13 and stop at 314; gravaDetalhe adds the line number at
        // 315.
        Registro r(320);
        r.at(1).lit(QString::fromLatin1(tipo))
         .at(2).numPrim(parametro(u"CODIGO_AGENCIA"_s), 4)
         .at(6).numPrim(parametro(u"NUMERO_CONTA"_s), 6)
         .at(12).numPrim(parametro(u"DIGITO_CONTA"_s), 1);
        return r;
    }

    // Positions 51-67: "4", "0", the operation, the purpose and the amount.
    void operacaoValor(Registro& r, const QString& finalidade) const
    {
        // The purpose is a parameter because an order of credit writes a fixed "0" there instead
        // of the item's own. The amount comes from valores_, which must already hold this item.
        r.at(51).lit(u"4"_s)
         .at(52).lit(u"0"_s)
         .at(53).campo(operacao(), 1)
         .at(54).campo(finalidade, 1)
         .at(55).campo(valorTexto(valores_.valor), 13);
    }
    QString finalidade() const { return primeirosZeros(item(u"FINALIDADE_DOC"_s), 1); }

    // Positions 83-124: today, the payment date and a name.
    void datasNome(Registro& r, const QString& nome) const
    {
        // Credits and the boleto of "31" pass the favoured party as the name; the tax records pass
        // the taxpayer.
        r.at(83).num(hojeTexto(), 6)
         .at(89).num(ddmmaa(dataPagamento()), 6)
         .at(95).nome(nome, 30);
    }

    QString chaveAparada() const { return rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)); }
    QString favorecido() const { return item(u"RAZAO_SOCIAL_FAVORECIDO"_s); }

    // ------------------------------------------------------------ records
    Registro cabecalho() const
    {
        Registro r(320);
        // The fields run without gaps up to column 314. The fixed "000001" at the end agrees with
        // the sequencia_ of 1 that escreveRegistros sets after this line, so the first detail is
        // number 2.
        r.at(1).lit(u"0"_s)
         .at(2).lit(u"1"_s)
         .at(3).lit(u"REMESSA"_s)
         .at(10).lit(u"08"_s)
         .at(12).lit(u"CONTAS A PAGAR"_s)
         .at(26).numPrim(parametro(u"CODIGO_AGENCIA"_s), 4)
         .at(30).numPrim(parametro(u"NUMERO_CONTA"_s), 6)
         .at(36).numPrim(parametro(u"DIGITO_CONTA"_s), 1)
         .at(37).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30)
         .at(67).alfa(u"409UNIBANCO"_s, 18)
         .at(85).num(hojeTexto(), 6)
         .at(91).brancos(224)
         .at(315).lit(u"000001"_s);
        return r;
    }

    // Modalities "01" (credit with the supplier's address) and "04" (no account).
    Registro credito01ou04(bool comConta)
    {
        // Bank, branch and account (4 + 4 + 10 digits) are joined once and used twice, in columns
        // 33-50 and in the control number, so the two cannot differ. Without an account, ten zeros
        // take its place.
        const QString favorecidoDados = primeirosZeros(item(u"CODIGO_BANCO_FORNECEDOR"_s), 4) +
                                        primeirosZeros(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 4) +
                                        (comConta ? contaFavorecida() : QString(10, u'0'));
        const QString digitoConta = item(u"DIGITO_CONTA_CORRENTE"_s);
        // The counterpart of contaFavorecida: for a digit "67" it gives "7", since the "6" is
        // already in the account; for a single "6" it gives that "6", which the account does not
        // hold.
        const QString digitoConta314 =
            rtl::Trim(digitoConta).size() >= 2 ? rtl::Trim(digitoConta).mid(1, 1) : digitoConta.left(1);
        // The word and its space use 8 of the 20 columns at 197, which leaves 12 for the bank's
        // name.
        const QString nomeBanco =
            u"AGENCIA "_s + fw::RemoveAcentos(rtl::UpperCase(item(u"NOME_BANCO_FORNECEDOR"_s)));

        Registro r = inicio("2");
        // The postal code is split over the record: its last three digits at column 30, the first
        // five at 172 and, with an account, again at 307.
        r.at(13).brancos(17)
         .at(30).alfa(cepSufixo(), 3)
         .at(33).campo(favorecidoDados, 18);
        operacaoValor(r, finalidade());
        r.at(68).num(chaveAparada(), 15);
        datasNome(r, favorecido());
        r.at(125).nome(item(u"ENDERECO_FORNECEDOR"_s), 30)
         .at(155).nome(item(u"CIDADE_FORNECEDOR"_s), 15)
         .at(170).nome(item(u"UF_FORNECEDOR"_s), 2)
         .at(172).num(cepPrefixo(), 5);
        // Either branch fills columns 177-219 (20 + 20 + 3, or 43 blanks), so the fields from 220
        // on keep their place.
        if (comConta) {
            r.at(177).brancos(20)
             .at(197).alfaPrim(nomeBanco, 20)
             .at(217).lit(u"000"_s);
        } else {
            r.at(177).brancos(43);
        }
        r.at(220).nome(item(u"NUMERO_TITULO"_s), 15)
         .at(235).lit(u"14"_s)
         .at(237).brancos(11)
         .at(248).zeros(11)
         .at(259).lit(u"01"_s);
        if (comConta) r.at(261).lit(u"0"_s).at(262).brancos(1);
        else r.at(261).brancos(2);
        r.at(263).campo(numeroControle(favorecidoDados), 18)
         .at(281).alfa(codigoPessoa(), 2)
         .at(283).digitos(item(u"CNPJ_FAVORECIDO"_s), 14);
        // Both branches fill the 18 columns 297-314; a width changed in one has to keep that sum.
        if (comConta) {
            r.at(297).brancos(10)
             .at(307).num(cepPrefixo(), 5)
             .at(312).brancos(1)
             .at(313).nome(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1)
             .at(314).nome(digitoConta314, 1);
        } else {
            r.at(297).brancos(18);
        }
        return r;
    }

    // Modalities "02" (DOC/TED) and "03" (order of credit).
    Registro credito02ou03(bool ordemCredito)
    {
        // contaFavorecida is not used here: the account is padded to ten digits whatever the
        // length of its check digit, which is written on its own at column 314.
        const QString favorecidoDados = primeirosZeros(item(u"CODIGO_BANCO_FORNECEDOR"_s), 4) +
                                        primeirosZeros(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 4) +
                                        primeirosZeros(item(u"CONTA_CORRENTE"_s), 10);
        Registro r = inicio("2");
        r.at(13).brancos(20)
         .at(33).campo(favorecidoDados, 18);
        operacaoValor(r, ordemCredito ? u"0"_s : finalidade());
        r.at(68).num(chaveAparada(), 15);
        datasNome(r, favorecido());
        r.at(125).brancos(95);
        // Both branches run from column 220 to 313, leaving 314 for the check digit they share.
        if (ordemCredito) {
            // Bank 409 takes the code 77445 at column 237 and other banks 77500. For TIPO "D"
            // items validaItem already logs a bank other than 409.
            const bool unibanco = numeroOuZero(item(u"CODIGO_BANCO_FORNECEDOR"_s)) == 409;
            r.at(220).numPrim(SomenteDigitos(fw::RemoveAcentos(item(u"NUMERO_TITULO_BANCO"_s))), 15)
             .at(235).lit(u"14"_s)
             .at(237).alfa(unibanco ? u"77445"_s : u"77500"_s, 5)
             .at(242).num(ddmmaa(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s)), 6)
             .at(248).zeros(11)
             .at(259).lit(u"01"_s)
             .at(261).brancos(2)
             .at(263).campo(numeroControle(favorecidoDados), 18)
             .at(281).numPrim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 20)
             .at(301).brancos(13);
        } else {
            static const std::pair<const char*, const char*> codigos[] = {
                {"1", "00610"}, {"2", "00636"}, {"3", "00617"}, {"4", "00606"}};
            // Stays empty when the purpose is none of the four in the table; purpose "2", for
            // example, gives "00636" for columns 307-311.
            QString codigo;
            for (const auto& [finalidadeDoc, valor] : codigos)
                if (rtl::Trim(item(u"FINALIDADE_DOC"_s)) == QLatin1String(finalidadeDoc))
                    codigo = QString::fromLatin1(valor);
            r.at(220).nome(item(u"NUMERO_TITULO"_s), 15)
             .at(235).lit(u"14"_s)
             .at(237).brancos(11)
             .at(248).zeros(11)
             .at(259).lit(u"01"_s)
             .at(261).lit(u"0"_s)
             .at(262).brancos(1)
             .at(263).campo(numeroControle(favorecidoDados), 18)
             .at(281).alfa(codigoPessoa(), 2)
             .at(283).digitos(item(u"CNPJ_FAVORECIDO"_s), 14)
             .at(297).brancos(10)
             .at(307).alfa(codigo, 5)
             .at(312).brancos(2);
        }
        r.at(314).nome(item(u"DIGITO_CONTA_CORRENTE"_s), 1);
        return r;
    }

    // Modalities "05" and "06": taxes with the taxpayer and the tax codes.
    Registro tributo05ou06(bool receitaBruta)
    {
        // Positions 33-50: the revenue and the tax's share of it in
        // hundredths of a percent ("05"), or the tax reference ("06").
        QString receita, percentual, referencia;
        if (receitaBruta) {
            const rtl::Currency bruta = itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s);
            receita = valorTexto(bruta);
            // An amount of 1,000.00 on a revenue of 200,000.00 is 0.50 percent, written "00050".
            percentual = CompletaZerosEsquerda(QString::number(PercentualReceita(valores_.valor, bruta).toLongLong()), 5);
        } else {
            referencia = primeirosZeros(item(u"NUMERO_REFERENCIA_TRIBUTO"_s), 17);
        }
        // Modality "05" keeps this "2" without looking at the item's taxpayer type.
        QString contribuinte = u"2"_s;
        if (!receitaBruta) {
            const int tipo = numeroOuZero(item(u"TIPO_CONTRIBUINTE"_s));
            // Stored and written codes are crossed: 1 becomes "2" and 2 becomes "1". A blank or
            // any other type gives "0".
            contribuinte = tipo == 1 ? u"2"_s : tipo == 2 ? u"1"_s : u"0"_s;
        }

        Registro r = inicio("2");
        r.at(13).brancos(20);
        // Both forms fill the 18 columns 33-50, as 13 + 5 or as 17 + 1.
        if (receitaBruta) r.at(33).campo(receita, 13).at(46).campo(percentual, 5);
        else r.at(33).campo(referencia, 17).at(50).brancos(1);
        operacaoValor(r, finalidade());
        r.at(68).lit(contribuinte)
         .at(69).digitos(item(u"ID_CONTRIBUINTE"_s), 14);
        datasNome(r, item(u"NOME_CONTRIBUINTE"_s));
        // The amount of columns 55-67 is written again at 137. MULTA and VALOR_MORA follow as
        // stored, not as the summed increases in valores_.
        r.at(125).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 4)
         .at(129).numPrim(item(u"EXERCICIO"_s), 8)
         .at(137).campo(valorTexto(valores_.valor), 13)
         .at(150).valor(itemValor(u"MULTA"_s), 13)
         .at(163).valor(itemValor(u"VALOR_MORA"_s), 13)
         .at(176).brancos(59)
         .at(235).lit(u"14"_s)
         .at(237).lit(u"1"_s);
        // Columns 238-247 in either case; only the tax with a reference carries its due date, with
        // a four-digit year, such as "20240305".
        if (receitaBruta) {
            r.at(238).brancos(10);
        } else {
            r.at(238).brancos(2)
             .at(240).num(rtl::FormatDateTime(u"yyyymmdd"_s, itemData(u"DATA_VENCIMENTO_ORIGINAL"_s)), 8);
        }
        // The 18 digits of the favoured data: the record's own positions
        // 33-50 (a tax reference ends with "0" in place of its blank).
        const QString dados = receitaBruta ? receita + percentual : referencia + u'0';
        // The item's key goes here because columns 68-82, where the credits have it, hold the
        // taxpayer's type and number.
        r.at(248).numPrim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 11)
         .at(259).lit(u"01"_s)
         .at(261).brancos(2)
         .at(263).campo(numeroControle(dados), 18)
         .at(281).brancos(34);
        return r;
    }

    // Modality "07": a tax with its document type, gross, reductions and increases.
    Registro tributo07()
    {
        // Columns 33-50 stay blank in this record, so the control number is given 18 zeros as
        // favoured data and comes down to amount times operation: 9700 and 5 give 48500,
        // zero-filled to 18.
        Registro r = inicio("2");
        r.at(13).brancos(38);
        operacaoValor(r, finalidade());
        r.at(68).numPrim(item(u"TIPO_DOCUMENTO"_s), 1)
         .at(69).digitos(item(u"ID_CONTRIBUINTE"_s), 14);
        datasNome(r, item(u"NOME_CONTRIBUINTE"_s));
        // Gross, reductions and increases explain the amount at column 55: 100.00, 2.00 and 5.00
        // go with 97.00.
        r.at(125).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 4)
         .at(129).numPrim(item(u"EXERCICIO"_s), 6)
         .at(135).valor(itemValor(u"VALOR_BRUTO"_s), 13)
         .at(148).valor(valores_.reducoes, 13)
         .at(161).valor(valores_.acrescimos, 13)
         .at(174).brancos(61)
         .at(235).lit(u"14"_s)
         .at(237).lit(u"2"_s)
         .at(238).brancos(10)
         .at(248).numPrim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 11)
         .at(259).lit(u"01"_s)
         .at(261).brancos(2)
         .at(263).campo(numeroControle(QString(18, u'0')), 18)
         .at(281).brancos(34);
        return r;
    }

    // Modality "31": a boleto by its bar code.
    Registro boleto31()
    {
        const QString banco = item(u"CODIGO_BANCO_FORNECEDOR"_s);
        Registro r = inicio("2");
        // Only the bank fills columns 33-50 here. The control number still needs 18 digits, so
        // bank "001" enters it as "0001" followed by fourteen zeros.
        r.at(13).brancos(20)
         .at(33).num(banco, 4)
         .at(37).brancos(14);
        operacaoValor(r, finalidade());
        r.at(68).num(chaveAparada(), 15);
        datasNome(r, favorecido());
        // Columns 125-168 hold the 44 positions of a boleto's bar code in their own order: bank,
        // currency "9", check digit, due factor, value and free field (3 + 1 + 1 + 4 + 10 + 25).
        r.at(125).num(banco, 3)
         .at(128).lit(u"9"_s)
         .at(129).numPrim(item(u"DIGITO_CODIGO_BARRA"_s), 1)
         .at(130).num(item(u"FATOR_VENCIMENTO"_s), 4)
         .at(134).valor(itemValor(u"VALOR_DOCUMENTO"_s), 10)
         .at(144).alfa(rtl::UpperCase(fw::RemoveAcentos(item(u"CAMPO_LIVRE"_s))), 25)
         .at(169).brancos(28)
         .at(197).alfaPrim(item(u"NOSSO_NUMERO"_s), 20)
         .at(217).brancos(3)
         .at(220).nomeLimpo(item(u"NUMERO_TITULO"_s), 15)
         .at(235).lit(u"14"_s)
         .at(237).brancos(5)
         .at(242).num(ddmmaa(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s)), 6)
         .at(248).zeros(11)
         .at(259).lit(u"01"_s)
         .at(261).brancos(2)
         .at(263).campo(numeroControle(CompletaZerosEsquerda(banco, 4) + QString(14, u'0')), 18)
         .at(281).numPrim(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5)
         .at(286).numPrim(item(u"CONTA_CORRENTE"_s), 15)
         .at(301).brancos(14);
        return r;
    }

    // Modality "30": a boleto, type "1".
    Registro boleto30() const
    {
        Registro r = inicio("1");
        // The paying account that inicio wrote at column 2 is repeated at 13 and at 24. This
        // record has no control number, so building it needs no database query. The slip's own
        // value goes at column 90 and the amount to pay at 142.
        r.at(13).numPrim(parametro(u"CODIGO_AGENCIA"_s), 4)
         .at(17).numPrim(parametro(u"NUMERO_CONTA"_s), 6)
         .at(23).numPrim(parametro(u"DIGITO_CONTA"_s), 1)
         .at(24).numPrim(parametro(u"CODIGO_AGENCIA"_s), 4)
         .at(28).numPrim(parametro(u"NUMERO_CONTA"_s), 6)
         .at(34).numPrim(parametro(u"DIGITO_CONTA"_s), 1)
         .at(35).lit(u"01"_s)
         .at(37).brancos(7)
         .at(44).num(chaveAparada(), 25)
         .at(69).lit(u"14"_s)
         .at(71).lit(u"01"_s)
         .at(73).numPrim(item(u"NOSSO_NUMERO"_s), 11)
         .at(84).num(ddmmaa(dataPagamento()), 6)
         .at(90).numPrim(ValorCentavos(itemValor(u"VALOR_DOCUMENTO"_s), 13), 13)
         .at(103).valor(itemValor(u"VALOR_MORA"_s), 13)
         .at(116).zeros(13)
         .at(129).valor(valores_.reducoes, 13)
         .at(142).campo(valorTexto(valores_.valor), 13)
         .at(155).valor(valores_.acrescimos, 13)
         .at(168).brancos(147);
        return r;
    }

    Registro trailer() const
    {
        Registro r(320);
        // QTD_PAGAMENTOS comes from the query's current row, so the query must stand on an item.
        // sequencia_ already counts this line: with three items the header is 1, the details 2 to
        // 4, and 5 is written both at column 21 and at 315.
        r.at(1).lit(u"9"_s)
         .at(2).numPrim(item(u"QTD_PAGAMENTOS"_s), 6)
         .at(8).valor(totalGerado(), 13)
         .at(21).contador(sequencia_, 6)
         .at(27).brancos(288)
         .at(315).contador(sequencia_, 6);
        return r;
    }

    // The record of the current item's modality; false when it has none.
    bool gravaDetalhe()
    {
        // A new modality needs a branch here and an entry in kModalidades; with the branch alone,
        // validaItem would log its items as not accepted.
        const QString m = modalidade();
        std::optional<Registro> r;
        if (m == u"01") r = credito01ou04(true);
        else if (m == u"04") r = credito01ou04(false);
        else if (m == u"02") r = credito02ou03(false);
        else if (m == u"03") r = credito02ou03(true);
        else if (m == u"05") r = tributo05ou06(true);
        else if (m == u"06") r = tributo05ou06(false);
        else if (m == u"07") r = tributo07();
        else if (m == u"31") r = boleto31();
        else if (m == u"30") r = boleto30();
        if (!r) return false;
        r->at(315).contador(sequencia_, 6);
        gravaLinha(*r);
        return true;
    }

    void escreveRegistros() override
    {
        gravaLinha(cabecalho());
        EstadoRemessa& estado = Estado();
        // Counts only the header and the trailer, so it ends at 2 whatever the number of items.
        senha().QtdeRegistrosControle = 1;
        sequencia_ = 1;
        controle_.clear();
        // Counts the header, each item and the trailer: three items give 5.
        estado.QtdeDetalhes = 1;
        senha().QtdeRegistros = 0;
        defineTotalPagar(0);

        db::Query& q = itens();
        for (q.First(); !q.Eof(); q.Next()) {
            ++sequencia_;
            senha().QtdeRegistros += 1;
            // Must come before gravaDetalhe, whose builders take their amounts from valores_.
            valores_ = valores();
            somaTotalPagar(valores_.valor);
            // The total to pay takes in each item, but the generated total, which the trailer
            // prints, only those whose line was written.
            if (gravaDetalhe()) somaTotalGerado(valores_.valor);
            estado.QtdeDetalhes += 1;
        }
        // Puts the query back on an item after the loop has run to the end, for the trailer's
        // QTD_PAGAMENTOS.
        q.Last();
        ++sequencia_;
        estado.QtdeDetalhes += 1;
        senha().QtdeRegistrosControle += 1;
        gravaLinha(trailer());
    }

private:
    // Number of the line being written, header included; it ends up in columns 315-320.
    int sequencia_ = 0;
    Valores valores_;                // of the item being written
    QString controle_;               // the database's last answer
};

}  // namespace

void GeraPagamentoEletronicoUnibanco(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer is a temporary object, so its counters and amounts last for one run only.
    EscritorUnibanco(ctx, janela, senha).Executa();
}

}  // namespace pagfor
