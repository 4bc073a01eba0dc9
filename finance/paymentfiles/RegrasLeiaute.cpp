/*
 * Finds the values in the current row of a dataset that a payment layout could not carry, and
 * returns a message for each refusal. The CamposDoLeiaute constructor looks the fields up once by
 * name and keeps pointers to them; recusas then reads through those pointers, so a caller moves
 * the dataset to the next row and calls it again. A field the dataset lacks is left out, and its
 * check does not run.
 */
#include "finance/paymentfiles/RegrasLeiaute.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "rtl/Text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pagfor {

namespace {

struct CampoNumerico {
    const char* campo;
    const char* rotulo;
    // When false, the field is checked only if the caller names it in camposNumericos.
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

// Documents the layouts write as digits (CNPJ or CPF).
constexpr CampoNumerico kDocumentos[] = {
    {"CNPJ_FAVORECIDO", "CNPJ/CPF do favorecido", true},
    {"CGC_FORNECEDOR", "CNPJ/CPF do fornecedor", true},
    {"CNPJ_CPF_SACADOR", "CNPJ/CPF do sacador", true},
    {"CNPJ_CPF_PAGADOR", "CNPJ da empresa pagadora", true},
};

// Digits only, blanks and control characters around left out (as Trim).
bool soDigitosAparado(const QString& texto)
{
    const QChar* b = texto.constData();
    const QChar* e = b + texto.size();
    while (b < e && *b <= u' ') ++b;
    while (e > b && e[-1] <= u' ') --e;
    // Blank or empty text leaves nothing to scan and passes; " 12 " passes too, while "1 2" fails
    // on the inner blank.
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
    titulo_ = itens.FindField(u"SEQUENCIAL_TITULO_PAGAR"_s);
    tipo_ = itens.FindField(u"TIPO"_s);
    vencimento_ = itens.FindField(u"DATA_VENCIMENTO_ORIGINAL"_s);
    for (const CampoNumerico& c : kDocumentos)
        if (const db::Field* f = itens.FindField(QString::fromLatin1(c.campo))) documentos_.push_back({f, c.rotulo});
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
    // A null date or amount would be written as zeros or 30/12/1899.
    const bool deTitulo = titulo_ && !titulo_->IsNull() && titulo_->AsFloat() != 0 && !(tipo_ && tipo_->AsString() == u"T");
    // The due date is asked for only when the title number is present and not zero and TIPO is not
    // T; a dataset without a TIPO field counts as not T.
    if (deTitulo && vencimento_ && vencimento_->IsNull()) mensagens << u"Data de vencimento não preenchida!"_s;
    for (const Numerico& c : documentos_) {
        const QString texto = c.campo->AsString();
        int digitos = 0;
        bool outros = false;
        for (QChar ch : texto) {
            if (ch >= u'0' && ch <= u'9') {
                // Leading zeros are not counted: a number of 14 digits that starts with 1, padded
                // to 16 with zeros in front, still counts 14 and passes.
                if (digitos > 0 || ch != u'0') ++digitos;
            } else if (ch != u'.' && ch != u'/' && ch != u'-' && ch > u' ') {
                // Points, slashes, hyphens, blanks and control characters are tolerated between
                // the digits; what gets here is none of these.
                outros = true;
            }
        }
        // A wrong character takes precedence over the length, so a document yields at most one
        // message.
        if (outros)
            mensagens << QString::fromUtf8(c.rotulo) + u" \""_s + rtl::Trim(texto) + u"\" deve conter somente números!"_s;
        else if (digitos > 14)
            mensagens << QString::fromUtf8(c.rotulo) + u" \""_s + rtl::Trim(texto) + u"\" tem mais de 14 dígitos!"_s;
    }
    return mensagens;
}

QStringList ValoresQueOLeiauteNaoCarrega(const db::DataSet& itens, const QStringList& camposNumericos,
                                         bool pagamentoSemData)
{
    // The fields are looked up again on each call, which suits a single row; a loop over rows
    // should keep one CamposDoLeiaute.
    return CamposDoLeiaute(itens, camposNumericos).recusas(pagamentoSemData);
}

}  // namespace pagfor
