#pragma once
// The texts of the platform's run-time errors, in the users' language: every
// conversion, variant, list and field error the rtl and db layers raise takes
// its words from here, so they read alike and change in one place.

#include <QString>

namespace rtl::msg {

// ---- conversions of text
inline QString InvalidInteger(const QString& text) { return QStringLiteral("'%1' não é um valor inteiro válido").arg(text); }
inline QString InvalidFloat(const QString& text) { return QStringLiteral("'%1' não é um valor numérico válido").arg(text); }
inline QString InvalidDate(const QString& text) { return QStringLiteral("'%1' não é uma data válida").arg(text); }
inline QString InvalidTime(const QString& text) { return QStringLiteral("'%1' não é uma hora válida").arg(text); }
inline QString InvalidDateTime(const QString& text) { return QStringLiteral("'%1' não é uma data e hora válida").arg(text); }
inline QString InvalidFormat(const QString& format)
{
    return QStringLiteral("O formato '%1' é inválido ou incompatível com o valor").arg(format);
}

// ---- arithmetic and dates
inline QString InvalidFloatOperation() { return QStringLiteral("Operação de ponto flutuante inválida"); }
inline QString FloatOverflow() { return QStringLiteral("Estouro de ponto flutuante: o número é grande demais"); }
inline QString DateEncodeError() { return QStringLiteral("Dia, mês ou ano inválido para montar uma data"); }
inline QString TimeEncodeError() { return QStringLiteral("Hora, minuto, segundo ou milissegundo inválido para montar uma hora"); }

// ---- variants (type names as the variant reports them)
inline QString VariantCannotConvert(const QString& from, const QString& to)
{
    return QStringLiteral("Não é possível converter um valor do tipo (%1) para o tipo (%2)").arg(from, to);
}
inline QString VariantOverflow(const QString& from, const QString& to)
{
    return QStringLiteral("Estouro ao converter um valor do tipo (%1) para o tipo (%2)").arg(from, to);
}

// ---- lists and files
inline QString ListIndexError(qsizetype index) { return QStringLiteral("Índice fora dos limites da lista (%1)").arg(index); }
inline QString CannotWriteFile(const QString& file) { return QStringLiteral("Não foi possível gravar em %1").arg(file); }
inline QString CannotOpenFile(const QString& file, const QString& reason)
{
    return QStringLiteral("Não foi possível abrir o arquivo \"%1\". %2").arg(file, reason);
}
inline QString CannotCreateFile(const QString& file, const QString& reason)
{
    return QStringLiteral("Não foi possível criar o arquivo \"%1\". %2").arg(file, reason);
}
inline QString CannotWriteFileReason(const QString& file, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\". %2").arg(file, reason);
}

// ---- fields and datasets
inline QString FieldValueInvalid(const QString& value, const QString& field)
{
    return QStringLiteral("%1 não é um valor válido para o campo '%2'").arg(value, field);
}
inline QString FieldRangeError(const QString& value, const QString& field, const QString& low, const QString& high)
{
    return QStringLiteral("%1 não é um valor válido para o campo '%2'. Os valores aceitos vão de %3 a %4")
        .arg(value, field, low, high);
}
inline QString FieldBooleanInvalid(const QString& value, const QString& field)
{
    return QStringLiteral("'%1' não é um valor lógico válido para o campo '%2'").arg(value, field);
}
inline QString FieldNotFound(const QString& field) { return QStringLiteral("Campo '%1' não encontrado").arg(field); }
inline QString FieldRequired(const QString& field) { return QStringLiteral("O campo '%1' precisa ser preenchido").arg(field); }
inline QString FieldReadOnly(const QString& field) { return QStringLiteral("O campo '%1' não pode ser alterado").arg(field); }
inline QString DuplicateFieldName(const QString& field) { return QStringLiteral("Nome de campo repetido: '%1'").arg(field); }
inline QString ParamNotFound(const QString& param) { return QStringLiteral("Parâmetro '%1' não encontrado").arg(param); }
inline QString NotEditing() { return QStringLiteral("O registro não está em edição nem em inclusão"); }
inline QString DataSetClosed() { return QStringLiteral("Operação impossível com a consulta fechada"); }
inline QString DataSetOpen() { return QStringLiteral("Operação impossível com a consulta aberta"); }
inline QString DataSetEmpty() { return QStringLiteral("Operação impossível sem registros"); }
inline QString DataSetReadOnly() { return QStringLiteral("A consulta é somente leitura e não pode ser alterada"); }
inline QString RecordNotFound() { return QStringLiteral("Registro não encontrado"); }
inline QString RecordChangedMeanwhile()
{
    return QStringLiteral("O registro não foi gravado: ele foi alterado ou excluído por outro usuário");
}
inline QString NotCachedUpdates() { return QStringLiteral("A consulta não está no modo de atualizações em memória"); }

// ---- windows
inline QString VisibleWindowNotModal() { return QStringLiteral("Uma janela já visível não pode ser mostrada como modal"); }

}  // namespace rtl::msg
