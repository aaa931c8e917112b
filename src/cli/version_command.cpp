/*
 * Registers the version command, which prints one JSON line with the program name and its version.
 */
#include "cli/command.h"

namespace kelvara::cli {
namespace {

const CommandRegistration registration("version", "version", [](const auto&, std::ostream& out, std::ostream&) {
    out << "{\"program\":\"Kelvara\",\"version\":\"1.A\"}\n";
    return kExitOk;
});

}  // namespace
}  // namespace kelvara::cli
