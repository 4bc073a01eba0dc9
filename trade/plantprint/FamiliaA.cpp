/*
 * Prints a family-A certificate or guide from a Perfil, which carries the differences between the
 * forms as data. A run first asks the database whether the order has edible products, picks one of
 * two layouts by the answer, and reads the header values from the first row. It then prints the
 * products with the observation at the foot, marks the lots as it goes, and ends each page with a
 * data block. The steps share one object's state, so their order matters: the layout comes before
 * the sheet, and the sheet before any printing.
 */
#include "trade/plantprint/FamiliaA.h"
#include "trade/plantprint/Nucleo.h"

#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace certificado {

// Builds the query for the distinct edible flags of an order's products. A null flag is read as 0,
// so it counts as not edible. A tag, when given, goes between SELECT and DISTINCT, and the caller
// has to set SEQUENCIAL_PEDIDO.
QStringList linhasVerificaComestivel(const QString& tag)
{
    return {tag.isEmpty() ? u"SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL "_s
                          : u"SELECT "_s + tag + u" DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL "_s,
            u"  FROM ZORPA_MAT.NOTA_SAIDA NOTA "_s,
            u"     , ZORPA_VEN.ITEM_SAIDA_PRODUTO ITEM "_s,
            u"     , ZORPA_VEN.PRODUTO PROD"_s,
            u" WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA"_s,
            u"   AND ITEM.SEQUENCIAL_PRODUTO    = PROD.SEQUENCIAL_PRODUTO "_s,
            u"   AND NOTA.SEQUENCIAL_PEDIDO     = :SEQUENCIAL_PEDIDO"_s};
}

namespace {

constexpr dm::TFonte kFonte = dm::comp17;

// The value names of the data block's elements, in Elemento order.
constexpr QStringView kNomes[kElementos] = {
    u"NOTAS", u"SERIE", u"PESO", u"QUANTIDADE", u"GRAUS", u"PONTO_EMBARQUE", u"REMETENTE",
    u"MARCA", u"CONSIGNATARIO", u"ORIGEM", u"EMBARCADOR", u"PLACAS", u"DESTINO", u"HORA_LACRE",
    u"LACRE", u"VIAS", u"CIDADE", u"DIA", u"MES", u"ANO",
};

// One print: the procedure's working state and its steps.
class Impressao {
public:
    Impressao(const Perfil& perfil, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente)
        : p_(perfil), janela_(janela), amb_(ambiente)
    {
    }

    // Runs the whole print. K counts product rows over all pages and is not reset at a break, N is
    // the number of lines kept at the foot for the observation, and S is the last line that filler
    // may take. O holds the text still to print and shrinks slice by slice.
    void executa()
    {
        if (p_.geometria == Perfil::AntesDaVerificacao) {
            // In this order: lines per inch, lines, columns, default pitch.
            w().RDprint1.TamanhoQteLPP = p_.lpp;
            w().RDprint1.TamanhoQteLinhas = p_.linhas;
            w().RDprint1.TamanhoQteColunas = p_.colunas;
            w().RDprint1.FonteTamanhoPadrao = p_.fonte;
        }
        // Reads the order number from the report query's current row, so that query must be open
        // by now. A profile with neither geometry value leaves the printer settings as they are.
        comestivel_ = verificaComestivel();
        if (p_.geometria == Perfil::AposVerificacao) {
            w().RDprint1.TamanhoQteLinhas = p_.linhas;
            w().RDprint1.TamanhoQteColunas = p_.colunas;
            w().RDprint1.TamanhoQteLPP = p_.lpp;
            w().RDprint1.FonteTamanhoPadrao = p_.fonte;
        }
        lay_ = comestivel_ ? &p_.comestivel : &p_.naoComestivel;
        const int B = lay_->B, A = lay_->A, W = p_.larguraObservacao;
        int K = 0, N = 0, S = B;
        f_.emplace(w().RDprint1, q(), B, A);
        nucleo::Folha& f = *f_;

        // Header values, from the first row.
        q().First();
        consignatario_ = editOuColuna(w().edit_consignatario, u"CONSIGNATARIO"_s);
        embarcador_ = editOuColuna(w().edit_embarcador, u"EMBARCADOR"_s);
        if (!comestivel_ && !p_.embarcadorNaoComestivelPorEmpresa.isEmpty()) {
            // A shipper fixed for the company replaces even a typed one on the not-edible form;
            // only the CheckBox2 text, applied later in valoresDados, still goes before it.
            const auto fixo = p_.embarcadorNaoComestivelPorEmpresa.constFind(
                int(campo(u"CODIGO_EMPRESA"_s).AsFloat()));
            if (fixo != p_.embarcadorNaoComestivelPorEmpresa.constEnd()) embarcador_ = *fixo;
        }
        if (p_.remetenteFixo.isEmpty()) remetente_ = editOuColuna(w().edit_remetente, u"REMETENTE"_s);
        if (w().edit_data_emissao.Date > 0) emissao_ = w().edit_data_emissao.Date;
        else if (p_.emissaoPelaPrimeiraLinha) emissao_ = campo(u"DATA_EMISSAO"_s).AsDateTime();
        else emissao_ = amb_.hoje();

        QString O = observacao();
        const int tamanho = int(O.size());
        if (tamanho == 0) {
            N = 0;
            // With no observation, S is the last line of the area, so filler may take all that the
            // rows leave.
            S = B + A - 1;
        } else if (tamanho <= 8 * W) {
            N = (tamanho + W - 1) / W;
            S = B + A - 1 - N;
        } else {
            // More than eight lines of text are not kept at the foot: the rows may use the whole
            // page, and the text follows them in the closing loop.
            N = 0;
            S = B;
        }

        if (p_.documento == Perfil::Guia) {
            // The guide marks once, with the first row's order and product.
            letra_ = LetraDocumento(w());
            marcaLotes();
        }

        nucleo::ColunasProduto colunas{lay_->descricao, lay_->peso, lay_->quantidade, lay_->natureza};
        f.produtos(colunas, {.antes =
                                 [&] {
                                     // Counted before the row prints, because paginaCheia and the
                                     // foot test below both include the current row. A certificate
                                     // marks lots for each row, with that row's product.
                                     ++K;
                                     if (p_.documento == Perfil::Certificado) {
                                         letra_ = LetraDocumento(w());
                                         marcaLotes();
                                     }
                                 },
                             .paginaCheia = [&] { return K + N > A && f.usadas() == A; },
                             .quebra =
                                 [&] {
                                     blocoDados(Bloco::QuebraLinhas);
                                     f.novaPagina();
                                 },
                             .depois =
                                 [&] {
                                     VerificaDiversos(w(), amb_.Data_Base);
                                     // True once in a run, when the rows have reached the kept
                                     // lines of the first page. O is used up here, and after the
                                     // loop it is not loaded again if this was also the last row,
                                     // so the text is not printed twice.
                                     if (K == A - N) {
                                         while (!O.isEmpty() && f.linha > S && f.usadas() < A) {
                                             fatia(f.linha, O);
                                             ++f.linha;
                                         }
                                     }
                                 }});

        // Closing the last page.
        if (K != A - N) O = observacao();
        // Goes on until the text is out and the page is filled. With the numbers above and five
        // rows, the next line is 15: filler takes 15 to 18, then three slices take 19 to 21. Each
        // pass uses a line or starts a page, so the loop ends.
        while (!O.isEmpty() || f.usadas() < A) {
            if (f.usadas() == A) {
                if (S < B + A - 1) {
                    quebraFechamento();
                    if (N > 0) S = B + A - 1 - N;
                } else {
                    // No line was reserved on this page (the first row had no
                    // observation, the last one has): the text goes on a new
                    // page, right after its first line, rather than be lost.
                    quebraFechamento();
                    S = B;
                }
            }
            if (f.usadas() < A && f.linha <= S) {
                imprime(f.linha, lay_->observacao, ReplicaCaracter(u'x', W));
                ++f.linha;
            }
            if (f.linha > S && f.usadas() < A) {
                fatia(f.linha, O);
                ++f.linha;
            }
        }
        blocoDados(Bloco::Final);
    }

private:
    TF_CertificadoInspecao& w() const { return **janela_; }
    db::Query& q() const { return w().Q_Relatorio; }
    db::Field& campo(const QString& nome) const { return q().FieldByName(nome); }

    void imprime(int linha, int coluna, const QString& texto) { f_->imprime(linha, coluna, texto, kFonte); }

    // Blanks alone count as empty, but a typed text is returned untrimmed.
    QString editOuColuna(const TEdit& edit, const QString& coluna) const
    {
        return !rtl::Trim(edit.Text).isEmpty() ? edit.Text : campo(coluna).AsString();
    }

    bool verificaComestivel()
    {
        db::Query v(amb_.Data_Base);
        for (const QString& linha : linhasVerificaComestivel(p_.tagVerificacao)) v.SQL().Add(linha);
        v.ParamByName(u"SEQUENCIAL_PEDIDO"_s).setAsInteger(campo(u"SEQUENCIAL_PEDIDO"_s).AsInteger());
        v.Open();
        if (v.Eof()) {
            // The message callback may be unset. Abort then leaves the print before a page is
            // begun or a lot is marked.
            if (amb_.mensagemErro) amb_.mensagemErro(u"Não há produtos para imprimir!"_s);
            rtl::Abort();
        }
        // The distinct values come in no set order: an order that mixes edible
        // and not-edible products prints on the edible form, whatever comes first.
        for (; !v.Eof(); v.Next())
            if (v.FieldByName(u"COMESTIVEL"_s).AsFloat() == 1) return true;
        return false;
    }

    // Uses the row the query stands on, so the text taken after the loop can differ from the one
    // measured on the first row.
    QString observacao() const
    {
        const QString memo = p_.memoAparado ? rtl::Trim(w().Memo1.Text()) : w().Memo1.Text();
        return rtl::Trim(memo + u' ' + campo(u"OBSERVACAO_CERTIFICADO"_s).AsString());
    }

    void fatia(int linha, QString& O)
    {
        const int W = p_.larguraObservacao;
        // An empty slice prints nothing but still takes its line.
        const QString texto = RemoveQuebraLinha(rtl::Trim(O.left(W)));
        if (!texto.isEmpty()) imprime(linha, lay_->observacao, texto);
        // Takes the full width whatever was trimmed from the printed slice, so the next one starts
        // at the right place; on a shorter rest it empties O, which ends the loops. 250 characters
        // at W = 100 leave 150, 50 and 0.
        O.remove(0, W);
    }

    void quebraFechamento()
    {
        blocoDados(Bloco::QuebraFechamento);
        f_->novaPagina();
    }

    // Needs letra_ to be set first and works on the current row: the order, product and letter all
    // go into the mark.
    void marcaLotes()
    {
        MarcacaoLotes m;
        m.tagSelecao = p_.tagLotesSelecao;
        m.tagUpdate = p_.tagLotesUpdate;
        m.sequencialPedido = campo(u"SEQUENCIAL_PEDIDO"_s).AsInteger();
        m.sequencialProduto = campo(u"SEQUENCIAL_PRODUTO"_s).AsInteger();
        m.tipoDocumento = letra_;
        m.numeroDocumento = w().nNumeroCertificado;
        MarcaLotesDocumento(amb_.Data_Base, m);
    }

    bool imprimeDados() const
    {
        // A missing parameter row counts as 0, as a null value does.
        if (!w().Q_Verifica_Imprime_Dados.Active() || w().Q_Verifica_Imprime_Dados.IsEmpty()) return false;
        return w().Q_Verifica_Imprime_Dados.FieldByName(u"IMPRIME_DADOS_CERTIFICADO"_s).AsFloat() == 1;
    }

    // The first adjustment that passes all its conditions wins, so a narrow rule has to stand
    // before a general one for the same element. A condition left unset does not restrict. A rule
    // that asks about typed text fails for an element whose digitado is empty.
    int coluna(Elemento e, Bloco bloco, std::optional<bool> digitado = std::nullopt) const
    {
        for (const AjusteColuna& a : p_.ajustes) {
            if (a.elemento != e) continue;
            if (a.comestivel && *a.comestivel != comestivel_) continue;
            if (a.bloco && *a.bloco != bloco) continue;
            if (a.valorDigitado && (!digitado || *a.valorDigitado != *digitado)) continue;
            if (a.somenteComImprimeDados && !imprimeDados()) continue;
            return a.coluna;
        }
        return (*lay_)[e].coluna;
    }

    QString corta(const QString& texto) const
    {
        return p_.consignatarioMaximo > 0 ? texto.left(p_.consignatarioMaximo) : texto;
    }

    // The data block: one field per element the layout places, at the
    // column this block gives it.
    void blocoDados(Bloco bloco)
    {
        nucleo::Valores v;
        // Filled only for consignee and destination; for the other elements it stays empty.
        std::optional<bool> digitado[kElementos];
        valoresDados(bloco, v, digitado);
        std::vector<nucleo::Campo> campos;
        for (int i = 0; i < kElementos; ++i) {
            const Elemento e = Elemento(i);
            if ((*lay_)[e].linha == 0) continue;
            campos.emplace_back((*lay_)[e].linha, coluna(e, bloco, digitado[i]), kFonte, nucleo::Origem::Valor, kNomes[i]);
        }
        f_->bloco({campos, [&v](nucleo::Momento, nucleo::Valores& valores) { valores = v; }}, nucleo::Momento::Final);
    }

    void valoresDados(Bloco bloco, nucleo::Valores& v, std::optional<bool> (&digitado)[kElementos]) const
    {
        const TF_CertificadoInspecao& j = w();
        using E = Elemento;
        auto poe = [&](E e, const QString& texto) { v.poe(kNomes[int(e)].toString(), texto); };
        poe(E::Notas, !j.edit_notas.Text.isEmpty() ? j.edit_notas.Text : campo(u"NOTAS"_s).AsString());
        poe(E::Serie, j.edSerie.Text);
        poe(E::PesoTotal, nucleo::Peso(f_->peso));
        poe(E::QuantidadeTotal, nucleo::Quantidade(f_->quantidade, 10));
        if (j.edGrau1.Text != QLatin1String("0")) poe(E::Graus, j.edGrau1.Text + u' ' + j.edGrau2.Text);
        poe(E::PontoEmbarque, j.CheckBox2.Checked ? j.edtPontoEmbarque.Text : campo(u"PONTO_EMBARQUE"_s).AsString());
        poe(E::Remetente,
            j.CheckBox2.Checked ? j.edtRemetente.Text : (p_.remetenteFixo.isEmpty() ? remetente_ : p_.remetenteFixo));
        poe(E::Marca, j.CheckBox2.Checked ? j.edtMarca.Text : campo(u"MARCA"_s).AsString());
        // A typed consignee goes before DIVERSOS, and DIVERSOS before the order's own. Only the
        // typed and the stored name are cut to the profile's limit. The destination follows the
        // same order, without a cut.
        digitado[int(E::Consignatario)] = !j.edit_consignatario.Text.isEmpty();
        if (!j.edit_consignatario.Text.isEmpty()) poe(E::Consignatario, corta(j.edit_consignatario.Text));
        else if (j.bDiversos) poe(E::Consignatario, u"DIVERSOS"_s);
        else poe(E::Consignatario, corta(consignatario_));
        poe(E::Origem, origem());
        poe(E::Embarcador, j.CheckBox2.Checked ? j.edtEmbarcador.Text : embarcador_);
        poe(E::Placas, u"ROD: "_s + campo(p_.colunaPlacas).AsString());
        digitado[int(E::Destino)] = !j.edit_destino.Text.isEmpty();
        if (!j.edit_destino.Text.isEmpty()) poe(E::Destino, j.edit_destino.Text);
        else if (j.bDiversos) poe(E::Destino, u"DIVERSOS"_s);
        else poe(E::Destino, campo(u"DESTINO"_s).AsString());
        if (j.DevudeDateTimeEdit3.Time != 0) poe(E::HoraLacre, rtl::TimeToStr(j.DevudeDateTimeEdit3.Time));
        else if (!p_.horaLacreVazia.isEmpty()) poe(E::HoraLacre, p_.horaLacreVazia);
        poe(E::Lacre, campo(u"NUMERO_LACRE"_s).AsString());
        if (j.edVias.Value > 0) poe(E::Vias, rtl::FormatFloat(u"00"_s, j.edVias.Value));

        // The policy is picked by form first, then by whether this is the final block. Today's
        // date is used only when the policy is HojeSalvoImprimeDados and the company's flag is
        // off; otherwise the date is emissao_.
        const DataLocal politica = p_.data[comestivel_ ? 1 : 0][bloco == Bloco::Final ? 1 : 0];
        const rtl::TDateTime data =
            politica == DataLocal::HojeSalvoImprimeDados && !imprimeDados() ? amb_.hoje() : emissao_;
        poe(E::Cidade, AlinhaDireita(j.Q_Empresa.FieldByName(u"CIDADE"_s).AsString(), 30));
        // Without any date the day, month and year stay blank (never 30/12/1899).
        if (data > 0) {
            poe(E::Dia, nucleo::Dia(data));
            poe(E::Mes, nucleo::Mes(data));
            poe(E::Ano, nucleo::Ano(data, p_.anoDoisDigitos ? 2 : 4));
        }
    }

    // Takes the first source that applies: the typed origin, even if empty, when CheckBox2 is
    // ticked; the row's establishment; the typed SIF if the profile allows it; and last the row's
    // SIF.
    QString origem() const
    {
        const TF_CertificadoInspecao& j = w();
        if (j.CheckBox2.Checked) return j.edtEstabelecimentoOrigem.Text;
        const QString estabelecimento = campo(u"ESTABELECIMENTO_ORIGEM"_s).AsString();
        if (!estabelecimento.isEmpty()) return estabelecimento;
        if (p_.origemUsaEdtSIF && !rtl::Trim(j.EdtSIF.Text).isEmpty()) return u"SIF - "_s + j.EdtSIF.Text;
        return u"SIF - "_s + campo(u"SIF"_s).AsString();
    }

    const Perfil& p_;
    TF_CertificadoInspecao* const* janela_;
    const Ambiente& amb_;
    const Leiaute* lay_ = nullptr;
    // Optional because the sheet needs the layout, which is known only after the edible check;
    // imprime and the data block may run only once it is filled.
    std::optional<nucleo::Folha> f_;
    bool comestivel_ = false;
    QString consignatario_, embarcador_, remetente_, letra_;
    rtl::TDateTime emissao_ = 0;
};

}  // namespace

void ImprimeFamiliaA(const Perfil& perfil, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente)
{
    // The object keeps references to the arguments, which is sound because it lives only for this
    // one call.
    Impressao(perfil, janela, ambiente).executa();
}

}  // namespace certificado
