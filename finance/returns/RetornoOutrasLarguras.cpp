// The return readers of the layouts that are not CNAB 240: Bradesco's 500
// columns, Safra's 400 and Unibanco's, each with its own column map.

#include "finance/returns/Leitura.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/Query.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <QSet>
#include <vector>

using namespace Qt::StringLiterals;

namespace retorno {
namespace {

const QString kPagamentos = u"Confirmação de Pagamentos"_s;

// The title number is not among the selected columns, and the callers pass false to consultaItem
// along with this query. Unibanco, which needs the title number, has its own text.
QStringList sql7327Itens()
{
    return {u"Select /*PRG# 7327*/ rownum, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico "_s,
            u" where sequencial_item_pagamento = :sequencial "_s,
            u"   and (retorno <> 'O' or retorno is null) "_s};
}

// No key column is selected: the callers ask for no values and test only whether a row came back.
QStringList sql7327Transferencias()
{
    return {u"Select /*PRG# 7327*/ rownum from zorpa_fin.item_pagamento_transferencia "_s,
            u" where id_item_pagamento_transf = :sequencial "_s,
            u"   and (retorno <> 'O' or retorno is null) "_s};
}

// Searches by tracking code among the title modalities, not the payment items, so the retorno
// filter of the other two queries has no place here and the result is a modality, not an item
// number.
QStringList sql7327Rastreamento()
{
    return {u"Select /*PRG# 7327*/ rownum, id_titulo_pagar_modalidade from zorpa_fin.titulo_pagar_modalidade "_s,
            u" where codigo_rastreamento = :codigo_rastreamento "_s};
}

// True when one of the five codes of the current row is in the list. It reads the row, so IR1 to
// IR5 must be filled first.
bool algumCodigo(Leitura& r, std::initializer_list<const char*> codigos)
{
    for (const char* c : {"IR1", "IR2", "IR3", "IR4", "IR5"}) {
        const QString v = r.le(c);
        for (const char* k : codigos)
            if (v == QLatin1String(k)) return true;
    }
    return false;
}

// Reads the five columns back from the row, so it must be called after bank, branch, account and
// both digits have been set or cleared.
void contaPorConta(Leitura& r)
{
    r.texto("CAMPO_TOTAL", r.le("BANCO") + u'/' + r.le("AGENCIA") + u'-' + r.le("DIGITO_AGENCIA") + u'/'
                               + r.le("CONTA_CORRENTE") + u'-' + r.le("DIGITO_CONTA_CORRENTE"));
}

}  // namespace

// Reads the header for the file kind and return type, then takes each 500-column record through
// lookup, row and classification. The lookup has three roads: tracking code for payment form 30,
// transfer for the letter T, payment item for the letter D or a bare number. The return type held
// in tipo steers the classification and, after the loop, whether there is anything to process.
void ProcessarRetornoBradesco(TelaRetorno& tela, db::Database& base)
{
    Leitura r(tela, base);
    r.preparaRetorno();
    r.leArquivo();
    const int n = r.contaLinhas();
    // Declared outside the lambda, like marcaRejeicao, because termina needs them after the
    // records have been read.
    int tipo = 0;
    bool marcaRejeicao = false;
    int numeroLinha = 0;
    int i = 1;
    r.registros([&] {
        // An empty file gets an empty record in place of the header, so that the column tests
        // below have something to read.
        const pagfor::RegistroLido cabecalho = n > 0 ? r.registro(0, 500) : pagfor::RegistroLido({}, 500);
        // A "0" at position 106 marks a remittance. The warning is shown and the reading stops
        // before a row is inserted.
        if (cabecalho.coluna(106) == u"0") {
            tela.aviso(kRemessaNoRetorno);
            rtl::Abort();
        }
        tipo = rtl::StrToInt(cabecalho.coluna(68));
        tela.defineTipoRetorno(tipo);
        tela.legenda(tipo == 1 ? u"Confirmação de Agendamento"_s : kPagamentos);
        while (i < n && n - 2 > numeroLinha) {
            const pagfor::RegistroLido reg = r.registro(i++, 500);
            const QString letra = reg.campo(120, 120);
            const QString forma = reg.aparado(264, 265);
            const bool letraTipo = letra == u"D" || letra == u"T";
            // With a type letter the number starts one position later: "D" at 120 leaves 121-135,
            // while a field that starts with a digit is taken whole, 120-135.
            const QString numeroItem = letraTipo ? reg.aparado(121, 135) : reg.aparado(120, 135);
            double modalidade = 0;
            bool achou = false;
            if (forma == u"30") {
                // The field holds the title's tracking code, all of it: a code
                // that starts with D or T ("DDA...") has no type letter to drop.
                if (const auto m = r.consulta(sql7327Rastreamento(), u"codigo_rastreamento"_s, reg.aparado(120, 135),
                                              {u"id_titulo_pagar_modalidade"_s})) {
                    // The modality itself is the key of this match, so it is the value handed to
                    // identifica.
                    achou = true;
                    modalidade = m->at(0);
                    r.identifica('M', modalidade);
                }
            } else if (letra == u"T") {
                if (const auto numero = numeroOuNada(numeroItem)) {
                    // For a transfer just the existence of the row matters. modalidade stays 0,
                    // and that 0 is what the row gets further down.
                    achou = r.consulta(sql7327Transferencias(), u"sequencial"_s, *numero, {}).has_value();
                    if (achou) r.identifica('T', *numero);
                }
            } else if (letraTipo || letra.isEmpty() || letra[0].isDigit()) {
                // Any other letter names no item of this system.
                if (const auto numero = numeroOuNada(numeroItem))
                    if (const auto item = r.consultaItem(sql7327Itens(), *numero, false)) {
                        achou = true;
                        modalidade = item->modalidade;
                    }
            }
            // Counted even without a row, because the loop limit and the next row's number both
            // depend on it.
            if (!achou) {
                ++numeroLinha;
                continue;
            }

            r.insere(numeroLinha + 1);
            r.texto("CGC", reg.aparado(3, 17));
            r.texto("FORNECEDOR", reg.aparado(18, 47));
            r.numero("BANCO", reg.aparado(96, 98));
            r.texto("AGENCIA", reg.aparado(99, 103));
            r.texto("DIGITO_AGENCIA", reg.aparado(104, 104));
            r.numero("CONTA_CORRENTE", reg.aparado(105, 117));
            r.texto("DIGITO_CONTA_CORRENTE", reg.aparado(118, 119));
            contaPorConta(r);
            if (forma != u"30") {
                r.texto("NUMERO_PAGAMENTO", numeroItem);
            } else {
                // A tracking code is not an item number, so the window's own query finds the item
                // from the modality. It is closed before the parameter changes and opened again to
                // run with the new value; with no result the number is "0".
                db::Query& localiza = tela.localizaPagamento();
                localiza.Close();
                localiza.ParamByName(u"id_titulo_pagar_modalidade"_s).setAsFloat(modalidade);
                localiza.Open();
                r.texto("NUMERO_PAGAMENTO", localiza.IsEmpty()
                                                ? u"0"_s
                                                : localiza.FieldByName(u"sequencial_item_pagamento"_s).AsString());
            }
            r.texto("TIPO", letraTipo ? letra : u"X"_s);
            // The whole part and the hundredths are separate fields: eight and two positions for
            // the document, thirteen and two for the payment.
            r.valor("VALOR_DOCUMENTO", valorPartes(reg.campo(195, 202), reg.campo(203, 204)));
            r.valor("VALOR_PAGAMENTO", valorPartes(reg.campo(205, 217), reg.campo(218, 219)));
            r.numero("TIPO_DOCUMENTO", reg.aparado(250, 251));
            r.numero("FORMA_PAGAMENTO", forma);
            const char* codigos[] = {"IR1", "IR2", "IR3", "IR4", "IR5"};
            // k = 0 reads 279-280 and k = 4 reads 287-288.
            for (int k = 0; k < 5; ++k) r.texto(codigos[k], reg.aparado(279 + 2 * k, 280 + 2 * k));
            r.texto("NUMERO_TITULO", reg.aparado(416, 450));
            r.numero("ID_TITULO_PAGAR_MODALIDADE", modalidade);
            const QString vencimento = semBrancos(reg.campo(166, 173));
            // Dates are year first in this layout. Zeros or a date that does not convert clear the
            // column without ending the reading.
            const auto dv = vencimento == u"00000000" ? std::nullopt : talvez(dataAAAAMMDD, vencimento);
            if (dv) r.data("DATA_VENCIMENTO", *dv);
            else r.limpa("DATA_VENCIMENTO");

            const QString pagamento = semBrancos(reg.campo(266, 273));
            if (pagamento != u"00000000") {
                bool ok = false;
                // HF counts as a payment even in a scheduling file. For type 1, a record with HF
                // is OK, one with BD or HA is OK, and one with BW alone is rejected; for another
                // type, BW or HF is needed.
                if (tipo != 1 || algumCodigo(r, {"HF"})) {
                    ok = algumCodigo(r, {"BW", "HF"});
                } else {
                    ok = algumCodigo(r, {"BD", "HA"});
                    // Set for type 1 files alone, where a rejection is what makes the file worth
                    // processing.
                    if (!ok) marcaRejeicao = true;
                }
                if (ok) {
                    // The conversion comes first, so a date that does not convert raises before
                    // the row says OK.
                    const rtl::TDateTime d = dataAAAAMMDD(pagamento);
                    r.texto("SITUACAO", u"OK"_s);
                    r.data("DATA_PAGAMENTO", d);
                } else {
                    r.texto("SITUACAO", u"REJEITADO"_s);
                    r.limpa("DATA_PAGAMENTO");
                }
            }
            // The bank whose occurrence texts the window lists for the row.
            r.numero("CODIGO_BANCO", 237.0);
            r.posta();
            ++numeroLinha;
        }
    });
    // A scheduling confirmation without rejections leaves nothing to process.
    r.termina(!(tipo == 1 && !marcaRejeicao));
}

namespace {

// Safra's amounts are cents; a blank field is 0. A field that holds
// anything else is not read as 0: the reading ends with the error.
int64_t valorSafra(const QString& texto)
{
    return semBrancos(texto).isEmpty() ? 0 : valorCentavos(texto);
}

// The occurrence codes under which Safra tells a payment made.
bool codigoAceito(const QString& codigo)
{
    // The list is not a full range: 17 and 18 are missing, so a record with one of them is not
    // accepted.
    static const QSet<QString> aceitos = {"11", "12", "13", "14", "15", "16", "19", "20", "21"};
    return aceitos.contains(codigo);
}

}  // namespace

// Checks the header, then walks the 400-column records. The record type at position 108 decides
// where bank, account, amounts and payment date are read, and the code at 109-110 decides
// acceptance. Types without a branch of their own keep amounts of 0 and no payment date, so they
// get a row but no SITUACAO.
void ProcessarRetornoSafra(TelaRetorno& tela, db::Database& base)
{
    Leitura r(tela, base);
    r.preparaRetorno();
    r.leArquivo();
    const int n = r.contaLinhas();
    int numeroLinha = 0;
    int i = 1;
    r.registros([&] {
        if (n > 0 && r.registro(0, 400).coluna(2) == u"1") {
            tela.aviso(kRemessaNoRetorno);
            rtl::Abort();
        }
        while (i < n && n - 2 > numeroLinha) {
            const pagfor::RegistroLido reg = r.registro(i++, 400);
            const QString tipo = reg.coluna(108);
            const QString letra = reg.aparado(38, 38);
            const QString codigo = reg.aparado(109, 110);
            // A field that is blank or not a number becomes 0, and the item > 0 test below then
            // keeps it from being looked up.
            const double item = numeroOuNada(reg.aparado(39, 62)).value_or(0);
            double modalidade = 0;
            bool achou = false;
            if (letra == u"T") {
                // For the letter T the key is read at 121-135, not at 39-62 where the item number
                // is.
                if (const auto numero = numeroOuNada(reg.aparado(121, 135))) {
                    achou = r.consulta(sql7327Transferencias(), u"sequencial"_s, *numero, {}).has_value();
                    if (achou) r.identifica('T', *numero);
                }
            } else if (item > 0 && !(tipo == u"K" && codigo == u"11") && tipo != u"A") {
                // Reached for a positive item number, except on type A records and on type K
                // records with code 11, which are counted without a row. Type K with code 12 does
                // come here.
                if (const auto achado = r.consultaItem(sql7327Itens(), item, false)) {
                    achou = true;
                    modalidade = achado->modalidade;
                }
            }
            if (!achou) {
                ++numeroLinha;
                continue;
            }

            r.insere(numeroLinha + 1);
            r.texto("CGC", reg.aparado(63, 76));
            r.texto("FORNECEDOR", reg.aparado(296, 325));
            // Starting values for record types that none of the branches below handles. An empty
            // pagamento means no classification.
            int64_t documento = 0;
            int64_t pago = 0;
            QString pagamento;   // none
            if (tipo == u"C" || tipo == u"L") {
                const bool c = tipo == u"C";
                r.numero("BANCO", c ? reg.aparado(127, 129) : reg.aparado(247, 249));
                r.texto("AGENCIA", c ? reg.aparado(346, 352) : reg.aparado(250, 256));
                r.numero("CONTA_CORRENTE", c ? reg.aparado(353, 362) : reg.aparado(260, 269));
                // The digit columns are left out of this total because types C and L do not read
                // them.
                r.texto("CAMPO_TOTAL", r.le("BANCO") + u'/' + r.le("AGENCIA") + u'/' + r.le("CONTA_CORRENTE"));
                documento = valorSafra(reg.campo(153, 165));
                // Type C has one amount, so it is used for both columns; type L has a separate
                // paid amount at 218-230.
                pago = valorSafra(c ? reg.campo(153, 165) : reg.campo(218, 230));
                // Type C gets no payment date, so its rows skip the classification and SITUACAO is
                // not set.
                if (!c) pagamento = semBrancos(reg.campo(385, 390));
            } else if (tipo == u"K") {
                r.limpa("AGENCIA");
                r.limpa("DIGITO_AGENCIA");
                r.limpa("CONTA_CORRENTE");
                r.limpa("DIGITO_CONTA_CORRENTE");
                r.texto("CAMPO_TOTAL", r.le("BANCO") + u'/' + r.le("FORNECEDOR"));
                // Type K carries a single amount, which fills the document and the payment value
                // alike.
                documento = pago = valorSafra(reg.campo(358, 370));
                pagamento = semBrancos(reg.campo(371, 376));
            }
            r.texto("NUMERO_PAGAMENTO", decimal(item));
            r.texto("TIPO", modalidade > 0 ? letra : u"X"_s);
            r.valor("VALOR_DOCUMENTO", documento);
            r.valor("VALOR_PAGAMENTO", pago);

            r.numero("TIPO_DOCUMENTO", u"00"_s);
            r.numero("FORMA_PAGAMENTO", u"00"_s);
            // All five start at "00", and an accepted record then overwrites them. A rejected
            // record keeps "00" in each, so its real code does not show in the row.
            for (const char* c : {"IR1", "IR2", "IR3", "IR4", "IR5"}) r.texto(c, u"00"_s);
            const bool aceito = codigoAceito(codigo);
            if (aceito) {
                r.texto("IR1", codigo);
                r.texto("IR2", reg.aparado(166, 168));
                const QString resto = reg.aparado(169, 273);
                // After IR1 the codes are three characters wide. If resto is "ABCDEF", IR3 gets
                // "ABC" and IR4 gets "DEF", while IR5 keeps "00" because nine characters are
                // needed to fill it.
                if (!resto.isEmpty()) r.texto("IR3", rtl::Trim(resto.mid(0, 3)));
                if (resto.size() >= 6) r.texto("IR4", rtl::Trim(resto.mid(3, 3)));
                if (resto.size() >= 9) r.texto("IR5", rtl::Trim(resto.mid(6, 3)));
            }
            r.texto("NUMERO_TITULO", reg.aparado(80, 89));
            r.numero("ID_TITULO_PAGAR_MODALIDADE", modalidade);
            const QString vencimento = semBrancos(reg.campo(147, 152));
            // Six-digit dates in this layout, so the empty value to test for is six zeros, not
            // eight.
            const auto dv = vencimento == u"000000" ? std::nullopt : talvez(dataDDMMAA20, vencimento);
            if (dv) r.data("DATA_VENCIMENTO", *dv);
            else r.limpa("DATA_VENCIMENTO");

            // Only a code of the accepted list tells a payment made; the
            // "00" the columns start with tells nothing.
            if (!pagamento.isEmpty() && pagamento != u"000000") {
                if (aceito) {
                    // Converted before the row is marked, so a date that does not convert raises
                    // instead of leaving an OK without a date.
                    const rtl::TDateTime d = dataDDMMAA20(pagamento);
                    r.texto("SITUACAO", u"OK"_s);
                    r.data("DATA_PAGAMENTO", d);
                } else {
                    r.texto("SITUACAO", u"REJEITADO"_s);
                    r.limpa("DATA_PAGAMENTO");
                }
            }
            // The bank whose occurrence texts the window lists for the row.
            r.numero("CODIGO_BANCO", 422.0);
            r.posta();
            ++numeroLinha;
        }
    });
    // Nothing in this function sets the type, so the answer depends on the one the window holds at
    // this point.
    r.termina(tela.tipoRetorno() != 1);
}

namespace {

// Tributo adds the kind of tax between bank and name and reads it from the record; the other three
// are built from the row's columns alone.
enum class FormaTotal { BancoContaNome, Conta, Nome, Tributo };

// A record layout given as positions, where 0 stands for a field the record does not have. What 0
// then does varies by member, as noted beside each. The tables fill it by position, so the order
// of the members must not change.
struct MapaUnibanco {
    int itemDe, itemAte;
    int nomeDe, nomeAte;
    int bancoDe, bancoAte;             // 0: the text "409"
    int agenciaDe, agenciaAte;         // 0: cleared
    int digitoAgencia;                 // 0: not set
    int contaDe, contaAte;             // 0: cleared
    int digitoConta;                   // 0: cleared
    FormaTotal total;
    int documentoDe, documentoAte;
    int pagoDe, pagoAte;                  // amounts: blanks around the digits allowed
    std::vector<const char*> processar;   // codes of 376-377 that set PROCESSAR
    // Must be empty or hold five positions: the reader indexes it from 0 to 4 as soon as it is not
    // empty.
    std::vector<int> codigos;             // first positions of IR1 to IR5; empty: all cleared
    int vencimentoDe;                     // six positions
    bool vencimentoAAMMDD;
    // Six zeros here mean there is nothing to classify yet, and SITUACAO is left alone.
    int marcaDe;                          // six positions
};

// clang-format off
const MapaUnibanco kTipo1     {273, 282, 165, 194, 215, 217, 195, 198, 0,   199, 204, 205, FormaTotal::BancoContaNome,
                               405, 417, 488, 500, {"17", "22"}, {}, 399, false, 378};
// The five codes are not in one run: 384, 386 and 388 are adjacent pairs, then the list jumps to
// 400 and 402.
const MapaUnibanco kComuns    {79, 93,   106, 135, 44, 47,   48, 51,   324, 52, 61,   325, FormaTotal::Conta,
                               66, 78,   66, 78,   {"52"}, {384, 386, 388, 400, 402}, 253, false, 351};
// Item number and codes sit elsewhere than in kComuns, and no branch or account is read, so the
// total is the name form.
const MapaUnibanco kSubtipo9  {231, 245, 106, 135, 44, 47,   0, 0,     0,   0, 0,     0,   FormaTotal::Nome,
                               66, 78,   66, 78,   {"52"}, {378, 380, 383, 385, 387}, 253, false, 100};
// Due date and mark are the same field, 351-356, so a record with a zero due date is not
// classified. It is also the one map whose date is year first.
const MapaUnibanco kSubtipo6  {357, 367, 13, 42,   0, 0,     2, 5,     0,   6, 11,    12,  FormaTotal::Tributo,
                               66, 78,   66, 78,   {"52"}, {384, 386, 388, 400, 402}, 351, true, 351};
// clang-format on

const MapaUnibanco* mapaUnibanco(const pagfor::RegistroLido& reg)
{
    // Record type 1 has a single layout, so it is settled before position 65 is looked at. Other
    // records go by that position.
    const QString tipo = reg.aparado(1, 1);
    if (tipo == u"1") return &kTipo1;
    const QString sub = reg.aparado(65, 65);
    if (sub == u"9") return &kSubtipo9;
    if (sub == u"6") return &kSubtipo6;
    // The size test is needed because contains is true for an empty text, so a blank position
    // would pass as a common subtype. "5" is not in the list and gets no map.
    if (sub.size() == 1 && u"0123478"_s.contains(sub)) return &kComuns;
    return nullptr;
}

rtl::TDateTime dataUnibanco(const QString& seis, bool aammdd)
{
    // Turns the year-first text around: "240315" becomes "15" + "03" + "24", which is "150324".
    const QString ddmmaa = aammdd ? seis.mid(4, 2) + seis.mid(2, 2) + seis.mid(0, 2) : seis;
    // The current year goes along so that the two-digit year can be placed in a century.
    return dataDDMMAAJanela(ddmmaa, rtl::DecodeDateTime(rtl::Date()).year);
}

}  // namespace

// Picks a map for each record by type and subtype, and one body then fills the row from whichever
// map it got. PROCESSAR and IR1 are written to the row first and read back for the classification,
// so they must stay ahead of it. The loop runs to the last line, and trailers drop out by their
// record type.
void ProcessarRetornoUnibanco(TelaRetorno& tela, db::Database& base)
{
    static const QStringList sql = {
        u"Select /*PRG #7973*/ rownum, sequencial_titulo_pagar, id_titulo_pagar_modalidade from zorpa_fin.item_pagamento_eletronico "_s,
        u" where sequencial_item_pagamento = :sequencial "_s,
        u"   and (retorno <> 'O' or retorno is null) "_s};
    Leitura r(tela, base);
    r.preparaRetorno();
    r.leArquivo();
    const int n = r.contaLinhas();
    int contagem = 0;
    int i = 1;   // the header is passed over
    r.registros([&] {
        while (i < n) {
            const pagfor::RegistroLido reg = r.registro(i++, 500);
            const QString tipo = reg.aparado(1, 1);
            // Other record types are skipped without counting, so contagem follows the detail
            // records alone.
            if (tipo != u"1" && tipo != u"2") continue;
            const MapaUnibanco* m = mapaUnibanco(reg);
            std::optional<ItemAchado> item;
            const QString numeroItem = m ? reg.aparado(m->itemDe, m->itemAte) : QString();
            if (m)
                if (const auto numero = numeroOuNada(numeroItem)) item = r.consultaItem(sql, *numero);
            // Also catches records without a map, since no item is looked for then. Past this
            // point both m and item can be dereferenced.
            if (!item) {
                ++contagem;
                continue;
            }

            r.insere(contagem + 1);
            r.texto("FORNECEDOR", reg.aparado(m->nomeDe, m->nomeAte));
            r.numero("BANCO", m->bancoDe ? reg.aparado(m->bancoDe, m->bancoAte) : u"409"_s);
            if (m->agenciaDe) r.texto("AGENCIA", reg.aparado(m->agenciaDe, m->agenciaAte));
            else r.limpa("AGENCIA");
            // No else here: a map without this digit leaves the column as it is, while branch,
            // account and account digit are cleared.
            if (m->digitoAgencia) r.texto("DIGITO_AGENCIA", reg.aparado(m->digitoAgencia, m->digitoAgencia));
            if (m->contaDe) r.numero("CONTA_CORRENTE", reg.aparado(m->contaDe, m->contaAte));
            else r.limpa("CONTA_CORRENTE");
            if (m->digitoConta) r.texto("DIGITO_CONTA_CORRENTE", reg.aparado(m->digitoConta, m->digitoConta));
            else r.limpa("DIGITO_CONTA_CORRENTE");
            switch (m->total) {
            case FormaTotal::BancoContaNome:
                r.texto("CAMPO_TOTAL", r.le("BANCO") + u'/' + r.le("AGENCIA") + u'/' + r.le("CONTA_CORRENTE") + u'-'
                                           + r.le("DIGITO_CONTA_CORRENTE") + u'/' + r.le("FORNECEDOR"));
                break;
            case FormaTotal::Conta: contaPorConta(r); break;
            case FormaTotal::Nome: r.texto("CAMPO_TOTAL", r.le("BANCO") + u'/' + r.le("FORNECEDOR")); break;
            case FormaTotal::Tributo: {
                // "1" writes bank/DARF/name and "2" bank/GPS/name. With another value CAMPO_TOTAL
                // is not written.
                const QString t = reg.aparado(334, 334);
                if (t == u"1") r.texto("CAMPO_TOTAL", r.le("BANCO") + u"/DARF/"_s + r.le("FORNECEDOR"));
                else if (t == u"2") r.texto("CAMPO_TOTAL", r.le("BANCO") + u"/GPS/"_s + r.le("FORNECEDOR"));
                break;
            }
            }
            r.texto("NUMERO_PAGAMENTO", numeroItem);
            r.texto("TIPO", u"D"_s);
            r.valor("VALOR_DOCUMENTO", valorCentavos(reg.campo(m->documentoDe, m->documentoAte)));
            r.valor("VALOR_PAGAMENTO", valorCentavos(reg.campo(m->pagoDe, m->pagoAte)));
            const QString codigoProcessa = reg.aparado(376, 377);
            bool processar = false;
            // For record type 1 the codes are "17" and "22"; for the other maps it is "52". The
            // result is read back from the row as "1" when the payment is accepted.
            for (const char* p : m->processar) processar = processar || codigoProcessa == QLatin1String(p);
            r.numero("PROCESSAR", processar ? 1.0 : 0.0);
            r.numero("TIPO_DOCUMENTO", u"00"_s);
            r.limpa("FORMA_PAGAMENTO");
            const char* codigos[] = {"IR1", "IR2", "IR3", "IR4", "IR5"};
            for (int k = 0; k < 5; ++k) {
                // Record type 1 has no code positions, so IR1 ends up empty and such a record
                // cannot be rejected further down.
                if (m->codigos.empty()) r.limpa(codigos[k]);
                else r.texto(codigos[k], reg.aparado(m->codigos[size_t(k)], m->codigos[size_t(k)] + 1));
            }
            r.texto("NUMERO_TITULO", decimal(item->titulo));
            r.numero("ID_TITULO_PAGAR_MODALIDADE", item->modalidade);
            const QString vencimento = reg.campo(m->vencimentoDe, m->vencimentoDe + 5);
            std::optional<rtl::TDateTime> dv;
            if (vencimento != u"000000") {
                // A due date that does not convert is dropped here and clears the column, so a bad
                // date alone does not end the reading.
                try {
                    dv = dataUnibanco(vencimento, m->vencimentoAAMMDD);
                } catch (const rtl::EConvertError&) {
                }
            }
            if (dv) r.data("DATA_VENCIMENTO", *dv);
            else r.limpa("DATA_VENCIMENTO");

            // The bank's record carries no payment date of its own: an
            // accepted payment is dated with its due date.
            if (reg.aparado(m->marcaDe, m->marcaDe + 5) != u"000000") {
                // Tested before PROCESSAR, so a record with code "52" and a filled IR1 is still
                // rejected. With IR1 empty and PROCESSAR at 0 neither branch runs and the row
                // stays without SITUACAO.
                if (!r.le("IR1").isEmpty()) {
                    r.texto("SITUACAO", u"REJEITADO"_s);
                    r.limpa("DATA_PAGAMENTO");
                } else if (r.le("PROCESSAR") == u"1") {
                    // The same text as the due date, this time outside the try: for an accepted
                    // payment a date that does not convert raises, and before the row is marked
                    // OK.
                    const rtl::TDateTime d = dataUnibanco(vencimento, m->vencimentoAAMMDD);
                    r.texto("SITUACAO", u"OK"_s);
                    r.data("DATA_PAGAMENTO", d);
                }
            }
            r.numero("CODIGO_BANCO", 409.0);
            r.posta();
            // Raised after the row is posted, so the next detail gets the following number.
            ++contagem;
        }
    });
    // No scheduling type is told apart here, so termina always gets true.
    r.termina(true);
}

}  // namespace retorno
