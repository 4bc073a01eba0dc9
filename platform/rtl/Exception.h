#pragma once
// Exception types shaped like the original run-time library's: a message and
// a class name that the error window and logs show.

#include <QString>
#include <exception>
#include <string>

namespace rtl {

using namespace Qt::StringLiterals;

class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    virtual const char* className() const { return "Exception"; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Base may be qualified (rtl::Exception): the alias lets the constructors be inherited.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                      \
    class Name : public Base {                                                 \
    public:                                                                    \
        using BaseType = Base;                                                 \
        using BaseType::BaseType;                                              \
        const char* className() const override { return #Name; }              \
    };

// The silent exception: cancels the running operation, never shown.
class EAbort : public Exception {
public:
    EAbort() : Exception(u"Operation aborted"_s) {}
    const char* className() const override { return "EAbort"; }
};
[[noreturn]] inline void Abort() { throw EAbort(); }

RTL_DECLARE_EXCEPTION(EConvertError, Exception)
RTL_DECLARE_EXCEPTION(EVariantError, Exception)
RTL_DECLARE_EXCEPTION(EInOutError, Exception)
RTL_DECLARE_EXCEPTION(EListError, Exception)

}  // namespace rtl
