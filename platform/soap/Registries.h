#pragma once

#include "soap/Descriptors.h"
#include "soap/Export.h"
#include "soap/NamespaceSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace soap {

enum class RegistrationCall : std::uint8_t {
    RegisterInterface, RegisterDefaultSOAPAction, RegisterInvokeOptions, RegisterMethodInfo,
    RegisterParamInfo, RegisterXSClass, RegisterXSInfo, RegisterExternalPropName,
};

enum class InvokeOption : std::uint8_t { ioDocument };
enum class MultiRefOption : std::uint8_t { ocDefault };

// One registration call, in the order the calls were made.
struct RegistrationRecord {
    RegistrationCall call;
    const PortTypeDescriptor* port;   // invokable calls
    const TypeDescriptor* type;       // type calls
    std::string name;                 // port type or type name
    std::string detail;               // method, parameter or field name
};

// "[Key="v", Key2="w"]", or empty without settings.
SOAP_API std::string attributeText(std::initializer_list<std::pair<std::string_view, std::string_view>> settings);

class Journal;

struct MethodInfo {
    std::string internalName;
    std::string externalName;
    std::string returnAttribute;
    std::uint16_t flags;
};

struct ParamInfo {
    std::string methodName;
    std::string internalName;
    std::string externalName;
    std::string attribute;
    std::uint16_t flags;
};

struct SOAP_API InterfaceEntry {
    const PortTypeDescriptor* port;
    std::string name;
    std::string guid;
    std::string ns;
    std::string wsdlEncoding;
    std::string doc;
    std::string extName;
    std::string defaultSoapAction;
    std::optional<InvokeOption> invokeOption;
    std::vector<MethodInfo> methods;
    std::vector<ParamInfo> params;

    const OperationDescriptor* operation(std::string_view name) const;
    const MethodInfo* methodInfo(std::string_view method) const;
    const ParamInfo* paramInfo(std::string_view method, std::string_view param) const;
};

// Port types and their operations, keyed by port type.
class SOAP_API InvokableRegistry {
public:
    explicit InvokableRegistry(Journal& journal) : journal_(journal) {}

    void registerInterface(const PortTypeDescriptor& port, std::string ns, std::string wsdlEncoding,
                           std::string doc, std::string extName);
    void registerDefaultSOAPAction(const PortTypeDescriptor& port, std::string pattern);
    void registerInvokeOptions(const PortTypeDescriptor& port, InvokeOption option);
    void registerMethodInfo(const PortTypeDescriptor& port, std::string internalName, std::string externalName,
                            std::string returnAttribute, std::uint16_t flags);
    void registerParamInfo(const PortTypeDescriptor& port, std::string methodName, std::string internalParamName,
                           std::string externalParamName, std::string attribute, std::uint16_t flags);

    const InterfaceEntry* find(std::string_view name) const;
    const InterfaceEntry* findByGuid(std::string_view guid) const;   // braces required, any letter case
    // The default action with "%operationName%" replaced; empty when the pattern is.
    std::string soapAction(std::string_view port, std::string_view operation) const;
    std::size_t size() const;

private:
    InterfaceEntry& entry(const PortTypeDescriptor& port);

    Journal& journal_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<InterfaceEntry>> entries_;
};

struct ExternalPropName {
    std::string internalName;
    std::string attribute;
};

struct TypeEntry {
    const TypeDescriptor* type;
    bool isClass;          // RegisterXSClass, else RegisterXSInfo
    std::string uri;
    std::string name;
    std::string extName;
    bool isScalar;
    MultiRefOption multiRef;
    std::vector<ExternalPropName> propNames;

    const std::string& xmlName() const { return extName.empty() ? name : extName; }
};

// Message, array, enumeration and alias types, keyed by type.
class SOAP_API RemotableRegistry {
public:
    explicit RemotableRegistry(Journal& journal) : journal_(journal) {}

    // A second registration of one type changes nothing and returns false.
    bool registerXSClass(const TypeDescriptor& type, std::string uri, std::string name, std::string extName,
                         bool isScalar = false, MultiRefOption multiRef = MultiRefOption::ocDefault);
    bool registerXSInfo(const TypeDescriptor& type, std::string uri, std::string name, std::string extName);
    void registerExternalPropName(const TypeDescriptor& type, std::string internalName, std::string attribute);

    const TypeEntry* find(const TypeDescriptor& type) const;
    const TypeEntry* find(std::string_view unit, std::string_view name) const;
    // Every entry of that XML name and namespace, in registration order.
    std::vector<const TypeEntry*> findByXml(std::string_view uri, std::string_view xmlName) const;
    std::size_t size() const;
    std::size_t count(TypeKind kind) const;

private:
    bool add(const TypeDescriptor& type, bool isClass, std::string uri, std::string name, std::string extName,
             bool isScalar, MultiRefOption multiRef);

    Journal& journal_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<TypeEntry>> entries_;
    std::map<const TypeDescriptor*, TypeEntry*> byType_;
};

// The registries of one library: each library owns one object and registers
// its contract units into it once.
class SOAP_API Registries {
public:
    explicit Registries(NamespaceSettings settings = {});
    ~Registries();
    Registries(const Registries&) = delete;
    Registries& operator=(const Registries&) = delete;

    const NamespaceSettings& settings() const { return settings_; }
    InvokableRegistry& invokables() { return *invokables_; }
    const InvokableRegistry& invokables() const { return *invokables_; }
    RemotableRegistry& remotables() { return *remotables_; }
    const RemotableRegistry& remotables() const { return *remotables_; }

    // Runs a unit's initialization: port types, operation details, then types.
    // A unit already initialized in these registries registers nothing and
    // false comes back. Throws std::invalid_argument, before any registration,
    // when the unit names a namespace the settings do not know.
    bool initializeUnit(const UnitDescriptor& unit);
    bool unitInitialized(std::string_view unit) const;

    std::vector<RegistrationRecord> log() const;

private:
    NamespaceSettings settings_;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<InvokableRegistry> invokables_;
    std::unique_ptr<RemotableRegistry> remotables_;
    mutable std::mutex unitsMutex_;
    std::set<std::string, std::less<>> units_;
};

} // namespace soap
