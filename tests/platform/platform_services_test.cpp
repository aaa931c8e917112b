/*
 * Covers platform services. UniformGenerator has a fixed default seed and per-stream seeds.
 * fileNameOf splits a path on either slash. readTextFile gives a reason for each path it refuses,
 * including FIFOs, which it must refuse without blocking. RecordingHost keeps every file dialog,
 * message and beep it receives and answers dialogs from a queue of prepared answers.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "platform/random.h"
#include "platform/recording_host.h"
#include "platform/text_file.h"
#include "fifo_input.h"
#include "process_scratch.h"

namespace kelvara {
namespace {

TEST(UniformGenerator, GivesTheSameSequenceOnEveryRunWithinZeroToOne)
{
    // The default constructor matches kStartSeed, so every run draws the same sequence. Each of
    // the 100000 draws lies in [0, 1), and their mean is within 0.005 of 0.5.
    UniformGenerator first;
    UniformGenerator second(kStartSeed);
    double sum = 0;
    for (int draw = 0; draw < 100000; ++draw) {
        const double u = first.next();
        ASSERT_EQ(u, second.next());
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

TEST(UniformGenerator, StreamsOfOneSeedDiffer)
{
    // streamSeed(7, 0) and streamSeed(7, 1) must give different first draws.
    UniformGenerator streamZero(UniformGenerator::streamSeed(7, 0));
    UniformGenerator streamOne(UniformGenerator::streamSeed(7, 1));
    EXPECT_NE(streamZero.next(), streamOne.next());
}

TEST(FileNameOf, TakesTheNameAfterTheLastSeparator)
{
    // '/' and '\\' both count as separators, mixed too, and the last one wins; a name without any
    // separator is returned whole.
    EXPECT_EQ(fileNameOf("/home/ana/cl-data/pop-207.zir"), "pop-207.zir");
    EXPECT_EQ(fileNameOf("c:\\cl-data\\pop-207.zir"), "pop-207.zir");
    EXPECT_EQ(fileNameOf("data/old\\gurktal.csv"), "gurktal.csv");
    EXPECT_EQ(fileNameOf("gurktal.csv"), "gurktal.csv");
    EXPECT_EQ(fileNameOf(""), "");
    // The last character is never taken as the separator.
    EXPECT_EQ(fileNameOf("/data/dir/"), "dir/");
}

TEST(ReadTextFile, ExplainsWhyAFileCannotBeRead)
{
    // The process id in the folder name keeps concurrent runs apart; the folder is removed at the
    // end.
    const auto folder = std::filesystem::temp_directory_path() / ("kelvara_text_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "sample.txt";
    std::ofstream(file) << "1,2\n";

    EXPECT_EQ(readTextFile(file.string()).value(), "1,2\n");
    EXPECT_EQ(readTextFile("").error().reason, "no file name");
    EXPECT_EQ(readTextFile((folder / "missing.txt").string()).error().reason, "file not found");
    EXPECT_EQ(readTextFile(folder.string()).error().reason, "is a folder, not a file");
    const auto dangling = folder / "dangling.txt";
    std::filesystem::remove(dangling);
    // A link whose target does not exist is reported as "file not found", like a missing file, not
    // as a link.
    std::filesystem::create_symlink(folder / "nowhere.txt", dangling);
    EXPECT_EQ(readTextFile(dangling.string()).error().reason, "file not found");
    std::filesystem::remove_all(folder);
}

// A FIFO without a writer would never end: it is refused at once, also through a symbolic link.
TEST(ReadTextFile, RefusesAFifoWithoutWaitingOnIt)
{
    const auto folder = test_support::freshScratchFolder("fifo");
    const std::string fifo = test_support::makeFifo(folder / "pipe.zir");
    std::filesystem::create_symlink(fifo, folder / "link.zir");
    // Both the FIFO itself and a symbolic link to it are tried; the lambda captures path by value.
    for (const std::string& path : {fifo, (folder / "link.zir").string()}) {
        const auto read = test_support::loadWithoutWaiting(fifo, [path] { return readTextFile(path); });
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_EQ(read.error().reason, "is not a regular file");
    }
}

TEST(RecordingHost, AnswersDialogsFromTheQueueThenCancels)
{
    RecordingHost host;
    host.queueDialogAnswer("a.zir");
    // The first call takes the queued answer; the second finds the queue empty and returns "", as
    // for a cancelled dialog. Each call is recorded with its filter index.
    EXPECT_EQ(host.openFile({"All Files (*.*)|*.*", 2, "/data"}), "a.zir");
    EXPECT_EQ(host.openFile({"All Files (*.*)|*.*", 2, "/data"}), "");
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].filterIndex, 2);
    host.showMessage({"text", "Kelvara", MessageIcon::Exclamation});
    host.beep();
    EXPECT_EQ(host.messages.at(0).title, "Kelvara");
    EXPECT_EQ(host.beeps, 1);
}

TEST(RecordingHost, SaveAndFolderDialogsShareTheQueueAndKeepTheirKind)
{
    RecordingHost host;
    // Answers are consumed in call order across save, folder and open dialogs. Each record keeps
    // its kind and suggested name, and openFile records the Open kind.
    host.queueDialogAnswer("/out/plan.kelvara");
    host.queueDialogAnswer("/out");
    EXPECT_EQ(host.saveFile({"Scenario (*.json)|*.json", 1, "/home", FileDialogKind::Save, "plan.json"}),
              "/out/plan.kelvara");
    EXPECT_EQ(host.chooseFolder({"", 1, "/home", FileDialogKind::Folder}), "/out");
    EXPECT_EQ(host.openFile({"All Files (*.*)|*.*", 1, "/home"}), "");
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[0].kind, FileDialogKind::Save);
    EXPECT_EQ(host.dialogs[0].suggestedName, "plan.json");
    EXPECT_EQ(host.dialogs[1].kind, FileDialogKind::Folder);
    EXPECT_EQ(host.dialogs[2].kind, FileDialogKind::Open);
}

}  // namespace
}  // namespace kelvara
