#include "soap/XmlWriter.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace soap {

namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXs = "http://www.w3.org/2001/XMLSchema";
constexpr int kMaxDepth = 256;

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Valid UTF-8 made only of characters XML 1.0 allows.
bool xmlText(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        std::uint32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static constexpr std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len])
            return false;
        bool ok = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF)
                  || (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!ok)
            return false;
        i += len;
    }
    return true;
}

std::string doubleText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i + 1 == bytes.size()) {
        std::uint32_t v = bytes[i] << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

class Writer {
public:
    Writer(const Registries& registries, Secrets secrets)
        : registries_(registries), secrets_(secrets), doc_(xmlNewDoc(X("1.0")))
    {
    }

    std::string writeRoot(const Remotable& message)
    {
        const TypeEntry& entry = registered(message.soapType());
        xmlNodePtr root = element(nullptr, entry.xmlName(), entry.uri);
        xmlDocSetRootElement(doc_.get(), root);
        content(root, message, 0);
        return dump(root);
    }

    std::string writeRequest(std::string_view portName, std::string_view operation, const Arguments& args)
    {
        const InterfaceEntry* port = registries_.invokables().find(portName);
        if (!port)
            throw WriteError("port type " + std::string(portName) + " is not registered");
        if (!port->invokeOption)
            throw WriteError("port type " + std::string(portName) + " is registered only; no request is written");
        const OperationDescriptor* op = port->operation(operation);
        if (!op)
            throw WriteError("port type " + std::string(portName) + " has no operation " + std::string(operation));
        if (args.size() != op->paramCount)
            throw WriteError("operation " + std::string(operation) + " takes " + std::to_string(op->paramCount)
                             + " arguments");
        xmlNodePtr root = element(nullptr, op->name, port->ns);
        xmlDocSetRootElement(doc_.get(), root);
        for (std::uint32_t i = 0; i < op->paramCount; ++i) {
            const ParamDescriptor& p = op->params[i];
            std::uint16_t fl = p.registered ? p.flags : 0;
            std::string ns = (fl & flags::Unq) ? std::string()
                             : p.hasNamespace ? registries_.settings().resolve(p.ns)
                                              : port->ns;
            FieldDescriptor pseudo{p.name, p.kind, fl, p.type, p.itemName, p.secret};
            field(root, ns, pseudo, args[i], 0);
        }
        return dump(root);
    }

private:
    const TypeEntry& registered(const TypeDescriptor& t)
    {
        const TypeEntry* e = registries_.remotables().find(t);
        if (!e)
            throw WriteError("type " + std::string(t.name) + " is not registered");
        return *e;
    }

    // A new element. The root declares its namespace as the default; other
    // namespaces get a prefix declared on the parent, so siblings share it.
    xmlNodePtr element(xmlNodePtr parent, std::string_view name, const std::string& uri)
    {
        std::string n(name);
        xmlNodePtr node = xmlNewDocNode(doc_.get(), nullptr, X(n.c_str()), nullptr);
        if (!parent) {
            if (!uri.empty())
                xmlSetNs(node, xmlNewNs(node, X(uri.c_str()), nullptr));
            return node;
        }
        xmlAddChild(parent, node);
        if (uri.empty()) {
            xmlNsPtr def = xmlSearchNs(doc_.get(), parent, nullptr);
            if (def && def->href && *def->href)
                xmlNewNs(node, X(""), nullptr);
            return node;
        }
        xmlNsPtr ns = xmlSearchNsByHref(doc_.get(), parent, X(uri.c_str()));
        if (!ns) {
            std::string prefix = prefixes_ < 26 ? std::string(1, static_cast<char>('a' + prefixes_))
                                                : "n" + std::to_string(prefixes_);
            ++prefixes_;
            ns = xmlNewNs(parent, X(uri.c_str()), X(prefix.c_str()));
        }
        xmlSetNs(node, ns);
        return node;
    }

    // xsi and xs are declared once, on the root.
    xmlNsPtr declared(xmlNodePtr node, const char* href, const char* prefix)
    {
        xmlNsPtr ns = xmlSearchNsByHref(doc_.get(), node, X(href));
        if (!ns)
            ns = xmlNewNs(xmlDocGetRootElement(doc_.get()), X(href), X(prefix));
        return ns;
    }

    void nil(xmlNodePtr node) { xmlNewNsProp(node, declared(node, kXsi, "xsi"), X("nil"), X("true")); }

    void text(xmlNodePtr node, std::string_view value, std::string_view what)
    {
        if (!xmlText(value))
            throw WriteError("text of " + std::string(what) + " is not valid XML character data");
        xmlNodeAddContentLen(node, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
    }

    void content(xmlNodePtr node, const Remotable& message, int depth)
    {
        if (depth > kMaxDepth)
            throw WriteError("message nesting deeper than " + std::to_string(kMaxDepth));
        const std::string& ns = registered(message.soapType()).uri;
        for (std::size_t i = 0; i < message.fieldCount(); ++i)
            if (message.fieldStored(i))
                field(node, ns, message.fieldInfo(i), message.fieldValue(i), depth);
    }

    void enumText(xmlNodePtr node, const TypeDescriptor* type, std::int32_t ordinal, std::string_view what)
    {
        if (!type || ordinal < 0 || static_cast<std::uint32_t>(ordinal) >= type->valueCount)
            throw WriteError("value of " + std::string(what) + " is outside its enumeration");
        text(node, type->values[ordinal], what);
    }

    void anyValue(xmlNodePtr node, const AnyValue& v, std::string_view what)
    {
        if (std::holds_alternative<std::monostate>(v)) {
            nil(node);
            return;
        }
        xmlNsPtr xsi = declared(node, kXsi, "xsi");
        declared(node, kXs, "xs");
        auto type = [&](const char* t) { xmlNewNsProp(node, xsi, X("type"), X(t)); };
        if (auto* s = std::get_if<std::string>(&v)) {
            type("xs:string");
            text(node, *s, what);
        } else if (auto* i = std::get_if<std::int64_t>(&v)) {
            type(*i >= INT32_MIN && *i <= INT32_MAX ? "xs:int" : "xs:long");
            text(node, std::to_string(*i), what);
        } else if (auto* d = std::get_if<double>(&v)) {
            type("xs:double");
            text(node, doubleText(*d), what);
        } else if (auto* b = std::get_if<bool>(&v)) {
            type("xs:boolean");
            text(node, *b ? "true" : "false", what);
        }
    }

    // The value of a simple kind, or false for kinds that are not simple.
    bool simple(xmlNodePtr node, FieldKind kind, const TypeDescriptor* type, const FieldValue& v, std::string_view what)
    {
        switch (kind) {
        case FieldKind::String: text(node, std::get<std::string>(v), what); return true;
        case FieldKind::Int: text(node, std::to_string(std::get<std::int32_t>(v)), what); return true;
        case FieldKind::Long: text(node, std::to_string(std::get<std::int64_t>(v)), what); return true;
        case FieldKind::Short: text(node, std::to_string(std::get<std::int16_t>(v)), what); return true;
        case FieldKind::UnsignedByte: text(node, std::to_string(std::get<std::uint8_t>(v)), what); return true;
        case FieldKind::Boolean: text(node, std::get<bool>(v) ? "true" : "false", what); return true;
        case FieldKind::Double: text(node, doubleText(std::get<double>(v)), what); return true;
        case FieldKind::Enumeration: enumText(node, type, std::get<std::int32_t>(v), what); return true;
        case FieldKind::AnyType: anyValue(node, std::get<AnyValue>(v), what); return true;
        default: return false;
        }
    }

    void field(xmlNodePtr parent, const std::string& ownerNs, const FieldDescriptor& f, const FieldValue& v, int depth)
    {
        try {
            fieldUnchecked(parent, ownerNs, f, v, depth);
        } catch (const std::bad_variant_access&) {
            throw WriteError("value of " + std::string(f.name) + " does not match its declared type");
        }
    }

    void fieldUnchecked(xmlNodePtr parent, const std::string& ownerNs, const FieldDescriptor& f, const FieldValue& v,
                        int depth)
    {
        const std::string ns = (f.flags & flags::Unq) ? std::string() : ownerNs;
        const bool nillable = f.flags & flags::Nil;
        if (f.secret && secrets_ == Secrets::Mask) {
            text(element(parent, f.name, ns), kSecretMask, f.name);
            return;
        }
        // An xs: value as its lexical text; an absent one is nil where the field is nillable.
        auto lexical = [&](const auto& d) {
            xmlNodePtr node = element(parent, f.name, ns);
            if (d)
                text(node, d->text(), f.name);
            else if (nillable)
                nil(node);
        };
        switch (f.kind) {
        case FieldKind::Message: {
            xmlNodePtr node = element(parent, f.name, ns);
            const auto& m = std::get<MessagePtr>(v);
            if (m)
                content(node, *m, depth + 1);
            else if (nillable)
                nil(node);
            return;
        }
        case FieldKind::Decimal:
            lexical(std::get<std::optional<XsDecimal>>(v));
            return;
        case FieldKind::DateTime:
            lexical(std::get<std::optional<XsDateTime>>(v));
            return;
        case FieldKind::XmlDocument: {
            // The element is the document's own root element.
            const auto& doc = std::get<XmlDocRef>(v);
            xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
            if (root && (f.flags & flags::Ref)) {
                xmlAddChild(parent, xmlDocCopyNode(root, doc_.get(), 1));
                return;
            }
            xmlNodePtr node = element(parent, f.name, ns);
            if (root)
                xmlAddChild(node, xmlDocCopyNode(root, doc_.get(), 1));
            else if (nillable)
                nil(node);
            return;
        }
        case FieldKind::Array: array(parent, ns, f, v, depth); return;
        default: {
            xmlNodePtr node = element(parent, f.name, ns);
            simple(node, f.kind, f.type, v, f.name);
            return;
        }
        }
    }

    void array(xmlNodePtr parent, const std::string& ns, const FieldDescriptor& f, const FieldValue& v, int depth)
    {
        const TypeDescriptor& at = *f.type;
        const bool unbounded = f.flags & flags::Unb;
        if (at.itemKind == FieldKind::UnsignedByte) {
            xmlNodePtr node = element(parent, f.name, ns);
            text(node, base64(std::get<std::vector<std::uint8_t>>(v)), f.name);
            return;
        }
        xmlNodePtr wrapper = unbounded ? parent : element(parent, f.name, ns);
        const std::string itemName(unbounded ? f.name : !f.itemName.empty() ? f.itemName : at.defaultItemName);
        const std::string itemNs = unbounded ? ns : registered(at).uri;
        auto item = [&]() { return element(wrapper, itemName, itemNs); };
        switch (at.itemKind) {
        case FieldKind::Message:
            for (const auto& m : std::get<MessageArray>(v)) {
                xmlNodePtr node = item();
                if (m)
                    content(node, *m, depth + 1);
                else
                    nil(node);
            }
            return;
        case FieldKind::String:
            for (const auto& s : std::get<std::vector<std::string>>(v))
                text(item(), s, f.name);
            return;
        case FieldKind::Int:
            for (auto i : std::get<std::vector<std::int32_t>>(v))
                text(item(), std::to_string(i), f.name);
            return;
        case FieldKind::Enumeration:
            for (auto i : std::get<std::vector<std::int32_t>>(v))
                enumText(item(), at.itemType, i, f.name);
            return;
        case FieldKind::AnyType:
            for (const auto& a : std::get<std::vector<AnyValue>>(v))
                anyValue(item(), a, f.name);
            return;
        default: throw WriteError("array " + std::string(at.name) + " has items of an unsupported kind");
        }
    }

    std::string dump(xmlNodePtr root)
    {
        std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> buf(xmlBufferCreate(), xmlBufferFree);
        xmlSaveCtxtPtr save = xmlSaveToBuffer(buf.get(), "UTF-8", XML_SAVE_NO_DECL);
        xmlSaveTree(save, root);
        xmlSaveClose(save);
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buf.get())),
                           static_cast<std::size_t>(xmlBufferLength(buf.get())));
    }

    const Registries& registries_;
    Secrets secrets_;
    std::unique_ptr<xmlDoc, DocDeleter> doc_;
    int prefixes_ = 0;
};

} // namespace

std::string writeMessage(const Registries& registries, const Remotable& message, Secrets secrets)
{
    return Writer(registries, secrets).writeRoot(message);
}

std::string writeRequest(const Registries& registries, std::string_view portType, std::string_view operation,
                         const Arguments& arguments, Secrets secrets)
{
    return Writer(registries, secrets).writeRequest(portType, operation, arguments);
}

} // namespace soap
