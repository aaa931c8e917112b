// CL data file reader (both layouts) on arbitrary bytes, against the shipped settings so the
// zeta and irradiation look-ups take part.
#include <cstddef>
#include <cstdint>

#include "data/settings_file.h"
#include "data/data_file.h"
#include "fuzz_input_file.h"

namespace {

const kelvara::Settings& shippedSettings()
{
    static const kelvara::Settings settings = [] {
        auto load = kelvara::OpenSETTINGfile(KELVARA_SHARE_DIR "/cl-base.set");
        return load ? load.value().settings : kelvara::Settings {};
    }();
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("data", data, size);
    (void)kelvara::OpenDATAfile(file.path(), shippedSettings());
    return 0;
}
