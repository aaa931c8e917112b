#include "data/grain_age_file.h"

#include <cmath>

#include "data/grain_records.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

// Fields of a grain record: label, Ns, Ni, squares, RhoS, RhoI, age, age error, uranium value,
// then (version 3.3) columns 4 to 12.
constexpr std::size_t kGrainFields = 9;
constexpr std::size_t kRhoSField = 4;

std::optional<double> importedNumber(const Value& field)
{
    if (field.isEmpty())
        return std::nullopt;
    return field.arithmetic();
}

Result<bool> readGrains(FieldReader& reader, std::size_t count, MeasuredData& sample)
{
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        auto record = readRecord(reader, count, "grain " + std::to_string(grain));
        if (!record)
            return record.error();
        if (auto stored = storeGrainCounts(record.value(), 1, grain, sample); !stored)
            return stored;
        sample.DATrhoS[grain] = importedNumber(record.value()[kRhoSField]);
        sample.DATrhoI[grain] = importedNumber(record.value()[kRhoSField + 1]);
        sample.DATage[grain] = importedNumber(record.value()[kRhoSField + 2]);
        if (count > kGrainFields)
            storeExtraColumns(record.value(), kGrainFields, grain, sample);
    }
    return true;
}

// Record 2 from field `type` on: sample type, zeta, ignored, zeta deviation, mineral. The zeta
// dates the grains of a single sample, so it must then be above 0.
Result<bool> storeSampleType(const Record& record, MeasuredData& sample, bool& composite)
{
    composite = sameValue(record[0], Value::text("Composite"));
    auto zeta = composite ? record.number(1, "the zeta") : record.positiveNumber(1, "the zeta");
    if (!zeta)
        return zeta.error();
    auto zetaSD = record.number(3, "the zeta's standard deviation");
    if (!zetaSD)
        return zetaSD.error();
    sample.DATzeta = zeta.value();
    sample.DATzetaSD = static_cast<float>(zetaSD.value());
    sample.DATmineral = record[4];
    return true;
}

// Record 4's fourth field: ND, the dosimeter's track count, whose Poisson error 1/√ND is the
// relative error of RhoD; absent unless above 0.
std::optional<double> rhoDRelativeOf(const Value& nd)
{
    const auto count = nd.arithmetic();
    if (!count || !(*count > 0))
        return std::nullopt;
    return 1 / std::sqrt(*count);
}

// Records 3 and 4: irradiation, RhoD, glass and square area of a single sample; values of no use
// for a composite one. The ages scale with RhoD and the densities with the area: both must be
// above 0.
Result<bool> readDosimeter(FieldReader& reader, bool composite, MeasuredData& sample)
{
    auto third = readRecord(reader, 5, "record 3");
    if (!third)
        return third.error();
    auto fourth = readRecord(reader, composite ? 5 : 4, "record 4");
    if (!fourth)
        return fourth.error();
    if (composite)
        return true;
    auto rhoD = third.value().positiveNumber(3, "RhoD");
    if (!rhoD)
        return rhoD.error();
    auto area = fourth.value().positiveNumber(1, "the square area");
    if (!area)
        return area.error();
    sample.DATirr = third.value()[1];
    sample.DATrhoD = rhoD.value();
    sample.DATrhoDRelative = rhoDRelativeOf(fourth.value()[3]);
    sample.DATglass = third.value()[4];
    sample.DATsqArea = area.value();
    return true;
}

// Everything after the first record; `version33` selects the wider records.
Result<bool> readSample(FieldReader& reader, bool version33, MeasuredData& sample, bool& composite)
{
    auto second = readRecord(reader, version33 ? 8 : 5, "record 2");
    if (!second)
        return second.error();
    if (auto stored = storeSampleType(second.value(), sample, composite); !stored)
        return stored;
    if (version33) {
        sample.DAThdr6 = second.value()[5];
        sample.DAThdr7 = second.value()[6];
        sample.DAThdr8 = second.value()[7];
    }
    if (auto read = readDosimeter(reader, composite, sample); !read)
        return read;
    const std::size_t grainFields = version33 ? 2 * kGrainFields : kGrainFields;
    if (auto ignored = readRecord(reader, grainFields, "record 5"); !ignored)
        return ignored.error();
    return readGrains(reader, grainFields, sample);
}

}  // namespace

Result<SampleLoad> OpenGrainAgeFile(const std::string& path, int previousGlassCode)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    FieldReader reader(text.value(), path);
    auto first = readRecord(reader, 5, "record 1");
    if (!first)
        return first.error();
    const bool version33 = marksVersion33(first.value());
    if (version33) {
        // The version-3.3 first record has the header fields after the mark.
        reader = FieldReader(std::move(text.value()), path);
        first = readRecord(reader, 7, "record 1");
        if (!first)
            return first.error();
    }
    auto ngrain = grainCountOf(first.value(), 0);
    if (!ngrain)
        return ngrain.error();

    SampleLoad load;
    MeasuredData& sample = load.sample;
    sample.Ngrain = ngrain.value();
    const std::size_t header = version33 ? 3 : 1;
    sample.DAThdr1 = first.value()[header];
    sample.DAThdr2 = first.value()[header + 1];
    sample.DAThdr4 = first.value()[header + 2];
    sample.DAThdr3 = first.value()[header + 3];
    bool composite = false;
    if (auto read = readSample(reader, version33, sample, composite); !read)
        return read.error();

    finishSample(sample, path, composite ? kCompositeSample : kSingleSample);
    if (composite) {
        sample.MineralCode = mineralCodeOf(sample.DATmineral);
        sample.GlassCode = previousGlassCode;
    } else {
        deriveSampleCodes(load);
    }
    return load;
}

}  // namespace kelvara
