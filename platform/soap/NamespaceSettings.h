#pragma once

#include "soap/Descriptors.h"
#include "soap/Export.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

// A namespace whose host part is a setting: the URI is the host, one "/" and
// the fixed path, or the host alone (no closing "/") where hostOnly is set.
struct NamespaceDefinition {
    std::string_view name;          // also the setting's key
    std::string_view defaultHost;   // e.g. "http://example.org/"
    std::string_view path;          // fixed
    bool hostOnly = false;
};

// Gives the configured host of a key, or nothing to keep the default.
using SettingsSource = std::function<std::optional<std::string>(std::string_view key)>;

class SOAP_API NamespaceSettings {
public:
    NamespaceSettings() = default;
    // Values that are not an absolute "scheme://authority[/]" are refused: the
    // default stays and the refusal is listed in problems().
    NamespaceSettings(std::span<const NamespaceDefinition> definitions, const SettingsSource& source = {});

    bool knows(std::string_view name) const { return uris_.find(std::string(name)) != uris_.end(); }
    // Full URI of a named namespace; throws std::out_of_range for an unknown name.
    const std::string& uri(std::string_view name) const;
    std::string resolve(const NamespaceRef& ref) const;
    const std::vector<std::string>& problems() const { return problems_; }

    static bool validHost(std::string_view host);

private:
    std::map<std::string, std::string, std::less<>> uris_;
    std::vector<std::string> problems_;
};

} // namespace soap
