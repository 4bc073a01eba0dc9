/*
 * Builds the SQL for printing invoiced notes, duplicatas and boletos and loads it into the queries
 * of two forms. PreparaNotaFaturada stores the selected note and title numbers in
 * ZORPA.CLAUSULA_IN through chave, then sets up three queries but opens only the one that lists
 * the notes of a load. The main duplicata statement is left on the form as text. PreparaBoletos
 * works on its own: it fills the boleto query and its parameters and does not open it.
 */
#include "contract/NotaFaturadaHost.h"

using namespace Qt::StringLiterals;

namespace receber {

// Reaches the note through the note number held in the relation. The text ends inside its where
// clause, so a further condition can be appended with 'and'; as it stands it is not limited to
// particular titles.
QStringList SqlDuplicata()
{
    return {
        u"select tr.sequencial_titulo_receber, tr.data_emissao, nf.nota_saida, tr.valor, tr.numero_titulo,"_s,
        u"       tr.data_vencimento, cl.razao_social, cl.endereco || ' ' || cl.numero endereco, cl.cidade descricao,"_s,
        u"       cl.uf, cl.cep, cl.cgc, cl.inscricao_estadual"_s,
        u"  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA nf,"_s,
        u"       ZORPA_FIN.CLIENTE cl"_s,
        u" where rel.sequencial_titulo_receber = tr.sequencial_titulo_receber"_s,
        u"   and nf.sequencial_nota_saida = rel.sequencial_nota_saida"_s,
        u"   and cl.codigo_cliente = tr.codigo_cliente"_s,
    };
}

// Returns the same columns as SqlDuplicata but reaches the notes through the order number, so a
// relation that holds an order and no note still finds them. Several notes of one order give
// several rows per title.
QStringList SqlDuplicataAlternativa()
{
    return {
        u"select tr.sequencial_titulo_receber, tr.data_emissao, nf.nota_saida, tr.valor, tr.numero_titulo,"_s,
        u"       tr.data_vencimento, cl.razao_social, cl.endereco || ' ' || cl.numero endereco, cl.cidade descricao,"_s,
        u"       cl.uf, cl.cep, cl.cgc, cl.inscricao_estadual"_s,
        u"  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA nf,"_s,
        u"       ZORPA_FIN.CLIENTE cl"_s,
        u" where rel.sequencial_titulo_receber = tr.sequencial_titulo_receber"_s,
        u"   and nf.sequencial_pedido = rel.sequencial_pedido"_s,
        u"   and cl.codigo_cliente = tr.codigo_cliente"_s,
    };
}

// A count without grouping returns one row even when nothing matches, so a load without such a
// representative reads 0 rather than an empty result.
QStringList SqlVerificaMarchant()
{
    return {
        u"select count(*) QUANTIDADE"_s,
        u"  from ZORPA_VEN.PEDIDO p, ZORPA_FIN.REPRESENTANTE r"_s,
        u" where p.sequencial_romaneio = :SEQUENCIAL_ROMANEIO"_s,
        u"   and r.codigo_representante = p.codigo_representante"_s,
        u"   and r.tipo_comissao = 3"_s,
    };
}

QStringList SqlNotaFiscal()
{
    return {
        u"select nf.sequencial_nota_saida, nf.nota_saida, nf.data_emissao, nf.sequencial_romaneio"_s,
        u"  from ZORPA_MAT.NOTA_SAIDA nf"_s,
        u" where nf.sequencial_romaneio = :romaneio"_s,
        u" order by nf.nota_saida"_s,
    };
}

QStringList SqlImpressaoBoleto()
{
    // DISTINCT gives a title one row even if several notes are tied to it, which works because no
    // note column is selected. A title with index 1 or none keeps its amount; otherwise 100.00 at
    // an index value of 1.2345 becomes 123.45. A discount of 5 on 1000.00 gives 50.00, and a null
    // one gives 0. Each part of the billing address falls back on its own to the ordinary address.
    // Titles with DATA_BAIXA set are left out, and :banco = 0 takes every bank.
    return {
        u"select distinct :numero_primeiro_boleto numero_primeiro_boleto, tr.SEQUENCIAL_TITULO_RECEBER,"_s,
        u"       tr.DATA_EMISSAO, tr.NUMERO_TITULO,"_s,
        u"       decode(ec.IMPRESSAO_VENCIMENTO_FAT, 'O', tr.DATA_VENCIMENTO_ORIGINAL, tr.DATA_VENCIMENTO) DATA_VENCIMENTO,"_s,
        u"       v.VALOR, round(v.VALOR * nvl(tr.DESCONTO, 0) / 100.0, 2) VALOR_DESCONTO, tr.DATA_DESCONTO,"_s,
        u"       tr.MORA_DIARIA,"_s,
        u"       decode(cl.UTILIZA_MORA_DIARIA, 1, cl.PERCENTUAL_MORA, ec.PERCENTUAL_MORA) / 100.0 MORA,"_s,
        u"       emp.CNPJ, cl.RAZAO_SOCIAL, cl.CGC CNPJ_CLIENTE, cl.RAZAO_SOCIAL || ', ' || cl.CGC NOME_CGC_CLIENTE,"_s,
        u"       nvl(cl.ENDERECO_COBRANCA, cl.ENDERECO) || ' ' || nvl(cl.NUMERO_COBRANCA, cl.NUMERO) ENDERECO,"_s,
        u"       nvl(cl.BAIRRO_COBRANCA, cl.BAIRRO) BAIRRO, nvl(cl.CEP_COBRANCA, cl.CEP) CEP,"_s,
        u"       nvl(cl.CIDADE_COBRANCA, cl.CIDADE) CIDADE, nvl(cl.UF_COBRANCA, cl.UF) UF,"_s,
        u"       cl.CODIGO_CLIENTE, cl.CODIGO_REPRESENTANTE,"_s,
        u"       cl.CODIGO_CLIENTE || '/' || cl.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,"_s,
        u"       ec.VALOR_MINIMO_BOLETO, ec.TAXA_ADICIONAL, ' ' observacao_especie"_s,
        u"  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA ns,"_s,
        u"       ZORPA_FIN.ESPECIE_COBRANCA ec, ZORPA_FIN.CLIENTE cl, ZORPA_FIS.EMPRESA emp,"_s,
        // The amount in the national currency on the base date; DESCONTO is
        // the title's discount percentage.
        u"       (select t.SEQUENCIAL_TITULO_RECEBER,"_s,
        u"               decode(nvl(t.CODIGO_INDICE, 1), 1, t.VALOR,"_s,
        u"                      round(t.VALOR * ZORPA_FIN.VALOR_INDICE(t.CODIGO_INDICE, :data_base), 2)) VALOR"_s,
        u"          from ZORPA_FIN.TITULO_RECEBER t) v"_s,
        u" where tr.DATA_BAIXA is null"_s,
        u"   and v.SEQUENCIAL_TITULO_RECEBER = tr.SEQUENCIAL_TITULO_RECEBER"_s,
        u"   and rel.SEQUENCIAL_TITULO_RECEBER = tr.SEQUENCIAL_TITULO_RECEBER"_s,
        u"   and ns.SEQUENCIAL_NOTA_SAIDA = rel.SEQUENCIAL_NOTA_SAIDA"_s,
        u"   and ec.SEQUENCIAL_ESPECIE_COBRANCA = tr.SEQUENCIAL_ESPECIE_COBRANCA"_s,
        u"   and ec.TIPO = 'CO'"_s,
        u"   and (ec.CODIGO_BANCO = :banco or :banco = 0)"_s,
        u"   and cl.CODIGO_CLIENTE = tr.CODIGO_CLIENTE"_s,
        u"   and emp.CODIGO_EMPRESA = tr.CODIGO_EMPRESA"_s,
        u" order by tr.NUMERO_TITULO"_s,
    };
}

namespace {
// Replaces the list under one key and leaves the other keys alone; an empty list just clears the
// key.
void chave(db::Database& base, int numero, const QList<int>& valores)
{
    db::Query q(base);
    q.SQL().Add(u"DELETE FROM ZORPA.CLAUSULA_IN WHERE CHAVE = :chave"_s);
    q.ParamByName(u"chave"_s).setAsInteger(numero);
    q.ExecSQL();
    // The same query object runs both statements, so the old text is removed and the key parameter
    // is set again for the insert.
    q.SQL().Clear();
    q.SQL().Add(u"INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"_s);
    for (int v : valores) {
        q.ParamByName(u"chave"_s).setAsInteger(numero);
        q.ParamByName(u"numero"_s).setAsFloat(v);
        q.ExecSQL();
    }
}
}  // namespace

void PreparaNotaFaturada(TF_Nota_Faturada& form, int romaneio, const QList<int>& notas, const QList<int>& titulos)
{
    db::Database& base = form.Q_Nota_Fiscal.database();
    chave(base, 0, notas);
    // Titles go under key 2 so that they cannot mix with the notes under key 0 in the shared
    // table.
    chave(base, 2, titulos);
    form.vSqlDuplicata = SqlDuplicata().join(u"\r\n"_s);
    form.Q_Duplicata_Alternativa.SQL().setLines(SqlDuplicataAlternativa());
    form.Q_VerificaMarchant.SQL().setLines(SqlVerificaMarchant());
    form.Q_Nota_Fiscal.Close();
    form.Q_Nota_Fiscal.SQL().setLines(SqlNotaFiscal());
    form.Q_Nota_Fiscal.ParamByName(u"romaneio"_s).setAsFloat(romaneio);
    form.Q_Nota_Fiscal.Open();
    form.Extenso1.Unidades = {};
}

void PreparaBoletos(TF_Nota_Faturada_Detalhe_Impressao& form, double primeiroBoleto, int banco,
                    std::optional<rtl::TDateTime> dataBase)
{
    form.Q_Impressao_Boleto.Close();
    form.Q_Impressao_Boleto.SQL().setLines(SqlImpressaoBoleto());
    form.Q_Impressao_Boleto.ParamByName(u"numero_primeiro_boleto"_s).setAsFloat(primeiroBoleto);
    form.Q_Impressao_Boleto.ParamByName(u"banco"_s).setAsFloat(banco);
    // The base date matters only for titles with an index other than 1; when none is given, the
    // index value of today applies.
    form.Q_Impressao_Boleto.ParamByName(u"data_base"_s).setAsDateTime(dataBase.value_or(rtl::Date()));
}

}  // namespace receber
