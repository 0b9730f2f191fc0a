// The depth meter: the probe's verdict block read from its whole output
// (fixture text in the shape the probe prints with --verdict), the panel's
// lines made of it, and the probe run beside the editor or from the
// package's private folder.
#include "editor/editor.h"

#include "editor_window.h"
#include "fake_editor_platform.h"
#include "trust_support.h"

#include <gtest/gtest.h>

namespace {

// What the probe prints for one stage before its verdict: the table.
const std::string TABLE =
    "stage actions windows            random clean       flips   held breaker filler\n"
    "    7       2 73+ 81+            0/400 (0.00%)       0/40     no      no     no\n";

const std::string PASSING = "verdict: pass\n"
                            "actions: 2\n"
                            "min_actions: 2\n"
                            "shortest: click 40 5 13 hold 3 | click 200 12 10 hold 3\n"
                            "windows: 73+ 81+\n"
                            "random: 0/400 (0.00%)\n"
                            "naive: none\n"
                            "needs: ok\n"
                            "breaks: none\n"
                            "end\n";

const std::string FAILING = "verdict: fail\n"
                            "actions: 4\n"
                            "min_actions: 3\n"
                            "shortest: click 30 9 10 hold 3 | right 90 hold 2 | player 200 hold 1\n"
                            "windows: 12 40+ 15 2\n"
                            "random: 52/400 (13.00%)\n"
                            "naive: flips breaker+flips\n"
                            "needs: Brick:DECIDES-NOTHING\n"
                            "breaks: random clicking clears 52 of 400 ; the breaker clears it\n"
                            "end\n";

TEST(ProbeVerdict, EveryFieldOfTheBlockIsRead) {
    ProbeVerdict v = parse_probe_verdict(TABLE + FAILING);
    ASSERT_TRUE(v.found);
    EXPECT_FALSE(v.pass);
    EXPECT_EQ(v.actions, "4");
    EXPECT_EQ(v.min_actions, "3");
    EXPECT_EQ(v.shortest, "click 30 9 10 hold 3 | right 90 hold 2 | player 200 hold 1");
    EXPECT_EQ(v.windows, "12 40+ 15 2");
    EXPECT_EQ(v.random, "52/400 (13.00%)");
    EXPECT_EQ(v.naive, "flips breaker+flips");
    EXPECT_EQ(v.needs, "Brick:DECIDES-NOTHING");
    EXPECT_EQ(v.breaks, "random clicking clears 52 of 400 ; the breaker clears it");

    ProbeVerdict passing = parse_probe_verdict(TABLE + PASSING);
    ASSERT_TRUE(passing.found);
    EXPECT_TRUE(passing.pass);
    EXPECT_EQ(passing.min_actions, "2");
    EXPECT_EQ(passing.breaks, "none");
}

TEST(ProbeVerdict, OnlyAWholeBlockCounts) {
    const struct {
        const char* what;
        std::string output;
        bool found;
    } cases[] = {
        {"no block at all", TABLE, false},
        {"nothing", "", false},
        {"cut before its end (the probe killed)", TABLE + PASSING.substr(0, 60), false},
        {"a line that is no field inside it", "verdict: pass\nactions: 2\nsomething else\nend\n",
         false},
        {"a verdict word it does not know", "verdict: maybe\nactions: 2\nend\n", false},
        {"Windows line ends", "verdict: pass\r\nactions: 2\r\nend\r\n", true},
        {"a minimum the search only bounds", "verdict: pass\nmin_actions: >= 7\nend\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse_probe_verdict(c.output).found, c.found);
    }
    EXPECT_EQ(parse_probe_verdict("verdict: pass\nmin_actions: >= 7\nend\n").min_actions, ">= 7");
}

TEST(ProbeVerdict, ThePanelShowsTheWholeVerdict) {
    std::vector<std::string> lines = verdict_lines(parse_probe_verdict(TABLE + FAILING), 1);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* part :
         {"FAIL", "Actions 4", "least 3", "click 30 9 10", "12 40+ 15 2", "13.00%",
          "flips breaker+flips", "DECIDES-NOTHING", "the breaker clears it"})
        EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
    // A search that did not run shows no shortest clear.
    std::string passing = TABLE + PASSING;
    passing.replace(passing.find("shortest: click"),
                    std::string("shortest: click 40 5 13 hold 3 | click 200 12 10 hold 3").size(),
                    "shortest: -");
    for (const std::string& line : verdict_lines(parse_probe_verdict(passing), 0))
        EXPECT_EQ(line.find("Shortest"), std::string::npos) << line;
    EXPECT_EQ(verdict_lines(parse_probe_verdict("bad argument '--verdict'\n"), 2),
              std::vector<std::string>{"Depth meter failed (status 2)"});
}

// The probe is one of the installed helpers (beside the editor in a build,
// in the package's private folder when installed): F6 runs whichever the
// platform finds, on the board as this stage's source and file.
TEST_F(EditorWindow, F6RunsTheProbeOnTheBoardAndShowsItsVerdict) {
    fake_editor.files["/work/stage07.txt"] = read_file("tools/stages/src/stage07.txt");
    start("/work/stage07.txt");
    press(KeyDepth);
    EXPECT_TRUE(panel_says("needs probe_stages")) << panel_text();
    EXPECT_TRUE(fake_editor.children.empty());
    ASSERT_EQ(fake_editor.scratch_made.size(), fake_editor.scratch_removed.size());

    fake_editor.programs = {"/installed/lib/brickwalk/probe_stages"};
    press(KeyDepth);
    ASSERT_EQ(fake_editor.children.size(), 1u);
    const auto& child = fake_editor.children[0];
    EXPECT_EQ(child.program, "/installed/lib/brickwalk/probe_stages");
    // The probe gets the board as stage 7's source and file, and --verdict.
    ASSERT_FALSE(child.args.empty());
    EXPECT_EQ(child.args.front(), "7");
    EXPECT_EQ(child.args.back(), "--verdict");
    const std::string folder = fake_editor.scratch_made.back();
    EXPECT_EQ(fake_editor.files.count(folder + "/brocks7.txt"), 1u);
    // The source keeps what the probe judges besides the board.
    EXPECT_NE(fake_editor.files[folder + "/stage07.txt"].find("needs: Spring"), std::string::npos);
    EXPECT_NE(fake_editor.files[folder + "/stage07.txt"].find("click 40 5 13"), std::string::npos);
    EXPECT_TRUE(panel_says("Measuring"));

    // Its verdict covers the board once it ends, and the folder goes.
    fake_editor.files[child.output_path] = TABLE + FAILING;
    fake_editor.child_status[1001] = 1;
    frame();
    EXPECT_TRUE(panel_says("Depth: FAIL")) << panel_text();
    EXPECT_TRUE(panel_says("13.00%")) << panel_text();
    EXPECT_TRUE(panel_says("the breaker clears it")) << panel_text();
    EXPECT_EQ(fake_editor.scratch_removed.back(), folder);
    EXPECT_EQ(fake_editor.files.count(folder + "/stage07.txt"), 0u);
    // Esc puts it away (the panel keeps its first line); F6 on the same
    // board shows it again without measuring again.
    press(KeyBack);
    EXPECT_FALSE(panel_says("13.00%"));
    EXPECT_TRUE(panel_says("Depth: FAIL"));
    press(KeyDepth);
    EXPECT_TRUE(panel_says("13.00%"));
    EXPECT_EQ(fake_editor.children.size(), 1u);
    press(KeyBack);
    paint_cell(2, 2);
    press(KeyDepth); // another board: measured again
    EXPECT_EQ(fake_editor.children.size(), 2u);
}

// Opening another file while the probe measures stops it: its verdict would
// be about a board no longer shown.
TEST_F(EditorWindow, OpeningAnotherFileStopsTheProbe) {
    fake_editor.programs = {"/program/probe_stages"};
    start("/work/stage07.txt");
    press(KeyDepth);
    ASSERT_EQ(fake_editor.children.size(), 1u);
    const std::string folder = fake_editor.scratch_made.back();
    editor_ask_open(editor.get(), "/work/stage08.txt");
    EXPECT_EQ(editor->doc.path, "/work/stage08.txt");
    EXPECT_EQ(fake_editor.stopped, std::vector<int>{1001});
    EXPECT_EQ(fake_editor.scratch_removed.back(), folder);
    fake_editor.child_status[1001] = 0; // had it ended, nothing would show
    frame();
    EXPECT_FALSE(panel_says("Depth")) << panel_text();
}

// Closing while the probe runs stops it and removes its folder.
TEST_F(EditorWindow, ClosingWhileTheProbeRunsStopsItAndRemovesItsFolder) {
    fake_editor.programs = {"/program/probe_stages"};
    start("/work/stage07.txt");
    press(KeyDepth);
    ASSERT_EQ(fake_editor.children.size(), 1u);
    const std::string folder = fake_editor.scratch_made.back();
    editor_close_asked(editor.get(), true);
    EXPECT_TRUE(editor->quit);
    editor_end(editor.get());
    EXPECT_EQ(fake_editor.stopped, std::vector<int>{1001});
    EXPECT_EQ(fake_editor.scratch_removed.back(), folder);
}

} // namespace
