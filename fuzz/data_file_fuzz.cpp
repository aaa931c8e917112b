// CL data file reader (both layouts) on arbitrary bytes, against the shipped settings so the
// zeta and irradiation look-ups take part. Its notices and reasons are UTF-8, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/settings_file.h"
#include "data/data_file.h"
#include "fuzz_input_file.h"
#include "platform/utf8_text.h"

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
    const auto load = kelvara::OpenDATAfile(file.path(), shippedSettings());
    bool utf8 = load ? true : kelvara::isUtf8(load.error().reason);
    if (load)
        for (const kelvara::Message& notice : load.value().notices)
            utf8 = utf8 && kelvara::isUtf8(notice.text);
    if (!utf8)
        std::abort();
    return 0;
}
