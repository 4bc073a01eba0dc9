#pragma once

// The web-service contracts that both libraries carry. Each library owns one
// soap::Registries and calls registerAll on it once when it loads; a second
// call registers nothing.

#include "soap/NamespaceSettings.h"
#include "soap/Registries.h"

#include <span>

namespace wscontracts {

// Named namespaces with their default hosts.
std::span<const soap::NamespaceDefinition> namespaceDefinitions();

// Settings for a library's registries: each namespace's host from source, or
// its default.
soap::NamespaceSettings namespaceSettings(const soap::SettingsSource& source = {});

// Every contract unit, in registration order: the cargo contract, the
// trip-monitoring contract, the seven partner contracts (payment, postal code,
// destined documents, traceability, NF-e retrieval, routes, insurance), then
// the NF-e, CT-e and MDF-e contracts.
std::span<const soap::UnitDescriptor* const> allUnits();

// The cargo contract (port type ICargas and its types). False when the unit was
// registered in these registries already.
bool registerCargas(soap::Registries& registries);

// Every contract unit, in the order of allUnits(); units registered already
// register nothing again.
void registerAll(soap::Registries& registries);

} // namespace wscontracts
