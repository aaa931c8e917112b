#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "app/controls.h"
#include "model/envelope.h"
#include "platform/count_limits.h"
#include "platform/host.h"
#include "platform/random.h"

namespace kelvara {

// The envelope always starts from the program's start seed: the same window state gives the same
// envelope on every press and in every run of the program, as `kelvara-cli envelope` gives it with
// its default seed, and the window's own generator (the next "Calculate" or "Calc. one
// distribution") is left untouched.
inline constexpr std::uint64_t kEnvelopeSeed = kStartSeed;
inline constexpr int kFewestEnvelopeRuns = 10;

// The runs field "Runs:" (txtEnvRuns, under txtExtrPois) and the three rows of the 90 % ranges
// under the Pearson plot, added to the main window's controls and labels in their start state:
// the field and its caption disabled until a degradation is checked, the rows empty.
void addEnvelopeControls(ControlMap& controls, LabelMap& labels);

// The runs of an envelope from the text of txtEnvRuns: a whole number from 10 to kMostMonteCarloRuns, blanks
// around it allowed. Anything else gives the message that refuses it.
[[nodiscard]] std::variant<int, Message> envelopeRunsFromText(std::string_view txtEnvRuns);

// The captions of the three rows, e.g. "Mean age 5–95 %: 150.2 – 160.8"; "" for a quantity that
// no run defines.
struct EnvelopeCaptions {
    std::string lblEnvMean;
    std::string lblEnvSkew;
    std::string lblEnvKurt;
};
[[nodiscard]] EnvelopeCaptions envelopeCaptions(const Envelope& envelope);

}  // namespace kelvara
