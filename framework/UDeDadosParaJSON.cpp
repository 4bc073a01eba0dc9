/*
 * Keeps five maps that tie names to JSON keys and value types: titulo, tipoImpressao, cedente,
 * conta and convenio. InicializaMapasDadosParaJSON fills them, mostly from the constant tables
 * below, and stores them in g_mapas. MapasDadosParaJSON lends them out read-only until
 * FinalizaMapasDadosParaJSON frees them, so readers come between those two calls. A new field is
 * one more row in a table, as the loops take their length from the array.
 */
#include "UDeDadosParaJSON.h"

using namespace Qt::StringLiterals;

namespace fw {

namespace {

// Owns the whole set; pointers got from MapasDadosParaJSON are only borrowed from it.
std::unique_ptr<MapasBoleto> g_mapas;

// coluna serves twice, as the entry's text in the map and as the first string of its object; chave
// is the second.
struct Titulo { const char* coluna; const char* chave; TJSONTipoCampo tipo; };

constexpr auto S = TJSONTipoCampo::tpString;

// The map keeps the order of these rows. The "CEP" row, for instance, gives an entry with the text
// "CEP" whose object holds "CEP", "SacadoEnderecoCep" and tpString. VALOR is the one row marked
// tpMoney; the dates, DESCONTO and MULTA are marked tpString.
const Titulo kTitulo[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", S},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", S},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", S},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", S},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", S},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", S},
    {"EMAIL_FINANCEIRO", "SacadoEmail", S},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", S},
    {"BAIRRO", "SacadoEnderecoBairro", S},
    {"CEP", "SacadoEnderecoCep", S},
    {"CIDADE", "SacadoEnderecoCidade", S},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", S},
    {"ENDERECO", "SacadoEnderecoLogradouro", S},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", S},
    {"UF", "SacadoEnderecoUf", S},
    {"NOME_CLIENTE", "SacadoNome", S},
    {"SacadoTelefone", "SacadoTelefone", S},
    {"SacadoCelular", "SacadoCelular", S},
    {"DATA_EMISSAO", "TituloDataEmissao", S},
    {"DATA_VENCIMENTO", "TituloDataVencimento", S},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", S},
    {"NUMERO_TITULO", "TituloNumeroDocumento", S},
    {"VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", S},
    {"TituloDocEspecie", "TituloDocEspecie", S},
    {"", "TituloCodDesconto", S},
    {"DATA_DESCONTO", "TituloDataDesconto", S},
    {"DESCONTO", "TituloValorDescontoTaxa", S},
    {"", "TituloCodDesconto2", S},
    {"", "TituloDataDesconto2", S},
    {"", "TituloValorDescontoTaxa2", S},
    {"", "TituloCodigoJuros", S},
    {"", "TituloDataJuros", S},
    {"", "TituloValorJuros", S},
    {"TituloCodigoMulta", "TituloCodigoMulta", S},
    {"TituloDataMulta", "TituloDataMulta", S},
    {"MULTA", "TituloValorMultaTaxa", S},
    {"TituloCodProtesto", "TituloCodProtesto", S},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", S},
    {"", "TituloCodBaixaDevolucao", S},
    {"", "TituloPrazoBaixa", S},
    {"", "TituloSacadorAvalista", S},
    {"", "TituloSacadorAvalistaEndereco", S},
    {"", "TituloSacadorAvalistaCidade", S},
    {"", "TituloSacadorAvalistaCEP", S},
    {"", "TituloSacadorAvalistaUF", S},
    {"", "TituloInscricaoSacadorAvalista", S},
    {"", "TituloEmissaoBoleto", S},
    {"", "TituloCategoria", S},
    {"", "TituloPostagemBoleto", S},
    {"", "TituloCodEmissaoBloqueto", S},
    {"", "TituloOutrosAcrescimos", S},
    {"", "TituloInformacoesAdicionais", S},
    {"", "TituloInstrucoes", S},
    {"", "TituloParcela", S},
    {"", "TituloVariacaoCarteira", S},
    {"", "TituloCodigoReferencia", S},
    {"", "TituloTipoCobranca", S},
};

// A row for the maps that need no column name, just the key and its type.
struct Chave { const char* chave; TJSONTipoCampo tipo; };

const Chave kCedente[] = {
    {"CedenteRazaoSocial", S}, {"CedenteNomeFantasia", S}, {"CedenteCPFCNPJ", S},
    {"CedenteEnderecoLogradouro", S}, {"CedenteEnderecoNumero", S}, {"CedenteEnderecoComplemento", S},
    {"CedenteEnderecoBairro", S}, {"CedenteEnderecoCEP", S}, {"CedenteEnderecoCidadeIBGE", S},
    {"CedenteTelefone", S}, {"CedenteEmail", S},
};

const Chave kConta[] = {
    {"ContaCodigoBanco", S}, {"ContaAgencia", S}, {"ContaAgenciaDV", S}, {"ContaNumero", S},
    {"ContaNumeroDV", S}, {"ContaTipo", S}, {"ContaCodigoBeneficiario", S}, {"ContaCodigoEmpresa", S},
    {"ContaValidacaoAtiva", TJSONTipoCampo::tpBoolean}, {"ContaImpressaoAtualizada", TJSONTipoCampo::tpBoolean},
};

const Chave kConvenio[] = {
    {"ConvenioNumero", S}, {"ConvenioDescricao", S}, {"ConvenioCarteira", S}, {"ConvenioEspecie", S},
    {"ConvenioPadraoCNAB", S}, {"ConvenioReiniciarDiariamente", TJSONTipoCampo::tpBoolean},
    {"ConvenioNumeroRemessa", S}, {"ConvenioUtilizaVan", TJSONTipoCampo::tpBoolean},
    {"Conta", TJSONTipoCampo::tpInteger}, {"ConvenioDensidaDeRemessa", TJSONTipoCampo::tpInteger},
    {"ConvenioApiId", S}, {"ConvenioApiKey", S}, {"ConvenioApiSecret", S}, {"ConvenioEstacao", S},
    {"ConvenioNossoNumeroBanco", TJSONTipoCampo::tpBoolean},
};

// N comes from the array itself, so no count has to be kept in step with the rows. The key becomes
// the entry's text, while the object gets two empty strings and the type, unlike titulo, whose
// objects are given coluna and chave.
template <size_t N>
std::unique_ptr<MapaCamposJSON> mapaDeChaves(const Chave (&chaves)[N])
{
    auto mapa = std::make_unique<MapaCamposJSON>();
    for (const Chave& c : chaves)
        mapa->Add(QString::fromUtf8(c.chave), std::make_unique<TDeDadosParaJSON>(QString(), QString(), c.tipo));
    return mapa;
}

}  // namespace

// Takes over the object. Entries are appended with no search for an equal text, so repeated texts
// stay as separate entries in the order added.
void MapaCamposJSON::Add(QString texto, std::unique_ptr<TDeDadosParaJSON> objeto)
{
    entradas.push_back({std::move(texto), std::move(objeto)});
}

void InicializaMapasDadosParaJSON()
{
    // Built aside and moved into g_mapas last: an exception on the way leaves the earlier set in
    // place. A second call replaces the set and frees the old one, which ends the pointers taken
    // from it.
    auto mapas = std::make_unique<MapasBoleto>();
    mapas->titulo = std::make_unique<MapaCamposJSON>();
    for (const Titulo& t : kTitulo)
        mapas->titulo->Add(QString::fromUtf8(t.coluna),
                           std::make_unique<TDeDadosParaJSON>(QString::fromUtf8(t.coluna),
                                                              QString::fromUtf8(t.chave), t.tipo));
    mapas->tipoImpressao = std::make_unique<MapaCamposJSON>();
    mapas->tipoImpressao->Add(u"TIPO_IMPRESSAO_PLUGBOLETO"_s,
                              std::make_unique<TDeDadosParaJSON>(u"TIPO_IMPRESSAO_PLUGBOLETO"_s,
                                                                 u"TipoImpressao"_s,
                                                                 TJSONTipoCampo::tpInteger));
    mapas->cedente = mapaDeChaves(kCedente);
    mapas->conta = mapaDeChaves(kConta);
    mapas->convenio = mapaDeChaves(kConvenio);
    g_mapas = std::move(mapas);
}

void FinalizaMapasDadosParaJSON()
{
    // A call before the maps exist, or a second one in a row, does nothing.
    if (!g_mapas) return;
    // Map 1 to map 5, each map's objects before the map itself.
    for (auto* mapa : {&g_mapas->titulo, &g_mapas->tipoImpressao, &g_mapas->cedente, &g_mapas->conta,
                       &g_mapas->convenio})
        mapa->reset();
    g_mapas.reset();
}

const MapasBoleto* MapasDadosParaJSON()
{
    // Null before the maps are built and after they are freed, so a caller that may run at such a
    // time has to test it. The caller must not delete the result.
    return g_mapas.get();
}

}  // namespace fw
