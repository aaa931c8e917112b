// Age-table reader on arbitrary bytes. A table that loads holds ages above 0 and at most
// kMostAgeMa with errors above 0; a refusal's message is UTF-8, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/age_table_file.h"
#include "fuzz_input_file.h"
#include "platform/age_limits.h"
#include "platform/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("age-table", data, size);
    const auto load = kelvara::OpenAgeTableFile(file.path());
    if (!load) {
        if (!kelvara::isUtf8(load.error().describe()))
            std::abort();
        return 0;
    }
    const kelvara::MeasuredData& sample = load.value().sample;
    for (int grain = 1; grain <= sample.Ngrain; ++grain) {
        const auto& age = sample.DATage[grain];
        const auto& error = sample.DATageSE[grain];
        if (!age || !(*age > 0 && *age <= kelvara::kMostAgeMa) || !error || !(*error > 0))
            std::abort();
    }
    return 0;
}
