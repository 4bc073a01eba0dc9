#include "finance/paymentfiles/U_Remessa.h"

#include "finance/paymentfiles/FieldFormat.h"
#include "finance/paymentfiles/RegrasLeiaute.h"
#include "finance/paymentfiles/U_Relatorio_Log_Remessa_Pagfor.h"
#include "finance/paymentfiles/U_Valida_Arquivo_Remessa.h"
#include "db/Query.h"
#include "rtl/Decimal.h"
#include "rtl/Encoding.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"
#include "vcl/Application.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace pagfor {

SistemaArquivos& ContextoRemessa::disco()
{
    if (!arquivos) arquivos = sistemaArquivosLocal();
    return *arquivos;
}

namespace {

class AvisosAplicacao : public Avisos {
public:
    explicit AvisosAplicacao(vcl::Application& app) : app_(app) {}
    void mostra(const QString& texto, Tipo tipo) override
    {
        app_.MessageDlg(texto, tipo == Tipo::Erro ? vcl::mtError : tipo == Tipo::Aviso ? vcl::mtWarning : vcl::mtInformation,
                        vcl::mbOK);
    }

private:
    vcl::Application& app_;
};

}  // namespace

Avisos& ContextoRemessa::avisos()
{
    if (!mensagens) mensagens = std::make_shared<AvisosAplicacao>(aplicacao);
    return *mensagens;
}

EstadoRemessa& Estado()
{
    static EstadoRemessa estado;
    return estado;
}

void GravaLogRemessa(ContextoRemessa& ctx, const rtl::Variant& tituloPagar, const rtl::Variant& fornecedor,
                     const QString& mensagem)
{
    db::Query q(ctx.sessao, ctx.nomeBanco);
    q.SQL().setLines({
        u"Begin "_s,
        u"INSERT INTO ZORPA_FIN.LOG_REMESSA_PAGFOR(SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, OBSERVACAO) "_s,
        u" VALUES (:SEQUENCIAL, :CODIGO, :MENSAGEM); "_s,
        u" COMMIT; "_s,
        u"End; "_s,
    });
    q.ParamByName(u"SEQUENCIAL"_s).setValue(tituloPagar);
    q.ParamByName(u"CODIGO"_s).setValue(fornecedor);
    q.ParamByName(u"MENSAGEM"_s).setAsString(mensagem);
    q.ExecSQL();
}

namespace {

const QString kModalidade = u"MODALIDADE_PAGAMENTO"_s;

// A bank code read as a number; anything that is no number is no bank.
int numeroOuZero(const QString& texto)
{
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

// Keeps a file that was not registered away from the name a transfer agent
// picks up: as "<name>.ERR" (an older rejected file of that name is replaced).
class GuardaRejeitado {
public:
    GuardaRejeitado(SistemaArquivos& disco, QString temporario, QString nome)
        : disco_(disco), temporario_(std::move(temporario)), nome_(std::move(nome)) {}
    ~GuardaRejeitado()
    {
        if (publicado) return;
        const QString rejeitado = nome_ + u".ERR"_s;
        try {
            if (disco_.existe(rejeitado)) disco_.remove(rejeitado);
            if (!disco_.renomeia(temporario_, rejeitado)) disco_.remove(temporario_);
        } catch (...) {
        }
    }
    bool publicado = false;
    // Nothing of the run is left: no rejected file either.
    void descarta()
    {
        publicado = true;
        try {
            disco_.remove(temporario_);
        } catch (...) {
        }
    }

private:
    SistemaArquivos& disco_;
    QString temporario_;
    QString nome_;
};

}  // namespace

EscritorRemessa::EscritorRemessa(ContextoRemessa& ctx, TF_Enviar_Pagamento_Banco** janela,
                                 TF_Enviar_Pagamento_Banco_Senha* senha, PoliticaRemessa politica)
    : ctx_(ctx), politica_(std::move(politica)), janela_(janela), senha_(senha)
{
}

EscritorRemessa::~EscritorRemessa() = default;

db::Query& EscritorRemessa::itens() const { return janela().Q_Arquivo; }

// The fields stay the same objects while the items are open: each is
// looked up by name once per opening. The names are mostly literals, so
// the text's address finds them; the same address and length is the same
// name, as the kept copy holds that text unchanged.
const db::Field& EscritorRemessa::campoItem(const QString& campo) const
{
    const QChar* texto = campo.constData();
    const qsizetype tamanho = campo.size();
    size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(texto)) * 0x9E3779B97F4A7C15ull) >> 56) % kCamposItem;
    for (size_t tentativas = 0; tentativas < kCamposItem; ++tentativas, i = (i + 1) % kCamposItem) {
        CampoItem& e = camposItem_[i];
        if (!e.campo) {
            db::Field& f = itens().FieldByName(campo);
            // Three quarters full at most, so a probe always ends.
            if (qtdeCamposItem_ < kCamposItem * 3 / 4) {
                e = {texto, tamanho, campo, &f};
                ++qtdeCamposItem_;
            }
            return f;
        }
        if (e.texto == texto && e.tamanho == tamanho) return *e.campo;
    }
    return itens().FieldByName(campo);
}

void EscritorRemessa::esqueceCamposItem()
{
    if (qtdeCamposItem_ == 0) return;
    for (CampoItem& e : camposItem_) e = {};
    qtdeCamposItem_ = 0;
}

QString EscritorRemessa::item(const QString& campo) const { return campoItem(campo).AsString(); }
rtl::Currency EscritorRemessa::itemValor(const QString& campo) const { return campoItem(campo).AsCurrency(); }
rtl::TDateTime EscritorRemessa::itemData(const QString& campo) const
{
    const db::Field& f = campoItem(campo);
    return f.IsNull() ? 0 : f.AsDateTime();
}
rtl::Variant EscritorRemessa::itemVariante(const QString& campo) const { return campoItem(campo).Value(); }

QString EscritorRemessa::pagamento(const QString& campo) const
{
    return janela().Q_Pagamento.FieldByName(campo).AsString();
}

QString EscritorRemessa::parametro(const QString& campo) const
{
    db::Query& q = janela().Q_Parametro;
    return q.Active() && !q.IsEmpty() ? q.FieldByName(campo).AsString() : QString();
}

rtl::TDateTime EscritorRemessa::dataPagamento() const
{
    return janela().Q_Pagamento.FieldByName(u"DATA_PAGAMENTO"_s).AsDateTime();
}

bool EscritorRemessa::emBranco(const QString& texto) { return rtl::Trim(texto).isEmpty(); }

void EscritorRemessa::abreItens(const QStringList& linhasExtras, const std::function<void(db::Query&)>& parametros)
{
    db::Query& q = itens();
    esqueceCamposItem();
    camposLeiaute_.reset();
    liquidados_.reset();
    q.Close();
    q.SQL().BeginUpdate();
    q.SQL().setText(janela().SQL_Arquivo);
    q.SQL().AddStrings(linhasExtras);
    q.SQL().EndUpdate();
    if (db::Param* p = q.Params().FindParam(u"SEQUENCIAL_PAGAMENTO"_s))
        p->setValue(janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).Value());
    if (db::Param* p = q.Params().FindParam(u"DATA_PAGAMENTO"_s)) p->setAsDate(dataPagamento());
    if (parametros) parametros(q);
    q.Open();
}

void EscritorRemessa::logItem(const QString& mensagem)
{
    itemRecusado_ = true;
    GravaLogRemessa(ctx_, itemVariante(u"SEQUENCIAL_TITULO_PAGAR"_s),
                    itemVariante(u"CODIGO_FORNECEDOR"_s), mensagem);
}

void EscritorRemessa::checaFinalidadeDoc()
{
    if (emBranco(item(u"FINALIDADE_DOC"_s)))
        logItem(u"Finalidade DOC (tipo de serviço) não preenchida!"_s);
}

void EscritorRemessa::recusaModalidade()
{
    logItem(u"Modalidade de pagamento "_s + item(kModalidade) +
            u" não é aceita pelo leiaute CNAB 240 deste banco!"_s);
}

void EscritorRemessa::checaValoresNaoNegativos(std::initializer_list<rtl::Currency> valores)
{
    for (const rtl::Currency& v : valores)
        if (v < rtl::Currency()) {
            logItem(u"Valor negativo não pode ser enviado no arquivo de remessa!"_s);
            return;
        }
}

void EscritorRemessa::checaReceitaBruta18()
{
    if (rtl::Trim(item(kModalidade)) == u"18" && itemValor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_s) == rtl::Currency())
        logItem(u"O campo \"Receita Bruta Acumulada\" não pode ser zero, para títulos com modalidade pagamento 18!"_s);
}

void EscritorRemessa::recusaCodigoBarras()
{
    logItem(u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s);
}

void EscritorRemessa::checaCamposDoLeiaute()
{
    const bool semData = janela().Q_Pagamento.FieldByName(u"DATA_PAGAMENTO"_s).IsNull();
    if (!camposLeiaute_) camposLeiaute_.emplace(itens(), politica_.camposNumericos);
    for (const QString& mensagem : camposLeiaute_->recusas(semData)) logItem(mensagem);
}

AjustesTitulo EscritorRemessa::ajustesDespesasOuMulta(DescontoDiario regraDiario) const
{
    AjustesTitulo a;
    if (item(u"TIPO"_s) != u"D") return a;
    const rtl::Currency zero;
    const rtl::Currency multa = itemValor(u"MULTA"_s);
    const rtl::Currency mora = itemValor(u"VALOR_MORA"_s);
    a.despesas = itemValor(u"DESPESAS"_s);
    if (itemValor(u"DIAS_ATRASO"_s) > zero) {
        if (a.despesas != zero) {
            if (multa > zero) a.juros = multa;
            else if (itemValor(u"MORA_DIARIA"_s) > zero) a.juros = mora;
        } else {
            a.despesas = multa;
            a.juros = mora;
        }
    }

    const rtl::TDateTime pagamento = rtl::DateOf(dataPagamento());
    const rtl::Currency bruto = itemValor(u"VALOR_BRUTO"_s);
    const rtl::Currency desconto = itemValor(u"DESCONTO"_s);
    const rtl::Currency descontoData =
        item(u"TIPO_DESCONTO"_s) == u"P" ? (rtl::Decimal(bruto) * rtl::Decimal(desconto)).divided(100, 2).toCurrency() : desconto;
    const bool dataDescontoVale = rtl::DateOf(itemData(u"DATA_DESCONTO1"_s)) >= pagamento;
    const rtl::TDateTime vencimento = rtl::DateOf(itemData(u"DATA_VENCIMENTO_ORIGINAL"_s));
    const rtl::Currency diario = itemValor(u"DESCONTO_DIARIO"_s);
    const rtl::Currency descontoDiario = diario * int64_t(vencimento - hoje());

    const rtl::Currency abatimento = itemValor(u"ABATIMENTO"_s);
    if (abatimento > zero) {
        a.abatimento = abatimento;
        if (dataDescontoVale && desconto > zero) a.desconto = descontoData;
        else if (vencimento >= pagamento && diario > zero) a.desconto = descontoDiario;
    } else {
        if (dataDescontoVale) a.abatimento = descontoData;
        if (vencimento >= pagamento && diario > zero && (regraDiario == DescontoDiario::AteOVencimento || hoje() < vencimento))
            a.desconto = descontoDiario;
    }
    return a;
}

// ---------------------------------------------------------------- checks

namespace {

// A title key as the database compares it with the whole-number column:
// false for what is no whole number (text, fractions), which keeps the
// one-title statement.
bool chaveInteira(const rtl::Variant& v, int64_t& chave)
{
    if (v.isOrdinal()) {
        chave = v.toInt64();
        return true;
    }
    if (v.isFloat()) {
        const double d = v.toDouble();
        if (d >= -9.0e15 && d <= 9.0e15 && d == double(int64_t(d))) {
            chave = int64_t(d);
            return true;
        }
    }
    return false;
}

}  // namespace

// The titles of the payment's items are read once, in one statement, on
// the first title check; each item then looks its key up. A key that
// statement did not see (no whole number, or an item the host's list holds
// from elsewhere) is asked on its own, so every item has the answer of the
// one-title statement, and the log row the same values.
void EscritorRemessa::carregaLiquidados()
{
    liquidados_.emplace();
    db::Query c(ctx_.sessao, ctx_.nomeBanco);
    c.SQL().setLines({
        u"SELECT "_s + politica_.tagPrograma +
            u" t.sequencial_titulo_pagar, t.codigo_fornecedor, t.data_baixa from zorpa_fin.Titulo_Pagar t "_s,
        u"  where t.sequencial_titulo_pagar in (select i.sequencial_titulo_pagar "_s,
        u"                                        from zorpa_fin.item_pagamento_eletronico i "_s,
        u"                                       where i.sequencial_pagamento = :sequencial_pagamento)"_s,
    });
    c.ParamByName(u"sequencial_pagamento"_s)
        .setValue(janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).Value());
    c.Open();
    const db::Field& sequencial = c.Fields(0);
    const db::Field& fornecedor = c.Fields(1);
    const db::Field& baixa = c.Fields(2);
    for (c.First(); !c.Eof(); c.Next()) {
        int64_t chave = 0;
        const rtl::Variant titulo = sequencial.Value();
        if (!chaveInteira(titulo, chave)) continue;
        liquidados_->chaves.push_back(chave);
        if (!baixa.IsNull() && !liquidados_->liquidados.contains(chave))
            liquidados_->liquidados.insert(chave, {titulo, fornecedor.Value()});
    }
    std::sort(liquidados_->chaves.begin(), liquidados_->chaves.end());
}

void EscritorRemessa::checaTituloLiquidado()
{
    if (item(u"TIPO"_s) != u"D") return;
    const rtl::Variant titulo = itemVariante(u"SEQUENCIAL_TITULO_PAGAR"_s);
    if (titulo.isNullOrEmpty()) return;   // no title row has a null key
    int64_t chave = 0;
    if (chaveInteira(titulo, chave)) {
        if (!liquidados_) carregaLiquidados();
        if (std::binary_search(liquidados_->chaves.begin(), liquidados_->chaves.end(), chave)) {
            const auto it = liquidados_->liquidados.constFind(chave);
            if (it != liquidados_->liquidados.cend())
                GravaLogRemessa(ctx_, it->sequencial, it->fornecedor, u"Título já está liquidado!"_s);
            return;
        }
    }
    // Asked on its own, as it stands.
    db::Query q(ctx_.sessao, ctx_.nomeBanco);
    q.SQL().setLines({
        u"SELECT "_s + politica_.tagPrograma +
            u" sequencial_titulo_pagar, codigo_fornecedor from zorpa_fin.Titulo_Pagar "_s,
        u"  where sequencial_titulo_pagar = :sequencial"_s,
        u"    and data_baixa is not null"_s,
    });
    q.ParamByName(u"sequencial"_s).setValue(titulo);
    q.Open();
    if (!q.IsEmpty())
        GravaLogRemessa(ctx_, q.FieldByName(u"sequencial_titulo_pagar"_s).Value(),
                        q.FieldByName(u"codigo_fornecedor"_s).Value(),
                        u"Título já está liquidado!"_s);
}

void EscritorRemessa::checaCnpjCpf()
{
    if (!validarCnpjCpf_ || item(u"TIPO"_s) != u"D") return;
    db::Query q(ctx_.sessao, ctx_.nomeBanco);
    q.SQL().setLines({
        u"SELECT "_s + politica_.tagPrograma + u" TIPO_PESSOA FROM ZORPA_MAT.FORNECEDOR"_s,
        u" WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"_s,
    });
    q.ParamByName(u"CODIGO_FORNECEDOR"_s).setValue(itemVariante(u"CODIGO_FORNECEDOR"_s));
    q.Open();
    const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(u"TIPO_PESSOA"_s).AsString();
    const QString documento = item(u"CGC_FORNECEDOR"_s);
    if (tipo != u"F") {
        senha().CheckCGC1->SetNumero(documento);
        if (!senha().CheckCGC1->Valid) logItem(u"CNPJ "_s + documento + u" está inválido!"_s);
    } else {
        senha().CheckCPF1->SetNumero(documento);
        if (!senha().CheckCPF1->Valid) logItem(u"CPF "_s + documento + u" está inválido!"_s);
    }
}

void EscritorRemessa::checaModalidadeEmBranco()
{
    if (emBranco(item(kModalidade))) logItem(u"Modalidade de pagamento inválida ou não preenchida!"_s);
}

void EscritorRemessa::checaBancoFornecedor()
{
    static const QStringList modalidades = {"01", "03", "05", "41", "43", "30", "31"};
    checaBancoFornecedor(modalidades);
}

void EscritorRemessa::checaBancoFornecedor(const QStringList& modalidades)
{
    if (modalidades.contains(item(kModalidade)) && emBranco(item(u"CODIGO_BANCO_FORNECEDOR"_s)))
        logItem(u"Código banco fornecedor incorreto!"_s);
}

void EscritorRemessa::exigeBancoFornecedor()
{
    if (emBranco(item(u"CODIGO_BANCO_FORNECEDOR"_s))) logItem(u"Código banco fornecedor incorreto!"_s);
}

void EscritorRemessa::exigeAgenciaConta()
{
    if (emBranco(item(u"CODIGO_AGENCIA_FORNECEDOR"_s)) || emBranco(item(u"CONTA_CORRENTE"_s)))
        logItem(u"Verifique a Agencia e a Conta corrente do favorecido!"_s);
}

bool EscritorRemessa::valorDocumentoNulo() const { return campoItem(u"VALOR_DOCUMENTO"_s).IsNull(); }

void EscritorRemessa::checaAgencia02()
{
    if (item(kModalidade) == u"02" &&
        (emBranco(item(u"CODIGO_AGENCIA_FORNECEDOR"_s)) ||
         emBranco(item(u"DIGITO_AGENCIA_FORNECEDOR"_s))))
        logItem(u"Verifique a Agencia e dígito da Agência!"_s);
}

void EscritorRemessa::checaAgenciaConta()
{
    static const QStringList modalidades = {"01", "03", "05", "41", "43"};
    checaAgenciaConta(modalidades);
}

void EscritorRemessa::checaAgenciaConta(const QStringList& modalidades)
{
    if (!modalidades.contains(item(kModalidade))) return;
    for (const QString& campo : {u"CODIGO_AGENCIA_FORNECEDOR"_s, u"DIGITO_AGENCIA_FORNECEDOR"_s,
                                 u"CONTA_CORRENTE"_s, u"DIGITO_CONTA_CORRENTE"_s}) {
        if (emBranco(item(campo))) {
            logItem(u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_s);
            return;
        }
    }
}

void EscritorRemessa::checaCodigoBarras31()
{
    checaCarteira31();
    checaLeituraCodigoBarras31();
    checaFatorVencimento31();
}

void EscritorRemessa::checaCarteira31()
{
    if (item(kModalidade) != u"31") return;
    if (numeroOuZero(item(u"CODIGO_BANCO_FORNECEDOR"_s)) == 237 && emBranco(item(u"CARTEIRA"_s)))
        logItem(u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
}

bool EscritorRemessa::checaLeituraCodigoBarras31()
{
    if (item(kModalidade) != u"31") return true;
    const QString banco = item(u"CODIGO_BANCO_FORNECEDOR"_s);
    const QString chave = item(banco != u"237" ? u"CAMPO_LIVRE"_s : u"NOSSO_NUMERO"_s);
    if (rtl::Trim(chave).size() <= 4 || emBranco(item(u"DIGITO_CODIGO_BARRA"_s)) ||
        emBranco(item(u"CODIGO_INDICE"_s))) {
        logItem(u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_s);
        return false;
    }
    return true;
}

void EscritorRemessa::checaFatorVencimento31()
{
    if (item(kModalidade) == u"31" && emBranco(item(u"FATOR_VENCIMENTO"_s)))
        logItem(u"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_s);
}

void EscritorRemessa::checaNumeroTitulo01()
{
    const QString tipoDocumento = item(u"TIPO_DOCUMENTO"_s);
    if (item(u"TIPO"_s) != u"D" || item(kModalidade) != u"01" ||
        (tipoDocumento != u"01" && tipoDocumento != u"03"))
        return;
    QString numero = item(u"NUMERO_TITULO"_s).left(10);
    numero = rtl::StringReplace(numero, u"-"_s, QString(), 0);
    numero = rtl::StringReplace(numero, u"/"_s, QString(), 0);
    int64_t n = 0;
    if (!rtl::TryStrToInt64(numero, n))
        logItem(u"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_s);
}

void EscritorRemessa::checaVersaoDensidade()
{
    if (emBranco(parametro(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_s)) ||
        emBranco(parametro(u"DENSIDADE_GRAVACAO_PAGFOR"_s)))
        logItem(u"Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão "
                               "preenchidos corretamente no Cadastro do Banco "_s +
                parametro(u"CODIGO_BANCO"_s));
}

// ---------------------------------------------------------------- the run

bool EscritorRemessa::configuracaoLigada(const QString& coluna)
{
    db::Query q(ctx_.sessao, ctx_.nomeBanco);
    q.SQL().setLines({u"SELECT "_s + coluna + u" FROM ZORPA.CONFIG_ZORPA"_s});
    q.Open();
    if (q.IsEmpty()) return false;
    // A null or a text that is no number counts as off.
    const rtl::Variant v = q.Fields(0).Value();
    if (v.isNullOrEmpty()) return false;
    if (v.isNumeric()) return v.toDouble() == 1;
    int n = 0;
    return rtl::TryStrToInt(rtl::Trim(v.toString()), n) && n == 1;
}

void EscritorRemessa::limpaLog()
{
    db::Query q(ctx_.sessao, ctx_.nomeBanco);
    q.SQL().setLines({u"DELETE ZORPA_FIN.LOG_REMESSA_PAGFOR"_s});
    q.ExecSQL();
}

void EscritorRemessa::checaLog()
{
    db::Query q(ctx_.sessao, ctx_.nomeBanco);
    q.SQL().setLines({u"Select "_s + politica_.tagPrograma +
                      u" * from zorpa_fin.log_remessa_pagfor"_s});
    q.Open();
    if (q.IsEmpty()) return;
    Estado().ErroRemessa = 1;

    auto* relatorio = new TF_Relatorio_Log_Remessa_Pagfor(&janela(), ctx_.sessao, ctx_.nomeBanco);
    try {
        relatorio->QRLabel2 = u"Empresa: "_s + pagamento(u"RAZAO_SOCIAL_EMPRESA"_s);
        relatorio->QRLabel3 = u"Data Pagamento: "_s + rtl::DateToStr(dataPagamento());
        relatorio->QRLabel11 = u"Número Pagamento: "_s + pagamento(u"SEQUENCIAL_PAGAMENTO"_s);
        relatorio->Q_Relatorio.Close();
        relatorio->Q_Relatorio.Open();
        if (ctx_.visualizaRelatorioLog) ctx_.visualizaRelatorioLog(*relatorio);
    } catch (const std::exception&) {
        // A preview that fails still ends in the cancel below.
    }
    relatorio->Free();
    ctx_.aplicacao.MessageDlg(u"Envio do arquivo cancelado !"_s, vcl::mtInformation, vcl::mbOK);
    rtl::Abort();
}

// The records of the run, written once into memory before the file exists.
// A record is mostly runs of blanks and zeros: a run of four or more of one
// character is kept as NUL, its length and the character (a NUL of the text
// as a run of one), so a large payment holds a fraction of its file.
struct EscritorRemessa::RegistrosEscritos {
    void anexa(const QString& texto)
    {
        linha.resize(0);
        rtl::appendCp1252(linha, texto);
        linha += "\r\n";
        // At most three bytes for each byte of the line (a NUL alone).
        const qsizetype usado = dados.size();
        const qsizetype maximo = usado + 3 * linha.size();
        if (dados.capacity() < maximo) dados.reserve(std::max(maximo, 2 * dados.capacity()));
        dados.resize(maximo);
        char* saida = dados.data() + usado;
        const char* p = linha.constData();
        const char* const fim = p + linha.size();
        while (p < fim) {
            const char c = *p;
            const char* const limite = fim - p > 255 ? p + 255 : fim;
            const char* q = p + 1;
            while (q < limite && *q == c) ++q;
            const qsizetype n = q - p;
            if (n >= 4 || c == '\0') {
                *saida++ = '\0';
                *saida++ = char(n);
                *saida++ = c;
            } else {
                for (qsizetype i = 0; i < n; ++i) *saida++ = c;
            }
            p = q;
        }
        dados.resize(saida - dados.constData());
        fins.push_back(dados.size());
    }

    // The line that ends at fins[i], as written.
    const QByteArray& linhaOriginal(size_t i)
    {
        linha.resize(0);
        const char* p = dados.constData() + (i == 0 ? 0 : fins[i - 1]);
        const char* const fim = dados.constData() + fins[i];
        while (p < fim) {
            const char* nul = static_cast<const char*>(std::memchr(p, '\0', size_t(fim - p)));
            if (!nul) nul = fim;
            linha.append(p, nul - p);
            if (nul == fim) break;
            linha.append(qsizetype(uchar(nul[1])), nul[2]);
            p = nul + 3;
        }
        return linha;
    }

    QByteArray dados;
    std::vector<qsizetype> fins;
    QByteArray linha;            // the line being kept or given back
    std::exception_ptr erro;     // what stopped the writing, raised again when the file is written
    bool completos = false;      // the writing ended
};

void EscritorRemessa::recusaEstouro(int largura)
{
    ctx_.aplicacao.MessageDlg(u"O pagamento não cabe em um arquivo do leiaute deste banco: um contador "
                                             "de registros do arquivo passaria de "_s +
                                  QString(largura, u'9') + u".\rDivida os títulos em mais de um pagamento!"_s,
                              vcl::mtError, vcl::mbOK);
    rtl::Abort();
}

// The counters known before writing (the batches); the records are counted
// as the file is written once, and a counter that overflows refuses the run
// there (escreveEConfere).
void EscritorRemessa::checaContadores()
{
    checaContadoresDoLeiaute();
}

void EscritorRemessa::zeraContadores()
{
    Estado().QtdeDetalhes = 0;
    senha().QtdeRegistros = 0;
    senha().QtdeRegistrosControle = 0;
    Estado().ValorTotalGerado = {};
    senha().ValorTotalGerado = 0;
}

void EscritorRemessa::defineTotalPagar(const rtl::Decimal& total)
{
    Estado().ValorTotalPagar = total;
    senha().ValorTotalPagar = total.toDouble();
}

void EscritorRemessa::somaTotalPagar(rtl::Currency valor) { Estado().ValorTotalPagar += valor; }

void EscritorRemessa::somaTotalGerado(rtl::Currency valor) { Estado().ValorTotalGerado += valor; }

rtl::Currency EscritorRemessa::totalGerado() const { return Estado().ValorTotalGerado.toCurrency(); }

rtl::Decimal EscritorRemessa::valorTotalItens() const
{
    const rtl::Variant v = itens().FieldByName(u"VALOR_TOTAL"_s).Value();
    return v.isNullOrEmpty() ? rtl::Decimal() : rtl::Decimal::fromVariant(v);
}

// Once the records are written: the doubles are never summed themselves.
void EscritorRemessa::publicaTotais()
{
    senha().ValorTotalGerado = Estado().ValorTotalGerado.toDouble();
    senha().ValorTotalPagar = Estado().ValorTotalPagar.toDouble();
}

// The payment written once, into memory: every value a field of the
// layout cannot carry refuses its item with a log row, so no such file is
// ever written and marked sent; the file is then these same records
// (escreveEConfere). Items already refused are not written: the report
// says why.
void EscritorRemessa::checaCamposEscritos()
{
    escritos_.reset();
    if (itemRecusado_) return;
    escritos_ = std::make_unique<RegistrosEscritos>();
    zeraContadores();
    QSet<QString> vistos;
    {
        ChecagemCampos checagem([&](const QString& mensagem) {
            if (itens().Active() && !itens().Eof() && !itens().IsEmpty()) {
                const QString chave = item(u"SEQUENCIAL_ITEM_PAGAMENTO"_s) + u'\n' + mensagem;
                if (!vistos.contains(chave)) {
                    vistos.insert(chave);
                    logItem(mensagem);
                }
            } else if (!vistos.contains(mensagem)) {
                vistos.insert(mensagem);
                GravaLogRemessa(ctx_, rtl::Variant::null(), rtl::Variant::null(), mensagem);
            }
        });
        try {
            escreveRegistros();
        } catch (...) {
            // Shown, and handled, when the file is written.
            escritos_->erro = std::current_exception();
        }
    }
    publicaTotais();
    escritos_->completos = true;    // from here on, lines go to the file
}

// The records written in memory, line by line, into the file; what
// stopped their writing stops this one at the same line.
void EscritorRemessa::gravaEscritos()
{
    const std::unique_ptr<RegistrosEscritos> escritos = std::move(escritos_);
    for (size_t i = 0; i < escritos->fins.size(); ++i) saida_->escreve(escritos->linhaOriginal(i));
    if (escritos->erro) std::rethrow_exception(escritos->erro);
}

void EscritorRemessa::checaDiretorio()
{
    if (janela().Q_Parametro.IsEmpty() || emBranco(parametro(u"DIRETORIO_ARQUIVO_REMESSA"_s))) {
        ctx_.aplicacao.MessageDlg(u"É necessário parametrizar o diretório do arquivo de remessa!"_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
}

namespace {

// The folder and the file joined as a path; only the file's own name is
// upper-cased, the folder stays as the file system knows it.
QString caminhoArquivo(const QString& pasta, const QString& nome)
{
    return QDir(pasta).filePath(rtl::UpperCase(nome));
}

}  // namespace

void EscritorRemessa::nomeiaArquivo()
{
    db::Query& remessa = janela().Q_Remessa;
    remessa.Close();
    remessa.ParamByName(u"DATA"_s).setAsDate(dataPagamento());
    remessa.Open();
    nomeArquivoPuro_ = u"PG"_s + rtl::FormatDateTime(u"dd"_s, agora_) +
                       rtl::FormatDateTime(u"mm"_s, agora_) +
                       CompletaZerosEsquerda(remessa.FieldByName(u"REMESSA"_s).AsString(), 2);
    nomeArquivo_ = caminhoArquivo(parametro(u"DIRETORIO_ARQUIVO_REMESSA"_s),
                                  nomeArquivoPuro_ + politica_.extensao);

    SistemaArquivos& disco = ctx_.disco();
    while (disco.existe(nomeArquivo_)) {
        ctx_.aplicacao.MessageDlg(u"O arquivo "_s + nomeArquivo_ +
                                      u" já existe no diretório! Por favor, digite outro nome!"_s,
                                  vcl::mtWarning, vcl::mbOK);
        TOpenDialog& dialogo = *senha().OpenDialog1;
        dialogo.FileName = nomeArquivo_;
        if (!dialogo.Execute()) rtl::Abort();
        const QFileInfo escolhido(dialogo.FileName);
        nomeArquivoPuro_ = escolhido.completeBaseName();
        nomeArquivo_ = caminhoArquivo(escolhido.path(), escolhido.fileName());
    }
}

void EscritorRemessa::gravaLinha(const Registro& r)
{
    const QString& texto = r.texto();
    if (escritos_ && !escritos_->completos) {
        escritos_->anexa(texto);
        return;
    }
    QByteArray linha;
    linha.reserve(texto.size() + 2);
    rtl::appendCp1252(linha, texto);
    linha += "\r\n";
    saida_->escreve(linha);
}

void EscritorRemessa::gravaControle(const Registro& r)
{
    gravaLinha(r);
    senha().QtdeRegistrosControle += 1;
    senha().QtdeRegistros += 1;
}

void EscritorRemessa::contaDetalhe()
{
    Estado().QtdeDetalhes += 1;
    senha().QtdeRegistros += 1;
}

namespace {

// Our temporary names: "<file>.pagfor-<8 hex digits>.tmp".
const QRegularExpression& padraoTemporario()
{
    static const QRegularExpression padrao(u"^.+\\.pagfor-[0-9a-f]{8}\\.tmp$"_s);
    return padrao;
}

}  // namespace

void EscritorRemessa::escreveEConfere()
{
    EstadoRemessa& estado = Estado();
    SistemaArquivos& disco = ctx_.disco();
    const QString pasta = QFileInfo(nomeArquivo_).absolutePath();
    if (!disco.pastaExiste(pasta)) {
        ctx_.aplicacao.MessageDlg(u"O diretório "_s + QDir::toNativeSeparators(pasta) +
                                      u" do arquivo de remessa não existe!"_s,
                                  vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    // What earlier runs that ended abruptly left behind, never a file
    // another run is still writing.
    disco.removeAbandonados(pasta, padraoTemporario());

    // Written and checked under a name no transfer agent picks up, and no
    // other run writing the same name at the same time can share.
    const QString temporario = nomeArquivo_ + u".pagfor-"_s +
                               QUuid::createUuid().toString(QUuid::Id128).left(8) + u".tmp"_s;
    // The user knows the file by its final name only.
    const auto comNome = [&](const QString& texto) { return QString(texto).replace(temporario, nomeArquivo_); };
    const QString arquivoAnterior = estado.ArqRemessa;
    estado.ArqRemessa = temporario;
    try {
        saida_ = disco.cria(temporario);
    } catch (const rtl::EInOutError& e) {
        ctx_.aplicacao.MessageDlg(comNome(e.message()), vcl::mtError, vcl::mbOK);
        rtl::Abort();
    }
    GuardaRejeitado guarda(disco, temporario, nomeArquivo_);

    // Any error while writing fails the run: shown, and nothing registered.
    try {
        if (escritos_) {
            gravaEscritos();
        } else {
            zeraContadores();
            escreveRegistros();
        }
        saida_->fecha();
    } catch (const EstouroContador& e) {
        // The payment does not fit the layout: refused as before any file.
        try {
            saida_->fecha();
        } catch (...) {
        }
        saida_.reset();
        guarda.descarta();
        estado.ArqRemessa = arquivoAnterior;
        recusaEstouro(e.largura);
    } catch (const std::exception& e) {
        estado.ErroRemessa = 1;
        try {
            saida_->fecha();
        } catch (...) {
        }
        if (const auto* es = dynamic_cast<const rtl::EInOutError*>(&e))
            ctx_.aplicacao.HandleException(nullptr, rtl::EInOutError(comNome(es->message())));
        else
            ctx_.aplicacao.HandleException(nullptr, e);
    }

    publicaTotais();
    ValidaArquivoRemessa(ctx_, janela(), senha());
    if (estado.ErroRemessa != 0) return;

    // Registered in the host's transaction; the name is given only after
    // that, and a failure to give it fails the run so the host commits
    // nothing.
    registra();
    if (disco.existe(nomeArquivo_) || !disco.renomeia(temporario, nomeArquivo_))
        throw rtl::EInOutError(u"Não foi possível gravar o arquivo "_s + nomeArquivo_ + u" !"_s);
    guarda.publicado = true;
    saida_.reset();
    estado.ArqRemessa = nomeArquivo_;
    ctx_.aplicacao.MessageDlg(u"Arquivo "_s + nomeArquivo_ + politica_.sufixoSucesso,
                              vcl::mtInformation, vcl::mbOK);
}

void EscritorRemessa::registra()
{
    const rtl::Variant sequencial = janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_PAGAMENTO"_s).Value();
    {
        db::Query q(ctx_.sessao, ctx_.nomeBanco);
        q.SQL().setLines({
            u"UPDATE "_s + politica_.tagPrograma + u" ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO "_s,
            u"   SET SEQUENCIAL_PAGA_ELETRONICO = NVL(SEQUENCIAL_PAGA_ELETRONICO, 0) + 1 "_s,
            u" WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE"_s,
        });
        q.ParamByName(u"SEQUENCIAL_CONTA_CORRENTE"_s)
            .setValue(janela().Q_Pagamento.FieldByName(u"SEQUENCIAL_CONTA_CORRENTE"_s).Value());
        q.ExecSQL();
    }
    {
        db::Query q(ctx_.sessao, ctx_.nomeBanco);
        q.SQL().setLines({
            u"UPDATE "_s + politica_.tagPrograma + u" ZORPA_FIN.PAGAMENTO_ELETRONICO "_s,
            u"   SET NOME_ARQUIVO = :nome_arquivo_puro "_s,
            u"WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento "_s,
        });
        q.ParamByName(u"nome_arquivo_puro"_s).setAsString(nomeArquivoPuro_);
        q.ParamByName(u"sequencial_pagamento"_s).setValue(sequencial);
        q.ExecSQL();
    }
    {
        db::Query q(ctx_.sessao, ctx_.nomeBanco);
        q.SQL().setLines({
            u"UPDATE "_s + politica_.tagPrograma + u" ZORPA_FIN.PAGAMENTO_ELETRONICO "_s,
            u"   SET SITUACAO = 'E' "_s,
            u" WHERE SEQUENCIAL_PAGAMENTO = :sequencial_pagamento"_s,
        });
        q.ParamByName(u"sequencial_pagamento"_s).setValue(sequencial);
        q.ExecSQL();
    }
}

void EscritorRemessa::Executa()
{
    EstadoRemessa& estado = Estado();
    agora_ = ctx_.agora();

    // The log holds this run's problems only.
    limpaLog();
    itemRecusado_ = false;

    abreItens({});
    db::Query& q = itens();
    defineTotalPagar(politica_.guardaValorTotal && !q.IsEmpty() ? valorTotalItens() : rtl::Decimal());
    estado.ErroRemessa = 0;
    validarCnpjCpf_ = politica_.checaCnpjCpf && configuracaoLigada(u"validar_cnpj_cpf"_s);

    int64_t qtdeItens = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        validaItem();
        checaCamposDoLeiaute();
        ++qtdeItens;
    }
    // A file of no payment would be marked sent for nothing.
    if (qtdeItens == 0)
        GravaLogRemessa(ctx_, rtl::Variant(), rtl::Variant(),
                        u"O pagamento %1 não tem itens."_s.arg(pagamento(u"SEQUENCIAL_PAGAMENTO"_s)));
    checaCamposEscritos();

    checaLog();
    checaContadores();
    checaDiretorio();
    nomeiaArquivo();
    escreveEConfere();
}

}  // namespace pagfor
