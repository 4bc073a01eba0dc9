#include "trade/exportorder/U_OrdemCompraDiretaEnviar.h"

#include "db/Transaction.h"
#include "framework/U_Biblioteca.h"
#include "framework/U_Global_Library.h"
#include "framework/U_NotifyXE.h"
#include "framework/U_PreviewXE.h"
#include "framework/U_ZORPA.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "trade/exportorder/U_OrdemCompraDireta.h"
#include "trade/exportorder/regras/OrdemCompraRegras.h"
#include "vcl/Application.h"
#include "vcl/Builder.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace ov {

QPointer<TF_OrdemCompraDiretaEnviar> F_OrdemCompraDiretaEnviar;

namespace {

const QString kImpresso = u"Impresso"_s;
// The name the supplier sees on the attachment.
const QString kArquivoAnexo = u"ORDEM_COMPRA.PDF"_s;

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

const QStringList kRemetente{
    u"SELECT P.REMETENTE_DEFAULT, 0 ORDEM FROM ZORPA.PROCESSO_NOTIFICACAO P WHERE P.ID_PROCESSO_NOTIFICACAO = :PROCESSO"_s,
    u"UNION"_s,
    u"SELECT E.E_MAIL, 1 FROM ZORPA_VEN.ENTIDADE_EMAIL E, ZORPA_RH.FUNCIONARIO F"_s,
    u" WHERE E.ID_ENTIDADE = F.ID_ENTIDADE AND TRIM(F.USERNAME) = :USUARIO"_s,
    u" ORDER BY 2, 1"_s,
};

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
    u"       F.CGC_FORNECEDOR, F.NOME_VENDEDOR,"_s,
    u"       E.RAZAO_SOCIAL EMP_RAZAO_SOCIAL, E.ENDERECO || ', ' || E.NUMERO EMP_ENDERECO,"_s,
    u"       E.CIDADE || ' - ' || E.UF EMP_MUNICIPIO, E.FONE EMP_FONE_FAX, E.CNPJ EMP_CNPJ,"_s,
    u"       L.DESCRICAO_LOCAL LOCAL_ENTREGA, L.ENDERECO ENDERECO_ENTREGA, L.CIDADE || ' - ' || L.UF MUNICIPIO_ENTREGA,"_s,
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

template <class T>
T& coloca(report::Band& banda, double left, double top, double width, const QString& texto = {}, bool negrito = false)
{
    auto& p = banda.Add<T>();
    p.Left = left;
    p.Top = top;
    p.Width = width;
    p.Font.bold = negrito;
    if constexpr (std::is_same_v<T, report::Label>) p.Caption = texto;
    return p;
}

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
    if (!fw::Global_Library)
        throw rtl::Exception(u"A conexão Global_Library.DBXConnection não foi criada."_s);
    return fw::Global_Library->DBXConnection;
}

bool editando(const db::DataSet& d)
{
    return d.State() == db::DataSetState::Edit || d.State() == db::DataSetState::Insert;
}

int mensagem(vcl::Form& f, const QString& texto, vcl::TMsgDlgType tipo, vcl::TMsgDlgButtons botoes = vcl::mbOK)
{
    vcl::Application* app = f.application();
    return app ? app->MessageDlg(texto, tipo, botoes) : vcl::mrNo;
}

}  // namespace

TF_OrdemCompraDiretaEnviar::TF_OrdemCompraDiretaEnviar(vcl::Component* owner)
    : fw::TCF_Single_FormXE(owner, u"F_OrdemCompraDiretaEnviar"_s), qryFornecedorGrid(fw::Sessao()),
      qryFornecedor(fw::Sessao()), qryRemetente(fw::Sessao()), Q_Dados_Empresa(fw::Sessao()), Q_Relatorio(fw::Sessao())
{
    using T = TF_OrdemCompraDiretaEnviar;
    if (fw::Global_Library)
        for (db::Query* q : {&qryFornecedorGrid, &qryFornecedor, &qryRemetente, &Q_Dados_Empresa, &Q_Relatorio})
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

    b.query(VCL_M(qryFornecedorGrid)).sql(kFornecedorGrid);
    b.dataset(VCL_M(Q_FornecedorGrid)).afterOpen(&T::Q_FornecedorGridAfterOpen);
    Q_FornecedorGrid.setProviderDataSet(&qryFornecedorGrid);
    b.source(VCL_M(DS_FornecedorGrid), Q_FornecedorGrid);
    b.query(VCL_M(qryFornecedor)).sql(kFornecedor);
    b.dataset(VCL_M(Q_Fornecedor));
    Q_Fornecedor.setProviderDataSet(&qryFornecedor);
    b.query(VCL_M(qryRemetente)).sql(kRemetente);
    b.source(VCL_M(DS_Remetente), qryRemetente);
    b.query(VCL_M(Q_Dados_Empresa)).sql(kDadosEmpresa);
    b.query(VCL_M(Q_Relatorio)).sql(kRelatorio).afterOpen(&T::Q_RelatorioAfterOpen);

    auto* linha = new QHBoxLayout();
    ClientLayout()->addLayout(linha);
    linha->addWidget(new vcl::Label(this, QString(), u"Remetente"_s, this));
    b.add(VCL_M(cmbRemetente), this).in(linha, 1).with([this](vcl::DBLookupComboBox* c) {
        c->SetListSource(&DS_Remetente);
        c->SetKeyField(u"REMETENTE_DEFAULT"_s);
        c->SetListField(u"REMETENTE_DEFAULT"_s);
    });
    b.add(VCL_M(DBTVFornecedor), this, vcl::GridKind::TableView).source(DS_FornecedorGrid).in(ClientLayout(), 1);
    DBTVFornecedor->AddColumn(u"CODIGO_FORNECEDOR"_s, u"Código"_s)->SetReadOnly(true);
    DBTVFornecedor->AddColumn(u"RAZAO_SOCIAL_FORNECEDOR"_s, u"Fornecedor"_s)->SetReadOnly(true);
    DBTVFornecedor->AddColumn(u"FORMA_ENVIO"_s, u"Formato Envio"_s);
    DBTVFornecedor->AddColumn(u"ENVIAR_ORDEM"_s, u"Enviar"_s)->SetCheckBox(1, 0);

    ppReport1 = new report::Report(this, u"ppReport1"_s);
    MontaRelatorio();
}

TF_OrdemCompraDiretaEnviar::~TF_OrdemCompraDiretaEnviar()
{
    if (F_OrdemCompraDiretaEnviar == this) F_OrdemCompraDiretaEnviar = nullptr;
}

void TF_OrdemCompraDiretaEnviar::MontaRelatorio()
{
    report::Report& r = *ppReport1;
    r.Title = u"Ordem de Compra"_s;
    r.SetDataSet(&Q_Relatorio);
    const double w = r.bandWidth();
    report::Group& g = r.AddGroup(u"ORDEM_COMPRA"_s);
    report::Band& h = g.Header();
    h.Height = 300;
    coloca<report::Label>(h, 0, 0, 120, u"Faturar para:"_s, true);
    campo(h, 124, 0, 420, u"EMP_RAZAO_SOCIAL"_s).Font.bold = true;
    coloca<report::Label>(h, 0, 18, 120, u"Endereço:"_s);
    campo(h, 124, 18, 420, u"EMP_ENDERECO"_s);
    coloca<report::Label>(h, 0, 36, 120, u"Município:"_s);
    campo(h, 124, 36, 300, u"EMP_MUNICIPIO"_s);
    coloca<report::Label>(h, 0, 54, 120, u"Fone/Fax:"_s);
    campo(h, 124, 54, 200, u"EMP_FONE_FAX"_s);
    coloca<report::Label>(h, 0, 72, 120, u"CNPJ / I.E.:"_s);
    campo(h, 124, 72, 200, u"EMP_CNPJ"_s);
    coloca<report::Label>(h, w - 290, 0, 170, u"Ordem de Compra Nº"_s, true);
    campo(h, w - 115, 0, 115, u"ORDEM_COMPRA"_s).Font.bold = true;
    coloca<report::Label>(h, w - 290, 18, 170, u"Emissão:"_s);
    campo(h, w - 115, 18, 115, u"DATA_EMISSAO"_s, u"dd/mm/yyyy"_s);
    const char* const fornecedor[][2] = {{"Fornecedor:", "FORNECEDOR"}, {"Endereço:", "ENDERECO"},
                                         {"CNPJ:", "CGC_FORNECEDOR"},   {"Cidade:", "CIDADE"},
                                         {"Cep:", "CEP"},               {"Fone:", "FONE"},
                                         {"Vendedor(a):", "NOME_VENDEDOR"}, {"E-Mail:", "EMAIL"}};
    double y = 100;
    for (const auto& f : fornecedor) {
        coloca<report::Label>(h, 0, y, 120, QString::fromUtf8(f[0]));
        campo(h, 124, y, 420, QString::fromLatin1(f[1]));
        y += 16;
    }
    coloca<report::Label>(h, 0, y, 120, u"Moeda:"_s);
    campo(h, 124, y, 300, u"DESCRICAO_MOEDA"_s);
    coloca<report::Label>(h, 360, y, 120, u"Prazo de Entrega:"_s);
    campo(h, 484, y, 150, u"PREVISAO"_s);
    y += 16;
    coloca<report::Label>(h, 0, y, 150, u"Condições de Pagamento:"_s);
    campo(h, 154, y, 400, u"CONDICAO_PAGAMENTO"_s);
    y += 16;
    coloca<report::Label>(h, 0, y, 150, u"Processo de Compra:"_s);
    campo(h, 154, y, 200, u"PROCESSO"_s);
    y += 16;
    coloca<report::Label>(h, 0, y, 120, u"Local Entrega:"_s);
    campo(h, 124, y, 220, u"LOCAL_ENTREGA"_s);
    coloca<report::Label>(h, 360, y, 120, u"Frete:"_s);
    campo(h, 484, y, 150, u"TIPO_FRETE"_s);
    y += 16;
    coloca<report::Label>(h, 0, y, 120, u"Endereço Entrega:"_s);
    campo(h, 124, y, 220, u"ENDERECO_ENTREGA"_s);
    coloca<report::Label>(h, 360, y, 120, u"Transportadora:"_s);
    campo(h, 484, y, 230, u"TRANSPORTADORA"_s);
    y += 24;
    const struct {
        const char* titulo;
        double left, width;
        bool direita;
    } colunas[] = {{"SEQ.", 0, 30, false},       {"QTDE", 32, 60, true},          {"UND", 96, 34, false},
                   {"COD. INTERNO", 132, 70, false}, {"PRODUTO", 204, 200, false}, {"MARCA", 406, 70, false},
                   {"VALOR UNITÁRIO", 478, 80, true}, {"IPI", 560, 40, true},     {"ST", 602, 40, true},
                   {"TOTAL", 644, 74, true}};
    for (const auto& c : colunas) {
        auto& l = coloca<report::Label>(h, c.left, y, c.width, QString::fromUtf8(c.titulo), true);
        if (c.direita) l.Alignment = report::TextAlignment::Right;
    }
    h.Height = y + 18;
    // The order's instalments beside the supplier block.
    auto* parcelas = &coloca<report::Memo>(h, 470, 100, w - 470);
    parcelas->Height = 112;
    h.BeforePrint = [this, parcelas](report::Band&) { parcelas->Text = TextoParcelas(); };

    report::Band& d = r.Detail();
    d.Height = 16;
    auto* seq = &coloca<report::Label>(d, 0, 0, 30);
    int sequencia = 0;
    QString ordemAtual;
    seq->OnPrint = [this, seq, sequencia, ordemAtual](report::Printable&) mutable {
        const QString ordem = Q_Relatorio.FieldByName(u"ORDEM_COMPRA"_s).AsString();
        if (ordem != ordemAtual) {
            ordemAtual = ordem;
            sequencia = 0;
        }
        seq->Caption = QString::number(++sequencia);
    };
    campo(d, 32, 0, 60, u"QUANTIDADE"_s, u"#,0.00"_s, true);
    campo(d, 96, 0, 34, u"CODIGO_UNIDADE_MEDIDA"_s);
    campo(d, 132, 0, 70, u"CODIGO_MATERIAL"_s);
    campo(d, 204, 0, 200, u"MATERIAL"_s);
    campo(d, 406, 0, 70, u"MARCA"_s);
    campo(d, 478, 0, 80, u"VALOR_UNITARIO"_s, u"#,0.0000;-#,0.0000"_s, true);
    campo(d, 560, 0, 40, u"PERCENTUAL_IPI"_s, u"#,0.00"_s, true);
    campo(d, 602, 0, 40, u"ST"_s, u"#,0.00;-#,0.00"_s, true);
    campo(d, 644, 0, 74, u"VALOR"_s, u"#,0.00;-#,0.00"_s, true);

    report::Band& f = g.Footer();
    const char* const totais[][2] = {{"Sub Total:", "TOTAL_ITEM"}, {"Frete:", "FRETE"},
                                     {"IPI:", "TOTAL_IPI"},        {"ST:", "TOTAL_ST"},
                                     {"Descontos:", "VALOR_DESCONTO"}, {"Acréscimos:", "VALOR_ACRESCIMO"},
                                     {"Total:", "VALOR_TOTAL_ORDEM"}};
    y = 4;
    report::Label* total = nullptr;
    for (const auto& t : totais) {
        total = &coloca<report::Label>(f, w - 250, y, 120, QString::fromUtf8(t[0]), true);
        campo(f, w - 120, y, 120, QString::fromLatin1(t[1]), u"#,0.00;-#,0.00"_s, true);
        y += 16;
    }
    auto& quantidade = campo(f, 0, 4, 200, u"TOTAL_QUANTIDADE"_s, u"#,0.00"_s);
    quantidade.OnPrint = [this](report::Printable& p) {
        p.Visible = !Q_Relatorio.FieldByName(u"TOTAL_QUANTIDADE"_s).IsNull();
    };
    coloca<report::Label>(f, 0, y, 100, u"Observação:"_s);
    auto& obs = coloca<report::DBMemo>(f, 104, y, w - 104);
    obs.DataField = u"OBSERVACAO"_s;
    obs.Stretch = true;
    y += 22;
    auto* tituloCondicoes =
        &coloca<report::Label>(f, 0, y, w, u"LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"_s, true);
    auto* condicoes = &coloca<report::Memo>(f, 0, y + 18, w);
    condicoes->Height = 60;
    std::vector<report::Printable*> assinaturas;
    const char* const caixas[] = {"Data", "Gerente", "Aprovação"};
    for (int i = 0; i < 3; ++i) {
        auto& linha = f.Add<report::Shape>();
        linha.Type = report::ShapeType::HorizontalLine;
        linha.Left = 20 + i * 240;
        linha.Top = y + 100;
        linha.Width = 200;
        assinaturas.push_back(&linha);
        assinaturas.push_back(&coloca<report::Label>(f, 20 + i * 240, y + 104, 200, QString::fromUtf8(caixas[i])));
    }
    auto* aprovadoPor = &coloca<report::Label>(f, 0, y, 200, u"Aprovado eletronicamente por:"_s, true);
    auto* aprovadores = &coloca<report::Memo>(f, 204, y, w - 204);
    aprovadores->Height = 34;
    auto* comprador = &coloca<report::Label>(f, 0, y + 36, 200, u"Comprador(a):"_s, true);
    auto* fantasia = &campo(f, 204, y + 36, w - 204, u"FANTASIA"_s);
    f.Height = y + 124;
    f.BeforePrint = [this, total, tituloCondicoes, condicoes, assinaturas, aprovadoPor, aprovadores, comprador,
                     fantasia](report::Band&) {
        // Special-authority conditions, else the company's, else the electronic signature.
        QStringList texto = CondicoesEspeciais();
        if (texto.isEmpty()) texto = CondicoesEmpresa();
        const bool temCondicoes = !texto.isEmpty();
        tituloCondicoes->Visible = temCondicoes;
        condicoes->Visible = temCondicoes;
        condicoes->Text = texto.join(u'\n');
        for (report::Printable* p : assinaturas) p->Visible = temCondicoes;
        for (report::Printable* p : std::initializer_list<report::Printable*>{aprovadoPor, aprovadores, comprador, fantasia})
            p->Visible = !temCondicoes;
        aprovadores->Text = Aprovadores();
        const QString moeda = Q_Relatorio.FieldByName(u"DESCRICAO_MOEDA"_s).AsString().toUpper();
        total->Caption = moeda == QLatin1String("DOLAR") ? u"Total USD:"_s
                         : moeda == QLatin1String("GUARANI") ? u"Total GS:"_s
                                                             : u"Total:"_s;
    };

    report::Band& pf = r.PageFooter();
    pf.Height = 18;
    auto* usuario = &coloca<report::Label>(pf, 0, 0, 300);
    usuario->OnPrint = [usuario](report::Printable&) { usuario->Caption = u"Usuário: "_s + fw::RetornaUsuarioBancoXE(); };
    auto& emissao = coloca<report::SystemData>(pf, w - 220, 0, 220);
    emissao.Data = report::SystemDataKind::DateTime;
    emissao.Text = u"Emissão: "_s;
    emissao.DisplayFormat = u"dd/mm/yyyy hh:nn"_s;
    emissao.Alignment = report::TextAlignment::Right;
}

QString TF_OrdemCompraDiretaEnviar::TextoParcelas()
{
    db::Query q(Global_LibraryBase());
    q.SQL().setText(u"SELECT NVL(F.DIAS, 0) DIAS, P.DATA_VENCIMENTO, P.VALOR_PARCELA "
                    "FROM ZORPA_MAT.PAGAMENTO_ORDEM P, ZORPA_MAT.FORMA_PAGAMENTO F "
                    "WHERE P.ANO_ORDEM_COMPRA = :ANO AND P.NUMERO_ORDEM_COMPRA = :NUMERO "
                    "AND F.CODIGO_FORMA_PAGAMENTO(+) = P.CODIGO_FORMA_PAGAMENTO ORDER BY 1, 2"_s);
    q.ParamByName(u"ANO"_s).setValue(Q_Relatorio.FieldByName(u"ANO_ORDEM_COMPRA"_s).Value());
    q.ParamByName(u"NUMERO"_s).setValue(Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).Value());
    q.Open();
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
        linhas << quando.leftJustified(19) + rtl::FormatFloat(u"###,###,##0.00"_s, q.FieldByName(u"VALOR_PARCELA"_s).AsFloat());
    }
    return linhas.join(u'\n');
}

QStringList TF_OrdemCompraDiretaEnviar::CondicoesEspeciais()
{
    db::Query q(Global_LibraryBase());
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
    if (!qryRemetente.IsEmpty()) cmbRemetente->SetKeyValue(qryRemetente.Fields(0).Value());
}

void TF_OrdemCompraDiretaEnviar::AbreFornecedores()
{
    Q_FornecedorGrid.Close();
    Q_FornecedorGrid.Open();
}

void TF_OrdemCompraDiretaEnviar::Q_RelatorioAfterOpen(db::DataSet& DataSet)
{
    // The supplier's and the company's CNPJ print with the configured mask.
    const QString mascara = fw::RetornaConfiguracaoXE(u"mascara_cnpj"_s).toString().trimmed();
    for (const char* c : {"CGC_FORNECEDOR", "EMP_CNPJ"}) DataSet.FieldByName(QString::fromLatin1(c)).setEditMask(mascara);
}

void TF_OrdemCompraDiretaEnviar::Q_FornecedorGridAfterOpen(db::DataSet& DataSet)
{
    Q_Fornecedor.Close();
    Q_Fornecedor.Open();
    DataSet.FieldByName(u"ENVIAR_ORDEM"_s).OnChange = [this](db::Field& f) {
        DBTVFornecedorENVIAR_ORDEMPropertiesValidate(f);
    };
    DataSet.FieldByName(u"FORMA_ENVIO"_s).OnChange = [this](db::Field& f) {
        DBTVFornecedorFORMATO_ENVIOPropertiesValidate(f);
    };
}

void TF_OrdemCompraDiretaEnviar::DBTVFornecedorENVIAR_ORDEMPropertiesValidate(db::Field& Sender)
{
    if (propagando_) return;
    const rtl::Variant fornecedor = Q_FornecedorGrid.FieldByName(u"CODIGO_FORNECEDOR"_s).Value();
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
    struct Fim {
        bool& p;
        ~Fim() { p = false; }
    } fim{propagando_};
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&Q_Fornecedor, &Q_FornecedorGrid})
        for (d->First(); !d->Eof(); d->Next()) {
            d->Edit();
            d->FieldByName(u"ENVIAR_ORDEM"_s).setValue(1);
            d->Post();
        }
}

void TF_OrdemCompraDiretaEnviar::AbreRelatorio(int chave, double numero, double ano)
{
    Q_Relatorio.Close();
    Q_Relatorio.ParamByName(u"CHAVE"_s).setValue(chave);
    Q_Relatorio.ParamByName(u"NUMERO"_s).setValue(numero);
    Q_Relatorio.ParamByName(u"ANO"_s).setValue(ano);
    Q_Relatorio.Open();
}

void TF_OrdemCompraDiretaEnviar::AtualizarOrdemCompra(double Numero, double Ano)
{
    db::Database& base = Global_LibraryBase();
    db::TransactionGuard t(base);
    oc::MarcaEnviada(base, Numero, Ano, fw::DataHoraServidorXE());
    t.commit();
    TF_OrdemCompraDireta* lista = F_OrdemCompraDireta;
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
    if (dados.IsEmpty()) {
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
            if (!processo.IsEmpty() && processo.Fields(1).IsNull())
                mensagem(*this, u"ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique."_s,
                         vcl::mtError);
            else
                mensagem(*this, u"ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no "
                                "Cadastro de Empresa."_s, vcl::mtWarning);
        }
        rtl::Abort();
    }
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
    struct Libera {
        fw::TF_NotifyXE* n;
        ~Libera() { n->Free(); }
    } libera{notify};
    auto notificacao = std::make_unique<fw::TNotificacoes>();
    notificacao->chave = dados.FieldByName(u"ID_ORDEM_COMPRA"_s).Value();
    notificacao->tabela = u"ZORPA_MAT.ORDEM_COMPRA"_s;
    notificacao->remetente = remetente;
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
    const QString chave = notificacao->chave.toString();
    lista.Add(chave, std::move(notificacao));
    if (!notify->notificar(lista)) {
        mensagem(*this, u"ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."_s, vcl::mtError);
        return false;
    }
    return true;
}

void TF_OrdemCompraDiretaEnviar::b_EnviarClick(vcl::Component*)
{
    db::Database& base = Global_LibraryBase();
    if (editando(Q_FornecedorGrid)) Q_FornecedorGrid.Post();
    {
        db::TransactionGuard t(base);
        fw::LimpaClausulaInXE(1);
        fw::LimpaClausulaInXE(2);
        t.commit();
    }
    int linhas = 0;
    bool emails = false;
    std::set<double> anosImpressos;
    {
        db::TransactionGuard t(base);
        for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
            if (Q_Fornecedor.FieldByName(u"ENVIAR_ORDEM"_s).AsInteger() != 1) continue;
            const rtl::Variant numero(Q_Fornecedor.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat());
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
    if (linhas == 0) {
        mensagem(*this, u"É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"_s, vcl::mtError);
        rtl::Abort();
    }
    if (emails && mensagem(*this, u"Deseja enviar o E-Mail para todos os fornecedores selecionados ?"_s,
                           vcl::mtConfirmation, vcl::mbYesNo) == vcl::mrYes) {
        // Each order's PDF goes to a private folder of its own, removed once queued.
        QTemporaryDir pasta;
        if (!pasta.isValid()) throw rtl::Exception(u"Não foi possível criar a pasta temporária do PDF."_s);
        const QString arquivo = pasta.filePath(kArquivoAnexo);
        for (Q_Fornecedor.First(); !Q_Fornecedor.Eof(); Q_Fornecedor.Next()) {
            if (Q_Fornecedor.FieldByName(u"ENVIAR_ORDEM"_s).AsInteger() != 1 ||
                Q_Fornecedor.FieldByName(u"FORMA_ENVIO"_s).AsString() == kImpresso)
                continue;
            const double ano = Q_Fornecedor.FieldByName(u"ANO_ORDEM_COMPRA"_s).AsFloat();
            const double numero = Q_Fornecedor.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat();
            Q_Dados_Empresa.Close();
            Q_Dados_Empresa.ParamByName(u"CODIGO_EMPRESA"_s).setValue(Q_Fornecedor.FieldByName(u"CODIGO_EMPRESA"_s).Value());
            Q_Dados_Empresa.ParamByName(u"USUARIO"_s).setValue(fw::RetornaUsuarioBancoXE().trimmed());
            Q_Dados_Empresa.Open();
            AbreRelatorio(2, numero, ano);
            QFile::remove(arquivo);
            ppReport1->Device = report::DeviceType::PDFFile;
            ppReport1->TextFileName = arquivo;
            ppReport1->ShowPrintDialog = false;
            ppReport1->Print();
            QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (OnPdfGerado) OnPdfGerado(arquivo);
            auto entidade = std::make_unique<fw::TEntidade>();
            entidade->idEntidade = Q_Fornecedor.FieldByName(u"ID_ENTIDADE"_s).Value();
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
            QFile::remove(arquivo);
        }
    }
    // Paper orders, year by year: every selected year is previewed.
    for (double ano : anosImpressos) {
        AbreRelatorio(1, 0, ano);
        if (Q_Relatorio.IsEmpty()) continue;
        ppReport1->Device = report::DeviceType::Screen;
        auto* preview = vcl::createForm<fw::TCF_PreviewXE>(this);
        struct Libera {
            fw::TCF_PreviewXE* p;
            ~Libera() { p->Free(); }
        } libera{preview};
        preview->Execute(ppReport1);
        if (!preview->Executed()) continue;
        std::set<std::pair<double, double>> ordens;
        for (Q_Relatorio.First(); !Q_Relatorio.Eof(); Q_Relatorio.Next())
            ordens.insert({Q_Relatorio.FieldByName(u"NUMERO_ORDEM_COMPRA"_s).AsFloat(), ano});
        for (const auto& [numero, a] : ordens) AtualizarOrdemCompra(numero, a);
    }
}

}  // namespace ov
