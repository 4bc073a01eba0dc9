/*
 * Prints duplicates from the host form's queries in two ways: as one raw text file holding a
 * record per title, or as one positioned report per title. In both, the amount is first put into
 * the form's Extenso1, read back as words and cut to the layout's line widths. The keys to print
 * must already be in the CLAUSULA_IN table: invoices under key 0 for the text file, titles under
 * key 2 for the reports. The text file marks its titles together after the whole file was handed
 * over, while the reports mark each title as soon as its own report is closed.
 */
#include "finance/receivables/Duplicatas.h"

#include "finance/receivables/Textos.h"
#include "rtl/DateTime.h"
#include "rtl/Encoding.h"
#include "rtl/Format.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace receber {

namespace {

// ESC with SI (15) heads each record; ESC with DC2 (18) goes out once, after the last record.
const QString kEscSi = QString(QChar(27)) + QChar(15);
const QString kEscDc2 = QString(QChar(27)) + QChar(18);

QString texto(db::Query& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }

// Moves one title from 'G' to 'I'. The state is part of the condition, so a title in another state
// keeps it and the update simply touches no row. No commit is issued here; that is left to the
// surrounding transaction.
void marcaImpressa(db::Database& base, double titulo)
{
    db::Query q(base);
    q.SQL().Add(u"UPDATE ZORPA_fin.titulo_receber tr"_s);
    q.SQL().Add(u"set tr.situacao_duplicata = 'I'"_s);
    q.SQL().Add(u"where tr.sequencial_titulo_receber = :p_sequencial_titulo_receber"_s);
    q.SQL().Add(u"and tr.situacao_duplicata = 'G'"_s);
    q.ParamByName(u"p_sequencial_titulo_receber"_s).setAsFloat(titulo);
    q.ExecSQL();
}

// Reopens the duplicate query from the statement text held in vSqlDuplicata. The text gets an
// "and" condition and an "order by" appended, so it must already have a where clause and must not
// end in an ordering of its own.
void abreDuplicatas(TF_Nota_Faturada& f)
{
    db::Query& q = f.Q_Impressao_Duplicata;
    q.Close();
    q.SQL().Clear();
    q.SQL().setText(f.vSqlDuplicata);
    q.SQL().Add(u"and nf.sequencial_nota_saida in ( SELECT NUMERO FROM ZORPA.CLAUSULA_IN WHERE CHAVE = 0) "_s);
    q.SQL().Add(u"order by nf.nota_saida"_s);
    q.Open();
}

}  // namespace

// Builds the record by line count, so a line added or dropped here shifts the rest of this form
// and the forms after it. Within a line, fields are placed by fixed runs of blanks, not by
// absolute column: a longer value pushes what follows it to the right.
QStringList RegistroDuplicataTexto(const DadosDuplicataTexto& d)
{
    QStringList l;
    l << kEscSi << QString() << QString() << QString() << QString();
    l << Brancos(90) + d.dataEmissao;
    l << QString() << QString() << QString();
    // The invoice number is padded with zeros to six digits: 1234 prints as 001234.
    l << Brancos(38) + rtl::FormatFloat(u"000000"_s, d.notaSaida) + Brancos(17)
             + rtl::FormatFloat(u"###,###,##0.00"_s, d.valor) + Brancos(17) + d.numeroTitulo + Brancos(9)
             + d.dataVencimento;
    for (int i = 11; i <= 16; ++i) l << QString();
    l << Brancos(47) + d.razaoSocial;
    l << Brancos(47) + d.endereco;
    l << Brancos(47) + TiraBrancos(d.descricao) + Brancos(54) + d.uf;
    l << Brancos(47) + d.descricao + u" - "_s + d.uf + Brancos(43) + d.cep;
    l << Brancos(47) + d.endereco;
    l << Brancos(47) + d.cgc + Brancos(43) + d.inscricaoEstadual;
    l << QString();
    l << Brancos(47) + MaiusculasAZ(d.linhaExtenso1);
    l << Brancos(47) + MaiusculasAZ(d.linhaExtenso2);
    l << Brancos(47) + MaiusculasAZ(d.linhaExtenso3);
    for (int i = 27; i <= 35; ++i) l << QString();
    return l;
}

// Words past position 270 are on none of the three lines but stay in valorExtenso.
LinhasExtenso ExtensoDuplicataTexto(const QString& extenso)
{
    return {extenso, Fatia(extenso, 1, 90), Fatia(extenso, 91, 180), Fatia(extenso, 181, 270)};
}

LinhasExtenso ExtensoDuplicataMatricial(const QString& extenso)
{
    // The 135 stars are more than the 129 positions of the three lines, so even very short words
    // leave no line partly empty.
    const QString v = TiraBrancos(extenso + u' ' + ReplicaCaracter(u'*', 135));
    return {v, Fatia(v, 1, 43), Fatia(v, 44, 86), Fatia(v, 87, 129)};
}

// A blank answer gives an empty line, which drops the whole sentence. The answer "5,00%" gives
// "APOS VCTO COBRAR COMIS.DE PERMANEN.DE 5,00% AO MES".
QString CondicoesEspeciais(const QString& resposta)
{
    if (resposta.trimmed().isEmpty()) return {};
    // Plain replacement: the answer is text, never a format.
    QString linha = u"APOS VCTO COBRAR COMIS.DE PERMANEN.DE %S AO MES"_s;
    const qsizetype p = linha.indexOf(u"%S"_s);
    return linha.replace(p, 2, resposta);
}

// Runs in three steps: open the titles, build the records and collect the title keys, then submit
// the file and mark the titles. Nothing in the database changes during the first two steps, so an
// error while a record is built leaves each title in its old state.
void ImprimeDuplicataQuorvia(TF_Nota_Faturada** form, db::Database& Data_Base, dm::RawPrinterSink& porta)
{
    abreDuplicatas(**form);
    // No titles for the chosen invoices: the count for the current invoice's SEQUENCIAL_ROMANEIO
    // decides whether a second statement is tried. Q_Nota_Fiscal must therefore be open and on the
    // right row.
    if ((*form)->Q_Impressao_Duplicata.IsEmpty()) {
        TF_Nota_Faturada& f = **form;
        f.Q_VerificaMarchant.Close();
        f.Q_VerificaMarchant.ParamByName(u"SEQUENCIAL_ROMANEIO"_s)
            .setValue(f.Q_Nota_Fiscal.FieldByName(u"SEQUENCIAL_ROMANEIO"_s).Value());
        f.Q_VerificaMarchant.Open();
        if (f.Q_VerificaMarchant.FieldByName(u"QUANTIDADE"_s).AsFloat() > 0) {
            // The form keeps the alternative statement in vSqlDuplicata, and abreDuplicatas reads
            // it from there.
            f.vSqlDuplicata = f.Q_Duplicata_Alternativa.SQL().Text();
            abreDuplicatas(f);
        }
    }

    QStringList linhas;
    std::vector<double> titulos;
    db::Query& q = (*form)->Q_Impressao_Duplicata;
    q.First();
    while (!q.Eof()) {
        TF_Nota_Faturada& f = **form;
        // Valor has to be set before Texto is read, since the words are taken for the amount held
        // at that moment. The pieces are also copied into the form's own fields.
        f.Extenso1.Valor = q.FieldByName(u"valor"_s).AsCurrency();
        const LinhasExtenso e = ExtensoDuplicataTexto(f.Extenso1.Texto());
        f.vValorExtenso = e.valorExtenso;
        f.vLinhaExtenso1 = e.linha1;
        f.vLinhaExtenso2 = e.linha2;
        f.vLinhaExtenso3 = e.linha3;
        DadosDuplicataTexto d;
        d.dataEmissao = texto(q, "data_emissao");
        d.notaSaida = q.FieldByName(u"nota_saida"_s).AsFloat();
        d.valor = q.FieldByName(u"valor"_s).AsFloat();
        d.numeroTitulo = texto(q, "numero_titulo");
        d.dataVencimento = texto(q, "data_vencimento");
        d.razaoSocial = texto(q, "razao_social");
        d.endereco = texto(q, "endereco");
        d.descricao = texto(q, "descricao");
        d.uf = texto(q, "uf");
        d.cep = texto(q, "cep");
        d.cgc = texto(q, "cgc");
        d.inscricaoEstadual = texto(q, "inscricao_estadual");
        d.linhaExtenso1 = e.linha1;
        d.linhaExtenso2 = e.linha2;
        d.linhaExtenso3 = e.linha3;
        linhas << RegistroDuplicataTexto(d);
        // Keys are only collected here; the marking needs them after the dataset has been read to
        // its end.
        titulos.push_back(q.FieldByName(u"sequencial_titulo_receber"_s).AsFloat());
        q.Next();
    }
    // Added after the loop, so it closes the whole file and not each record. Without titles it is
    // the only line.
    linhas << kEscDc2;
    // The titles are marked only once the printer took the whole file.
    porta.submit(rtl::toCp1252Lines(linhas), u"Dup.txt"_s);
    for (double titulo : titulos) marcaImpressa(Data_Base, titulo);
}

// Only titles still unpaid (no data_baixa) are taken. Kind of charge, representative, bank and
// invoice are outer joins, so a title lacking them still prints; the customer is required. The cfg
// table has no join condition and is expected to hold one row. Each part of praca_pagamento brings
// its own separator and vanishes when null: address "RUA A 10", city "X" and state "SP" without a
// postal code give "RUA A 10 - X-SP".
QStringList SqlTitulosDrumela()
{
    return {
        u"select titulo.sequencial_titulo_receber, titulo.numero_titulo, titulo.data_emissao, titulo.valor,"_s,
        u"       titulo.desconto, titulo.data_desconto, titulo.abatimento,"_s,
        u"       decode(cfg.impressao_vencimento_fat, 'O', titulo.data_vencimento_original, titulo.data_vencimento) data_vencimento,"_s,
        u"       especie.descricao descricao_especie_cobranca,"_s,
        u"       cliente.razao_social, cliente.endereco || ' ' || cliente.numero ENDERECO, cliente.cep, cliente.cgc,"_s,
        u"       cliente.tipo_pessoa, cliente.inscricao_estadual, cliente.cidade descricao, cliente.uf,"_s,
        u"       decode(cliente.endereco_cobranca, null, null, cliente.endereco_cobranca || ' ' || cliente.numero_cobranca)"_s,
        u"       || decode(cliente.cep_cobranca, null, null, ' - CEP.' || cliente.cep_cobranca)"_s,
        u"       || decode(cliente.cidade_cobranca, null, null, ' - ' || cliente.cidade_cobranca)"_s,
        u"       || decode(cliente.uf_cobranca, null, null, '-' || cliente.uf_cobranca) praca_pagamento,"_s,
        u"       nvl(cliente.bairro_cobranca, nvl(cliente.bairro, ' - ')) bairro_cobranca,"_s,
        u"       decode(rep.codigo_representante, null, null, rep.codigo_representante || ' - ' || rep.nome) representante,"_s,
        u"       decode(especie.codigo_banco, null, null, especie.codigo_banco || ' - ' || banco.nome) banco,"_s,
        u"       to_char(ns.data_saida, 'DD') nota_dia_saida"_s,
        u"  from ZORPA_fin.titulo_receber titulo, ZORPA_fin.cliente cliente, ZORPA_fin.especie_cobranca especie,"_s,
        u"       ZORPA_fin.representante rep, ZORPA_fin.banco banco, ZORPA.config_zorpa cfg,"_s,
        u"       ZORPA_fin.relacionamento_titulo_receber rel, ZORPA_mat.nota_saida ns"_s,
        u" where titulo.data_baixa is null"_s,
        u"   and cliente.codigo_cliente = titulo.codigo_cliente"_s,
        u"   and especie.sequencial_especie_cobranca (+) = titulo.sequencial_especie_cobranca"_s,
        u"   and rep.codigo_representante (+) = cliente.codigo_representante"_s,
        u"   and banco.codigo_banco (+) = especie.codigo_banco"_s,
        u"   and rel.sequencial_titulo_receber (+) = titulo.sequencial_titulo_receber"_s,
        u"   and ns.sequencial_nota_saida (+) = rel.sequencial_nota_saida"_s,
        u"   and titulo.sequencial_titulo_receber in ( select numero from ZORPA.clausula_in where chave = 2 )"_s,
        u" order by titulo.sequencial_titulo_receber"_s,
    };
}

namespace {

struct Propriedade {
    QString inscricaoProdutor, endereco, cidade, cep, uf;
};

// Runs the caller's prepared query for one title; it is closed first so that the new parameter
// takes effect on opening. A title without a rural property gives empty fields, which
// ouDaPropriedade then replaces one by one. With several rows, the first one counts.
Propriedade lePropriedade(db::Query& q, double titulo)
{
    q.Close();
    q.ParamByName(u"p_sequencial_titulo_receber"_s).setAsFloat(titulo);
    q.Open();
    if (q.IsEmpty()) return {};
    return {texto(q, "inscricao_produtor"), texto(q, "endereco"), texto(q, "cidade"), texto(q, "cep"), texto(q, "uf")};
}

// The text appears only if both conditions hold: the title has an instruction whose
// campo_modificacao is 'A', and a related order has an item with a contractual discount above
// zero. The query returns a constant, since just the existence of a row matters.
QString textoAcordo(db::Database& base, double titulo)
{
    db::Query q(base);
    q.SQL().Add(u"select 1 from ZORPA_fin.instrucao_titulo it, ZORPA_fin.instrucao_cobranca ic"_s);
    q.SQL().Add(u" where it.sequencial_titulo_receber = :titulo"_s);
    q.SQL().Add(u"   and ic.codigo_instrucao = it.codigo_instrucao and ic.campo_modificacao = 'A'"_s);
    q.SQL().Add(u"   and exists (select 1 from ZORPA_fin.relacionamento_titulo_receber rel, ZORPA_ven.item_pedido ip"_s);
    q.SQL().Add(u"                where rel.sequencial_titulo_receber = it.sequencial_titulo_receber"_s);
    q.SQL().Add(u"                  and ip.sequencial_pedido = rel.sequencial_pedido and ip.desconto_contratual > 0)"_s);
    q.ParamByName(u"titulo"_s).setAsFloat(titulo);
    q.Open();
    return q.IsEmpty() ? QString() : u"REF. ACORDO COMERCIAL"_s;
}

// A report left open by an error is dropped, not printed, so the next job
// can open it again.
struct FechaSemImprimir {
    dm::TRDprint& r;
    ~FechaSemImprimir()
    {
        // On the normal path Fechar has already run, so there is nothing left to do.
        if (!r.Aberto()) return;
        // The handler is taken off before closing, so this Fechar delivers no pages, and it is put
        // back afterwards because the same report object serves the next title. It is cleared
        // explicitly since a moved-from value need not be empty.
        auto entrega = std::move(r.OnFechar);
        r.OnFechar = nullptr;
        r.Fechar();
        r.OnFechar = std::move(entrega);
    }
};

// Decided field by field, so one address can mix both sources: a property with a city but no
// postal code prints its own city and the customer's postal code.
QString ouDaPropriedade(const QString& daPropriedade, const QString& doTitulo)
{
    return daPropriedade.isEmpty() ? doTitulo : daPropriedade;
}

}  // namespace

// Asks for the special conditions once per form, then prints one report per title. Each report is
// opened, filled completely, and only then offered for set-up. Cancelling one title's set-up skips
// that title alone; the loop goes on with the next.
void ImprimeDuplicataDrumela(TF_Nota_Faturada** form, db::Database& Data_Base)
{
    // The flag makes later runs on the same form reuse the first answer without asking again.
    if (!(*form)->bCondicoesEspeciais) {
        QString resposta = u"5,00%"_s;
        // A cancelled box may have changed resposta, so the default is restored. Without an input
        // box the default stands. A confirmed blank answer is kept and leads to an empty
        // conditions line.
        if ((*form)->InputBox && !(*form)->InputBox(u"Condições Especiais"_s, QString(), resposta))
            resposta = u"5,00%"_s;
        (*form)->vCondicoesEspeciais = CondicoesEspeciais(resposta);
        (*form)->bCondicoesEspeciais = true;
    }

    db::Query& q = (*form)->Q_Impressao_Duplicata;
    q.Close();
    q.SQL().Clear();
    q.SQL().AddStrings(SqlTitulosDrumela());
    q.Open();
    q.First();
    db::Query& obs = (*form)->Q_Titulo_Observacao;
    obs.Close();
    obs.SQL().Clear();
    obs.SQL().Add(u"select id_titulo_receber_observacao, sequencial_titulo_receber, observacao1, observacao2,"_s);
    obs.SQL().Add(u"       observacao3, observacao4"_s);
    obs.SQL().Add(u"  from ZORPA_fin.titulo_receber_observacao"_s);
    obs.SQL().Add(u" where sequencial_titulo_receber = :sequencial_titulo_receber"_s);
    obs.SQL().Add(u" order by id_titulo_receber_observacao"_s);
    // Statement and parameter name are set up once; lePropriedade only changes the value for each
    // title.
    db::Query propriedade(Data_Base);
    propriedade.SQL().Add(u"select pr.inscricao_produtor, pr.endereco, pr.cidade, pr.cep, pr.uf"_s);
    propriedade.SQL().Add(u"  from ZORPA_fin.relacionamento_titulo_receber rel, ZORPA_fin.venda_pdv v, ZORPA_coop.propriedade_rural pr"_s);
    propriedade.SQL().Add(u" where rel.sequencial_titulo_receber = :p_sequencial_titulo_receber"_s);
    propriedade.SQL().Add(u"   and v.sequencial_venda_pdv = rel.sequencial_venda_pdv"_s);
    propriedade.SQL().Add(u"   and pr.id_propriedade_rural = v.id_propriedade_rural"_s);

    while (!q.Eof()) {
        TF_Nota_Faturada& f = **form;
        dm::TRDprint& r = f.RDPrintDup;
        const double titulo = q.FieldByName(u"sequencial_titulo_receber"_s).AsFloat();
        r.Abrir();
        // The report opened here is closed on every way out.
        FechaSemImprimir guarda{r};
        {
            const QString acordo = textoAcordo(Data_Base, titulo);
            const Propriedade p = lePropriedade(propriedade, titulo);

            const rtl::TDateTime emissao = q.FieldByName(u"data_emissao"_s).AsDateTime();
            const rtl::DateParts partes = rtl::DecodeDateTime(emissao);
            const int ano = partes.year, mes = partes.month, dia = partes.day;
            const QString mesNome = MaiusculasAZ(NomeMes(mes));
            // Day and year are zero-padded to two and four digits, as in "05 DE MAIO DE 2024".
            r.Imp(7, 56, u"%1 DE %2 DE %3"_s.arg(dia, 2, 10, QChar(u'0')).arg(mesNome).arg(ano, 4, 10, QChar(u'0')));
            r.Imp(9, 7, mesNome);
            r.Imp(9, 22, QString::number(ano));
            const QString numero = texto(q, "numero_titulo");
            r.ImpF(11, 29, numero, dm::comp17);
            r.Imp(11, 38, u"R$"_s);
            r.Imp(11, 41, AlinhaDireita(rtl::FormatFloat(u",0.00"_s, q.FieldByName(u"valor"_s).AsFloat()), 10));
            r.ImpF(11, 53, numero, dm::comp17);
            // A title due at its issue date prints "C/Apresen." in place of the date. The
            // comparison is on the full date-time value, so a differing time of day counts as a
            // different date.
            const bool aApresentacao = q.FieldByName(u"data_vencimento"_s).AsDateTime() == emissao;
            r.ImpF(11, 62, aApresentacao ? u"C/Apresen."_s : texto(q, "data_vencimento"), dm::comp12);
            const double abatimento = q.FieldByName(u"abatimento"_s).AsFloat();
            const double desconto = q.FieldByName(u"desconto"_s).AsFloat();
            // A rebate takes precedence: the discount and its date print only when there is no
            // positive rebate. The commercial agreement text belongs to the rebate line and is not
            // printed without one.
            if (abatimento > 0)
                r.ImpF(13, 36, u"R$ "_s + texto(q, "abatimento") + u' ' + acordo, dm::comp17);
            else if (desconto > 0) {
                r.Imp(13, 38, texto(q, "desconto"));
                r.Imp(13, 60, texto(q, "data_desconto"));
            }
            r.ImpF(14, 38, f.vCondicoesEspeciais, dm::comp17);
            r.Imp(15, 39, texto(q, "razao_social"));
            r.Imp(16, 39, ouDaPropriedade(p.endereco, texto(q, "ENDERECO")));
            r.Imp(17, 39, ouDaPropriedade(p.cidade, texto(q, "descricao")));
            r.ImpF(17, 66, ouDaPropriedade(p.cep, texto(q, "cep")), dm::comp17);
            r.ImpF(17, 77, ouDaPropriedade(p.uf, texto(q, "uf")) + u' ', dm::comp17);
            r.ImpF(18, 39, Fatia(texto(q, "praca_pagamento"), 1, 70), dm::comp17);
            r.ImpF(19, 39, Fatia(texto(q, "bairro_cobranca"), 1, 50), dm::comp17);
            const QString cgc = texto(q, "cgc");
            // 'J' selects the CNPJ mask; any other value, including an empty one, gets the CPF
            // mask.
            r.ImpF(20, 39, texto(q, "tipo_pessoa") == QLatin1String("J") ? MascaraCNPJ(cgc) : MascaraCPF(cgc), dm::comp17);
            r.ImpF(20, 66, ouDaPropriedade(p.inscricaoProdutor, texto(q, "inscricao_estadual")), dm::comp17);

            f.Extenso1.Valor = q.FieldByName(u"valor"_s).AsCurrency();
            const LinhasExtenso e = ExtensoDuplicataMatricial(f.Extenso1.Texto());
            f.vValorExtenso = e.valorExtenso;
            f.vLinhaExtenso1 = e.linha1;
            f.vLinhaExtenso2 = e.linha2;
            f.vLinhaExtenso3 = e.linha3;
            r.Imp(22, 38, MaiusculasAZ(RemoveAcentos(f.vLinhaExtenso1)));
            r.Imp(23, 38, MaiusculasAZ(RemoveAcentos(f.vLinhaExtenso2)));
            r.Imp(24, 38, MaiusculasAZ(RemoveAcentos(f.vLinhaExtenso3)));
            const QString diaSaida = texto(q, "nota_dia_saida");
            // A title without an invoice has no exit day, because that join is an outer one;
            // nothing is printed for it.
            if (!diaSaida.trimmed().isEmpty()) r.Imp(31, 29, diaSaida);
            r.Imp(32, 29, texto(q, "descricao_especie_cobranca"));
            // The label takes 16 of the 52 characters, leaving 36 for the representative's code
            // and name.
            r.Imp(33, 29, Fatia(u"REPRESENTANTE.: "_s + texto(q, "representante"), 1, 52));

            obs.Close();
            obs.ParamByName(u"sequencial_titulo_receber"_s).setAsFloat(titulo);
            obs.Open();
            int linha = 13;
            for (obs.First(); !obs.Eof(); obs.Next(), ++linha) {
                r.Imp(linha, 2, texto(obs, "observacao1"));
                r.Imp(linha, 5, texto(obs, "observacao2"));
                r.Imp(linha, 13, texto(obs, "observacao3"));
                r.Imp(linha, 17, AlinhaDireita(rtl::FormatFloat(u"0.00"_s, obs.FieldByName(u"observacao4"_s).AsFloat()), 10));
            }

            // Marked only when the set-up was confirmed and the pages reached
            // the printer.
            if (r.Setup()) {
                r.Fechar();
                marcaImpressa(Data_Base, titulo);
            }
        }
        q.Next();
    }
}

}  // namespace receber
