/*
 * Turns the synth options into a SynthRequest. A RequestReader reads every option in a fixed order
 * and keeps only the first reason to refuse, so later options are still read and filled in. read
 * then returns that reason instead of the request whenever one was recorded. Node lists are
 * checked by nodeListFault, which is defined outside the reader.
 */
#include "cli/synth_request.h"

#include <charconv>

#include "model/input_limits.h"
#include "model/nodes.h"
#include "model/working_set.h"
#include "platform/numbers.h"
#include "platform/random.h"

namespace kelvara::cli {
namespace {

// Reads the options one by one; the first fault found is the reason given back.
class RequestReader {
public:
    explicit RequestReader(Options& options) : m_options(options) {}

    std::variant<SynthRequest, std::string> read();

private:
    std::optional<double> number(const std::string& name);
    std::optional<std::vector<double>> nodeList(const std::string& name, bool sevenLayers);
    std::optional<double> ageLimit(const std::string& name);
    std::optional<std::string> errorPercent();
    std::optional<int> selectionSize(const std::string& name);
    // Puts the option name before the refusal text, for example "--young: " followed by the
    // message.
    void refuse(const std::string& name, const Message& refusal) { refuse("--" + name + ": " + refusal.text); }
    std::uint64_t seed();

    void refuse(std::string reason)
    {
        // Later faults are ignored, so the message names the earliest bad option in read order.
        if (m_reason.empty())
            m_reason = std::move(reason);
    }

    Options& m_options;
    std::string m_reason;
};

std::variant<SynthRequest, std::string> RequestReader::read()
{
    SynthRequest request;
    const auto layers = number("layers");
    if (layers && *layers != 7 && *layers != 11)
        refuse("--layers must be 7 or 11");
    // An absent --layers means seven layers; an invalid value such as 9 is refused but still
    // yields seven layers, so reading can go on.
    request.sevenLayers = !layers || *layers != 11;
    request.elev = nodeList("elev", request.sevenLayers);
    request.prof = nodeList("prof", request.sevenLayers);
    // An absent limit keeps the default, and an out-of-range limit is refused but still used in
    // the order check below.
    request.ages.young = ageLimit("young").value_or(request.ages.young);
    request.ages.old = ageLimit("old").value_or(request.ages.old);
    if (request.ages.young >= request.ages.old)
        refuse("--young must be below --old");
    else if (request.ages.old - request.ages.young < kNarrowestAgeAxisMa)
        refuse("--old must be at least " + plainText(kNarrowestAgeAxisMa) + " Ma above --young");
    // Without --bin-width the default is kept and is still checked against the bound of 1.
    request.binWidth = number("bin-width").value_or(request.binWidth);
    if (request.binWidth <= 1)
        refuse("--bin-width must be above 1");
    request.nsel = selectionSize("nsel").value_or(request.nsel);
    // --select has no default: it stays empty when absent and also when refused.
    request.select = selectionSize("select");
    request.error = errorPercent();
    request.seed = seed();
    request.svgFolder = m_options.value("svg");
    if (request.svgFolder && request.svgFolder->empty())
        refuse("--svg needs the name of a folder");
    if (!m_reason.empty())
        return m_reason;
    return request;
}

std::optional<double> RequestReader::number(const std::string& name)
{
    bool numberOk = true;
    const auto value = m_options.number(name, numberOk);
    if (!numberOk)
        refuse(m_options.error());
    return value;
}

std::optional<std::vector<double>> RequestReader::nodeList(const std::string& name, bool sevenLayers)
{
    bool numberOk = true;
    auto values = m_options.numberList(name, numberOk);
    if (!numberOk)
        refuse(m_options.error());
    if (!values)
        return values;
    // A list of the right length with bad values is refused but still returned; a list of the
    // wrong length is refused and dropped.
    if (const auto fault = nodeListFault(*values, name, sevenLayers)) {
        refuse(*fault);
        if (values->size() != nodesInUse(sevenLayers).size())
            return std::nullopt;
    }
    return values;
}

std::optional<double> RequestReader::ageLimit(const std::string& name)
{
    const auto age = number(name);
    if (age && !withinAgeLimits(*age))
        refuse(name, ageLimitsRefusal());
    return age;
}

// The text of --error, which the random error reads as the window reads txtExtrPois.
std::optional<std::string> RequestReader::errorPercent()
{
    // number() records a reason when --error is not numeric; the request keeps the raw text rather
    // than the parsed number.
    if (!number("error"))
        return std::nullopt;
    const std::string text = *m_options.value("error");
    const auto error = errorPercentFromText(text);
    if (const auto* refusal = std::get_if<Message>(&error))
        refuse("error", *refusal);
    return text;
}

std::optional<int> RequestReader::selectionSize(const std::string& name)
{
    const auto text = m_options.value(name);
    if (!text)
        return std::nullopt;
    const auto size = selectionSizeFromText(*text);
    if (const auto* refusal = std::get_if<Message>(&size)) {
        refuse(name, *refusal);
        return std::nullopt;
    }
    return std::get<int>(size);
}

std::uint64_t RequestReader::seed()
{
    const auto text = m_options.value("seed");
    if (!text)
        return kStartSeed;
    std::uint64_t result = 0;
    // For an unsigned type from_chars accepts neither a sign nor leading spaces. For example,
    // "42x" stops before the x, so end differs and the text is refused; a value beyond 64 bits
    // gives result_out_of_range.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), result);
    if (text->empty() || error != std::errc() || end != text->data() + text->size())
        refuse("--seed must be a whole number from 0 to 18446744073709551615: " + *text);
    return result;
}

}  // namespace

const std::set<std::string>& synthOptionNames()
{
    // A single static set is shared by all callers; parseSynthArguments merges it with each
    // subcommand's own options.
    static const std::set<std::string> names{"layers", "elev", "prof", "young", "old", "bin-width", "nsel", "select",
                                             "error", "seed", "svg"};
    return names;
}

std::variant<SynthRequest, std::string> readSynthRequest(Options& options)
{
    return RequestReader(options).read();
}

std::optional<std::string> nodeListFault(std::span<const double> values, const std::string& name, bool sevenLayers)
{
    const std::size_t expected = nodesInUse(sevenLayers).size();
    if (values.size() != expected)
        return "--" + name + " needs " + std::to_string(expected) + " values for --layers " + std::to_string(expected)
               + ", got " + std::to_string(values.size());
    // Values must lie from 0 to 100 and must not decrease. Equal neighbours pass, and the first
    // failing check is the one returned.
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index] < 0 || values[index] > 100)
            return "--" + name + " values must be from 0 to 100";
        if (index > 0 && values[index] < values[index - 1])
            return "--" + name + " values must not decrease from bottom to top";
    }
    return std::nullopt;
}

}  // namespace kelvara::cli
