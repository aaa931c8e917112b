/*
 * Builds typed values out of the raw fields of one record and turns a bad field into an error that
 * names the record. readRecord notes the reader's position before it consumes any field. Every
 * later check reports through Record::error with that position and the record's name.
 */
#include "data/record_fields.h"

#include "platform/numbers.h"

namespace kelvara {

LoadError Record::error(const std::string& reason) const
{
    return LoadError{start.file, start.line, name + ": " + reason};
}

Result<double> Record::number(std::size_t index, const std::string& what) const
{
    // An index beyond the record's field count throws std::out_of_range rather than returning an
    // error.
    const auto value = fields.at(index).arithmetic();
    if (!value)
        return error(what + " is not a number: \"" + fields.at(index).toText() + "\"");
    return *value;
}

Result<double> Record::numberWithin(std::size_t index, const std::string& what, double low, double high) const
{
    auto value = number(index, what);
    // An error from number passes through unchanged; the range is checked only on a number. With
    // low 1 and high 6, a 7 reads "must be from 1 to 6, not 7".
    if (value && (value.value() < low || value.value() > high))
        return error(what + " must be from " + formatMask(low, "0") + " to " + formatMask(high, "0") + ", not "
            + fields.at(index).toText());
    return value;
}

std::string Record::quoted(std::size_t index) const
{
    return fields.at(index).isEmpty() ? std::string("empty") : fields.at(index).toText();
}

Result<double> Record::positiveNumber(std::size_t index, const std::string& what) const
{
    auto value = number(index, what);
    // The negated comparison also refuses NaN.
    if (value && !(value.value() > 0))
        return error(what + " must be above 0, not " + quoted(index));
    return value;
}

Result<Record> readRecord(FieldReader& reader, std::size_t count, std::string name)
{
    // The position is taken before readFields moves the reader on.
    Record record{{}, std::move(name), reader.errorHere("")};
    auto fields = reader.readFields(count);
    // Reported where the record begins: a record cut short by the end of the file is named
    // at its own line, not at the line after the last one.
    if (!fields)
        return record.error(fields.error().reason);
    record.fields = std::move(fields.value());
    return record;
}

}  // namespace kelvara
