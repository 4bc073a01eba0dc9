#pragma once
// The databases of one library by name (matched without regard to case). Each
// library holds its own, so "Data_Base" always means that library's database.

#include <QString>
#include <vector>

namespace db {

class Database;

class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Database* FindDatabase(const QString& name) const;
    // Raises EDatabaseError when no database of that name exists.
    Database& DatabaseByName(const QString& name) const;
    // The named database, connected (on its own when neither adopted nor connected).
    Database& OpenDatabase(const QString& name);
    const std::vector<Database*>& Databases() const { return databases_; }
    int DatabaseCount() const { return int(databases_.size()); }

    // Called by Database.
    void add(Database* db);
    void remove(Database* db);

private:
    std::vector<Database*> databases_;
};

}  // namespace db
