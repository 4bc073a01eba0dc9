/*
 * Builds a supplier-payment remittance for bank 356 on top of EscritorCnab240: boletos as segment
 * J, bills as O, tributes as N and the remaining modalities as A and B. validaItem tests an item's
 * data and amounts; registrosItem then computes the item's adjustments into ajustes_ and chooses
 * the segments by the batch's modality. The builders and valorLote read ajustes_ instead of
 * computing it again, so it has to be set before they run. Unlike the tribute-dependent trailers
 * of the Itaú writer, the batch trailer here has one form and needs no memory of what was written.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Real.h"

#include "finance/paymentfiles/Cnab240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QString kBanco = u"356"_s;
const QStringList kModalidadesJ = {"30", "31"};
const QStringList kModalidadesN = {"16", "17", "18", "19", "22", "23", "24", "25", "26", "27"};

// Unreadable or blank text gives 0, the same as a real "0"; a caller that must tell them apart
// passes ok. validaItem does so, while the headers make do with the 0.
int comoNumero(const QString& texto, bool* ok = nullptr)
{
    int n = 0;
    const bool lido = rtl::TryStrToInt(rtl::Trim(texto), n);
    if (ok) *ok = lido;
    return lido ? n : 0;
}

class EscritorReal : public EscritorCnab240 {
public:
    EscritorReal(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorCnab240(ctx, janela, senha, politica())
    {
    }

private:
    // Static because the constructor needs the result for the base class before this object's own
    // members exist.
    static PoliticaRemessa politica()
    {
        PoliticaRemessa p;
        p.camposNumericos = {"NUMERO_REFERENCIA_TRIBUTO"};
        p.checaCnpjCpf = true;
        p.guardaValorTotal = true;
        return p;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        checaTituloLiquidado();
        checaCnpjCpf();
        const QString modalidade = rtl::Trim(item(u"MODALIDADE_PAGAMENTO"_s));
        if (modalidade.isEmpty())
            logItem(u"Modalidade/Lançamento de pagamento inválida ou não preenchida!"_s);

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        // registrosItem sends any modality outside its lists to segments A and B, so no list can
        // serve as the test here. Being a number is the least that is asked; otherwise stray text
        // would be written as a credit.
        bool numerica = false;
        comoNumero(modalidade, &numerica);
        // "19" has no tribute part: its N record would be 120 characters.
        if (!modalidade.isEmpty() && (!numerica || item(u"MODALIDADE_PAGAMENTO"_s) == u"19"))
            recusaModalidade();
        // Kept in a local variable, since ajustes_ is filled only when the item is written. The
        // option must be the same one registrosItem passes, or the amounts tested here would not
        // be the amounts in the file.
        const AjustesTitulo a = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        checaValoresNaoNegativos({itemValor(u"VALOR_BRUTO"_s), valorPagamento(a), a.acrescimos(),
                                  a.reducoes(), itemValor(u"VALOR_DOCUMENTO"_s),
                                  itemValor(u"ABATIMENTO"_s), itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_MORA"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s)});
        checaReceitaBruta18();
        // Segment A's favoured account (a PIX goes by its key, an order or
        // cheque to be drawn needs no account), and the bank that opens a
        // boleto's bar code.
        const QString m = item(u"MODALIDADE_PAGAMENTO"_s);
        // Only numeric modalities get this far, so one already refused above as unreadable is not
        // also asked for a bank and an account.
        if (numerica && m != u"11" && !kModalidadesN.contains(m) &&
            m != u"02" && m != u"10" && m != u"45" && m != u"47") {
            exigeBancoFornecedor();
            if (!kModalidadesJ.contains(m)) exigeAgenciaConta();
        }
        // A boleto read from the slip without its check digit.
        if (kModalidadesJ.contains(item(u"MODALIDADE_PAGAMENTO"_s)) &&
            itemValor(u"VALOR_DOCUMENTO"_s) != rtl::Currency() &&
            emBranco(item(u"DIGITO_CODIGO_BARRA"_s)))
            recusaCodigoBarras();
    }

    // ------------------------------------------------------------ amounts
    rtl::Currency valorPagamento(const AjustesTitulo& a) const
    {
        // Used for every modality, credits included. A gross of 210.00 with surcharges of 12.00
        // and reductions of 2.00 gives 210 - 12 + 2 = 200.00.
        return itemValor(u"VALOR_BRUTO"_s) - a.acrescimos() + a.reducoes();
    }


    // Correct only once registrosItem has loaded ajustes_ for the same item; asked earlier, it
    // would mix this item's gross with the adjustments of the item before.
    rtl::Currency valorLote() const override { return valorPagamento(ajustes_); }

    // ------------------------------------------------------------ records
    // Positions 18-102 of the file and batch headers.
    void empresa(Registro& r) const
    {
        // Each part is cut and padded to its width before joining, so the parts keep their
        // columns: agency "123" and account "45678" give "0123" + "0045678" + "PG", that is
        // "01230045678PG", followed by blanks up to 20.
        const QString convenio = CompletaZerosEsquerda(Primeiros(parametro(u"CODIGO_AGENCIA"_s), 4), 4) +
                                 CompletaZerosEsquerda(Primeiros(parametro(u"NUMERO_CONTA"_s), 7), 7) +
                                 u"PG"_s;
        r.at(18).num(QString::number(comoNumero(parametro(u"TIPO_INSCRICAO_EMPRESA"_s))), 1)
         .at(19).digitos(parametro(u"CNPJ_EMPRESA"_s), 14)
         .at(33).alfa(convenio, 20);
        // Has to cover 53 to 72, between the agreement code that ends at 52 and the company's name
        // at 73.
        contaEmpresa(r);
        r.at(73).nome(parametro(u"RAZAO_SOCIAL_EMPRESA"_s), 30);
    }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivoCnab(kBanco);
        empresa(r);
        // empresa() ends at 102 and the fields from here run on to 240. The payment's own number
        // goes in at 158.
        r.at(103).alfa(u"ABN AMRO REAL S.A."_s, 30)
         .at(133).brancos(10)
         .at(143).lit(u"1"_s)
         .at(144).data(agora_)
         .at(152).hora(agora_)
         .at(158).num(pagamento(u"NUMERO_PAGAMENTO"_s), 6)
         .at(164).lit(u"040"_s)
         .at(167).lit(u"00000"_s)
         .at(172).brancos(20)
         .at(192).brancos(20)
         .at(212).brancos(29);
        return r;
    }

    Registro cabecalhoLote() override
    {
        // Batches of these modalities are marked with layout "010" and the others with "030": "17"
        // gives "010", a boleto batch "30" gives "030". The comparison is by number, so spaces
        // around the stored code do not change the result.
        static const QList<int> tributos = {11, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27};
        const QString m = modalidadeLote();
        Registro r = inicioCabecalhoLoteCnab(kBanco, lote(u"FINALIDADE_DOC"_s), m, tributos.contains(comoNumero(m)) ? u"010"_s : u"030"_s);
        empresa(r);
        enderecoEmpresaLote(r);
        r.at(223).brancos(8)
         .at(231).brancos(10);
        return r;
    }

    void registrosItem() override
    {
        // Must come first: every segment below, and valorPagamento(ajustes_), reads this member.
        // Moved further down, the records would carry the adjustments of the previous item.
        ajustes_ = ajustesDespesasOuMulta(DescontoDiario::AteOVencimento);
        const QString m = modalidadeLote();
        if (kModalidadesJ.contains(m)) {
            gravaSegmento(segmentoJ());
        } else if (m == u"11") {
            // This segment is laid out by the base class, so key, dates and amount are passed in
            // ready for their columns, the key cut to 20 characters and the due date padded to 8.
            gravaSegmento(segmentoO(kBanco, CampoNome(chave20(), 20),
                                    CompletaZerosEsquerda(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8),
                                    DataDDMMAAAA(dataPagamento()), valorPagamento(ajustes_)));
            if (item(u"PAGAMENTO_FGTS"_s) == u"1") gravaSegmentoSeguinte([this] { return segmentoW(kBanco); });
        } else if (kModalidadesN.contains(m)) {
            gravaSegmento(segmentoN());
        } else {
            // The branch for whatever the tests above did not take, which is why a new modality
            // needs a branch of its own unless it is a credit.
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        }
        // The running total takes the gross, while the segments above print valorPagamento().
        somaTotalGerado(itemValor(u"VALOR_BRUTO"_s));
    }

    Registro inicio(const QString& segmento) const
    {
        Registro r = inicioSegmento(kBanco);
        r.at(14).lit(segmento);
        return r;
    }

    // The company-use key: the item's key without its type letter.
    QString chave20() const { return Primeiros(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 20); }

    Registro segmentoA() const
    {
        Registro r = inicio(u"A"_s);
        r.at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).numPrim(item(u"CODIGO_COMPENSACAO"_s), 3);
        // Has to fill 21 to 43, as the name follows at 44.
        contaFavorecido(r);
        r.at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 20)
         .at(94).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(102).lit(u"BRL"_s)
         .at(105).zeros(15)
         .at(120).valor(valorPagamento(ajustes_), 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(40)
         .at(218).brancos(2)
         .at(220).brancos(10)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        // The amounts run from 151 in the order rebate, reductions, VALOR_MORA, MULTA, each 15
        // wide. The address before them must end at 127.
        Registro r = inicioSegmentoB(kBanco);
        enderecoFavorecido(r);
        r.at(128).zeros(8)
         .at(136).zeros(15)
         .at(151).valor(itemValor(u"ABATIMENTO"_s), 15)
         .at(166).valor(ajustes_.reducoes(), 15)
         .at(181).valor(itemValor(u"VALOR_MORA"_s), 15)
         .at(196).valor(itemValor(u"MULTA"_s), 15)
         .at(211).brancos(15)
         .at(226).lit(u"0"_s)
         .at(227).brancos(14);
        return r;
    }

    // The boleto's 44 characters: as read from the slip, or built from the
    // title (its due-date factor and check digit) when the slip's value is 0.
    QString codigoBarras() const
    {
        const QString bancoBoleto = item(u"CODIGO_BANCO_FORNECEDOR"_s);
        const QString campoLivre = item(u"CAMPO_LIVRE"_s);
        const rtl::Currency valorDocumento = itemValor(u"VALOR_DOCUMENTO"_s);
        // A value of 0 means the slip's code was not read, so the second form takes the title's
        // gross and original due date instead.
        const QString codigo =
            valorDocumento != rtl::Currency()
                ? CodigoBarrasInformado(bancoBoleto,
                                        CompletaZerosEsquerda(Primeiros(item(u"DIGITO_CODIGO_BARRA"_s), 1), 1),
                                        item(u"FATOR_VENCIMENTO"_s), valorDocumento, campoLivre)
                : CodigoBarrasCalculado(bancoBoleto, itemData(u"DATA_VENCIMENTO_ORIGINAL"_s),
                                        itemValor(u"VALOR_BRUTO"_s), campoLivre);
        // Letters may occur in the free field, hence the removal of accents and the capitals. A
        // code shorter than 44 gets zeros on the left, so the segment's later columns stay in
        // place.
        return CompletaZerosEsquerda(rtl::UpperCase(fw::RemoveAcentos(codigo)), 44);
    }

    Registro segmentoJ() const
    {
        Registro r = inicio(u"J"_s);
        r.at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).campo(codigoBarras(), 44)
         .at(62).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(92).num(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8)
         .at(100).valor(valorPagamento(ajustes_), 15)
         .at(115).valor(ajustes_.reducoes(), 15)
         .at(130).valor(ajustes_.acrescimos(), 15)
         .at(145).data(dataPagamento())
         .at(153).valor(itemValor(u"VALOR_DOCUMENTO"_s), 15)
         .at(168).zeros(15)
         .at(183).nome(chave20(), 20)
         .at(203).alfaPrim(item(u"NOSSO_NUMERO"_s), 20)
         .at(223).brancos(2)
         .at(225).brancos(6)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoN() const
    {
        // Columns 15 to 134 are common to all tributes, and the branch below adds what is special
        // to one from 135 on. Each branch has to end at 230, since the blanks at 231 close the
        // record.
        const QString m = modalidadeLote();
        const rtl::Currency valor = valorPagamento(ajustes_);
        Registro r = inicio(u"N"_s);
        r.at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).nome(chave20(), 20)
         .at(38).brancos(20)
         .at(58).nome(item(u"NOME_CONTRIBUINTE"_s), 30)
         .at(88).data(dataPagamento())
         .at(96).valor(valor, 15)
         .at(111).alfaPrim(item(u"CODIGO_RECEITA_TRIBUTO"_s), 6)
         .at(117).numPrim(item(u"TIPO_CONTRIBUINTE"_s), 2)
         .at(119).digitos(item(u"ID_CONTRIBUINTE"_s), 14)
         .at(133).alfaPrim(m, 2);
        if (m == u"17") {
            // Takes the surcharges as one sum, whereas the DARF and GARE calls below pass MULTA
            // and VALOR_MORA separately.
            tributoGps(r, valor, ajustes_.acrescimos());
        } else if (m == u"16") {
            r.at(135).numPrim(item(u"EXERCICIO"_s), 8)
             .at(143).numPrim(item(u"NUMERO_REFERENCIA_TRIBUTO"_s), 17);
            tributoDarf(r, valor, itemValor(u"MULTA"_s), itemValor(u"VALOR_MORA"_s),
                        item(u"DATA_VENCIMENTO_SEM_FORMATO"_s));
        } else if (m == u"18") {
            const rtl::Currency receita = itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s);
            r.at(135).numPrim(item(u"EXERCICIO"_s), 8);
            // The rate is worked out from the net payment, the same amount that is passed on after
            // it, and not from the gross.
            tributoDarfSimples(r, PercentualReceita(valor, receita), valor, itemValor(u"MULTA"_s),
                               itemValor(u"VALOR_MORA"_s));
        } else if (m == u"22" || m == u"23" || m == u"24") {
            // VALOR_MORA comes before MULTA here, the reverse of the two DARF calls. Both are
            // amounts of the same type, so the compiler would not notice a swap.
            tributoGare(r, item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), valor,
                        itemValor(u"VALOR_MORA"_s), itemValor(u"MULTA"_s));
        } else {   // "25", "26", "27": vehicle tax, licensing, insurance
            tributoVeiculo(r, item(u"NUMERO_PARCELA_NOTIFICACAO"_s),
                           m == u"26" ? u"1"_s : QString());
            // The vehicle part ends at 163, shorter than the others, and these 67 blanks bring the
            // record to 230.
            r.at(164).brancos(67);
        }
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerLote() override
    {
        // The totals come with the start of the record, which has to reach 59; no sum is kept in
        // this class.
        Registro r = inicioTrailerLote(kBanco);
        r.at(60).zeros(6)
         .at(66).brancos(165)
         .at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override
    {
        return trailerArquivoCnab(kBanco, ContasTrailer::Zeros);
    }

    AjustesTitulo ajustes_;   // of the item being written
};

}  // namespace

void GeraPagamentoEletronicoReal(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // The writer lives only for this call, so ajustes_ cannot carry over from one remittance to
    // the next.
    EscritorReal(ctx, janela, senha).Executa();
}

}  // namespace pagfor
