#include "contract/NotaFaturadaHost.h"

namespace receber {

QStringList SqlDuplicata()
{
    return {
        QStringLiteral("select tr.sequencial_titulo_receber, tr.data_emissao, nf.nota_saida, tr.valor, tr.numero_titulo,"),
        QStringLiteral("       tr.data_vencimento, cl.razao_social, cl.endereco || ' ' || cl.numero endereco, cl.cidade descricao,"),
        QStringLiteral("       cl.uf, cl.cep, cl.cgc, cl.inscricao_estadual"),
        QStringLiteral("  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA nf,"),
        QStringLiteral("       ZORPA_FIN.CLIENTE cl"),
        QStringLiteral(" where rel.sequencial_titulo_receber = tr.sequencial_titulo_receber"),
        QStringLiteral("   and nf.sequencial_nota_saida = rel.sequencial_nota_saida"),
        QStringLiteral("   and cl.codigo_cliente = tr.codigo_cliente"),
    };
}

QStringList SqlDuplicataAlternativa()
{
    return {
        QStringLiteral("select tr.sequencial_titulo_receber, tr.data_emissao, nf.nota_saida, tr.valor, tr.numero_titulo,"),
        QStringLiteral("       tr.data_vencimento, cl.razao_social, cl.endereco || ' ' || cl.numero endereco, cl.cidade descricao,"),
        QStringLiteral("       cl.uf, cl.cep, cl.cgc, cl.inscricao_estadual"),
        QStringLiteral("  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA nf,"),
        QStringLiteral("       ZORPA_FIN.CLIENTE cl"),
        QStringLiteral(" where rel.sequencial_titulo_receber = tr.sequencial_titulo_receber"),
        QStringLiteral("   and nf.sequencial_pedido = rel.sequencial_pedido"),
        QStringLiteral("   and cl.codigo_cliente = tr.codigo_cliente"),
    };
}

QStringList SqlVerificaMarchant()
{
    return {
        QStringLiteral("select count(*) QUANTIDADE"),
        QStringLiteral("  from ZORPA_VEN.PEDIDO p, ZORPA_FIN.REPRESENTANTE r"),
        QStringLiteral(" where p.sequencial_romaneio = :SEQUENCIAL_ROMANEIO"),
        QStringLiteral("   and r.codigo_representante = p.codigo_representante"),
        QStringLiteral("   and r.tipo_comissao = 3"),
    };
}

QStringList SqlNotaFiscal()
{
    return {
        QStringLiteral("select nf.sequencial_nota_saida, nf.nota_saida, nf.data_emissao, nf.sequencial_romaneio"),
        QStringLiteral("  from ZORPA_MAT.NOTA_SAIDA nf"),
        QStringLiteral(" where nf.sequencial_romaneio = :romaneio"),
        QStringLiteral(" order by nf.nota_saida"),
    };
}

QStringList SqlImpressaoBoleto()
{
    return {
        QStringLiteral("select distinct :numero_primeiro_boleto numero_primeiro_boleto, tr.SEQUENCIAL_TITULO_RECEBER,"),
        QStringLiteral("       tr.DATA_EMISSAO, tr.NUMERO_TITULO,"),
        QStringLiteral("       decode(ec.IMPRESSAO_VENCIMENTO_FAT, 'O', tr.DATA_VENCIMENTO_ORIGINAL, tr.DATA_VENCIMENTO) DATA_VENCIMENTO,"),
        QStringLiteral("       tr.VALOR, round(tr.VALOR * nvl(tr.PERCENTUAL_DESCONTO, 0) / 100.0, 2) VALOR_DESCONTO, tr.DATA_DESCONTO,"),
        QStringLiteral("       tr.MORA_DIARIA,"),
        QStringLiteral("       decode(cl.UTILIZA_MORA_DIARIA, 1, cl.PERCENTUAL_MORA, ec.PERCENTUAL_MORA) / 100.0 MORA,"),
        QStringLiteral("       emp.CNPJ, cl.RAZAO_SOCIAL, cl.CGC CNPJ_CLIENTE, cl.RAZAO_SOCIAL || ', ' || cl.CGC NOME_CGC_CLIENTE,"),
        QStringLiteral("       nvl(cl.ENDERECO_COBRANCA, cl.ENDERECO) || ' ' || nvl(cl.NUMERO_COBRANCA, cl.NUMERO) ENDERECO,"),
        QStringLiteral("       nvl(cl.BAIRRO_COBRANCA, cl.BAIRRO) BAIRRO, nvl(cl.CEP_COBRANCA, cl.CEP) CEP,"),
        QStringLiteral("       nvl(cl.CIDADE_COBRANCA, cl.CIDADE) CIDADE, nvl(cl.UF_COBRANCA, cl.UF) UF,"),
        QStringLiteral("       cl.CODIGO_CLIENTE, cl.CODIGO_REPRESENTANTE,"),
        QStringLiteral("       cl.CODIGO_CLIENTE || '/' || cl.CODIGO_REPRESENTANTE CODIGO_CLIENTE_REPRESENTANTE,"),
        QStringLiteral("       ec.VALOR_MINIMO_BOLETO, ec.TAXA_ADICIONAL, ' ' observacao_especie"),
        QStringLiteral("  from ZORPA_FIN.TITULO_RECEBER tr, ZORPA_FIN.RELACIONAMENTO_TITULO_RECEBER rel, ZORPA_MAT.NOTA_SAIDA ns,"),
        QStringLiteral("       ZORPA_FIN.ESPECIE_COBRANCA ec, ZORPA_FIN.CLIENTE cl, ZORPA_FIS.EMPRESA emp"),
        QStringLiteral(" where tr.DATA_BAIXA is null"),
        QStringLiteral("   and rel.SEQUENCIAL_TITULO_RECEBER = tr.SEQUENCIAL_TITULO_RECEBER"),
        QStringLiteral("   and ns.SEQUENCIAL_NOTA_SAIDA = rel.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("   and ec.SEQUENCIAL_ESPECIE_COBRANCA = tr.SEQUENCIAL_ESPECIE_COBRANCA"),
        QStringLiteral("   and ec.TIPO = 'CO'"),
        QStringLiteral("   and (ec.CODIGO_BANCO = :banco or :banco = 0)"),
        QStringLiteral("   and cl.CODIGO_CLIENTE = tr.CODIGO_CLIENTE"),
        QStringLiteral("   and emp.CODIGO_EMPRESA = tr.CODIGO_EMPRESA"),
        QStringLiteral(" order by tr.NUMERO_TITULO"),
    };
}

namespace {
void chave(db::Database& base, int numero, const QList<int>& valores)
{
    db::Query q(base);
    q.SQL().Add(QStringLiteral("DELETE FROM ZORPA.CLAUSULA_IN WHERE CHAVE = :chave"));
    q.ParamByName(QStringLiteral("chave")).setAsInteger(numero);
    q.ExecSQL();
    q.SQL().Clear();
    q.SQL().Add(QStringLiteral("INSERT INTO ZORPA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:chave, :numero)"));
    for (int v : valores) {
        q.ParamByName(QStringLiteral("chave")).setAsInteger(numero);
        q.ParamByName(QStringLiteral("numero")).setAsFloat(v);
        q.ExecSQL();
    }
}
}  // namespace

void PreparaNotaFaturada(TF_Nota_Faturada& form, int romaneio, const QList<int>& notas, const QList<int>& titulos)
{
    db::Database& base = form.Q_Nota_Fiscal.database();
    chave(base, 0, notas);
    chave(base, 2, titulos);
    form.vSqlDuplicata = SqlDuplicata().join(QStringLiteral("\r\n"));
    form.Q_Duplicata_Alternativa.SQL().setLines(SqlDuplicataAlternativa());
    form.Q_VerificaMarchant.SQL().setLines(SqlVerificaMarchant());
    form.Q_Nota_Fiscal.Close();
    form.Q_Nota_Fiscal.SQL().setLines(SqlNotaFiscal());
    form.Q_Nota_Fiscal.ParamByName(QStringLiteral("romaneio")).setAsFloat(romaneio);
    form.Q_Nota_Fiscal.Open();
    form.Extenso1.Unidades = {};
}

void PreparaBoletos(TF_Nota_Faturada_Detalhe_Impressao& form, double primeiroBoleto, int banco)
{
    form.Q_Impressao_Boleto.Close();
    form.Q_Impressao_Boleto.SQL().setLines(SqlImpressaoBoleto());
    form.Q_Impressao_Boleto.ParamByName(QStringLiteral("numero_primeiro_boleto")).setAsFloat(primeiroBoleto);
    form.Q_Impressao_Boleto.ParamByName(QStringLiteral("banco")).setAsFloat(banco);
}

}  // namespace receber
