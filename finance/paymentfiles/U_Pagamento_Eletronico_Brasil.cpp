/*
 * Builds Banco do Brasil's payment file in 240-column records, with EscritorFebraban240 supplying
 * the shared parts of each record. validaItem checks that modality, service and bank data fit
 * together, and registrosItem then has one branch per group of modalities: credits, boletos, bills
 * and tributes. The due date held as text is central to boletos: a slip of value 0 needs it to
 * form the bar code. codigoBarrasCompleto and codigoBarras apply that same condition, the first to
 * refuse the item and the second to throw, so they have to change together.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Brasil.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "framework/Rotinas.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QStringList kCredito = {"01", "02", "03", "04", "05", "10"};
const QStringList kBoleto = {"30", "31"};
const QStringList kTributo = {"16", "17", "18", "21", "22", "23", "24"};

class EscritorBrasil : public EscritorFebraban240 {
public:
    EscritorBrasil(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorFebraban240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

private:
    QString codigoBanco() const override { return u"001"_s; }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = item(u"MODALIDADE_PAGAMENTO"_s);
        const QString servico = item(u"FINALIDADE_DOC"_s);
        checaTituloLiquidado();
        // These pairings of modality and service are tested for items of TIPO "D" only; every
        // check after this block runs for all types.
        if (item(u"TIPO"_s) == u"D") {
            if (m == u"04" && servico != u"30")
                logItem(u"Modalidade (cartão salário) deve ser utilizada apenas com o seviço (pagamento de salários)!"_s);
            if (m == u"05" && servico == u"20")
                logItem(u"Modalidade (credito em conta poupança) não deve ser utilizada com o seviço (pagamento de fornecedor)!"_s);
            // A boleto with a service other than "98" gets this message alone. The blank
            // CAMPO_LIVRE is looked at only once the service is right, so the two messages never
            // appear together.
            if (kBoleto.contains(m) && servico != u"98")
                logItem(u"Modalidade (pagamento título BB/Outros) deve ser utilizada com o seviço (pagamento diversos)!"_s);
            if (kBoleto.contains(m) && servico == u"98" && emBranco(item(u"CAMPO_LIVRE"_s)))
                logItem(u"Na Modalidade (pagamento título BB/Outros) deve ser informado os dados do Boleto (Campo Livre)!"_s);
        }
        checaModalidadeEmBranco();

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        // Lists the same groups that registrosItem has branches for. A modality added to one and
        // not the other would be refused, or pass and write nothing.
        if (!emBranco(m) && !kCredito.contains(m) && !kBoleto.contains(m) && m != u"11" && !kTributo.contains(m))
            recusaModalidade();
        const ValoresItem v = valoresSomaSimples();
        // The fourth amount is the title value worked back from the payment, for boletos only:
        // 10.00 paid with 15.00 of surcharges gives -5.00, though neither part is negative.
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos,
                                  kBoleto.contains(m) ? v.valor - v.acrescimos + v.descontos : rtl::Currency(),
                                  itemValor(u"VALOR_DOCUMENTO"_s), itemValor(u"ABATIMENTO"_s),
                                  itemValor(u"VALOR_MORA"_s), itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_OUTRAS_ENTIDADES"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s)});
        checaReceitaBruta18();
        if (kBoleto.contains(m) && !codigoBarrasCompleto()) recusaCodigoBarras();
        // The favoured account of segment A ("02" and "10" are drawn, not
        // credited) and the bank that opens a boleto's bar code.
        if (kCredito.contains(m) && m != u"02" && m != u"10") {
            exigeBancoFornecedor();
            exigeAgenciaConta();
        }
        if (kBoleto.contains(m)) exigeBancoFornecedor();
    }

    // A boleto whose code can be written: a due date to build it from, or
    // a check digit as read, and 44 positions (a short code would be
    // zero-filled into another code).
    bool codigoBarrasCompleto() const
    {
        // Stays 0 when the slip has a value, and codigoBarras passes the same 0 in that case, so
        // the length tested here is that of the code later written.
        rtl::TDateTime vencimento = 0;
        if (itemValor(u"VALOR_DOCUMENTO"_s) == rtl::Currency()) {
            if (!DataDeTexto(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), vencimento)) return false;
        } else if (emBranco(item(u"DIGITO_CODIGO_BARRA"_s))) {
            return false;
        }
        return codigoBarrasBoleto(vencimento).size() >= 44;
    }

    // ------------------------------------------------------------ records
    // The agreement: its first 9 characters zero-filled, then the product.
    QString convenio() const
    {
        // Always 13 characters: "123456" is filled to "000123456" and becomes "0001234560126".
        // Cutting to 9 first keeps a longer agreement from pushing the last four out of place.
        return CompletaZerosEsquerda(Primeiros(parametro(u"CODIGO_CONVENIO_PAGAMENTO"_s), 9), 9) +
               u"0126"_s;
    }
    // The company-use key: the item's key alone, as a name.
    QString chave() const { return CampoNome(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s), 20); }
    // The text is filled and not parsed, so a blank due date becomes eight zeros.
    QString vencimento() const { return CompletaZerosEsquerda(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), 8); }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivo(convenio(), u"BANCO DO BRASIL"_s, u"030"_s,
                                            u"00000"_s);
        // These three pieces close the record: 54 columns from 172, 3 from 226 and 12 from 229 end
        // at 240.
        r.at(172).brancos(54)
         .at(226).lit(u"000"_s)
         .at(229).brancos(12);
        return r;
    }

    Registro cabecalhoLote() override
    {
        // The version is 020 for every batch, whatever its modality, and the agreement is the same
        // text as in the file header.
        Registro r = inicioCabecalhoLote(u"020"_s, convenio());
        r.at(223).brancos(18);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kCredito.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kBoleto.contains(m)) {
            // The last argument is the bank's title number, cut and then padded to exactly 20
            // positions.
            gravaSegmento(segmentoJ(CompletaZerosEsquerda(codigoBarras(), 44), vencimento(), chave(),
                                    CompletaEspacosDireita(Primeiros(item(u"NOSSO_NUMERO"_s), 20), 20)));
            gravaSegmentoSeguinte([this] {
                // The bank code of this record comes from the CODIGO_BANCO parameter, filled to
                // three digits, and not from codigoBanco() as in the other segments.
                Registro r = inicioSegmentoJ52(CompletaZerosEsquerda(parametro(u"CODIGO_BANCO"_s), 3),
                                               u"00"_s);
                fimJ52Sacador(r);
                return r;
            });
        } else if (m == u"11") {
            // The due date is the item's text, but the date paid is that of the payment as a
            // whole.
            gravaSegmento(segmentoO(codigoBanco(), chave(), vencimento(), DataDDMMAAAA(dataPagamento()), valores_.valor));
            // Segment W follows only when the bill is marked as FGTS, and must come after its
            // segment O.
            if (item(u"PAGAMENTO_FGTS"_s) == u"1")
                gravaSegmentoSeguinte([this] { return segmentoW(codigoBanco()); });
        } else if (kTributo.contains(m)) {
            FormaN forma;
            // Both settings go to segmentoN with the key and ask for the revenue code and the
            // reference in numeric form.
            forma.receitaNumerica = true;
            forma.referenciaNumerica = true;
            gravaSegmento(segmentoN(chave(), forma));
        }
    }

    // Built from the due date held as text when the slip's value is 0.
    QString codigoBarras() const
    {
        // A slip with a value keeps 0 here and its due date is not read, so a bad date text stops
        // only slips of value 0.
        rtl::TDateTime data = 0;
        if (itemValor(u"VALOR_DOCUMENTO"_s) == rtl::Currency() &&
            !DataDeTexto(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s), data))
            throw rtl::EConvertError(u"'%1' não é uma data válida"_s
                                         .arg(item(u"DATA_VENCIMENTO_SEM_FORMATO"_s)));
        return codigoBarrasBoleto(data);
    }

    // The clearing house: none within the bank or for salary and savings
    // credits; else the item's, TED ("018") only from 5000.00 on.
    QString camara() const
    {
        const QString m = item(u"MODALIDADE_PAGAMENTO"_s);
        // Tested before anything else, so a payment within the bank gets 000 even when the item
        // holds a clearing code. "1" and "001" both match.
        if (rtl::StrToIntDef(rtl::Trim(item(u"CODIGO_BANCO_FORNECEDOR"_s)), 0) == 1) return u"000"_s;
        if (m == u"02" || m == u"04" || m == u"05") return u"000"_s;
        const QString codigo = item(u"CODIGO_COMPENSACAO"_s);
        // Any code but 018 is kept as the item has it, cut or filled to three positions: "7"
        // becomes "007" and a blank one "000".
        if (codigo != u"018")
            return fw::RemoveAcentos(CompletaZerosEsquerda(rtl::UpperCase(Primeiros(codigo, 3)), 3));
        // The limit is 5000.00 and is included. Either amount reaching it is enough: a document of
        // 4999.99 paid at 5000.00 goes as 018, while 4999.99 in both goes as 700.
        const rtl::Currency limite = rtl::Currency::fromCents(500000);
        return itemValor(u"VALOR_DOCUMENTO"_s) >= limite || itemValor(u"VALOR_BRUTO"_s) >= limite
                   ? u"018"_s
                   : u"700"_s;
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const QString digitoConta = rtl::Trim(item(u"DIGITO_CONTA_CORRENTE"_s));
        Registro r = inicioSegmento(codigoBanco());
        r.at(14).lit(u"A"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).campo(camara(), 3);
        // "10" has no account to credit, so the 23 columns of bank, agency and account are blank.
        if (m == u"10") {
            r.at(21).brancos(23);
        } else {
            r.at(21).num(item(u"CODIGO_BANCO_FORNECEDOR"_s), 3)
             .at(24).num(item(u"CODIGO_AGENCIA_FORNECEDOR"_s), 5);
            // An "03" never shows the agency digit, even when the item has one.
            if (m == u"03") r.at(29).brancos(1);
            else r.at(29).alfaPrim(item(u"DIGITO_AGENCIA_FORNECEDOR"_s), 1);
            // The account digit is spread over two columns: "12" puts "1" at 42 and "2" at 43,
            // while "X" fills 42 and leaves nothing for 43.
            r.at(30).num(item(u"CONTA_CORRENTE"_s), 12)
             .at(42).alfaPrim(rtl::Copy(digitoConta, 1, 1), 1)
             .at(43).alfaPrim(rtl::Copy(digitoConta, 2, 1), 1);
        }
        // The item's key is written here trimmed and as it stands; the segments of boletos, bills
        // and tributes take it from chave() instead.
        r.at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).alfa(rtl::Trim(item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s)), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(u"BRL"_s)
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).brancos(52)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        Registro r = inicioSegmentoB(codigoBanco());
        enderecoFavorecido(r);
        valoresTituloB(r);
        // Blank to the end of the record, from 211 to 240, after the address and title values
        // filled in by the two calls above.
        r.at(211).brancos(30);
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(codigoBanco());
        // Only a boleto batch has six zeros at 60; others are blank there. Both branches end at
        // column 230, where the closing blanks take over.
        if (kBoleto.contains(modalidadeLote()))
            r.at(60).lit(u"000000"_s).at(66).brancos(165);
        else
            r.at(60).brancos(171);
        r.at(231).brancos(10);
        return r;
    }

    Registro trailerArquivo() override { return trailerArquivoCnab(codigoBanco(), ContasTrailer::Zeros); }
};

}  // namespace

void GeraPagamentoEletronicoBrasil(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                   TF_Enviar_Pagamento_Banco_Senha* senha)
{
    // One writer per call; it is gone when Executa returns or throws.
    EscritorBrasil(ctx, janela, senha).Executa();
}

}  // namespace pagfor
