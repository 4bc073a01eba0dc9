/*
 * Turns the constant tables of a contract unit into searchable entries for port types and for data
 * types. Registries::initializeUnit drives this: it checks the unit's namespaces, resolves them to
 * URIs, then fills the InvokableRegistry and after it the RemotableRegistry. Both registries
 * report each accepted call to one shared Journal, which log() copies out. Each registry guards
 * its entries with its own mutex and releases it before writing to the journal. Entries point back
 * to the descriptors they were made from, so those tables must outlive the registries.
 */
#include "soap/Registries.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace soap {

// The call log shared by both registries. It has its own mutex because their locks are separate
// and do not protect it from each other.
class Journal {
public:
    void add(RegistrationRecord r)
    {
        std::lock_guard lock(mutex_);
        records_.push_back(std::move(r));
    }
    // Returns a copy so that the caller can walk the records without the lock while others are
    // added.
    std::vector<RegistrationRecord> copy() const
    {
        std::lock_guard lock(mutex_);
        return records_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<RegistrationRecord> records_;
};

// Two settings Namespace = "urn:a" and ArrayItemName = "item" give [Namespace="urn:a",
// ArrayItemName="item"]. Values are inserted as given, with no escaping.
std::string attributeText(std::initializer_list<std::pair<std::string_view, std::string_view>> settings)
{
    std::string out;
    for (const auto& [key, value] : settings) {
        // An empty out marks the first setting, which opens the bracket; each later one is
        // preceded by a comma.
        out += out.empty() ? "[" : ", ";
        out += key;
        out += "=\"";
        out += value;
        out += '"';
    }
    if (!out.empty())
        out += ']';
    return out;
}

// ---- InterfaceEntry

const OperationDescriptor* InterfaceEntry::operation(std::string_view name) const
{
    // Searches the descriptor table rather than methods, so an operation is found even when its
    // details were not registered.
    for (std::uint32_t i = 0; i < port->operationCount; ++i)
        if (port->operations[i].name == name)
            return &port->operations[i];
    return nullptr;
}

// Finds registered details only; null is the normal answer for an operation whose descriptor has
// registersDetails unset.
const MethodInfo* InterfaceEntry::methodInfo(std::string_view method) const
{
    for (const auto& m : methods)
        if (m.internalName == method)
            return &m;
    return nullptr;
}

// Parameter names repeat between operations, so both names must match. A registered result is
// found here too, under the operation's returnName.
const ParamInfo* InterfaceEntry::paramInfo(std::string_view method, std::string_view param) const
{
    for (const auto& p : params)
        if (p.methodName == method && p.internalName == param)
            return &p;
    return nullptr;
}

// ---- InvokableRegistry

InterfaceEntry& InvokableRegistry::entry(const PortTypeDescriptor& port)
{
    // Finds the entry of a port type or creates it, so whichever register call comes first makes
    // the entry. The caller must hold mutex_. Identity is the descriptor's address, not its name.
    for (auto& e : entries_)
        if (e->port == &port)
            return *e;
    auto e = std::make_unique<InterfaceEntry>();
    e->port = &port;
    e->name = std::string(port.name);
    e->guid = std::string(port.guid);
    // Entries are held through unique_ptr so that the pointers given out by find stay valid when
    // the vector grows.
    entries_.push_back(std::move(e));
    return *entries_.back();
}

void InvokableRegistry::registerInterface(const PortTypeDescriptor& port, std::string ns, std::string wsdlEncoding,
                                          std::string doc, std::string extName)
{
    {
        // A repeated call for the same port type overwrites these four texts, whereas
        // registerMethodInfo and registerParamInfo append a further record.
        std::lock_guard lock(mutex_);
        auto& e = entry(port);
        e.ns = std::move(ns);
        e.wsdlEncoding = std::move(wsdlEncoding);
        e.doc = std::move(doc);
        e.extName = std::move(extName);
    }
    journal_.add({RegistrationCall::RegisterInterface, &port, nullptr, std::string(port.name), {}});
}

void InvokableRegistry::registerDefaultSOAPAction(const PortTypeDescriptor& port, std::string pattern)
{
    {
        std::lock_guard lock(mutex_);
        entry(port).defaultSoapAction = std::move(pattern);
    }
    journal_.add({RegistrationCall::RegisterDefaultSOAPAction, &port, nullptr, std::string(port.name), {}});
}

void InvokableRegistry::registerInvokeOptions(const PortTypeDescriptor& port, InvokeOption option)
{
    {
        std::lock_guard lock(mutex_);
        entry(port).invokeOption = option;
    }
    journal_.add({RegistrationCall::RegisterInvokeOptions, &port, nullptr, std::string(port.name), {}});
}

void InvokableRegistry::registerMethodInfo(const PortTypeDescriptor& port, std::string internalName,
                                           std::string externalName, std::string returnAttribute,
                                           std::uint16_t flags)
{
    // Copied first because internalName is moved into the entry before the journal record is
    // written.
    std::string detail = internalName;
    {
        std::lock_guard lock(mutex_);
        entry(port).methods.push_back({std::move(internalName), std::move(externalName), std::move(returnAttribute),
                                       flags});
    }
    journal_.add({RegistrationCall::RegisterMethodInfo, &port, nullptr, std::string(port.name), std::move(detail)});
}

void InvokableRegistry::registerParamInfo(const PortTypeDescriptor& port, std::string methodName,
                                          std::string internalParamName, std::string externalParamName,
                                          std::string attribute, std::uint16_t flags)
{
    // Built before the moves below: method "Soma" and parameter "a" are logged as "Soma.a".
    std::string detail = methodName + "." + internalParamName;
    {
        std::lock_guard lock(mutex_);
        entry(port).params.push_back({std::move(methodName), std::move(internalParamName),
                                      std::move(externalParamName), std::move(attribute), flags});
    }
    journal_.add({RegistrationCall::RegisterParamInfo, &port, nullptr, std::string(port.name), std::move(detail)});
}

const InterfaceEntry* InvokableRegistry::find(std::string_view name) const
{
    // The lock covers the search, not later reading of the returned entry, so registration of a
    // port type should be complete before its entry is used.
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e->name == name)
            return e.get();
    return nullptr;
}

const InterfaceEntry* InvokableRegistry::findByGuid(std::string_view guid) const
{
    auto same = [](std::string_view a, std::string_view b) {
        // The sizes are compared first because std::equal reads as many characters from b as a
        // has.
        return a.size() == b.size()
               && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                      // The casts matter: std::toupper is undefined for negative values other than
                      // EOF, which a plain char can hold.
                      return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
                  });
    };
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (same(e->guid, guid))
            return e.get();
    return nullptr;
}

std::string InvokableRegistry::soapAction(std::string_view port, std::string_view operation) const
{
    // The find call takes and releases the lock itself; holding mutex_ here as well would
    // deadlock, as std::mutex is not recursive.
    const InterfaceEntry* e = find(port);
    if (!e)
        return {};
    std::string action = e->defaultSoapAction;
    static constexpr std::string_view placeholder = "%operationName%";
    // The search resumes after the inserted name, so the loop ends even if an operation name
    // contains the placeholder. With "urn:a#%operationName%" and "Soma", the match is at 6, the
    // text becomes "urn:a#Soma" and the search goes on from 10.
    for (std::size_t pos = action.find(placeholder); pos != std::string::npos;
         pos = action.find(placeholder, pos + operation.size()))
        action.replace(pos, placeholder.size(), operation);
    return action;
}

std::size_t InvokableRegistry::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// ---- RemotableRegistry

bool RemotableRegistry::add(const TypeDescriptor& type, bool isClass, std::string uri, std::string name,
                            std::string extName, bool isScalar, MultiRefOption multiRef)
{
    {
        std::lock_guard lock(mutex_);
        // Checked under the same lock as the insertion, so two threads adding one type cannot both
        // succeed. The first registration's texts stay, and the refused call is not journaled.
        if (byType_.count(&type))
            return false;
        auto e = std::make_unique<TypeEntry>(
            TypeEntry{&type, isClass, std::move(uri), std::move(name), std::move(extName), isScalar, multiRef, {}});
        // The raw pointer is taken before the move; moving the unique_ptr changes its owner but
        // not the object's address.
        byType_[&type] = e.get();
        entries_.push_back(std::move(e));
    }
    journal_.add({isClass ? RegistrationCall::RegisterXSClass : RegistrationCall::RegisterXSInfo, nullptr, &type,
                  std::string(type.name), {}});
    return true;
}

bool RemotableRegistry::registerXSClass(const TypeDescriptor& type, std::string uri, std::string name,
                                        std::string extName, bool isScalar, MultiRefOption multiRef)
{
    return add(type, true, std::move(uri), std::move(name), std::move(extName), isScalar, multiRef);
}

bool RemotableRegistry::registerXSInfo(const TypeDescriptor& type, std::string uri, std::string name,
                                       std::string extName)
{
    return add(type, false, std::move(uri), std::move(name), std::move(extName), false, MultiRefOption::ocDefault);
}

void RemotableRegistry::registerExternalPropName(const TypeDescriptor& type, std::string internalName,
                                                 std::string attribute)
{
    std::string detail = internalName;
    {
        // The type must have been registered first. For an unknown one the exception leaves before
        // anything is stored or journaled.
        std::lock_guard lock(mutex_);
        auto it = byType_.find(&type);
        if (it == byType_.end())
            throw std::logic_error("item name registered for an unregistered type");
        it->second->propNames.push_back({std::move(internalName), std::move(attribute)});
    }
    journal_.add({RegistrationCall::RegisterExternalPropName, nullptr, &type, std::string(type.name),
                  std::move(detail)});
}

const TypeEntry* RemotableRegistry::find(const TypeDescriptor& type) const
{
    std::lock_guard lock(mutex_);
    auto it = byType_.find(&type);
    return it == byType_.end() ? nullptr : it->second;
}

// Matches the descriptor's own unit and name, not the XML name; the unit is needed because two
// units may declare types of the same name.
const TypeEntry* RemotableRegistry::find(std::string_view unit, std::string_view name) const
{
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e->type->unit == unit && e->type->name == name)
            return e.get();
    return nullptr;
}

// Several types can share one XML name and namespace, so all matches are returned and the caller
// has to choose. The name compared is extName where one was registered, otherwise name.
std::vector<const TypeEntry*> RemotableRegistry::findByXml(std::string_view uri, std::string_view xmlName) const
{
    std::lock_guard lock(mutex_);
    std::vector<const TypeEntry*> out;
    for (const auto& e : entries_)
        if (e->uri == uri && e->xmlName() == xmlName)
            out.push_back(e.get());
    return out;
}

std::size_t RemotableRegistry::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// Counts by the descriptor's kind, which is finer than isClass: arrays, enumerations and aliases
// all have isClass false.
std::size_t RemotableRegistry::count(TypeKind kind) const
{
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [kind](const auto& e) { return e->type->kind == kind; }));
}

// ---- Registries

Registries::Registries(NamespaceSettings settings)
    : settings_(std::move(settings)),
      journal_(std::make_unique<Journal>()),
      invokables_(std::make_unique<InvokableRegistry>(*journal_)),
      remotables_(std::make_unique<RemotableRegistry>(*journal_))
{
}

// Defined here because destroying unique_ptr<Journal> needs the complete class, which the header
// only declares. Members are destroyed in reverse order, so the journal outlives the two
// registries that hold references to it.
Registries::~Registries() = default;

bool Registries::unitInitialized(std::string_view unit) const
{
    // Waits while initializeUnit runs in another thread, since it holds this mutex for its whole
    // run.
    std::lock_guard lock(unitsMutex_);
    return units_.count(unit) != 0;
}

std::vector<RegistrationRecord> Registries::log() const { return journal_->copy(); }

namespace {

void requireNamespace(const NamespaceSettings& settings, const NamespaceRef& ref, std::string_view where)
{
    // An empty name means the suffix is a literal URI, so there is nothing to look up.
    if (!ref.name.empty() && !settings.knows(ref.name))
        throw std::invalid_argument(std::string(where) + " names the unknown namespace " + std::string(ref.name));
}

// Covers every reference that initializeUnit later resolves, so resolve cannot throw for an
// unknown name halfway through and leave a unit partly registered. Namespaces of operations
// without registered details are checked as well.
void checkNamespaces(const NamespaceSettings& settings, const UnitDescriptor& unit)
{
    for (std::uint32_t i = 0; i < unit.portTypeCount; ++i) {
        const auto& port = *unit.portTypes[i];
        requireNamespace(settings, port.ns, port.name);
        if (port.hasAction)
            requireNamespace(settings, port.action, port.name);
        for (std::uint32_t o = 0; o < port.operationCount; ++o) {
            const auto& op = port.operations[o];
            for (std::uint32_t p = 0; p < op.paramCount; ++p)
                if (op.params[p].hasNamespace)
                    requireNamespace(settings, op.params[p].ns, op.name);
            if (op.resultHasNamespace)
                requireNamespace(settings, op.resultNs, op.name);
        }
    }
    for (std::uint32_t i = 0; i < unit.typeCount; ++i)
        requireNamespace(settings, unit.types[i]->ns, unit.types[i]->name);
}

// Gives the attribute text of a parameter or result: namespace first, then item name, either one
// alone, or an empty string when neither is present. The flag decides about the namespace, so an
// unused ns is not resolved.
std::string nsAttribute(const NamespaceSettings& settings, bool hasNamespace, const NamespaceRef& ns,
                        std::string_view itemName)
{
    std::string uri = hasNamespace ? settings.resolve(ns) : std::string();
    if (hasNamespace && !itemName.empty())
        return attributeText({{"Namespace", uri}, {"ArrayItemName", itemName}});
    if (hasNamespace)
        return attributeText({{"Namespace", uri}});
    if (!itemName.empty())
        return attributeText({{"ArrayItemName", itemName}});
    return {};
}

} // namespace

bool Registries::initializeUnit(const UnitDescriptor& unit)
{
    // Held to the end, so two threads cannot register the same unit twice and the journal records
    // of different units do not mix.
    std::lock_guard lock(unitsMutex_);
    if (units_.count(unit.name))
        return false;
    // Must come before the name is inserted, or a refused unit would count as initialized.
    checkNamespaces(settings_, unit);
    units_.insert(std::string(unit.name));

    auto& inv = *invokables_;
    // A separate pass: the records of all port types come before the first operation detail in the
    // journal.
    for (std::uint32_t i = 0; i < unit.portTypeCount; ++i) {
        const auto& port = *unit.portTypes[i];
        inv.registerInterface(port, settings_.resolve(port.ns), std::string(port.encoding), {}, {});
        // Called even without an action; the pattern is then empty and soapAction returns an empty
        // string for this port type.
        inv.registerDefaultSOAPAction(port, port.hasAction ? settings_.resolve(port.action) : std::string());
        if (port.document)
            inv.registerInvokeOptions(port, InvokeOption::ioDocument);
    }
    for (std::uint32_t i = 0; i < unit.portTypeCount; ++i) {
        const auto& port = *unit.portTypes[i];
        for (std::uint32_t o = 0; o < port.operationCount; ++o) {
            const auto& op = port.operations[o];
            if (!op.registersDetails)
                continue;
            inv.registerMethodInfo(port, std::string(op.name), {}, attributeText({{"ReturnName", op.returnName}}),
                                   op.returnFlags);
            for (std::uint32_t p = 0; p < op.paramCount; ++p) {
                const auto& param = op.params[p];
                if (param.registered)
                    inv.registerParamInfo(port, std::string(op.name), std::string(param.name), {},
                                          nsAttribute(settings_, param.hasNamespace, param.ns, param.itemName),
                                          param.flags);
            }
            // The result is registered as one more parameter, named by returnName and placed after
            // the real ones.
            if (op.resultParamRegistered)
                inv.registerParamInfo(port, std::string(op.name), std::string(op.returnName), {},
                                      nsAttribute(settings_, op.resultHasNamespace, op.resultNs, op.resultItemName),
                                      op.resultParamFlags);
        }
    }

    auto& rem = *remotables_;
    for (std::uint32_t i = 0; i < unit.typeCount; ++i) {
        const auto& t = *unit.types[i];
        std::string uri = settings_.resolve(t.ns);
        // An external name is passed only where it differs: name "Item2" with XML name "Item"
        // passes "Item", while equal names pass nothing and TypeEntry::xmlName falls back to name.
        std::string ext = t.xmlName == t.name ? std::string() : std::string(t.xmlName);
        // Arrays, enumerations and aliases have no fields to go through, so their registration
        // ends here.
        if (t.kind != TypeKind::Message) {
            rem.registerXSInfo(t, std::move(uri), std::string(t.name), std::move(ext));
            continue;
        }
        // A type already registered, for example through another unit, is skipped whole; otherwise
        // its item names would be appended a second time.
        if (!rem.registerXSClass(t, std::move(uri), std::string(t.name), std::move(ext)))
            continue;
        // An element class shares the field table of its base, so its item names are not
        // registered again under the derived type.
        if (isElementClass(t))
            continue;
        for (std::uint32_t f = 0; f < t.fieldCount; ++f) {
            const auto& field = t.fields[f];
            // Only array fields that name their own item element are recorded; the others use the
            // default.
            if (field.kind == FieldKind::Array && !field.itemName.empty())
                rem.registerExternalPropName(t, std::string(field.name),
                                             attributeText({{"ArrayItemName", field.itemName}}));
        }
    }
    return true;
}

} // namespace soap
