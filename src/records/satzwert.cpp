#include "records/satzwert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace tpx {
namespace {

// A Text of digits may have been written on a German system ("87,5") or
// in the plain form ("87.5"); group separators would make "1.000" ambiguous,
// so they are refused in both.
std::optional<double> parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (QLocale locale : {QLocale(QLocale::German), QLocale::c()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(trimmed, &ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

// Order of the numeric kinds for arithmetic: a result takes the wider one.
enum class Rank { Integer, Long, Single, Double };

Rank rankOf(const Satzwert &v)
{
    switch (v.kind()) {
    case Satzwert::Kind::Empty:
    case Satzwert::Kind::Integer:
        return Rank::Integer;
    case Satzwert::Kind::Long:
        return Rank::Long;
    case Satzwert::Kind::Single:
        return Rank::Single;
    case Satzwert::Kind::Double:
    case Satzwert::Kind::Text:
        return Rank::Double;
    }
    return Rank::Double;
}

Rank widerRank(Rank a, Rank b)
{
    // A Single cannot hold every Long exactly, so the two meet in a Double.
    if ((a == Rank::Long && b == Rank::Single) || (a == Rank::Single && b == Rank::Long))
        return Rank::Double;
    return std::max(a, b);
}

// A whole result in the narrowest kind from `rank` upwards that holds it.
Satzwert wholeResult(qint64 r, Rank rank)
{
    if (rank == Rank::Integer && r >= std::numeric_limits<qint16>::min() &&
        r <= std::numeric_limits<qint16>::max())
        return Satzwert::fromInteger(static_cast<qint16>(r));
    if (r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return Satzwert::fromLong(static_cast<qint32>(r));
    return Satzwert::fromDouble(static_cast<double>(r));
}

Satzwert floatingResult(double r, Rank rank)
{
    if (rank == Rank::Single && (!std::isfinite(r) || std::fabs(r) <= FLT_MAX))
        return Satzwert::fromSingle(static_cast<float>(r));
    return Satzwert::fromDouble(r);
}

enum class Op { Add, Subtract, Multiply };

Satzwert combine(const Satzwert &a, const Satzwert &b, Op op)
{
    const Rank rank = widerRank(rankOf(a), rankOf(b));
    const double x = a.number().value_or(0.0);
    const double y = b.number().value_or(0.0);
    if (rank == Rank::Integer || rank == Rank::Long) {
        // Both are whole numbers of at most 32 bits, so 64 bits hold any result.
        const auto i = static_cast<qint64>(x);
        const auto j = static_cast<qint64>(y);
        switch (op) {
        case Op::Add:
            return wholeResult(i + j, rank);
        case Op::Subtract:
            return wholeResult(i - j, rank);
        case Op::Multiply:
            return wholeResult(i * j, rank);
        }
    }
    switch (op) {
    case Op::Add:
        return floatingResult(x + y, rank);
    case Op::Subtract:
        return floatingResult(x - y, rank);
    case Op::Multiply:
        return floatingResult(x * y, rank);
    }
    return Satzwert();
}

} // namespace

Satzwert Satzwert::fromInteger(qint16 value)
{
    return Satzwert(Value(value));
}
Satzwert Satzwert::fromLong(qint32 value)
{
    return Satzwert(Value(value));
}
Satzwert Satzwert::fromSingle(float value)
{
    return Satzwert(Value(value));
}
Satzwert Satzwert::fromDouble(double value)
{
    return Satzwert(Value(value));
}
Satzwert Satzwert::fromText(const QString &text)
{
    return Satzwert(Value(text));
}

Satzwert::Kind Satzwert::kind() const
{
    switch (value_.index()) {
    case 1:
        return Kind::Integer;
    case 2:
        return Kind::Long;
    case 3:
        return Kind::Single;
    case 4:
        return Kind::Double;
    case 5:
        return Kind::Text;
    default:
        return Kind::Empty;
    }
}

bool Satzwert::isNumber() const
{
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Long || k == Kind::Single || k == Kind::Double;
}

std::optional<double> Satzwert::number() const
{
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Integer:
        return double(std::get<qint16>(value_));
    case Kind::Long:
        return double(std::get<qint32>(value_));
    case Kind::Single:
        return double(std::get<float>(value_));
    case Kind::Double:
        return std::get<double>(value_);
    case Kind::Text:
        return parseNumber(std::get<QString>(value_));
    }
    return std::nullopt;
}

std::optional<qint16> Satzwert::integer() const
{
    if (const auto *v = std::get_if<qint16>(&value_))
        return *v;
    return std::nullopt;
}

std::optional<qint32> Satzwert::longValue() const
{
    if (const auto *v = std::get_if<qint32>(&value_))
        return *v;
    return std::nullopt;
}

std::optional<float> Satzwert::single() const
{
    if (const auto *v = std::get_if<float>(&value_))
        return *v;
    return std::nullopt;
}

std::optional<double> Satzwert::doubleValue() const
{
    if (const auto *v = std::get_if<double>(&value_))
        return *v;
    return std::nullopt;
}

std::optional<QString> Satzwert::text() const
{
    if (const auto *v = std::get_if<QString>(&value_))
        return *v;
    return std::nullopt;
}

QString Satzwert::toText(const QLocale &locale) const
{
    // Without the group separator: a German locale would show 1234,5 as "1.234,5".
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (kind()) {
    case Kind::Empty:
        return QString();
    case Kind::Integer:
        return QString::number(std::get<qint16>(value_));
    case Kind::Long:
        return QString::number(std::get<qint32>(value_));
    case Kind::Single:
        // Seven significant digits, as many as a Single holds; 0.1 stays 0.1.
        return plain.toString(double(std::get<float>(value_)), 'g', 7);
    case Kind::Double:
        return plain.toString(std::get<double>(value_), 'g', 15);
    case Kind::Text:
        return std::get<QString>(value_);
    }
    return QString();
}

QString anzahlText(const Satzwert &wert, const QLocale &locale)
{
    // A Text "NaN" or "inf" counts as the 0 it is shown as, like a number.
    const std::optional<double> zahl = wert.number();
    if (wert.isEmpty() || (zahl && !std::isfinite(*zahl)))
        return QStringLiteral("0");
    return wert.toText(locale);
}

bool Satzwert::sameAs(const Satzwert &other) const
{
    if (kind() != other.kind())
        return false;
    // Compare floating values by their bits, so that a NaN read back is the same NaN.
    if (const auto *f = std::get_if<float>(&value_))
        return std::memcmp(f, &std::get<float>(other.value_), sizeof(float)) == 0;
    if (const auto *d = std::get_if<double>(&value_))
        return std::memcmp(d, &std::get<double>(other.value_), sizeof(double)) == 0;
    return value_ == other.value_;
}

bool operator==(const Satzwert &value, double number)
{
    const auto n = value.number();
    return n && *n == number;
}

std::partial_ordering operator<=>(const Satzwert &value, double number)
{
    const auto n = value.number();
    if (!n)
        return std::partial_ordering::unordered;
    return *n <=> number;
}

bool operator==(const Satzwert &value, const QString &text)
{
    if (value.kind() == Satzwert::Kind::Text)
        return std::get<QString>(value.value_) == text;
    if (value.isEmpty())
        return text.isEmpty();
    return value.toText(QLocale::c()) == text;
}

Satzwert operator+(const Satzwert &a, const Satzwert &b)
{
    return combine(a, b, Op::Add);
}
Satzwert operator-(const Satzwert &a, const Satzwert &b)
{
    return combine(a, b, Op::Subtract);
}
Satzwert operator*(const Satzwert &a, const Satzwert &b)
{
    return combine(a, b, Op::Multiply);
}

Satzwert operator/(const Satzwert &a, const Satzwert &b)
{
    // Division by zero gives the floating result (infinity or NaN) rather than
    // stopping the program.
    return Satzwert::fromDouble(a.number().value_or(0.0) / b.number().value_or(0.0));
}

} // namespace tpx
