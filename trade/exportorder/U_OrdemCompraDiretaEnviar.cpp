/*
 * Sends approved purchase orders to their suppliers, as a PDF queued for e-mail or as a printout
 * shown in a preview. The selection lives in two datasets, one row per supplier for the grid and
 * one row per order behind it, and the grid's changes are copied to the order rows. Sending writes
 * the chosen order numbers under two keys of a shared table that the report query reads, so the
 * keys must be filled before the report opens. One report object serves both routes, and an order
 * is marked as sent only after its own route has succeeded.
 */
#include "trade/exportorder/U_OrdemCompraDiretaEnviar.h"

#include "db/Transaction.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_NotifyXE.h"
#include "framework/U_PreviewXE.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "report/Units.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace ov {

// A QPointer turns null by itself when the window is destroyed, so code that tests it before use
// does not meet a dangling address.
QPointer<TF_OrdemCompraDiretaEnviar> F_OrdemCompraDiretaEnviar;

namespace {

// Must stay identical to the text that the DECODE of both supplier queries gives for 'F'. The send
// loop compares FORMA_ENVIO with it to choose between paper and e-mail, so a difference of one
// letter would push paper orders into the e-mail route.
const QString kImpresso = u"Impresso"_s;
// The name the supplier sees on the attachment.
const QString kArquivoAnexo = u"ORDEM_COMPRA.PDF"_s;

// One row per supplier. MIN over ENVIADA makes the tick start at 0 only when all of the supplier's
// listed orders were already sent: flags 1 and 1 give 0, while flags 1 and 0 give a minimum of 0
// and therefore a tick of 1. The numbers and years come from keys 20 and 21, which have to be
// filled before this query opens.
const QStringList kFornecedorGrid{
    u"SELECT F.CODIGO_FORNECEDOR, NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,"_s,
    u"       DECODE(F.FORMA_ENVIO_COTACAO, 'F', 'Impresso', 'W', 'Web', 'E-Mail') FORMA_ENVIO,"_s,
    u"       DECODE(MIN(NVL(O.ENVIADA, 0)), 1, 0, 1) ENVIAR_ORDEM"_s,
    u"  FROM ZORPA_MAT.ORDEM_COMPRA O, ZORPA_MAT.FORNECEDOR F"_s,
    u" WHERE O.APROVADO = 'S'"_s,
    u"   AND O.ANO_ORDEM_COMPRA IN (SELECT C.NUMERO FROM ZORPA.CLAUSULA_IN C WHERE C.CHAVE = 21)"_s,
    u"   AND O.NUMERO_ORDEM_COMPRA IN (SELECT C.NUMERO FROM ZORPA.CLAUSULA_IN C WHERE C.CHAVE = 20)"_s,
    u"   AND F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR"_s,
    u" GROUP BY F.CODIGO_FORNECEDOR, NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL), F.FORMA_ENVIO_COTACAO"_s,
    u" ORDER BY 2"_s,
};

// The same selection with one row per order, and it is these rows that the send loop walks. The
// tick is worked out for each order alone, so under a supplier ticked in the grid an order that
// was already sent still starts at 0 until the user changes the supplier's tick or selects all. A
// format other than 'F' or 'W', null included, counts as E-Mail.
const QStringList kFornecedor{
    u"SELECT F.CODIGO_FORNECEDOR, NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,"_s,
    u"       DECODE(F.FORMA_ENVIO_COTACAO, 'F', 'Impresso', 'W', 'Web', 'E-Mail') FORMA_ENVIO,"_s,
    u"       F.EMAIL E_MAIL_FORNECEDOR, F.NOME_VENDEDOR, DECODE(NVL(O.ENVIADA, 0), 1, 0, 1) ENVIAR_ORDEM,"_s,
    u"       O.CODIGO_EMPRESA, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, F.ID_ENTIDADE,"_s,
    u"       O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA_FORNECEDOR"_s,
    u"  FROM ZORPA_MAT.ORDEM_COMPRA O, ZORPA_MAT.FORNECEDOR F"_s,
    u" WHERE O.APROVADO = 'S'"_s,
    u"   AND O.ANO_ORDEM_COMPRA IN (SELECT C.NUMERO FROM ZORPA.CLAUSULA_IN C WHERE C.CHAVE = 21)"_s,
    u"   AND O.NUMERO_ORDEM_COMPRA IN (SELECT C.NUMERO FROM ZORPA.CLAUSULA_IN C WHERE C.CHAVE = 20)"_s,
    u"   AND F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR"_s,
    u" ORDER BY 2, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA"_s,
};

// The constant column ORDEM sorts the process's default sender before the user's own addresses,
// and FormShow relies on that by taking the first row as the initial choice. Because ORDEM differs
// between the two halves, the UNION does not merge an address that occurs in both.
const QStringList kRemetente{
    u"SELECT P.REMETENTE_DEFAULT, 0 ORDEM FROM ZORPA.PROCESSO_NOTIFICACAO P WHERE P.ID_PROCESSO_NOTIFICACAO = :PROCESSO"_s,
    u"UNION"_s,
    u"SELECT E.E_MAIL, 1 FROM ZORPA_VEN.ENTIDADE_EMAIL E, ZORPA_RH.FUNCIONARIO F"_s,
    u" WHERE E.ID_ENTIDADE = F.ID_ENTIDADE AND TRIM(F.USERNAME) = :USUARIO"_s,
    u" ORDER BY 2, 1"_s,
};

// The outer join keeps the company's row even when it has no materials parameters, and the MIN
// subqueries give null instead of an error when the user has no employee record.
// GeraNotificacaoEmail needs that row to tell a missing auto text from other causes.
const QStringList kDadosEmpresa{
    u"SELECT E.CODIGO_EMPRESA, E.SMTP, E.PORTA, E.FONE FONE_EMPRESA, E.ENDERECO || ', ' || E.NUMERO ENDERECO_EMPRESA,"_s,
    u"       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.E_MAIL_COMPRADOR, P.LINK_COTACAO_WEB,"_s,
    u"       (SELECT MIN(F.ID_ENTIDADE) FROM ZORPA_RH.FUNCIONARIO F WHERE TRIM(F.USERNAME) = :USUARIO) ID_ENTIDADE,"_s,
    u"       (SELECT MIN(EN.NOME) FROM ZORPA_RH.FUNCIONARIO F, ZORPA_VEN.ENTIDADE EN"_s,
    u"         WHERE TRIM(F.USERNAME) = :USUARIO AND EN.ID_ENTIDADE = F.ID_ENTIDADE) NOME_COMPRADOR,"_s,
    u"       P.ID_AUTO_TEXTO_ORDEM_COMPRA"_s,
    u"  FROM ZORPA_FIS.EMPRESA E, ZORPA_MAT.PARAMETRO_MATERIAIS P"_s,
    u" WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.CODIGO_EMPRESA(+) = E.CODIGO_EMPRESA"_s,
};

// These are all inner joins, so one missing link (parameters, auto text or notification process)
// yields no row at all, which GeraNotificacaoEmail treats as a configuration problem. The key is
// the year followed directly by the number, so order 15 of 2024 becomes 202415. An attachment
// limit that is not filled in counts as 0.
const QStringList kDadosEmail{
    u"SELECT TO_NUMBER(O.ANO_ORDEM_COMPRA || O.NUMERO_ORDEM_COMPRA) ID_ORDEM_COMPRA, P.ID_AUTO_TEXTO_ORDEM_COMPRA,"_s,
    u"       A.ASSUNTO, A.MENSAGEM, N.REMETENTE_DEFAULT, F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC_FORNECEDOR,"_s,
    u"       N.ID_PROCESSO_NOTIFICACAO, E.CODIGO_EMPRESA, E.CNPJ, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,"_s,
    u"       E.CIDADE, E.UF, NVL(A.TAMANHO_MAXIMO_ANEXO, 0) TAMANHO_MAXIMO_ANEXO"_s,
    u"  FROM ZORPA_MAT.ORDEM_COMPRA O, ZORPA_MAT.FORNECEDOR F, ZORPA_FIS.EMPRESA E,"_s,
    u"       ZORPA_MAT.PARAMETRO_MATERIAIS P, ZORPA.AUTO_TEXTO A, ZORPA.PROCESSO_NOTIFICACAO N"_s,
    u" WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"_s,
    u"   AND O.APROVADO = 'S' AND F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR AND F.ID_ENTIDADE = :ID_ENTIDADE"_s,
    u"   AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"_s,
    u"   AND A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO_ORDEM_COMPRA AND A.ID_PROCESSO_NOTIFICACAO = 2"_s,
    u"   AND N.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO"_s,
};

// One row per approved item of the orders whose number is under the key
// (and equals NUMERO unless it is 0) and whose year is ANO.
const QStringList kRelatorio{
    u"SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA,"_s,
    u"       O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA PROCESSO, O.SEQUENCIAL_ORDEM_COMPRA, O.CODIGO_EMPRESA,"_s,
    u"       NVL(P.IMPRIME_PRAZO_PGTO_OC, 'D') IMPRIME_PRAZO_PGTO_OC, NVL(P.FORMATO_CONDICAO_PAGAMENTO, 0) FORMATO_CONDICAO_PAGAMENTO,"_s,
    u"       (SELECT MIN(EN.NOME) FROM ZORPA_RH.FUNCIONARIO FU, ZORPA_VEN.ENTIDADE EN"_s,
    u"         WHERE TRIM(FU.USERNAME) = O.USUARIO_CRIACAO AND EN.ID_ENTIDADE = FU.ID_ENTIDADE) FANTASIA,"_s,
    u"       O.DATA_EMISSAO, NVL(O.FRETE, 0) FRETE, NVL(O.VALOR_ACRESCIMOS, 0) VALOR_ACRESCIMO,"_s,
    u"       NVL(O.VALOR_DESCONTOS, 0) VALOR_DESCONTO, SUBSTR(CP.DESCRICAO, 1, 400) CONDICAO_PAGAMENTO,"_s,
    u"       I.CODIGO_MATERIAL, M.NOME MATERIAL, I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO,"_s,
    u"       NVL(I.PERCENTUAL_IPI, 0) PERCENTUAL_IPI, NVL(I.VALOR_ICMS_ST, 0) ST, NVL(I.MARCA, 'DEFAULT') MARCA,"_s,
    u"       NVL(I.VALOR_TOTAL, 0) + ROUND(NVL(I.QUANTIDADE, 0) * NVL(I.VALOR_UNITARIO, 0) * NVL(I.PERCENTUAL_IPI, 0) / 100, 2)"_s,
    u"         + NVL(I.VALOR_ICMS_ST, 0) VALOR,"_s,
    u"       T.TOTAL_ITEM, T.TOTAL_IPI, T.TOTAL_ST, T.UNIDADES,"_s,
    u"       T.TOTAL_ITEM + T.TOTAL_IPI + T.TOTAL_ST + NVL(O.FRETE, 0) - NVL(O.VALOR_DESCONTOS, 0) + NVL(O.VALOR_ACRESCIMOS, 0)"_s,
    u"         VALOR_TOTAL_ORDEM,"_s,
    u"       DECODE(T.UNIDADES, 1, T.TOTAL_QUANTIDADE, NULL) TOTAL_QUANTIDADE,"_s,
    u"       F.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL FORNECEDOR, F.ENDERECO, F.CIDADE, F.CEP, F.FONE, F.EMAIL,"_s,
    u"       REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '/', ''), '-', '') CGC_FORNECEDOR,"_s,
    u"       REPLACE(REPLACE(REPLACE(F.INSCRICAO_ESTADUAL, '.', ''), '/', ''), '-', '') IE_FORNECEDOR, F.FAX, F.NOME_VENDEDOR,"_s,
    u"       E.RAZAO_SOCIAL EMP_RAZAO_SOCIAL, E.NOME_FANTASIA EMP_NOME_FANTASIA, E.ENDERECO || ', ' || E.NUMERO EMP_ENDERECO,"_s,
    u"       E.CIDADE || ' - ' || E.UF EMP_MUNICIPIO, E.FONE || DECODE(E.FAX, NULL, NULL, ' / ' || E.FAX) EMP_FONE_FAX,"_s,
    u"       REPLACE(REPLACE(REPLACE(E.CNPJ, '.', ''), '/', ''), '-', '') EMP_CNPJ,"_s,
    u"       REPLACE(REPLACE(REPLACE(E.INSCRICAO_ESTADUAL, '.', ''), '/', ''), '-', '') EMP_IE,"_s,
    u"       L.DESCRICAO_LOCAL LOCAL_ENTREGA, L.ENDERECO ENDERECO_ENTREGA, L.BAIRRO BAIRRO_ENTREGA, L.CEP CEP_ENTREGA,"_s,
    u"       L.CIDADE MUNICIPIO_ENTREGA, L.UF ESTADO_ENTREGA,"_s,
    u"       DECODE(O.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB', 'R', 'A Retirar') TIPO_FRETE,"_s,
    u"       IX.CIFRA, IX.DESCRICAO DESCRICAO_MOEDA, TR.RAZAO_SOCIAL TRANSPORTADORA, O.OBSERVACAO,"_s,
    u"       TRUNC(O.PREVISAO_ENTREGA - DECODE(NVL(P.METODO_CALC_PRAZO_ENTREGA_OC, 'E'),"_s,
    u"             'A', NVL(TRUNC(O.DATA_APROVADO), O.DATA_EMISSAO), 'V', TRUNC(SYSDATE), O.DATA_EMISSAO)) || ' Dia(s)' PREVISAO"_s,
    u"  FROM ZORPA_MAT.ORDEM_COMPRA O, ZORPA_MAT.ITEM_COMPRA I, ZORPA_MAT.MATERIAL M, ZORPA_MAT.FORNECEDOR F,"_s,
    u"       ZORPA_FIS.EMPRESA E, ZORPA_MAT.LOCAL_ENTREGA L, ZORPA_FIN.INDICE IX, ZORPA_VEN.TRANSPORTADORA TR,"_s,
    u"       ZORPA_MAT.CONDICAO_PAGAMENTO_COMPRA CP, ZORPA_MAT.PARAMETRO_MATERIAIS P,"_s,
    u"       (SELECT X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA, SUM(NVL(X.VALOR_TOTAL, 0)) TOTAL_ITEM,"_s,
    u"               SUM(ROUND(NVL(X.QUANTIDADE, 0) * NVL(X.VALOR_UNITARIO, 0) * NVL(X.PERCENTUAL_IPI, 0) / 100, 2)) TOTAL_IPI,"_s,
    u"               SUM(NVL(X.VALOR_ICMS_ST, 0)) TOTAL_ST, SUM(NVL(X.QUANTIDADE, 0)) TOTAL_QUANTIDADE,"_s,
    u"               COUNT(DISTINCT X.CODIGO_UNIDADE_MEDIDA) UNIDADES"_s,
    u"          FROM ZORPA_MAT.ITEM_COMPRA X WHERE X.APROVADO = 1"_s,
    u"         GROUP BY X.ANO_ORDEM_COMPRA, X.NUMERO_ORDEM_COMPRA) T"_s,
    u" WHERE O.NUMERO_ORDEM_COMPRA IN (SELECT C.NUMERO FROM ZORPA.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE)"_s,
    u"   AND (O.NUMERO_ORDEM_COMPRA = :NUMERO OR :NUMERO = 0) AND O.ANO_ORDEM_COMPRA = :ANO"_s,
    u"   AND I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA AND I.APROVADO = 1"_s,
    u"   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR"_s,
    u"   AND E.CODIGO_EMPRESA = O.CODIGO_EMPRESA AND L.SEQUENCIAL_LOCAL_ENTREGA(+) = O.SEQUENCIAL_LOCAL_ENTREGA"_s,
    u"   AND IX.CODIGO_INDICE(+) = O.CODIGO_INDICE AND TR.SEQUENCIAL_TRANSPORTADORA(+) = O.SEQUENCIAL_TRANSPORTADORA"_s,
    u"   AND CP.ID_CONDICAO_PAGAMENTO_COMPRA(+) = O.ID_CONDICAO_PAGAMENTO_COMPRA AND P.CODIGO_EMPRESA(+) = O.CODIGO_EMPRESA"_s,
    u"   AND T.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND T.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA"_s,
    u" ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL"_s,
};

// The requisitions of one item of an order (year, number, material). The
// account is the ledger account under the unified chart (the material
// group's for a requisition for stock), else the commitment.
const QStringList kSolicitacao{
    u"SELECT /*PRG# 7410*/ S.ANO_SOLICITACAO || '/' || S.NUMERO_SOLICITACAO SOLICITACAO, S.QUANTIDADE,"_s,
    u"       S.CODIGO_OBJETO_CUSTO || ' - ' || OC.DESCRICAO OBJETO_CUSTO,"_s,
    u"       CASE WHEN :PLANO_CONTAS_UNIFICADO = 1 THEN CC.CONTA || ' - ' || CC.DESCRICAO"_s,
    u"            ELSE S.CODIGO_EMPENHO || ' - ' || EM.DESCRICAO END CONTA,"_s,
    u"       FU.NOME SOLICITANTE, S.OBSERVACAO"_s,
    u"  FROM ZORPA_MAT.SOLICITACAO_COMPRA S"_s,
    u"  JOIN ZORPA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL"_s,
    u"  LEFT JOIN ZORPA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"_s,
    u"  LEFT JOIN ZORPA_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO"_s,
    u"  LEFT JOIN ZORPA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = S.CODIGO_EMPENHO"_s,
    u"  LEFT JOIN ZORPA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL ="_s,
    u"            CASE WHEN S.TIPO_APLICACAO = 'E' THEN G.CODIGO_CONTA_CONTABIL ELSE S.CODIGO_CONTA_CONTABIL END"_s,
    u"  LEFT JOIN ZORPA_RH.FUNCIONARIO FU ON FU.ID_FUNCIONARIO = S.ID_FUNCIONARIO"_s,
    u" WHERE S.ANO_ORDEM_COMPRA = :ANO AND S.NUMERO_ORDEM_COMPRA = :NUMERO AND S.CODIGO_MATERIAL = :CODIGO_MATERIAL"_s,
    u" ORDER BY S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO"_s,
};

// A CNPJ's digits laid out on the configured mask ('9' or '0' a digit, the
// rest as it stands); digits that do not fill the mask exactly (a person's
// CPF, an old number) print as they are.
QString MascaraCnpj(const QString& digitos, const QString& mascara)
{
    // Both '9' and '0' stand for a digit slot. With the mask 99.9 the digits 123 become 12.3,
    // while 1234 comes back unchanged because four digits do not fit three slots.
    const qsizetype vagas = mascara.count(u'9') + mascara.count(u'0');
    // The equal count checked here is also what keeps digitos.at(i++) in range in the loop below,
    // so this test cannot be loosened on its own.
    if (mascara.isEmpty() || digitos.size() != vagas) return digitos;
    QString r;
    qsizetype i = 0;
    for (QChar c : mascara) r += (c == u'9' || c == u'0') ? digitos.at(i++) : c;
    return r;
}

// A value that starts under its caption's text moves right of it (keeping
// its right edge), so a caption wider than planned never runs into it.
void AfastaDosRotulos(report::Band& banda)
{
    // Compares each left-aligned label with the other left-aligned texts on exactly the same Top,
    // so a value placed even one unit higher or lower is not moved. It has to run after the band
    // has received all its parts, since parts added later are not looked at.
    for (int i = 0; i < banda.PrintableCount(); ++i) {
        auto* rotulo = dynamic_cast<report::Label*>(&banda.Printables(i));
        if (!rotulo || rotulo->Alignment != report::TextAlignment::Left) continue;
        for (int j = 0; j < banda.PrintableCount(); ++j) {
            auto* texto = dynamic_cast<report::TextPrintable*>(&banda.Printables(j));
            if (!texto || j == i || texto->Alignment != report::TextAlignment::Left || texto->Top != rotulo->Top) continue;
            const double inicio = rotulo->Right() + 4;
            // Leaves alone a text that starts at or before the label's own left edge, as it
            // belongs to an earlier column, and one that already starts at least 4 units past the
            // label's end.
            if (texto->Left <= rotulo->Left || texto->Left >= inicio) continue;
            // The width is reduced before Left changes because the difference is measured from the
            // old position. For a label ending at 490 and a value at 474 with width 266, the start
            // becomes 494 and the width 246, so the right edge remains at 740.
            texto->Width -= inicio - texto->Left;
            texto->Left = inicio;
        }
    }
}

// Adds a part of type T to the band and returns a reference to it, so the caller can go on setting
// it or keep its address in pecas_. The text is used for report::Label alone and the bold flag for
// text parts alone; for other types these arguments are dropped at compile time, so a text passed
// for a Memo would have no effect.
template <class T>
T& coloca(report::Band& banda, double left, double top, double width, const QString& texto = {}, bool negrito = false)
{
    auto& p = banda.Add<T>();
    p.Left = left;
    p.Top = top;
    p.Width = width;
    if constexpr (std::is_base_of_v<report::TextPrintable, T>) p.Font.bold = negrito;
    if constexpr (std::is_same_v<T, report::Label>) p.Caption = texto;
    return p;
}

// Binds the text to a field of the dataset that feeds the band, so its value follows the current
// row without a callback. Parts whose text has to be computed are made as labels instead and
// filled by the onPrint handlers.
report::DBText& campo(report::Band& banda, double left, double top, double width, const QString& nome,
                      const QString& formato = {}, bool direita = false)
{
    auto& t = coloca<report::DBText>(banda, left, top, width);
    t.DataField = nome;
    t.DisplayFormat = formato;
    if (direita) t.Alignment = report::TextAlignment::Right;
    return t;
}

db::Database& Global_LibraryBase()
{
    // The queries created inside methods go through here and stop with a clear message when the
    // shared connection does not exist. The constructor makes the same test but without raising,
    // so the window can be built without that connection, though not used to send.
    if (!fw::Global_Library)
        throw rtl::Exception(u"A conexão Global_Library.DBXConnection não foi criada."_s);
    return fw::Global_Library->DBXConnection;
}

// Covers both states in which a row has changes not yet posted. b_EnviarClick uses it because Post
// is meant for a row that is being edited or inserted.
bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

int mensagem(vcl::Form& f, const QString& texto, vcl::TMsgDlgType tipo, vcl::TMsgDlgButtons botoes = vcl::mbOK)
{
    // Without an application there is nobody to ask, so the answer is mrNo. A confirmation such as
    // the one before the e-mails then counts as refused, and nothing is queued without a user's
    // consent.
    vcl::Application* app = f.application();
    return app ? app->MessageDlg(texto, tipo, botoes) : vcl::mrNo;
}

}  // namespace

TF_OrdemCompraDiretaEnviar::TF_OrdemCompraDiretaEnviar(vcl::Component* owner)
    : fw::TCF_Single_FormXE(owner, u"F_OrdemCompraDiretaEnviar"_s), qryFornecedorGrid(fw::Sessao()),
      qryFornecedor(fw::Sessao()), qryRemetente(fw::Sessao()), Q_Dados_Empresa(fw::Sessao()), Q_Relatorio(fw::Sessao()),
      Q_Solicitacao(fw::Sessao())
{
    using T = TF_OrdemCompraDiretaEnviar;
    // The queries start on the session and move to the shared connection when there is one. That
    // is the same connection on which b_EnviarClick runs its transactions and AtualizarOrdemCompra
    // marks the orders, so the reads and the writes go through one place.
    if (fw::Global_Library)
        for (db::Query* q : {&qryFornecedorGrid, &qryFornecedor, &qryRemetente, &Q_Dados_Empresa, &Q_Relatorio, &Q_Solicitacao})
            q->setDatabase(&fw::Global_Library->DBXConnection);
    vcl::FormBuilder b(this);
    b.form().caption(u"Enviar Orden(s) de Compra"_s).onShow(&T::FormShow);
    resize(760, 440);
    b.add(VCL_M(b_Enviar), ToolBar1).caption(u"&Enviar"_s).with(fw::EstiloBotao5).onClick(&T::b_EnviarClick);
    b.add(VCL_M(b_SelecionarTodos), ToolBar1).caption(u"Se&lecionar Todos"_s).with(fw::EstiloBotao5)
        .onClick(&T::b_SelecionarTodosClick);
    b.item(VCL_M(Enviar1), Main_PopupMenu, u"&Enviar"_s, vcl::ShortCut(Qt::Key_E, Qt::ControlModifier))
        .onClick(&T::b_EnviarClick);
    b.item(VCL_M(SelecionarTodos1), Main_PopupMenu, u"Se&lecionar Todos"_s, vcl::ShortCut(Qt::Key_L, Qt::ControlModifier))
        .onClick(&T::b_SelecionarTodosClick);

    // Each list is a pair: a query that holds the SQL and a dataset that takes its rows from it.
    // The grid and the handlers work on the datasets, where ticks and formats are edited; the
    // queries serve only as their source.
    b.query(VCL_M(qryFornecedorGrid)).sql(kFornecedorGrid);
    b.dataset(VCL_M(Q_FornecedorGrid)).afterOpen(&T::Q_FornecedorGridAfterOpen);
    Q_FornecedorGrid.setProviderDataSet(&qryFornecedorGrid);
    b.source(VCL_M(DS_FornecedorGrid), Q_FornecedorGrid);
    b.query(VCL_M(qryFornecedor)).sql(kFornecedor);
    b.dataset(VCL_M(Q_Fornecedor));
    Q_Fornecedor.setProviderDataSet(&qryFornecedor);
    b.query(VCL_M(qryRemetente)).sql(kRemetente);
    // The source has to exist before the sender combo below, which lists its rows. The address is
    // both the key and the text shown, so KeyValue later gives the address itself.
    b.source(VCL_M(DS_Remetente), qryRemetente);
    b.query(VCL_M(Q_Dados_Empresa)).sql(kDadosEmpresa);
    b.query(VCL_M(Q_Relatorio)).sql(kRelatorio);
    b.query(VCL_M(Q_Solicitacao)).sql(kSolicitacao);

    auto* linha = new QHBoxLayout();
    ClientLayout()->addLayout(linha);
    linha->addWidget(new vcl::Label(this, QString(), u"Remetente"_s, this));
    b.add(VCL_M(cmbRemetente), this).in(linha, 1).list(DS_Remetente, u"REMETENTE_DEFAULT"_s, u"REMETENTE_DEFAULT"_s);
    b.add(VCL_M(DBTVFornecedor), this, vcl::GridKind::TableView).source(DS_FornecedorGrid).in(ClientLayout(), 1);
    // Code and name are locked because the change handlers find a supplier's orders by the code.
    // Only the format and the tick may be edited, and both are copied to the order rows.
    b.column(DBTVFornecedor, u"CODIGO_FORNECEDOR"_s, u"Código"_s)->SetReadOnly(true);
    b.column(DBTVFornecedor, u"RAZAO_SOCIAL_FORNECEDOR"_s, u"Fornecedor"_s)->SetReadOnly(true);
    b.column(DBTVFornecedor, u"FORMA_ENVIO"_s, u"Formato Envio"_s);
    // The box writes 1 when ticked and 0 when not, the same values the SQL produces and the send
    // loop tests.
    b.column(DBTVFornecedor, u"ENVIAR_ORDEM"_s, u"Enviar"_s)->SetCheckBox(1, 0);

    // The report must exist before MontaRelatorio, which dereferences it at once. The layout is
    // built a single time here, and each later print only changes the data and the output device.
    ppReport1 = new report::Report(this, u"ppReport1"_s);
    MontaRelatorio();
}

TF_OrdemCompraDiretaEnviar::~TF_OrdemCompraDiretaEnviar()
{
    // Clears the global only when it points to this window, so destroying an older instance cannot
    // erase the reference to a newer one.
    if (F_OrdemCompraDiretaEnviar == this) F_OrdemCompraDiretaEnviar = nullptr;
}

void TF_OrdemCompraDiretaEnviar::MontaRelatorio()
{
    using T = TF_OrdemCompraDiretaEnviar;
    vcl::FormBuilder b(this);
    PecasOrdem& p = pecas_;
    report::Report& r = *ppReport1;
    r.Title = u"Ordem de Compra"_s;
    r.SetDataSet(&Q_Relatorio);
    const double w = r.bandWidth();
    // Grouping on the year/number text gives each order its own header and footer even when one
    // report holds several orders. It depends on the query sorting by year and number, because a
    // group closes as soon as the value changes.
    report::Group& g = r.AddGroup(u"ORDEM_COMPRA"_s);
    report::Band& h = g.Header();
    // Captions at least as wide as their text, so none is cut or runs over its value.
    const auto rotulo = [](report::Band& banda, double left, double top, double width, const QString& texto,
                           bool negrito = false, double tamanho = 9) -> report::Label& {
        auto& l = coloca<report::Label>(banda, left, top, width, texto, negrito);
        l.Font.size = tamanho;
        QFont f = l.Font.toQFont();
        // Measures the caption at the size used by the layout: points are turned into layout units
        // by the ratio of kLayoutDpi to 72, so at 96 units per inch 9 points would be 12. The
        // label then takes the larger of the planned width and the text plus 4 units.
        f.setPixelSize(qRound(tamanho * report::kLayoutDpi / 72.0));
        l.Width = std::max(width, QFontMetricsF(f).horizontalAdvance(texto) + 4);
        return l;
    };
    const auto valor = [](report::Band& banda, double left, double top, double width, const QString& nome,
                          const QString& formato = {}) -> report::DBText& {
        auto& t = campo(banda, left, top, width, nome, formato);
        t.Font.size = 9;
        return t;
    };
    p.logo = &coloca<report::Image>(h, 0, 0, 110);
    p.logo->Height = 56;
    p.logo->Stretch = true;
    b.print(r).beforePrint(&T::ppReport1BeforePrint);
    // The order number and its date use the last 290 units of the line. Company lines beside them
    // have to end before this position.
    const double direita = w - 290;
    double y = 0;
    rotulo(h, 120, y, 100, u"Faturar para:"_s, true);
    valor(h, 224, y, direita - 230, u"EMP_RAZAO_SOCIAL"_s).Font.bold = true;
    for (const auto& [legenda, nome] : {std::pair{"Endereço:", "EMP_ENDERECO"}, std::pair{"Município:", "EMP_MUNICIPIO"},
                                        std::pair{"Fone/Fax:", "EMP_FONE_FAX"}}) {
        // The three lines fall at 16, 32 and 48. The first two are below the limit of 40 and end 6
        // units before the order number's column, while the third lies under the date and may run
        // to 6 units from the right edge.
        y += 16;
        rotulo(h, 120, y, 100, QString::fromUtf8(legenda));
        // Below the order's number and date the company's lines run to the margin.
        valor(h, 224, y, (y < 40 ? direita : w) - 230, QString::fromLatin1(nome));
    }
    y += 16;
    rotulo(h, 120, y, 100, u"CNPJ / I.E.:"_s);
    // Starts empty because its text joins two fields and needs the configured mask, which is not
    // known until a report is opened. CnpjEmpresaPrint writes it at print time through the pointer
    // kept here, and the supplier's number further down works in the same way.
    p.cnpjEmpresa = &rotulo(h, 224, y, w - 230, QString());
    b.print(*p.cnpjEmpresa).onPrint(&T::CnpjEmpresaPrint);
    rotulo(h, direita, 0, 170, u"Ordem de Compra Nº"_s, true, 11);
    campo(h, w - 100, 0, 100, u"ORDEM_COMPRA"_s).Font = [] {
        report::FontStyle f;
        f.size = 11;
        f.bold = true;
        return f;
    }();
    rotulo(h, direita, 20, 170, u"Emissão:"_s);
    valor(h, w - 100, 20, 100, u"DATA_EMISSAO"_s, u"dd/mm/yyyy"_s);

    // Supplier: its names on the left, its registrations and phones on the right.
    const double y0 = 92;
    // From here y runs down the whole header. Six supplier lines of 16 units take it from 92 to
    // 188, the terms start at 194, the delivery block at 260 and the column titles at 364. Adding
    // or removing a line in one block therefore moves everything below it, and the header's height
    // follows.
    y = y0;
    for (const auto& [legenda, nome] : {std::pair{"Fornecedor:", "FORNECEDOR"}, std::pair{"Endereço:", "ENDERECO"},
                                        std::pair{"Cidade:", "CIDADE"}, std::pair{"Cep:", "CEP"},
                                        std::pair{"Vendedor(a):", "NOME_VENDEDOR"}, std::pair{"E-Mail:", "EMAIL"}}) {
        rotulo(h, 0, y, 90, QString::fromUtf8(legenda));
        valor(h, 94, y, 340, QString::fromLatin1(nome));
        y += 16;
    }
    rotulo(h, 446, y0, 40, u"CNPJ:"_s);
    p.cnpjFornecedor = &rotulo(h, 490, y0, w - 490, QString());
    b.print(*p.cnpjFornecedor).onPrint(&T::CnpjFornecedorPrint);
    double yd = y0;
    for (const auto& [legenda, nome] : {std::pair{"I.E.:", "IE_FORNECEDOR"}, std::pair{"Fone:", "FONE"},
                                        std::pair{"Fax:", "FAX"}}) {
        yd += 16;
        rotulo(h, 446, yd, 40, QString::fromUtf8(legenda));
        valor(h, 490, yd, w - 490, QString::fromLatin1(nome));
    }

    // Terms of the purchase.
    y += 6;
    rotulo(h, 0, y, 150, u"Moeda:"_s);
    valor(h, 154, y, 190, u"DESCRICAO_MOEDA"_s);
    rotulo(h, 360, y, 110, u"Prazo de Entrega:"_s);
    valor(h, 474, y, w - 474, u"PREVISAO"_s);
    y += 16;
    rotulo(h, 0, y, 150, u"Processo de Compra:"_s);
    valor(h, 154, y, 190, u"PROCESSO"_s);
    rotulo(h, 360, y, 110, u"Frete:"_s);
    valor(h, 474, y, w - 474, u"TIPO_FRETE"_s);
    y += 16;
    rotulo(h, 0, y, 150, u"Transportadora:"_s);
    valor(h, 154, y, w - 154, u"TRANSPORTADORA"_s);
    y += 16;
    rotulo(h, 0, y, 150, u"Condições de Pagamento:"_s);
    valor(h, 154, y, w - 154, u"CONDICAO_PAGAMENTO"_s);
    y += 18;
    // Delivery on the left, the order's instalments beside it.
    const double yEntrega = y;
    for (const auto& [legenda, nome] :
         {std::pair{"Local Entrega:", "LOCAL_ENTREGA"}, std::pair{"Endereço Entrega:", "ENDERECO_ENTREGA"},
          std::pair{"Bairro Entrega:", "BAIRRO_ENTREGA"}, std::pair{"Município Entrega:", "MUNICIPIO_ENTREGA"},
          std::pair{"Estado Entrega:", "ESTADO_ENTREGA"}, std::pair{"Cep Entrega:", "CEP_ENTREGA"}}) {
        rotulo(h, 0, y, 120, QString::fromUtf8(legenda));
        valor(h, 124, y, 300, QString::fromLatin1(nome));
        y += 16;
    }
    p.parcelas = &coloca<report::Memo>(h, 446, yEntrega, w - 446);
    p.parcelas->Font.size = 9;
    // Takes the height of the delivery lines beside it, six lines of 16 units or 96 in all. The
    // memo gets its text in CabecalhoBeforePrint because the instalments differ from order to
    // order.
    p.parcelas->Height = y - yEntrega;
    b.band(h).beforePrint(&T::CabecalhoBeforePrint);
    y += 8;
    const struct {
        const char* titulo;
        double left, width;
        bool direita;
    } colunas[] = {{"SEQ.", 0, 28, false},          {"QTDE", 30, 58, true},          {"UND", 92, 30, false},
                   {"COD. INTERNO", 124, 74, false}, {"PRODUTO", 200, 172, false},    {"MARCA", 374, 60, false},
                   {"VALOR UNITÁRIO", 450, 86, true}, {"IPI", 538, 38, true},         {"ST", 578, 50, true},
                   {"TOTAL", 630, w - 630, true}};
    for (const auto& c : colunas) {
        auto& l = rotulo(h, c.left, y, c.width, QString::fromUtf8(c.titulo), true, 8);
        // rotulo may have made the title wider than its column. Moving the left edge back keeps
        // the right edge where the figures end: the unit value column ends at 536, so a title 100
        // units wide starts at 436 instead of 450.
        if (c.direita) {
            const double fim = c.left + c.width;
            l.Alignment = report::TextAlignment::Right;
            l.Left = fim - l.Width;
        }
    }
    h.Height = y + 16;

    report::Band& d = r.Detail();
    d.Height = 16;
    p.sequencia = &coloca<report::Label>(d, 0, 0, 28);
    p.sequencia->Font.size = 8;
    // The item number is not a field of the query, so SequenciaPrint counts it while the rows are
    // printed.
    b.print(*p.sequencia).onPrint(&T::SequenciaPrint);
    for (const auto& [nome, left, width, formato, direita] :
         {std::tuple{"QUANTIDADE", 30., 58., "#,0.00", true}, std::tuple{"CODIGO_UNIDADE_MEDIDA", 92., 30., "", false},
          std::tuple{"CODIGO_MATERIAL", 124., 74., "", false}, std::tuple{"MATERIAL", 200., 172., "", false},
          std::tuple{"MARCA", 374., 60., "", false}, std::tuple{"VALOR_UNITARIO", 450., 86., "#,0.0000;-#,0.0000", true},
          std::tuple{"PERCENTUAL_IPI", 538., 38., "#,0.00", true}, std::tuple{"ST", 578., 50., "#,0.00;-#,0.00", true},
          std::tuple{"VALOR", 630., w - 630, "#,0.00;-#,0.00", true}})
    {
        // The positions and widths repeat those in the colunas table of the header. A column moved
        // in one place has to be moved in the other, or the values no longer stand under their
        // titles.
        auto& t = campo(d, left, 0, width, QString::fromLatin1(nome), QString::fromLatin1(formato), direita);
        t.Font.size = 8;
        // A long material name wraps inside its column instead of running into the brand.
        t.WordWrap = t.Stretch = QLatin1String(nome) == QLatin1String("MATERIAL");
    }

    // The requisitions behind the item, under its line (not where the company is in Paraguay).
    auto& solicitacoes = d.Add<report::SubReport>();
    solicitacoes.Name = u"subSolicitacao"_s;
    solicitacoes.Left = 30;
    solicitacoes.Width = 0;
    // The subreport walks its own query, which DetalheBeforePrint reopens for each item. Nothing
    // else links the two, so without that handler the rows printed here would not follow the item
    // above them.
    solicitacoes.SetDataSet(&Q_Solicitacao);
    report::Band& sd = solicitacoes.Detail();
    sd.Height = 30;
    p.solicitacoes = &solicitacoes;
    p.solicitacao = &sd;
    // The subreport is indented by 30 units, so its fields have that much less room before the
    // right margin.
    const double ws = w - 30;
    rotulo(sd, 0, 0, 70, u"Solicitação:"_s, true, 8);
    campo(sd, 74, 0, 70, u"SOLICITACAO"_s).Font.size = 8;
    rotulo(sd, 150, 0, 66, u"Quantidade:"_s, true, 8);
    campo(sd, 220, 0, 70, u"QUANTIDADE"_s, u"#,0.00"_s).Font.size = 8;
    rotulo(sd, 296, 0, 62, u"Obj. Custo:"_s, true, 8);
    campo(sd, 362, 0, ws - 362, u"OBJETO_CUSTO"_s).Font.size = 8;
    p.conta = &rotulo(sd, 0, 14, 86, u"Conta Contábil:"_s, true, 8);
    campo(sd, 90, 14, 260, u"CONTA"_s).Font.size = 8;
    rotulo(sd, 356, 14, 66, u"Solicitante:"_s, true, 8);
    campo(sd, 426, 14, ws - 426, u"SOLICITANTE"_s).Font.size = 8;
    p.obsSolicitacao = &rotulo(sd, 0, 28, 70, u"Observação:"_s, true, 8);
    p.textoObs = &campo(sd, 74, 28, ws - 74, u"OBSERVACAO"_s);
    p.textoObs->Font.size = 8;
    b.band(sd).beforePrint(&T::SolicitacaoBeforePrint);
    // Has to stay after the last part added to both bands. By now the labels have their measured
    // widths, which is what decides whether a value must move.
    AfastaDosRotulos(h);
    AfastaDosRotulos(sd);
    // The requisitions are fetched before the item's band prints, so the subreport beneath it
    // finds its rows ready.
    b.band(d).beforePrint(&T::DetalheBeforePrint);

    report::Band& f = g.Footer();
    const char* const totais[][2] = {{"Sub Total:", "TOTAL_ITEM"}, {"Frete:", "FRETE"},
                                     {"IPI:", "TOTAL_IPI"},        {"ST:", "TOTAL_ST"},
                                     {"Descontos:", "VALOR_DESCONTO"}, {"Acréscimos:", "VALOR_ACRESCIMO"},
                                     {"Total:", "VALOR_TOTAL_ORDEM"}};
    y = 4;
    for (const auto& t : totais) {
        // Every pass overwrites the pointer, so after the loop it refers to the last label, the
        // grand total, whose caption RodapeOrdemBeforePrint changes with the currency. The grand
        // total must therefore remain the last entry of the table.
        p.total = &coloca<report::Label>(f, w - 250, y, 120, QString::fromUtf8(t[0]), true);
        campo(f, w - 120, y, 120, QString::fromLatin1(t[1]), u"#,0.00;-#,0.00"_s, true);
        y += 16;
    }
    auto& quantidade = campo(f, 0, 4, 200, u"TOTAL_QUANTIDADE"_s, u"#,0.00"_s);
    b.print(quantidade).onPrint(&T::QuantidadePrint);
    coloca<report::Label>(f, 0, y, 100, u"Observação:"_s);
    auto& obs = coloca<report::DBMemo>(f, 104, y, w - 104);
    obs.DataField = u"OBSERVACAO"_s;
    obs.Stretch = true;
    y += 22;
    // The conditions with their signature lines and the electronic approval below share the same
    // area: both blocks start at this y. RodapeOrdemBeforePrint shows one and hides the other, and
    // a part missing from that switch would print over the other block.
    p.tituloCondicoes = &coloca<report::Label>(f, 0, y, w, u"LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"_s, true);
    p.condicoes = &coloca<report::Memo>(f, 0, y + 18, w);
    p.condicoes->Height = 60;
    const char* const caixas[] = {"Data", "Gerente", "Aprovação"};
    for (int i = 0; i < 3; ++i) {
        auto& linha = f.Add<report::Shape>();
        linha.Type = report::ShapeType::HorizontalLine;
        linha.Left = 20 + i * 240;
        linha.Top = y + 100;
        linha.Width = 200;
        // The line and its caption go into one list of six parts, so the footer handler can show
        // or hide the signatures together.
        p.assinaturas.push_back(&linha);
        p.assinaturas.push_back(&coloca<report::Label>(f, 20 + i * 240, y + 104, 200, QString::fromUtf8(caixas[i])));
    }
    p.aprovadoPor = &coloca<report::Label>(f, 0, y, 200, u"Aprovado eletronicamente por:"_s, true);
    p.aprovadores = &coloca<report::Memo>(f, 204, y, w - 204);
    p.aprovadores->Height = 34;
    p.comprador = &coloca<report::Label>(f, 0, y + 36, 200, u"Comprador(a):"_s, true);
    p.fantasia = &campo(f, 204, y + 36, w - 204, u"FANTASIA"_s);
    f.Height = y + 124;
    b.band(f).beforePrint(&T::RodapeOrdemBeforePrint);

    report::Band& pf = r.PageFooter();
    pf.Height = 18;
    p.usuario = &coloca<report::Label>(pf, 0, 0, 300);
    b.print(*p.usuario).onPrint(&T::UsuarioPrint);
    auto& emissao = coloca<report::SystemData>(pf, w - 220, 0, 220);
    emissao.Data = report::SystemDataKind::DateTime;
    emissao.Text = u"Emissão: "_s;
    emissao.DisplayFormat = u"dd/mm/yyyy hh:nn"_s;
    emissao.Alignment = report::TextAlignment::Right;
}

// Loaded once per window; a missing logo leaves the picture empty.
void TF_OrdemCompraDiretaEnviar::ppReport1BeforePrint()
{
    // The flag is set before the logo is fetched, so a company without one is not asked again for
    // each PDF of a long send.
    if (logotipoCarregado_) return;
    logotipoCarregado_ = true;
    if (auto l = fw::RetornaLogotipoEmpresaXE()) pecas_.logo->Picture = l->toImage();
}

void TF_OrdemCompraDiretaEnviar::CnpjEmpresaPrint()
{
    // The query has already removed dots, slashes and hyphens from the number, so MascaraCnpj
    // receives bare digits and its count against the mask is meaningful.
    pecas_.cnpjEmpresa->Caption = MascaraCnpj(Q_Relatorio.FieldByName(u"EMP_CNPJ"_s).AsString(), mascaraCnpj_) + u" / "_s +
                                  Q_Relatorio.FieldByName(u"EMP_IE"_s).AsString();
}

void TF_OrdemCompraDiretaEnviar::CnpjFornecedorPrint()
{
    pecas_.cnpjFornecedor->Caption = MascaraCnpj(Q_Relatorio.FieldByName(u"CGC_FORNECEDOR"_s).AsString(), mascaraCnpj_);
}

void TF_OrdemCompraDiretaEnviar::CabecalhoBeforePrint()
{
    // Runs for each order's header, when Q_Relatorio stands on a row of that order, because
    // TextoParcelas takes the order's key from the current row.
    pecas_.parcelas->Text = TextoParcelas();
}

// The items are numbered from 1 within each order.
void TF_OrdemCompraDiretaEnviar::SequenciaPrint()
{
    // Compares the order with the one kept from the previous item and restarts the count when it
    // changes. Two items of one order followed by one item of the next print as 1, 2, 1. This
    // needs the rows of an order to come together, as the query's sort provides.
    const QString ordem = Q_Relatorio.FieldByName(u"ORDEM_COMPRA"_s).AsString();
    if (ordem != pecas_.ordem) {
        pecas_.ordem = ordem;
        pecas_.numeroItem = 0;
    }
    pecas_.sequencia->Caption = QString::number(++pecas_.numeroItem);
}

void TF_OrdemCompraDiretaEnviar::SolicitacaoBeforePrint()
{
    // The query puts the ledger account or the commitment into the same CONTA column depending on
    // planoUnificado_, so the caption has to follow the same flag to name what is printed.
    pecas_.conta->Caption = planoUnificado_ ? u"Conta Contábil:"_s : u"Empenho:"_s;
    const bool obs = !Q_Solicitacao.FieldByName(u"OBSERVACAO"_s).AsString().trimmed().isEmpty();
    pecas_.obsSolicitacao->Visible = obs;
    pecas_.textoObs->Visible = obs;
    // The two fixed lines fit in 30 units. The note starts at 28 and needs 16 more, hence 44;
    // without a note the smaller height avoids a blank line under each requisition.
    pecas_.solicitacao->Height = obs ? 44 : 30;
}

void TF_OrdemCompraDiretaEnviar::DetalheBeforePrint()
{
    // Closed first so that new parameters apply and no rows of the previous item remain. When
    // requisitions are not printed the query also stays closed, which saves one database trip per
    // item.
    Q_Solicitacao.Close();
    pecas_.solicitacoes->Visible = imprimeSolicitacoes_;
    if (!imprimeSolicitacoes_) return;
    Q_Solicitacao.ParamByName(u"ANO"_s).setValue(Q_Relatorio.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    Q_Solicitacao.ParamByName(u"NUMERO"_s).setValue(Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    Q_Solicitacao.ParamByName(u"CODIGO_MATERIAL"_s).setValue(Q_Relatorio.FieldByName(u"CODIGO_MATERIAL"_s).Value());
    Q_Solicitacao.ParamByName(u"PLANO_CONTAS_UNIFICADO"_s).setValue(planoUnificado_ ? 1 : 0);
    Q_Solicitacao.Open();
}

void TF_OrdemCompraDiretaEnviar::QuantidadePrint(report::Printable& p)
{
    // The SQL returns null unless the approved items share exactly one unit of measure. Quantities
    // 10 and 5 both in KG print 15, while 10 KG and 5 UN have no meaningful sum and the field is
    // hidden.
    p.Visible = !Q_Relatorio.FieldByName(u"TOTAL_QUANTIDADE"_s).IsNull();
}

// Special-authority conditions, else the company's, else the electronic signature.
void TF_OrdemCompraDiretaEnviar::RodapeOrdemBeforePrint()
{
    PecasOrdem& p = pecas_;
    QStringList texto = CondicoesEspeciais();
    // The company's general conditions are looked up only when the special ones gave nothing, so
    // the two lists are never mixed.
    if (texto.isEmpty()) texto = CondicoesEmpresa();
    const bool temCondicoes = !texto.isEmpty();
    p.tituloCondicoes->Visible = temCondicoes;
    p.condicoes->Visible = temCondicoes;
    p.condicoes->Text = texto.join(u'\n');
    for (report::Printable* a : p.assinaturas) a->Visible = temCondicoes;
    for (report::Printable* a : std::initializer_list<report::Printable*>{p.aprovadoPor, p.aprovadores, p.comprador, p.fantasia})
        a->Visible = !temCondicoes;
    p.aprovadores->Text = Aprovadores();
    const QString moeda = Q_Relatorio.FieldByName(u"DESCRICAO_MOEDA"_s).AsString().toUpper();
    // Only these two currency names change the caption, compared in upper case. Any other
    // currency, or none, goes back to the plain text, which is needed because the same label is
    // reused for every order in the report.
    p.total->Caption = moeda == QLatin1String("DOLAR")     ? u"Total USD:"_s
                       : moeda == QLatin1String("GUARANI") ? u"Total GS:"_s
                                                           : u"Total:"_s;
}

void TF_OrdemCompraDiretaEnviar::UsuarioPrint()
{
    pecas_.usuario->Caption = u"Usuário: "_s + fw::RetornaUsuarioBancoXE();
}

QString TF_OrdemCompraDiretaEnviar::TextoParcelas()
{
    db::Query q(Global_LibraryBase());
    // The outer join keeps an instalment whose payment form is missing, and it then counts as 0
    // days. Rows are sorted by days and then by due date.
    q.SQL().setText(u"SELECT NVL(F.DIAS, 0) DIAS, P.DATA_VENCIMENTO, P.VALOR_PARCELA "
                    "FROM ZORPA_MAT.PAGAMENTO_ORDEM P, ZORPA_MAT.FORMA_PAGAMENTO F "
                    "WHERE P.ANO_ORDEM_COMPRA = :ANO AND P.NUMERO_ORDEM_COMPRA = :NUMERO "
                    "AND F.CODIGO_FORMA_PAGAMENTO(+) = P.CODIGO_FORMA_PAGAMENTO ORDER BY 1, 2"_s);
    q.ParamByName(u"ANO"_s).setValue(Q_Relatorio.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    q.ParamByName(u"NUMERO"_s).setValue(Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    q.Open();
    // The payment form layout takes precedence over the choice between days and date. That choice
    // comes from the company's parameter, where 'D', also used when nothing is set, prints the due
    // date.
    const bool forma = Q_Relatorio.FieldByName(u"FORMATO_CONDICAO_PAGAMENTO"_s).AsInteger() == 1;
    const bool dias = Q_Relatorio.FieldByName(u"IMPRIME_PRAZO_PGTO_OC"_s).AsString() != QLatin1String("D");
    QStringList linhas{forma ? u"Forma Pagamento    Valor"_s
                             : (dias ? u"Dias Vencimento    Valor Parcela"_s : u"Data Vencimento    Valor Parcela"_s)};
    for (; !q.Eof(); q.Next()) {
        const int d = q.FieldByName(u"DIAS"_s).AsInteger();
        QString quando;
        if (forma)
            quando = d == 0 ? u"A Vista"_s : QString::number(d) + u" DIAS"_s;
        else if (dias)
            quando = QString::number(d);
        else
            quando = rtl::FormatDateTime(u"dd/mm/yyyy"_s, q.FieldByName(u"DATA_VENCIMENTO"_s).AsFloat());
        // Padding to 19 characters matches the headings, whose first title of 15 letters is
        // followed by four spaces. A term of 30 days gives "30 DIAS" plus 12 spaces before the
        // value. An order without instalments prints the heading alone.
        linhas << quando.leftJustified(19) + rtl::FormatFloat(u"###,###,##0.00"_s, q.FieldByName(u"VALOR_PARCELA"_s).AsFloat());
    }
    return linhas.join(u'\n');
}

QStringList TF_OrdemCompraDiretaEnviar::CondicoesEspeciais()
{
    db::Query q(Global_LibraryBase());
    // Returns the company's conditions if at least one item of the order has a material whose
    // family and group carry a special authority marked to print them. Otherwise the list is
    // empty, which is how the footer knows to try the general ones.
    q.SQL().setText(u"SELECT DISTINCT C.CODIGO || ' - ' || C.DESCRICAO FROM ZORPA_MAT.CONDICOES_COMPRA C "
                    "WHERE C.CODIGO_EMPRESA = :EMPRESA AND EXISTS (SELECT 1 FROM ZORPA_MAT.ALCADA_ESPECIAL A, "
                    "ZORPA_MAT.ITEM_COMPRA I, ZORPA_MAT.MATERIAL M WHERE A.CODIGO_EMPRESA = :EMPRESA "
                    "AND A.IMPRIME_CONDICOES = 1 AND I.ANO_ORDEM_COMPRA = :ANO AND I.NUMERO_ORDEM_COMPRA = :NUMERO "
                    "AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND A.CODIGO_FAMILIA = M.CODIGO_FAMILIA "
                    "AND A.CODIGO_GRUPO = M.CODIGO_GRUPO) ORDER BY 1"_s);
    q.ParamByName(u"EMPRESA"_s).setValue(Q_Relatorio.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    q.ParamByName(u"ANO"_s).setValue(Q_Relatorio.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    q.ParamByName(u"NUMERO"_s).setValue(Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next()) r << q.Fields(0).AsString();
    return r;
}

QStringList TF_OrdemCompraDiretaEnviar::CondicoesEmpresa()
{
    db::Query q(Global_LibraryBase());
    // All or nothing for the company: one authority record marked to print is enough to return the
    // full list of conditions, whatever the order contains.
    q.SQL().setText(u"SELECT C.CODIGO || ' - ' || C.DESCRICAO FROM ZORPA_MAT.CONDICOES_COMPRA C "
                    "WHERE C.CODIGO_EMPRESA = :EMPRESA AND EXISTS (SELECT 1 FROM ZORPA_MAT.ALCADA A "
                    "WHERE A.CODIGO_EMPRESA = :EMPRESA AND A.IMPRIME = 1) ORDER BY C.CODIGO"_s);
    q.ParamByName(u"EMPRESA"_s).setValue(Q_Relatorio.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next()) r << q.Fields(0).AsString();
    return r;
}

QString TF_OrdemCompraDiretaEnviar::Aprovadores()
{
    db::Query q(Global_LibraryBase());
    // The approval history is keyed by the order's internal sequence, not by its year and number.
    // A user without an employee record appears under the login name. Each entry reads like "NAME
    // (LOGIN) - 05/03/2024 14:30", oldest first and separated by commas.
    q.SQL().setText(u"SELECT NVL((SELECT MIN(EN.NOME) FROM ZORPA_RH.FUNCIONARIO F, ZORPA_VEN.ENTIDADE EN "
                    "WHERE TRIM(F.USERNAME) = H.USUARIO AND EN.ID_ENTIDADE = F.ID_ENTIDADE), H.USUARIO), H.USUARIO, H.DATA "
                    "FROM ZORPA_GER.HISTORICO_WORKFLOW H WHERE H.ID_TABELA_BASE = 2 AND H.RESPOSTA = 'A' "
                    "AND H.CHAVE = :CHAVE ORDER BY H.DATA"_s);
    q.ParamByName(u"CHAVE"_s).setValue(Q_Relatorio.FieldByName(u"SEQUENCIAL_ORDEM_COMPRA"_s).Value());
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next())
        r << q.Fields(0).AsString() + u" ("_s + q.Fields(1).AsString() + u") - "_s +
                 rtl::FormatDateTime(u"dd/mm/yyyy hh:nn"_s, q.Fields(2).AsFloat());
    return r.join(u", "_s);
}

void TF_OrdemCompraDiretaEnviar::FormShow(vcl::Component*)
{
    B_Sair->SetHint(u"Fechar a tela"_s);
    Sair1->SetCaption(u"&Sair"_s);
    DBTVFornecedor->ColumnByFieldName(u"FORMA_ENVIO"_s)->SetCaption(u"Formato Envio"_s);
    qryRemetente.Close();
    qryRemetente.ParamByName(u"PROCESSO"_s).setValue(2);
    qryRemetente.ParamByName(u"USUARIO"_s).setValue(fw::RetornaUsuarioBancoXE().trimmed());
    qryRemetente.Open();
    // Offers the first row, which is the process's default sender when there is one. If no row
    // comes back the box stays unset, and GeraNotificacaoEmail refuses to send until the user
    // picks a sender.
    if (!qryRemetente.IsEmpty()) cmbRemetente->SetKeyValue(qryRemetente.Fields(0).Value());
}

void TF_OrdemCompraDiretaEnviar::AbreFornecedores()
{
    // Reopening discards the ticks and formats chosen so far. The open event of this dataset
    // reloads the order rows too, so both lists always start from the same state.
    Q_FornecedorGrid.Close();
    Q_FornecedorGrid.Open();
}

void TF_OrdemCompraDiretaEnviar::Q_FornecedorGridAfterOpen(db::DataSet& DataSet)
{
    // The order rows are reloaded before the handlers are attached, so the first change made in
    // the grid already finds the orders it must be copied to.
    Q_Fornecedor.Close();
    Q_Fornecedor.Open();
    using T = TF_OrdemCompraDiretaEnviar;
    vcl::FormBuilder b(this);
    // Attached after the open, to the fields of the dataset that has just been opened, and again
    // on each reopening.
    b.field(DataSet, u"ENVIAR_ORDEM"_s).onChange(&T::DBTVFornecedorENVIAR_ORDEMPropertiesValidate);
    b.field(DataSet, u"FORMA_ENVIO"_s).onChange(&T::DBTVFornecedorFORMATO_ENVIOPropertiesValidate);
}

void TF_OrdemCompraDiretaEnviar::DBTVFornecedorENVIAR_ORDEMPropertiesValidate(db::Field& Sender)
{
    // Set while b_SelecionarTodosClick fills both datasets itself. Without this test each supplier
    // row would make the whole list of orders be walked again.
    if (propagando_) return;
    const rtl::Variant fornecedor = Q_FornecedorGrid.FieldByName(u"CODIGO_FORNECEDOR"_s).Value();
    // Anything but 1, null included, is stored as 0, so the send loop has only two values to deal
    // with.
    const int valor = Sender.AsInteger() == 1 ? 1 : 0;
    for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
        if (Q_Fornecedor.FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat() != fornecedor.toDouble()) continue;
        Q_Fornecedor.Edit();
        Q_Fornecedor.FieldByName(u"ENVIAR_ORDEM"_s).setValue(valor);
        Q_Fornecedor.Post();
    }
}

void TF_OrdemCompraDiretaEnviar::DBTVFornecedorFORMATO_ENVIOPropertiesValidate(db::Field& Sender)
{
    const QString forma = Sender.AsString();
    // Exact comparison, capitals included, because the send loop later compares the same text. The
    // stop comes before the copy, so a wrong entry never reaches the order rows. Web is accepted
    // and later follows the e-mail route, as that route takes everything that is not paper.
    if (forma != kImpresso && forma != QLatin1String("E-Mail") && forma != QLatin1String("Web")) {
        mensagem(*this, u"Formato de envio inválido: use Impresso, E-Mail ou Web."_s, vcl::mtError);
        rtl::Abort();
    }
    const double fornecedor = Q_FornecedorGrid.FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat();
    for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
        if (Q_Fornecedor.FieldByName(u"CODIGO_FORNECEDOR"_s).AsFloat() != fornecedor) continue;
        Q_Fornecedor.Edit();
        Q_Fornecedor.FieldByName(u"FORMA_ENVIO"_s).setValue(forma);
        Q_Fornecedor.Post();
    }
}

void TF_OrdemCompraDiretaEnviar::b_SelecionarTodosClick(vcl::Component*)
{
    propagando_ = true;
    // Resets the flag when the method ends, even by an exception from a Post. A flag left on would
    // make later ticks in the grid stop reaching the orders.
    struct Fim {
        bool& p;
        ~Fim() { p = false; }
    } fim{propagando_};
    // Marks every order and every supplier, including those already sent that had started
    // unticked, so they will be sent again. The order rows are done directly here because the
    // grid's handler is switched off.
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Fornecedor, &Q_FornecedorGrid})
        for (d->First(); !d->Eof(); d->Next()) {
            d->Edit();
            d->FieldByName(u"ENVIAR_ORDEM"_s).setValue(1);
            d->Post();
        }
}

// A number of 0 means all orders of the year under the key. AbreRelatorio(2, 15, 2024) gives one
// order for its PDF, and AbreRelatorio(1, 0, 2024) gives the paper orders for the preview.
void TF_OrdemCompraDiretaEnviar::AbreRelatorio(int chave, double numero, double ano)
{
    Q_Relatorio.Close();
    Q_Relatorio.ParamByName(u"CHAVE"_s).setValue(chave);
    Q_Relatorio.ParamByName(u"NUMERO"_s).setValue(numero);
    Q_Relatorio.ParamByName(u"ANO"_s).setValue(ano);
    Q_Relatorio.Open();
    // These settings are kept in members because the print handlers, which take no parameters for
    // them, read them while the report runs. Printing without passing through here would use the
    // values of the previous report.
    mascaraCnpj_ = fw::RetornaConfiguracaoXE(u"mascara_cnpj"_s).toString();
    planoUnificado_ = fw::RetornaConfiguracaoXE(u"plano_contas_unificado"_s).toDouble() == 1;
    imprimeSolicitacoes_ = fw::RetornaConfiguracaoXE(u"codigo_pais_empresa"_s).toDouble() != 5860;
}

void TF_OrdemCompraDiretaEnviar::AtualizarOrdemCompra(double Numero, double Ano)
{
    db::Database& base = Global_LibraryBase();
    // Each order has a transaction of its own, committed before it is counted. If a later order
    // fails, the earlier ones stay marked as sent, which matches what has already gone out.
    db::TransactionGuard t(base);
    oc::MarcaEnviada(base, Numero, Ano, fw::DataHoraServidorXE());
    t.commit();
    ++enviadas_;
    TF_OrdemCompraDireta* lista = F_OrdemCompraDireta;
    // The list window is optional: the order is already saved by now, and what follows only
    // refreshes what that window shows.
    if (!lista || !lista->MainTable.Active() || lista->MainTable.IsEmpty()) return;
    db::Query& m = lista->MainTable;
    if (m.FieldByName(u"SITUACAO_COMPRA"_s).AsString() != QLatin1String("Aprovado")) return;
    m.Edit();
    m.FieldByName(u"SITUACAO_COMPRA"_s).setValue(u"Aguardando Recebimento"_s);
    m.Post();
    // A shown situation only: nothing of it is written.
    m.CommitUpdates();
}

QString TF_OrdemCompraDiretaEnviar::EmailsFornecedor(const rtl::Variant& idEntidade)
{
    return oc::EmailsFornecedor(Global_LibraryBase(), idEntidade);
}

bool TF_OrdemCompraDiretaEnviar::GeraNotificacaoEmail(std::unique_ptr<fw::TEntidade> entidade, const QString& arquivo,
                                                     const QString& nome)
{
    db::Query dados(Global_LibraryBase());
    dados.SQL().setLines(kDadosEmail);
    dados.ParamByName(u"ANO_ORDEM_COMPRA"_s).setValue(Q_Fornecedor.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    dados.ParamByName(u"NUMERO_ORDEM_COMPRA"_s).setValue(Q_Fornecedor.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    dados.ParamByName(u"ID_ENTIDADE"_s).setValue(entidade->idEntidade);
    dados.ParamByName(u"CODIGO_EMPRESA"_s).setValue(Q_Fornecedor.FieldByName(u"CODIGO_EMPRESA"_s).Value());
    dados.Open();
    // No row means that some link of the configuration is missing. The branches below only choose
    // the most useful message; in each case the method stops here and so does the whole send,
    // since nothing in b_EnviarClick catches it. Orders already marked remain so.
    if (dados.IsEmpty()) {
        // Uses the company data that b_EnviarClick opened just before. If it is not open the auto
        // text counts as not configured, and that is the message shown.
        const rtl::Variant autoTexto =
            Q_Dados_Empresa.Active() ? Q_Dados_Empresa.FieldByName(u"ID_AUTO_TEXTO_ORDEM_COMPRA"_s).Value()
                                     : rtl::Variant::null();
        if (autoTexto.isNullOrEmpty()) {
            mensagem(*this, u"ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos "
                            "Parâmetros Materiais. Por favor verifique."_s, vcl::mtError);
        } else {
            db::Query processo(Global_LibraryBase());
            processo.SQL().setText(u"SELECT A.ID_PROCESSO_NOTIFICACAO, N.ID_PROCESSO_NOTIFICACAO FROM ZORPA.AUTO_TEXTO A, "
                                   "ZORPA.PROCESSO_NOTIFICACAO N WHERE A.ID_AUTO_TEXTO = :ID AND A.ID_PROCESSO_NOTIFICACAO = 2 "
                                   "AND N.ID_PROCESSO_NOTIFICACAO(+) = A.ID_PROCESSO_NOTIFICACAO"_s);
            processo.ParamByName(u"ID"_s).setValue(autoTexto);
            processo.Open();
            // The auto text exists but the outer join found no process for it, so the process
            // record is what is missing. In any other case the general message is given.
            if (!processo.IsEmpty() && processo.Fields(1).IsNull())
                mensagem(*this, u"ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique."_s,
                         vcl::mtError);
            else
                mensagem(*this, u"ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no "
                                "Cadastro de Empresa."_s, vcl::mtWarning);
        }
        rtl::Abort();
    }
    // Taken from the combo, so the user's choice wins over the default sender that the query also
    // returns.
    const QString remetente = cmbRemetente->KeyValue().isNullOrEmpty() ? QString() : cmbRemetente->KeyValue().toString().trimmed();
    if (remetente.isEmpty()) {
        mensagem(*this, u"ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique."_s,
                 vcl::mtError);
        rtl::Abort();
    }
    if (dados.FieldByName(u"ID_AUTO_TEXTO_ORDEM_COMPRA"_s).AsFloat() <= 0) {
        mensagem(*this, u"ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos Parâmetros Materiais. Por "
                        "favor verifique."_s, vcl::mtError);
        rtl::Abort();
    }
    auto* notify = vcl::createForm<fw::TF_NotifyXE>(fw::Aplicacao());
    // Frees the notification form on every way out, be it the normal return, the failed one or an
    // exception.
    struct Libera {
        fw::TF_NotifyXE* n;
        ~Libera() { n->Free(); }
    } libera{notify};
    auto notificacao = std::make_unique<fw::TNotificacoes>();
    notificacao->chave = dados.FieldByName(u"ID_ORDEM_COMPRA"_s).Value();
    notificacao->tabela = u"ZORPA_MAT.ORDEM_COMPRA"_s;
    notificacao->remetente = remetente;
    // The recipients have to be read before Entidade is moved into the notification a few lines
    // below, because entidade is empty after that.
    notificacao->destinatario = EmailsFornecedor(entidade->idEntidade);
    notificacao->assunto = dados.FieldByName(u"ASSUNTO"_s).Value();
    notificacao->mensagem = dados.FieldByName(u"MENSAGEM"_s).Value();
    notificacao->nome = dados.FieldByName(u"RAZAO_SOCIAL"_s).Value();
    notificacao->codigoEmpresa = dados.FieldByName(u"CODIGO_EMPRESA"_s).Value();
    notificacao->idProcesso = dados.FieldByName(u"ID_PROCESSO_NOTIFICACAO"_s).Value();
    notificacao->Entidade = std::move(entidade);
    if (!arquivo.isEmpty()) {
        const double limite = dados.FieldByName(u"TAMANHO_MAXIMO_ANEXO"_s).AsFloat();
        const int64_t bytes = fw::TF_NotifyXE::TamanhoArquivoBytes(arquivo);
        // The limit is in megabytes of 1048576 bytes: with a limit of 2, a file of 2097152 bytes
        // still passes. With a limit of 0 no file with content passes. A file that is too large
        // only loses its place: the user is warned and the notification goes on without it.
        if (double(bytes) > limite * 1048576.0) {
            mensagem(*this, u"ATENÇÃO: Cada arquivo anexado deverá ter no máximo "_s + QString::number(limite) +
                                u" Mb.\nOs Arquivos abaixo não serão anexados.\nArquivo: "_s + nome +
                                u" Ordem Compra: "_s + Q_Fornecedor.FieldByName(u"ORDEM_COMPRA_FORNECEDOR"_s).AsString(),
                     vcl::mtWarning);
        } else {
            auto anexo = std::make_unique<fw::TAnexo>();
            anexo->caminhoArquivo = arquivo;
            anexo->nomeArquivo = nome;
            anexo->tamanhoArquivo = fw::TF_NotifyXE::getTamanhoArquivoFormatado(arquivo);
            notificacao->ListaAnexos.Add(nome, std::move(anexo));
        }
    }
    fw::TListaObjetos<fw::TNotificacoes> lista;
    // The key is copied first because the next line moves the notification away, and reading it in
    // the same call would depend on the order in which arguments are evaluated.
    const QString chave = notificacao->chave.toString();
    lista.Add(chave, std::move(notificacao));
    // A refusal is reported but does not stop the send: false tells the caller to leave this order
    // unmarked and go on with the next.
    if (!notify->notificar(lista)) {
        mensagem(*this, u"ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."_s, vcl::mtError);
        return false;
    }
    return true;
}

void TF_OrdemCompraDiretaEnviar::b_EnviarClick(vcl::Component*)
{
    db::Database& base = Global_LibraryBase();
    // Ends an edit still open in the grid before the selection is read from the order rows.
    if (editando(Q_FornecedorGrid)) Q_FornecedorGrid.Post();
    {
        db::TransactionGuard t(base);
        // Emptied in a transaction of their own before being filled again. Numbers left by an
        // earlier send would otherwise join the list that the report query reads.
        fw::LimpaClausulaInXE(1);
        fw::LimpaClausulaInXE(2);
        t.commit();
    }
    int linhas = 0;
    bool emails = false;
    std::set<double> anosImpressos;
    enviadas_ = 0;
    {
        db::TransactionGuard t(base);
        for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
            if (Q_Fornecedor.FieldByName(u"ENVIAR_ORDEM"_s).AsInteger() != 1) continue;
            const rtl::Variant numero(Q_Fornecedor.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat());
            // Paper orders go under key 1 and all others, Web included, under key 2. Only the
            // number is stored there, which is why the years of the paper orders are gathered
            // separately and passed to the report one by one.
            if (Q_Fornecedor.FieldByName(u"FORMA_ENVIO"_s).AsString() == kImpresso) {
                fw::InsereClausulaInXE(1, numero);
                anosImpressos.insert(Q_Fornecedor.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat());
            } else {
                fw::InsereClausulaInXE(2, numero);
                emails = true;
            }
            ++linhas;
        }
        t.commit();
    }
    // Tested after the loop because the ticks can be known only by reading the orders. Nothing has
    // been marked or printed at this point, so stopping here leaves the orders as they were.
    if (linhas == 0) {
        mensagem(*this, u"É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"_s, vcl::mtError);
        rtl::Abort();
    }
    // Answering no skips the e-mails alone; the paper orders selected in the same run are still
    // previewed below.
    if (emails && mensagem(*this, u"Deseja enviar o E-Mail para todos os fornecedores selecionados ?"_s,
                           vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes) {
        // Each order's PDF goes to a private folder of its own, removed once queued.
        QTemporaryDir pasta;
        // QTemporaryDir deletes its folder when it goes out of scope, so no PDF remains on disk
        // even if an exception leaves the loop halfway.
        if (!pasta.isValid()) throw rtl::Exception(u"Não foi possível criar a pasta temporária do PDF."_s);
        const QString arquivo = pasta.filePath(kArquivoAnexo);
        for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
            if (Q_Fornecedor.FieldByName(u"ENVIAR_ORDEM"_s).AsInteger() != 1 ||
                Q_Fornecedor.FieldByName(u"FORMA_ENVIO"_s).AsString() == kImpresso)
                continue;
            const double ano = Q_Fornecedor.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat();
            const double numero = Q_Fornecedor.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat();
            // Reopened for each order because the orders may belong to different companies. It
            // must precede GeraNotificacaoEmail, which looks at this query to explain missing
            // configuration.
            Q_Dados_Empresa.Close();
            Q_Dados_Empresa.ParamByName(u"CODIGO_EMPRESA"_s).setValue(Q_Fornecedor.FieldByName(u"CODIGO_EMPRESA"_s).Value());
            Q_Dados_Empresa.ParamByName(u"USUARIO"_s).setValue(fw::RetornaUsuarioBancoXE().trimmed());
            Q_Dados_Empresa.Open();
            AbreRelatorio(2, numero, ano);
            // All orders use the same file name, as that is what the supplier sees. Removing the
            // file first ensures that a print that writes nothing cannot leave the previous
            // order's PDF to be attached.
            QFile::remove(arquivo);
            ppReport1->Device = report::DeviceType::PDFFile;
            ppReport1->TextFileName = arquivo;
            ppReport1->ShowPrintDialog = false;
            ppReport1->Print();
            // Limits the file to the current user while it waits to be queued, since it holds
            // prices and supplier data.
            QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            // An optional hook, called while the PDF still exists and before it is queued, which
            // is the only moment at which it can be inspected.
            if (OnPdfGerado) OnPdfGerado(arquivo);
            auto entidade = std::make_unique<fw::TEntidade>();
            entidade->idEntidade = Q_Fornecedor.FieldByName(u"ID_ENTIDADE"_s).Value();
            // Pairs a placeholder with its value on the entity, which then travels inside the
            // notification. The names must be written exactly as the message text uses them.
            auto tag = [&](const char* nome, const rtl::Variant& valor) {
                entidade->adicionarTag(QString::fromLatin1(nome), valor);
            };
            tag("<LISTA_ANEXO>", kArquivoAnexo);
            tag("<NUMERO_ORDEM_COMPRA>", Q_Fornecedor.FieldByName(u"ORDEM_COMPRA_FORNECEDOR"_s).Value());
            tag("<LINK_COTACAO>", Q_Dados_Empresa.FieldByName(u"LINK_COTACAO_WEB"_s).Value());
            tag("<NOME_COMPRADOR>", Q_Dados_Empresa.FieldByName(u"NOME_COMPRADOR"_s).Value());
            tag("<E_MAIL_COMPRADOR>", Q_Dados_Empresa.FieldByName(u"E_MAIL_COMPRADOR"_s).Value());
            tag("<RAZAO_SOCIAL_EMPRESA>", Q_Dados_Empresa.FieldByName(u"RAZAO_SOCIAL_EMPRESA"_s).Value());
            tag("<ENDERECO_EMPRESA>", Q_Dados_Empresa.FieldByName(u"ENDERECO_EMPRESA"_s).Value());
            tag("<FONE_EMPRESA>", Q_Dados_Empresa.FieldByName(u"FONE_EMPRESA"_s).Value());
            tag("<RAZAO_SOCIAL_FORNECEDOR>", Q_Fornecedor.FieldByName(u"RAZAO_SOCIAL_FORNECEDOR"_s).Value());
            tag("<NOME_VENDEDOR>", Q_Fornecedor.FieldByName(u"NOME_VENDEDOR"_s).Value());
            // Sent only once the supplier's notification is in the queue.
            if (GeraNotificacaoEmail(std::move(entidade), arquivo, kArquivoAnexo)) AtualizarOrdemCompra(numero, ano);
            // The file goes as soon as the notification call returns, so that call must already
            // have taken what it needs from it. It is removed also when queuing was refused.
            QFile::remove(arquivo);
        }
    }
    // Paper orders, year by year: every selected year is previewed.
    for (double ano : anosImpressos) {
        // The set gives each year once, in ascending order. The number 0 asks for all orders of
        // the year under key 1, so one preview shows them together.
        AbreRelatorio(1, 0, ano);
        // A year may give no rows, for example when its orders have no approved items. No preview
        // opens then and none of its orders is marked.
        if (Q_Relatorio.IsEmpty()) continue;
        ppReport1->Device = report::DeviceType::Screen;
        auto* preview = vcl::createForm<fw::TCF_PreviewXE>(this);
        struct Libera {
            fw::TCF_PreviewXE* p;
            ~Libera() { p->Free(); }
        } libera{preview};
        preview->Execute(ppReport1);
        // A preview that does not report itself as executed leaves its orders unmarked, so they
        // can be sent again, and the next year follows.
        if (!preview->Executed()) continue;
        // The report has one row per item, so the orders are gathered in a set first: two orders
        // with three items each give six rows but two entries. Without it an order would be marked
        // and counted once for each item.
        std::set<std::pair<double, double>> ordens;
        for (Q_Relatorio.First(); !Q_Relatorio.Eof(); Q_Relatorio.Next())
            ordens.insert({Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(), ano});
        for (const auto& [numero, a] : ordens) AtualizarOrdemCompra(numero, a);
    }
    // enviadas_ was set to zero before the loops and grows only in AtualizarOrdemCompra, so the
    // total covers both routes and leaves out refused notifications and previews that were not
    // carried out.
    mensagem(*this,
             enviadas_ > 0 ? u"Envio concluído: %1 ordem(ns) de compra enviada(s)."_s.arg(enviadas_)
                           : u"Nenhuma ordem de compra foi enviada."_s,
             vcl::mtInformation);
}

}  // namespace ov
