/*
 * Reads a settings file into a fresh Settings in the file's fixed record order. Four helpers each
 * consume their own range of records from one shared FieldReader, so they must run in the order
 * OpenSETTINGfile calls them. Irradiation pairs follow until the end of the file. Unused records
 * are still read, only to move the reader past them. Any failing record stops the load with an
 * error naming it. The bin width is the only value whose problem adds a notice and lets the load
 * go on.
 */
#include "data/settings_file.h"

#include "data/load_messages.h"
#include "data/record_fields.h"
#include "platform/text_file.h"

namespace kelvara {
namespace {

// Reads records first..last of `count` fields each, whose values the program does not use.
Result<bool> skipRecords(FieldReader& reader, int first, int last, std::size_t count)
{
    // Both bounds are inclusive, so skipping 5..5 reads exactly one record.
    for (int record = first; record <= last; ++record) {
        auto skipped = readRecord(reader, count, "record " + std::to_string(record));
        if (!skipped)
            return skipped.error();
    }
    return true;
}

Message barWidthNotice(const Value& field)
{
    return Message{"The histogram bin width of the SETTING file is not a number above 1: \"" + field.toText()
            + "\"\r\rThe histogram will be drawn with a bin width of 10 Ma.",
        kProgramTitle, MessageIcon::Exclamation};
}

// Records 1 to 5: data folder, a number that must be numeric, zeta source and decay constant.
Result<bool> readConstants(FieldReader& reader, Settings& settings)
{
    // Each of these records is read as two fields, of which only the first is used.
    auto folder = readRecord(reader, 2, "record 1");
    if (!folder)
        return folder.error();
    settings.DataFolder = folder.value()[0];
    auto numeric = readRecord(reader, 2, "record 2");
    if (!numeric)
        return numeric.error();
    // Record 2 is only checked and then discarded: a value that is not a number makes the whole
    // load fail.
    if (auto check = numeric.value().number(0, "the value"); !check)
        return check.error();
    auto zetaSource = readRecord(reader, 2, "record 3");
    if (!zetaSource)
        return zetaSource.error();
    settings.ZetaFromSetting = zetaSource.value()[0];
    auto decay = readRecord(reader, 2, "record 4");
    if (!decay)
        return decay.error();
    auto lambdaF = decay.value().number(0, "the decay constant");
    if (!lambdaF)
        return lambdaF.error();
    settings.LambdaF = lambdaF.value();
    // Record 5 is read only to reach record 6.
    return skipRecords(reader, 5, 5, 2);
}

// Records 6 to 17: zetas of apatite, zircon and sphene for glasses 1..6, then their deviations.
Result<bool> readZetaTables(FieldReader& reader, Settings& settings)
{
    for (std::size_t glass = 1; glass <= 6; ++glass) {
        // Glass 1 is record 6 and glass 6 is record 11. A row holds apatite, zircon and sphene,
        // which land in ZetaTab[1..3][glass], mineral first.
        auto row = readRecord(reader, 3, "record " + std::to_string(5 + glass));
        if (!row)
            return row.error();
        for (std::size_t mineral = 1; mineral <= 3; ++mineral) {
            auto zeta = row.value().number(mineral - 1, "the zeta");
            if (!zeta)
                return zeta.error();
            settings.ZetaTab[mineral][glass] = zeta.value();
        }
    }
    for (std::size_t glass = 1; glass <= 6; ++glass) {
        // Glass 1 is record 12 and glass 6 is record 17, in the same layout as the zetas.
        auto row = readRecord(reader, 3, "record " + std::to_string(11 + glass));
        if (!row)
            return row.error();
        for (std::size_t mineral = 1; mineral <= 3; ++mineral)
            settings.ZetaSDTab[mineral][glass] = row.value()[mineral - 1];
    }
    return true;
}

// Records 18 to 24: the histogram bin width and the name of the other glass.
Result<bool> readBinWidthAndGlassName(FieldReader& reader, SettingsLoad& load)
{
    Settings& settings = load.settings;
    if (auto skipped = skipRecords(reader, 18, 19, 2); !skipped)
        return skipped;
    auto barWidth = readRecord(reader, 2, "record 20");
    if (!barWidth)
        return barWidth.error();
    const auto width = barWidth.value()[0].arithmetic();
    // A value of 1 or less, or a text that is not a number, takes the default, and loading
    // continues.
    if (width && *width > 1) {
        settings.BarWidth = *width;
    } else {
        settings.BarWidth = kDefaultBarWidth;
        load.notices.push_back(barWidthNotice(barWidth.value()[0]));
    }
    if (auto skipped = skipRecords(reader, 21, 23, 2); !skipped)
        return skipped;
    auto otherGlass = readRecord(reader, 2, "record 24");
    if (!otherGlass)
        return otherGlass.error();
    settings.OtherGlassName = otherGlass.value()[0];
    return true;
}

// Records 25 to 38: uranium contents of the glasses, mineral factors and the geometry factor.
Result<bool> readUraniumAndGeometry(FieldReader& reader, Settings& settings)
{
    // Record 25 is read with seven fields, but only the first six (glasses 1..6) are kept; records
    // 26 and 27 use three of their four.
    auto glassU = readRecord(reader, 7, "record 25");
    if (!glassU)
        return glassU.error();
    auto minUZeta = readRecord(reader, 4, "record 26");
    if (!minUZeta)
        return minUZeta.error();
    auto minUAct = readRecord(reader, 4, "record 27");
    if (!minUAct)
        return minUAct.error();
    for (std::size_t glass = 1; glass <= 6; ++glass)
        settings.GlassU[glass] = glassU.value()[glass - 1];
    for (std::size_t mineral = 1; mineral <= 3; ++mineral) {
        settings.MinUZeta[mineral] = minUZeta.value()[mineral - 1];
        settings.MinUAct[mineral] = minUAct.value()[mineral - 1];
    }
    if (auto skipped = skipRecords(reader, 28, 29, 2); !skipped)
        return skipped;
    auto geometry = readRecord(reader, 2, "record 30");
    if (!geometry)
        return geometry.error();
    // 0, an empty field and a text that is not a number all read as 0.
    const double factor = geometry.value()[0].val();
    settings.GeomFactor = factor == 0 ? kDefaultGeomFactor : factor;
    // Records 31 to 38 are read only to reach the irradiation list.
    return skipRecords(reader, 31, 38, 2);
}

}  // namespace

Result<SettingsLoad> OpenSETTINGfile(const std::string& path)
{
    auto text = readTextFile(path);
    if (!text)
        return text.error();
    FieldReader reader(std::move(text.value()), path);
    SettingsLoad load;
    if (auto done = readConstants(reader, load.settings); !done)
        return done.error();
    if (auto done = readZetaTables(reader, load.settings); !done)
        return done.error();
    if (auto done = readBinWidthAndGlassName(reader, load); !done)
        return done.error();
    if (auto done = readUraniumAndGeometry(reader, load.settings); !done)
        return done.error();
    // Each pair is a code and its ND, named from "irradiation 1". A code left alone at the end
    // makes readRecord fail, and the whole load with it.
    while (!reader.atEnd()) {
        auto irradiation = readRecord(reader, 2, "irradiation " + std::to_string(load.settings.IrrCode.size() + 1));
        if (!irradiation)
            return irradiation.error();
        load.settings.IrrCode.push_back(irradiation.value()[0]);
        load.settings.IrrND.push_back(irradiation.value()[1]);
    }
    return load;
}

}  // namespace kelvara
