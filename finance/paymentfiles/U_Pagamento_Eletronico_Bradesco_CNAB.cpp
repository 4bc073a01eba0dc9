/*
 * Builds a payment file of 240-column records on top of EscritorFebraban240, supplying the checks,
 * headers, segments and trailers that are particular to bank 237. The modality decides nearly
 * everything: which checks apply, the layout version of the batch header and the chain of segments
 * written for an item. validaItem works from the item's own modality, while the record methods use
 * modalidadeLote(). temRegistro and registrosItem divide the modalities by the same lists, and the
 * two must agree for every accepted item to get its segments.
 */
#include "finance/paymentfiles/U_Pagamento_Eletronico_Bradesco_CNAB.h"

#include "finance/paymentfiles/Febraban240.h"
#include "finance/paymentfiles/FieldFormat.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

const QStringList kCredito = {"01", "02", "03", "41", "43", "44"};
// "47" is the QR code payment: segments B and J-52 take PIX_QRCODE for it and not for "45".
const QStringList kPix = {"45", "47"};
const QStringList kBoleto = {"30", "31"};
const QStringList kTributo = {"16", "17", "18", "21", "22", "23", "24"};
// TED and DOC to another bank: the agency digit is not required.
const QStringList kTed = {"03", "41", "43", "44"};

class EscritorBradescoCnab : public EscritorFebraban240 {
public:
    EscritorBradescoCnab(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela, TF_Enviar_Pagamento_Banco_Senha* senha)
        : EscritorFebraban240(ctx, janela, senha, PoliticaRemessa{})
    {
    }

private:
    QString codigoBanco() const override { return u"237"_s; }

    QString modalidade() const { return item(u"MODALIDADE_PAGAMENTO"_s); }
    bool bancoFornecedor237() const
    {
        // A blank or non-numeric bank becomes 0 and counts as another bank; "0237" counts as 237.
        return rtl::StrToIntDef(rtl::Trim(item(u"CODIGO_BANCO_FORNECEDOR"_s)), 0) == 237;
    }
    bool algumEmBranco(std::initializer_list<QString> campos) const
    {
        // Stops at the first blank field, so the caller logs one message however many are missing.
        for (const QString& campo : campos)
            if (emBranco(item(campo))) return true;
        return false;
    }

    // ------------------------------------------------------------ checks
    void validaItem() override
    {
        const QString m = modalidade();
        checaTituloLiquidado();
        checaModalidadeEmBranco();
        // Segment A writes the bank of a credit at Bradesco too, and a
        // boleto's bar code starts with it.
        static const QStringList comBanco = {"01", "03", "41", "43", "44", "30", "31"};
        checaBancoFornecedor(comBanco);
        // Account data is asked of a boleto only when its bank is 237; a slip of another bank
        // passes without it.
        if (m == u"31" && bancoFornecedor237() &&
            algumEmBranco({u"CODIGO_AGENCIA_FORNECEDOR"_s, u"DIGITO_AGENCIA_FORNECEDOR"_s, u"CONTA_CORRENTE"_s, u"DIGITO_CONTA_CORRENTE"_s}))
            logItem(u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s);
        checaAgencia02();
        static const QStringList comConta = {"01", "05"};
        checaAgenciaConta(comConta);
        if (kTed.contains(m) && algumEmBranco({u"CODIGO_AGENCIA_FORNECEDOR"_s, u"CONTA_CORRENTE"_s, u"DIGITO_CONTA_CORRENTE"_s}))
            logItem(u"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_s);
        checaCarteira31();
        if (m == u"31" && bancoFornecedor237() && emBranco(item(u"NOSSO_NUMERO"_s)))
            logItem(u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
        checaNumeroTitulo01();
        // When this is false the length test at the end is skipped, and codigoBarras() is not
        // called there.
        const bool codigoLido = checaLeituraCodigoBarras31();
        checaFatorVencimento31();

        // What no record of this layout carries, or what would break the file.
        checaFinalidadeDoc();
        if (!emBranco(m) && !temRegistro(m)) recusaModalidade();
        const ValoresItem v = valoresSomaSimples();
        // The derived title value is tested for boletos only; other forms pass a zero, which
        // cannot fail. It can be negative when its parts are not: a payment of 10.00 with 15.00 of
        // surcharges gives -5.00.
        checaValoresNaoNegativos({v.valor, v.acrescimos, v.descontos,
                                  kBoleto.contains(m) ? v.valor - v.acrescimos + v.descontos : rtl::Currency(),
                                  itemValor(u"VALOR_DOCUMENTO"_s), itemValor(u"ABATIMENTO"_s),
                                  itemValor(u"VALOR_MORA"_s), itemValor(u"MULTA"_s),
                                  itemValor(u"VALOR_OUTRAS_ENTIDADES"_s),
                                  itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s)});
        checaReceitaBruta18();
        // A code short of 44 would be zero-filled into another code, and a
        // missing check digit into a "0".
        if (kBoleto.contains(m) && codigoLido &&
            (codigoBarras().size() < 44 || (itemValor(u"VALOR_DOCUMENTO"_s) != rtl::Currency() &&
                                             emBranco(item(u"DIGITO_CODIGO_BARRA"_s)))))
            recusaCodigoBarras();
    }

    static bool temRegistro(const QString& m)
    {
        // Must cover the same modalities as the branches of registrosItem. One accepted here
        // without a branch there would pass the checks and write no segment.
        return kCredito.contains(m) || kPix.contains(m) || kBoleto.contains(m) || m == u"11" || kTributo.contains(m);
    }

    // ------------------------------------------------------------ records
    QString chave() const { return CompletaEspacosDireita(chaveEmpresa(), 20); }
    // Uses the original due date, as vencimentoJ does, so the bar code and the date of segment J
    // come from one field.
    QString codigoBarras() const { return codigoBarrasBoleto(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s)); }

    Registro cabecalhoArquivo() override
    {
        Registro r = inicioCabecalhoArquivo(parametro(u"CODIGO_CONVENIO_PAGAMENTO"_s),
                                            u"BANCO BRADESCO"_s, u"089"_s, u"01600"_s);
        // The mark comes from the payment, not from an item, so it holds for the whole file.
        // Without it the 20 columns are blank.
        r.at(172).alfa(pagamento(u"REMESSA_PIX"_s) == u"1" ? u"PIX"_s : QString(), 20)
         .at(192).brancos(49);
        return r;
    }

    Registro cabecalhoLote() override
    {
        const QString m = modalidadeLote();
        // The starting value serves bills ("11") and tributes; credits and PIX change it to 045,
        // boletos to 040.
        QString versao = u"012"_s;
        if (kCredito.contains(m) || kPix.contains(m)) versao = u"045"_s;
        else if (kBoleto.contains(m)) versao = u"040"_s;
        // Only the first 9 characters of the agreement go here, while the file header is given the
        // whole parameter.
        Registro r = inicioCabecalhoLote(versao, Primeiros(parametro(u"CODIGO_CONVENIO_PAGAMENTO"_s), 9));
        r.at(223).lit(u"01"_s)
         .at(225).brancos(16);
        return r;
    }

    void registrosItem() override
    {
        const QString m = modalidadeLote();
        if (kCredito.contains(m)) {
            // The first segment is built before gravaSegmento is entered. Those after it are
            // handed over as functions, which leaves the moment of building them to the base
            // class.
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
        } else if (kPix.contains(m)) {
            gravaSegmento(segmentoA());
            gravaSegmentoSeguinte([this] { return segmentoB(); });
            // A PIX payment has no bar code, so its segment J carries 44 zeros in that place and
            // 20 blanks as the last field.
            gravaSegmentoSeguinte([this] { return segmentoJ(QString(44, u'0'), vencimentoJ(), chave(), QString(20, u' ')); });
            gravaSegmentoSeguinte([this] { return segmentoJ52Pix(); });
        } else if (kBoleto.contains(m)) {
            // The zero fill keeps the field at 44 positions. For a code that was read, validaItem
            // has already refused anything shorter, so it adds no digits to an accepted one.
            gravaSegmento(segmentoJ(CompletaZerosEsquerda(codigoBarras(), 44), vencimentoJ(), chave(), QString(20, u' ')));
            gravaSegmentoSeguinte([this] {
                Registro r = inicioSegmentoJ52(codigoBanco(), u"00"_s);
                fimJ52Sacador(r);
                return r;
            });
        } else if (m == u"11") {
            // Both dates are text from the bill itself, not the payment's date; an empty one
            // becomes eight zeros.
            gravaSegmento(segmentoO(codigoBanco(), chave(),
                                    CompletaZerosEsquerda(item(u"DATA_VENCIMENTO_BOLETO"_s), 8),
                                    CompletaZerosEsquerda(item(u"DATA_PAGAMENTO_BOLETO"_s), 8), valores_.valor));
            if (item(u"PAGAMENTO_FGTS"_s) == u"1")
                gravaSegmentoSeguinte([this] { return segmentoW(codigoBanco()); });
        } else if (kTributo.contains(m)) {
            gravaSegmento(segmentoN(chave(), {}));
        }
    }

    QString vencimentoJ() const { return DataDDMMAAAA(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s)); }

    // The clearing house: TED, DOC, PIX or none, by the modality and by
    // whether the favoured party banks with Bradesco.
    QString camara(const QString& m) const
    {
        // The order matters. PIX comes first, so it gets 009 even when the supplier's bank is 237;
        // that bank is tested next, so an "03" within it gets 000 and an "03" to another bank gets
        // 700.
        if (kPix.contains(m)) return u"009"_s;
        if (bancoFornecedor237()) return u"000"_s;
        if (m == u"03") return u"700"_s;
        if (m == u"41" || m == u"43" || m == u"44") return u"018"_s;
        return u"000"_s;
    }

    Registro segmentoA() const
    {
        const QString m = modalidadeLote();
        const bool pix = kPix.contains(m);
        const QString tipoConta = item(u"TIPO_CONTA_TITULO_PAGAR"_s);
        const QString finalidade = item(u"FINALIDADE_DOC"_s);

        Registro r = inicioSegmento(codigoBanco());
        r.at(14).lit(u"A"_s)
         .at(15).lit(u"0"_s)
         .at(16).lit(u"00"_s)
         .at(18).lit(camara(m));
        // Columns 21-43 stay blank for PIX; segment B of the same item carries the key that names
        // the receiver.
        if (pix) r.at(21).brancos(23);
        else contaFavorecido(r);
        r.at(44).nome(item(u"RAZAO_SOCIAL_FAVORECIDO"_s), 30)
         .at(74).campo(chave(), 20)
         .at(94).data(dataPagamento())
         .at(102).lit(u"BRL"_s)
         .at(105).zeros(15)
         .at(120).valor(valores_.valor, 15)
         .at(135).brancos(20)
         .at(155).zeros(8)
         .at(163).zeros(15)
         .at(178).alfa(pix ? item(u"INFORMACAO_PIX"_s) : QString(), 40);
        // FINALIDADE_DOC goes to one of two places: two digits at 218 for "03", or five at 220 for
        // "41", "43" and "44". The place not used is blank, as both are for the other modalities.
        if (m == u"03") r.at(218).num(finalidade, 2);
        else r.at(218).brancos(2);
        if (m == u"41" || m == u"43" || m == u"44") r.at(220).num(finalidade, 5);
        else r.at(220).brancos(5);
        QString poupanca;
        // Account types "02" and "12" count as savings and give PP; any other value, blank
        // included, gives CC. Modalities outside kTed leave the field blank.
        if (kTed.contains(m))
            poupanca = tipoConta == u"02" || tipoConta == u"12" ? u"PP"_s : u"CC"_s;
        r.at(225).alfa(poupanca, 2)
         .at(227).brancos(3)
         .at(230).lit(u"0"_s)
         .at(231).brancos(10);
        return r;
    }

    Registro segmentoB() const
    {
        const QString m = modalidadeLote();
        const bool pix = kPix.contains(m);
        // The key type is passed only for PIX; the other credits give an empty text.
        Registro r = inicioSegmentoB(codigoBanco(), pix ? item(u"TIPO_CHAVE"_s) : QString());
        // The two branches share columns 33-226 but use them differently: PIX for its text and
        // key, the rest for address and title values. Both must end at 226, because the closing
        // blanks start at 227.
        if (pix) {
            if (m == u"47") r.at(33).alfa(item(u"PIX_QRCODE"_s), 30);
            else r.at(33).nomeLimpo(item(u"ENDERECO_FORNECEDOR"_s), 30);
            r.at(63).alfa(item(u"INFORMACAO_PIX"_s), 65)
             .at(128).alfa(item(u"CHAVE_PIX"_s), 99);
        } else {
            enderecoFavorecido(r);
            valoresTituloB(r);
            r.at(211).brancos(15)
             .at(226).lit(u"0"_s);
        }
        r.at(227).brancos(14);
        return r;
    }

    // The J-52 of a PIX payment: the QR code and the key of "47".
    Registro segmentoJ52Pix() const
    {
        // The code "01" separates this J-52 from that of a boleto, which is opened with "00".
        Registro r = inicioSegmentoJ52(codigoBanco(), u"01"_s);
        // A "45" leaves columns 132-240 blank, the same 109 columns that "47" divides into 79 for
        // the QR code and 30 for the key.
        if (modalidadeLote() == u"45") {
            r.at(132).brancos(109);
        } else {
            r.at(132).alfa(item(u"PIX_QRCODE"_s), 79)
             .at(211).alfa(item(u"CHAVE_PIX"_s), 30);
        }
        return r;
    }

    Registro trailerLote() override
    {
        Registro r = inicioTrailerLote(codigoBanco());
        // Columns 60-65 are zeros in every batch, whatever its modality.
        r.at(60).lit(u"000000"_s)
         .at(66).brancos(175);
        return r;
    }

    Registro trailerArquivo() override { return trailerArquivoCnab(codigoBanco(), ContasTrailer::Zeros); }
};

}  // namespace

void GeraPagamentoEletronicoBradescoCNAB(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                         TF_Enviar_Pagamento_Banco_Senha* senha)
{
    EscritorBradescoCnab(ctx, janela, senha).Executa();
}

}  // namespace pagfor
