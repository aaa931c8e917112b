#pragma once

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace kelvara::cli {

// "--name value" options, "--flag" switches and positional arguments of one subcommand.
// Unknown names, a missing value and a repeated option are usage errors.
class Options {
public:
    // valueOptions take a value, flagOptions do not (names without the leading "--").
    Options(std::set<std::string> valueOptions, std::set<std::string> flagOptions);

    // Parses args; on failure error() says why in one line.
    bool parse(const std::vector<std::string>& args);
    [[nodiscard]] const std::string& error() const { return m_error; }

    [[nodiscard]] bool has(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> value(const std::string& name) const;
    [[nodiscard]] const std::vector<std::string>& positional() const { return m_positional; }

    // The option as a finite number; nothing when absent. A value that is not a number sets
    // error() and returns nothing with numberOk false.
    [[nodiscard]] std::optional<double> number(const std::string& name, bool& numberOk);
    // A comma-separated list of finite numbers; an empty optional when absent.
    [[nodiscard]] std::optional<std::vector<double>> numberList(const std::string& name, bool& numberOk);

private:
    std::set<std::string> m_valueOptions;
    std::set<std::string> m_flagOptions;
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_positional;
    std::string m_error;
};

// Comma-separated finite numbers, or the first item that is not one.
[[nodiscard]] std::variant<std::vector<double>, std::string> parseNumberList(const std::string& text);

}  // namespace kelvara::cli
