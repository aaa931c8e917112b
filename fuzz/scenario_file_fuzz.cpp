// Scenario reader on arbitrary bytes: it never throws, and whatever it accepts is written back to
// a text that reads as the same scenario (paths that are not UTF-8 included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/fit_json.h"
#include "app/scenario.h"

namespace {

// Scenarios compare a kept fit by identity (each fit is a new one); a fit read again is the same
// when it writes the same keys. A fit left out for its ranges is not written, nor is why.
bool sameScenario(kelvara::Scenario first, kelvara::Scenario second)
{
    if ((first.fit == nullptr) != (second.fit == nullptr))
        return false;
    if (first.fit && kelvara::profileFitJson(*first.fit) != kelvara::profileFitJson(*second.fit))
        return false;
    first.fit = second.fit = nullptr;
    first.fitLeftOut = second.fitLeftOut = "";
    return first == second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto scenario = kelvara::parseScenario(text, "fuzz.json");
    if (!scenario)
        return 0;
    const auto again = kelvara::parseScenario(kelvara::scenarioText(scenario.value()), "again.json");
    if (!again || !sameScenario(scenario.value(), again.value()))
        std::abort();
    return 0;
}
