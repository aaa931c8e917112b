#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kelvara {

// A dynamically typed value as read from a file or held by the model: empty, a whole number,
// a double or a text. An empty value computes as 0 and reads as "".
class Value {
public:
    enum class Kind { Empty, Integer, Double, Text };

    Value() = default;
    static Value integer(std::int64_t number);
    static Value number(double number);
    static Value text(std::string text);

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool isEmpty() const { return kind() == Kind::Empty; }
    [[nodiscard]] bool isNumeric() const { return kind() == Kind::Integer || kind() == Kind::Double; }
    [[nodiscard]] bool isText() const { return kind() == Kind::Text; }

    // The value in arithmetic: empty is 0, a text counts only when the whole text is a number
    // (as "12.5"); any other text has no numeric value and makes the arithmetic fail.
    [[nodiscard]] std::optional<double> arithmetic() const;

    // The value as text: "" when empty, plain decimal text for numbers.
    [[nodiscard]] std::string toText() const;

    // Val of the text form: the number at the start, 0 when there is none.
    [[nodiscard]] double val() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> m_data;
};

// Comparison of codes read from files: numbers compare by value, texts exactly, an empty value
// equals 0 and ""; a number never equals a text.
[[nodiscard]] bool sameValue(const Value& left, const Value& right);

}  // namespace kelvara
