/*
 * Names the reader that suits a sample file and dispatches to it. sampleKindOf derives one of four
 * short kind names from the file's extension. readSampleFile calls the matching reader, and
 * sampleLoadMessage picks the title that a failed read of that kind is shown under.
 */
#include "data/sample_file_kind.h"

#include <algorithm>
#include <cctype>

#include "data/age_table_file.h"
#include "data/binomfit_file.h"
#include "data/data_file.h"
#include "data/grain_age_file.h"
#include "data/load_messages.h"
#include "platform/paths.h"

namespace kelvara {

bool isSampleKind(const std::string& kind)
{
    return kind == "cl" || kind == "gra" || kind == "ftz" || kind == "ages";
}

std::string sampleKindOf(const std::string& path)
{
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    // A name with no dot has an empty extension and falls to "cl". Only the text after the last
    // dot counts, so "a.b.GRA" becomes "gra".
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "csv" || extension == "txt")
        return "ages";
    return extension == "gra" || extension == "ftz" ? extension : "cl";
}

Result<SampleLoad> readSampleFile(const std::string& kind, const std::string& path, const Settings& settings,
                                  int previousGlassCode)
{
    // Only the grain-age reader gets the previous glass code, and only the CL reader gets the
    // settings.
    if (kind == "gra")
        return OpenGrainAgeFile(path, previousGlassCode);
    if (kind == "ftz")
        return OpenBinomfitFile(path);
    if (kind == "ages")
        return OpenAgeTableFile(path);
    return OpenDATAfile(path, settings);
}

Message sampleLoadMessage(const std::string& kind, const std::string& path)
{
    // Only the exact kind "cl" gets the CORDLEAF title; any other string, even one that reads as a
    // CL file, gets the program title.
    return loadErrorMessage(path, kind == "cl" ? kCordleafTitle : kProgramTitle);
}

}  // namespace kelvara
