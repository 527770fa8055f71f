#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace tpx {

// The error kind of a result whose callers never branch on the kind.
enum class NoErrorKind { None };

// The one shape of an outcome across the code: a value, or the German message
// that says why there is none (and, where callers branch on it, the kind of
// the failure). It can't be dropped unseen: the caller shows the message or
// passes the result on.
template <class T, class Kind = NoErrorKind> class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {} // NOLINT: a value is a success
    static Result failure(QString message, Kind kind = Kind{})
    {
        Result r;
        r.message_ = std::move(message);
        r.kind_ = kind;
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *value_; }
    T &value() { return *value_; }
    const T *operator->() const { return &*value_; }
    const QString &message() const { return message_; }
    Kind error() const { return kind_; }

  private:
    Result() = default;
    std::optional<T> value_;
    QString message_;
    Kind kind_{};
};

// A result without a value: success, or the message.
template <class Kind> class [[nodiscard]] Result<void, Kind> {
  public:
    static Result success() { return Result(); }
    static Result failure(QString message, Kind kind = Kind{})
    {
        Result r;
        r.failed_ = true;
        r.message_ = std::move(message);
        r.kind_ = kind;
        return r;
    }
    static Result failure(Kind kind, QString message) { return failure(std::move(message), kind); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString &message() const { return message_; }
    Kind error() const { return kind_; }

  private:
    Result() = default;
    bool failed_ = false;
    QString message_;
    Kind kind_{};
};

} // namespace tpx
