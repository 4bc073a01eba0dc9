#pragma once

#include "soap/Descriptors.h"
#include "soap/Export.h"
#include "soap/Values.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace soap {

class Remotable;
using MessagePtr = std::unique_ptr<Remotable>;
using MessageArray = std::vector<MessagePtr>;   // a slot may be nil

// Storage of one field; which alternative a field uses follows from its kind.
using FieldValue = std::variant<
    std::string, std::int32_t, std::int64_t, std::int16_t, std::uint8_t, bool, double,
    std::optional<XsDecimal>, std::optional<XsDateTime>, AnyValue, XmlDocRef,
    MessagePtr, MessageArray,
    std::vector<std::string>, std::vector<std::int32_t>, std::vector<std::uint8_t>,
    std::vector<AnyValue>>;

// Base of every message type. A message owns its nested messages, decimals,
// date-times and the elements of its arrays of messages; they form a tree,
// which unique ownership guarantees. Replacing an owned object frees the old one.
class SOAP_API Remotable {
public:
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const TypeDescriptor& soapType() const { return *type_; }

    // Generic access for the writer and for tests.
    std::size_t fieldCount() const { return values_.size(); }
    const FieldDescriptor& fieldInfo(std::size_t i) const { return type_->fields[i]; }
    const FieldValue& fieldValue(std::size_t i) const { return values_[i]; }
    // A plain field is always stored; an optional one once its setter ran.
    bool fieldStored(std::size_t i) const;
    // Stores a value as the field's setter does. Throws std::invalid_argument
    // when the value does not fit the field (storage, message class, item class
    // or enumeration range); the field then stays as it was.
    void assign(std::size_t i, FieldValue value);
    // A new object of a message type's class.
    static MessagePtr create(const TypeDescriptor& type);

    // Objects alive in the process; a diagnostic for leak checks.
    static long liveInstances();

protected:
    explicit Remotable(const TypeDescriptor& type);

    template <class T> const T& get(std::size_t i) const { return std::get<T>(values_[i]); }
    template <class T> T& getMutable(std::size_t i) { return std::get<T>(values_[i]); }
    template <class T> void set(std::size_t i, T value)
    {
        std::get<T>(values_[i]) = std::move(value);
        raise(i);
    }
    template <class M> M* message(std::size_t i) const
    {
        return static_cast<M*>(std::get<MessagePtr>(values_[i]).get());
    }
    void setMessage(std::size_t i, MessagePtr value);
    bool specified(std::size_t i) const { return specified_[i]; }

private:
    void raise(std::size_t i);

    const TypeDescriptor* type_;
    std::vector<FieldValue> values_;
    std::vector<bool> specified_;
};

// In-place view of a field's array of messages; changes made through it do not
// raise the field's flag (only the setter does).
template <class T>
class ArrayRef {
public:
    explicit ArrayRef(MessageArray* items) : items_(items) {}
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>((*items_)[i].get()); }
    void push_back(std::unique_ptr<T> item) { items_->push_back(std::move(item)); }
    // Replaces slot i; the object it held is freed.
    void set(std::size_t i, std::unique_ptr<T> item) { (*items_)[i] = std::move(item); }
    void resize(std::size_t n) { items_->resize(n); }   // new slots are nil
    void clear() { items_->clear(); }

private:
    MessageArray* items_;
};

template <class T>
class ConstArrayRef {
public:
    explicit ConstArrayRef(const MessageArray* items) : items_(items) {}
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T* operator[](std::size_t i) const { return static_cast<const T*>((*items_)[i].get()); }

private:
    const MessageArray* items_;
};

// A detached array of messages, built before it is handed to a setter.
template <class T>
class Array {
public:
    Array() = default;
    Array(Array&&) noexcept = default;
    Array& operator=(Array&&) noexcept = default;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](std::size_t i) const { return static_cast<T*>(items_[i].get()); }
    void push_back(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
    void set(std::size_t i, std::unique_ptr<T> item) { items_[i] = std::move(item); }
    void resize(std::size_t n) { items_.resize(n); }
    MessageArray release() && { return std::move(items_); }

private:
    MessageArray items_;
};

// In-place view of an array of enumeration values.
template <class E>
class EnumArrayRef {
public:
    explicit EnumArrayRef(std::vector<std::int32_t>* items) : items_(items) {}
    std::size_t size() const { return items_->size(); }
    E operator[](std::size_t i) const { return static_cast<E>((*items_)[i]); }
    void push_back(E value) { items_->push_back(static_cast<std::int32_t>(value)); }
    void set(std::size_t i, E value) { (*items_)[i] = static_cast<std::int32_t>(value); }
    void clear() { items_->clear(); }

private:
    std::vector<std::int32_t>* items_;
};

template <class E>
std::vector<std::int32_t> enumOrdinals(const std::vector<E>& values)
{
    std::vector<std::int32_t> out;
    out.reserve(values.size());
    for (E v : values)
        out.push_back(static_cast<std::int32_t>(v));
    return out;
}

template <class E>
std::vector<E> enumValues(const std::vector<std::int32_t>& ordinals)
{
    std::vector<E> out;
    out.reserve(ordinals.size());
    for (std::int32_t v : ordinals)
        out.push_back(static_cast<E>(v));
    return out;
}

} // namespace soap
