// The family-B transit guides. Each closing block is a table in the form's
// order: line, column, font and what the box shows.

#include "trade/plantprint/FamiliaB.h"
#include "trade/plantprint/NucleoFamiliaB.h"

#include "db/Field.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado {

using namespace familiab;

namespace {

// The memo lines, "OBS:" on the first one and on the first line of a page.
struct LinhasObservacao {
    int colunaObs;
    dm::TFonte fonteObs;
    int colunaTexto;
    dm::TFonte fonteTexto;
    // Number of used lines at which the page breaks before the next memo line.
    int capacidade;
    // Shapes one memo line before it prints, for instance by justifying or cutting it.
    std::function<QString(const QString&)> linha;
};
// Leaves the last page open: the caller still has to print the final block. A memo without lines
// prints nothing.
void imprimeLinhasMemo(Folha& f, const QString& memo, const LinhasObservacao& o, const std::function<void()>& quebra)
{
    const auto linhas = LinhasMemo(memo);
    for (size_t i = 0; i < linhas.size(); ++i) {
        // An equality test is enough because the counter moves one line at a time, provided that
        // it does not start above the capacity.
        if (f.usadas() == o.capacidade) quebra();
        if (i == 0 || f.noInicio()) f.imprime(f.linha, o.colunaObs, u"OBS:"_s, o.fonteObs);
        f.imprime(f.linha, o.colunaTexto, o.linha(linhas[i].texto), o.fonteTexto);
        ++f.linha;
    }
}

// The memo with the order's observation after it, for this print only.
QString memoComPedido(const QString& memo, const QString& observacaoPedido, bool aparaMemo)
{
    // Without an observation on the order the memo comes back exactly as typed, untrimmed even
    // when aparaMemo is set.
    if (rtl::Trim(observacaoPedido).isEmpty()) return memo;
    // aparaMemo matters for blanks at the joint: memo "AB  " and observation "CD" give "AB CD"
    // with it and "AB   CD" without. The outer trim clears the ends in both cases.
    return rtl::Trim((aparaMemo ? rtl::Trim(memo) : memo) + u' ' + observacaoPedido);
}

// Lines of the memo kept for a filled observation: at least `minimo`, and
// never fewer than the typed text takes.
QString corteMemo(const QString& texto, int digitados, int minimo)
{
    int linhas = 0;
    // A line counts as typed when it starts before the end of the typed text; lines made of filler
    // alone start later and are not counted.
    for (const LinhaMemo& l : LinhasMemo(texto))
        if (l.inicio < digitados) ++linhas;
    // With a minimum of 10, a text that takes 3 lines keeps 10, the rest being filler, while one
    // that takes 12 keeps all 12.
    return PrimeirasLinhas(texto, std::max(minimo, linhas));
}

// The establishment of origin, else the plant's S.I.F.
QString origemOuSif(const Folha& f)
{
    // Expects f to stand on a valid row, since both values come from the current one.
    const QString origem = f.texto(u"ESTABELECIMENTO_ORIGEM"_s);
    return !origem.isEmpty() ? origem : u"S.I.F "_s + f.texto(u"SIF"_s);
}

}  // namespace

// Selects the orders, opens its own report statement and prints the rows, closing a guide at every
// change of invoice as well as at a full page. The memo follows the last row, and the final block
// closes the last guide.
void ImprimeGuiaTransitoQuorvia(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    // Has to come before q.Open: the report statement reads the orders stored under key 0.
    SelecionaPedidos(J(), amb.Data_Base);
    db::Query& q = J().Q_Relatorio;
    q.Close();
    q.SQL().Clear();
    for (const QString& l : SqlRelatorioFamiliaB()) q.SQL().Add(l);
    q.Open();
    Folha f(J().RDprint2, q, 12, 15);
    const QString memo = J().Memo1.Text();
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    // Not const: it is read again at each change of invoice, and the closing block captures it by
    // reference, so a guide shows the consignee of its own invoice.
    QString consignatario = f.texto(u"CONSIGNATARIO"_s);
    const auto [remetente, embarcador] = RemetenteEmbarcador(f, amb.Data_Base);
    // Starts with the first row's own invoice, the value TrocaDeNota compares from.
    double nota = f.numero(u"NOTAS"_s);
    ColunasProduto produto{5, 76, 96, 115};
    produto.larguraQuantidade = 9;

    // Block B, also at an invoice change, where it closes that invoice's guide.
    static constexpr Campo camposBlocoB[] = {
        {27, 18, c17, Origem::Coluna, u"NOTAS"},
        {27, 58, c17, Origem::Valor, u"SERIE"},
        {27, 76, c17, Origem::PesoPagina},
        {27, 96, c17, Origem::QuantidadePagina, {}, 9},
        {27, 122, c17, Origem::Valor, u"GRAUS"},
        {29, 28, c17, Origem::Coluna, u"PONTO_EMBARQUE"},
        {29, 84, c17, Origem::Valor, u"REMETENTE"},
        {31, 28, c17, Origem::Texto, u"CARIMBO OFICIAL"},
        {31, 84, c17, Origem::Valor, u"CONSIGNATARIO"},
        {32, 35, c17, Origem::Valor, u"ORIGEM"},
        {32, 86, c17, Origem::Valor, u"EMBARCADOR"},
        {34, 33, c17, Origem::Coluna, u"MEIO_TRANSPORTE"},
        {34, 84, c17, Origem::Valor, u"DESTINO"},
        {34, 86, c17, Origem::Valor, u"DIVERSOS"},
        {35, 35, c17, Origem::Valor, u"HORA_LACRE"},
        {35, 84, c17, Origem::Valor, u"LACRE_SIF"},
        {37, 74, c17, Origem::Valor, u"VIAS"},
        {39, 98, nor, Origem::Valor, u"DIA"},
        {39, 110, nor, Origem::Valor, u"MES"},
        {39, 128, nor, Origem::Valor, u"ANO4"},
    };
    const Bloco blocoB = {
        camposBlocoB,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, hoje, v);
            v.poe(u"REMETENTE"_s, remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? kDiversos : consignatario);
            v.poe(u"ORIGEM"_s, origemOuSif(f));
            v.poe(u"EMBARCADOR"_s, embarcador);
            // Exactly one of DESTINO and DIVERSOS receives a value. They are separate fields
            // because the form places them two columns apart, 84 and 86.
            v.poe(u"DESTINO"_s, J().bDiversos ? std::nullopt : Opt(f.texto(u"DESTINO"_s)));
            v.poe(u"DIVERSOS"_s, J().bDiversos ? Opt(kDiversos) : std::nullopt);
        },
    };
    // The block must print before novaPagina, because it shows the weight and quantity of the page
    // being closed.
    auto quebra = [&](Momento m) {
        f.bloco(blocoB, m);
        f.novaPagina();
    };

    f.produtos(produto, {.antes =
                             [&] {
                                 // The guide of an invoice closes on that invoice's row.
                                 if (TrocaDeNota(f, blocoB, nota)) consignatario = f.texto(u"CONSIGNATARIO"_s);
                             },
                         .quebra = [&] { quebra(Momento::Produtos); },
                         .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    Separador(f, !memo.isEmpty(), 15, 5, 74, nor, [&] { quebra(Momento::Separador); });

    // The observation is the memo's text filled with " X" up to ten lines;
    // pieces of 126 characters up to position 630, or further while the
    // typed text goes on.
    QString obs = memo;
    int digitados = 0;
    if (!memo.isEmpty()) {
        // Length of the typed text without the filler; it decides below how many lines and pieces
        // are kept.
        digitados = int(rtl::Trim(memo).size());
        obs = corteMemo(rtl::Trim(memo) + ReplicaTexto(u" X"_s, 2016), digitados, 10);
    }
    // Positions count from 1, hence the minus 1 in mid. Pieces start at 1, 127, 253, 379 and 505,
    // so five of them fit below 631.
    int posicao = 1;
    const size_t linhas = LinhasMemo(obs).size();
    for (size_t i = 0; i < linhas; ++i) {
        if (f.cheia()) quebra(Momento::Observacao);
        if (i == 0 || f.noInicio()) f.imprime(f.linha, 5, u"OBS:"_s, c17);
        // A typed text of 700 characters also gets the piece at 631, since 631 is not above 700,
        // but not the one at 757. Loop passes without a piece still advance the counter and use up
        // a line.
        if (posicao < 631 || posicao <= digitados) f.imprime(f.linha, 9, Recorta(obs.mid(posicao - 1, 126)), nor);
        posicao += 126;
        ++f.linha;
    }
    f.bloco(blocoB, Momento::Final);
}

// Repeats the observation at the foot of the product area when the rows leave exactly the room it
// needs, and otherwise prints it after the last row. The text is prepared before the query opens
// because its line count is needed during the row loop.
void ImprimeGuiaTransitoLintara(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    const QString memo = J().Memo1.Text();
    const QString memoAparado = rtl::Trim(memo);
    // Rebuilds the full text on each call, since printing uses obs up. The 126 asterisks fill one
    // whole piece, so "Obs:" starts on a line of its own.
    auto observacao = [&] { return ReplicaTexto(u"*"_s, 126) + u"Obs:"_s + memoAparado; };
    QString obs = observacao();
    // Rounds up to whole lines of 126: a memo of 200 characters makes 126 + 4 + 200 = 330, and
    // (330 + 125) / 126 gives 3 lines. An empty memo reserves none.
    const int linhasObservacao = memoAparado.isEmpty() ? 0 : (int(obs.size()) + 125) / 126;
    db::Query& q = J().Q_Relatorio;
    AbreRelatorioGuiaLintara(q);
    Folha f(J().RDprint2, q, 12, 15);
    q.First();
    const QString consignatario = EditOu(J().edit_consignatario, f.texto(u"CONSIGNATARIO"_s));
    const rtl::TDateTime emissao = J().edit_data_emissao.Date > 0 ? J().edit_data_emissao.Date : amb.hoje();
    const auto [remetente, embarcador] = RemetenteEmbarcador(f, amb.Data_Base, &J());
    ColunasProduto produto{5, 76, 96, 115};
    produto.larguraQuantidade = 9;
    // Reads the box at each call, so the closing block follows its state at the moment of
    // printing.
    auto transf = [&] { return J().CheckBox2.Checked; };

    static constexpr Campo campos[] = {
        {27, 18, c17, Origem::Coluna, u"NOTAS"},
        {27, 58, c17, Origem::Valor, u"SERIE"},
        {27, 122, c17, Origem::Valor, u"GRAUS"},
        {27, 76, c17, Origem::PesoPagina},
        {27, 96, c17, Origem::QuantidadePagina, {}, 9},
        {29, 28, c17, Origem::Valor, u"PONTO_EMBARQUE"},
        {29, 84, c17, Origem::Valor, u"REMETENTE"},
        {31, 28, c17, Origem::Texto, u"CARIMBO OFICIAL"},
        {31, 84, c17, Origem::Valor, u"CONSIGNATARIO"},
        {32, 35, c17, Origem::Valor, u"ORIGEM"},
        {32, 86, c17, Origem::Valor, u"EMBARCADOR"},
        {34, 33, c17, Origem::Coluna, u"MEIO_TRANSPORTE"},
        {34, 84, c17, Origem::Valor, u"DESTINO"},
        {34, 86, c17, Origem::Valor, u"DIVERSOS"},
        {35, 35, c17, Origem::Valor, u"HORA_LACRE"},
        {35, 84, c17, Origem::Valor, u"LACRE_SIF"},
        {37, 74, c17, Origem::Valor, u"VIAS_DIGITADAS"},
        {39, 72, c17, Origem::Coluna, u"CIDADE"},
        {39, 98, nor, Origem::Valor, u"DIA"},
        {39, 110, nor, Origem::Valor, u"MES"},
        {39, 128, nor, Origem::Valor, u"ANO4"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            // With the transfer box checked the edit's text is used even when it is empty; there
            // is no fallback to the row.
            v.poe(u"PONTO_EMBARQUE"_s, transf() ? J().edtPontoEmbarque.Text : f.texto(u"PONTO_EMBARQUE"_s));
            v.poe(u"REMETENTE"_s, transf() ? J().edtRemetente.Text : remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? kDiversos : consignatario);
            v.poe(u"ORIGEM"_s, transf() ? J().edtEstabelecimentoOrigem.Text : origemOuSif(f));
            v.poe(u"EMBARCADOR"_s, transf() ? J().edtEmbarcador.Text : embarcador);
            v.poe(u"DESTINO"_s, J().bDiversos ? std::nullopt : Opt(f.texto(u"DESTINO"_s)));
            v.poe(u"DIVERSOS"_s, J().bDiversos ? Opt(kDiversos) : std::nullopt);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    // Remembers whether the observation has already been shown in full on some page; the closing
    // loop depends on it.
    bool impressa = false;
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); },
                         .fimDaLinha =
                             [&] {
                                 // An observation of 3 lines prints once 12 of the 15 lines are
                                 // used, which fills the area exactly. One of more than 15 lines
                                 // makes the difference negative, so it is left to the loop after
                                 // the rows.
                                 if (linhasObservacao > 0 && 15 - linhasObservacao == f.usadas()) {
                                     LinhasComX(f, obs, 126, 5, c17, 15, [&] { return obs.size() > 1; }, [] {});
                                     // The text is restored because the next page may have to show
                                     // it again.
                                     obs = observacao();
                                     impressa = true;
                                 }
                             },
                         .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    // Without a memo a single line of asterisks closes the products, if the area has room and the
    // page is not fresh.
    if (memoAparado.isEmpty() && f.usadas() < 15 && !f.noInicio()) {
        f.imprime(f.linha, 5, Asteriscos(74), nor);
        ++f.linha;
    }
    if (memoAparado.size() >= 2) {
        // An observation that no page showed yet goes on to further pages
        // rather than stop at the end of this one.
        const bool inteira = !impressa;
        // The loop runs until the 15 lines are used. If the observation was shown earlier it may
        // stop there, even in mid-text; if not, it goes on over new pages while more than one
        // character is left.
        LinhasComX(f, obs, 126, 5, c17, 15,
                   [&] { return f.usadas() < 15 || (inteira && obs.size() > 1); },
                   [&] { quebra(Momento::Observacao); });
    }
    f.bloco(bloco, Momento::Final);
}

// Prints from Q_Relatorio as the window has it; nothing here opens the query, so it must be open
// on entry.
void ImprimeGuiaTransitoLintaraNorte(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, 11, 12);
    const QString memo = J().Memo1.Text();
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    const QString consignatario = f.texto(u"CONSIGNATARIO"_s);
    ColunasProduto produto{9, 76, 97, 110};
    produto.larguraQuantidade = 9;

    static constexpr Campo campos[] = {
        {24, 22, c17, Origem::Coluna, u"NOTAS"},
        {24, 52, c17, Origem::Valor, u"SERIE"},
        {24, 116, c17, Origem::Valor, u"GRAUS"},
        {24, 76, c17, Origem::PesoPagina},
        {24, 96, c17, Origem::QuantidadePagina, {}, 10},
        {26, 86, c17, Origem::Coluna, u"REMETENTE"},
        {27, 86, c17, Origem::Valor, u"CONSIGNATARIO"},
        {28, 24, c17, Origem::Valor, u"ORIGEM_PRODUTOS"},
        {28, 30, c17, Origem::Valor, u"ORIGEM"},
        {28, 86, c17, Origem::Coluna, u"EMBARCADOR"},
        {29, 28, c17, Origem::Coluna, u"MEIO_TRANSPORTE"},
        {29, 86, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {30, 30, c17, Origem::Valor, u"HORA_LACRE"},
        {30, 86, c17, Origem::Valor, u"LACRE_SIF"},
        {31, 61, c17, Origem::Valor, u"VIAS"},
        {34, 78, nor, Origem::Valor, u"DIA"},
        {34, 88, nor, Origem::Valor, u"MES"},
        {34, 128, nor, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento m, Valores& v) {
            ValoresComuns(J(), f, hoje, v);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? kDiversos : consignatario);
            // Among the products the origin stands 6 columns further left.
            const QString origem = f.texto(u"ESTABELECIMENTO_ORIGEM"_s);
            if (!origem.isEmpty()) v.poe(m == Momento::Produtos ? u"ORIGEM_PRODUTOS"_s : u"ORIGEM"_s, origem);
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    Separador(f, !memo.isEmpty(), 12, 9, 74, nor, [&] { quebra(Momento::Separador); });
    // The memo filled with " X" to eight lines, or as many as the typed text takes.
    const QString obs = corteMemo(rtl::Trim(memo) + ReplicaTexto(u" X"_s, 584), int(rtl::Trim(memo).size()), 8);
    imprimeLinhasMemo(f, obs, {9, nor, 9, nor, 12, [](const QString& l) { return u' ' + JustificaTexto(l, 74); }},
                      [&] { quebra(Momento::Observacao); });
    f.bloco(bloco, Momento::Final);
}

void ImprimeGuiaTransitoDrumela(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint2.FonteTamanhoPadrao = dm::TTamanhoFonte::S17cpp;
    J().RDprint2.TamanhoQteLPP = dm::TLPP::Oito;
    J().RDprint2.TamanhoQteLinhas = 68;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, 19, 19);
    q.First();
    const QString consignatario = EditOu(J().edit_consignatario, f.texto(u"CONSIGNATARIO"_s));
    const QString remetente = EditOu(J().edit_remetente, f.texto(u"REMETENTE"_s));
    const QString embarcador = EditOu(J().edit_embarcador, f.texto(u"EMBARCADOR"_s));
    const QString memo = memoComPedido(J().Memo1.Text(), f.texto(u"OBSERVACAO_CERTIFICADO"_s), false);
    rtl::TDateTime emissao = J().edit_data_emissao.Date;
    // Without a typed date the company's billing date is used, but it must be both found and above
    // 0; failing that, today's date prints.
    if (emissao <= 0) {
        rtl::TDateTime faturamento = 0;
        emissao = DataFaturamento(amb.Data_Base, f.texto(u"CODIGO_EMPRESA"_s), faturamento) && faturamento > 0
                      ? faturamento
                      : amb.hoje();
    }
    ColunasProduto produto{4, 73, 95, 115};
    produto.larguraQuantidade = 9;
    // This guide takes quantity and packaging from report fields of its own instead of the
    // defaults of ColunasProduto.
    produto.campoQuantidade = u"NUMERO_VOLUMES"_s;
    produto.campoNatureza = u"EMBALAGEM"_s;

    static constexpr Campo campos[] = {
        {39, 19, c17, Origem::Coluna, u"NOTAS"},
        {39, 56, c17, Origem::Valor, u"SERIE"},
        {39, 73, c17, Origem::PesoPagina},
        {39, 95, c17, Origem::QuantidadePagina, {}, 10},
        {42, 23, c20, Origem::Coluna, u"PONTO_EMBARQUE"},
        {42, 84, c20, Origem::Valor, u"REMETENTE"},
        {44, 23, c20, Origem::Texto, u"DRUMELA"},
        {44, 88, c20, Origem::Valor, u"CONSIGNATARIO"},
        {46, 33, c20, Origem::Texto, u"S.I.F.: 7436"},
        {46, 88, c20, Origem::Valor, u"EMBARCADOR"},
        {48, 26, c20, Origem::Coluna, u"MEIO_TRANSPORTE"},
        {48, 84, c20, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {50, 23, c20, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {50, 84, c20, Origem::Valor, u"LACRE"},
        {51, 71, c17, Origem::Valor, u"VIAS"},
        {54, 66, c17, Origem::Valor, u"CIDADE"},
        {54, 97, c17, Origem::Valor, u"DIA"},
        {54, 107, c17, Origem::Valor, u"MES"},
        {54, 127, c17, Origem::Valor, u"ANO4"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, emissao, v);
            v.poe(u"REMETENTE"_s, remetente);
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? kDiversos : consignatario);
            v.poe(u"EMBARCADOR"_s, embarcador);
            const QString lacre = f.texto(u"NUMERO_LACRE"_s);
            // The suffix is added to an existing seal alone, so a missing one does not print a
            // bare " / S.I.F". Seal 555 with SIF 12 gives "555 / S.I.F 12".
            if (!lacre.isEmpty()) v.poe(u"LACRE"_s, lacre + u" / S.I.F "_s + f.texto(u"SIF"_s));
            // Twenty characters from column 66 end at column 85, clear of the day in column 97.
            v.poe(u"CIDADE"_s, f.texto(u"CIDADE"_s).left(20));
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    Separador(f, !memo.isEmpty(), 19, 2, 78, nor, [&] { quebra(Momento::Separador); });
    // "OBS:" takes columns 4 to 7 and the text starts in column 8, led by a blank.
    imprimeLinhasMemo(f, memo, {4, c17, 8, c17, 19, [](const QString& l) { return u' ' + JustificaTexto(l, 74); }},
                      [&] { quebra(Momento::Observacao); });
    // Must come before the two flags are cleared, because the block still reads bDiversos to
    // choose the consignee.
    f.bloco(bloco, Momento::Final);
    // The next print on this window decides DIVERSOS anew.
    J().bDiversosVerificado = false;
    J().bDiversos = false;
}

void ImprimeGuiaTransitoTessaro(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint2.FonteTamanhoPadrao = dm::TTamanhoFonte::S17cpp;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, 14, 10);
    q.First();
    const QString consignatario = f.texto(u"CONSIGNATARIO"_s);
    // The observation comes from the first row, so this follows q.First(). The window's memo is
    // not changed.
    const QString memo = memoComPedido(J().Memo1.Text(), f.texto(u"OBSERVACAO_CERTIFICADO"_s), true);
    rtl::TDateTime faturamento = 0;
    // The lookup result serves as a switch: when it succeeds the row's DATA_EMISSAO is printed,
    // otherwise today's date.
    const rtl::TDateTime data = DataFaturamento(amb.Data_Base, f.texto(u"CODIGO_EMPRESA"_s), faturamento)
                                    ? q.FieldByName(u"DATA_EMISSAO"_s).AsDateTime()
                                    : amb.hoje();
    ColunasProduto produto{6, 70, 90, 110};
    produto.larguraQuantidade = 9;
    // A transfer-tab edit replaces the report value when the box is checked
    // and the edit holds text.
    auto transf = [&](const TEdit& e, const QString& valor) { return J().CheckBox2.Checked && !e.Text.isEmpty() ? e.Text : valor; };

    static constexpr Campo campos[] = {
        {24, 25, c17, Origem::Coluna, u"NOTAS"},
        {24, 52, c17, Origem::Valor, u"SERIE"},
        {24, 70, c17, Origem::PesoPagina},
        {24, 90, c17, Origem::QuantidadePagina, {}, 9},
        {24, 110, c17, Origem::Valor, u"TEMPERATURA"},
        {27, 31, c17, Origem::Valor, u"PONTO_EMBARQUE"},
        {27, 90, c17, Origem::Valor, u"REMETENTE"},
        {28, 25, c17, Origem::Valor, u"MARCA"},
        {28, 90, c17, Origem::Valor, u"CONSIGNATARIO"},
        {29, 35, c17, Origem::Valor, u"ORIGEM"},
        {29, 90, c17, Origem::Valor, u"EMBARCADOR"},
        {30, 50, c17, Origem::Coluna, u"PLACA_VEICULO"},
        {30, 90, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {31, 39, c17, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {31, 90, c17, Origem::Valor, u"LACRE_SIF"},
        {32, 80, c17, Origem::Valor, u"VIAS_NUMERO"},
        {35, 33, nor, Origem::Valor, u"CIDADE"},
        {35, 88, nor, Origem::Valor, u"DIA"},
        {35, 99, nor, Origem::Valor, u"MES"},
        {35, 126, nor, Origem::Valor, u"ANO2"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresComuns(J(), f, data, v);
            // The cut comes after the choice, so it limits a typed loading point and the report's
            // alike to 21 characters.
            v.poe(u"PONTO_EMBARQUE"_s, transf(J().edtPontoEmbarque, f.texto(u"PONTO_EMBARQUE"_s)).left(21));
            v.poe(u"REMETENTE"_s, transf(J().edtRemetente, f.texto(u"REMETENTE"_s)));
            v.poe(u"MARCA"_s, transf(J().edtMarca, u"TESSARO - S.I.F.: 5831"_s));
            v.poe(u"CONSIGNATARIO"_s, J().bDiversos ? kDiversos : consignatario);
            v.poe(u"ORIGEM"_s, transf(J().edtEstabelecimentoOrigem, f.texto(u"ESTABELECIMENTO_ORIGEM"_s)));
            v.poe(u"EMBARCADOR"_s, transf(J().edtEmbarcador, f.texto(u"EMBARCADOR"_s)));
            v.poe(u"VIAS_NUMERO"_s, Numero(J().edVias.Value));
            // Right-aligned in 30 characters, so names of different length end in the same column.
            v.poe(u"CIDADE"_s, AlinhaDireita(J().Q_Empresa.FieldByName(u"CIDADE"_s).AsString(), 30));
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    Separador(f, !memo.isEmpty(), 10, 6, 74, nor, [&] { quebra(Momento::Separador); });
    // Lines are cut at 72 characters here, not justified, so anything beyond that in a line does
    // not print.
    imprimeLinhasMemo(f, memo, {6, c17, 12, c17, 10, [](const QString& l) { return u' ' + l.left(72); }},
                      [&] { quebra(Momento::Observacao); });
    f.bloco(bloco, Momento::Final);
}

// Works on the stand-alone window and its own query, so row values come through ValoresAvulsa, and
// there is no VerificaDiversos step after the rows. The query must be open on entry.
void ImprimeGuiaTransitoAvulsoQuorvia(TF_CertificadoInspecaoAvulsa** janela, const Ambiente& amb)
{
    auto J = [janela]() -> TF_CertificadoInspecaoAvulsa& { return **janela; };
    db::Query& q = J().Q_Certificado_Avulsa;
    Folha f(J().RDprint1, q, 12, 15);
    const rtl::TDateTime hoje = amb.hoje();
    q.First();
    ColunasProduto produto{5, 76, 96, 115};
    produto.larguraQuantidade = 9;
    // The stand-alone query names these two columns differently from the report query.
    produto.campoQuantidade = u"VOLUME"_s;
    produto.campoNatureza = u"NATUREZA"_s;

    static constexpr Campo campos[] = {
        {27, 18, c17, Origem::Valor, u"NOTAS"},
        {27, 58, c17, Origem::Valor, u"SERIE"},
        {27, 122, c17, Origem::Valor, u"GRAUS"},
        {27, 76, c17, Origem::PesoPagina},
        {27, 96, c17, Origem::QuantidadePagina, {}, 9},
        {29, 28, c17, Origem::Valor, u"PONTO_EMBARQUE"},
        {29, 84, c17, Origem::Valor, u"REMETENTE"},
        {31, 28, c17, Origem::Texto, u"CARIMBO OFICIAL"},
        {31, 84, c17, Origem::Valor, u"CONSIGNATARIO"},
        {32, 35, c17, Origem::Valor, u"ORIGEM"},
        {32, 86, c17, Origem::Valor, u"EMBARCADOR"},
        {34, 33, c17, Origem::Valor, u"MEIO_TRANSPORTE"},
        {34, 84, c17, Origem::Valor, u"DESTINO"},
        {35, 35, c17, Origem::Valor, u"HORA_LACRE"},
        {35, 84, c17, Origem::Valor, u"LACRE"},
        {37, 74, c17, Origem::Valor, u"VIAS"},
        {39, 72, c17, Origem::Valor, u"CIDADE"},
        {39, 98, nor, Origem::Valor, u"DIA"},
        {39, 110, nor, Origem::Valor, u"MES"},
        {39, 128, nor, Origem::Valor, u"ANO4"},
    };
    const Bloco bloco = {
        campos,
        [&](Momento, Valores& v) {
            ValoresAvulsa(J(), hoje, v);
            // The city comes from the company query, not from the certificate rows, so Q_Empresa
            // must be open as well.
            v.poe(u"CIDADE"_s, J().Q_Empresa.FieldByName(u"DESCRICAO_CIDADE"_s).AsString());
        },
    };
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    f.produtos(produto, {.quebra = [&] { quebra(Momento::Produtos); }});
    Separador(f, !J().Memo1.Text().isEmpty(), 15, 5, 74, nor, [&] { quebra(Momento::Separador); });
    QString obs = rtl::Trim(J().Memo1.Text());
    // The label is added to a non-empty text alone, so obs.isEmpty() keeps meaning that there is
    // no observation in the tests below.
    if (!obs.isEmpty()) obs = u"OBS:"_s + obs;
    // An observation that finds the area full goes on to the next page.
    if (f.usadas() < 14 || !obs.isEmpty())
        LinhasComX(f, obs, 126, 5, c17, 14, [&] { return !obs.isEmpty() || f.usadas() < 14; },
                   [&] { quebra(Momento::Observacao); });
    // Reached with or without an observation. When there is none, the loop above has still run
    // until 14 lines were used.
    f.bloco(bloco, Momento::Final);
}

namespace {

// The Morvilo guides: one print for both plants; their geometry and
// closing block are data.
struct GuiaMorvilo {
    // Line of the first product, and the number of product lines before a page break.
    int primeira, capacidadeProdutos;
    ColunasProduto produto;
    int colunaSeparador;
    // Carries its own capacity for the memo lines, separate from capacidadeProdutos.
    LinhasObservacao linhas;
    // A view that does not own the fields: the table behind it must outlive the descriptor, which
    // is why both callers declare theirs static.
    std::span<const Campo> bloco;
};

// Shared body of both guides: the descriptor brings positions and fields, while the values and
// their rules are the same. It expects Q_Relatorio to be open and takes sender, shipper, consignee
// and memo from the first row before the loop moves on.
void imprimeGuiaMorvilo(TF_CertificadoInspecao** janela, const Ambiente& amb, const GuiaMorvilo& g)
{
    auto J = [janela]() -> TF_CertificadoInspecao& { return **janela; };
    J().RDprint2.FonteTamanhoPadrao = dm::TTamanhoFonte::S17cpp;
    db::Query& q = J().Q_Relatorio;
    Folha f(J().RDprint2, q, g.primeira, g.capacidadeProdutos);
    q.First();
    const QString memo = memoComPedido(J().Memo1.Text(), f.texto(u"OBSERVACAO_CERTIFICADO"_s), true);
    const QString consignatario = EditOu(J().edit_consignatario, f.texto(u"CONSIGNATARIO"_s));
    const QString remetente = EditOu(J().edit_remetente, f.texto(u"REMETENTE"_s));
    const QString embarcador = EditOu(J().edit_embarcador, f.texto(u"EMBARCADOR"_s));
    // Falls back to the issue date of the first row, not to today's date.
    const rtl::TDateTime emissao =
        J().edit_data_emissao.Date > 0 ? J().edit_data_emissao.Date : q.FieldByName(u"data_emissao"_s).AsDateTime();
    // Under the transfer box the typed transfer data replace the row's.
    const Bloco bloco{g.bloco, [&](Momento m, Valores& v) {
                          const TF_CertificadoInspecao& j = J();
                          const bool transf = j.CheckBox2.Checked;
                          const QString sif = f.texto(u"SIF_EMPRESA"_s);
                          ValoresComuns(j, f, emissao, v);
                          // Among the observation lines invoice and series stand apart.
                          const bool obs = m == Momento::Observacao;
                          // One of the two names is filled per block, so a table can give the
                          // invoice another column among the observation lines: 27 instead of 23
                          // in the second guide. The first guide's table uses neither name and
                          // prints plain NOTAS and SERIE.
                          v.poe(obs ? u"NOTAS_NA_OBSERVACAO"_s : u"NOTAS_FORA_DA_OBSERVACAO"_s, f.texto(u"NOTAS"_s));
                          v.poe(obs ? u"SERIE_NA_OBSERVACAO"_s : u"SERIE_FORA_DA_OBSERVACAO"_s, j.edSerie.Text);
                          // A report sender is prefixed with the plant's number, as in "12 - NAME"
                          // for number 12; a typed transfer sender prints alone, even when empty.
                          v.poe(u"REMETENTE"_s, transf ? j.edtRemetente.Text : sif + u" - "_s + remetente);
                          v.poe(u"MARCA"_s, transf ? j.edtMarca.Text : f.texto(u"NOME_FANTASIA"_s) + u" - S.I.F.: "_s + sif);
                          v.poe(u"CONSIGNATARIO"_s, j.bDiversos ? kDiversos : consignatario);
                          v.poe(u"ORIGEM"_s, transf ? j.edtEstabelecimentoOrigem.Text : f.texto(u"ESTABELECIMENTO_ORIGEM"_s));
                          v.poe(u"EMBARCADOR"_s, transf ? j.edtEmbarcador.Text : sif + u" - "_s + embarcador);
                          // The parentheses make the 21-character cut apply to both sources.
                          v.poe(u"PONTO_EMBARQUE"_s, (transf ? j.edtPontoEmbarque.Text : f.texto(u"PONTO_EMBARQUE"_s)).left(21));
                      }};
    auto quebra = [&](Momento m) {
        f.bloco(bloco, m);
        f.novaPagina();
    };
    f.produtos(g.produto, {.quebra = [&] { quebra(Momento::Produtos); }, .depois = [&] { VerificaDiversos(J(), amb.Data_Base); }});
    // Runs between the last row and the memo, and may break the page itself, hence its own
    // Momento.
    Separador(f, !memo.isEmpty(), g.capacidadeProdutos, g.colunaSeparador, 74, nor, [&] { quebra(Momento::Separador); });
    imprimeLinhasMemo(f, memo, g.linhas, [&] { quebra(Momento::Observacao); });
    f.bloco(bloco, Momento::Final);
}

// A named function, so that both descriptors can store it as their line shaper. The leading blank
// comes on top of the 72 characters.
QString justificada72(const QString& linha) { return u' ' + JustificaTexto(linha, 72); }

}  // namespace

void ImprimeGuiaTransitoMorvilo(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    static constexpr Campo campos[] = {
        {25, 22, c17, Origem::Coluna, u"NOTAS"},
        {25, 52, c17, Origem::Valor, u"SERIE"},
        {25, 70, c17, Origem::PesoPagina},
        {25, 90, c17, Origem::QuantidadePagina, {}, 9},
        {25, 110, c17, Origem::Valor, u"TEMPERATURA"},
        {27, 90, c17, Origem::Valor, u"REMETENTE"},
        {28, 25, c17, Origem::Valor, u"MARCA"},
        {28, 90, c17, Origem::Valor, u"CONSIGNATARIO"},
        {29, 35, c17, Origem::Valor, u"ORIGEM"},
        {29, 90, c17, Origem::Valor, u"EMBARCADOR"},
        {30, 50, c17, Origem::Coluna, u"PLACA_VEICULO"},
        {30, 90, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {31, 35, c17, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {31, 90, c17, Origem::Valor, u"LACRE_SIF"},
        {35, 54, nor, Origem::Valor, u"PONTO_EMBARQUE"},
        {35, 91, nor, Origem::Valor, u"DIA"},
        {35, 103, nor, Origem::Valor, u"MES"},
        {35, 132, nor, Origem::Valor, u"ANO2"},
    };
    static const GuiaMorvilo g{15, 10, {6, 70, 90, 110, 15, 9}, 6, {6, c17, 12, c17, 12, justificada72}, campos};
    imprimeGuiaMorvilo(janela, amb, g);
}

void ImprimeGuiaTransitoMorviloPara(TF_CertificadoInspecao** janela, const Ambiente& amb)
{
    static constexpr Campo campos[] = {
        {30, 23, c17, Origem::Valor, u"NOTAS_FORA_DA_OBSERVACAO"},
        {30, 27, c17, Origem::Valor, u"NOTAS_NA_OBSERVACAO"},
        {30, 53, c17, Origem::Valor, u"SERIE_FORA_DA_OBSERVACAO"},
        {30, 50, c17, Origem::Valor, u"SERIE_NA_OBSERVACAO"},
        {30, 66, c17, Origem::PesoPagina},
        {30, 85, c17, Origem::QuantidadePagina, {}, 10},
        {30, 108, c17, Origem::Valor, u"TEMPERATURA"},
        {32, 88, c17, Origem::Valor, u"REMETENTE"},
        {33, 88, c17, Origem::Valor, u"CONSIGNATARIO"},
        {34, 90, c17, Origem::Valor, u"EMBARCADOR"},
        {35, 50, c17, Origem::Coluna, u"PLACA_VEICULO"},
        {35, 88, c17, Origem::Valor, u"DESTINO_OU_DIVERSOS"},
        {36, 35, c17, Origem::Valor, u"HORA_LACRE_DIGITADA"},
        {36, 88, c17, Origem::Valor, u"LACRE_SIF"},
        {40, 75, nor, Origem::Valor, u"DIA"},
        {40, 98, nor, Origem::Valor, u"MES"},
        {40, 125, nor, Origem::Valor, u"ANO4"},
    };
    static const GuiaMorvilo g{15, 14, {4, 66, 85, 108, 15, 9}, 4, {4, nor, 10, nor, 14, justificada72}, campos};
    imprimeGuiaMorvilo(janela, amb, g);
}

}  // namespace certificado
