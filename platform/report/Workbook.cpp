/*
 * Builds an xlsx file through libxlsxwriter and turns the library's error codes into exceptions.
 * Sheets are created by the workbook and write straight to library handles, going back to the
 * workbook to check that it is still open and to share cell formats. The order is fixed: add
 * sheets, write cells, then save once. Save hands the library handle over for good, so every later
 * write or new sheet raises.
 */
#include "report/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace report {

namespace {

[[noreturn]] void raise(int error, const QString& context = {})
{
    // The context goes in front of the library's text, separated by a colon, so the message names
    // the sheet or file concerned.
    QString msg = QString::fromUtf8(lxw_strerror(lxw_error(error)));
    if (!context.isEmpty()) msg = context + u": "_s + msg;
    throw ESpreadsheetError(msg);
}

}  // namespace

// ---- Worksheet

void Worksheet::check(int error) const
{
    if (error != LXW_NO_ERROR) raise(error, u"Planilha \"%1\""_s.arg(name_));
}

void Worksheet::WriteNumber(int row, int col, double value)
{
    book_->checkOpen();
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value, nullptr));
}

void Worksheet::WriteInteger(int row, int col, int64_t value)
{
    // Spreadsheet numbers are doubles, so integers are exact up to 2^53 (9007199254740992); beyond
    // that the low digits may be rounded.
    book_->checkOpen();
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), double(value), nullptr));
}

void Worksheet::WriteDateTime(int row, int col, rtl::TDateTime value, const QString& format)
{
    book_->checkOpen();
    // Both count days from 30/12/1899, so the value goes in as it is.
    check(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value, book_->dateFormat(format)));
}

void Worksheet::WriteText(int row, int col, const QString& value)
{
    book_->checkOpen();
    if (value.isEmpty()) {
        // An empty string is no cell at all in a spreadsheet.
        check(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(col), nullptr));
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(col), utf8.constData(), nullptr));
}

void Worksheet::WriteHeader(int row, const QStringList& names, bool bold)
{
    book_->checkOpen();
    // A null format means the default cell style.
    lxw_format* f = bold ? book_->boldFormat() : nullptr;
    for (int c = 0; c < names.size(); ++c) {
        const QByteArray utf8 = names[c].toUtf8();
        check(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(c), utf8.constData(), f));
    }
}

void Worksheet::SetColumnWidth(int col, double width)
{
    book_->checkOpen();
    // The library takes a range of columns; the same index twice limits it to one.
    check(worksheet_set_column(sheet_, lxw_col_t(col), lxw_col_t(col), width, nullptr));
}

// ---- Workbook

Workbook::Workbook(const QString& fileName) : fileName_(fileName)
{
    if (fileName.isEmpty()) throw ESpreadsheetError(u"Não foi informado o nome do arquivo."_s);
    const QFileInfo info(fileName);
    // The temporary file sits in the target folder so that the rename stays within one file
    // system. The random part keeps two workbooks aimed at the same name from sharing a temporary
    // file.
    tempName_ = info.absolutePath() + u"/."_s + info.fileName() + u"."_s +
                QUuid::createUuid().toString(QUuid::Id128).left(12) + u".tmp"_s;
    const QByteArray name = QFile::encodeName(tempName_);
    book_ = workbook_new(name.constData());
    if (!book_) raise(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

Workbook::~Workbook()
{
    // Frees the library's memory without writing the workbook. After Save the handle is null, so
    // nothing is freed twice.
    if (book_) lxw_workbook_free(book_);
    if (!saved_) QFile::remove(tempName_);
}

void Workbook::checkOpen() const
{
    // A null handle means Save was already attempted, even if it failed; a failed workbook cannot
    // be reopened or saved again.
    if (!book_) throw ESpreadsheetError(u"A planilha \"%1\" já foi gravada."_s.arg(fileName_));
}

Worksheet& Workbook::AddSheet(const QString& name)
{
    checkOpen();
    const QByteArray utf8 = name.toUtf8();
    // Validated separately because adding a sheet reports failure just as a null pointer, while
    // this gives the reason.
    const lxw_error err = workbook_validate_sheet_name(book_, utf8.constData());
    if (err != LXW_NO_ERROR) raise(err, u"Planilha \"%1\""_s.arg(name));
    lxw_worksheet* sheet = workbook_add_worksheet(book_, utf8.constData());
    if (!sheet) raise(LXW_ERROR_PARAMETER_VALIDATION, u"Planilha \"%1\""_s.arg(name));
    // Each sheet is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    sheets_.push_back(std::unique_ptr<Worksheet>(new Worksheet(this, sheet, name)));
    return *sheets_.back();
}

lxw_format* Workbook::dateFormat(const QString& format)
{
    // One library format is kept per distinct format string, so a long column of dates shares a
    // single one. The library owns the formats and frees them with the workbook.
    for (auto& [f, fmt] : dateFormats_)
        if (f == format) return fmt;
    lxw_format* fmt = workbook_add_format(book_);
    format_set_num_format(fmt, format.toUtf8().constData());
    dateFormats_.emplace_back(format, fmt);
    return fmt;
}

lxw_format* Workbook::boldFormat()
{
    if (!bold_) {
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
    }
    return bold_;
}

void Workbook::Save()
{
    checkOpen();
    lxw_workbook* book = book_;
    book_ = nullptr;   // workbook_close frees it, whatever the outcome
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tempName_);
        raise(err, u"Arquivo \"%1\""_s.arg(fileName_));
    }
    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(tempName_).constData(), QFile::encodeName(fileName_).constData()) != 0) {
        // The error text is taken before the removal, which could overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempName_);
        throw ESpreadsheetError(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(fileName_, why));
    }
    // Set only after the rename, so on any earlier exit the destructor still removes the temporary
    // file.
    saved_ = true;
}

}  // namespace report
