// Free-field reader: reads fields, numbers and lines in an order chosen by the input's first
// byte, so every mix of calls meets every kind of text. Every text it gives is UTF-8, whatever
// the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/field_reader.h"
#include "platform/utf8_text.h"

namespace {

void expectUtf8(const std::string& text)
{
    if (!kelvara::isUtf8(text))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t plan = data[0];
    kelvara::FieldReader reader(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz.txt");
    for (int step = 0; step < 4096 && !reader.atEnd(); ++step) {
        switch ((plan >> (2 * (step % 4))) & 3) {
        case 0: {
            const auto field = reader.readField();
            if (!field)
                return 0;
            expectUtf8(field.value().toText());
            break;
        }
        case 1:
            if (!reader.readNumber("value"))
                return 0;
            break;
        case 2:
            if (!reader.readFields(3))
                return 0;
            break;
        default:
            (void)reader.peekChar();
            expectUtf8(reader.readLine());
            reader.skipChar();
            break;
        }
        (void)reader.line();
    }
    return 0;
}
