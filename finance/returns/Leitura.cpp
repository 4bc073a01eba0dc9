/*
 * Turns a bank return file into rows of the window's result dataset, leaving to the bank-specific
 * reader how a record is interpreted. The dataset is emptied first; one pass over the file counts
 * its lines within the size limit, and a second hands records out in order with their width
 * checked. Lookups leave the matched item and its key in shared state, which posting the row
 * consumes to fill a missing document and to mark repeats. The value conversions at the end throw
 * a conversion error on bad text, and the wrapper around the reading turns it into a message with
 * the line number.
 */
#include "finance/returns/Leitura.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Types.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Settings.h"
#include "rtl/Text.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace retorno {

const QString kRemessaNoRetorno = u"Atenção! Não pode ser processado no Retorno um arquivo de Remessa!"_s;

Leitura::Leitura(TelaRetorno& tela, db::Database& dataBase) : tela_(tela), dataBase_(dataBase) {}

// Also runs when an exception abandons the reading. `suspensa_` is null until preparaRetorno has
// held the controls, so a reading that stopped earlier enables nothing.
Leitura::~Leitura()
{
    if (!suspensa_) return;
    try {
        suspensa_->EnableControls();
    } catch (...) {
        // A control that fails to redraw must not end the program.
    }
}

void Leitura::preparaRetorno()
{
    // A button left enabled by an earlier reading must not stand over a
    // reading that fails halfway.
    tela_.processa(false);
    db::Query& q = tela_.retorno();
    // A grid redrawn (and its detail read again) on every row would make
    // the reading grow with the square of the file.
    if (!suspensa_) {
        // Held once even if preparaRetorno is called again, to match the single EnableControls in
        // the destructor.
        q.DisableControls();
        suspensa_ = &q;
    }
    // Forgets the field addresses found earlier, so that campo looks the columns up again in the
    // reopened dataset.
    campos_.fill({});
    q.Close();
    q.Open();
    if (!q.IsEmpty()) q.Delete();
}

namespace {

// The largest return file a reading takes, in MB: a setting, 1024 unless set.
const QString kGrupoRetorno = u"\\Software\\Veltrana\\Patches\\Retorno"_s;
const QString kTamanhoMaximo = u"TamanhoMaximoMB"_s;

qint64 tamanhoMaximoMB()
{
    bool ok = false;
    const qint64 mb = rtl::UserSettings(kGrupoRetorno).ReadString(kTamanhoMaximo).trimmed().toLongLong(&ok);
    // Missing text, "abc", "0" and "-5" all give 1024. The ceiling of 2^40 MB keeps leArquivo's
    // shift to bytes below 2^60, inside a qint64.
    return ok && mb > 0 && mb < (qint64(1) << 40) ? mb : 1024;
}

[[noreturn]] void grande(const QString& nome, qint64 mb)
{
    throw rtl::EInOutError(u"O arquivo %1 passa de %2 MB, o tamanho máximo de um arquivo de retorno "
                           "(configuração %3 em %4)."_s
                               .arg(nome)
                               .arg(mb)
                               .arg(kTamanhoMaximo, rtl::UserSettings(kGrupoRetorno).fileName()));
}

}  // namespace

// Needs `limite_` set beforehand. Both openings come through here, so a file replaced between them
// has its size checked again before a line is read.
std::unique_ptr<pagfor::ArquivoEntrada> Leitura::abre()
{
    auto arquivo = pagfor::sistemaArquivosLocal()->abre(tela_.arquivo());
    if (arquivo->tamanho() > limite_) grande(tela_.arquivo(), limite_ >> 20);
    return arquivo;
}

void Leitura::leArquivo()
{
    entrada_.reset();
    atual_.clear();
    proxima_ = contagem_ = 0;
    limite_ = tamanhoMaximoMB() << 20;
    lidos_ = 0;
    {
        // The inner block closes this first opening before the screen is repainted and the file
        // opened again.
        const auto arquivo = abre();
        QByteArray linha;
        qint64 lidos = 0;
        // (A file that grows while it is read is held to the same size.)
        while (arquivo->linha(linha)) {
            // The extra 1 stands for the line's end: 1000 lines of 240 bytes count as 241000.
            lidos += linha.size() + 1;
            if (lidos > limite_) grande(tela_.arquivo(), limite_ >> 20);
            ++contagem_;
        }
    }
    tela_.repinta();
    // The records are read from the file opened again, a line at a time:
    // the file is never held whole.
    entrada_ = abre();
}

// Moves forward only, holding one line. After registro(4), `proxima_` is 5: asking for 4 again
// gives the same line, 6 reads past 5, and 3 throws. That logic_error is a caller's mistake, so
// registros passes it on without a line number.
pagfor::RegistroLido Leitura::registro(int indice, int largura)
{
    if (indice < proxima_ - 1) throw std::logic_error("registro já lido pedido de novo");
    while (proxima_ <= indice) {
        if (entrada_ && entrada_->linha(atual_)) {
            lidos_ += atual_.size() + 1;
            if (lidos_ > limite_) grande(tela_.arquivo(), limite_ >> 20);
        } else {
            // Past the end the file is released and the line stays empty, so later indices also
            // give an empty record.
            atual_.clear();
            entrada_.reset();
        }
        ++proxima_;
    }
    // Set before the width check, so that the error raised there names this line and not the
    // previous one.
    linhaAtual_ = indice + 1;
    if (!atual_.isEmpty() && atual_.size() != largura)
        throw rtl::EConvertError(u"o registro tem %1 posições, e o leiaute do banco, %2"_s.arg(atual_.size()).arg(largura));
    return pagfor::RegistroLido(atual_, largura);
}

// Called by registros when the reading fails. Forgetting the item and its key keeps them from a
// later row; the state test leaves rows already posted untouched.
void Leitura::cancelaLinha()
{
    achado_.reset();
    chave_.reset();
    db::Query& q = tela_.retorno();
    if (q.State() == db::DataSetState::Insert) q.Cancel();
}

// Finds a field by the address of its name, not by its text, so callers must pass literals: a
// buffer reused for another name would get the first name's field. The same text at two addresses
// merely takes two slots.
db::Field& Leitura::campo(const char* coluna) const
{
    // Addresses 8 bytes apart start at neighbouring slots: 0x1000 at 0, 0x1008 at 1. A slot taken
    // by another name sends the search to the next, wrapping after 127.
    size_t i = (reinterpret_cast<uintptr_t>(coluna) >> 3) % kCampos;
    for (size_t n = 0; n < kCampos; ++n, i = (i + 1) % kCampos) {
        auto& [nome, f] = campos_[i];
        if (nome == coluna) return *f;
        if (nome) continue;
        // The name is stored after the lookup, so a lookup that throws leaves the slot free.
        f = &tela_.retorno().FieldByName(QLatin1StringView(coluna));
        nome = coluna;
        return *f;
    }
    // With every slot taken, the column is still found, by name on each call.
    return tela_.retorno().FieldByName(QLatin1StringView(coluna));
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
    // A size of 0 gives no width to cut to, so the text goes in whole.
    f.setAsString(f.Size() > 0 ? valor.left(f.Size()) : valor);
}

namespace {

// 1 to 15 ASCII digits, nothing else: their number (exact in a double); -1 otherwise.
int64_t soDigitos(const QString& texto)
{
    if (texto.isEmpty() || texto.size() > 15) return -1;
    int64_t v = 0;
    for (QChar c : texto) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace

// The column's type decides for plain digits: "007" becomes 7 in a numeric column but stays "007"
// in a text one. Blanks alone clear the field, and other text is left to the field's own
// conversion.
void Leitura::numero(const char* coluna, const QString& valor)
{
    db::Field& f = campo(coluna);
    // Plain digits (most of the files' numbers) become the number the
    // column's text conversion would give, without it.
    if (const int64_t n = soDigitos(valor); n >= 0 && db::isNumericType(f.DataType())) f.setAsFloat(double(n));
    else if (rtl::Trim(valor).isEmpty()) f.Clear();
    else f.setAsString(valor);
}

void Leitura::numero(const char* coluna, double valor) { campo(coluna).setAsFloat(valor); }

// The window's amount columns hold floating-point numbers: the exact cents
// become the nearest one, in this one division.
void Leitura::valor(const char* coluna, int64_t centavos) { campo(coluna).setAsFloat(double(centavos) / 100.0); }

void Leitura::data(const char* coluna, rtl::TDateTime valor) { campo(coluna).setAsDateTime(valor); }

void Leitura::limpa(const char* coluna) { campo(coluna).Clear(); }

QString Leitura::le(const char* coluna) const { return campo(coluna).AsString(); }

void Leitura::posta()
{
    // Must come before `achado_` is reset, since documentoDoItem reads the matched item from it.
    if (le("CGC").isEmpty()) texto("CGC", documentoDoItem());
    achado_.reset();
    // A row without a key is not compared. `postados_` is not emptied between calls, so one
    // Leitura object stands for one reading.
    if (chave_ && !postados_.insert(*chave_).second) {
        texto("SITUACAO", u"REPETIDO"_s);
        limpa("DATA_PAGAMENTO");
        // Only a flag that reads "1" is lowered to 0; an empty one stays empty.
        if (le("AGENDAMENTO") == u"1") numero("AGENDAMENTO", 0.0);
        if (le("PROCESSAR") == u"1") numero("PROCESSAR", 0.0);
    }
    chave_.reset();
    tela_.retorno().Post();
}

QString Leitura::documentoDoItem()
{
    if (!achado_) return {};
    static const QStringList transferencia{
        u"select e.cnpj documento "_s,
        u"  from zorpa_fin.item_pagamento_transferencia t, zorpa_fin.conta_corrente c, "_s,
        u"       zorpa_fis.empresa e "_s,
        u" where t.id_item_pagamento_transf = :sequencial "_s,
        u"   and c.sequencial_conta_corrente = t.sequencial_conta_destino "_s,
        u"   and e.codigo_empresa = c.codigo_empresa "_s};
    // The nvl chain takes the first document present: the item's taxpayer, its drawer, the title's
    // supplier, then the destination account's company. The left joins keep the row when the item
    // has no title or no account.
    static const QStringList item{
        u"select nvl(i.id_contribuinte, nvl(i.cnpj_cpf_sacador, nvl(f.cgc_fornecedor, e.cnpj))) documento "_s,
        u"  from zorpa_fin.item_pagamento_eletronico i "_s,
        u"  left join zorpa_fin.titulo_pagar t on t.sequencial_titulo_pagar = i.sequencial_titulo_pagar "_s,
        u"  left join zorpa_mat.fornecedor f on f.codigo_fornecedor = t.codigo_fornecedor "_s,
        u"  left join zorpa_fin.conta_corrente c on c.sequencial_conta_corrente = i.sequencial_conta_destino "_s,
        u"  left join zorpa_fis.empresa e on e.codigo_empresa = c.codigo_empresa "_s,
        u" where i.sequencial_item_pagamento = :sequencial "_s};
    // The flag is part of the key because transfer 7 and item 7 are different things.
    const auto chave = std::pair{achado_->transferencia, achado_->numero};
    if (const auto d = documentos_.find(chave); d != documentos_.end()) return d->second;
    db::Query& q = *consultaPreparada(achado_->transferencia ? transferencia : item).query;
    q.Close();
    q.ParamByName(u"sequencial"_s).setAsFloat(achado_->numero);
    q.Open();
    // An empty answer is remembered too, so an item without a document is queried once.
    return documentos_[chave] = q.IsEmpty() ? QString() : rtl::Trim(q.FieldByName(u"documento"_s).AsString());
}

// The one place that can enable the button; a reading that throws before this leaves it disabled.
void Leitura::termina(bool habilitaProcessa)
{
    tela_.retorno().First();
    tela_.processa(habilitaProcessa);
}

std::optional<QList<double>> Leitura::consulta(const QStringList& sql, const QString& parametro, const QVariant& valor,
                                               const QStringList& colunas)
{
    Consulta& c = consultaPreparada(sql);
    // Only a QVariant holding a double is bound as a number. An int 12 would be bound, and
    // remembered, as the text "12".
    const bool numero = valor.typeId() == QMetaType::Double;
    Consulta::Lido& lido = numero ? c.porNumero[valor.toDouble()] : c.porTexto[valor.toString()];
    // Asking for other columns with the same value runs the query again and replaces the
    // remembered answer.
    if (lido.feito && lido.colunas == colunas) return lido.valores;
    db::Query& q = *c.query;
    q.Close();
    if (numero) q.ParamByName(parametro).setAsFloat(valor.toDouble());
    else q.ParamByName(parametro).setAsString(valor.toString());
    q.Open();
    // Marked after Open, so a query that failed is not remembered as answered. "Not found" is
    // remembered, as nullopt.
    lido.feito = true;
    lido.colunas = colunas;
    if (q.IsEmpty()) return lido.valores = std::nullopt;
    // The same statement gives the same columns: found by name once.
    if (c.posicoes.empty() || c.colunas != colunas) {
        c.posicoes.clear();
        for (const QString& nome : colunas) c.posicoes.push_back(q.FieldByName(nome).Index());
        c.colunas = colunas;
    }
    QList<double> r;
    for (int i : c.posicoes) r << q.Fields(i).AsFloat();
    return lido.valores = r;
}

// The reference points into `consultas_` and holds until a new statement is added. Lists sharing
// the same data are recognised by address, which spares comparing their texts.
Leitura::Consulta& Leitura::consultaPreparada(const QStringList& sql)
{
    for (Consulta& c : consultas_)
        if (c.sql.constData() == sql.constData() || c.sql == sql) return c;
    // Filled before the entry is added, so a failure here leaves no entry without a query.
    auto q = std::make_unique<db::Query>(dataBase_);
    q->SQL().setLines(sql);
    Consulta& c = consultas_.emplace_back();
    c.sql = sql;
    c.query = std::move(q);
    return c;
}

std::optional<ItemAchado> Leitura::consultaItem(const QStringList& sql, double sequencial, bool comTitulo)
{
    // Reset first, so that a lookup that finds nothing does not leave the previous item for posta
    // to use.
    achado_.reset();
    QStringList colunas;
    if (comTitulo) colunas << u"sequencial_titulo_pagar"_s;
    colunas << u"id_titulo_pagar_modalidade"_s;
    const auto r = consulta(sql, u"sequencial"_s, sequencial, colunas);
    if (!r) return std::nullopt;
    achado_ = Achado{false, sequencial};
    identifica('I', sequencial);
    ItemAchado item;
    if (comTitulo) item.titulo = r->at(0);
    // The modality is the last column either way: {501, 3} gives title 501 and modality 3, while
    // {3} alone leaves the title at 0.
    item.modalidade = r->back();
    return item;
}

std::optional<ItemAchado> Leitura::consultaTransferencia(const QStringList& sql, double sequencial)
{
    achado_.reset();
    const auto r = consulta(sql, u"sequencial"_s, sequencial, {u"id_item_pagamento_transf"_s});
    if (!r) return std::nullopt;
    achado_ = Achado{true, sequencial};
    // The 'T' keeps transfer 90 from counting as a repeat of item 90, which is keyed with 'I'.
    identifica('T', sequencial);
    return ItemAchado{r->at(0), 0};
}

QString somenteNumeros(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

// Punctuation is dropped first: "12.345-6" gives 123456. Text without digits gives 0, the same as
// a real zero; numeroOuNada strips nothing and tells the two apart.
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

QString registroIlegivel(int linha, const QString& motivo)
{
    if (linha <= 0) return u"Arquivo ilegível: %1. Confira o arquivo com o banco."_s.arg(motivo);
    return u"Registro ilegível na linha %1 do arquivo: %2. Nenhum valor desse registro foi aceito; "
           "confira o arquivo com o banco."_s.arg(linha).arg(motivo);
}

QString semBrancos(const QString& texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto[i] == u' ') ++i;
    while (f > i && texto[f - 1] == u' ') --f;
    return i == 0 && f == texto.size() ? texto : texto.mid(i, f - i);
}

namespace {

// A field's text as the user can read it in a message (control characters
// as '?').
QString visivel(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c < u' ' || c == QChar(0x7f)) c = u'?';
    return r;
}

// Digits only, with blanks around them; at most 18 (the widest field has
// 15). -1 otherwise.
int64_t digitos(QStringView texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto[i] == u' ') ++i;
    while (f > i && texto[f - 1] == u' ') --f;
    // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the sum cannot overflow.
    // A blank between digits, as in "12 34", is refused by the loop.
    if (f == i || f - i > 18) return -1;
    int64_t v = 0;
    for (; i < f; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Exactly `n` digits, no blank: -1 otherwise.
int digitosExatos(QStringView texto, qsizetype de, qsizetype n)
{
    // The text is indexed without a length check, so callers must compare its size first, as the
    // date conversions do.
    int v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

[[noreturn]] void valorInvalido(const QString& texto)
{
    throw rtl::EConvertError(u"o valor '%1' não é um número (só dígitos são aceitos)"_s.arg(visivel(texto)));
}

[[noreturn]] void dataInvalida(const QString& texto)
{
    throw rtl::EConvertError(u"'%1' não é uma data válida"_s.arg(visivel(texto)));
}

rtl::TDateTime data(const QString& texto, int ano, int mes, int dia)
{
    rtl::TDateTime d = 0;
    // The -1 that digitosExatos gives for a bad part is refused here, and TryEncodeDate refuses
    // days the calendar lacks, such as 31 February.
    if (ano < 1900 || mes < 0 || dia < 0 || !rtl::TryEncodeDate(ano, mes, dia, d)) dataInvalida(texto);
    return d;
}

}  // namespace

// "0000012345" gives 12345, that is 123.45. An empty or blank field is an error, not zero.
int64_t valorCentavos(const QString& texto)
{
    const int64_t centavos = digitos(texto);
    if (centavos < 0) valorInvalido(texto);
    return centavos;
}

int64_t valorPartes(const QString& inteiro, const QString& decimais)
{
    const int64_t reais = digitos(inteiro);
    const QString d = semBrancos(decimais);
    // Three or more decimals are refused rather than rounded, and so is an empty decimals field.
    const int64_t fracao = d.size() <= 2 ? digitos(d) : -1;
    // Eighteen digits times 100 would pass the int64_t range, so the whole part is bounded before
    // the multiplication below.
    if (reais < 0 || reais > std::numeric_limits<int64_t>::max() / 100 - 100 || fracao < 0)
        valorInvalido(semBrancos(inteiro) + u',' + d);
    // With a whole part of "12", decimals "5" give 1250 and "05" give 1205.
    return reais * 100 + (d.size() == 1 ? fracao * 10 : fracao);
}

rtl::TDateTime dataDDMMAAAA(const QString& t)
{
    if (t.size() != 8) dataInvalida(t);
    return data(t, digitosExatos(t, 4, 4), digitosExatos(t, 2, 2), digitosExatos(t, 0, 2));
}

rtl::TDateTime dataAAAAMMDD(const QString& t)
{
    if (t.size() != 8) dataInvalida(t);
    return data(t, digitosExatos(t, 0, 4), digitosExatos(t, 4, 2), digitosExatos(t, 6, 2));
}

rtl::TDateTime dataDDMMAA20(const QString& t)
{
    if (t.size() != 6) dataInvalida(t);
    const int aa = digitosExatos(t, 4, 2);
    // Without this test, unreadable year digits (-1) would become 1999 and pass as a valid year.
    return data(t, aa < 0 ? -1 : 2000 + aa, digitosExatos(t, 2, 2), digitosExatos(t, 0, 2));
}

rtl::TDateTime dataDDMMAAJanela(const QString& t, int anoAtual)
{
    if (t.size() != 6) dataInvalida(t);
    const int aa = digitosExatos(t, 4, 2);
    // Tested here because the window below would turn -1 into a plausible year.
    if (aa < 0) dataInvalida(t);
    // The hundred years that start fifty years before the current one.
    const int inicio = anoAtual - 50;
    // With 2024 as the current year the window starts at 1974 and the base is 1900: 74 gives 1974,
    // while 73 gives 1973, below the start, and moves to 2073.
    int ano = inicio - inicio % 100 + aa;
    if (ano < inicio) ano += 100;
    return data(t, ano, digitosExatos(t, 2, 2), digitosExatos(t, 0, 2));
}

// Only the conversion error becomes an empty result; other exceptions pass through.
std::optional<rtl::TDateTime> talvez(rtl::TDateTime (*conversao)(const QString&), const QString& texto)
{
    try {
        return conversao(texto);
    } catch (const rtl::EConvertError&) {
        return std::nullopt;
    }
}

// The bound also keeps the cast to qint64 in range. Fractions, numbers from 1e15 up and NaN fail
// the test and go to FloatToStr.
QString decimal(double numero)
{
    // A whole number of up to 15 digits is its digits, as the general text gives it.
    if (numero == std::trunc(numero) && std::fabs(numero) < 1e15) return QString::number(qint64(numero));
    return rtl::FloatToStr(numero);
}

}  // namespace retorno
