// The look-ups of the credit's own fields: bank history, movement species,
// settlement type and customer, each by its button or F3 in its edit.

#include "finance/creditid/U_Identificacao_Credito.h"
#include "finance/creditid/U_Identificacao_Credito_Detalhe.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_ZORPA.h"
#include "vcl/Application.h"

using namespace Qt::StringLiterals;

namespace {

// Finds codes for the header fields and shows the description that goes with each. A button
// handler runs a search form, puts the returned code in the edit and calls that edit's exit
// handler where there is one; the exit handler looks the description up and writes the label. F3
// in an edit clicks its button, so both ways share one path. The helper pesquisa drives the shared
// search form and returns null when that form does not exist, which callers treat like a search
// with no choice.
rtl::Variant pesquisa(const QStringList& linhas, int resultado, bool palavras)
{
    if (!fw::F_PesquisaGlobal) return rtl::Variant::null();
    auto& q = fw::F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().setLines(linhas);
    fw::F_PesquisaGlobal->ResultField = resultado;
    fw::F_PesquisaGlobal->WordSearch = palavras;
    return fw::F_PesquisaGlobal->Open();
}

// Null or empty lookup results become an empty string, so an unknown code clears its label.
QString texto(const rtl::Variant& v) { return v.isNullOrEmpty() ? QString() : v.toString(); }

}  // namespace

// Serves all four edits: the sender picks its button from the pairs. A disabled button is not
// clicked, so F3 does nothing for the history, species and settlement type of a saved credit,
// whose buttons AbreCredito disables.
void TF_Identificacao_Credito_Detalhe::CabecalhoKeyDown(vcl::Component* Sender, int& Key, vcl::ShiftState)
{
    if (Key != vcl::VK_F3) return;
    const std::pair<vcl::Component*, vcl::SpeedButton*> pares[] = {
        {edHistorico, b_Historico}, {edEspecie, b_Especie}, {edTipoBaixa, b_tipo_baixa}, {edCliente, b_PesquisaCliente}};
    for (const auto& [edit, botao] : pares)
        if (Sender == edit && botao->Enabled()) botao->Click();
}

void TF_Identificacao_Credito_Detalhe::b_HistoricoClick(vcl::Component*)
{
    edHistorico->SetFocus();
    // Result column 2 is the code, as the description comes first. The search text is bound to
    // :WordSearch, which is why the last argument is true here and false for the species query,
    // which has no such parameter.
    const rtl::Variant v = pesquisa(
        {u"SELECT H.descricao \"Descrição\", H.codigo_historico_bancario \"Código\","_s,
         u"       M.codigo_especie_movimento \"Espécie Movimento\""_s,
         u"  FROM zorpa_fin.historico_bancario H, zorpa_fin.especie_movimento M"_s,
         u" WHERE M.codigo_especie_movimento = H.codigo_especie_movimento AND H.TRANSFERENCIA = 0"_s,
         u"   AND H.GERA_CREDITO_INDEFINIDO = 0 AND H.TRANSFERENCIA_AUTOMATICA = 0 AND M.TIPO = 'C'"_s,
         u"   AND UPPER(H.descricao) LIKE :WordSearch ORDER BY H.descricao"_s},
        2, true);
    if (v.isNullOrEmpty()) return;
    edHistorico->SetText(v.toString());
    // The text was set by code, so the exit handler is called directly to fill the label at once.
    edHistoricoExit(edHistorico);
}

// An empty code clears the label and returns before the species is touched. Otherwise both lookups
// use the transferencia = 0 condition, so a transfer history gives no description.
void TF_Identificacao_Credito_Detalhe::edHistoricoExit(vcl::Component*)
{
    const QString codigo = edHistorico->Text().trimmed();
    if (codigo.isEmpty()) {
        lbHistorico->SetCaption(QString());
        return;
    }
    lbHistorico->SetCaption(texto(fw::BuscaValorCampo(u"ZORPA_FIN.Historico_Bancario"_s, u"Descricao"_s,
                                                      u"Codigo_Historico_Bancario"_s, u"(transferencia = 0)"_s, codigo)));
    // A credit being typed takes the history's species.
    if (edEspecie->Enabled())
        edEspecie->SetText(texto(fw::BuscaValorCampo(u"ZORPA_FIN.Historico_Bancario"_s, u"codigo_especie_movimento"_s,
                                                     u"Codigo_Historico_Bancario"_s, u"(transferencia = 0)"_s, codigo)));
}

void TF_Identificacao_Credito_Detalhe::b_EspecieClick(vcl::Component*)
{
    edEspecie->SetFocus();
    // Here the code is the first column, hence result 1. The species has no description label, so
    // no exit handler follows.
    const rtl::Variant v = pesquisa({u"SELECT codigo_especie_movimento \"Espécie\", tipo \"Tipo\""_s,
                                     u"  FROM zorpa_fin.especie_movimento WHERE TIPO = 'C' ORDER BY codigo_especie_movimento"_s},
                                    1, false);
    if (!v.isNullOrEmpty()) edEspecie->SetText(v.toString());
}

void TF_Identificacao_Credito_Detalhe::b_tipo_baixaClick(vcl::Component*)
{
    edTipoBaixa->SetFocus();
    // The filter TIPO = 'B' and RECEBER = 1 is the same one used by edTipoBaixaExit and by the
    // check in Grava; change the three together, or the search could offer a type that the save
    // refuses.
    const rtl::Variant v = pesquisa({u"SELECT descricao \"Descrição\", codigo_tipo_baixa \"Código\""_s,
                                     u"  FROM zorpa_fin.tipo_baixa WHERE TIPO = 'B' AND RECEBER = 1"_s,
                                     u"   AND UPPER(descricao) LIKE :WordSearch ORDER BY descricao"_s},
                                    2, true);
    if (v.isNullOrEmpty()) return;
    edTipoBaixa->SetText(v.toString());
    edTipoBaixaExit(edTipoBaixa);
}

// A code typed by hand that falls outside the filter leaves the label empty but stays in the edit;
// Grava is where a new credit's type is refused.
void TF_Identificacao_Credito_Detalhe::edTipoBaixaExit(vcl::Component*)
{
    const QString codigo = edTipoBaixa->Text().trimmed();
    lbTipoBaixa->SetCaption(codigo.isEmpty() ? QString()
                                             : texto(fw::BuscaValorCampo(u"ZORPA_FIN.TIPO_BAIXA"_s, u"descricao"_s,
                                                                         u"codigo_tipo_baixa"_s,
                                                                         u"(tipo = 'B' and receber = 1)"_s, codigo)));
}

void TF_Identificacao_Credito_Detalhe::b_PesquisaClienteClick(vcl::Component*)
{
    edCliente->SetFocus();
    if (!fw::F_PesquisaGlobal2) return;
    // The second argument picks the result column: 2 is CODIGO_CLIENTE, the value the edit holds.
    const rtl::Variant v = fw::F_PesquisaGlobal2->Open(
        u"SELECT RAZAO_SOCIAL \"Razão Social\", CODIGO_CLIENTE \"Código\" FROM ZORPA_FIN.CLIENTE"_s, 2, 1, 1,
        fw::pgWordSearch);
    if (v.isNullOrEmpty()) return;
    edCliente->SetText(v.toString());
    edClienteExit(edCliente);
}

// Also called by AbreCredito to show the name of the customer already stored on the credit.
void TF_Identificacao_Credito_Detalhe::edClienteExit(vcl::Component*)
{
    const QString codigo = edCliente->Text().trimmed();
    lbCliente->SetCaption(codigo.isEmpty() ? QString()
                                           : texto(fw::BuscaValorCampo(u"ZORPA_FIN.CLIENTE"_s, u"razao_social"_s,
                                                                       u"codigo_cliente"_s, QString(), codigo)));
}
