// Sources a designer's tools or a hostile file may hand the editor: opened,
// painted, saved and opened again, the board comes back as painted and every
// line outside the board keeps its text and its place.
#include "editor/editor.h"

#include "fake_editor_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

std::string rows(int count, const std::string& row = "..........#.........",
                 const std::string& eol = "\n") {
    std::string text;
    for (int i = 0; i < count; i++) text += row + eol;
    return text;
}

// The text of each line, without its line end.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a saved source around its board: "board:" and the twenty
// lines after it are the board, the rest is everything else in order.
std::vector<std::string> lines_outside_board(const std::string& text, std::string* board) {
    std::vector<std::string> lines = lines_of(text), outside;
    size_t at = 0;
    while (at < lines.size() && lines[at] != "board:") at++;
    for (size_t i = 0; i < lines.size(); i++) {
        if (i > at && i <= at + BOARD_SIZE)
            *board += lines[i] + "\n";
        else
            outside.push_back(lines[i]);
    }
    return outside;
}

struct RoundTripCase {
    const char* what;
    std::string text;
    std::vector<std::string> other_lines; // what must stay, in order ("board:" too)
};

TEST(SourceRoundTrip, PaintedSavedAndReopenedTheBoardAndEveryOtherLineComeBack) {
    const std::string click = "click 30 9 10 hold 3";
    const RoundTripCase cases[] = {
        {"a whole source",
         "name: a\nboard:\n" + rows(20) + "solution:\n" + click + "\n",
         {"name: a", "board:", "solution:", click}},
        {"'board:' is the last line, with no line end", "name: a\nboard:", {"name: a", "board:"}},
        {"19 rows before 'solution:'",
         "name: a\nboard:\n" + rows(19) + "solution:\n" + click + "\n",
         {"name: a", "board:", "solution:", click}},
        {"3 rows before a comment and a header",
         "name: a\nboard:\n" + rows(3) + "; later\nidea: b\n",
         {"name: a", "board:", "; later", "idea: b"}},
        {"an input line right after 'board:'",
         "name: a\nboard:\n" + click + "\n",
         {"name: a", "board:", click}},
        {"Windows line ends, the last row without one",
         "name: a\r\nboard:\r\n" + rows(19, "#...................", "\r\n") + "..........",
         {"name: a", "board:"}},
        {"rows too short and too long",
         "name: a\nboard:\n" + rows(10, "##") + rows(10, std::string(30, '#')),
         {"name: a", "board:"}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        fake_editor_reset();
        const std::string path = "/pack/src/stage03.txt";
        fake_editor.files[path] = c.text;
        StageDocument doc;
        ASSERT_TRUE(document_open(&doc, path));
        ASSERT_EQ(doc.format, StageFormat::StageSource);
        document_paint(&doc, 4, 6, Goal);
        document_paint(&doc, 19, 19, Spike);
        document_end_stroke(&doc);
        int32_t painted[BOARD_SIZE][BOARD_SIZE];
        std::memcpy(painted, doc.cells, sizeof painted);
        ASSERT_EQ(document_save(&doc), 0);
        const std::string first = fake_editor.files[path];

        std::string board;
        EXPECT_EQ(lines_outside_board(first, &board), c.other_lines) << first;
        StageDocument again;
        ASSERT_TRUE(document_open(&again, path));
        EXPECT_EQ(std::memcmp(again.cells, painted, sizeof painted), 0) << first;
        EXPECT_EQ(again.cells[4][6], Goal);
        EXPECT_EQ(again.cells[19][19], Spike);
        // Saved again unchanged, not a byte moves.
        ASSERT_EQ(document_save(&again), 0);
        EXPECT_EQ(fake_editor.files[path], first);
    }
}

} // namespace
