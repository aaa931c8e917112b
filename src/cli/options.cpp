/*
 * Splits one subcommand's arguments into positional arguments and name-value pairs, kept in the
 * order given, and reads them back as text or numbers. parse must run first. has, value, number
 * and numberList then search the pairs it stored. number and numberList record failures in the
 * same error string as parse, which error() returns.
 */
#include "cli/options.h"

#include <algorithm>

#include "platform/numbers.h"

namespace kelvara::cli {

Options::Options(std::set<std::string> valueOptions, std::set<std::string> flagOptions)
    : m_valueOptions(std::move(valueOptions)), m_flagOptions(std::move(flagOptions))
{
}

bool Options::parse(const std::vector<std::string>& args)
{
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        // Any argument without a leading --, including "-5", is positional. A value taken by the
        // option before it never reaches this test.
        if (!arg.starts_with("--")) {
            m_positional.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        // has searches the pairs already stored, so the second occurrence of a known option fails
        // here.
        if (has(name)) {
            m_error = "option --" + name + " given twice";
            return false;
        }
        if (m_flagOptions.contains(name)) {
            m_given.emplace_back(name, "");
        } else if (m_valueOptions.contains(name)) {
            if (index + 1 >= args.size()) {
                m_error = "option --" + name + " needs a value";
                return false;
            }
            // The next argument is taken as the value even when it starts with --, so "--k --kind"
            // gives k the value "--kind".
            m_given.emplace_back(name, args[++index]);
        } else {
            m_error = "unknown option --" + name;
            return false;
        }
    }
    return true;
}

bool Options::has(const std::string& name) const
{
    return std::any_of(m_given.begin(), m_given.end(), [&](const auto& given) { return given.first == name; });
}

std::optional<std::string> Options::value(const std::string& name) const
{
    for (const auto& [givenName, givenValue] : m_given)
        if (givenName == name)
            return givenValue;
    return std::nullopt;
}

std::optional<double> Options::number(const std::string& name, bool& numberOk)
{
    const auto text = value(name);
    if (!text)
        return std::nullopt;
    const auto parsed = parseNumber(*text);
    // The caller gets an empty result with numberOk false. numberOk is never set back to true, so
    // one flag can collect the outcome of several calls.
    if (!parsed) {
        m_error = "--" + name + " is not a number: " + *text;
        numberOk = false;
    }
    return parsed;
}

std::optional<std::vector<double>> Options::numberList(const std::string& name, bool& numberOk)
{
    const auto text = value(name);
    if (!text)
        return std::nullopt;
    auto numbers = parseNumberList(*text);
    if (const auto* item = std::get_if<std::string>(&numbers)) {
        m_error = "--" + name + " holds a value that is not a number: \"" + *item + "\"";
        numberOk = false;
        return std::nullopt;
    }
    return std::get<std::vector<double>>(std::move(numbers));
}

std::variant<std::vector<double>, std::string> parseNumberList(const std::string& text)
{
    std::vector<double> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // Each comma ends an item, so "1.5,2" yields 1.5 and 2. The first item that parseNumber
        // rejects is returned exactly as written.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto parsed = parseNumber(item);
        if (!parsed)
            return item;
        numbers.push_back(*parsed);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return numbers;
}

}  // namespace kelvara::cli
