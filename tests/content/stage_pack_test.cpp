// A pack's pack.txt as text: what reads, what is refused and why, what is
// written back, and the names a pack's files and save go by.
#include "content/stage_pack.h"

#include "platform/rules/pack_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

StagePack read_ok(const std::string& text) {
    StagePack pack;
    std::string why;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. After a failure the caller still gets the pack and goes on with its own checks.
    EXPECT_TRUE(read_pack_text(text, &pack, &why)) << text << "\n-> " << why;
    return pack;
}

TEST(PackText, KeysReadWhateverTheirCaseSpacingAndLineEndings) {
    // One text gathers the tolerated forms: a byte order mark, a comment, a blank line, CRLF ends,
    // spaces around key and value, none after the colon, leading zeros, and a last line without an
    // end.
    StagePack pack = read_ok("\xEF\xBB\xBF# a comment\r\n"
                             "\r\n"
                             "  NAME :  Snow Rooms  \r\n"
                             "Author: A. Designer\r\n"
                             "License: zlib\r\n"
                             "version:2.1\r\n"
                             "stages: 007\r\n"
                             "preview: cover.png");
    EXPECT_EQ(pack.name, "Snow Rooms");
    EXPECT_EQ(pack.author, "A. Designer");
    // Both spellings, `license` and `licence`, fill this one field.
    EXPECT_EQ(pack.licence, "zlib");
    EXPECT_EQ(pack.version, "2.1");
    EXPECT_EQ(pack.stages, 7);
    EXPECT_EQ(pack.preview, "cover.png");
    // The byte order mark, the comment and the blank line must not be noted as unknown keys.
    EXPECT_TRUE(pack.notes.empty());
}

TEST(PackText, TheLeastIsANameAndACountAndAValueKeepsItsColons) {
    // Only the first colon separates key from value, so the second one stays in the name.
    StagePack pack = read_ok("name: Part: Two\nstages: 0\n");
    EXPECT_EQ(pack.name, "Part: Two");
    EXPECT_EQ(pack.stages, 0);
    EXPECT_EQ(pack.author, "");
    EXPECT_EQ(pack.preview, PACK_PREVIEW_DEFAULT);
    EXPECT_EQ(read_ok("name: 雪の部屋\nstages: 20\n").name, "雪の部屋");
}

TEST(PackText, AnUnknownKeyIsSkippedWithANoteAndTheNotesAreBounded) {
    StagePack pack = read_ok("name: A\ncolour: red\nstages: 1\n");
    ASSERT_EQ(pack.notes.size(), 1u);
    EXPECT_EQ(pack.notes[0], "line 2: unknown key 'colour' skipped");
    std::string many = "name: A\nstages: 1\n";
    // Thirty unknown keys exceed PACK_NOTES_KEPT. The notes stop at that number plus one closing
    // line, so a long file cannot grow the list without end.
    for (int i = 0; i < 30; i++) many += "key" + std::to_string(i) + ": x\n";
    pack = read_ok(many);
    ASSERT_EQ(pack.notes.size(), PACK_NOTES_KEPT + 1);
    EXPECT_EQ(pack.notes.back(), "more unknown keys skipped");
}

TEST(PackText, WhatIsRefusedSaysWhyAndWhere) {
    // One byte over the limit, the shortest value that must be refused.
    const std::string long_value(PACK_VALUE_LIMIT + 1, 'a');
    // `why` is a part of the expected message. Many texts lack a name or stages line yet must fail
    // on a numbered line: a bad line is reported before a missing one. The text with a NUL gives
    // its length, 19, because a plain literal would end at the NUL. The right-to-left case splits
    // its literal so that `cba` is not read as more hex digits of the escape. An unknown key is
    // normally skipped, but `music` is refused when its value leads outside the pack, with
    // backslashes counting as separators.
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "pack.txt has no name line"},
        {"stages: 3\n", "pack.txt has no name line"},
        {"name: A\n", "pack.txt has no stages line"},
        {"name: A\nstages: 21\n", "line 2: stages must be a whole number from 0 to 20"},
        {"name: A\nstages: -1\n", "line 2: stages must be"},
        {"name: A\nstages: 3x\n", "line 2: stages must be"},
        {"name: A\nstages:\n", "line 2: stages must be"},
        {"name: A\nstages: 1000\n", "line 2: stages must be"},
        {"name A\nstages: 1\n", "line 1: not a 'key: value' line"},
        {": A\n", "line 1: no key before ':'"},
        {"na me: A\n", "line 1: a key is letters, digits"},
        {"name: A\nname: B\nstages: 1\n", "line 2: a second 'name' line"},
        {"license: x\nlicence: y\n", "line 2: a second 'licence' line"},
        {"name: " + long_value + "\n", "line 1: name is longer than 64 bytes"},
        {"name: \x1b[31mred\n", "line 1: name holds a control character"},
        {"author: a\tb\n", "line 1: author holds a control character"},
        {"name: \xff\xfe\n", "line 1: name holds a control character or bytes that are not UTF-8"},
        {"name: \xc0\xaf\n", "not UTF-8"},     // an overlong '/'
        {"name: \xed\xa0\x80\n", "not UTF-8"}, // a surrogate
        {"name: abc\xe2\x80\xae"
         "cba\n",
         "control character"}, // right-to-left override
        {"name: A\nstages: 1\npreview: ../x.png\n", "line 3: preview must name a file"},
        {"name: A\nstages: 1\npreview: /etc/passwd\n", "line 3: preview must name a file"},
        {"name: A\nstages: 1\npreview: pictures/x.png\n", "line 3: preview must name a file"},
        {"name: A\nstages: 1\npreview: .hidden\n", "line 3: preview must name a file"},
        {"name: A\nmusic: ../../tune.mid\n", "line 2: 'music' names a path outside"},
        {"name: A\nmusic: /usr/share/x\n", "line 2: 'music' names a path outside"},
        {"name: A\nmusic: songs\\..\\..\\x\n", "line 2: 'music' names a path outside"},
        {std::string("name: A\nstages: 1\0\n", 19), "pack.txt is not text"},
        {"name: A\n" + std::string(300, 'x') + ": y\n", "line 2: longer than 256 bytes"},
        {"name: A\nstages: 1\n" + std::string(PACK_TEXT_LIMIT, '\n'), "longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        StagePack pack;
        std::string why;
        EXPECT_FALSE(read_pack_text(c.text, &pack, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.text << "\n-> " << why;
    }
}

TEST(PackText, APackWrittenReadsBackAsItWas) {
    StagePack pack;
    // A colon inside the value checks that the writer and the reader agree on splitting at the
    // first one.
    pack.name = "Rooms: the Second";
    pack.author = "Ä. Designer";
    pack.licence = "CC-BY-4.0";
    pack.version = "0.9";
    pack.stages = 12;
    pack.preview = "shot.png";
    StagePack back = read_ok(pack_text(pack));
    EXPECT_EQ(back.name, pack.name);
    EXPECT_EQ(back.author, pack.author);
    EXPECT_EQ(back.licence, pack.licence);
    EXPECT_EQ(back.version, pack.version);
    EXPECT_EQ(back.stages, pack.stages);
    EXPECT_EQ(back.preview, pack.preview);
    StagePack bare;
    bare.name = "B";
    // Fields left as constructed get no line, but the count is written even when it is 0, because
    // a text without a stages line is refused.
    EXPECT_EQ(pack_text(bare), "name: B\nstages: 0\n");
}

TEST(PackText, ANewStageCountChangesOnlyTheStagesLine) {
    // Only the number is replaced: the key's case and spacing, the CRLF ends, a byte order mark
    // and a missing final line end all survive. The commented `stages: 9` is not taken for the
    // key. With no stages line one is appended, after a line end if the text lacks it.
    const struct {
        std::string before, after;
    } cases[] = {
        {"# stages: 9 in a comment\r\nname: A\r\nStages : 2\r\nx: 1\r\n",
         "# stages: 9 in a comment\r\nname: A\r\nStages : 3\r\nx: 1\r\n"},
        {"name: A\nstages: 2", "name: A\nstages: 3"},
        {"name: A", "name: A\nstages: 3\n"},
        {"name: A\n", "name: A\nstages: 3\n"},
        {"\xEF\xBB\xBFstages: 1\nname: A\n", "\xEF\xBB\xBFstages: 3\nname: A\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_stage_count(c.before, 3), c.after) << c.before;
}

TEST(PackNames, AStagesFilesLieInTheFoldersOfThePack) {
    // Stage files use the bare number, sources pad it to two digits.
    EXPECT_EQ(pack_stage_file(3), "stages/brocks3.txt");
    EXPECT_EQ(pack_stage_file(12), "stages/brocks12.txt");
    EXPECT_EQ(pack_source_file(3), "src/stage03.txt");
    EXPECT_TRUE(names_pack_file("packs/sample/pack.txt"));
    EXPECT_TRUE(names_pack_file("pack.txt"));
    EXPECT_FALSE(names_pack_file("packs/sample"));
    EXPECT_FALSE(names_pack_file("packs/sample/"));
    // The last part of the path must be exactly pack.txt; ending in those letters is not enough.
    EXPECT_FALSE(names_pack_file("old-pack.txt"));
}

TEST(PackNames, ASaveKeyIsAPlainNameOfThePackAndAHashOfWhereItLies) {
    // The readable part is the name in lower case, each run of other characters turned into one
    // dash and the dashes at both ends dropped, so `--Snow!! Rooms--` gives `snow-rooms`. It is
    // cut to 32 characters, and a name with nothing left becomes `pack`.
    const struct {
        std::string name, key_start;
    } cases[] = {
        {"Three Small Rooms", "three-small-rooms-"},
        {"  --Snow!! Rooms--  ", "snow-rooms-"},
        {"雪の部屋", "pack-"},
        {"", "pack-"},
        {"../../etc", "etc-"},
        {std::string(100, 'x'), std::string(32, 'x') + "-"},
    };
    for (const auto& c : cases) {
        std::string key = pack_save_key(c.name, "/home/p/packs/a");
        EXPECT_EQ(key.compare(0, c.key_start.size(), c.key_start), 0) << key;
        // Eight characters of hash follow the dash: the name of 100 letters gives 32 + 1 + 8 = 41
        // characters.
        EXPECT_EQ(key.size(), c.key_start.size() + 8) << key;
        EXPECT_TRUE(is_plain_folder_name(key)) << key;
    }
    EXPECT_EQ(pack_save_key("A", "/p/a"), pack_save_key("A", "/p/a"));
    // The location goes into the hash, so two packs of the same name in different folders do not
    // share a save, while the same pack finds its own again.
    EXPECT_NE(pack_save_key("A", "/p/a"), pack_save_key("A", "/p/b"));
}

TEST(PackNames, ShownTextHasNoControlsAndIsCutBetweenCharacters) {
    // Only the escape byte is replaced; the printable rest of the sequence stays as text.
    EXPECT_EQ(printable_text("a\x1b[2Jb\n", 100), "a?[2Jb?");
    EXPECT_EQ(printable_text("\xff\xfe", 100), "??");
    // A valid character that is not printable gives one `?` for its three bytes, whereas the stray
    // bytes above give one each.
    EXPECT_EQ(printable_text("abc\xe2\x80\xae", 100), "abc?");
    // The limit counts bytes. Two characters take 6 and a third would need 9, so the cut falls at
    // 6 and not inside a character.
    EXPECT_EQ(printable_text("雪の部屋", 7), "雪の"); // three bytes a character
    EXPECT_EQ(printable_text("plain", 3), "pla");
}

} // namespace
