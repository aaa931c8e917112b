#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "data/settings_file.h"
#include "kelvara_test_paths.h"
#include "process_scratch.h"

namespace kelvara {

// Values print as their kind and text in test failures.
inline void PrintTo(const Value& value, std::ostream* os)
{
    static const char* const kinds[] = {"empty", "integer", "double", "text"};
    *os << kinds[static_cast<int>(value.kind())] << " \"" << value.toText() << "\"";
}

}  // namespace kelvara

namespace kelvara::testing_files {

inline std::string fixture(const std::string& name)
{
    return std::string(KELVARA_FIXTURES) + "/data/" + name;
}

// A folder of this test process, so that tests running side by side never share a file.
inline std::filesystem::path temporaryFolder()
{
    return test_support::processScratch();
}

// Writes text byte for byte to a file of the temporary folder and returns its path.
inline std::string writeTemporary(const std::string& name, const std::string& text)
{
    const auto path = temporaryFolder() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// The parts of a settings file the tests vary; the rest is a fixed laboratory.
struct SettingsParts {
    std::string zetaSource = "1";
    std::string record2 = "3";
    std::string barWidth = "10";
    std::string geomFactor = "0.5";
    std::string irradiations = "201,4210\n205,5120\n207,4850\n\"T9-12\",3322\n";
};

// A settings file: zetas (apatite, zircon, sphene) CN_1 0/120/90, CN_2 0/130/100, CN_5 340/0/0,
// other 300/110/95, NBS_962 350/0/0, NBS_963 0/0/0; decay constant 0.846; other glass "IRMM-541".
inline std::string settingsText(const SettingsParts& parts = {})
{
    std::string text = "\"/data/fission-tracks\",\"folder\"\n" + parts.record2 + ",0\n" + parts.zetaSource
        + ",0\n0.846,0\n1250,0\n"
          "0,120,90\n0,130,100\n340,0,0\n300,110,95\n350,0,0\n0,0,0\n"
          "0,3,2\n0,3.5,2.5\n8,0,0\n7,2.5,2\n9,0,0\n0,0,0\n"
          "0,0\n0,0\n"
        + parts.barWidth + ",\"bin width\"\n0,0\n0,0\n0,0\n\"IRMM-541\",0\n"
          "39.8,37,12.17,50.35,37.38,0.823,0\n1,1.1,1.2,0\n0.9,1,1.05,0\n0,0\n0,0\n"
        + parts.geomFactor + ",\"geometry\"\n";
    for (int record = 31; record <= 38; ++record)
        text += "0,0\n";
    return text + parts.irradiations;
}

// The settings of settingsText(parts), read through the reader.
inline Settings settingsFrom(const SettingsParts& parts = {})
{
    auto load = OpenSETTINGfile(writeTemporary("lab.set", settingsText(parts)));
    return load ? load.value().settings : Settings{};
}

}  // namespace kelvara::testing_files
