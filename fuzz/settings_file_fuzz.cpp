// Settings file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "data/settings_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes go to a per-process /tmp file, removed at scope end; the reader's result is
    // discarded.
    const kelvara::FuzzInputFile file("settings", data, size);
    (void)kelvara::OpenSETTINGfile(file.path());
    return 0;
}
