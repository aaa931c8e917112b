#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/value.h"

namespace kelvara {

// Reads the free field format of the program's text files: fields separated by commas or line
// ends (LF, CRLF or CR), blanks around a field ignored, a field in double quotes is text and may
// hold commas, an unquoted field that reads as a number is a number, an empty field is empty.
// Fields are taken strictly in sequence, however they are spread over lines. A UTF-8 byte-order
// mark is skipped; blank lines at the end of the text are not data, a blank line inside it is an
// error. Errors name the file and the line where the reader stood. Texts are UTF-8: a text field
// or line that is not is read as Windows-1252, the code page older files were written in.
class FieldReader {
public:
    FieldReader(std::string text, std::string fileName);

    // The next field.
    [[nodiscard]] Result<Value> readField();
    // The next `count` fields.
    [[nodiscard]] Result<std::vector<Value>> readFields(std::size_t count);
    // The next field as a number (empty counts as 0); a text that is not a number is an error.
    [[nodiscard]] Result<double> readNumber(const std::string& what);

    // The rest of the current line, without its line end, as UTF-8 text.
    [[nodiscard]] std::string readLine();
    // The next character without taking it; '\0' at the end.
    [[nodiscard]] char peekChar() const;
    // Takes one character (a line end counts as one character and advances the line number).
    void skipChar();

    // True when nothing but blanks and line ends is left.
    [[nodiscard]] bool atEnd() const;
    // 1-based line of the reading position.
    [[nodiscard]] int line() const { return m_line; }
    [[nodiscard]] const std::string& fileName() const { return m_fileName; }

    // An error at the current line.
    [[nodiscard]] LoadError errorHere(std::string reason) const;

private:
    bool atLineEnd() const;
    void skipLineEnd();
    void skipBlanks();

    std::string m_text;
    std::string m_fileName;
    std::size_t m_pos = 0;
    int m_line = 1;
    // True when the last field ended with a comma, so a line end now closes an empty field.
    bool m_afterComma = false;
};

}  // namespace kelvara
