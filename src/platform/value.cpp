/*
 * Builds Values through three factories, each setting one variant alternative, and turns them into
 * numbers or text. kind() casts the variant index, so the enum order Empty, Integer, Double, Text
 * must match the variant's alternatives 0..3. arithmetic and toText switch over every kind;
 * sameValue compares two texts as strings and everything else by arithmetic value.
 */
#include "platform/value.h"

#include "platform/numbers.h"

namespace kelvara {

Value Value::integer(std::int64_t number)
{
    Value value;
    value.m_data = number;
    return value;
}

Value Value::number(double number)
{
    Value value;
    value.m_data = number;
    return value;
}

Value Value::text(std::string text)
{
    Value value;
    value.m_data = std::move(text);
    return value;
}

Value::Kind Value::kind() const
{
    return static_cast<Kind>(m_data.index());
}

std::optional<double> Value::arithmetic() const
{
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Integer:
        return static_cast<double>(std::get<std::int64_t>(m_data));
    case Kind::Double:
        return std::get<double>(m_data);
    case Kind::Text:
        return parseNumber(std::get<std::string>(m_data));
    }
    return std::nullopt;
}

std::string Value::toText() const
{
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Integer:
        return std::to_string(std::get<std::int64_t>(m_data));
    case Kind::Double:
        return plainText(std::get<double>(m_data));
    case Kind::Text:
        return std::get<std::string>(m_data);
    }
    return {};
}

double Value::val() const
{
    // arithmetic always holds a value for Integer and Double, so the dereference cannot miss;
    // other kinds go through kelvara::val on their text form.
    if (isNumeric())
        return *arithmetic();
    return kelvara::val(toText());
}

bool sameValue(const Value& left, const Value& right)
{
    const bool leftText = left.isText();
    const bool rightText = right.isText();
    if (leftText && rightText)
        return left.toText() == right.toText();
    if (left.isEmpty() && rightText)
        return right.toText().empty();
    if (right.isEmpty() && leftText)
        return left.toText().empty();
    if (leftText || rightText)
        return false;
    // Neither side is text here, so both arithmetic calls hold a value; Empty counts as 0, so
    // Empty equals integer 0 and 0.0.
    return *left.arithmetic() == *right.arithmetic();
}

}  // namespace kelvara
