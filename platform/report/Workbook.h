#pragma once
// Spreadsheet files (xlsx) written with libxlsxwriter: a workbook of named
// sheets holding typed cells. Nothing reaches the disk before Save, which
// writes the whole file under a temporary name in the target folder and then
// renames it, so a failed save leaves no half file under the real name (and
// an earlier file of that name as it was). Errors raise ESpreadsheetError
// with the library's message.

#include "rtl/DateTime.h"
#include "rtl/Exception.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace report {

using namespace Qt::StringLiterals;

RTL_DECLARE_EXCEPTION(ESpreadsheetError, rtl::Exception)

class Workbook;

class Worksheet {
public:
    QString Name() const { return name_; }

    // Rows and columns count from 0.
    void WriteNumber(int row, int col, double value);
    void WriteInteger(int row, int col, int64_t value);
    // A date-time cell: the number of days since 30/12/1899 shown with an
    // Excel number format.
    void WriteDateTime(int row, int col, rtl::TDateTime value,
                       const QString& format = u"dd/mm/yyyy hh:mm:ss"_s);
    void WriteText(int row, int col, const QString& value);
    // Text cells across a row from column 0.
    void WriteHeader(int row, const QStringList& names, bool bold = false);
    // Width in characters of the default font.
    void SetColumnWidth(int col, double width);

private:
    friend class Workbook;
    Worksheet(Workbook* book, lxw_worksheet* sheet, const QString& name) : book_(book), sheet_(sheet), name_(name) {}
    void check(int error) const;

    Workbook* book_;
    lxw_worksheet* sheet_;
    QString name_;
};

class Workbook {
public:
    explicit Workbook(const QString& fileName);
    ~Workbook();   // an unsaved workbook is discarded
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    QString FileName() const { return fileName_; }
    // Names: up to 31 characters, none of []:*?/\ , unique regardless of case.
    Worksheet& AddSheet(const QString& name);
    int SheetCount() const { return int(sheets_.size()); }
    Worksheet& Sheet(int index) const { return *sheets_.at(size_t(index)); }

    // Writes the file; the workbook cannot be changed afterwards.
    void Save();
    bool Saved() const { return saved_; }

private:
    friend class Worksheet;
    lxw_format* dateFormat(const QString& format);
    lxw_format* boldFormat();
    void checkOpen() const;

    QString fileName_;
    QString tempName_;
    lxw_workbook* book_ = nullptr;
    bool saved_ = false;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::vector<std::pair<QString, lxw_format*>> dateFormats_;
    lxw_format* bold_ = nullptr;
};

}  // namespace report
