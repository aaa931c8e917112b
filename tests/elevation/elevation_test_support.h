#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "model/nodes.h"
#include "kelvara_test_paths.h"
#include "process_scratch.h"

namespace kelvara::testing_support {

// A fresh folder for one test's files.
inline std::filesystem::path scratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return test_support::freshScratchFolder(name);
}

inline std::string writeFile(const std::filesystem::path& folder, const std::string& name, const std::string& content)
{
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

inline std::string fixture(const std::string& name)
{
    return std::string(KELVARA_FIXTURES) + "/elevation/" + name;
}

// "1,1" .. "rows,1", one record per line.
inline std::string rowsOfOnes(int rows)
{
    std::string text;
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + ",1\n";
    return text;
}

// A model with both curves on the diagonal of a picture of the given size.
inline SynthesisModel diagonalModel(const Geometry& picture, bool sevenLayers)
{
    SynthesisModel model;
    model.ElevNode = defaultNodeCurve(picture);
    model.ProfNode = defaultNodeCurve(picture);
    model.sevenLayers = sevenLayers;
    model.ElevClickX = static_cast<float>(picture.width);
    return model;
}

}  // namespace kelvara::testing_support
