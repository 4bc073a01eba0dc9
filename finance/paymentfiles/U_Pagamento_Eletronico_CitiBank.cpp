/*
 * Writes a payment to the bank as a flat list of records. GeraPagamentoEletronicoCitiBank sets up
 * EscritorCitiBank with its policy and calls the inherited Executa; validaItem checks an item, and
 * escreveRegistros walks the items, writes a PAY record for each and closes with TRL. The trailer
 * reads the total summed during that walk and a count held on the item row, so it must come last
 * and needs the cursor on a row.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_CitiBank.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/U_Remessa.h"
#include "db/Query.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

// The two fields named as numeric are ones that pay writes into numeric columns. The width is that
// of a PAY record; the trailer, at 100 columns, is shorter.
PoliticaRemessa politicaCitiBank()
{
    PoliticaRemessa p;
    p.camposNumericos = {"TIPO_DOCUMENTO", "CODIGO_FILIAL"};
    p.tagPrograma = u"/*PRG #7977*/"_s;
    p.larguraRegistro = 600;
    p.checaCnpjCpf = true;
    p.guardaValorTotal = true;
    return p;
}

class EscritorCitiBank : public EscritorRemessa {
public:
    EscritorCitiBank(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorRemessa(ctx, janela, senha, politicaCitiBank())
    {
    }

protected:
    // The amount a PAY record carries: the gross less the increases plus
    // the reductions (a transfer: the gross).
    rtl::Currency valorItem() const
    {
        // With a gross of 1000, increases of 50 and reductions of 20 the record carries 970.
        // validaItem asks for the adjustments with the same discount rule, so the amount checked
        // is the amount written.
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        return itemValor(u"VALOR_BRUTO"_s) - a.acrescimos() + a.reducoes();
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        // These checks apply to items of type "D" only; the modality and the amounts below are
        // checked for every type.
        if (item(u"TIPO"_s) == u"D") {
            checaTituloLiquidado();
            checaCnpjCpf();
            if (item(u"MODALIDADE_PAGAMENTO"_s) == u"073" && item(u"CODIGO_FILIAL"_s).isEmpty())
                logItem(u"Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"_s);
        }
        checaModalidadeEmBranco();
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        // The net amount is tested along with its parts because it can be negative when they are
        // not: a gross of 100 with increases of 120 and no reductions gives -20.
        checaValoresNaoNegativos({valorItem(), a.acrescimos(), a.reducoes(), itemValor(u"VALOR_BRUTO"_s)});
    }

    // ------------------------------------------------------------ records
    Registro pay(rtl::Currency valor) const
    {
        // A favoured party at Citibank itself is paid to the account of
        // positions 434-445, not through another bank.
        const bool citibank = item(u"CODIGO_BANCO_FORNECEDOR"_s) == u"745";
        // Goes to one of two places, and the other is filled with zeros. For another bank, account
        // 12345 is written as 000000000012345 at 324, with zeros at 434 and "00" at 444. For bank
        // 745 the bank, agency and account at 313 to 338 are zeros, 434 holds 0000012345 and 444
        // holds "01".
        const QString conta = item(u"CONTA_CORRENTE"_s);
        Registro r(600);
        // The payment date at 17 has a two-digit year, so 5 March 2024 is written as 240305. The
        // last field, 102 blanks from 499, brings the record to exactly 600 columns.
        r.at(1).lit(u"PAY"_s)
         .at(4).lit(u"076"_s)
         .at(7).numPrim(parametro(u"NUMERO_CONTA"_s), 10)
         .at(17).num(rtl::FormatDateTime(u"yymmdd"_s, dataPagamento()), 6)
         .at(23).numPrim(item(u"CODIGO_COMPENSACAO"_s), 3)
         .at(26).num(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 15)
         .at(41).contador(sequencia_, 8)
         .at(49).digitos(item(u"CNPJ_FAVORECIDO"_s), 14)
         .at(63).lit(u"BRL"_s)
         .at(66).brancos(10)
         .at(76).valor(valor, 15)
         .at(91).zeros(6)
         .at(97).brancos(60)
         .at(157).zeros(6)
         .at(163).num(rtl::Trim(item(u"TIPO_DOCUMENTO"_s)), 2)
         .at(165).lit(u"01"_s)
         .at(167).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 80)
         .at(247).nome(item(u"ENDERECO_FORNECEDOR"_s), 30)
         .at(277).nome(item(u"CIDADE_FORNECEDOR"_s), 15)
         .at(292).nome(item(u"UF_FORNECEDOR"_s), 2)
         .at(294).num(fw::FormataNumero8(item(u"CEP_FORNECEDOR"_s)), 8)
         .at(302).zeros(11)
         .at(313).campo(citibank ? u"000"_s
                                 : CompletaZerosEsquerda(Primeiros(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3), 3),
                        3)
         .at(316).campo(citibank ? u"0000"_s
                                 : CompletaZerosEsquerda(Primeiros(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 4), 4),
                        4)
         .at(320).brancos(4)
         .at(324).campo(citibank ? QString(15, u'0') : CompletaZerosEsquerda(Primeiros(conta, 15), 15), 15)
         .at(339).brancos(1)
         .at(340).lit(u"01"_s)
         .at(342).brancos(47)
         .at(389).zeros(45)
         .at(434).campo(citibank ? CompletaZerosEsquerda(Primeiros(conta, 10), 10) : QString(10, u'0'), 10)
         .at(444).lit(citibank ? u"01"_s : u"00"_s)
         .at(446).numPrim(item(u"CODIGO_FILIAL"_s), 3)
         // The digitable line as the slip prints it carries dots and blanks;
         // the field holds its digits.
         .at(449).digitos(item(u"LINHA_DIGITAVEL_BOLETO"_s), 50)
         .at(499).brancos(102);
        return r;
    }

    Registro trl() const
    {
        // Repeated on every item row, so the cursor must stand on one when this is called. The
        // count fills both 4 and 49.
        const QString quantidade = item(u"QTD_PAGAMENTOS"_s);
        Registro r(100);
        r.at(1).lit(u"TRL"_s)
         .at(4).numPrim(quantidade, 15)
         .at(19).valor(totalGerado(), 15)
         .at(34).zeros(15)
         .at(49).numPrim(quantidade, 15)
         .at(64).brancos(37);
        return r;
    }

    void escreveRegistros() override
    {
        EstadoRemessa& estado = Estado();
        // Raised before each record is written, so the first PAY record carries 2.
        sequencia_ = 1;
        // Counters outside this object are set back too, since they would otherwise go on from the
        // values an earlier run left in them.
        estado.QtdeDetalhes = 0;
        senha().QtdeRegistros = 0;
        senha().QtdeRegistrosControle = 0;

        db::Query& q = itens();
        q.First();
        defineTotalPagar(valorTotalItens());
        for (; !q.Eof(); q.Next()) {
            ++sequencia_;
            senha().QtdeRegistros += 1;
            const rtl::Currency valor = valorItem();
            // The trailer's total is the items' gross, as the bank reads it;
            // a PAY record carries the amount paid.
            somaTotalGerado(itemValor(u"VALOR_BRUTO"_s));
            gravaLinha(pay(valor));
            estado.QtdeDetalhes += 1;
        }
        // The loop leaves the cursor past the end; this puts it back on a row so that trl can read
        // the number of payments.
        q.Last();
        // The trailer counts as a detail here but as a control record in the window's counters.
        // Three items end with QtdeDetalhes at 4, QtdeRegistros at 3 and QtdeRegistrosControle at
        // 1.
        estado.QtdeDetalhes += 1;
        senha().QtdeRegistrosControle += 1;
        gravaLinha(trl());
    }

private:
    // Number of the latest PAY record, written at position 41; escreveRegistros restarts it.
    int sequencia_ = 0;
};

}  // namespace

void GeraPagamentoEletronicoCitiBank(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                     TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorCitiBank(ctx, janela, senha).Executa();
}

}  // namespace pagfor
