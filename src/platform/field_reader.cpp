/*
 * Splits an in-memory text into fields by moving one cursor, m_pos, forward through it. m_line
 * counts the line ends passed, and m_afterComma notes that the last field stopped at a comma.
 * readField does the splitting and classifies unquoted fields, and readFields and readNumber are
 * built on it. readLine, peekChar and skipChar move the same cursor and clear m_afterComma.
 */
#include "platform/field_reader.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/utf8_text.h"

namespace kelvara {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

Value classify(std::string_view raw)
{
    if (raw.empty())
        return Value{};
    const auto number = parseNumber(raw);
    if (!number)
        return Value::text(displayText(raw));
    // Only a text without a point or exponent is whole: "42" becomes integer 42, while "42.0" and
    // "1e3" stay doubles.
    const bool whole = raw.find_first_of(".eE") == std::string_view::npos;
    // Below 9e15 a whole double is exact, so the cast to int64 loses nothing.
    if (whole && std::fabs(*number) < 9.0e15)
        return Value::integer(static_cast<std::int64_t>(*number));
    return Value::number(*number);
}

}  // namespace

FieldReader::FieldReader(std::string text, std::string fileName)
    : m_text(std::move(text)), m_fileName(std::move(fileName))
{
    // Skips the byte-order mark, which adds no line.
    if (m_text.starts_with("\xEF\xBB\xBF"))
        m_pos = 3;
}

bool FieldReader::atLineEnd() const
{
    return m_pos < m_text.size() && (m_text[m_pos] == '\n' || m_text[m_pos] == '\r');
}

// Needs m_pos on a '\r' or '\n', since it does no bounds check; CRLF counts as one line end.
void FieldReader::skipLineEnd()
{
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

void FieldReader::skipBlanks()
{
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;
}

// Looks ahead without moving, so trailing blank lines count as the end rather than as a blank
// line.
bool FieldReader::atEnd() const
{
    for (std::size_t pos = m_pos; pos < m_text.size(); ++pos) {
        const char c = m_text[pos];
        if (!isBlank(c) && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

LoadError FieldReader::errorHere(std::string reason) const
{
    return LoadError{m_fileName, m_line, std::move(reason)};
}

Result<Value> FieldReader::readField()
{
    skipBlanks();
    if (m_pos >= m_text.size()) {
        // A comma at the very end of the text still yields one empty field; clearing the flag
        // makes the next call report end of file.
        if (m_afterComma) {
            m_afterComma = false;
            return Value{};
        }
        return errorHere("unexpected end of file");
    }
    if (atLineEnd()) {
        if (m_afterComma) {
            // "a,<line end>": the field between the comma and the line end is empty.
            m_afterComma = false;
            skipLineEnd();
            return Value{};
        }
        // No comma precedes this line end, so the line holds only blanks; it is an error unless
        // nothing but blanks and line ends follows.
        if (atEnd())
            return errorHere("unexpected end of file");
        return errorHere("blank line inside the data");
    }

    Value field;
    if (m_text[m_pos] == '"') {
        // The next quote closes the field, so quoted text has no way to hold a quote.
        const std::size_t close = m_text.find('"', m_pos + 1);
        if (close == std::string::npos)
            return errorHere("unterminated quoted text");
        const std::string quoted = m_text.substr(m_pos + 1, close - m_pos - 1);
        if (quoted.find_first_of("\r\n") != std::string::npos)
            return errorHere("line end inside quoted text");
        field = Value::text(displayText(quoted));
        m_pos = close + 1;
        // Anything between the closing quote and the separator is not part of the field.
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
            ++m_pos;
    } else {
        const std::size_t start = m_pos;
        // For "  12 ,x" the leading blanks are already skipped, the scan stops at the comma, and
        // the blank is trimmed below, so classify sees "12".
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !atLineEnd())
            ++m_pos;
        std::string_view raw(m_text.data() + start, m_pos - start);
        while (!raw.empty() && isBlank(raw.back()))
            raw.remove_suffix(1);
        field = classify(raw);
    }

    // Exactly one separator is consumed: a comma sets m_afterComma, and a line end advances
    // m_line.
    m_afterComma = false;
    if (m_pos < m_text.size()) {
        if (m_text[m_pos] == ',') {
            ++m_pos;
            m_afterComma = true;
        } else {
            skipLineEnd();
        }
    }
    return field;
}

Result<std::vector<Value>> FieldReader::readFields(std::size_t count)
{
    std::vector<Value> fields;
    fields.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        auto field = readField();
        if (!field)
            return field.error();
        fields.push_back(std::move(field.value()));
    }
    return fields;
}

Result<double> FieldReader::readNumber(const std::string& what)
{
    // Taken first, because readField consumes the line end after the field and moves m_line on.
    const int lineOfField = m_line;
    auto field = readField();
    if (!field)
        return field.error();
    const auto number = field.value().arithmetic();
    if (!number)
        return LoadError{m_fileName, lineOfField, what + " is not a number: \"" + field.value().toText() + "\""};
    return *number;
}

std::string FieldReader::readLine()
{
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && !atLineEnd())
        ++m_pos;
    std::string line = displayText(std::string_view(m_text).substr(start, m_pos - start));
    if (m_pos < m_text.size())
        skipLineEnd();
    // A line read leaves no pending comma, so a following line end is not taken as an empty field.
    m_afterComma = false;
    return line;
}

char FieldReader::peekChar() const
{
    return m_pos < m_text.size() ? m_text[m_pos] : '\0';
}

void FieldReader::skipChar()
{
    if (m_pos >= m_text.size())
        return;
    if (atLineEnd())
        skipLineEnd();
    else
        ++m_pos;
    m_afterComma = false;
}

}  // namespace kelvara
