#pragma once
// The server-side support of the PostgreSQL driver: the erp_ora schema
// (functions with Oracle's meanings the translated statements call, and the
// registry of session-scoped tables), installed once per database.

namespace db::pg {

extern const char* const kSupportVersion;   // what erp_ora.version() returns when current
extern const char* const kSupportSql;

}  // namespace db::pg
