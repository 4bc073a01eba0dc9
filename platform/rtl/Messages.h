/*
 * Builds the Portuguese text of each error as a QString. Nothing here throws or keeps state: the
 * code that detects an error passes the text to the exception it raises. Functions that take
 * several values hand them over in a single QString::arg call, which fills the markers in one
 * pass, so a value that itself contains "%2" is printed as it stands instead of being filled in.
 * When a text is reworded, the numbers %1 to %4 must stay matched to the argument order, though
 * they may move within the sentence.
 */
#pragma once
// The texts of the platform's run-time errors, in the users' language: every
// conversion, variant, list and field error the rtl and db layers raise takes
// its words from here, so they read alike and change in one place.

#include <QString>

namespace rtl::msg {

using namespace Qt::StringLiterals;

// ---- conversions of text
inline QString InvalidInteger(const QString& text) { return u"'%1' não é um valor inteiro válido"_s.arg(text); }
// The rejected text goes between the quotes unchanged, so empty input shows as '' and stray blanks
// stay visible. The date and time messages below work alike.
inline QString InvalidFloat(const QString& text) { return u"'%1' não é um valor numérico válido"_s.arg(text); }
inline QString InvalidDate(const QString& text) { return u"'%1' não é uma data válida"_s.arg(text); }
inline QString InvalidTime(const QString& text) { return u"'%1' não é uma hora válida"_s.arg(text); }
inline QString InvalidDateTime(const QString& text) { return u"'%1' não é uma data e hora válida"_s.arg(text); }
// Takes the mask or format string, not the value, so the wording has to cover both a malformed
// format and an argument of the wrong type.
inline QString InvalidFormat(const QString& format)
{
    return u"O formato '%1' é inválido ou incompatível com o valor"_s.arg(format);
}

// ---- arithmetic and dates
inline QString InvalidFloatOperation() { return u"Operação de ponto flutuante inválida"_s; }
inline QString FloatOverflow() { return u"Estouro de ponto flutuante: o número é grande demais"_s; }
inline QString DateEncodeError() { return u"Dia, mês ou ano inválido para montar uma data"_s; }
inline QString TimeEncodeError() { return u"Hora, minuto, segundo ou milissegundo inválido para montar uma hora"_s; }

// ---- variants (type names as the variant reports them)
inline QString VariantCannotConvert(const QString& from, const QString& to)
{
    return u"Não é possível converter um valor do tipo (%1) para o tipo (%2)"_s.arg(from, to);
}
// Same parameter order as VariantCannotConvert, source type first. This one is for a value too
// large for the target, not for types that have no conversion between them.
inline QString VariantOverflow(const QString& from, const QString& to)
{
    return u"Estouro ao converter um valor do tipo (%1) para o tipo (%2)"_s.arg(from, to);
}

// ---- lists and files
inline QString ListIndexError(qsizetype index) { return u"Índice fora dos limites da lista (%1)"_s.arg(index); }
// Names just the file; CannotWriteFileReason below also gives the cause. IniFile::save and
// UserSettings::WriteString use this short form.
inline QString CannotWriteFile(const QString& file) { return u"Não foi possível gravar em %1"_s.arg(file); }
inline QString CannotOpenFile(const QString& file, const QString& reason)
{
    // The reason follows the full stop with nothing added after it, so it has to read as a
    // sentence of its own.
    return u"Não foi possível abrir o arquivo \"%1\". %2"_s.arg(file, reason);
}
inline QString CannotCreateFile(const QString& file, const QString& reason)
{
    return u"Não foi possível criar o arquivo \"%1\". %2"_s.arg(file, reason);
}
inline QString CannotWriteFileReason(const QString& file, const QString& reason)
{
    return u"Não foi possível gravar o arquivo \"%1\". %2"_s.arg(file, reason);
}

// ---- fields and datasets
inline QString FieldValueInvalid(const QString& value, const QString& field)
{
    return u"%1 não é um valor válido para o campo '%2'"_s.arg(value, field);
}
// The limits arrive as text, already formatted by the caller. Value 120, field Idade, low 0 and
// high 100 end in "Os valores aceitos vão de 0 a 100".
inline QString FieldRangeError(const QString& value, const QString& field, const QString& low, const QString& high)
{
    return u"%1 não é um valor válido para o campo '%2'. Os valores aceitos vão de %3 a %4"_s
        .arg(value, field, low, high);
}
inline QString FieldBooleanInvalid(const QString& value, const QString& field)
{
    return u"'%1' não é um valor lógico válido para o campo '%2'"_s.arg(value, field);
}
inline QString FieldNotFound(const QString& field) { return u"Campo '%1' não encontrado"_s.arg(field); }
inline QString FieldRequired(const QString& field) { return u"O campo '%1' precisa ser preenchido"_s.arg(field); }
inline QString FieldReadOnly(const QString& field) { return u"O campo '%1' não pode ser alterado"_s.arg(field); }
inline QString DuplicateFieldName(const QString& field) { return u"Nome de campo repetido: '%1'"_s.arg(field); }
inline QString ParamNotFound(const QString& param) { return u"Parâmetro '%1' não encontrado"_s.arg(param); }
inline QString NotEditing() { return u"O registro não está em edição nem em inclusão"_s; }
// This and DataSetOpen are opposite preconditions: the first is for operations that need an open
// query, the second for those that need it closed.
inline QString DataSetClosed() { return u"Operação impossível com a consulta fechada"_s; }
inline QString DataSetOpen() { return u"Operação impossível com a consulta aberta"_s; }
inline QString DataSetEmpty() { return u"Operação impossível sem registros"_s; }
inline QString DataSetReadOnly() { return u"A consulta é somente leitura e não pode ser alterada"_s; }
inline QString RecordNotFound() { return u"Registro não encontrado"_s; }
inline QString RecordChangedMeanwhile()
{
    return u"O registro não foi gravado: ele foi alterado ou excluído por outro usuário"_s;
}
inline QString NotCachedUpdates() { return u"A consulta não está no modo de atualizações em memória"_s; }

// ---- windows
inline QString VisibleWindowNotModal() { return u"Uma janela já visível não pode ser mostrada como modal"_s; }

}  // namespace rtl::msg
