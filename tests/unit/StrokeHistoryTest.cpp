// A drawing's history file: what is appended reads back, a damaged end is cut off and the rest
// kept, the newest save's progress is found from the end, and a process killed while appending
// leaves every earlier stroke.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "tessery/replay/StrokeHistory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace tessery {
namespace {

using Entry = StrokeHistory::Entry;
using Kind = StrokeHistory::Kind;

// Tests the history file with entries written by Append and with raw text put in by AppendRaw to
// imitate damage. Read stops at the first line it cannot accept and cuts the file there, so later
// appends follow the good entries; SavedProgress looks for the last usable save instead. The cases
// within a test share one file, so it is cleared before each of them. The last test kills a
// separate process while it is writing and checks what remains.
class StrokeHistoryTest : public testing::EngineTest {
protected:
    std::filesystem::path File() const { return dataDir() / "Cats-3-History.jsonl"; }
    void AppendRaw(const std::string& text) const { std::ofstream(File(), std::ios::app) << text; }
    // Fractions such as 0.1 and 1e-7 have no exact binary form, so they read back equal if enough
    // digits were written, and the negative values test the sign. The parameter tells one stroke
    // from another.
    static Entry Stroke(float x) {
        return {.brush = "Bucket",
                .color = {230, 74, 25, 255},
                .previousColor = {255, 255, 255, 255},
                .start = {x, -1.25f},
                .points = {{{0.1f, 0.2f}, 0.5f}, {{-3.3f, 1e-7f}, 1.0f}},
                .tolerance = 80,
                .expandSize = 2,
                .closeGaps = -1};
    }
};

TEST_F(StrokeHistoryTest, EveryKindOfEntryReadsBackAsAppended) {
    const StrokeHistory history(File());
    EXPECT_TRUE(history.Read().empty()) << "no file, no history";
    const std::vector<Entry> written = {Stroke(0.3f), StrokeHistory::Of(Kind::Undo), StrokeHistory::Of(Kind::Redo),
                                        Stroke(1.f / 3.f), StrokeHistory::Saved(0.42f)};
    for (const Entry& entry : written) history.Append(entry);
    // Compared exactly, floats included, so a coarsely rounded 1/3 would fail.
    EXPECT_EQ(history.Read(), written);
    history.Clear();
    EXPECT_TRUE(history.Read().empty());
}

TEST_F(StrokeHistoryTest, ADamagedEndIsCutOffAndTheWholeLinesBeforeItKept) {
    // The lines are bad in different ways: incomplete, not JSON at all, a colour of 300 outside 0
    // to 255, 5000 open brackets that could exhaust a recursive parser, and a kind that does not
    // exist.
    const std::vector<std::string> damage = {
        R"({"kind":"stroke","brush":"Bucket","col)",  // a line cut short
        "not json at all\n",
        R"({"kind":"stroke","brush":"B","color":[300,0,0,255],"previous":[0,0,0,255],"start":[0,0],)"
        R"("points":[],"tolerance":80,"expand":1,"closeGaps":0})"
        "\n",
        R"({"kind":"undo","x":)" + std::string(5000, '[') + "\n",
        R"({"kind":"teleport"})"
        "\n",
    };
    for (const std::string& bad : damage) {
        // Shortened, as one case is over 5000 characters long.
        SCOPED_TRACE(bad.substr(0, 60));
        const StrokeHistory history(File());
        history.Clear();
        history.Append(Stroke(1));
        history.Append(StrokeHistory::Of(Kind::Undo));
        // The first case has no line end, so the redo text below joins it on the same line; after
        // the other cases the redo stands on a line of its own.
        AppendRaw(bad);
        AppendRaw(R"({"kind":"redo"})"
                  "\n");  // whole, but after the damage: the order of events is lost from there
        const std::vector<Entry> expected = {Stroke(1), StrokeHistory::Of(Kind::Undo)};
        EXPECT_EQ(history.Read(), expected);
        // The file now ends where the history does: new entries follow the kept ones.
        history.Append(Stroke(2));
        // Had the damage stayed in the file, Stroke(2) would stand behind it and be lost in this
        // second read.
        EXPECT_EQ(history.Read(), (std::vector<Entry>{Stroke(1), StrokeHistory::Of(Kind::Undo), Stroke(2)}));
    }
}

// The gallery reads only the newest save, from the end of the file.
TEST_F(StrokeHistoryTest, SavedProgressIsTheNewestWholeSave) {
    const std::string save2 = R"({"kind":"saved","progress":0.2})"
                              "\n";
    const std::string save6 = R"({"kind":"saved","progress":0.6})"
                              "\n";
    // An undo entry, despite the name; it serves as a line that is not a save.
    const std::string stroke = R"({"kind":"undo"})"
                               "\n";
    const struct {
        const char* name;
        std::string text;
        float progress;
    } cases[] = {
        {"never saved", stroke + stroke, 0},
        {"strokes after the newest save", save2 + stroke + save6 + stroke, 0.6f},
        {"a save cut short at the end", save2 + R"({"kind":"saved","progress":0.9)", 0.2f},
        {"a damaged save after a whole one", save6 + R"({"kind":"saved","progress":"most"})" + "\n" + stroke, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StrokeHistory history(File());
        history.Clear();
        AppendRaw(c.text);
        // In the third case the cut save of 0.9 is passed over for 0.2, and in the fourth a save
        // whose progress is a word is passed over for 0.6.
        EXPECT_FLOAT_EQ(history.SavedProgress(), c.progress);
    }
}

TEST_F(StrokeHistoryTest, AProcessKilledWhileAppendingLeavesEveryEarlierStroke) {
    // Seeded from GoogleTest's own seed, so the same seed draws the same sequence of delays.
    std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
    const StrokeHistory history(File());
    size_t kept = 0;
    for (int round = 0; round < 5; ++round) {
        {
            // The file grows from round to round, so growth is measured from here; the first round
            // finds no file and starts at 0.
            const auto before = std::filesystem::exists(File()) ? std::filesystem::file_size(File()) : 0;
            testing::ChildProcess child(TESSERY_STORAGE_CHILD, {"history-loop", File().string()});
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            const auto size = [&] {
                std::error_code ec;
                // The form with an error code does not throw while the child has yet to create the
                // file; the size then counts as 0.
                const auto bytes = std::filesystem::file_size(File(), ec);
                return ec ? 0 : bytes;
            };
            // 4096 new bytes show that the child is well into its loop. The limit of 30 seconds
            // keeps a child that writes nothing from hanging the test, which then fails at
            // ASSERT_GT.
            while (size() < before + 4096 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Waits up to 20 ms more, drawn anew each round, so the kill can fall at different
            // points of an append.
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 20000)(random)));
            child.Kill();
        }
        // Each round's child numbers its strokes from 0 again, after what the rounds before kept.
        const std::vector<Entry> entries = history.Read();
        // At least one new stroke must have survived. Read has also cut off a torn last line, so
        // the next round's child appends after a whole one.
        ASSERT_GT(entries.size(), kept);
        for (size_t i = kept; i < entries.size(); ++i) {
            // With 100 entries kept, entry 100 must have x = 0 and entry 101 x = 1, so a lost or
            // doubled stroke shows at once.
            ASSERT_EQ(entries[i].start.x, float(i - kept)) << "entry " << i;
            ASSERT_EQ(entries[i].points.size(), 64u) << "entry " << i;
        }
        kept = entries.size();
    }
}

}  // namespace
}  // namespace tessery
