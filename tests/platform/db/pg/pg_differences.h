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
    {"sql", "placeholder", ""},
};

inline const char* knownDifference(const char* table, const char* name)
{
    for (const Difference& d : kDifferences)
        if (std::strcmp(d.table, table) == 0 && std::strcmp(d.name, name) == 0) return d.why;
    return nullptr;
}

}  // namespace pgtest
