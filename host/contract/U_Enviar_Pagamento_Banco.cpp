/*
 * Shows the electronic payments in a grid and readies the data for a bank remittance file. The
 * constructor gives the queries their SQL but opens none. AtualizaLista opens the list,
 * PagamentoSelecionado gives the number of the current row, and AbrePagamento takes such a number
 * to load the payment and its account parameters and to build the item statement. Only then can
 * ExportRemessa give the export name stored with the payment. The second form holds a save dialog,
 * two document checkers and a bank query.
 */
#include "contract/U_Enviar_Pagamento_Banco.h"

#include "db/Database.h"
#include "rtl/Variant.h"
#include "vcl/Builder.h"
#include "vcl/DBGrids.h"
#include "vcl/FileDialog.h"
#include "vcl/StdCtrls.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TOpenDialog::TOpenDialog(vcl::Component* owner, const QString& name) : vcl::Component(owner, name) {}

// OnExecute, when set, replaces the desktop dialog entirely and has to put its choice into
// FileName itself. The result tells whether a name was chosen.
bool TOpenDialog::Execute()
{
    const bool escolheu = OnExecute ? OnExecute(*this) : ExecuteDesktop();
    // The extension is added only to a name without one: with DefaultExt REM, PG010501 becomes
    // PG010501.REM, while PG010501.TXT stays as it is.
    if (escolheu && !DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty())
        FileName += u'.' + DefaultExt;
    return escolheu;
}

// On cancel FileName keeps its earlier value, so a caller must test the result and not the name.
bool TOpenDialog::ExecuteDesktop()
{
    vcl::FileDialog dialogo(nullptr, Title, InitialDir, Filter);
    // AnyFile lets the user type a name that does not exist yet; for opening, only a file already
    // present is accepted.
    dialogo.setFileMode(ParaGravar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo.setAcceptMode(ParaGravar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The writer refuses a name that exists: nothing is replaced to ask about.
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    // A name set beforehand is offered as the starting choice.
    if (!FileName.isEmpty()) dialogo.selectFile(FileName);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return false;
    FileName = dialogo.selectedFiles().constFirst();
    return true;
}

namespace {

void sql(db::Query& q, const QStringList& linhas) { q.SQL().setLines(linhas); }

}  // namespace

TF_Enviar_Pagamento_Banco::TF_Enviar_Pagamento_Banco(vcl::Component* owner, db::Database& database)
    : vcl::Form(owner, u"F_Enviar_Pagamento_Banco"_s),
      Q_Pagamentos(database), DS_Pagamentos(&Q_Pagamentos),
      Q_Pagamento(database), Q_Parametro(database), Q_Arquivo(database),
      Q_Remessa(database), Q_Lote(database), Q_Titulo(database)
{
    SetCaption(u"Enviar Pagamento ao Banco"_s);
    Q_Pagamentos.setName(u"Q_Pagamentos"_s);
    Q_Pagamentos.setOwner(this);
    DS_Pagamentos.setName(u"DS_Pagamentos"_s);
    // The newest payment comes first, and payments with the same date follow by falling number.
    // The bank code is padded, so 33 shows as 033, and the LEFT JOIN keeps a payment whose bank is
    // not registered. MAX holds the subselect to one folder if an account has several parameter
    // rows. PASTA is not a grid column; Q_PagamentosCalcFields needs it to find the file.
    sql(Q_Pagamentos, {
        "SELECT V.SEQUENCIAL_PAGAMENTO, V.NUMERO_PAGAMENTO, V.RAZAO_SOCIAL_EMPRESA, V.DATA_PAGAMENTO,",
        "       LPAD(V.CODIGO_BANCO, 3, '0') || ' - ' || B.NOME BANCO,",
        "       DECODE(V.SITUACAO, 'E', 'Enviado', 'A', 'Aprovado', V.SITUACAO) SITUACAO,",
        "       V.NOME_ARQUIVO,",
        "       (SELECT MAX(PP.DIRETORIO_ARQUIVO_REMESSA) FROM ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO PP",
        "         WHERE PP.SEQUENCIAL_CONTA_CORRENTE = V.SEQUENCIAL_CONTA_CORRENTE) PASTA",
        "  FROM ZORPA_FIN.V_PAGAMENTO_ELETRONICO V",
        "  LEFT JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = V.CODIGO_BANCO",
        " ORDER BY V.DATA_PAGAMENTO DESC, V.SEQUENCIAL_PAGAMENTO DESC",
    });

    // ARQUIVO is not in the SELECT, so it is declared before the query opens and gets its value
    // from the handler below.
    Q_Pagamentos.DeclareField(u"ARQUIVO"_s, db::FieldType::String, 1000, db::FieldKind::Calculated);
    Q_Pagamentos.OnCalcFields = [this](db::DataSet& d) { Q_PagamentosCalcFields(d); };

    vcl::FormBuilder b(this);
    auto* corpo = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    b.add(VCL_M(L_Pagamentos), this).caption(u"&Pagamentos:"_s).in(corpo);
    // The stretch factor 1 gives the grid the spare height when the window grows.
    b.add(VCL_M(G_Pagamentos), this, vcl::GridKind::Grid).source(DS_Pagamentos).readOnly().in(corpo, 1);
    L_Pagamentos->SetFocusControl(G_Pagamentos);
    struct Coluna { const char* campo; const char* titulo; int largura; };
    // The first name in each entry must match a column of the Q_Pagamentos statement or the
    // declared field ARQUIVO. Titles are decoded as UTF-8 because of accents, as in Número.
    for (const Coluna& c : {Coluna{"SEQUENCIAL_PAGAMENTO", "Sequencial", 80}, Coluna{"NUMERO_PAGAMENTO", "Número", 70},
                            Coluna{"RAZAO_SOCIAL_EMPRESA", "Empresa", 240}, Coluna{"DATA_PAGAMENTO", "Data", 90},
                            Coluna{"BANCO", "Banco", 170}, Coluna{"SITUACAO", "Situação", 80},
                            Coluna{"ARQUIVO", "Arquivo", 320}})
        G_Pagamentos->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo))->SetWidth(c.largura);
    // The stretch comes before the buttons, which pushes them to the right edge.
    botoes->addStretch(1);
    corpo->addLayout(botoes);
    // "Enviar" is the host's: it wires the button to its sending.
    b.add(VCL_M(B_Enviar), this).caption(u"&Enviar"_s).in(botoes);
    b.add(VCL_M(B_Fechar), this).caption(u"&Fechar"_s).in(botoes).onClick(&TF_Enviar_Pagamento_Banco::B_FecharClick);
    resize(1110, 420);
    Q_Pagamento.setName(u"Q_Pagamento"_s);
    Q_Parametro.setName(u"Q_Parametro"_s);
    Q_Arquivo.setName(u"Q_Arquivo"_s);
    Q_Remessa.setName(u"Q_Remessa"_s);
    Q_Lote.setName(u"Q_Lote"_s);
    Q_Titulo.setName(u"Q_Titulo"_s);
    for (db::DataSet* q : {static_cast<db::DataSet*>(&Q_Pagamento), static_cast<db::DataSet*>(&Q_Parametro),
                           static_cast<db::DataSet*>(&Q_Arquivo), static_cast<db::DataSet*>(&Q_Remessa),
                           static_cast<db::DataSet*>(&Q_Lote), static_cast<db::DataSet*>(&Q_Titulo)})
        q->setOwner(this);

    // AbrePagamento takes SEQUENCIAL_CONTA_CORRENTE from this row and ExportRemessa takes
    // REMESSA_PAGAMENTO_ELETRONICO, so both columns must stay in the select.
    sql(Q_Pagamento, {
        "SELECT V.SEQUENCIAL_PAGAMENTO, V.DATA_PAGAMENTO, V.DATA_PAGAMENTO_ARQUIVO, V.NUMERO_PAGAMENTO,",
        "       V.RAZAO_SOCIAL_EMPRESA, V.SEQUENCIAL_CONTA_CORRENTE, V.REMESSA_PIX, V.CODIGO_BANCO,",
        "       V.LEIAUTE_PAGFOR, V.SITUACAO, V.NOME_ARQUIVO, V.REMESSA_PAGAMENTO_ELETRONICO",
        "  FROM ZORPA_FIN.V_PAGAMENTO_ELETRONICO V",
        " WHERE V.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO",
    });

    // The two columns ending in _HSBC move the extra characters of a long check digit into the
    // account number: number 12345 with digit 67 gives 123456 and 7, while digit 7 alone leaves
    // 12345 and 7. An account without a parameter row gives no result at all, whereas a missing
    // company only leaves its columns null.
    sql(Q_Parametro, {
        "SELECT C.CODIGO_BANCO, B.NOME BANCO, PP.TIPO_INSCRICAO_EMPRESA, E.CNPJ CNPJ_EMPRESA,",
        "       PP.CODIGO_CONVENIO_PAGAMENTO, C.CODIGO_AGENCIA, C.DIGITO_AGENCIA, C.NUMERO_CONTA, C.DIGITO_CONTA,",
        "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, PP.ENDERECO, E.CIDADE, PP.CEP, PP.COMPLEMENTO_CEP, E.UF,",
        "       PP.DIRETORIO_ARQUIVO_REMESSA, B.VERSAO_LEIAUTE_ARQUIVO_PAGFOR, B.DENSIDADE_GRAVACAO_PAGFOR,",
        "       PP.SEQUENCIAL_PAGA_ELETRONICO, PP.IDENTIFICACAO_EMPRESA, PP.CODIGO_CONVENIO_SANTANDER,",
        "       CASE WHEN LENGTH(TRIM(C.DIGITO_CONTA)) > 1",
        "            THEN C.NUMERO_CONTA || SUBSTR(TRIM(C.DIGITO_CONTA), 1, LENGTH(TRIM(C.DIGITO_CONTA)) - 1)",
        "            ELSE C.NUMERO_CONTA END NUMERO_CONTA_HSBC,",
        "       SUBSTR(TRIM(C.DIGITO_CONTA), -1) DIGITO_CONTA_HSBC,",
        "       PP.CONTA_COMPLEMENTAR",
        "  FROM ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO PP",
        "  JOIN ZORPA_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = PP.SEQUENCIAL_CONTA_CORRENTE",
        "  JOIN ZORPA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO",
        "  LEFT JOIN ZORPA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        " WHERE PP.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
    });

    // One more than the highest number in the last two characters of the
    // file names of that date; names that do not end in two digits (picked
    // by hand) do not count.
    sql(Q_Remessa, {
        "SELECT NVL(MAX(TO_NUMBER(SUBSTR(NOME_ARQUIVO, -2))), 0) + 1 REMESSA",
        "  FROM ZORPA_FIN.PAGAMENTO_ELETRONICO",
        " WHERE TRUNC(DATA_PAGAMENTO) = TRUNC(:DATA)",
        "   AND NOME_ARQUIVO IS NOT NULL",
        "   AND LENGTH(NOME_ARQUIVO) >= 2",
        "   AND LTRIM(SUBSTR(NOME_ARQUIVO, -2), '0123456789') IS NULL",
    });

    // One batch per service type and modality, in that order.
    sql(Q_Lote, {
        "SELECT ROW_NUMBER() OVER (ORDER BY L.FINALIDADE_DOC, L.MODALIDADE_PAGAMENTO) NUMERO_LOTE,",
        "       L.FINALIDADE_DOC, L.MODALIDADE_PAGAMENTO, COUNT(*) OVER () QTDE_LOTES",
        "  FROM (SELECT DISTINCT I.FINALIDADE_DOC, I.MODALIDADE_PAGAMENTO",
        "          FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO I",
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO",
        "           AND I.FINALIDADE_DOC IS NOT NULL) L",
        " ORDER BY 1",
    });

    // The title number must be bound before opening. In the item statement, 0 is the title number
    // of an item that has no title.
    sql(Q_Titulo, {
        "SELECT * FROM ZORPA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
    });
}

// Gives one row per payment item. The favoured party is the supplier of the item's payable title
// or, without one, the company that owns the destination account; the left joins keep the item in
// both cases and NVL picks the side that is filled. The text holds the parameters
// :SEQUENCIAL_PAGAMENTO and :DATA_PAGAMENTO, and both must be bound before it runs. The outer
// SELECT V.* lets a condition appended to the text use the computed column names.
QStringList TF_Enviar_Pagamento_Banco::sqlArquivo()
{
    // A person's CPF 123.456.789-09 becomes 0000123456789 plus 09, fifteen digits in all.
    // DIAS_ATRASO is the payment date minus the due date: due on the 10th and paid on the 13th
    // gives 3, and paying early gives a negative number. DATA_VENCIMENTO for 05/03/2024 is
    // 05032024 when the paying bank is 399 and 20240305 otherwise, so a reader must know the bank.
    // QTD_PAGAMENTOS and VALOR_TOTAL cover the whole payment and repeat on each row, so they must
    // not be summed.
    return {
        "SELECT V.*",
        "  FROM (SELECT I.TIPO, I.SEQUENCIAL_ITEM_PAGAMENTO,",
        "               NVL(I.SEQUENCIAL_TITULO_PAGAR, 0) SEQUENCIAL_TITULO_PAGAR,",
        "               NVL(T.CODIGO_FORNECEDOR, CD.CODIGO_EMPRESA) CODIGO_FORNECEDOR,",
        "               I.MODALIDADE_PAGAMENTO, I.FINALIDADE_DOC, I.COMP_TIPO_SERVICO, I.CODIGO_COMPENSACAO,",
        "               T.TIPO_DOCUMENTO, T.NUMERO_TITULO,",
        "               I.VALOR_BRUTO, I.VALOR_DOCUMENTO, I.VALOR_MORA,",
        "               T.MULTA, T.TAXA_BOLETO, T.DESPESAS, T.ABATIMENTO, T.DESCONTO, T.TIPO_DESCONTO,",
        "               T.DATA_DESCONTO1, T.DESCONTO_DIARIO,",
        "               T.DATA_VENCIMENTO DATA_VENCIMENTO_ORIGINAL,",
        "               TO_CHAR(T.DATA_VENCIMENTO, 'DDMMYYYY') DATA_VENCIMENTO_SEM_FORMATO,",
        "               I.CODIGO_BANCO_FORNECEDOR, I.CODIGO_AGENCIA_FORNECEDOR, I.DIGITO_AGENCIA_FORNECEDOR,",
        "               I.CONTA_CORRENTE, I.DIGITO_CONTA_CORRENTE,",
        "               NVL(T.TIPO_CONTA, CD.TIPO_CONTA) TIPO_CONTA_TITULO_PAGAR,",
        "               NVL(F.RAZAO_SOCIAL, ED.RAZAO_SOCIAL) RAZAO_SOCIAL_FAVORECIDO,",
        "               DECODE(I.TIPO, 'T', 'J', F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO,",
        "               NVL(F.CGC_FORNECEDOR, ED.CNPJ) CNPJ_FAVORECIDO,",
        "               F.CGC_FORNECEDOR,",
        "               F.ENDERECO ENDERECO_FORNECEDOR, F.BAIRRO BAIRRO_FORNECEDOR,",
        "               NVL(F.CIDADE, ED.CIDADE) CIDADE_FORNECEDOR, F.CEP CEP_FORNECEDOR,",
        "               NVL(F.UF, ED.UF) UF_FORNECEDOR,",
        "               'J' TIPO_PESSOA_PAGADOR, EP.CNPJ CNPJ_CPF_PAGADOR, EP.RAZAO_SOCIAL RAZAO_SOCIAL_PAGADOR,",
        "               I.TIPO_PESSOA_SACADOR, I.CNPJ_CPF_SACADOR, I.RAZAO_SOCIAL_SACADOR,",
        "               I.CAMPO_LIVRE, I.DIGITO_CODIGO_BARRA, I.FATOR_VENCIMENTO, I.CODIGO_INDICE,",
        "               I.NOSSO_NUMERO, I.CARTEIRA, I.CODIGO_BARRA_BOLETO,",
        "               TO_CHAR(I.DATA_VENCIMENTO_BOLETO, 'DDMMYYYY') DATA_VENCIMENTO_BOLETO,",
        "               TO_CHAR(NVL(I.DATA_PAGAMENTO_BOLETO, :DATA_PAGAMENTO), 'DDMMYYYY') DATA_PAGAMENTO_BOLETO,",
        "               I.PAGAMENTO_FGTS, I.NUMERO_LACRE_CONECT_SOCIAL, I.DIGITO_LACRE_CONECT_SOCIAL,",
        "               I.NOME_CONTRIBUINTE, I.CODIGO_RECEITA_TRIBUTO, I.TIPO_CONTRIBUINTE, I.ID_CONTRIBUINTE,",
        "               I.EXERCICIO, I.NUMERO_REFERENCIA_TRIBUTO, I.VALOR_OUTRAS_ENTIDADES,",
        "               I.VALOR_RECEITA_BRUTA_ACUMULADA,",
        "               T.MORA_DIARIA, TRUNC(P.DATA_PAGAMENTO) - TRUNC(T.DATA_VENCIMENTO) DIAS_ATRASO,",
        "               TO_CHAR(P.DATA_PAGAMENTO, 'DDMMYYYY') DATA_PAGAMENTO_SEM_FORMATO,",
        "               DECODE(CP.CODIGO_BANCO, 399, TO_CHAR(T.DATA_VENCIMENTO, 'DDMMYYYY'),",
        "                      TO_CHAR(T.DATA_VENCIMENTO, 'YYYYMMDD')) DATA_VENCIMENTO,",
        "               I.ID_FGTS, I.INSCRICAO_ESTADUAL_TRIBUTO, I.CODIGO_DIVIDA_ATIVA, I.NUMERO_PARCELA_NOTIFICACAO,",
        "               I.RENAVAM, I.NOVO_RENAVAM, I.UNIDADE_FEDERATIVA, I.CODIGO_MUNICIPIO, I.PLACA,",
        "               I.CODIGO_PARAMETRO_PAG_INSS, I.LINHA_DIGITAVEL_BOLETO, I.OBSERVACAO_PAGFOR,",
        "               CASE WHEN LENGTH(TRIM(I.DIGITO_CONTA_CORRENTE)) > 1",
        "                    THEN I.CONTA_CORRENTE || SUBSTR(TRIM(I.DIGITO_CONTA_CORRENTE), 1, LENGTH(TRIM(I.DIGITO_CONTA_CORRENTE)) - 1)",
        "                    ELSE I.CONTA_CORRENTE END CONTA_CORRENTE_HSBC,",
        "               SUBSTR(TRIM(I.DIGITO_CONTA_CORRENTE), -1) DIGITO_CONTA_CORRENTE_HSBC,",
        // The supplier apart from the favoured party, its document as the
        // 400/500-column layouts take it (a person's CPF as 13 + 2 digits,
        // a company's CNPJ digits), the favoured party's bank, and what the
        // Safra, Bradesco 500, Unibanco and Citibank layouts read besides.
        "               F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.TIPO_PESSOA,",
        "               CASE WHEN F.TIPO_PESSOA = 'F'",
        "                    THEN LPAD(SUBSTR(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', ''), 1,",
        "                                     LENGTH(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', '')) - 2), 13, '0')",
        "                         || SUBSTR(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', ''), -2)",
        "                    ELSE REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', '') END CPF_FORNECEDOR,",
        "               CASE WHEN I.TIPO <> 'T' AND F.TIPO_PESSOA = 'F'",
        "                    THEN LPAD(SUBSTR(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', ''), 1,",
        "                                     LENGTH(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', '')) - 2), 13, '0')",
        "                         || SUBSTR(REPLACE(REPLACE(REPLACE(F.CGC_FORNECEDOR, '.', ''), '-', ''), '/', ''), -2)",
        "                    ELSE REPLACE(REPLACE(REPLACE(NVL(F.CGC_FORNECEDOR, ED.CNPJ), '.', ''), '-', ''), '/', '')",
        "               END CPF_FAVORECIDO,",
        "               BF.NOME NOME_BANCO_FORNECEDOR, BF.CODIGO_ISPB, I.INDICATIVO_FORMA_PAGAMENTO,",
        // PIX: the key and QR code, and the favoured party's document, bank
        // (ISPB) and account type as the Bradesco layout takes them; the
        // supplier's e-mail and telephone and a state tax's lawyer's fees
        // (Itau).
        "               I.TIPO_CHAVE, I.CHAVE_PIX, I.PIX_QRCODE,",
        "               LPAD(REPLACE(REPLACE(REPLACE(NVL(F.CGC_FORNECEDOR, ED.CNPJ), '.', ''), '-', ''), '/', ''), 14, '0')",
        "                 || BF.CODIGO_ISPB || NVL(T.TIPO_CONTA, CD.TIPO_CONTA) INFORMACAO_PIX,",
        "               F.EMAIL EMAIL_FORNECEDOR, F.FONE FONE_FORNECEDOR, I.VALOR_HONORARIO,",
        "               TO_CHAR(T.DATA_EMISSAO, 'YYYYMMDD') DATA_EMISSAO, TO_CHAR(T.DATA_DESCONTO1, 'YYYYMMDD') DATA_DESCONTO,",
        "               DECODE(NVL(T.TIPO_CONTA, CD.TIPO_CONTA), '02', '2', '12', '2', '1') TIPO_CONTA, T.ORIGEM,",
        "               I.CODIGO_RASTREAMENTO, I.HORA_CONSULTA_SALDO, I.INSTRUCAO, I.MOEDA, I.RECONHECIMENTO_DIVIDA,",
        "               I.CODIGO_MOTIVO_ALEGACAO, T.NUMERO_TITULO_BANCO, I.CODIGO_FILIAL,",
        "               (SELECT M.DESCRICAO FROM ZORPA_FIN.MODALIDADE_PAGAMENTO M",
        "                 WHERE M.CODIGO_BANCO = CP.CODIGO_BANCO",
        "                   AND M.MODALIDADE_PAGAMENTO = I.MODALIDADE_PAGAMENTO) DESCRICAO_MODALIDADE,",
        "               (SELECT COUNT(*) FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO T2",
        "                 WHERE T2.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) QTD_PAGAMENTOS,",
        // In whole cents: a database that sums in binary floating point
        // (SQLite) then still sums exactly.
        "               (SELECT SUM(ROUND(T2.VALOR_BRUTO * 100)) / 100 FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO T2",
        "                 WHERE T2.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO) VALOR_TOTAL",
        "          FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO I",
        "          JOIN ZORPA_FIN.PAGAMENTO_ELETRONICO P ON P.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO",
        "          LEFT JOIN ZORPA_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "          LEFT JOIN ZORPA_FIN.CONTA_CORRENTE CP ON CP.SEQUENCIAL_CONTA_CORRENTE = P.SEQUENCIAL_CONTA_CORRENTE",
        "          LEFT JOIN ZORPA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = I.SEQUENCIAL_TITULO_PAGAR",
        "          LEFT JOIN ZORPA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR",
        "          LEFT JOIN ZORPA_FIN.CONTA_CORRENTE CD ON CD.SEQUENCIAL_CONTA_CORRENTE = I.SEQUENCIAL_CONTA_DESTINO",
        "          LEFT JOIN ZORPA_FIS.EMPRESA ED ON ED.CODIGO_EMPRESA = CD.CODIGO_EMPRESA",
        "          LEFT JOIN ZORPA_FIN.BANCO BF ON BF.CODIGO_BANCO = I.CODIGO_BANCO_FORNECEDOR",
        "         WHERE I.SEQUENCIAL_PAGAMENTO = :SEQUENCIAL_PAGAMENTO",
        "         ORDER BY I.SEQUENCIAL_ITEM_PAGAMENTO) V",
    };
}

// Returns false when the number finds no payment. A true result says nothing about Q_Parametro,
// which is empty if the account has no parameter row.
bool TF_Enviar_Pagamento_Banco::AbrePagamento(int sequencialPagamento)
{
    Q_Pagamento.Close();
    Q_Pagamento.ParamByName(u"SEQUENCIAL_PAGAMENTO"_s).setAsInteger(sequencialPagamento);
    Q_Pagamento.Open();
    Q_Parametro.Close();
    // The account comes from the payment just opened, so the two queries cannot change places. A
    // null account equals nothing in SQL, and Q_Parametro then comes out empty.
    Q_Parametro.ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s)
        .setValue(Q_Pagamento.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).Value());
    Q_Parametro.Open();
    // Only the text is built here: no query is opened with it, and its parameters are still to be
    // bound.
    SQL_Arquivo = sqlArquivo().join(u"\r\n"_s);
    return !Q_Pagamento.IsEmpty();
}

void TF_Enviar_Pagamento_Banco::B_FecharClick(vcl::Component*)
{
    Close();
}

// 0 stands for no selection, when the list is closed or empty. AtualizaLista reads 0 the same way,
// so the result can be passed straight to it.
int TF_Enviar_Pagamento_Banco::PagamentoSelecionado() const
{
    return Q_Pagamentos.Active() && !Q_Pagamentos.IsEmpty()
               ? Q_Pagamentos.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).AsInteger()
               : 0;
}

// Fills ARQUIVO with the full path of the payment's file if it is found in the account's folder,
// and otherwise with the bare name from the database. A payment without a file name gets an empty
// text.
void TF_Enviar_Pagamento_Banco::Q_PagamentosCalcFields(db::DataSet& d)
{
    const QString nome = d.FieldByName(u"NOME_ARQUIVO"_s).AsString();
    const QString pasta = d.FieldByName(u"PASTA"_s).AsString().trimmed();
    QString onde = nome;
    if (!nome.isEmpty() && !pasta.isEmpty()) {
        // The folder is listed, never its files opened (a database may live there).
        auto it = pastas_.find(pasta);
        // A folder is listed once per refresh, however many payments share it. A folder that
        // cannot be read is remembered as an empty list, and its rows keep the bare name.
        if (it == pastas_.end()) it = pastas_.insert(pasta, QDir(pasta).entryList(QDir::Files));
        // Names are compared without their last extension and without regard to case: a stored
        // PG010501 matches pg010501.rem but not PG010501.A.REM. The first match ends the search.
        for (const QString& arquivo : *it)
            if (QFileInfo(arquivo).completeBaseName().compare(nome, Qt::CaseInsensitive) == 0) {
                onde = QDir(pasta).absoluteFilePath(arquivo);
                break;
            }
    }
    d.FieldByName(u"ARQUIVO"_s).setAsString(onde);
}

// Reopens the list to show changes in the database and looks for the given payment again; 0 leaves
// the cursor where Open puts it.
void TF_Enviar_Pagamento_Banco::AtualizaLista(int sequencial)
{
    // The cache is emptied before the query opens, because calculating the rows fills it again.
    // Without this, a file written since the last refresh would stay unseen.
    pastas_.clear();
    Q_Pagamentos.Close();
    Q_Pagamentos.Open();
    if (sequencial != 0) Q_Pagamentos.Locate(u"SEQUENCIAL_PAGAMENTO"_s, sequencial, {});
    // With no payment in the list there is nothing to send, so the button is off.
    B_Enviar->setEnabled(!Q_Pagamentos.IsEmpty());
}

// Gives an empty text until AbrePagamento has opened Q_Pagamento, and afterwards follows the
// payment loaded there, not the row selected in the grid.
QString TF_Enviar_Pagamento_Banco::ExportRemessa() const
{
    return Q_Pagamento.Active() ? Q_Pagamento.FieldByName(u"REMESSA_PAGAMENTO_ELETRONICO"_s).AsString()
                                : QString();
}

// The dialog and the two checkers are created with this form as their owner. Q_Banco gets its SQL
// here but is not opened.
TF_Enviar_Pagamento_Banco_Senha::TF_Enviar_Pagamento_Banco_Senha(vcl::Component* owner, db::Database& database)
    : vcl::Form(owner, u"F_Enviar_Pagamento_Banco_Senha"_s),
      OpenDialog1(new TOpenDialog(this)),
      CheckCGC1(new TCheckCGC(this)),
      CheckCPF1(new TCheckCPF(this)),
      Q_Banco(database)
{
    SetCaption(u"Senha"_s);
    // Execute adds this when the chosen name has no extension, so a typed PG010501 is returned as
    // PG010501.REM.
    OpenDialog1->DefaultExt = u"REM"_s;
    // The writer asks here for another name for its file: a name to write.
    OpenDialog1->ParaGravar = true;
    OpenDialog1->Title = u"Salvar arquivo de remessa como"_s;
    Q_Banco.setName(u"Q_Banco"_s);
    Q_Banco.setOwner(this);
    // Every bank is listed by code, with no parameter to bind before opening.
    Q_Banco.SQL().setLines({u"SELECT * FROM ZORPA_FIN.BANCO ORDER BY CODIGO_BANCO"_s});
}
