#include "finance/returns/Leitura.h"

#include "db/Database.h"
#include "finance/paymentfiles/SistemaArquivos.h"
#include "db/Field.h"
#include "db/Query.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace retorno {

const QString kRemessaNoRetorno = u"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"_s;

void Leitura::preparaRetorno()
{
    // A button left enabled by an earlier reading must not stand over a
    // reading that fails halfway.
    tela_.processa(false);
    db::Query& q = tela_.retorno();
    q.Close();
    q.Open();
    if (!q.IsEmpty()) q.Delete();
}

void Leitura::leArquivo()
{
    linhas_.clear();
    const auto arquivo = pagfor::sistemaArquivosLocal()->abre(tela_.arquivo());
    QByteArray linha;
    while (arquivo->linha(linha)) linhas_ << linha;
    tela_.repinta();
}

db::Field& Leitura::campo(const char* coluna) const
{
    return tela_.retorno().FieldByName(QString::fromLatin1(coluna));
}

void Leitura::insere(int id)
{
    // Appended, so that the rows stand in the file's order.
    tela_.retorno().Append();
    numero("ID", double(id));
}

void Leitura::texto(const char* coluna, const QString& valor)
{
    db::Field& f = campo(coluna);
    if (valor.isEmpty()) {
        f.Clear();
        return;
    }
    f.setAsString(f.Size() > 0 ? valor.left(f.Size()) : valor);
}

void Leitura::numero(const char* coluna, const QString& valor)
{
    db::Field& f = campo(coluna);
    if (rtl::Trim(valor).isEmpty()) f.Clear();
    else f.setAsString(valor);
}

void Leitura::numero(const char* coluna, double valor) { campo(coluna).setAsFloat(valor); }

void Leitura::data(const char* coluna, rtl::TDateTime valor) { campo(coluna).setAsDateTime(valor); }

void Leitura::limpa(const char* coluna) { campo(coluna).Clear(); }

QString Leitura::le(const char* coluna) const { return campo(coluna).AsString(); }

void Leitura::posta()
{
    if (le("CGC").isEmpty()) texto("CGC", documentoDoItem());
    achado_.reset();
    tela_.retorno().Post();
}

QString Leitura::documentoDoItem()
{
    if (!achado_) return {};
    db::Query q(dataBase_);
    if (achado_->transferencia)
        q.SQL().setLines({u"select e.cnpj documento "_s,
                          u"  from zorpa_fin.item_pagamento_transferencia t, zorpa_fin.conta_corrente c, "_s,
                          u"       zorpa_fis.empresa e "_s,
                          u" where t.id_item_pagamento_transf = :sequencial "_s,
                          u"   and c.sequencial_conta_corrente = t.sequencial_conta_destino "_s,
                          u"   and e.codigo_empresa = c.codigo_empresa "_s});
    else
        q.SQL().setLines({u"select nvl(i.id_contribuinte, nvl(i.cnpj_cpf_sacador, nvl(f.cgc_fornecedor, e.cnpj))) documento "_s,
                          u"  from zorpa_fin.item_pagamento_eletronico i "_s,
                          u"  left join zorpa_fin.titulo_pagar t on t.sequencial_titulo_pagar = i.sequencial_titulo_pagar "_s,
                          u"  left join zorpa_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor "_s,
                          u"  left join zorpa_fin.conta_corrente c on c.sequencial_conta_corrente = i.sequencial_conta_destino "_s,
                          u"  left join zorpa_fis.empresa e on e.codigo_empresa = c.codigo_empresa "_s,
                          u" where i.sequencial_item_pagamento = :sequencial "_s});
    q.ParamByName(u"sequencial"_s).setAsFloat(achado_->numero);
    q.Open();
    return q.IsEmpty() ? QString() : rtl::Trim(q.FieldByName(u"documento"_s).AsString());
}

void Leitura::termina(bool habilitaProcessa)
{
    tela_.retorno().First();
    tela_.processa(habilitaProcessa);
}

std::optional<QList<double>> Leitura::consulta(const QStringList& sql, const QString& parametro, const QVariant& valor,
                                               const QStringList& colunas)
{
    db::Query q(dataBase_);
    q.SQL().setLines(sql);
    if (valor.typeId() == QMetaType::Double) q.ParamByName(parametro).setAsFloat(valor.toDouble());
    else q.ParamByName(parametro).setAsString(valor.toString());
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    QList<double> r;
    for (const QString& c : colunas) r << q.FieldByName(c).AsFloat();
    return r;
}

std::optional<ItemAchado> Leitura::consultaItem(const QStringList& sql, double sequencial, bool comTitulo)
{
    achado_.reset();
    QStringList colunas;
    if (comTitulo) colunas << u"sequencial_titulo_pagar"_s;
    colunas << u"id_titulo_pagar_modalidade"_s;
    const auto r = consulta(sql, u"sequencial"_s, sequencial, colunas);
    if (!r) return std::nullopt;
    achado_ = Achado{false, sequencial};
    ItemAchado item;
    if (comTitulo) item.titulo = r->at(0);
    item.modalidade = r->back();
    return item;
}

std::optional<ItemAchado> Leitura::consultaTransferencia(const QStringList& sql, double sequencial)
{
    achado_.reset();
    const auto r = consulta(sql, u"sequencial"_s, sequencial, {u"id_item_pagamento_transf"_s});
    if (!r) return std::nullopt;
    achado_ = Achado{true, sequencial};
    return ItemAchado{r->at(0), 0};
}

QString somenteNumeros(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

double ConverteSomenteNumeros(const QString& texto)
{
    const QString d = somenteNumeros(texto);
    if (d.isEmpty()) return 0;
    double r = 0;
    return rtl::TryStrToFloat(d, r) ? r : 0;
}

std::optional<double> numeroOuNada(const QString& texto)
{
    double r = 0;
    if (!rtl::TryStrToFloat(texto, r)) return std::nullopt;
    return r;
}

double valorCentavos(const QString& texto)
{
    return rtl::RoundHalfAwayFromZero(rtl::StrToFloat(texto) / 100.0, 2);
}

double valorPartes(const QString& inteiro, const QString& decimais)
{
    return rtl::StrToFloat(inteiro + u',' + decimais);
}

rtl::TDateTime dataDDMMAAAA(const QString& t)
{
    return rtl::StrToDate(rtl::Copy(t, 1, 2) + u'/' + rtl::Copy(t, 3, 2) + u'/' + rtl::Copy(t, 5, 4));
}

rtl::TDateTime dataAAAAMMDD(const QString& t)
{
    return rtl::StrToDate(rtl::Copy(t, 7, 2) + u'/' + rtl::Copy(t, 5, 2) + u'/' + rtl::Copy(t, 1, 4));
}

rtl::TDateTime dataDDMMAA20(const QString& t)
{
    return rtl::StrToDate(rtl::Copy(t, 1, 2) + u'/' + rtl::Copy(t, 3, 2) + u"/20"_s + rtl::Copy(t, 5, 2));
}

rtl::TDateTime dataDDMMAAJanela(const QString& t, int anoAtual)
{
    const QString aa = rtl::Copy(t, 5, 2);
    int yy = 0;
    if (aa.size() != 2 || !rtl::TryStrToInt(aa, yy) || yy < 0)
        throw rtl::EConvertError(u"'%1' não é uma data válida"_s.arg(t));
    // The hundred years that start fifty years before the current one.
    const int inicio = anoAtual - 50;
    int ano = inicio - inicio % 100 + yy;
    if (ano < inicio) ano += 100;
    return rtl::StrToDate(rtl::Copy(t, 1, 2) + u'/' + rtl::Copy(t, 3, 2) + u'/' + QString::number(ano));
}

std::optional<rtl::TDateTime> talvez(rtl::TDateTime (*conversao)(const QString&), const QString& texto)
{
    try {
        return conversao(texto);
    } catch (const rtl::EConvertError&) {
        return std::nullopt;
    }
}

QString decimal(double numero)
{
    return rtl::FloatToStr(numero);
}

}  // namespace retorno
