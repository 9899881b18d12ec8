#pragma once
#include <exception>
#include <memory>
#include <string>

/// Base of every exception the engine and the game throw: a type name, a message, an optional
/// inner error and the place it was raised, so that logs can name what failed and why.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr)
        : message_(std::move(message)), inner_(std::move(inner)) {}
    ~Exception() override = default;

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }
    const std::exception_ptr& inner() const { return inner_; }
    /// Class name as the logs show it, e.g. "NullReferenceException".
    virtual const char* typeName() const { return "Exception"; }
    /// Best-effort stack text; empty where none was captured.
    const std::string& stackTrace() const { return stackTrace_; }
    void setStackTrace(std::string s) { stackTrace_ = std::move(s); }

  private:
    std::string message_;
    std::exception_ptr inner_;
    std::string stackTrace_;
};

#define CORVANE_EXCEPTION(Name, Base)                           \
    class Name : public Base {                                  \
      public:                                                   \
        using Base::Base;                                       \
        const char* typeName() const override { return #Name; } \
    };

CORVANE_EXCEPTION(SystemException, Exception)
CORVANE_EXCEPTION(NullReferenceException, SystemException)
CORVANE_EXCEPTION(ArgumentException, SystemException)
CORVANE_EXCEPTION(ArgumentNullException, ArgumentException)
CORVANE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
CORVANE_EXCEPTION(IndexOutOfRangeException, SystemException)
CORVANE_EXCEPTION(InvalidOperationException, SystemException)
CORVANE_EXCEPTION(InvalidCastException, SystemException)
CORVANE_EXCEPTION(KeyNotFoundException, SystemException)
CORVANE_EXCEPTION(FormatException, SystemException)
CORVANE_EXCEPTION(OverflowException, SystemException)
CORVANE_EXCEPTION(NotSupportedException, SystemException)
CORVANE_EXCEPTION(NotImplementedException, SystemException)
CORVANE_EXCEPTION(TimeoutException, SystemException)
CORVANE_EXCEPTION(IOException, SystemException)
CORVANE_EXCEPTION(FileNotFoundException, IOException)
CORVANE_EXCEPTION(ContentException, Exception)

/// Type name of any caught exception: ours report their own, others "std::exception".
const char* ExceptionTypeName(const std::exception& e);
