#pragma once

#include "ContractModel.h"

#include <string>
#include <vector>

namespace wsgen {

struct GeneratedFile {
    std::string name;
    std::string text;
};

// <Unit>.h (the typed classes), <Unit>_desc.h (internal), <Unit>_unit.cpp (port
// types and registration list) and <Unit>_types_<k>.cpp for k < chunks.
std::vector<GeneratedFile> emitUnit(const UnitDef& unit, int chunks, const std::string& includePrefix);
GeneratedFile emitNamespaces(const std::vector<NamespaceDef>& namespaces);
GeneratedFile emitUnitList(const std::vector<std::string>& units);

} // namespace wsgen
