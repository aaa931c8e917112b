#include "data/data_file.h"

#include "data/grain_records.h"
#include "data/load_messages.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

// The zeta, its deviation and the square area at fields first..first + 2 of a header record; the
// area of a counting square must be above 0.
Result<bool> storeCalibration(const Record& record, std::size_t first, MeasuredData& sample)
{
    auto zeta = record.number(first, "the zeta");
    if (!zeta)
        return zeta.error();
    auto zetaSD = record.number(first + 1, "the zeta's standard deviation");
    if (!zetaSD)
        return zetaSD.error();
    auto area = record.positiveNumber(first + 2, "the square area");
    if (!area)
        return area.error();
    sample.DATzeta = zeta.value();
    sample.DATzetaSD = static_cast<float>(zetaSD.value());
    sample.DATsqArea = area.value();
    return true;
}

// RhoD at field `index` of a header record, the glass right after it. The zeta ages scale with
// RhoD, so it must be above 0; an activation sample is dated by its fluence and needs none.
Result<bool> storeRhoD(const Record& record, std::size_t index, MeasuredData& sample)
{
    const bool activation = sameValue(record[index + 1], Value::text("Activation"));
    auto rhoD = activation ? record.number(index, "RhoD") : record.positiveNumber(index, "RhoD");
    if (!rhoD)
        return rhoD.error();
    sample.DATrhoD = rhoD.value();
    return true;
}

// Grain records 1..Ngrain of `count` fields: Ns, Ni, squares, then (count 12) columns 4 to 12.
Result<bool> readGrains(FieldReader& reader, std::size_t count, MeasuredData& sample)
{
    const LoadError firstGrain = reader.errorHere("");
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        auto record = readRecord(reader, count, "grain " + std::to_string(grain));
        if (!record)
            return record.error();
        if (auto stored = storeGrainCounts(record.value(), 0, grain, sample); !stored)
            return stored;
        // The densities divide by the counted area.
        if (auto squares = record.value().positiveNumber(2, "the number of squares"); !squares)
            return squares.error();
        if (count > 3)
            storeExtraColumns(record.value(), 3, grain, sample);
    }
    return requireInducedTracks(sample, firstGrain);
}

// The layouts give back their calibration record, whose first field is the file's zeta.
Result<Record> readVersion33(FieldReader reader, MeasuredData& sample)
{
    auto first = readRecord(reader, 12, "record 1");
    if (!first)
        return first.error();
    auto header = readRecord(reader, 12, "record 2");
    if (!header)
        return header.error();
    auto calibration = readRecord(reader, 12, "record 3");
    if (!calibration)
        return calibration.error();
    if (auto ignored = readRecord(reader, 12, "record 4"); !ignored)
        return ignored.error();
    const Record& h = header.value();
    sample.DAThdr1 = h[0];
    sample.DAThdr2 = h[1];
    sample.DAThdr3 = h[2];
    sample.DAThdr4 = h[3];
    sample.DATirr = h[4];
    sample.DAThdr6 = h[5];
    sample.DAThdr7 = h[6];
    sample.DAThdr8 = h[7];
    if (auto stored = storeCalibration(calibration.value(), 0, sample); !stored)
        return stored.error();
    if (auto stored = storeRhoD(calibration.value(), 3, sample); !stored)
        return stored.error();
    sample.DATglass = calibration.value()[4];
    sample.DATmineral = calibration.value()[5];
    if (auto read = readGrains(reader, 12, sample); !read)
        return read.error();
    return calibration;
}

// The older layout, after its first record (grain count and two header fields) was read.
Result<Record> readOlderLayout(FieldReader& reader, const Record& first, MeasuredData& sample)
{
    sample.DAThdr1 = first[1];
    sample.DAThdr2 = first[2];
    auto header = readRecord(reader, 3, "record 2");
    if (!header)
        return header.error();
    auto calibration = readRecord(reader, 3, "record 3");
    if (!calibration)
        return calibration.error();
    auto dosimeter = readRecord(reader, 3, "record 4");
    if (!dosimeter)
        return dosimeter.error();
    sample.DAThdr3 = header.value()[0];
    sample.DAThdr4 = header.value()[1];
    sample.DATirr = header.value()[2];
    if (auto stored = storeCalibration(calibration.value(), 0, sample); !stored)
        return stored.error();
    if (auto stored = storeRhoD(dosimeter.value(), 0, sample); !stored)
        return stored.error();
    sample.DATglass = dosimeter.value()[1];
    sample.DATmineral = dosimeter.value()[2];
    if (auto read = readGrains(reader, 3, sample); !read)
        return read.error();
    return calibration;
}

Message zetaNotice(const MeasuredData& sample)
{
    return Message{"The actual default is to calculate the age with the zeta of the SETTING file. "
                   "However, there is no zeta in the SETTING file for the mineral / glass pair of: \r\r"
            + sample.DATmineral.toText() + "    " + sample.DATglass.toText()
            + "\r\rThe age will be calculated with the zeta of the DATA file.",
        kProgramTitle, MessageIcon::Exclamation};
}

Message irradiationNotice(const MeasuredData& sample)
{
    return Message{"The opened data file contains an irradiation code: " + sample.DATirr.toText()
            + ".\r\rThis irradiation code does not exist in the list of the setting file."
              "\r\r1) Close the data file (it is loaded, but 'invisible')."
              "\r\r2) Go to Settings menu 'ND values of Irradiations'."
              "\r\r3) Type the irradiation code, ND and save the setting file."
              "\r\r4) Open the data file again.\r\r",
        kCordleafTitle, MessageIcon::Exclamation};
}

// The zeta of the settings' table replaces the file's where the table has a positive one.
void chooseZeta(SampleLoad& load, const Settings& settings)
{
    MeasuredData& sample = load.sample;
    if (!sameValue(settings.ZetaFromSetting, Value::integer(1)))
        return;
    const double zeta = settings.ZetaTab.at(static_cast<std::size_t>(sample.MineralCode))
                            .at(static_cast<std::size_t>(sample.GlassCode));
    if (zeta > 0) {
        sample.DATzeta = zeta;
        sample.DATzetaFromSettings = true;
    }
    else if (zeta == 0)
        load.notices.push_back(zetaNotice(sample));
}

void checkIrradiation(SampleLoad& load, const Settings& settings)
{
    const MeasuredData& sample = load.sample;
    if (sample.GlassCode == kActivationGlass)
        return;
    for (const Value& code : settings.IrrCode)
        if (sameValue(code, sample.DATirr))
            return;
    load.notices.push_back(irradiationNotice(sample));
}

}  // namespace

Result<SampleLoad> OpenDATAfile(const std::string& path, const Settings& settings)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    FieldReader reader(text.value(), path);
    auto first = readRecord(reader, 3, "record 1");
    if (!first)
        return first.error();
    auto ngrain = grainCountOf(first.value(), 0);
    if (!ngrain)
        return ngrain.error();

    SampleLoad load;
    MeasuredData& sample = load.sample;
    sample.Ngrain = ngrain.value();
    auto read = marksVersion33(first.value()) ? readVersion33(FieldReader(std::move(text.value()), path), sample)
                                              : readOlderLayout(reader, first.value(), sample);
    if (!read)
        return read.error();

    finishSample(sample, path, kSingleSample);
    if (sameValue(sample.DATglass, Value::text("Activation")))
        sample.DATfluence = sample.DATzeta;
    deriveSampleCodes(load);
    chooseZeta(load, settings);
    // The file's zeta (an activation sample's fluence) dates the grains unless the settings'
    // replaced it: it must then be above 0.
    if (!sample.DATzetaFromSettings)
        if (auto zeta = read.value().positiveNumber(0, "the zeta"); !zeta)
            return zeta.error();
    checkIrradiation(load, settings);
    return load;
}

}  // namespace kelvara
