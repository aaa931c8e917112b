#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/field_reader.h"

namespace kelvara {

// One record of a free-field file: its fields and where it begins, so that a field found wrong
// after reading is reported at the record's line under the record's name.
struct Record {
    std::vector<Value> fields;
    std::string name;
    LoadError start;

    [[nodiscard]] const Value& operator[](std::size_t index) const { return fields.at(index); }
    // The field as a number (empty counts as 0); a text that is not a number is an error.
    [[nodiscard]] Result<double> number(std::size_t index, const std::string& what) const;
    // The same, refused outside low..high.
    [[nodiscard]] Result<double> numberWithin(std::size_t index, const std::string& what, double low,
                                              double high) const;
    // The same, refused unless above 0.
    [[nodiscard]] Result<double> positiveNumber(std::size_t index, const std::string& what) const;
    // An error about this record.
    [[nodiscard]] LoadError error(const std::string& reason) const;
    // The field as a reason quotes it: its text, or "empty".
    [[nodiscard]] std::string quoted(std::size_t index) const;
};

// The next `count` fields as the record `name` (for example "record 3" or "grain 12").
[[nodiscard]] Result<Record> readRecord(FieldReader& reader, std::size_t count, std::string name);

}  // namespace kelvara
