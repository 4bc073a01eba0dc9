/*
 * Runs a SQL statement with bound params on a database and, where writing is allowed, sends
 * changed records back. Opening goes from statementText through database and fillFromMaster to a
 * cursor whose rows are taken over; ExecSQL follows the same path without the master step and
 * without rows. Record writes arrive in applyRecord, which prefers the update object and otherwise
 * builds a statement for the named table. Events from a master data source reach masterEvent,
 * which closes and reopens the query so that its unbound params are filled again.
 */
#include "db/Query.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/RecordStatement.h"
#include "db/Session.h"
#include "db/UpdateSQL.h"
#include "rtl/Messages.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace db {

namespace {

// With `qualified` one dot is allowed, so "SALES.ITEMS" passes for a table but not for a field,
// and "A.B.C" passes for neither.
bool isIdentifier(const QString& s, bool qualified)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_$#]*$"_s);
    static const QRegularExpression dotted(u"^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"_s);
    return (qualified ? dotted : plain).match(s).hasMatch();
}

}  // namespace

Query::Query(Session& session, const QString& databaseName)
    : session_(&session), databaseName_(databaseName)
{
    sql_.OnChange = [this] { sqlChanged(); };
}

Query::Query(Database& database) : database_(&database), databaseName_(database.DatabaseName())
{
    sql_.OnChange = [this] { sqlChanged(); };
}

Query::~Query()
{
    // Must run here: virtual calls from the DataSet destructor would no longer reach
    // Query::internalClose, which takes the query off its database.
    closeSilently();
    setDataSource(nullptr);
}

// A database set directly wins over the name. A query built from a Database has no session, so
// after setDatabase(nullptr) this raises even when a name is set.
Database& Query::database() const
{
    if (database_) return *database_;
    if (!session_) raiseError(u"Database name missing"_s);
    Database* d = session_->FindDatabase(databaseName_);
    if (!d) raiseError(u"Database '%1' not found"_s.arg(databaseName_));
    return *d;
}

void Query::sqlChanged()
{
    // Closing comes first, so the old rows are never open beside params derived from the new text.
    if (Active()) Close();
    if (paramCheck_) params_.rebuild(parseParamNames(sql_.Text()));
}

// textRevision_ starts at a value no fresh text has, so the first call derives the text. The
// result is a reference to a cached member; internalOpen and ExecSQL copy it, so a later change of
// the SQL cannot alter the text they are running.
const QString& Query::statementText() const
{
    // A query reopened with new param values sends the same string object,
    // which the session finds again without hashing the text.
    if (textRevision_ != sql_.revision()) {
        const QString text = sql_.Text();
        textBlank_ = text.trimmed().isEmpty();
        text_ = textBlank_ ? QString() : unescapeColons(text);
        textRevision_ = sql_.revision();
    }
    // The blank state is cached too, so the error is raised on each call until the SQL changes.
    if (textBlank_) raiseError(u"No SQL statement available"_s);
    return text_;
}

void Query::fillFromMaster()
{
    if (!master_ || !master_->DataSet()) return;
    db::DataSet* m = master_->DataSet();
    for (int i = 0; i < params_.Count(); ++i) {
        Param& p = params_[i];
        if (p.Bound()) continue;
        if (m->Active()) {
            p.AssignField(m->FieldByName(p.Name()));
        } else {
            p.Clear();
        }
        // The param stays unbound although it now has a value; otherwise the next reopen would
        // skip it and keep the previous master record's value.
        p.setBound(false);
    }
}

void Query::internalOpen()
{
    const QString text = statementText();
    Database& db = database();
    Connection& c = db.ensureConnected();
    fillFromMaster();
    BindList binds = std::move(binds_);
    params_.fillBindList(binds);
    // The steps that can fail come before the registration below, so a failed open never registers
    // this query on the new database.
    std::unique_ptr<Cursor> cursor = c.openCursor(text, binds);
    binds_ = std::move(binds);
    setupFields(cursor->columns());
    takeRows(std::move(cursor));
    if (openedOn_ && openedOn_ != &db) openedOn_->unregisterDataSet(this);
    openedOn_ = &db;
    db.registerDataSet(this);
}

void Query::internalClose()
{
    // Uses the database remembered at open time, as database() may by now name another one or
    // raise.
    if (openedOn_) openedOn_->unregisterDataSet(this);
    openedOn_ = nullptr;
}

// Params are sent as they stand: the master is not consulted here. If execute raises,
// rowsAffected_ keeps the count of the previous run.
void Query::ExecSQL()
{
    const QString text = statementText();
    Connection& c = database().ensureConnected();
    BindList binds = std::move(binds_);
    params_.fillBindList(binds);
    rowsAffected_ = c.execute(text, binds);
    params_.takeOutputs(binds);
    binds_ = std::move(binds);
}

bool Query::canModify() const
{
    return updateObject_ || !updateTable_.isEmpty() || CachedUpdates();
}

// With cached updates but neither an update object nor a table name, canModify lets edits in, and
// this raises when they are to be written.
void Query::applyRecord(UpdateKind kind, const RecordValues& newValues, const RecordValues& oldValues)
{
    if (updateObject_) {
        updateObject_->apply(database(), kind, *this, newValues, oldValues);
    } else if (!updateTable_.isEmpty()) {
        generatedApply(kind, newValues, oldValues);
    } else {
        raiseError(rtl::msg::DataSetReadOnly());
    }
}

// For table T with key ID and a changed NAME, a Modify gives "UPDATE T SET NAME = :NAME WHERE ID =
// :OLD_ID". Keys are compared with their old values, so a record whose key itself was edited is
// still found.
void Query::generatedApply(UpdateKind kind, const RecordValues& newValues, const RecordValues& oldValues)
{
    // Names go into the statement text: only plain identifiers pass.
    if (!isIdentifier(updateTable_, true)) raiseError(u"Invalid table name '%1'"_s.arg(updateTable_));
    std::vector<Field*> keys;
    // KeyFields, when not blank, replaces the InKey flags altogether; the two are not merged.
    if (!keyFields_.trimmed().isEmpty()) {
        for (const QString& k : keyFields_.split(u';', Qt::SkipEmptyParts)) keys.push_back(&FieldByName(k.trimmed()));
    } else {
        for (int i = 0; i < FieldCount(); ++i)
            if (Fields(i).ProviderFlags().testFlag(ProviderFlag::InKey)) keys.push_back(&Fields(i));
    }
    std::vector<Field*> written;
    for (int i = 0; i < FieldCount(); ++i) {
        Field& f = Fields(i);
        if (f.Calculated() || !f.ProviderFlags().testFlag(ProviderFlag::InUpdate)) continue;
        // Unchanged fields are left out of an UPDATE. The null-or-empty states are compared as
        // well, so a change between such a value and one that merely compares equal to it is still
        // written.
        if (kind == UpdateKind::Modify && size_t(f.Index()) < oldValues.size()
            && newValues[size_t(f.Index())] == oldValues[size_t(f.Index())]
            && newValues[size_t(f.Index())].isNullOrEmpty() == oldValues[size_t(f.Index())].isNullOrEmpty())
            continue;
        written.push_back(&f);
    }
    for (Field* f : written)
        if (!isIdentifier(f->FieldName(), false)) raiseError(u"Invalid field name '%1'"_s.arg(f->FieldName()));
    for (Field* f : keys)
        if (!isIdentifier(f->FieldName(), false)) raiseError(u"Invalid field name '%1'"_s.arg(f->FieldName()));
    // Without keys the WHERE clause would be empty, so an update or delete stops here; an insert
    // needs none.
    if (kind != UpdateKind::Insert && keys.empty())
        raiseError(u"No key fields to write table '%1'"_s.arg(updateTable_));

    QStringList where;
    for (Field* f : keys) where << f->FieldName() + u" = :OLD_"_s + f->FieldName();
    QString sql;
    if (kind == UpdateKind::Insert) {
        if (written.empty()) return;
        QStringList cols, vals;
        for (Field* f : written) {
            cols << f->FieldName();
            vals << u":"_s + f->FieldName();
        }
        sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(updateTable_, cols.join(u", "_s), vals.join(u", "_s));
    } else if (kind == UpdateKind::Modify) {
        // Nothing changed, so there is no statement to run, and this counts as success.
        if (written.empty()) return;
        QStringList sets;
        for (Field* f : written) sets << f->FieldName() + u" = :"_s + f->FieldName();
        sql = u"UPDATE %1 SET %2 WHERE %3"_s.arg(updateTable_, sets.join(u", "_s), where.join(u" AND "_s));
    } else {
        sql = u"DELETE FROM %1 WHERE %2"_s.arg(updateTable_, where.join(u" AND "_s));
    }
    detail::execRecordStatement(database(), sql, *this, newValues, oldValues);
}

void Query::setDataSource(db::DataSource* master)
{
    if (master == master_) return;
    // The old observer goes before the new one is added; otherwise the former master would keep
    // reopening this query.
    if (master_ && masterToken_) master_->removeObserver(masterToken_);
    master_ = master;
    masterToken_ = 0;
    if (master_) {
        masterToken_ = master_->addObserver([this](DataEvent e, Field* f) { masterEvent(e, f); },
                                            [this] {
                                                // Forgetting source and token together keeps
                                                // setDataSource and the destructor from calling
                                                // removeObserver through a pointer that is no longer
                                                // valid.
                                                master_ = nullptr;
                                                masterToken_ = 0;
                                            });
    }
}

void Query::masterEvent(DataEvent e, Field* f)
{
    bool refresh = false;
    switch (e) {
    case DataEvent::Scroll:
    case DataEvent::DataSetChange:
        refresh = true;
        break;
    case DataEvent::ActiveChange:
        // Only a master that has become active causes a reopen; when it closes, this query keeps
        // the rows it has.
        refresh = master_ && master_->DataSet() && master_->DataSet()->Active();
        break;
    case DataEvent::RecordChange:
        // A null field stands for the record as a whole, so a change to one field does not reopen
        // the query.
        refresh = f == nullptr;
        break;
    default:
        break;
    }
    // refreshing_ stops events raised during the Close and Open below from starting a second
    // refresh inside the first.
    if (!refresh || refreshing_ || !Active()) return;
    refreshing_ = true;
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        // The control count and the flag are restored before the error goes on; a flag left set
        // would block later refreshes.
        EnableControls();
        refreshing_ = false;
        throw;
    }
    EnableControls();
    refreshing_ = false;
}

}  // namespace db
