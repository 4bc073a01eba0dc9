/*
 * Joins the namespace definitions and contract units to the registries passed in; it keeps no
 * state, and initializeUnit decides whether a unit is new.
 */
#include "trade/wscontracts/WSContracts.h"

#include "trade/wscontracts/WSCargas.h"

namespace wscontracts {

soap::NamespaceSettings namespaceSettings(const soap::SettingsSource& source)
{
    return soap::NamespaceSettings(namespaceDefinitions(), source);
}

bool registerCargas(soap::Registries& registries) { return registries.initializeUnit(unitWSCargas()); }

void registerAll(soap::Registries& registries)
{
    for (const soap::UnitDescriptor* unit : allUnits())
        registries.initializeUnit(*unit);
}

} // namespace wscontracts
