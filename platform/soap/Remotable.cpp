#include "soap/Remotable.h"

#include <atomic>
#include <stdexcept>

namespace soap {

namespace {
std::atomic<long> g_live{0};

FieldValue initialValue(const FieldDescriptor& f)
{
    switch (f.kind) {
    case FieldKind::String: return std::string();
    case FieldKind::Int:
    case FieldKind::Enumeration: return std::int32_t{0};
    case FieldKind::Long: return std::int64_t{0};
    case FieldKind::Short: return std::int16_t{0};
    case FieldKind::UnsignedByte: return std::uint8_t{0};
    case FieldKind::Boolean: return false;
    case FieldKind::Double: return 0.0;
    case FieldKind::Decimal: return std::optional<XsDecimal>();
    case FieldKind::DateTime: return std::optional<XsDateTime>();
    case FieldKind::AnyType: return AnyValue();
    case FieldKind::XmlDocument: return XmlDocRef();
    case FieldKind::Message: return MessagePtr();
    case FieldKind::Array:
        switch (f.type->itemKind) {
        case FieldKind::Message: return MessageArray();
        case FieldKind::String: return std::vector<std::string>();
        case FieldKind::Int:
        case FieldKind::Enumeration: return std::vector<std::int32_t>();
        case FieldKind::UnsignedByte: return std::vector<std::uint8_t>();
        case FieldKind::AnyType: return std::vector<AnyValue>();
        default: break;
        }
        break;
    }
    return std::string();
}
} // namespace

Remotable::Remotable(const TypeDescriptor& type)
    : type_(&type), specified_(type.fieldCount, false)
{
    values_.reserve(type.fieldCount);
    for (std::uint32_t i = 0; i < type.fieldCount; ++i)
        values_.push_back(initialValue(type.fields[i]));
    g_live.fetch_add(1, std::memory_order_relaxed);
}

// Arrays of messages first, each element in index order with its slot cleared
// before it is freed; then the owned objects in field order; the rest goes
// with the storage.
Remotable::~Remotable()
{
    for (auto& v : values_) {
        if (auto* arr = std::get_if<MessageArray>(&v)) {
            for (auto& slot : *arr) {
                MessagePtr item = std::move(slot);
                item.reset();
            }
            arr->clear();
        }
    }
    for (auto& v : values_) {
        if (auto* m = std::get_if<MessagePtr>(&v)) {
            MessagePtr item = std::move(*m);
            item.reset();
        } else if (auto* d = std::get_if<std::optional<XsDecimal>>(&v)) {
            d->reset();
        } else if (auto* t = std::get_if<std::optional<XsDateTime>>(&v)) {
            t->reset();
        }
    }
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

bool Remotable::fieldStored(std::size_t i) const
{
    return (type_->fields[i].flags & flags::Opt) == 0 || specified_[i];
}

void Remotable::assign(std::size_t i, FieldValue value)
{
    if (i >= values_.size())
        throw std::invalid_argument("no such field");
    const FieldDescriptor& f = type_->fields[i];
    if (value.index() != values_[i].index())
        throw std::invalid_argument("value does not fit field " + std::string(f.name));
    if (f.kind == FieldKind::Message) {
        const auto& m = std::get<MessagePtr>(value);
        if (m && !derivesFrom(&m->soapType(), f.type))
            throw std::invalid_argument("object does not fit field " + std::string(f.name));
    } else if (f.kind == FieldKind::Enumeration) {
        auto v = std::get<std::int32_t>(value);
        if (v < 0 || static_cast<std::uint32_t>(v) >= f.type->valueCount)
            throw std::invalid_argument("value outside the enumeration of field " + std::string(f.name));
    } else if (f.kind == FieldKind::Array && f.type->itemKind == FieldKind::Message) {
        for (const auto& m : std::get<MessageArray>(value))
            if (m && !derivesFrom(&m->soapType(), f.type->itemType))
                throw std::invalid_argument("item does not fit field " + std::string(f.name));
    } else if (f.kind == FieldKind::Array && f.type->itemKind == FieldKind::Enumeration) {
        for (auto v : std::get<std::vector<std::int32_t>>(value))
            if (v < 0 || static_cast<std::uint32_t>(v) >= f.type->itemType->valueCount)
                throw std::invalid_argument("value outside the enumeration of field " + std::string(f.name));
    }
    values_[i] = std::move(value);
    raise(i);
}

MessagePtr Remotable::create(const TypeDescriptor& type)
{
    if (type.kind != TypeKind::Message || !type.create)
        throw std::invalid_argument(std::string(type.name) + " is not a message class");
    return MessagePtr(type.create());
}

long Remotable::liveInstances() { return g_live.load(std::memory_order_relaxed); }

void Remotable::setMessage(std::size_t i, MessagePtr value)
{
    std::get<MessagePtr>(values_[i]) = std::move(value);
    raise(i);
}

void Remotable::raise(std::size_t i)
{
    if (type_->fields[i].flags & flags::Opt)
        specified_[i] = true;
}

} // namespace soap
