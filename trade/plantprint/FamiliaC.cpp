/*
 * Prints one certificate or guide from the rows of the window's report query, steered by a MembroC
 * descriptor. ImprimeFamiliaC builds a RotinaC for a single call; executa settles the body
 * geometry, the first-row values and the lot marking, then lets Folha run the rows and hands the
 * end of the body to one of three closing methods. The member's page procedure reads its values
 * back from the same RotinaC, which is why they are settled before the first row prints. Folha
 * holds the line counter and page totals, and the closing methods advance that counter themselves
 * after each line.
 */
#include "trade/plantprint/FamiliaC.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado {

// NVL turns a missing COMESTIVEL into 0, so the caller can read a number in each row. CLAUSULA_IN
// must hold the selected orders under key 0 before this statement runs.
QStringList linhasVerificaComestivelC(const QString& tag)
{
    return {u"SELECT "_s + tag + u" DISTINCT NVL(PROD.COMESTIVEL, 0) COMESTIVEL "_s,
            u"  FROM ZORPA_MAT.NOTA_SAIDA         NOTA,"_s,
            u"       ZORPA_VEN.ITEM_SAIDA_PRODUTO ITEM,"_s,
            u"       ZORPA_VEN.PRODUTO            PROD"_s,
            u" WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA"_s,
            u"   AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO"_s,
            u"   AND NOTA.SEQUENCIAL_PEDIDO in (SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE=0)"_s};
}

RotinaC::RotinaC(const MembroC& membro, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente)
    : m_(membro), janela_(janela), amb_(ambiente)
{
}

// Reads the row the report query stands on, so the same name can give another value once the row
// loop has moved on.
db::Field& RotinaC::campo(const QString& nome) const { return w().Q_Relatorio.FieldByName(nome); }

QString RotinaC::col(const QString& nome) const { return campo(nome).AsString(); }

void RotinaC::imp(int l, int coluna, const QString& texto, dm::TFonte fonte) { f().imprime(l, coluna, texto, fonte); }

// When the orders have no product, this leaves through rtl::Abort, so the rest of executa does not
// run and no lot is marked.
void RotinaC::verificaComestivelDosPedidos()
{
    db::Query v(amb_.Data_Base);
    for (const QString& l : linhasVerificaComestivelC(m_.tagComestivel)) v.SQL().Add(l);
    v.Open();
    if (v.Eof()) {
        if (amb_.mensagemErro) amb_.mensagemErro(u"Não há produtos para imprimir!"_s);
        rtl::Abort();
    }
    // The distinct values come in no set order: orders that mix edible and
    // other products print as edible, whatever row comes first.
    comestivel = v.FieldByName(u"COMESTIVEL"_s).AsInteger();
    // Rows 0 and 1 give 1 in either order; a single row 0 leaves 0.
    for (; !v.Eof(); v.Next())
        if (v.FieldByName(u"COMESTIVEL"_s).AsInteger() == 1) comestivel = 1;
}

void RotinaC::executa()
{
    if (m_.verificaComestivel) verificaComestivelDosPedidos();
    // The member's corpo function may look at comestivel, so the check runs first. folha_ is still
    // empty here: that function must not call f() or imp().
    corpo = m_.corpo(*this);
    if (corpo.quebraObservacao == 0) corpo.quebraObservacao = corpo.linhasPorPagina;
    db::Query& q = w().Q_Relatorio;
    folha_.emplace(w().RDprint1, q, corpo.primeiraLinha, corpo.linhasPorPagina);
    q.First();
    const QString editConsignatario = w().edit_consignatario.Text;
    switch (m_.consignatario) {
    case MembroC::EditOuLinha:
        consignatario = !rtl::Trim(editConsignatario).isEmpty() ? editConsignatario : col(u"CONSIGNATARIO"_s);
        break;
    case MembroC::EditAparadoOuLinha:
        consignatario = !rtl::Trim(editConsignatario).isEmpty() ? rtl::Trim(editConsignatario) : col(u"CONSIGNATARIO"_s);
        break;
    case MembroC::Linha:
        consignatario = col(u"CONSIGNATARIO"_s);
        break;
    }
    if (m_.corteConsignatario > 0) consignatario = consignatario.left(m_.corteConsignatario);
    // Trimming serves the test alone; a typed sender or shipper keeps its blanks when printed.
    remetente = !rtl::Trim(w().edit_remetente.Text).isEmpty() ? w().edit_remetente.Text : col(u"REMETENTE"_s);
    embarcador = !rtl::Trim(w().edit_embarcador.Text).isEmpty() ? w().edit_embarcador.Text : col(u"EMBARCADOR"_s);
    emissao = w().edit_data_emissao.Date > 0 ? w().edit_data_emissao.Date : amb_.hoje();
    destino = col(u"DESTINO"_s);

    // The memo the Dravane guide prints: its own copy, the window's memo
    // stays as the user typed it.
    QString memo = w().Memo1.Text();
    // Must run before the row loop, while the query still stands on the first row, whose
    // observation joins the memo.
    if (m_.forma == MembroC::PaginaUnica) {
        const QString obs = col(u"OBSERVACAO_CERTIFICADO"_s);
        if (!rtl::Trim(obs).isEmpty()) memo = rtl::Trim(rtl::Trim(memo) + u' ' + obs);
    }

    letra = LetraDocumento(w());
    // An empty report skips the marking. letra is set just before because it goes into the marking
    // as the document type.
    if (!q.IsEmpty()) {
        MarcacaoLotes marcacao;
        marcacao.forma = MarcacaoLotes::PorSelecao;
        marcacao.tagSelecao = m_.tagLotes;
        marcacao.tipoDocumento = letra;
        marcacao.numeroDocumento = w().nNumeroCertificado;
        MarcaLotesDocumento(amb_.Data_Base, marcacao);
    }

    nucleo::ColunasProduto colunas{corpo.descricao, corpo.peso, corpo.quantidade, corpo.natureza};
    colunas.larguraQuantidade = corpo.larguraQuantidade;
    const bool quebra = m_.forma != MembroC::PaginaUnica;
    // paginaCheia answers false for PaginaUnica, whose rows run on whatever the count. After each
    // row the window receives the current totals before VerificaDiversos is called with it.
    f().produtos(colunas, {.paginaCheia = [&] { return quebra && f().usadas() >= corpo.linhasPorPagina; },
                           .quebra = [&] { quebraSeCheia(corpo.linhasPorPagina, true, !m_.continuaNaUltimaLinha); },
                           .naLinha = [&] { linhaValidade(); },
                           .depois =
                               [&] {
                                   ++linhasImpressas_;
                                   guardaNaJanela();
                                   VerificaDiversos(w(), amb_.Data_Base);
                               }});

    switch (m_.forma) {
    case MembroC::Preenchida:
        fimPreenchido();
        break;
    case MembroC::LinhasMemo:
        fimLinhasMemo(memo);
        break;
    case MembroC::PecasMemo:
        fimPecasMemo();
        break;
    case MembroC::PaginaUnica:
        fimLinhasMemo(memo);
        break;
    }
}

// At a full body: the page block, "CONTINUA..." where the member has one,
// the counter back and a new page.
bool RotinaC::quebraSeCheia(int limite, bool zeraTotais, bool continuaNoContador)
{
    nucleo::Folha& folha = f();
    if (folha.usadas() < limite) return false;
    // The page procedure runs before novaPagina, so it can still read this page's totals. With
    // continuaNoContador the mark goes on the line where that procedure left the counter;
    // otherwise it goes on the last product line, after the counter is back at the top.
    m_.pagina(*this);
    if (corpo.colunaContinua > 0 && continuaNoContador) imp(folha.linha, corpo.colunaContinua, u"CONTINUA..."_s);
    folha.linha = folha.primeira;
    if (corpo.colunaContinua > 0 && !continuaNoContador) imp(folha.ultimaProduto, corpo.colunaContinua, u"CONTINUA..."_s);
    folha.novaPagina(zeraTotais);
    return true;
}

// The production and validity dates under the row, on a line of their own.
void RotinaC::linhaValidade()
{
    if (!m_.linhaValidade || !w().CheckBox1.Checked) return;
    const QString datas = rtl::Trim(col(u"producao_validade_produto"_s));
    if (datas.isEmpty()) return;
    ++f().linha;
    // Pads the line to 150 characters: dates of 30 characters are followed by 120 asterisks.
    imp(f().linha, corpo.colunaObservacao, datas + ReplicaCaracter(u'*', 150 - int(datas.size())));
}

void RotinaC::guardaNaJanela()
{
    TF_CertificadoInspecao& j = w();
    j.vConsignatarioPrimeiraLinha = consignatario;
    j.vDestinoPrimeiraLinha = destino;
    j.nTotalQuantidade = f().quantidade;
    j.nTotalPeso = f().peso;
}

QString RotinaC::observacao() const
{
    const TF_CertificadoInspecao& j = w();
    QString texto;
    switch (m_.juncao) {
    case MembroC::ComBranco:
        texto = rtl::Trim(j.edObsGeral.Text) + u' ' + rtl::Trim(j.Memo1.Text()) + u' ' + rtl::Trim(j.DBMemo1.Text());
        break;
    case MembroC::SemSeparador:
        texto = rtl::Trim(j.edObsGeral.Text) + rtl::Trim(j.Memo1.Text()) + rtl::Trim(j.DBMemo1.Text());
        break;
    case MembroC::SoMemo:
        texto = rtl::Trim(j.Memo1.Text());
        break;
    }
    texto = TextoEmLinhaUnica(texto);
    // With three empty sources ComBranco leaves only blanks, so the text is trimmed again for the
    // test. An empty result makes fimPreenchido print asterisks alone.
    return rtl::Trim(texto).isEmpty() ? QString() : u"OBS: "_s + texto;
}

void RotinaC::fimPreenchido()
{
    const int largura = corpo.larguraObservacao;
    QString texto = observacao();
    // Each pass cuts one width off the front, so the width must be above 0. With width 100, a text
    // of 250 characters gives two full pieces and one of 50 followed by 50 asterisks.
    while (!texto.isEmpty()) {
        quebraSeCheia(corpo.quebraObservacao, true, true);
        const QString peca = texto.left(largura);
        texto.remove(0, largura);
        imp(f().linha, corpo.colunaObservacao, peca + ReplicaCaracter(u'*', largura - int(peca.size())));
        ++f().linha;
    }
    while (f().usadas() < corpo.quebraObservacao) {
        imp(f().linha, corpo.colunaObservacao, ReplicaCaracter(u'*', largura));
        ++f().linha;
    }
    m_.pagina(*this);
}

void RotinaC::fimLinhasMemo(const QString& memo)
{
    rtl::StringList linhas;
    linhas.setText(memo);
    const bool unica = m_.forma == MembroC::PaginaUnica;
    auto quebra = [&] {
        if (!unica) quebraSeCheia(corpo.linhasPorPagina, m_.zeraTotaisNaMemo, true);
    };
    if (unica) {
        // After 9 or more rows the asterisk line needs a memo to introduce; after 1 to 8 rows it
        // prints even without one. No rows, no line.
        if ((linhas.Count() > 0 || linhasImpressas_ < 9) && linhasImpressas_ > 0) {
            imp(f().linha, corpo.colunaAsteriscos, ReplicaCaracter(u'*', corpo.larguraObservacao), dm::normal);
            ++f().linha;
        }
    } else if (linhas.Count() > 0 || f().usadas() < corpo.linhasPorPagina) {
        // The break comes first, so the asterisk line never lands below a full body. If it opened
        // a new page, noInicio suppresses the line there.
        quebra();
        if (!f().noInicio()) {
            imp(f().linha, corpo.colunaAsteriscos, ReplicaCaracter(u'*', corpo.larguraObservacao), dm::normal);
            ++f().linha;
        }
    }
    for (int i = 0; i < linhas.Count(); ++i) {
        quebra();
        // The label is six characters long and the text starts with six blanks in the same column,
        // so the memo stands to the right of it. A new page repeats the label.
        if (i == 0 || f().linha == corpo.primeiraLinha) imp(f().linha, corpo.colunaObservacao, u"OBS : "_s, dm::normal);
        imp(f().linha, corpo.colunaObservacao, u"      "_s + linhas[i], dm::normal);
        ++f().linha;
    }
    m_.pagina(*this);
}

void RotinaC::fimPecasMemo()
{
    const int c = corpo.colunaObservacao;   // the asterisks and the pieces
    // linhasImpressas_ counts rows over the whole document, not per page.
    if (linhasImpressas_ >= 10) imp(f().ultimaProduto, corpo.colunaContinua, u"FINALIZADO   "_s);
    rtl::StringList linhas;
    linhas.setText(w().Memo1.Text());
    if (linhas.Count() > 0 || f().usadas() < corpo.linhasPorPagina) {
        quebraSeCheia(corpo.linhasPorPagina, true, false);
        if (!f().noInicio()) {
            imp(f().linha, c, ReplicaCaracter(u'*', 89), dm::normal);
            ++f().linha;
        }
    }
    const QString memo = w().Memo1.Text();
    const int tamanho = int(rtl::Trim(memo).size());
    // Pieces of 126 characters while the memo lasts: a long memo goes on to
    // the next page rather than lose its end.
    for (int inicio = 0; tamanho > inicio; inicio += 126) {
        // A memo of 300 characters takes three passes, starting at 0, 126 and 252, and each one
        // checks for a full page first.
        quebraSeCheia(corpo.linhasPorPagina, true, false);
        imp(f().linha, c, RemoveQuebraLinha(rtl::Trim(memo.mid(inicio, 126))));
        ++f().linha;
    }
    m_.pagina(*this);
}

void ImprimeFamiliaC(const MembroC& membro, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente)
{
    RotinaC(membro, janela, ambiente).executa();
}

}  // namespace certificado
