#pragma once

#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_driver.h"
#include "kelvara_test_paths.h"

namespace kelvara {

// Runs replay scripts against a fresh main window with a home folder of its own, so that no
// ~/cl-data of the machine takes part; returns the dumps.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A parameterised test's name holds a "/", which must not make a folder of its own.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_home = std::filesystem::temp_directory_path() / ("kelvara_replay_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
    }

    // The session goes first: closing it may still write into the home folder.
    void TearDown() override
    {
        m_session.reset();
        std::filesystem::remove_all(m_home);
    }

    std::vector<nlohmann::json> replay(const std::string& script, std::string* problem = nullptr)
    {
        m_session = std::make_unique<ReplaySession>(KELVARA_FIXTURES "/app");
        return continueReplay(script, problem);
    }

    // Runs more events in the session of the last replay.
    std::vector<nlohmann::json> continueReplay(const std::string& script, std::string* problem = nullptr)
    {
        const auto lines = parseReplayScript(script, "test.replay");
        EXPECT_TRUE(lines.ok());
        std::ostringstream out;
        const std::string result = m_session->run(lines.value(), out);
        recordDumps(out.str());
        if (problem)
            *problem = result;
        else
            EXPECT_EQ(result, "");
        std::vector<nlohmann::json> dumps;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }

    // How many lines of a colour ("#rrggbb") a dumped surface draws.
    static std::size_t linesInColour(const nlohmann::json& surface, const std::string& colour)
    {
        std::size_t count = 0;
        for (const auto& op : surface["operations"])
            count += op.value("op", "") == "line" && op.value("color", "") == colour ? 1 : 0;
        return count;
    }

    // Every message of the dumps, in order (each dump holds those since the one before).
    static nlohmann::json messages(const std::vector<nlohmann::json>& dumps)
    {
        nlohmann::json all = nlohmann::json::array();
        for (const auto& dump : dumps)
            for (const auto& message : dump["messages"])
                all.push_back(message);
        return all;
    }

    // The fit the session's workspace holds; a test without one fails.
    [[nodiscard]] const ProfileFit& fit() const
    {
        const ProfileFit* fit = m_session->form.workspace.profileFit();
        if (!fit)
            throw std::runtime_error("no fit");
        return *fit;
    }

    std::filesystem::path m_home;
    std::unique_ptr<ReplaySession> m_session;

private:
    // With KELVARA_RECORD_DUMPS set to a folder, every test's dumps are kept there too, so that
    // scripts/snapshot-outputs.sh can compare them before and after a change meant to keep them.
    static void recordDumps(const std::string& dumps)
    {
        const char* folder = std::getenv("KELVARA_RECORD_DUMPS");
        if (!folder || !*folder)
            return;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream(std::filesystem::path(folder) / (std::string(test->test_suite_name()) + "." + test->name() + ".jsonl"),
                      std::ios::app)
            << dumps;
    }
};

}  // namespace kelvara
