#include "data/binomfit_file.h"

#include <cmath>

#include "data/grain_records.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

// The RhoD record's second field: the RhoD's relative error in percent; absent unless above 0.
std::optional<double> rhoDRelative(const Value& percent)
{
    const auto value = percent.arithmetic();
    if (!value || !(*value > 0))
        return std::nullopt;
    return *value / 100;
}

// The dosimeter and calibration records, converted to the units of the measured-data record.
Result<bool> readCalibration(FieldReader& reader, SampleLoad& load)
{
    MeasuredData& sample = load.sample;
    auto dosimeter = readRecord(reader, 3, "RhoD record");
    if (!dosimeter)
        return dosimeter.error();
    auto calibration = readRecord(reader, 3, "zeta record");
    if (!calibration)
        return calibration.error();
    auto rhoD = dosimeter.value().number(0, "RhoD");
    if (!rhoD)
        return rhoD.error();
    // RhoD to 10^5 per cm². Its sign is dropped, as it always was in these files, but the ages
    // scale with it.
    const double rhoDInUnits = std::fabs(rhoD.value()) / 100000;
    if (!(rhoDInUnits > 0))
        return dosimeter.value().error("RhoD must be above 0, not " + dosimeter.value().quoted(0));
    auto zeta = calibration.value().positiveNumber(0, "the zeta");
    if (!zeta)
        return zeta.error();
    auto zetaSD = calibration.value().number(1, "the zeta's standard deviation");
    if (!zetaSD)
        return zetaSD.error();
    auto area = calibration.value().positiveNumber(2, "the square area");
    if (!area)
        return area.error();
    sample.DATrhoD = rhoDInUnits;
    sample.DATrhoDRelative = rhoDRelative(dosimeter.value()[1]);
    sample.DATzeta = zeta.value();
    sample.DATzetaSD = static_cast<float>(zetaSD.value());
    sample.DATsqArea = area.value() * 1e8;  // from cm² to square micrometres
    load.settingsChange.GlassU4 = dosimeter.value()[2];
    return true;
}

Result<bool> readGrains(FieldReader& reader, MeasuredData& sample)
{
    const LoadError firstGrain = reader.errorHere("");
    int grain = 0;
    while (!reader.atEnd()) {
        if (grain == kMaxGrains)
            return reader.errorHere("more than " + std::to_string(kMaxGrains) + " grains");
        ++grain;
        auto record = readRecord(reader, 3, "grain " + std::to_string(grain));
        if (!record)
            return record.error();
        if (auto stored = storeGrainCounts(record.value(), 0, grain, sample); !stored)
            return stored;
    }
    if (grain == 0)
        return reader.errorHere("no grain records");
    sample.Ngrain = grain;
    return requireInducedTracks(sample, firstGrain);
}

}  // namespace

Result<SampleLoad> OpenBinomfitFile(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    FieldReader reader(std::move(text.value()), path);
    SampleLoad load;
    MeasuredData& sample = load.sample;
    sample.DAThdr1 = Value::text(reader.readLine());
    // The last comment line wins; the first character after the comments starts the next field.
    while (reader.peekChar() == ';') {
        reader.skipChar();
        sample.DAThdr2 = Value::text(reader.readLine());
    }
    if (auto read = readCalibration(reader, load); !read)
        return read.error();
    if (auto read = readGrains(reader, sample); !read)
        return read.error();

    finishSample(sample, path, kSingleSample);
    sample.DATirr = Value::text("#phantom");
    sample.DATmineral = Value::text("Zircon");
    sample.MineralCode = 2;
    sample.DATglass = Value::text("Unknown");
    sample.GlassCode = kOtherGlass;
    load.settingsChange.OtherGlassName = sample.DATglass;
    return load;
}

}  // namespace kelvara
