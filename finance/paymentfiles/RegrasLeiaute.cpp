#include "finance/paymentfiles/RegrasLeiaute.h"

#include "db/DataSet.h"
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

bool soDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

QStringList ValoresQueOLeiauteNaoCarrega(const db::DataSet& itens, const QStringList& camposNumericos,
                                         bool pagamentoSemData)
{
    QStringList mensagens;
    for (const CampoNumerico& c : kCamposNumericos) {
        const QString campo = QString::fromLatin1(c.campo);
        if (!c.sempre && !camposNumericos.contains(campo)) continue;
        const db::Field* f = itens.FindField(campo);
        if (!f) continue;
        const QString valor = rtl::Trim(f->AsString());
        if (!soDigitos(valor))
            mensagens << QString::fromUtf8(c.rotulo) + u" \""_s + valor +
                             u"\" deve conter somente números!"_s;
    }
    if (pagamentoSemData) mensagens << u"Data de pagamento não preenchida!"_s;
    if (const db::Field* f = itens.FindField(u"VALOR_BRUTO"_s); f && f->IsNull())
        mensagens << u"Valor a pagar não preenchido!"_s;
    return mensagens;
}

}  // namespace pagfor
