/*
 * Keeps non-owning pointers to databases and finds them by a linear search that ignores case;
 * DatabaseByName() turns a miss into an exception, and OpenDatabase() builds on it to connect.
 */
#include "db/Session.h"

#include "db/Database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace db {

Session::~Session()
{
    // Databases still listed are told, not deleted; sessionGone() must not call remove(), which
    // would invalidate this loop's iterators.
    for (Database* d : databases_) d->sessionGone();
}

Database* Session::FindDatabase(const QString& name) const
{
    for (Database* d : databases_)
        if (d->DatabaseName().compare(name, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

Database& Session::DatabaseByName(const QString& name) const
{
    Database* d = FindDatabase(name);
    if (!d) throw EDatabaseError(u"Database '%1' not found"_s.arg(name));
    return *d;
}

Database& Session::OpenDatabase(const QString& name)
{
    Database& d = DatabaseByName(name);
    d.ensureConnected();
    return d;
}

void Session::add(Database* db)
{
    if (std::find(databases_.begin(), databases_.end(), db) == databases_.end()) databases_.push_back(db);
}

void Session::remove(Database* db)
{
    databases_.erase(std::remove(databases_.begin(), databases_.end(), db), databases_.end());
}

}  // namespace db
