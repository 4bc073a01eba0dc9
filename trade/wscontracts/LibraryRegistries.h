#pragma once
// The registries of the library this code is linked into: each library links
// its own hidden copy, so tradepatch and cashpatch never share one.

#include "soap/Registries.h"

namespace wscontracts {

// Created on first use with the namespace hosts of the user's settings
// (~/.config/Veltrana/Patches.conf, group [WebServices], key = namespace name).
soap::Registries& libraryRegistries();

// The contracts' unit initialization: registers every contract once.
void registerLibraryContracts();

}  // namespace wscontracts
