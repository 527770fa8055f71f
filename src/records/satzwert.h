#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <variant>

namespace tpx {

// The value of one record: empty, or a number or text of the kind it was
// stored with. The kind numbers are the type tags of the record file.
//
// Readers compare a value with a number or with "" and rely on loose rules:
// an empty value equals both 0 and "", numbers compare by value whatever
// their kinds, and a Text of digits compares as its number.
class Satzwert final {
  public:
    enum class Kind : quint16 {
        Empty = 0,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Text = 8
    };

    Satzwert() = default;
    static Satzwert fromInteger(qint16 value);
    static Satzwert fromLong(qint32 value);
    static Satzwert fromSingle(float value);
    static Satzwert fromDouble(double value);
    static Satzwert fromText(const QString &text);

    Kind kind() const;
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNumber() const;

    // The numeric value: empty counts as 0, a Text by the number it spells
    // (nothing when it spells none).
    std::optional<double> number() const;

    // The stored value as its own kind; nothing when the kind differs.
    std::optional<qint16> integer() const;
    std::optional<qint32> longValue() const;
    std::optional<float> single() const;
    std::optional<double> doubleValue() const;
    std::optional<QString> text() const;

    // The form shown in a label: "" for empty, whole numbers in digits,
    // floating values without trailing zeros and with the locale's decimal
    // separator (German "97,5"), a Text as itself.
    QString toText(const QLocale &locale) const;

    // Same kind and same stored value, as a record written and read back.
    bool sameAs(const Satzwert &other) const;

    friend bool operator==(const Satzwert &value, double number);
    friend std::partial_ordering operator<=>(const Satzwert &value, double number);
    // Only an empty value or an empty Text equals ""; a number equals the
    // text of its digits.
    friend bool operator==(const Satzwert &value, const QString &text);

    // Empty counts as Integer 0; the result has the wider kind of the two
    // (Integer < Long < Single < Double; a Text counts as a Double), moving
    // up a kind when it would overflow. A division always gives a Double.
    friend Satzwert operator+(const Satzwert &a, const Satzwert &b);
    friend Satzwert operator-(const Satzwert &a, const Satzwert &b);
    friend Satzwert operator*(const Satzwert &a, const Satzwert &b);
    friend Satzwert operator/(const Satzwert &a, const Satzwert &b);

  private:
    using Value = std::variant<std::monostate, qint16, qint32, float, double, QString>;
    explicit Satzwert(Value value) : value_(std::move(value)) {}

    Value value_;
};

// A count or score as the statistics show it: an empty record as 0, and a
// number that is NaN or infinite (nothing the program counts ever is) as 0
// as well, also as a Text ("NaN", "inf"), as the games read their high
// scores and a finished text counts them; anything else as toText() shows
// it, a stored Text as it stands.
QString anzahlText(const Satzwert &wert, const QLocale &locale);

} // namespace tpx
