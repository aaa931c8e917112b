#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "data/measured_data.h"
#include "data/sample_file_kind.h"
#include "data/settings.h"
#include "platform/host.h"

namespace kelvara::cli {

// A measured sample read for a subcommand, with the settings its ages are computed with and the
// notices of both loads in order.
struct SampleInput {
    Settings settings;
    MeasuredData sample;
    std::vector<Message> notices;
};

// The reader for a sample file, as sample_file_kind.h names it.
struct SampleKind {
    std::string name;
};

// The reader for the sample file at path: --kind when given, else the file's extension; the reason
// when --kind names none of cl, gra and ftz.
[[nodiscard]] std::variant<SampleKind, std::string> sampleKindOption(Options& options, const std::string& path);

// Reads the settings file (the given one, else cl-base.set of the program folder) and then the
// sample with the reader of its kind (see sample_file_kind.h). On a failure the program's message
// and the reader's reason go to err, one line each, and nothing is given back.
[[nodiscard]] std::optional<SampleInput> readSampleInput(const std::string& path, const std::string& kind,
                                                         const std::optional<std::string>& settingsPath,
                                                         std::ostream& err);

// Computes the sample's single-grain ages with its settings (CALCnumbersDAT) and gives those
// that are defined. A sample without any cannot be compared or drawn from: a refused input, whose
// message goes to err, and nothing is given back.
[[nodiscard]] std::optional<std::vector<double>> datedAges(SampleInput& input, std::ostream& err);

}  // namespace kelvara::cli
