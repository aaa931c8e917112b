/*
 * Splits replay script text into numbered event lines of words. parseReplayScript reads the text
 * line by line, numbering from 1, and hands each line to splitWords. The first unterminated quote
 * stops the whole parse with an error. Lines with no words are dropped, and kept lines remember
 * their number.
 */
#include "app/replay_script.h"

#include <sstream>

namespace kelvara {
namespace {

// Words are separated by spaces or tabs. A word that starts with a double quote runs to the next
// quote, so it may hold spaces or '#', and it may be empty. A '#' starts a comment only where a
// word would begin, so a#b is one word. Text right after a closing quote starts a new word: "ab"cd
// gives ab and cd.
Result<std::vector<std::string>> splitWords(const std::string& line, const std::string& fileName, int number)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        if (pos >= line.size() || line[pos] == '#')
            return words;
        std::string word;
        if (line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string::npos)
                return LoadError{fileName, number, "unterminated quote"};
            word = line.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
                word += line[pos++];
        }
        words.push_back(std::move(word));
    }
}

}  // namespace

Result<std::vector<ReplayLine>> parseReplayScript(const std::string& text, const std::string& fileName)
{
    std::vector<ReplayLine> lines;
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        // A trailing carriage return from CRLF line endings would otherwise end up in the last
        // word.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto words = splitWords(line, fileName, number);
        if (!words)
            return words.error();
        if (!words.value().empty())
            lines.push_back(ReplayLine{number, std::move(words.value())});
    }
    return lines;
}

}  // namespace kelvara
