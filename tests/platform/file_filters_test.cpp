/*
 * Checks that parseFileFilters splits a pipe-separated list of description and pattern pairs into
 * FileFilter entries and that nameFilter renders each as a description with its patterns in
 * parentheses. The cases show "*.*" rendered as "*" and patterns separated by single spaces. A
 * trailing description without a pattern is dropped, and an empty list yields no filters.
 */
#include <gtest/gtest.h>

#include "platform/file_filters.h"

namespace kelvara {
namespace {

std::vector<std::string> nameFilters(const std::string& list)
{
    std::vector<std::string> result;
    for (const FileFilter& filter : parseFileFilters(list))
        result.push_back(nameFilter(filter));
    return result;
}

TEST(FileFilters, TranslatesTheProgramsFilterLists)
{
    EXPECT_EQ(nameFilters("All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv"),
              (std::vector<std::string>{"All Files (*)", "Comma Delimited Files (*.csv)"}));
    EXPECT_EQ(nameFilters("All Files (*.*)|*.*|All Mineral Files (*.apa, *.zir, *.tit, *.min)|*.apa; *.zir; *.tit; "
                          "*.min|Apatite Files (*.apa)|*.apa|Zircon Files (*.zir)|*.zir|Sphene Files (*.tit)|*.tit"),
              (std::vector<std::string>{"All Files (*)", "All Mineral Files (*.apa *.zir *.tit *.min)",
                                        "Apatite Files (*.apa)", "Zircon Files (*.zir)", "Sphene Files (*.tit)"}));
}

TEST(FileFilters, DropsADescriptionWithoutPattern)
{
    EXPECT_EQ(nameFilters("Yale Files (*.ftz)|*.ftz|Dangling"), (std::vector<std::string>{"Yale Files (*.ftz)"}));
    EXPECT_TRUE(parseFileFilters("").empty());
}

}  // namespace
}  // namespace kelvara
