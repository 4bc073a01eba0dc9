#pragma once
// Cases of the adapter's tables whose rows PostgreSQL gives differently, and why.

#include <cstring>

namespace pgtest {

struct Difference {
    const char* table;
    const char* name;
    const char* why;
};

inline const Difference kDifferences[] = {
    {"error", "refuses_on_commit_delete_rows",
     "PostgreSQL keeps ON COMMIT DELETE ROWS (Oracle's default for a session table) itself; only SQLite must refuse it"},
    {"kind", "date_expressions",
     "the query mixes an aggregate with plain columns and no GROUP BY: Oracle refuses it too (ORA-00937), as PostgreSQL does"},
    {"kind", "other_expressions",
     "the query mixes an aggregate with plain columns and no GROUP BY: Oracle refuses it too (ORA-00937), as PostgreSQL does"},
};

inline const char* knownDifference(const char* table, const char* name)
{
    for (const Difference& d : kDifferences)
        if (std::strcmp(d.table, table) == 0 && std::strcmp(d.name, name) == 0) return d.why;
    return nullptr;
}

}  // namespace pgtest
