// Scenario reader on arbitrary bytes: it never throws, and whatever it accepts is written back to
// a text that reads as the same scenario (paths that are not UTF-8 included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto scenario = kelvara::parseScenario(text, "fuzz.json");
    if (!scenario)
        return 0;
    const auto again = kelvara::parseScenario(kelvara::scenarioText(scenario.value()), "again.json");
    if (!again || !(again.value() == scenario.value()))
        std::abort();
    return 0;
}
