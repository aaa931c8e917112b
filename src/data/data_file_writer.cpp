/*
 * Turns a sample back into the text of a version-3.3 data file and writes it. There are four
 * header records (grain count and version mark, eight header fields, calibration, column titles),
 * then one record per grain, each padded to 12 comma-separated fields. RecordWriter collects the
 * fields and keeps writing after a fault, but remembers only the first one. result() gives either
 * the text or that fault. writeDATAfile puts the path on the error and writes the file.
 */
#include "data/data_file_writer.h"

#include <cmath>
#include <vector>

#include "data/grain_records.h"
#include "platform/numbers.h"
#include "platform/text_output.h"

namespace kelvara {
namespace {

// The version-3.3 reader takes every record as 12 fields, so endRecord pads short records with
// empty fields.
constexpr std::size_t kFieldsPerRecord = 12;

// Fields of the file in the making; the first fault found is kept.
class RecordWriter {
public:
    void number(double value, const std::string& what)
    {
        // The field is still added after a refusal so later fields keep their places; result()
        // drops the text anyway.
        if (!std::isfinite(value))
            refuse(what + " is not a finite number");
        m_fields.push_back(plainText(value));
    }

    void value(const Value& value, const std::string& what)
    {
        switch (value.kind()) {
        case Value::Kind::Empty:
            // An empty value becomes nothing between two commas.
            m_fields.emplace_back();
            break;
        case Value::Kind::Integer:
            m_fields.push_back(value.toText());
            break;
        case Value::Kind::Double:
            number(*value.arithmetic(), what);
            // A whole number written as "7" would read back as an integer.
            if (m_fields.back().find_first_of(".eE") == std::string::npos)
                m_fields.back() += ".0";
            break;
        case Value::Kind::Text:
            text(value.toText(), what);
            break;
        }
    }

    void text(const std::string& text, const std::string& what)
    {
        // Text goes between double quotes without escaping, so an inner quote or line end could
        // not be read back.
        if (text.find_first_of("\"\r\n") != std::string::npos)
            refuse(what + " holds a double quote or a line end, which a data file cannot hold");
        m_fields.push_back('"' + text + '"');
    }

    // Pads the record to 12 fields and starts the next one.
    void endRecord()
    {
        m_fields.resize(kFieldsPerRecord);
        for (std::size_t index = 0; index < m_fields.size(); ++index)
            m_text += (index > 0 ? "," : "") + m_fields[index];
        m_text += "\n";
        m_fields.clear();
    }

    void refuse(std::string reason)
    {
        // Only the first fault is kept, so the error names the earliest bad field.
        if (m_reason.empty())
            m_reason = std::move(reason);
    }

    [[nodiscard]] Result<std::string> result() const
    {
        // The error has no path or line; writeDATAfile adds the path.
        if (!m_reason.empty())
            return LoadError{"", 0, m_reason};
        return m_text;
    }

private:
    std::vector<std::string> m_fields;
    std::string m_text;
    std::string m_reason;
};

void writeHeader(RecordWriter& writer, const MeasuredData& sample)
{
    writer.number(sample.Ngrain, "the grain count");
    // The empty second field and this mark make up the first record that OpenDATAfile takes as the
    // version-3.3 layout.
    writer.value(Value{}, "");
    writer.text("3.3 CL version", "");
    writer.endRecord();
    // The order matches readVersion33's header record, with the irradiation code in the fifth
    // field.
    const std::pair<const Value*, const char*> header[] = {{&sample.DAThdr1, "header field 1"},
        {&sample.DAThdr2, "header field 2"}, {&sample.DAThdr3, "header field 3"},
        {&sample.DAThdr4, "header field 4"}, {&sample.DATirr, "the irradiation code"},
        {&sample.DAThdr6, "header field 6"}, {&sample.DAThdr7, "header field 7"},
        {&sample.DAThdr8, "header field 8"}};
    for (const auto& [field, what] : header)
        writer.value(*field, what);
    writer.endRecord();
    // The order is the one readVersion33 reads: zeta, its deviation and the area in fields 1 to 3,
    // RhoD, glass, mineral. The zeta is whatever DATzeta holds, including a settings zeta that
    // replaced the file's.
    writer.number(sample.DATzeta, "the zeta");
    writer.number(sample.DATzetaSD, "the zeta's standard deviation");
    writer.number(sample.DATsqArea, "the square area");
    writer.number(sample.DATrhoD, "RhoD");
    writer.value(sample.DATglass, "the glass");
    writer.value(sample.DATmineral, "the mineral");
    writer.endRecord();
    // A fourth record, which the reader reads and passes over.
    for (const char* title : {"Ns", "Ni", "Squares"})
        writer.text(title, "");
    writer.endRecord();
}

void writeGrain(RecordWriter& writer, const MeasuredData& sample, int grain)
{
    const std::string what = "grain " + std::to_string(grain);
    const double ns = sample.DATns[grain];
    // The stored zero-track Ns goes out as 0 tracks.
    writer.number(ns == kZeroTrackNs ? 0 : ns, what + " Ns");
    writer.number(sample.DATni[grain], what + " Ni");
    writer.number(sample.DATsq[grain], what + " squares");
    for (const Value& column : sample.DATcol[grain])
        writer.value(column, what + " column");
    writer.endRecord();
}

}  // namespace

Result<std::string> dataFileText(const MeasuredData& sample)
{
    // The count is checked before any grain is indexed, so a bad count fails without writing.
    if (sample.Ngrain < 1 || sample.Ngrain > kMaxGrains)
        return LoadError{"", 0, "the grain count must be from 1 to 300, not " + std::to_string(sample.Ngrain)};
    RecordWriter writer;
    writeHeader(writer, sample);
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        writeGrain(writer, sample, grain);
    return writer.result();
}

Result<bool> writeDATAfile(const std::string& path, const MeasuredData& sample)
{
    auto text = dataFileText(sample);
    if (!text)
        return LoadError{path, 0, text.error().reason};
    if (auto error = writeTextFile(path, text.value()))
        return *error;
    return true;
}

}  // namespace kelvara
