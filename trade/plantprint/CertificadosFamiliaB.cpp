// The family-B sanitary certificates. Each closing block is a table in the
// form's order: line, column, font and what the box shows.

#include "trade/plantprint/FamiliaB.h"
#include "trade/plantprint/NucleoFamiliaB.h"

#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado {

using namespace familiab;

namespace {


// The query is closed and its old SQL lines are cleared before the new ones go in, so no text of
// an earlier report can remain in front of them. It is opened at once and no parameter is set
// here, so a text that needs parameters cannot go through this helper as it stands.
void abreRelatorio(db::Query& q, const QStringList& linhas)
{
    q.Close();
    q.SQL().Clear();
    for (const QString& l : linhas) q.SQL().Add(l);
    q.Open();
}


// The shared shape of the LintaraNorte and Lintara certificates: products,
// the separator when the memo has text or the page room, then up to three
// pieces of the memo.
void separadorEObservacao(Folha& f, const QString& memo, int colunaSeparador, const std::function<void(Momento)>& quebra)
{
    // The two steps measure the memo differently: the separator looks at the raw text, the pieces
    // at the trimmed length. A memo of blanks alone therefore counts as text for the separator and
    // as length 0 for the pieces.
    Separador(f, !memo.isEmpty(), f.capacidade, colunaSeparador, 73, nor, [&] { quebra(Momento::Separador); });
    PecasFixas(f, memo, int(rtl::Trim(memo).size()), 126, 9, c17, [&] { quebra(Momento::Observacao); });
}

// The Morvilo certificates' sender, consignee, shipper (the sender's column
// again, as the form has it) and date: an edit with text wins over the row.
struct Morvilo {
    QString remetente, consignatario, embarcador;
    rtl::TDateTime emissao;
};
// Reads the current row, so the caller has to move the query to the first row before. The values
// come back in member order and both Morvilo functions unpack them by position: reordering the
// struct's fields means changing those two bindings as well.
Morvilo CabecalhoMorvilo(const Folha& f, const TF_CertificadoInspecao& j)
{
    const QString sifEmpresa = f.texto(u"SIF_EMPRESA"_s);
    // The SIF_EMPRESA value and the dash go in front of a typed sender too, not only of the row's,
    // so an edit that already holds them would show them twice.
    return {sifEmpresa + u" - "_s + EditOu(j.edit_remetente, f.texto(u"REMETENTE"_s)),
            Vazio(j.edit_consignatario.Text) ? f.texto(u"CONSIGNATARIO"_s) : rtl::Trim(j.edit_consignatario.Text),
            sifEmpresa + u" - "_s + EditOu(j.edit_embarcador, f.texto(u"REMETENTE"_s)),
            j.edit_data_emissao.Date > 0 ? j.edit_data_emissao.Date : f.q.FieldByName(u"data_emissao"_s).AsDateTime()};
}

// The closing block of the Lintara and Quorvia certificates.
constexpr Campo kBlocoLintara[] = {
    {24, 22, c17, Origem::Coluna, u"NOTAS"},
    {24, 52, c17, Origem::Valor, u"SERIE"},
    {24, 76, c17, Origem::PesoPagina},
    {24, 97, c17, Origem::QuantidadePagina, {}, 10},
    {24, 116, c17, Origem::Valor, u"GRAUS"},
    {26, 86, c17, Origem::Valor, u"REMETENTE"},
    {27, 86, c17, Origem::Valor, u"CONSIGNATARIO"},
    {28, 86, c17, Origem::Valor, u"EMBARCADOR"},
    {29, 29, c17, Origem::Coluna, u"MEIO_TRANSPORTE"},
    {29, 86, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
    {30, 30, c17, Origem::Valor, u"HORA_LACRE"},
    {30, 86, c17, Origem::Coluna, u"NUMERO_LACRE"},
    {31, 61, c17, Origem::Valor, u"VIAS"},
    {34, 76, nor, Origem::Valor, u"DIA"},
    {34, 86, nor, Origem::Valor, u"MES"},
    {34, 126, nor, Origem::Valor, u"ANO2"},
};

}  // namespace

// Prints one or more certificates in one run: the report can hold several invoices, and each gets
// its own closing block. For that reason the consignee and the invoice number are variables that
// follow the rows, where the Lintara certificate keeps them fixed. It also builds and opens the
// report query itself.
void ImprimeCertificadoSanitarioLintaraNorte(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    // The window is reached through the double pointer at each use rather than kept as a
    // reference, so a pointer that changes during the print is followed from the next call on.
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    SelecionaPedidos(J(), amb.Data_Base);
    db::Query& q = J().Q_Relatorio;
    abreRelatorio(q, SqlRelatorioFamiliaB());
    Folha f(J().RDprint2, q, 11, 12);
    const QString memo = J().Memo1.Text();
    // Taken once, so the blocks of one run carry the same date even when printing goes on past
    // midnight.
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    QString consignatario = f.texto(u"CONSIGNATARIO"_s);
    double nota = f.numero(u"NOTAS"_s);
    const ColunasProduto produto{9, 76, 97, 110};

    static constexpr Campo campos[] = {
        {24, 22, c17, Origem::Coluna, u"NOTAS"},
        {24, 52, c17, Origem::Valor, u"SERIE"},
        {24, 76, c17, Origem::PesoPagina},
        {24, 96, c17, Origem::QuantidadePagina, {}, 10},
        {24, 116, c17, Origem::Valor, u"GRAUS"},
        {26, 86, c17, Origem::Coluna, u"REMETENTE"},
        {27, 86, c17, Origem::Valor, u"CONSIGNATARIO"},
        {28, 86, c17, Origem::Valor, u"EMPRESA"},
        {29, 29, c17, Origem::Coluna, u"MEIO_TRANSPORTE"},
        {29, 86, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {30, 30, c17, Origem::Valor, u"HORA_LACRE"},
        {30, 86, c17, Origem::Coluna, u"NUMERO_LACRE"},
        {31, 61, c17, Origem::Valor, u"VIAS"},
        {34, 76, nor, Origem::Valor, u"DIA"},
        {34, 86, nor, Origem::Valor, u"MES"},
        {34, 126, nor, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            // The shared values are put first and this form's own after them. The lambda runs anew
            // for each block, so bDiversos and the consignee are read as they stand when that
            // block is printed, not as they were at the start.
            ValoresComuns(J(), f, hoje, v);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"EMPRESA"_s, J().Q_Empresa.FieldByName(u"NOME_EMPRESA"_s).AsString());
        },
    };
    auto quebra = [&](Momento m) {
        // The block goes before novaPagina because its page weight and page quantity belong to the
        // page being left. The same order holds in the break lambdas of the other certificates.
        f.bloco(bloco, m);
        f.imprime(f.ultimaProduto, 124, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };

    f.produtos(produto, {.antes =
                             [&] {
                                 // The block of an invoice shows that invoice's row, and the
                                 // next certificate the next invoice's consignee.
                                 if (TrocaDeNota(f, bloco, nota)) consignatario = f.texto(u"CONSIGNATARIO"_s);
                             },
                         .quebra = [&] { quebra(Momento::Produtos); },
                         .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    // Comes after the last product row, since separator and memo take the lines the products have
    // left. Either step can break the page, and each passes its own Momento to the break.
    separadorEObservacao(f, memo, 9, quebra);
    f.bloco(bloco, Momento::Final);
}

// Prints the report as the query already holds it: nothing here sets the SQL or opens Q_Relatorio,
// so it has to be open with the order's rows when this is called. There is no step between
// invoices; header names come from the first row and one closing block ends the print.
void ImprimeCertificadoSanitarioLintara(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, 11, 12);
    const QString memo = J().Memo1.Text();
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    const QString consignatario = f.texto(u"CONSIGNATARIO"_s);
    // Worked out once on the first row and captured by the block below, so later rows do not
    // change the sender or the shipper.
    const auto [remetente, embarcador] = RemetenteEmbarcador(f, amb.Data_Base);
    const ColunasProduto produto{9, 76, 97, 110};
    const Bloco bloco = {
        kBlocoLintara,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, hoje, v);
            // With the box ticked the typed text is taken as it is, even when it is empty; there
            // is no return to the row's value. The shipper below follows the same rule.
            v.poe(u"REMETENTE"_s, J().CheckBox2.Checked ? J().edtRemetente.Text : remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"EMBARCADOR"_s, J().CheckBox2.Checked ? J().edtEmbarcador.Text : embarcador);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.imprime(f.ultimaProduto, 124, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    separadorEObservacao(f, memo, 9, quebra);
    f.bloco(bloco, Momento::Final);
}

// Prints products with the observation at the foot of each invoice. The row hooks share three
// values: linhasNota counts the rows of the current invoice, obs holds the text still to print,
// and proximaLivre is the line where CONTINUA... goes if the page breaks. They have to be kept in
// step, as each hook relies on what the one before it left.
void ImprimeCertificadoSanitarioQuorvia(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    db::Query& q = J().Q_Relatorio;
    abreRelatorio(q, SqlRelatorioFamiliaB(true));
    Folha f(J().RDprint2, q, 11, 12);
    const QString memo = J().Memo1.Text();
    // Joins the memo with the observation of the current row, so the result can differ from one
    // invoice to the next. It is asked again wherever a fresh text is needed.
    auto textoObservacao = [&] {
        return rtl::Trim(memo + u' ' + f.texto(u"OBSERVACAO_CERTIFICADO"_s));
    };
    auto observacao = [&] { return ReplicaTexto(u"*"_s, 126) + u"Obs:"_s + textoObservacao(); };
    q.First();
    QString obs = observacao();
    // Rounds up to whole lines of 126, counting the row of stars and the "Obs:" mark in front. A
    // text of 100 characters gives 126 + 4 + 100 = 230, and (230 + 125) / 126 is 2 lines; one of
    // 123 gives 253 and 3 lines. Without any text the count is 0, which switches the foot off
    // although obs still holds the stars.
    const int linhasObservacao = textoObservacao().isEmpty() ? 0 : (int(obs.size()) + 125) / 126;
    int linhasNota = 0;

    auto consignatarioDaNota = [&] { return EditOu(J().edit_consignatario, f.texto(u"CONSIGNATARIO"_s)); };
    QString consignatario = consignatarioDaNota();
    const auto [remetente, embarcador] = RemetenteEmbarcador(f, amb.Data_Base, &J());
    // The typed date wins; without one the date comes from the database server rather than from
    // amb.hoje(), which the Lintara certificates use.
    const rtl::TDateTime emissao =
        J().edit_data_emissao.Date > 0 ? J().edit_data_emissao.Date : DataHoraServidor(amb.Data_Base);
    double nota = f.numero(u"NOTAS"_s);
    // Starts at the first free line, so a break before any row is finished still has a valid line
    // for CONTINUA...
    int proximaLivre = f.linha;
    const ColunasProduto produto{9, 76, 97, 110};

    const Bloco bloco = {
        kBlocoLintara,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            v.poe(u"REMETENTE"_s, remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"EMBARCADOR"_s, embarcador);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.imprime(proximaLivre, 124, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };

    f.produtos(produto, {.antes =
                             [&] {
                                 // TrocaDeNota gets the block and the stored invoice number, and
                                 // the old consignee is still in place while it runs. Only
                                 // afterwards are the row count and the consignee set for the new
                                 // invoice; the other way round, the old invoice's block would
                                 // show the new consignee.
                                 if (TrocaDeNota(f, bloco, nota)) {
                                     linhasNota = 0;
                                     consignatario = consignatarioDaNota();
                                 }
                             },
                         .quebra = [&] { quebra(Momento::Produtos); },
                         .naLinha = [&] { ++linhasNota; },
                         .fimDaLinha =
                             [&] {
                                 // The observation at the foot: when it exactly fills the rest
                                 // of the page, or after the invoice's last row; an observation
                                 // longer than the room left goes on to the next page.
                                 if (linhasObservacao > 0 && (12 - linhasObservacao == f.usadas() ||
                                                              f.numero(u"QTDE_ITEM_NOTA"_s) == linhasNota)) {
                                     // With a two-line observation and 10 lines used, 12 - 2 == 10
                                     // holds and the text takes the last two lines. When the
                                     // invoice ends earlier, say with 6 lines used, the condition
                                     // passed here keeps the loop going after the text has run
                                     // out, until the 12 lines are used.
                                     LinhasComX(f, obs, 126, 9, c17, 12, [&] { return obs.size() > 1 || f.usadas() < 12; },
                                                [&] {
                                                    // Saved before the break, so CONTINUA... lands on
                                                    // the line where the text stopped and not on the one
                                                    // after the last product.
                                                    proximaLivre = f.linha;
                                                    quebra(Momento::Observacao);
                                                });
                                     // The loop above has used up obs, so it is built again for
                                     // the next invoice.
                                     obs = observacao();
                                 }
                             },
                         .depois =
                             [&] {
                                 // Moves the CONTINUA... line on after each row, including the
                                 // observation lines that the row may have brought with it.
                                 proximaLivre = f.linha;
                                 VerificaDiversos(J(), amb.Data_Base);
                             }});
    // Without an observation the foot never ran, so the line after the last product is closed with
    // stars here. A full page has no line for it, and an empty one has nothing to close.
    if (textoObservacao().isEmpty() && f.usadas() < 12 && !f.noInicio()) {
        f.imprime(f.linha, 9, Asteriscos(126), c17);
        ++f.linha;
    }
    f.bloco(bloco, Momento::Final);
}

// Prints the certificate that is typed in by hand: rows and values come from the separate form and
// its own query, which has to be open already. That query names its quantity column VOLUME, so the
// product columns are told which fields to read. The closing table has no Origem::Coluna entry,
// and ValoresAvulsa alone supplies its values.
void ImprimeCertificadoSanitarioAvulsoQuorvia(TF_CertificadoInspecaoAvulsa** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecaoAvulsa& { return **janela; };
    db::Query& q = J().Q_Certificado_Avulsa;
    Folha f(J().RDprint1, q, 11, 12);
    QString obs = rtl::Trim(J().Memo1.Text());
    // Tested on the raw memo, while obs is trimmed: a memo of blanks still counts as text for the
    // separator but leaves obs empty.
    const bool memoVazio = J().Memo1.Text().isEmpty();
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    ColunasProduto produto{9, 76, 97, 110};
    produto.campoQuantidade = u"VOLUME"_s;
    produto.campoNatureza = u"NATUREZA"_s;

    static constexpr Campo campos[] = {
        {24, 22, c17, Origem::Valor, u"NOTAS"},
        {24, 52, c17, Origem::Valor, u"SERIE"},
        {24, 76, c17, Origem::PesoPagina},
        {24, 97, c17, Origem::QuantidadePagina, {}, 10},
        {24, 116, c17, Origem::Valor, u"GRAUS"},
        {26, 86, c17, Origem::Valor, u"REMETENTE"},
        {27, 86, c17, Origem::Valor, u"CONSIGNATARIO"},
        {28, 36, c17, Origem::Valor, u"ORIGEM"},
        {28, 86, c17, Origem::Valor, u"EMBARCADOR"},
        {29, 29, c17, Origem::Valor, u"MEIO_TRANSPORTE"},
        {29, 86, c17, Origem::Valor, u"DESTINO"},
        {30, 30, c17, Origem::Valor, u"HORA_LACRE"},
        {30, 86, c17, Origem::Valor, u"LACRE"},
        {31, 61, c17, Origem::Valor, u"VIAS"},
        {34, 76, nor, Origem::Valor, u"DIA"},
        {34, 86, nor, Origem::Valor, u"MES"},
        {34, 126, nor, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresAvulsa(J(), hoje, v);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.imprime(f.ultimaProduto, 124, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };

    f.produtos(produto, {.quebra = [&] {
                             // A break between products prints the block without CONTINUA...; only
                             // the breaks of the separator and the observation go through quebra
                             // and add it.
                             f.bloco(bloco, Momento::Produtos);
                             f.novaPagina();
                         }});
    Separador(f, !memoVazio, 15, 9, 73, nor, [&] { quebra(Momento::Separador); });
    // A separator on the last line of the area no longer drops the
    // observation: it goes on to the next page.
    if (f.usadas() < 12 || obs.size() > 1)
        LinhasComX(f, obs, 126, 9, c17, 12, [&] { return obs.size() > 1 || f.usadas() < 12; },
                   [&] { quebra(Momento::Observacao); });
    f.bloco(bloco, Momento::Final);
}

// Prints the Morvilo form, whose weight and quantity boxes stay without a value until the final
// block. With CheckBox2 ticked the typed sender, brand, origin and shipper replace those of the
// order. The temperature is a line of text after the observation, not a box of the block.
void ImprimeCertificadoSanitarioMorvilo(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint2.FonteTamanhoPadrao = dm::TTamanhoFonte::S17cpp;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint1, q, 15, 10);
    const QString memo = J().Memo1.Text();
    q.First();
    // Taken from the first row, once, by position: the order has to match the members of Morvilo.
    const auto [remetente, consignatario, embarcador, emissao] = CabecalhoMorvilo(f, J());
    const ColunasProduto produto{6, 68, 92, 110};
    auto transf = [&] { return J().CheckBox2.Checked; };

    static constexpr Campo campos[] = {
        {25, 22, c17, Origem::Coluna, u"NOTAS"},
        {25, 52, c17, Origem::Valor, u"SERIE"},
        {25, 68, c17, Origem::Valor, u"PESO_FINAL"},
        {25, 92, c17, Origem::Valor, u"QUANTIDADE_FINAL"},
        {27, 90, c17, Origem::Valor, u"REMETENTE"},
        {28, 28, c17, Origem::Valor, u"MARCA"},
        {28, 90, c17, Origem::Valor, u"CONSIGNATARIO"},
        {29, 35, c17, Origem::Valor, u"ORIGEM"},
        {29, 90, c17, Origem::Valor, u"EMBARCADOR"},
        {30, 52, c17, Origem::Coluna, u"PLACA_VEICULO"},
        {30, 90, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {31, 35, c17, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {31, 90, c17, Origem::Coluna, u"NUMERO_LACRE"},
        {33, 71, padrao, Origem::Valor, u"VIAS_DIGITADAS"},
        {35, 54, nor, Origem::Valor, u"PONTO_EMBARQUE"},
        {35, 92, nor, Origem::Valor, u"DIA"},
        {35, 102, nor, Origem::Valor, u"MES"},
        {35, 132, nor, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento m, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            // The totals only in the final block.
            if (m == Momento::Final) {
                v.poe(u"PESO_FINAL"_s, Peso(f.peso));
                v.poe(u"QUANTIDADE_FINAL"_s, Quantidade(f.quantidade, 10));
            }
            v.poe(u"REMETENTE"_s, transf() ? J().edtRemetente.Text : remetente);
            v.poe(u"MARCA"_s, transf() ? J().edtMarca.Text : f.texto(u"NOME_FANTASIA"_s) + u" - S.I.F.: "_s + f.texto(u"SIF_EMPRESA"_s));
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"ORIGEM"_s, transf() ? J().edtEstabelecimentoOrigem.Text : f.texto(u"ESTABELECIMENTO_ORIGEM"_s));
            v.poe(u"EMBARCADOR"_s, transf() ? J().edtEmbarcador.Text : embarcador);
            const bool digitado = m == Momento::Produtos && transf();
            v.poe(u"PONTO_EMBARQUE"_s, (digitado ? J().edtPontoEmbarque.Text : f.texto(u"PONTO_EMBARQUE"_s)).left(21));
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        // f.linha goes back to the top, but CONTINUA... is placed by f.ultimaProduto and so still
        // lands beside the last product.
        f.linha = f.primeira;
        f.imprime(f.ultimaProduto, 124, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };

    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    Separador(f, !memo.isEmpty(), 10, 6, 73, nor, [&] { quebra(Momento::Separador); });
    const QString obsPedido = J().Q_Pedidos.FieldByName(u"OBSERVACAO_CERTIFICADO"_s).AsString();
    // Both texts are measured trimmed and without the blank that joins them, so two empty texts
    // give 0. The limit of 2 means that a lone character, such as a full stop typed in the memo,
    // prints no observation.
    const int tamanho = int(rtl::Trim(memo).size() + rtl::Trim(obsPedido).size());
    QString resto = rtl::Trim(memo + u' ' + obsPedido);
    if (tamanho >= 2) {
        while (!rtl::Trim(resto).isEmpty()) {
            // Checked before each piece, so a page is closed only when there is more text to
            // print. A text of 300 characters goes out as 126, 126 and 48; the cut is by position
            // and can fall inside a word.
            if (f.cheia()) quebra(Momento::Observacao);
            f.imprime(f.linha, 6, Recorta(resto.left(126)), c17);
            resto = resto.mid(126);
            ++f.linha;
        }
    }
    f.imprime(f.linha, 6, u"Temp.: "_s + Graus(J().edGrau1, J().edGrau2), c17);
    f.bloco(bloco, Momento::Final);
}

void ImprimeCertificadoSanitarioMorviloPara(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint2.FonteTamanhoPadrao = dm::TTamanhoFonte::S17cpp;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, 15, 14);
    q.First();
    // Memo and order observation are joined and trimmed once, and the separator and the pieces
    // both test this one text, so they agree on whether there is anything to print.
    const QString obs =
        rtl::Trim(J().Memo1.Text() + u' ' + J().Q_Pedidos.FieldByName(u"OBSERVACAO_CERTIFICADO"_s).AsString());
    const auto [remetente, consignatario, embarcador, emissao] = CabecalhoMorvilo(f, J());
    const ColunasProduto produto{4, 66, 85, 108};
    auto transf = [&] { return J().CheckBox2.Checked; };

    static constexpr Campo campos[] = {
        {30, 23, c17, Origem::Coluna, u"NOTAS"},
        {30, 53, c17, Origem::Valor, u"SERIE"},
        {30, 66, c17, Origem::PesoPagina},
        {30, 85, c17, Origem::QuantidadePagina, {}, 10},
        {32, 88, c17, Origem::Valor, u"REMETENTE"},
        {33, 88, c17, Origem::Valor, u"CONSIGNATARIO"},
        {34, 36, c17, Origem::Valor, u"ORIGEM"},
        {34, 88, c17, Origem::Valor, u"EMBARCADOR"},
        {35, 50, c17, Origem::Coluna, u"PLACA_VEICULO"},
        {35, 88, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {36, 35, c17, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {36, 88, c17, Origem::Coluna, u"NUMERO_LACRE"},
        {40, 75, nor, Origem::Valor, u"DIA"},
        {40, 98, nor, Origem::Valor, u"MES"},
        {40, 125, nor, Origem::Valor, u"ANO4"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            v.poe(u"REMETENTE"_s, transf() ? J().edtRemetente.Text : remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"ORIGEM"_s, transf() ? J().edtEstabelecimentoOrigem.Text : f.texto(u"ESTABELECIMENTO_ORIGEM"_s));
            v.poe(u"EMBARCADOR"_s, transf() ? J().edtEmbarcador.Text : embarcador);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.linha = f.primeira;
        f.imprime(f.ultimaProduto, 122, u"CONTINUA..."_s, c17);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    // The 14 is the sheet's line count given to Folha above; the two have to change together.
    Separador(f, !obs.isEmpty(), 14, 4, 73, nor, [&] { quebra(Momento::Separador); });
    PecasFixas(f, obs, int(obs.size()), 126, 4, c17, [&] { quebra(Momento::Observacao); });
    f.imprime(f.linha, 4, u"Temp.: "_s + Graus(J().edGrau1, J().edGrau2), c17);
    f.bloco(bloco, Momento::Final);
}

// Prints on a narrow page of 44 lines by 94 columns, with nearly all of its block in the default
// pitch. The page size and pitch are set before the sheet is made.
void ImprimeCertificadoSanitarioOrlanda(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint1.TamanhoQteLinhas = 44;
    J().RDprint1.TamanhoQteColunas = 94;
    J().RDprint1.FonteTamanhoPadrao = dm::TTamanhoFonte::S10cpp;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint1, q, 12, 10);
    q.First();
    rtl::TDateTime emissao = J().edit_data_emissao.Date;
    // The date is looked for in three places: the typed one, then the billing date of the company,
    // then today. The billing date starts at 0 and is tested again after a successful call, so a
    // lookup that succeeds without a date also falls through to today.
    if (emissao <= 0) {
        rtl::TDateTime faturamento = 0;
        emissao = DataFaturamento(amb.Data_Base, f.texto(u"CODIGO_EMPRESA"_s), faturamento) && faturamento > 0
                      ? faturamento
                      : amb.hoje();
    }
    const QString obs =
        rtl::Trim(J().Memo1.Text() + u' ' + J().Q_Pedidos.FieldByName(u"OBSERVACAO_CERTIFICADO"_s).AsString());
    const QString remetente = EditOu(J().edit_remetente, f.texto(u"REMETENTE"_s));
    const QString consignatario = EditOu(J().edit_consignatario, f.texto(u"CONSIGNATARIO"_s));
    ColunasProduto produto{4, 55, 66, 78};
    // The widths keep the columns apart on the 94-column page: a description cut at 50 runs from
    // column 4 to 53, before the weight at 55; 10 characters of weight end at 64, before the
    // quantity at 66; 7 of quantity end at 72, before 78.
    produto.larguraPeso = 10;
    produto.larguraQuantidade = 7;
    produto.corteDescricao = 50;
    produto.imp = true;

    static constexpr Campo campos[] = {
        {24, 12, padrao, Origem::Coluna, u"NOTAS"},
        {24, 45, padrao, Origem::Valor, u"SERIE"},
        {24, 75, padrao, Origem::Valor, u"GRAUS"},
        {26, 18, padrao, Origem::Valor, u"REMETENTE"},
        {26, 56, padrao, Origem::Valor, u"CONSIGNATARIO"},
        {27, 17, padrao, Origem::Valor, u"MARCA"},
        {28, 23, padrao, Origem::Texto, u"ORLANDA"},
        {28, 56, padrao, Origem::Valor, u"EMPRESA"},
        {29, 18, padrao, Origem::Coluna, u"PLACA_VEICULO"},
        {29, 53, padrao, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {30, 24, padrao, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {31, 13, padrao, Origem::Coluna, u"NUMERO_LACRE"},
        {32, 55, padrao, Origem::Valor, u"VIAS_NUMERO"},
        {34, 47, c17, Origem::Valor, u"PONTO_EMBARQUE"},
        {34, 66, padrao, Origem::Valor, u"DIA"},
        {34, 71, padrao, Origem::Valor, u"MES"},
        {34, 89, padrao, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            v.poe(u"REMETENTE"_s, remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? u"DIVERSOS"_s : consignatario);
            v.poe(u"MARCA"_s, u"ORLANDA - SIF "_s + f.texto(u"SIF"_s));
            v.poe(u"EMPRESA"_s, J().Q_Empresa.FieldByName(u"NOME_EMPRESA"_s).AsString());
            // With no number of copies the value is an empty optional rather than a printed zero.
            v.poe(u"VIAS_NUMERO"_s, J().edVias.Value > 0 ? Opt(Numero(J().edVias.Value)) : std::nullopt);
            v.poe(u"PONTO_EMBARQUE"_s, f.texto(u"PONTO_EMBARQUE"_s).left(21));
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.linha = f.primeira;
        // Goes at the left on the line below the last product, where the other forms put it at the
        // right on the product's own line.
        f.imprime(f.ultimaProduto + 1, 4, u"CONTINUA..."_s, padrao);
        f.novaPagina();
    };
    // The closing table has no weight or quantity box, so the rows are run with soma off.
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); },
                         .depois = [&] { VerificaDiversos(J(), amb.Data_Base); },
                         .soma = false});
    Separador(f, !obs.isEmpty(), 10, 3, 90, padrao, [&] { quebra(Momento::Separador); });
    // Pieces of 86 from column 4 end at column 89, inside the page's 94. A text of 200 characters
    // makes 86, 86 and 28.
    PecasFixas(f, obs, int(obs.size()), 86, 4, padrao, [&] { quebra(Momento::Observacao); });
    f.bloco(bloco, Momento::Final);
}

}  // namespace certificado
