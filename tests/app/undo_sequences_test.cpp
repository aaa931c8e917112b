// Random sequences of edits, undos and redos: after every edit, Undo then Redo shows exactly the
// window the edit left, and undoing everything shows exactly the window at the start. A failure
// prints the seed and the script of the sequence, to be replayed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "replay_fixture.h"
#include "platform/numbers.h"
#include "platform/random.h"

namespace kelvara {
namespace undo_sequences_test {

constexpr int kSequences = 60;
constexpr int kEventsPerSequence = 8;

// What a dump holds that no state of the document decides: the messages, beeps, file dialogs and
// questions since the last dump, the dialogs (which refill their fields whenever they open), the
// Undo and Redo items themselves and the Recent Files entries, which the session keeps.
nlohmann::json lasting(nlohmann::json dump)
{
    for (const char* transient : {"messages", "beeps", "dialogs", "questions", "ignored", "options", "focus", "fit_dialog"})
        dump.erase(transient);
    nlohmann::json& menus = dump["menus"];
    for (auto item = menus.begin(); item != menus.end();) {
        const std::string& caption = item.key();
        const bool session = caption == "Undo" || caption == "Redo" || caption == "(empty)" || caption.starts_with("/");
        item = session ? menus.erase(item) : std::next(item);
    }
    return dump;
}

// The files of the File menu's loads and imports, by the captions of their item.
struct Load {
    const char* menu;
    const char* file;
};
constexpr std::array<Load, 9> kLoads{{
    {"menu File Import \"Import CL Age File\"", "data/single.gra"},
    {"menu File Import \"Import CL Age File\"", "data/composite.gra"},
    {"menu File Import \"Import CL Age File\"", "data/version33.gra"},
    {"menu File Import \"Import Age Table (CSV)\"", "data/two-age-groups.csv"},
    {"menu File Import \"Import Age Table (CSV)\"", "data/three-ages.csv"},
    {"menu File Import \"Import Binomfit Data File\"", "data/comments.ftz"},
    {"menu File \"Load CL Data File\"", "data/version33.zir"},
    {"menu File \"Load Elevation File\"", "elevation/three_records.csv"},
    {"menu File \"Load Elevation File\"", "elevation/header_line.csv"},
}};

class UndoSequences : public ReplayTest {
protected:
    // Runs events in the session, keeping them for the failure message; gives the dumps.
    std::vector<nlohmann::json> run(const std::string& events)
    {
        m_script += events;
        return continueReplay(events);
    }
    bool enabled(const char* item) const { return findMenuItem(m_session->form.menus, item)->enabled; }

    double uniform(double low, double high) { return low + (high - low) * m_random.next(); }
    int whole(int low, int high) { return low + static_cast<int>(m_random.next() * (high - low + 1)); }
    bool chance(double p) { return m_random.next() < p; }

    // One event of the table, as script lines.
    std::string randomEvent();
    // The window after `step` and after `back` then `step` again are the same. The pictures are
// compared once a sequence, at its end, where the whole history has been undone: their dumps are
// large.
    void expectSameAfter(const char* back, const char* step);
    void runSequence(std::uint64_t seed);

    UniformGenerator m_random;
    std::string m_script;
    std::uint64_t m_seed = 0;

private:
    static const MenuItem* findMenuItem(const std::vector<MenuItem>& items, const char* caption)
    {
        for (const MenuItem& item : items) {
            if (item.caption == caption)
                return &item;
            if (const MenuItem* found = findMenuItem(item.items, caption))
                return found;
        }
        return nullptr;
    }
};

std::string UndoSequences::randomEvent()
{
    const auto point = [this](const char* picture) {
        return std::string(picture) + " " + plainText(std::round(uniform(0, 2892))) + " "
               + plainText(std::round(uniform(0, 2172)));
    };
    const double kind = m_random.next();
    if (kind < 0.18)
        return "click " + point(chance(0.5) ? "pictElev" : "pictProf") + "\n";
    if (kind < 0.28) {
        const char* picture = chance(0.5) ? "pictElev" : "pictProf";
        const std::string y = plainText(std::round(uniform(0, 2172)));
        return std::string("click ") + picture + " " + plainText(std::round(uniform(0, 2892))) + " " + y + "\ndrag "
               + picture + " " + plainText(std::round(uniform(0, 2892))) + " " + y + "\n";
    }
    if (kind < 0.40) {
        const Load& load = kLoads[static_cast<std::size_t>(whole(0, static_cast<int>(kLoads.size()) - 1))];
        return std::string("dialog \"") + KELVARA_FIXTURES + "/" + load.file + "\"\n" + load.menu + "\n";
    }
    if (kind < 0.48) {
        const int young = whole(0, 3) * 50;
        return "options txtMinFT=" + std::to_string(young) + " txtMaxFT=" + std::to_string(young + whole(1, 4) * 100)
               + " txtBarW=" + std::to_string(whole(1, 4) * 5) + " chkFreqDist=" + (chance(0.5) ? "1" : "0")
               + " chkMeasuredBars=" + (chance(0.5) ? "1" : "0") + " ok\n";
    }
    if (kind < 0.58)
        return "check chkRandom 1\ntext txtNrandSel " + std::to_string(whole(4, 60)) + "\npress cmdSelRand\n";
    if (kind < 0.64)
        return "check chkAddErr 1\ntext txtExtrPois " + std::to_string(whole(0, 30)) + "\npress cmdCalcOne\n";
    if (kind < 0.67)
        return std::string("check ") + (chance(0.5) ? "chkRandom" : "chkAddErr") + " 0\n";
    if (kind < 0.73)
        return std::string("menu Resolution \"") + (chance(0.5) ? "7 layers" : "11 layers") + "\"\n";
    if (kind < 0.79)
        return "dialog \"" KELVARA_FIXTURES "/scenario/two-groups.json\"\nmenu File \"Open Scenario\"\n";
    if (kind < 0.91)
        return "menu Edit Undo\n";
    return "menu Edit Redo\n";
}

void UndoSequences::expectSameAfter(const char* back, const char* step)
{
    const auto dumps = run(std::string("dump\nmenu Edit ") + back + "\nmenu Edit " + step + "\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json difference = nlohmann::json::diff(lasting(dumps[0]), lasting(dumps[1]));
    ASSERT_TRUE(difference.empty()) << back << " then " << step << " changed the window: "
                                    << difference.dump().substr(0, 2000) << "\nseed " << m_seed << ", script:\n"
                                    << m_script;
}

void UndoSequences::runSequence(std::uint64_t seed)
{
    m_seed = seed;
    m_random = UniformGenerator(seed);
    m_script = "start\npress cmdAddNoise\n";
    const nlohmann::json first = lasting(replay(m_script + "dump surfaces\n").at(0));
    for (int event = 0; event < kEventsPerSequence; ++event) {
        const std::string events = randomEvent();
        run(events);
        const bool undone = events == "menu Edit Undo\n";
        const bool redone = events == "menu Edit Redo\n";
        if (undone && enabled("Redo"))
            expectSameAfter("Redo", "Undo");
        else if (enabled("Undo") && (redone || !enabled("Redo")))
            expectSameAfter("Undo", "Redo");
        if (testing::Test::HasFatalFailure())
            return;
    }
    for (int step = 0; step <= kEventsPerSequence && enabled("Undo"); ++step)
        run("menu Edit Undo\n");
    const auto last = run("dump surfaces\n");
    const nlohmann::json difference = nlohmann::json::diff(first, lasting(last.at(0)));
    ASSERT_TRUE(difference.empty()) << "undoing everything did not reach the start: "
                                    << difference.dump().substr(0, 2000) << "\nseed " << seed << ", script:\n"
                                    << m_script;
}

TEST_F(UndoSequences, UndoThenRedoShowsTheEditAndUndoingAllShowsTheStart)
{
    for (int sequence = 0; sequence < kSequences && !HasFailure(); ++sequence)
        runSequence(kStartSeed + static_cast<std::uint64_t>(sequence));
}

}  // namespace undo_sequences_test
}  // namespace kelvara
