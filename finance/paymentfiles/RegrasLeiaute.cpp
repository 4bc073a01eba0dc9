#include "finance/paymentfiles/RegrasLeiaute.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Text.h"

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

struct CampoNumerico {
    const char* campo;
    const char* rotulo;
    bool sempre;
};
// With the names the user knows.
constexpr CampoNumerico kCamposNumericos[] = {
    {"CODIGO_BANCO_FORNECEDOR", "Código do banco do fornecedor", true},
    {"CODIGO_AGENCIA_FORNECEDOR", "Agência do fornecedor", true},
    {"CONTA_CORRENTE", "Conta corrente do fornecedor", true},
    {"CODIGO_COMPENSACAO", "Código de compensação", true},
    {"EXERCICIO", "Competência/exercício", true},
    {"NUMERO_REFERENCIA_TRIBUTO", "Número de referência do tributo", false},
    {"NOSSO_NUMERO", "Nosso número", false},
    {"TIPO_DOCUMENTO", "Tipo de documento", false},
    {"CODIGO_FILIAL", "Filial de destino", false},
};

// Digits only, blanks and control characters around left out (as Trim).
bool soDigitosAparado(const QString& texto)
{
    const QChar* b = texto.constData();
    const QChar* e = b + texto.size();
    while (b < e && *b <= u' ') ++b;
    while (e > b && e[-1] <= u' ') --e;
    for (; b < e; ++b)
        if (*b < u'0' || *b > u'9') return false;
    return true;
}

}  // namespace

CamposDoLeiaute::CamposDoLeiaute(const db::DataSet& itens, const QStringList& camposNumericos)
{
    for (const CampoNumerico& c : kCamposNumericos) {
        const QString campo = QString::fromLatin1(c.campo);
        if (!c.sempre && !camposNumericos.contains(campo)) continue;
        if (const db::Field* f = itens.FindField(campo)) numericos_.push_back({f, c.rotulo});
    }
    valorBruto_ = itens.FindField(u"VALOR_BRUTO"_s);
}

QStringList CamposDoLeiaute::recusas(bool pagamentoSemData) const
{
    QStringList mensagens;
    for (const Numerico& c : numericos_) {
        const QString texto = c.campo->AsString();
        if (!soDigitosAparado(texto))
            mensagens << QString::fromUtf8(c.rotulo) + u" \""_s + rtl::Trim(texto) +
                             u"\" deve conter somente números!"_s;
    }
    if (pagamentoSemData) mensagens << u"Data de pagamento não preenchida!"_s;
    if (valorBruto_ && valorBruto_->IsNull()) mensagens << u"Valor a pagar não preenchido!"_s;
    return mensagens;
}

QStringList ValoresQueOLeiauteNaoCarrega(const db::DataSet& itens, const QStringList& camposNumericos,
                                         bool pagamentoSemData)
{
    return CamposDoLeiaute(itens, camposNumericos).recusas(pagamentoSemData);
}

}  // namespace pagfor
