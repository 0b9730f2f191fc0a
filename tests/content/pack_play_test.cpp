// A pack opened to be played, from the double's disk: every stage read and
// checked before play, or a message saying what stops it.
#include "content/stage_pack.h"

#include "content/stage_format.h"
#include "content/stage_source.h"
#include "game_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A board whose 400 codes are all `code`, as a stage file.
std::string stage_of(int32_t code) {
    // The array is indexed [column][row]; with one code in every cell the order cannot matter, so
    // two such texts differ only by their code.
    int32_t cells[BOARD_SIZE][BOARD_SIZE];
    for (auto& column : cells)
        for (int32_t& cell : column) cell = code;
    return stage_file_text(cells);
}

std::string source_text() {
    // Each row has exactly 20 characters, the width the parser insists on. Only row 9, counted
    // from 0, differs from the walled-in blank rows: it also holds an `S` and an `@`.
    std::string text = "name: Lone Room\nboard:\n";
    for (int row = 0; row < BOARD_SIZE; row++)
        text += row == 9 ? "XS...............@.X\n" : "X..................X\n";
    return text + "solution:\nclick 30 5 5 hold 3\n";
}

class PackPlayTest : public GameTest {
  protected:
    // Writes files 1 to `stage_files` whatever count `pack_txt` gives, so a test can make the two
    // disagree. Stage 1 is all Wall and the later ones all Brick, which makes a swapped reading
    // order visible.
    void write_pack(const std::string& where, const std::string& pack_txt, int stage_files) {
        folder.write(where + "/pack.txt", pack_txt);
        for (int n = 1; n <= stage_files; n++)
            folder.write(where + "/" + pack_stage_file(n), stage_of(n == 1 ? Wall : Brick));
    }
};

TEST_F(PackPlayTest, APacksStagesAreAllReadBeforePlay) {
    write_pack("packs/two", "name: Two\nstages: 2\n", 2);
    // The folder, the folder with a trailing slash and the pack.txt inside it must all open the
    // same pack, and `real_path` comes out as the bare folder for each.
    for (const char* path : {"packs/two", "packs/two/", "packs/two/pack.txt"}) {
        OpenedPack opened;
        std::string why;
        ASSERT_TRUE(open_pack_for_play(path, &opened, &why)) << path << ": " << why;
        EXPECT_EQ(opened.pack.name, "Two");
        EXPECT_FALSE(opened.lone_stage);
        EXPECT_EQ(opened.real_path, "packs/two");
        // An ASSERT, because the lines below index the vector and must not run on a shorter one.
        ASSERT_EQ(opened.stage_texts.size(), 2u);
        EXPECT_EQ(opened.stage_texts[0], stage_of(Wall));
        EXPECT_EQ(opened.stage_texts[1], stage_of(Brick));
    }
}

TEST_F(PackPlayTest, WhatStopsAPackIsNamedInTheMessage) {
    // Each row breaks one thing. The first promises 3 stages but gets files for 2, so the message
    // must name brocks3.txt. The last puts 99 in front of 400 good codes. The in-game reader
    // tolerates short texts and unknown codes, leaving cells Empty, whereas opening a pack to play
    // refuses both.
    const struct {
        const char* what;
        std::string pack_txt;
        int stage_files;
        std::string junk_stage; // replaces stage 1's file when not empty
        std::string said;
    } cases[] = {
        {"a stage file missing", "name: T\nstages: 3\n", 2, "", "stages/brocks3.txt is missing"},
        {"no stages yet", "name: T\nstages: 0\n", 0, "", "it has no stages yet"},
        {"a bad pack.txt", "name: T\nstages: 21\n", 0, "", "pack.txt: line 2: stages must"},
        {"a stage file of junk", "name: T\nstages: 1\n", 1,
         "\x7f"
         "ELF\x02\x01",
         "not a stage"},
        {"a stage cut short", "name: T\nstages: 1\n", 1, "17 17 17", "not a stage"},
        {"an unknown code", "name: T\nstages: 1\n", 1, "99 " + stage_of(Wall), "not a stage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the folder `p`, so stage 1 of the case before would otherwise linger
        // where a case writes no stage files. The first case's brocks2.txt does stay, but no later
        // pack has a valid count above 1.
        folder.remove("p/stages/brocks1.txt");
        write_pack("p", c.pack_txt, c.stage_files);
        // Must follow write_pack, which would overwrite the junk with a good stage.
        if (!c.junk_stage.empty()) folder.write("p/stages/brocks1.txt", c.junk_stage);
        OpenedPack opened;
        std::string why;
        EXPECT_FALSE(open_pack_for_play("p", &opened, &why));
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the path as the caller gave it.
        EXPECT_EQ(why.rfind("Cannot play p:\n", 0), 0u) << why;
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
    }
    OpenedPack opened;
    std::string why;
    EXPECT_FALSE(open_pack_for_play("nowhere", &opened, &why));
    EXPECT_EQ(why, "Cannot play nowhere:\nthere is no such file or folder");
    // Here the folder exists and even holds a stage, so the message must be about the absent
    // pack.txt and not about a missing folder.
    folder.write("bare/stages/brocks1.txt", stage_of(Wall));
    EXPECT_FALSE(open_pack_for_play("bare", &opened, &why));
    EXPECT_NE(why.find("there is no pack.txt in it"), std::string::npos) << why;
}

TEST_F(PackPlayTest, ALoneStageFileOrSourceIsAPackOfOneStage) {
    folder.write("mine/brocks5.txt", stage_of(Wall));
    folder.write("mine/stage07.txt", source_text());
    OpenedPack opened;
    std::string why;
    ASSERT_TRUE(open_pack_for_play("mine/brocks5.txt", &opened, &why)) << why;
    EXPECT_TRUE(opened.lone_stage);
    EXPECT_EQ(opened.pack.stages, 1);
    // A plain stage file carries no name of its own, so the pack is called after the file without
    // its ending, while `real_path` keeps the whole file path.
    EXPECT_EQ(opened.pack.name, "brocks5");
    EXPECT_EQ(opened.real_path, "mine/brocks5.txt");
    ASSERT_EQ(opened.stage_texts.size(), 1u);
    EXPECT_EQ(opened.stage_texts[0], stage_of(Wall));

    // Reuses `opened` on purpose: finding one stage text again below shows that a second open
    // replaces the first result and does not add to it.
    ASSERT_TRUE(open_pack_for_play("mine/stage07.txt", &opened, &why)) << why;
    StageSource source;
    // The expected text is built by parsing the source separately: a source is handed to play
    // already converted to stage file text, and its `name:` line becomes the pack's name.
    ASSERT_TRUE(parse_stage_source(source_text(), "stage07.txt", source, why)) << why;
    EXPECT_EQ(opened.pack.name, "Lone Room");
    ASSERT_EQ(opened.stage_texts.size(), 1u);
    EXPECT_EQ(opened.stage_texts[0], stage_file_text(source.cells));

    folder.write("mine/notes.txt", "remember the milk");
    EXPECT_FALSE(open_pack_for_play("mine/notes.txt", &opened, &why));
    EXPECT_NE(why.find("neither a stage file"), std::string::npos) << why;
    folder.write("mine/stage08.txt", "name: Broken\nboard:\nXX\n");
    EXPECT_FALSE(open_pack_for_play("mine/stage08.txt", &opened, &why));
    EXPECT_NE(why.find("stage08.txt:3: a board row must be 20 characters"), std::string::npos)
        << why;
}

} // namespace
