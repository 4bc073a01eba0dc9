/*
 * Supplies the SQL text and the small layout rules for printing an export order and its products'
 * technical sheets. The statements are assembled by local helpers, as lists of lines under a name,
 * and kept in one catalogue that is built on first use and then only read. Order and product keys
 * stay as binds, while fixed codes and table aliases are written into the text. The remaining
 * functions are independent of the catalogue and of each other: they work only on their arguments,
 * choosing a layout, measuring text, pairing table rows, or mapping an image file name to a reader
 * format. Nothing here runs a statement or draws a page.
 */
#include "trade/exportorder/regras/Impressao.h"

#include <QFileInfo>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ov {

namespace {

// Cuts a statement written as one raw string into the list of lines a catalogue entry holds.
QStringList linhas(const char* texto)
{
    // Decoded as UTF-8 because several statements carry accented literals and aliases, such as
    // 'INCLUSÃO' and "Descrição".
    return QString::fromUtf8(texto).split(u'\n');
}

// A country as the English texts print it.
QString pais(const char* alias)
{
    // Both %1 markers take the same alias, since one arg() call replaces every occurrence of the
    // lowest marker. The alias becomes part of the SQL, so it has to name a PAIS join of the
    // statement that receives it. Only BRASIL, in any letter case, is translated; another country
    // comes out as it is stored.
    return u"DECODE(UPPER(%1.DESCRICAO), 'BRASIL', 'BRAZIL', %1.DESCRICAO)"_s.arg(QString::fromLatin1(alias));
}

// The inner query X yields the order's header and the outer joins repeat it on each item, so an
// order without items gives no row. Client, consignee, notified party, agent and the other LEFT
// JOINs may be absent without losing the order, but its company must exist. VALOR_ADIANTAMENTO
// covers the whole order and is the same on each row: items worth 1000 and 500 with 30 percent
// give ROUND(1500 * 30 / 100, 2) = 450. A missing percentage counts as 0.
QStringList relatorio()
{
    // Each arg() applies only to the literal it follows, so %1 can stand for a different country
    // alias from one line to the next. DECODE treats two NULLs as equal, which is how an address
    // without a number avoids a trailing comma.
    QStringList l;
    l << u"SELECT X.*,"_s
      << u"  I.QUANTIDADE QUANTIDADE_TONELADA, PR.CODIGO_PRODUTO, PR.DESCRICAO_EXPORTACAO DESCRICAO_PRODUTO,"_s
      << u"  I.VALOR VALOR_UNITARIO, I.QUANTIDADE * I.VALOR VALOR_TOTAL,"_s
      << u"  ROUND(NVL((SELECT SUM(I2.QUANTIDADE * I2.VALOR) FROM ZORPA_VEN.ORDEM_VENDA_ITEM I2"_s
      << u"              WHERE I2.ID_ORDEM_VENDA = X.ID_ORDEM_VENDA), 0) * NVL(X.PERCENTUAL_ADIANTAMENTO, 0) / 100, 2) VALOR_ADIANTAMENTO"_s
      << u"FROM (SELECT OV.ID_ORDEM_VENDA, OV.NUMERO_REFERENCIA_CLIENTE REFERENCE,"_s
      << u"  'Contract Nº: ' || OV.NUMERO_REFERENCIA_FRIGORIFICO NUMBER_CONTRACT,"_s
      << u"  %1 DESTIANTION_COUNTRY,"_s.arg(pais("PD"))
      << u"  E.RAZAO_SOCIAL EMPRESA_RAZAO, E.ENDERECO || ', ' || E.NUMERO EMPRESA_ENDERECO_SIMPLIFICADO,"_s
      << u"  E.CIDADE || ' - ' || %1 EMPRESA_CIDADE_PAIS, E.CIDADE EMPRESA_CIDADE, %1 EMPRESA_PAIS, E.CNPJ EMPRESA_CNPJ,"_s.arg(pais("PE"))
      << u"  OV.CODIGO_CLIENTE, OV.ENDERECO_CLIENTE, CI.RAZAO_SOCIAL IMPORTER_NOME,"_s
      << u"  DECODE(CI.NUMERO, NULL, CI.ENDERECO, CI.ENDERECO || ',' || CI.NUMERO) IMPORTER_ENDERECO,"_s
      << u"  CI.BAIRRO IMPORTER_BAIRRO, CI.CIDADE IMPORTER_CIDADE, %1 IMPORTER_PAIS, EI.E_MAIL IMPORTER_EMAIL, CI.FONE IMPORTER_FONE,"_s.arg(pais("PI"))
      << u"  OV.CODIGO_CONSIGNATARIO, OV.ENDERECO_CONSIGNATARIO, CC.RAZAO_SOCIAL CONSIGNEE_NOME,"_s
      << u"  DECODE(CC.NUMERO, NULL, CC.ENDERECO, CC.ENDERECO || ',' || CC.NUMERO) CONSIGNEE_ENDERECO,"_s
      << u"  CC.BAIRRO CONSIGNEE_BAIRRO, CC.CIDADE CONSIGNEE_CIDADE, %1 CONSIGNEE_PAIS, EC.E_MAIL CONSIGNEE_EMAIL, CC.FONE CONSIGNEE_FONE,"_s.arg(pais("PC"))
      << u"  OV.CODIGO_NOTIFICADO, OV.ENDERECO_NOTIFICADO, CN.RAZAO_SOCIAL NOTIFY_RAZAO_SOCIAL,"_s
      << u"  DECODE(CN.NUMERO, NULL, CN.ENDERECO, CN.ENDERECO || ',' || CN.NUMERO) NOTIFY_ENDERECO,"_s
      << u"  CN.BAIRRO NOTIFY_BAIRRO, CN.CIDADE NOTIFY_CIDADE, %1 NOTIFY_PAIS, EN.FONE NOTIFY_FONE, EN.E_MAIL NOTIFY_EMAIL,"_s.arg(pais("PN"))
      << u"  NVL(R.RAZAO_SOCIAL, R.NOME) TRADER_NOME, R.ENDERECO TRADER_ENDERECO, R.BAIRRO TRADER_BAIRRO, R.CIDADE TRADER_CIDADE,"_s
      << u"  R.FONE TRADER_FONE, %1 TRADER_PAIS,"_s.arg(pais("PR"))
      << u"  NVL(F.NOME, NVL(OV.USUARIO_CRIACAO, USER)) SALES_NOME,"_s
      << u"  OV.BANCO_EXTERIOR BANCO_EXTERIOR_OV, OV.BANCO_BRASIL,"_s
      << u"  E.NOME_FANTASIA BRAND, UPPER(OV.MARCA) MARCA, DA.DESCRICAO DESTINATION, OV.VALIDITY, OV.TEMPERATURE, OV.PACKING,"_s
      << u"  OV.SHIPMENTS_DATE, E.CIDADE || ' - ' || %1 ORIGIN, FP.DESCRICAO PAYMENT_CONDITIONS, OV.INSURANCE,"_s.arg(pais("PE"))
      << u"  REPLACE(REPLACE(OV.OBSERVACAO_CONDICAO, CHR(13), ''), CHR(10), '') OBSERVACAO_CONDICAO,"_s
      << u"  INC.DESCRICAO FREIGHT_CONDITIONS, PO.DESCRICAO DESCRICAO_PORTO, FP.PERCENTUAL_ADIANTAMENTO,"_s
      << u"  DECODE(NVL(OV.EXIGENCIA, 0), 0, 'NO', 'YES') EXIGENCIA, OV.REQUER_INSPECAO, OV.INSPETOR, OV.LICENCA_IMPORTACAO,"_s
      << u"  OV.OUTRAS_INSTRUCOES, OV.OBSERVACAO_EXIGENCIA,"_s
      << u"  OV.SHIP_ANO_INICIO, 'Week ' || OV.SHIP_SEMANA_INICIO SHIP_SEMANA_INICIO,"_s
      << u"  OV.SHIP_ANO_FINAL, 'Week ' || OV.SHIP_SEMANA_FINAL SHIP_SEMANA_FINAL"_s
      << u"  FROM ZORPA_VEN.ORDEM_VENDA OV"_s
      << u"  JOIN ZORPA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OV.CODIGO_EMPRESA"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PE ON PE.ID_PAIS = E.ID_PAIS"_s
      << u"  LEFT JOIN ZORPA_FIN.CLIENTE CI ON CI.CODIGO_CLIENTE = OV.CODIGO_CLIENTE"_s
      << u"  LEFT JOIN ZORPA_VEN.ENTIDADE EI ON EI.ID_ENTIDADE = CI.ID_ENTIDADE"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PI ON PI.ID_PAIS = CI.ID_PAIS"_s
      << u"  LEFT JOIN ZORPA_FIN.CLIENTE CC ON CC.CODIGO_CLIENTE = OV.CODIGO_CONSIGNATARIO"_s
      << u"  LEFT JOIN ZORPA_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = CC.ID_ENTIDADE"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PC ON PC.ID_PAIS = CC.ID_PAIS"_s
      << u"  LEFT JOIN ZORPA_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = OV.CODIGO_NOTIFICADO"_s
      << u"  LEFT JOIN ZORPA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = CN.ID_ENTIDADE"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PN ON PN.ID_PAIS = CN.ID_PAIS"_s
      << u"  LEFT JOIN ZORPA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = OV.CODIGO_AGENTE"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PR ON PR.ID_PAIS = R.ID_PAIS"_s
      << u"  LEFT JOIN ZORPA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = OV.ID_INCOTERMS"_s
      << u"  LEFT JOIN ZORPA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = OV.ID_FORMA_PAGAMENTO_EXPORTACAO"_s
      << u"  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = OV.CODIGO_BANCO"_s
      << u"  LEFT JOIN ZORPA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE"_s
      << u"  LEFT JOIN ZORPA_FIS.PAIS PD ON PD.ID_PAIS = OV.PAIS_DESTINO"_s
      << u"  LEFT JOIN ZORPA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = OV.PORTO_DESTINO"_s
      << u"  LEFT JOIN ZORPA_RH.FUNCIONARIO F ON F.USERNAME = OV.USUARIO_CRIACAO"_s
      << u" WHERE OV.ID_ORDEM_VENDA = :ID_ORDEM_VENDA) X"_s
      << u"  JOIN ZORPA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA = X.ID_ORDEM_VENDA"_s
      << u"  JOIN ZORPA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"_s
      << u"ORDER BY I.ID_ORDEM_VENDA_ITEM"_s;
    return l;
}

// The product columns of the technical sheet.
QStringList produtoFicha(const QString& filtro)
{
    // The text stops after FROM so that the caller can add its own filter. The scalar subqueries
    // may return one row at most, or Oracle raises an error: one EAN per product, company and
    // PADRAO, and one employee per user name. With no revision the number is '000' and the date
    // falls back to the change date, then to the creation date; revision 7 prints as '007'. The
    // approver is read from the latest block history row only, so it is empty when that row has
    // none.
    QStringList l = linhas(R"(SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.SIF, P.REGISTRO_ROTULO, P.DESCRICAO, P.DESCRICAO_MINISTERIO,
  P.QTDE_PECAS_MINIMO || ' à ' || P.QTDE_PECAS_MAXIMO || ' pças' QTDE_PECAS_CAIXA,
  P.PESO_PECA_MINIMO || ' kg à ' || P.PESO_PECA_MAXIMO || ' kg' CLASSIFICACAO_PESO_PECA,
  P.DIAS_VALIDADE, P.ID_FICHA_TECNICA, P.PESO_BRUTO || ' kg' PESO_MEDIO_CAIXA,
  'N/A' CONTRA_MARCA_CLIENTE, 'N/A' INFORMACAO_ADICIONAL_CLIENTE,
  P.TIPO_EMBALAGEM_PRIMARIA, P.DESCRICAO_CARACTERISTICA, P.DESCRICAO_EMBALAGEM_PRIMARIA, P.DESCRICAO_EMBALAGEM_SECUNDARIA,
  P.INFORMACOES_ADICIONAIS, P.TEMPERATURA_CONSERVACAO,
  (SELECT EA.CODIGO_EAN FROM ZORPA_VEN.PRODUTO_EAN EA
    WHERE EA.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND EA.CODIGO_EMPRESA = :CODIGO_EMPRESA AND EA.PADRAO = '13') GTIM_13,
  (SELECT EA.CODIGO_EAN FROM ZORPA_VEN.PRODUTO_EAN EA
    WHERE EA.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND EA.CODIGO_EMPRESA = :CODIGO_EMPRESA AND EA.PADRAO = '14') GTIM_14,
  TRUNC(SYSDATE) DATA_EMISSAO,
  LPAD(NVL((SELECT MAX(RV.NUMERO_REVISAO) FROM ZORPA_PCP.REVISAO_FICHA_TECNICA RV
             WHERE RV.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO), 0), 3, '0') NUMERO_REVISAO,
  NVL((SELECT MAX(RV.DATA_REVISAO) FROM ZORPA_PCP.REVISAO_FICHA_TECNICA RV WHERE RV.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO),
      NVL(P.DATA_ALTERACAO, P.DATA_CRIACAO)) DATA_REVISAO,
  (SELECT FU.NOME FROM ZORPA_RH.FUNCIONARIO FU WHERE FU.USERNAME = P.USUARIO_CRIACAO) NOME_USUARIO_PD,
  (SELECT FU.NOME FROM ZORPA_MAT.HISTORICO_BLOQUEIO_MATERIAL H, ZORPA_RH.FUNCIONARIO FU
    WHERE H.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND FU.USERNAME = H.USUARIO_APROVACAO
      AND H.ID_HISTORICO_BLOQUEIO = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM ZORPA_MAT.HISTORICO_BLOQUEIO_MATERIAL H2
                                      WHERE H2.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)) NOME_USUARIO_APROVA
  FROM ZORPA_VEN.PRODUTO P)");
    // The filter must bring its own WHERE and refer to the product table as P. Whatever it binds
    // comes in addition to :CODIGO_EMPRESA, which the two EAN subqueries need.
    l << filtro;
    return l;
}

// Packaging materials of a kind in the sheet and its component sheets, at any depth.
QStringList embalagem(char tipo)
{
    // The walk starts at the items of the given sheet and goes down through each item's component
    // sheet. If sheet 10 has an item whose component is sheet 20, the items of sheet 20 are
    // included, and so on. Component sheets must not form a loop, because CONNECT BY without
    // NOCYCLE then fails. A material used at several levels is listed once, since the walk only
    // feeds an IN.
    QStringList l = linhas(R"(SELECT M.CODIGO_MATERIAL, M.NOME
  FROM ZORPA_MAT.MATERIAL M
 WHERE M.ESPECIE = 'E' AND M.TIPO_EMBALAGEM = '%1'
   AND M.CODIGO_MATERIAL IN (SELECT FI.CODIGO_MATERIAL FROM ZORPA_PCP.FICHA_TECNICA_ITEM FI
                              START WITH FI.ID_FICHA_TECNICA = :ID_FICHA_TECNICA
                              CONNECT BY PRIOR FI.ID_FICHA_TECNICA_COMPONENTE = FI.ID_FICHA_TECNICA)
 ORDER BY M.CODIGO_MATERIAL)");
    // Replaced line by line because just one line has the marker; arg() would warn about a missing
    // marker on the others.
    for (QString& s : l) s.replace(u"%1"_s, QString(QLatin1Char(tipo)));
    return l;
}

// The image kind is pasted between quotes, so it must be a constant of this code and not outside
// text. Ordering by the image's id keeps the sequence stable from one printing to the next.
QStringList imagens(const char* tipo)
{
    return {u"SELECT ARQUIVO, DESCRICAO, NOME_ARQUIVO FROM ZORPA_PCP.IMAGENS_FICHA_TECNICA"_s,
            u" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND TIPO_IMAGEM = '%1'"_s.arg(QString::fromLatin1(tipo)),
            u" ORDER BY ID_IMAGEM_FICHA_TECNICA"_s};
}

// Same rule as for the images: the kind is a fixed code in the text and the product is bound.
QStringList padrao(const char* tipo)
{
    return {u"SELECT DESCRICAO, REFERENCIA FROM ZORPA_PCP.PADRAO_PRODUTO"_s,
            u" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND TIPO_PADRAO = '%1'"_s.arg(QString::fromLatin1(tipo)),
            u" ORDER BY ID_PADRAO_PRODUTO"_s};
}

// Entries that share a builder differ only in the filter or code passed to it, so a change to a
// builder's columns reaches each of them.
std::vector<Instrucao> monta()
{
    std::vector<Instrucao> c;
    c.push_back({u"Q_Relatorio"_s, relatorio()});
    // The order's products, each once, for their technical sheets.
    c.push_back({u"Q_ProdutoImpressao"_s, linhas(R"(SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO
  FROM ZORPA_VEN.PRODUTO P
 WHERE P.SEQUENCIAL_PRODUTO IN (SELECT I.SEQUENCIAL_PRODUTO FROM ZORPA_VEN.ORDEM_VENDA_ITEM I
                                 WHERE I.ID_ORDEM_VENDA = :id_ordem_venda)
 ORDER BY P.CODIGO_PRODUTO)")});
    // Several products can be printed at once through the ids stored in CLAUSULA_IN under key 1,
    // or a single one through the bind. A NULL bind matches nothing and leaves just the stored
    // list. The filter is one list element that contains line breaks.
    c.push_back({u"Q_ProdutoPrincipal"_s,
                 produtoFicha(u" WHERE P.SEQUENCIAL_PRODUTO IN (SELECT CL.NUMERO FROM ZORPA.CLAUSULA_IN CL WHERE CL.CHAVE = 1)"
                              "\n    OR P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n ORDER BY P.CODIGO_PRODUTO"_s)});
    // The same columns as Q_ProdutoPrincipal, but for the bound product alone.
    c.push_back({u"Q_ProdutoFicha"_s, produtoFicha(u" WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"_s)});
    c.push_back({u"Q_ProdutoCodigo"_s, linhas(R"(SELECT SEQUENCIAL_PRODUTO, DESCRICAO FROM ZORPA_VEN.PRODUTO
 WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO)")});
    // The quoted aliases keep their case and accents as column names; unquoted ones would be
    // turned to upper case.
    c.push_back({u"Q_PesquisaProduto"_s, linhas(R"(SELECT CODIGO_PRODUTO "Código", DESCRICAO "Descrição" FROM ZORPA_VEN.PRODUTO
 ORDER BY DESCRICAO)")});
    // Each language is a row and not a column, with its label built in the data: a language stored
    // as ESPANHOL gives 'Descrição Espanhol'.
    c.push_back({u"Q_DescricaoIdiomas"_s, linhas(R"(SELECT 'Descrição ' || INITCAP(ID.DESCRICAO) NOME_COLUNA, PP.DESCRICAO_MINISTERIO
  FROM ZORPA_VEN.PRODUTO_PCP PP
  JOIN ZORPA_PCP.IDIOMA ID ON ID.ID_IDIOMA = PP.ID_IDIOMA
 WHERE PP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
 ORDER BY ID.ID_IDIOMA)")});
    c.push_back({u"Q_PadraoQualidade"_s, padrao("Q")});
    c.push_back({u"Q_PadraoMicrobiologico"_s, padrao("M")});
    c.push_back({u"Q_InformacaoNutricional"_s, linhas(R"(SELECT DESCRICAO, QUANTIDADE, PERCENTUAL_VD FROM ZORPA_VEN.TABELA_NUTRICIONAL
 WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
 ORDER BY ID_TABELA_NUTRICIONAL)")});
    c.push_back({u"Q_ImagensProduto"_s, imagens("PR")});
    c.push_back({u"Q_ImagensEmbalagemPrimaria"_s, imagens("EP")});
    c.push_back({u"Q_ImagensEmbalagemSecundaria"_s, imagens("ES")});
    c.push_back({u"Q_EmbalagemPrimaria"_s, embalagem('P')});
    c.push_back({u"Q_EmbalagemSecundaria"_s, embalagem('S')});
    // The fixed '000' row makes the list start with the inclusion even for a product never
    // revised, matching the '000' that the sheet's header shows then. Lines of one revision are
    // joined with ';' in id order. Sorting is on text, and the zero padding is what puts '002'
    // before '010'.
    c.push_back({u"Q_Revisao"_s, linhas(R"(SELECT '000' NUMERO_REVISAO, 'INCLUSÃO' DESCRICAO FROM DUAL
UNION ALL
SELECT LPAD(RV.NUMERO_REVISAO, 3, '0') NUMERO_REVISAO,
       LISTAGG(RV.DESCRICAO, ';') WITHIN GROUP (ORDER BY RV.ID_REVISAO_FICHA_TECNICA) DESCRICAO
  FROM ZORPA_PCP.REVISAO_FICHA_TECNICA RV
 WHERE RV.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
 GROUP BY RV.NUMERO_REVISAO
 ORDER BY 1)")});
    // DECODE has no default here, so a TIPO_PECA outside 1 to 6 comes out as NULL.
    c.push_back({u"Q_ProdutoFiscal"_s, linhas(R"(SELECT V.SEQUENCIAL_PRODUTO, V.CODIGO_PRODUTO, V.DESCRICAO, V.DESCRICAO_FATURAMENTO,
  V.DESCRICAO_MINISTERIO, V.CLASSIFICACAO_FISCAL, V.NCM,
  DECODE(V.TIPO_PECA, 1, 'Traseiro', 2, 'PA', 3, 'Dianteiro', 4, 'TR+PA', 5, 'Corte Menor', 6, 'DI+TR+PA') TIPO_PECA
  FROM ZORPA_VEN.V_PRODUTO V
 WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)")});
    // A log row without a status counts as 'A' and is left out; only rows explicitly at 'P' are
    // listed.
    c.push_back({u"Q_ProdutoFiscalLog"_s, linhas(R"(SELECT L.DESCRICAO, L.USUARIO, L.DATA FROM ZORPA_VEN.LOG_PRODUTO_FISCAL L
 WHERE L.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND NVL(L.SITUACAO_APROVACAO, 'A') = 'P'
 ORDER BY L.DATA)")});
    return c;
}

}  // namespace

const std::vector<Instrucao>& CatalogoImpressao()
{
    // Built on the first call, which C++ makes thread-safe for a local static. The returned
    // reference stays valid between calls, so callers can keep it without copying.
    static const std::vector<Instrucao> c = monta();
    return c;
}

// Only an exact upper-case "A" selects layout A. Null, empty, "a" or any other value falls to
// layout B.
LayoutConfirmacao EscolheLayoutConfirmacao(const rtl::Variant& layoutOrdemVenda)
{
    return !layoutOrdemVenda.isNullOrEmpty() && layoutOrdemVenda.toString() == u"A"_s ? LayoutConfirmacao::A
                                                                                       : LayoutConfirmacao::B;
}

// Estimates the height of a wrapped text by counting characters per line, not by measuring the
// font. With 40 characters per line and a line height of 5, paragraphs of 85 and 10 characters
// take (85 + 39) / 40 = 3 and (10 + 39) / 40 = 1 lines, so the result is 4 * 5 = 20.
double RetornaTamanhoMemo(const QString& texto, int tamanhoLinha, double alturaLinha)
{
    // Avoids a division by zero below; the height of a single line is returned whatever the text.
    if (tamanhoLinha <= 0) return alturaLinha;
    QString t = texto;
    // CRLF has to be reduced before the lone CR is handled, otherwise each Windows line end would
    // become two breaks.
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    int total = 0;
    // The integer division rounds up, so a partly filled line counts as a whole one. An empty line
    // has size 0 and adds nothing.
    for (const QString& linha : t.split(u'\n'))
        total += int((linha.size() + tamanhoLinha - 1) / tamanhoLinha);
    return total * alturaLinha;
}

// Lays the list out in two columns read downwards, left column first. Five rows give a left half
// of 3 and the pairs 1 and 4, 2 and 5, then 3 alone. An empty list gives no pairs.
std::vector<LinhaDupla> DivideTabelaNutricional(const std::vector<LinhaNutricional>& linhas)
{
    const int n = int(linhas.size());
    // ROUND(n / 2): halves go up.
    const int esquerda = (n + 1) / 2;
    std::vector<LinhaDupla> r;
    for (int i = 0; i < esquerda; ++i) {
        LinhaDupla d;
        d.linha = i + 1;
        d.esquerda = linhas[size_t(i)];
        // False only on the last pair of an odd count. temDireita tells that case apart from a
        // right side that holds real values.
        if (esquerda + i < n) {
            d.temDireita = true;
            d.direita = linhas[size_t(esquerda + i)];
        }
        r.push_back(d);
    }
    return r;
}

// Judges by the name alone and never opens the file.
TipoImagem TipoImagemPorNome(const QString& nomeArquivo)
{
    // suffix() takes what follows the last dot, so "foto.v2.jpg" is a JPEG, and the upper case
    // makes the comparison ignore how the extension was typed.
    const QString ext = QFileInfo(nomeArquivo).suffix().toUpper();
    if (ext == u"BMP"_s) return TipoImagem::Bitmap;
    if (ext == u"GIF"_s) return TipoImagem::GIF;
    if (ext == u"ICO"_s) return TipoImagem::Icon;
    if (ext == u"JPEG"_s || ext == u"JPG"_s) return TipoImagem::JPEG;
    if (ext == u"PNG"_s) return TipoImagem::PNG;
    // Also the answer for a name without an extension, not just for an unlisted one.
    return TipoImagem::MetaFile;
}

// Companion of TipoImagemPorNome: its result goes in and the format name comes out, empty for
// MetaFile.
QByteArray FormatoLeitor(TipoImagem tipo)
{
    switch (tipo) {
    case TipoImagem::Bitmap: return "BMP";
    case TipoImagem::GIF: return "GIF";
    case TipoImagem::Icon: return "ICO";
    case TipoImagem::JPEG: return "JPEG";
    case TipoImagem::PNG: return "PNG";
    // Listed by name in place of a default, so compilers that check enum switches can point out a
    // kind added later.
    case TipoImagem::MetaFile: break;
    }
    return {};
}

// The letters build on each other: F is C plus the materials, and P is F plus the revisions, while
// E has the languages alone. The comparison is case-sensitive, and an unknown letter turns no
// section on.
SecoesFicha SecoesDoLayout(char tipoRelatorio)
{
    SecoesFicha s;
    switch (tipoRelatorio) {
    case 'C': s.produto = true; s.nutricao = true; break;
    case 'E': s.idiomas = true; break;
    case 'F': s.produto = true; s.nutricao = true; s.materiais = true; break;
    case 'P': s.produto = true; s.nutricao = true; s.materiais = true; s.revisao = true; break;
    default: break;
    }
    return s;
}

}  // namespace ov
