#pragma once

// Fills messages through their generic field access, the same way for every
// message of the same shape: two classes that agree on the wire then write the
// same XML, whichever unit declares them.

#include "soap/Remotable.h"
#include "soap/XmlWriter.h"

#include <string>
#include <utility>

namespace wstest {

// Sets every field (nested messages and arrays of messages down to depth,
// array items around one nil slot); returns the number of messages created.
inline long fillAll(soap::Remotable& m, int depth)
{
    long created = 0;
    for (std::size_t i = 0; i < m.fieldCount(); ++i) {
        const soap::FieldDescriptor& f = m.fieldInfo(i);
        const auto n = static_cast<std::int32_t>(i + 1);
        switch (f.kind) {
        case soap::FieldKind::String: m.assign(i, std::string(f.name) + "-v"); break;
        case soap::FieldKind::Int: m.assign(i, n); break;
        case soap::FieldKind::Long: m.assign(i, std::int64_t{3000000000} + n); break;
        case soap::FieldKind::Short: m.assign(i, static_cast<std::int16_t>(n)); break;
        case soap::FieldKind::UnsignedByte: m.assign(i, static_cast<std::uint8_t>(n)); break;
        case soap::FieldKind::Boolean: m.assign(i, true); break;
        case soap::FieldKind::Double: m.assign(i, 0.5 + n); break;
        case soap::FieldKind::Decimal: m.assign(i, std::optional<soap::XsDecimal>(soap::XsDecimal::fromInteger(n))); break;
        case soap::FieldKind::DateTime:
            m.assign(i, std::optional<soap::XsDateTime>(soap::XsDateTime("2024-05-06T07:08:09")));
            break;
        case soap::FieldKind::AnyType: m.assign(i, soap::AnyValue(std::int64_t{n})); break;
        case soap::FieldKind::Enumeration: m.assign(i, static_cast<std::int32_t>(f.type->valueCount - 1)); break;
        case soap::FieldKind::XmlDocument: break;
        case soap::FieldKind::Message:
            if (depth > 0) {
                auto child = soap::Remotable::create(*f.type);
                created += 1 + fillAll(*child, depth - 1);
                m.assign(i, std::move(child));
            }
            break;
        case soap::FieldKind::Array:
            switch (f.type->itemKind) {
            case soap::FieldKind::Message:
                if (depth > 0) {
                    soap::MessageArray items;
                    for (int k = 0; k < 3; ++k) {
                        if (k == 1) {
                            items.emplace_back();
                            continue;
                        }
                        auto item = soap::Remotable::create(*f.type->itemType);
                        created += 1 + fillAll(*item, depth - 1);
                        items.push_back(std::move(item));
                    }
                    m.assign(i, std::move(items));
                }
                break;
            case soap::FieldKind::String: m.assign(i, std::vector<std::string>{"a", "b"}); break;
            case soap::FieldKind::Int: m.assign(i, std::vector<std::int32_t>{1, 2}); break;
            case soap::FieldKind::UnsignedByte: m.assign(i, std::vector<std::uint8_t>{1, 2, 3}); break;
            case soap::FieldKind::Enumeration:
                m.assign(i, std::vector<std::int32_t>{0, static_cast<std::int32_t>(f.type->itemType->valueCount - 1)});
                break;
            case soap::FieldKind::AnyType: m.assign(i, std::vector<soap::AnyValue>{std::string("x")}); break;
            default: break;
            }
            break;
        }
    }
    return created;
}

// Request arguments in parameter order (a field value is move-only).
template <class... T>
soap::Arguments arguments(T&&... values)
{
    soap::Arguments out;
    (out.emplace_back(std::forward<T>(values)), ...);
    return out;
}

} // namespace wstest
