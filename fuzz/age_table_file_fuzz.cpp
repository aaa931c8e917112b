// Age-table reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "data/age_table_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("age-table", data, size);
    (void)kelvara::OpenAgeTableFile(file.path());
    return 0;
}
