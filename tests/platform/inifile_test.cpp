/*
 * Tests TIniFile, a reader and writer for INI files, through its public calls: how lookups work
 * (first key wins, names match without case, blanks are trimmed, duplicate sections read as one),
 * how numbers, bools and floats are parsed, how quotes are stripped and long values cut, CP1252 or
 * UTF-8 on disk with UTF-8 in memory, and rewrites that keep untouched lines where they were. Each
 * test works in a fresh temporary folder from SetUp. Put writes raw bytes, which the constructor
 * then loads, and Get reads the saved bytes back through ReadWholeFile. Changes reach disk on
 * UpdateFile or in the destructor, and Dirty tells whether any are still unsaved.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/fileio.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using TStrings = std::vector<std::string>;

class TIniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests and parallel runs from sharing a file.
    fDir = fs::temp_directory_path() /
           ("qel_ini_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }

  std::string PathOf(const std::string& name) const { return (fDir / name).string(); }
  // Writes bytes as a file and returns its path.
  std::string Put(const std::string& bytes, const std::string& name = "t.ini") const {
    // Binary mode keeps line endings and high bytes exactly as the test gives them.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return PathOf(name);
  }
  static std::string Get(const std::string& path) {
    std::string bytes;
    // No error string is passed, so a failed read is reported only with its path.
    EXPECT_TRUE(ReadWholeFile(path, bytes, nullptr)) << path;
    return bytes;
  }

  fs::path fDir;
};

TEST_F(TIniFileTest, FirstKeyCountsNamesMatchWithoutCaseAndBlanksAreTrimmed) {
  // The file spells the key "Type" two ways in one section and has a second [ ELEM ] group further
  // down, so lookups must search both groups and take the first matching key line.
  TIniFile ini(
      Put("[Elem]\r\n  Type = and gate \r\nTYPE=or\r\nid=5\r\n[other]\r\nx=1\r\n"
          "[ ELEM ]\r\nid=9\r\nlate = yes\r\n"));
  EXPECT_EQ(ini.ReadString("elem", "type", "-"), "and gate");
  EXPECT_EQ(ini.ReadString("ELEM", " tYpE ", "-"), "and gate");
  EXPECT_EQ(ini.ReadInteger("eLeM", "ID", 0), 5);  // the later duplicate section does not win
  EXPECT_EQ(ini.ReadString("elem", "late", "-"), "yes");
  EXPECT_EQ(ini.ReadString("elem", "missing", "-"), "-");
  EXPECT_EQ(ini.ReadString("nosuch", "id", "-"), "-");
  // Keys of the second group follow those of the first, and the duplicate TYPE line adds no entry.
  EXPECT_EQ(ini.ReadSection("elem"), (TStrings{"Type", "id", "late"}));
  // The later [ ELEM ] group is not listed as a section of its own, and each name keeps the
  // spelling of its first occurrence.
  EXPECT_EQ(ini.ReadSections(), (TStrings{"Elem", "other"}));
  std::vector<std::pair<std::string, std::string>> values;
  ini.ReadSectionValues("ELEM", values);
  EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                        {"Type", "and gate"}, {"id", "5"}, {"late", "yes"}}));
  EXPECT_TRUE(ini.ValueExists("Elem", "LATE"));
  EXPECT_FALSE(ini.ValueExists("other", "late"));
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  // Reading never marks the object as changed.
  EXPECT_FALSE(ini.Dirty());
}

TEST_F(TIniFileTest, CommentsAndStrayLinesAreKeptButAreNoKeys) {
  // top=1 comes before any header and belongs to no section; comments, a line without '=' and a
  // line with an empty key are kept on save but are not keys.
  const std::string path =
      Put("top=1\r\n; header\r\n[s]\r\n;c=1\r\nno equals\r\n=nokey\r\nk=v\r\n; trailer\r\n\r\n"
          "[t]\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadSection("s"), TStrings{"k"});
  EXPECT_FALSE(ini.ValueExists("s", ";c"));
  EXPECT_EQ(ini.ReadSections(), (TStrings{"s", "t"}));
  // The new key goes after k=v, the section's last key line, and before the trailing comment and
  // blank line; the new key of the empty [t] goes right after its header.
  ini.WriteString("s", "n", "w");
  ini.WriteString("t", "a", "b");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Get(path),
            "top=1\r\n; header\r\n[s]\r\n;c=1\r\nno equals\r\n=nokey\r\nk=v\r\nn=w\r\n; trailer\r\n"
            "\r\n[t]\r\na=b\r\n");
}

TEST_F(TIniFileTest, RewriteKeepsPlaceAndNewKeysFollowTheSectionsLastEntry) {
  // LF or lone CR lines in, CR LF out.
  for (const char* text : {"[a]\nx=1\ny=2\n\n[b]\nz=3\n", "[a]\rx=1\ry=2\r\r[b]\rz=3"}) {
    const std::string path = Put(text);
    {
      TIniFile ini(path);
      // Names match without case, so this rewrites x=1 in place and keeps the spelling "x".
      ini.WriteInteger("A", "X", 7);
      ini.WriteString("a", "new", "n");
      ini.WriteString("a", "newer", "m");
      ini.WriteBool("b", "flag", true);
      // A section the file lacks is added at the end, with its header.
      ini.WriteString("c", "k", "v");
      EXPECT_EQ(ini.ReadInteger("a", "x", 0), 7);
      EXPECT_EQ(ini.ReadSection("a"), (TStrings{"x", "y", "new", "newer"}));
      ASSERT_TRUE(ini.UpdateFile());
      // A successful UpdateFile clears the unsaved state.
      EXPECT_FALSE(ini.Dirty());
    }
    // The blank line between [a] and [b] stays after the new keys, because new keys follow the
    // section's last key line.
    EXPECT_EQ(
        Get(path),
        "[a]\r\nx=7\r\ny=2\r\nnew=n\r\nnewer=m\r\n\r\n[b]\r\nz=3\r\nflag=1\r\n[c]\r\nk=v\r\n");
  }
}

// CP1252 while every text fits; the whole file in UTF-8 once one does not, or when the CP1252
// bytes would read back as UTF-8. Either way the text reads back as written.
TEST_F(TIniFileTest, TextThatCp1252CannotHoldMakesTheFileUtf8) {
  // Value is the UTF-8 text that is written; Bytes is what the file must hold.
  const struct {
    const char* Value;
    const char* Bytes;
  } cases[] = {
      {"\xC3\xA4\xE2\x82\xAC", "\xE4\x80"},                      // ä€
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
      {"\xC3\x83\xC2\xA4", "\xC3\x83\xC2\xA4"},                  // Ã¤ (C3 A4)
  };
  // Every case uses the same path and removes it first, so the constructor starts with no file.
  for (const auto& c : cases) {
    const std::string path = PathOf("u.ini");
    fs::remove(path);
    {
      TIniFile ini(path);
      // The test text is both the section name and the value, so both go through the same choice
      // of encoding.
      ini.WriteString(c.Value, "k", c.Value);
    }
    // The closing brace destroyed ini, and its destructor wrote the file read here.
    EXPECT_EQ(Get(path), "[" + std::string(c.Bytes) + "]\r\nk=" + c.Bytes + "\r\n") << c.Value;
    // Reading back must give the UTF-8 text again, whichever encoding the file was saved in.
    TIniFile back(path);
    EXPECT_EQ(back.ReadString(c.Value, "k", ""), c.Value);
  }
}

TEST_F(TIniFileTest, EnclosingQuotesAreRemovedOnce) {
  // Quotes are stripped only when the value has at least two characters and starts and ends with
  // the same quote mark; just one pair is removed, and blanks inside the quotes stay.
  const std::pair<std::string, std::string> cases[] = {
      {"\"abc\"", "abc"},   {"'abc'", "abc"},     {"\"abc'", "\"abc'"},
      {"\"", "\""},         {"\"\"", ""},         {"\"\"x\"\"", "\"x\""},
      {"\"a\"b\"", "a\"b"}, {"a\"b\"", "a\"b\""}, {"\" pad \"", " pad "},
  };
  std::string text = "[q]\r\n";
  // Each case gets its own key k0, k1, … in one section, so a single file covers all of them.
  for (size_t i = 0; i < std::size(cases); ++i) {
    text += "k" + std::to_string(i) + "=" + cases[i].first + "\r\n";
  }
  TIniFile ini(Put(text));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadString("q", "k" + std::to_string(i), "-"), cases[i].second) << cases[i].first;
  }
}

TEST_F(TIniFileTest, ValuesAreCutTo2047Characters) {
  const std::string umlaut = "\xE4";  // one byte on disk, two in memory
  std::string umlauts;
  for (int i = 0; i < 3000; ++i) umlauts += umlaut;
  // The limit counts characters, not bytes: 3000 one-byte umlauts cut to 2047 become 4094 bytes of
  // UTF-8. A quoted value loses its quotes and the rest is still cut to 2047, while exactly 2047
  // characters pass unchanged.
  TIniFile ini(Put("[v]\r\nplain=" + std::string(3000, 'a') + "\r\nquoted=\"" +
                   std::string(3000, 'b') + "\"\r\nwide=" + umlauts +
                   "\r\nexact=" + std::string(2047, 'c') + "\r\n"));
  EXPECT_EQ(ini.ReadString("v", "plain", ""), std::string(2047, 'a'));
  EXPECT_EQ(ini.ReadString("v", "quoted", ""), std::string(2047, 'b'));
  std::string expected;
  for (int i = 0; i < 2047; ++i) expected += "\xC3\xA4";
  EXPECT_EQ(ini.ReadString("v", "wide", ""), expected);
  EXPECT_EQ(ini.ReadString("v", "exact", ""), std::string(2047, 'c'));
}

TEST_F(TIniFileTest, ReadIntegerAcceptsDecimalAndHexOnly) {
  // -77 is the default and marks a rejected value. Hex takes a '$' or 0x prefix and reads up to 32
  // bits, so $FFFFFFFF becomes -1 and 0x80000000 becomes INT_MIN, while decimal must fit in an
  // int. Surrounding quotes come off first; a trailing character, a decimal point, a doubled sign
  // or an inner blank rejects the whole value.
  const std::pair<std::string, int> cases[] = {
      {"42", 42},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"$1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$FFFFFFFF", -1},
      {"0x80000000", INT_MIN},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"\"12\"", 12},
      {"0x", -77},
      {"$", -77},
      {"12a", -77},
      {"", -77},
      {"2147483648", -77},
      {"-2147483649", -77},
      {"$100000000", -77},
      {"$1G", -77},
      {"1.5", -77},
      {"+-5", -77},
      {"- 5", -77},
  };
  std::string text = "[n]\r\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    text += "k" + std::to_string(i) + "=" + cases[i].first + "\r\n";
  }
  TIniFile ini(Put(text));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadInteger("n", "k" + std::to_string(i), -77), cases[i].second)
        << "\"" << cases[i].first << "\"";
  }
  EXPECT_EQ(ini.ReadInteger("n", "missing", -77), -77);
}

TEST_F(TIniFileTest, ReadBoolIsAnyNonZeroNumber) {
  // ReadBool parses the value as an integer: any nonzero number is true, and text that is no
  // number gives the default, as the two reads of "word" show.
  TIniFile ini(Put("[b]\r\ntwo=2\r\nzero=0\r\nminus=-1\r\nword=yes\r\n"));
  EXPECT_TRUE(ini.ReadBool("b", "two", false));
  EXPECT_FALSE(ini.ReadBool("b", "zero", true));
  EXPECT_TRUE(ini.ReadBool("b", "minus", false));
  EXPECT_TRUE(ini.ReadBool("b", "word", true));
  EXPECT_FALSE(ini.ReadBool("b", "word", false));
  EXPECT_FALSE(ini.ReadBool("b", "missing", false));
}

TEST_F(TIniFileTest, ReadFloatTakesPointOrCommaAndWriteFloatReadsBack) {
  // Either '.' or ',' serves as the decimal point, but not both at once; inf, nan, the
  // out-of-range 1e999, trailing text and an empty value give the default.
  TIniFile ini(
      Put("[f]\r\na=1.5\r\nb=-0.25\r\nc=2,5\r\nd=1e3\r\ne=abc\r\nf=\r\ng=1.5x\r\nh=inf\r\ni=nan\r\n"
          "j=1e999\r\nk=1.000,5\r\n"));
  EXPECT_EQ(ini.ReadFloat("f", "a", 9), 1.5);
  EXPECT_EQ(ini.ReadFloat("f", "b", 9), -0.25);
  EXPECT_EQ(ini.ReadFloat("f", "c", 9), 2.5);
  EXPECT_EQ(ini.ReadFloat("f", "d", 9), 1000.0);
  for (const char* bad : {"e", "f", "g", "h", "i", "j", "k", "missing"}) {
    EXPECT_EQ(ini.ReadFloat("f", bad, 9), 9.0) << bad;
  }

  const std::string path = PathOf("w.ini");
  // The checks below show that 0.1 and 3 are written without padding digits, and every value must
  // still read back exactly equal.
  const double values[] = {0.1, 1.0 / 3.0, -1e-300, 12345678.9, 3.0, 0.0};
  {
    TIniFile out(path);
    for (size_t i = 0; i < std::size(values); ++i) {
      out.WriteFloat("w", "v" + std::to_string(i), values[i]);
    }
    EXPECT_EQ(out.ReadString("w", "v0", ""), "0.1");
    EXPECT_EQ(out.ReadString("w", "v4", ""), "3");
  }  // the destructor saves
  TIniFile in(path);
  for (size_t i = 0; i < std::size(values); ++i) {
    // Exact equality, not a tolerance: the written text must give the same double again.
    EXPECT_EQ(in.ReadFloat("w", "v" + std::to_string(i), 9), values[i]);
  }
}

TEST_F(TIniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  const std::string path = PathOf("new.qel");
  TIniFile ini(path);
  EXPECT_EQ(ini.FileName(), path);
  EXPECT_EQ(ini.ReadInteger("Header", "Version", 4), 4);
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_TRUE(ini.ReadSection("Header").empty());
  // With no changes and no file, UpdateFile succeeds without creating the file.
  EXPECT_TRUE(ini.UpdateFile());  // nothing to write yet
  EXPECT_FALSE(fs::exists(path));
  ini.WriteInteger("Header", "Version", 3);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Get(path), "[Header]\r\nVersion=3\r\n");
}

TEST_F(TIniFileTest, TextIsCp1252OnDiskAndUtf8Inside) {
  const std::string path = PathOf("enc.ini");
  {
    TIniFile ini(path);
    // Every character here fits CP1252, so the file is written in that encoding.
    ini.WriteString("Z\xC3\xA4hler", "caption", "Z\xC3\xA4hler \xE2\x82\xAC");
  }
  EXPECT_EQ(Get(path), "[Z\xE4hler]\r\ncaption=Z\xE4hler \x80\r\n");
  TIniFile back(path);
  EXPECT_EQ(back.ReadString("Z\xC3\xA4hler", "caption", ""), "Z\xC3\xA4hler \xE2\x82\xAC");

  // A file someone saved as UTF-8 reads as UTF-8 and is written back as CP1252.
  TIniFile utf8(Put("[a]\r\nc=Z\xC3\xA4hler\r\n", "utf8.ini"));
  EXPECT_EQ(utf8.ReadString("a", "c", ""), "Z\xC3\xA4hler");
  utf8.WriteString("a", "d", "1");
  ASSERT_TRUE(utf8.UpdateFile());
  EXPECT_EQ(Get(PathOf("utf8.ini")), "[a]\r\nc=Z\xE4hler\r\nd=1\r\n");
}

TEST_F(TIniFileTest, EraseSectionDeleteKeyAndClear) {
  // Section b holds y twice and appears a second time as [B]; the checks below depend on both.
  const std::string path =
      Put("[a]\r\nx=1\r\n[b]\r\ny=2\r\ny=3\r\nz=4\r\n[c]\r\nw=5\r\n[B]\r\nv=6\r\n");
  TIniFile ini(path);
  ini.DeleteKey("b", "Y");  // the shadowed duplicate must not surface
  EXPECT_FALSE(ini.ValueExists("b", "y"));
  EXPECT_EQ(ini.ReadString("b", "y", "-"), "-");
  // The keys left in both b groups, in file order.
  EXPECT_EQ(ini.ReadSection("b"), (TStrings{"z", "v"}));
  ASSERT_TRUE(ini.UpdateFile());
  // A fresh load of the saved file shows that both y lines are gone from disk, not just hidden.
  EXPECT_FALSE(TIniFile(path).ValueExists("b", "y"));
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));
  // Erasing a section takes its keys along, so nothing of it reads back.
  EXPECT_FALSE(ini.ValueExists("a", "x"));
  EXPECT_TRUE(ini.ReadSection("a").empty());
  ini.WriteString("a", "again", "1");  // a new section goes to the end
  EXPECT_EQ(ini.ReadSections(), (TStrings{"b", "c", "a"}));
  ini.EraseSection("b");  // both groups of it
  ASSERT_TRUE(ini.UpdateFile());
  // Both b headers went with their key lines, and the re-added a comes after c.
  EXPECT_EQ(Get(path), "[c]\r\nw=5\r\n[a]\r\nagain=1\r\n");

  // Clear empties the contents, so the next save replaces the whole file.
  ini.Clear();
  EXPECT_TRUE(ini.ReadSections().empty());
  ini.WriteString("only", "k", "v");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Get(path), "[only]\r\nk=v\r\n");
}

TEST_F(TIniFileTest, LineBreaksInWrittenTextCannotForgeLines) {
  const std::string path = PathOf("inject.ini");
  TIniFile ini(path);
  // The value holds CR LF and a section header; saved and loaded again, it must not add a section
  // or split into other keys.
  ini.WriteString("a", "k", "x\r\n[evil]\r\nk=y");
  const std::string inMemory = ini.ReadString("a", "k", "");
  ASSERT_TRUE(ini.UpdateFile());
  TIniFile back(path);
  EXPECT_EQ(back.ReadSections(), TStrings{"a"});
  // The loaded file must return exactly what the object returned before saving.
  EXPECT_EQ(back.ReadString("a", "k", ""), inMemory);
}

TEST_F(TIniFileTest, FailedUpdateReportsTheFileAndLeavesNothingBehind) {
  // A regular file named "plain" makes any path below it impossible to create.
  Put("not a folder", "plain");
  const std::string path = PathOf("plain") + "/c.ini";
  {
    TIniFile ini(path);
    ini.WriteString("a", "k", "v");
    EXPECT_FALSE(ini.UpdateFile());
    // The system's reason comes with the file's name.
    EXPECT_EQ(ini.LastError(), "nach " + path + " kann nicht geschrieben werden: Not a directory");
    // The failed save leaves the changes unsaved, so the destructor tries again.
    EXPECT_TRUE(ini.Dirty());
  }  // the destructor's retry fails quietly
  // Only "plain" is left: neither the failed save nor the retry left a temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(fDir), {}), 1);
  EXPECT_EQ(Get(PathOf("plain")), "not a folder");

  // A folder in place of the file fails alike.
  TIniFile folder(fDir.string());
  folder.WriteString("a", "k", "v");
  EXPECT_FALSE(folder.UpdateFile());
  // Only the start of the message is compared, leaving the system's reason open.
  EXPECT_EQ(
      folder.LastError().rfind("nach " + fDir.string() + " kann nicht geschrieben werden: ", 0),
      0u);
}

TEST_F(TIniFileTest, DuplicateSectionsReadAsOneAndWritesLandInTheirGroups) {
  // [s] appears again as [ S ] after [t]; reads merge both groups, and each write changes the key
  // in the group that holds its first line.
  const std::string path =
      Put("[s]\r\na=1\r\n; tail\r\n[t]\r\nb=2\r\n[ S ]\r\na=9\r\nc=3\r\n\r\n; end\r\n");
  TIniFile ini(path);
  ini.WriteString("s", "A", "15");  // the first group's key, grown
  ini.WriteString("S", "c", "4");   // a key only the second group has
  ini.WriteString("s", "d", "6");   // new keys go to the last group, before its trailer
  EXPECT_EQ(ini.ReadString("s", "a", ""), "15");
  EXPECT_EQ(ini.ReadString("s", "c", ""), "4");
  EXPECT_EQ(ini.ReadSection("s"), (TStrings{"a", "c", "d"}));
  ASSERT_TRUE(ini.UpdateFile());
  // Only the changed lines differ from the loaded text, and the shadowed a=9 in the second group
  // stays as it was.
  EXPECT_EQ(Get(path),
            "[s]\r\na=15\r\n; tail\r\n[t]\r\nb=2\r\n[ S ]\r\na=9\r\nc=4\r\nd=6\r\n\r\n; end\r\n");
}

TEST_F(TIniFileTest, ErasedSectionTakesItsWrittenKeysAlongAndComesBackAtTheEnd) {
  const std::string path = Put("[a]\r\nx=1\r\n[b]\r\ny=2\r\n");
  TIniFile ini(path);
  // A key new to the section and a rewritten one must both vanish when the section is erased.
  ini.WriteString("a", "w", "written");
  ini.WriteString("a", "x", "rewritten");
  ini.EraseSection("a");
  EXPECT_FALSE(ini.ValueExists("a", "w"));
  // The section comes back after b, spelled as this write spells it.
  ini.WriteString("A", "x", "2");
  EXPECT_EQ(ini.ReadString("a", "x", "-"), "2");
  EXPECT_EQ(ini.ReadString("a", "w", "-"), "-");
  EXPECT_EQ(ini.ReadSections(), (TStrings{"b", "A"}));
  // After a second erase, a write with lowercase "a" gives the saved header [a], so the name comes
  // from the latest re-creation.
  ini.EraseSection("a");
  ini.WriteString("a", "z", "3");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Get(path), "[b]\r\ny=2\r\n[a]\r\nz=3\r\n");
}

TEST_F(TIniFileTest, ManyKeysInOneSectionKeepTheReadingRules) {
  // Well past the size at which a section gets its own key index.
  std::string text = "[big]\r\n";
  // 100 keys k0 to k99, then a later K5 in the same group and k70 again in a second [BIG] group,
  // so the first-key rule is checked with the key index in use.
  for (int i = 0; i < 100; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  text += "K5=late\r\n[other]\r\n[BIG]\r\nk70=late\r\nk100=100\r\n";
  const std::string path = Put(text);
  TIniFile ini(path);
  // The first K5 line wins over K5=late, and k70 in the second group is shadowed; k100 exists only
  // there.
  EXPECT_EQ(ini.ReadInteger("big", "K5", -1), 5);
  EXPECT_EQ(ini.ReadInteger("big", "k70", -1), 70);
  EXPECT_EQ(ini.ReadInteger("big", "k100", -1), 100);
  // k0 to k99 plus k100; the duplicates add no names.
  EXPECT_EQ(ini.ReadSection("big").size(), 101u);
  ini.DeleteKey("big", "k5");  // both lines of it
  EXPECT_FALSE(ini.ValueExists("big", "k5"));
  // Written again after the delete, k5 counts as a new key and moves to the end of the list.
  ini.WriteString("big", "k5", "again");
  ini.WriteString("big", "k101", "new");
  EXPECT_EQ(ini.ReadString("big", "K5", ""), "again");
  EXPECT_EQ(ini.ReadString("big", "K101", ""), "new");
  const TStrings keys = ini.ReadSection("big");
  ASSERT_EQ(keys.size(), 102u);
  EXPECT_EQ(keys[4], "k4");
  EXPECT_EQ(keys[5], "k6");
  EXPECT_EQ((TStrings{keys.end() - 4, keys.end()}), (TStrings{"k99", "k100", "k5", "k101"}));
  ASSERT_TRUE(ini.UpdateFile());
  const std::string saved = Get(path);
  // Both old k5 lines are gone from disk, and the new keys follow the last group's last key.
  EXPECT_EQ(saved.find("k5=5"), std::string::npos);
  EXPECT_EQ(saved.find("K5=late"), std::string::npos);
  EXPECT_NE(saved.find("k70=late\r\nk100=100\r\nk5=again\r\nk101=new\r\n"), std::string::npos);
}

// Random writes, deletes and erases against a plain model of sections and keys, over a file
// made in memory and then over the same file as loaded, each round ending in the exact bytes
// saved. Values are long and rewritten often, so the text left behind by rewrites piles up
// and is reclaimed several times; written key names hold '=', and sections grow past the size
// at which they index their keys.
TEST_F(TIniFileTest, RandomEditsAgreeWithAModelAndSaveItExactly) {
  using TKeys = std::vector<std::pair<std::string, std::string>>;
  // The model keeps sections and keys in first-written order with their first spelling, as
  // ReadSections, ReadSection and the saved file show them.
  std::vector<std::pair<std::string, TKeys>> model;
  // Compares without case, the way INI names match.
  const auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  const auto findSection = [&](const std::string& name) {
    return std::find_if(model.begin(), model.end(), [&](auto& s) { return same(s.first, name); });
  };
  const auto findKey = [&](TKeys& keys, const std::string& key) {
    return std::find_if(keys.begin(), keys.end(), [&](auto& k) { return same(k.first, key); });
  };
  // A fixed seed makes every run perform the same edits.
  std::mt19937 random(11);
  const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  // Uppercases letters at random, so each name is written, read and deleted under mixed spellings.
  const auto spelled = [&](std::string name) {
    for (char& c : name) {
      if (pick(2) != 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
  };
  const std::string path = PathOf("model.ini");

  // The second round starts from the file the first one saved, so it edits loaded lines as well as
  // new ones.
  for (int round = 0; round < 2; ++round) {
    TIniFile ini(path);
    for (int step = 0; step < 4000; ++step) {
      // Five sections and 60 key numbers keep collisions frequent, so most writes rewrite keys
      // that already exist.
      const std::string section = spelled("sec" + std::to_string(pick(5)));
      // Keys with '=' only in the last round: reloaded, they would read as the part before it.
      const std::string key =
          spelled((round == 1 && pick(4) == 0 ? "a=b" : "key") + std::to_string(pick(60)));
      const int action = pick(100);
      auto found = findSection(section);
      // About 2% of steps erase a section, 8% delete a key and the rest write; a new section or
      // key goes to the end of the model, as it does in the file.
      if (action < 2) {
        ini.EraseSection(section);
        if (found != model.end()) model.erase(found);
      } else if (action < 10) {
        ini.DeleteKey(section, key);
        if (found != model.end()) {
          auto k = findKey(found->second, key);
          if (k != found->second.end()) found->second.erase(k);
        }
      } else {
        // Starting with 'v' and ending with 'e' keeps blanks and quotes off the value's edges,
        // where reading would strip them.
        const std::string value = "v" + std::string(pick(300), "x=y "[pick(4)]) + "e";
        ini.WriteString(section, key, value);
        // A section new to the model keeps the spelling of this write, the name the file will get.
        if (found == model.end()) found = model.insert(model.end(), {section, {}});
        auto k = findKey(found->second, key);
        if (k == found->second.end()) {
          found->second.emplace_back(key, value);
        } else {
          k->second = value;
        }
      }
      // Every 400 steps the whole model is checked against the object's reads.
      if (step % 400 != 399) continue;
      TStrings names;
      for (auto& [name, keys] : model) {
        names.push_back(name);
        TStrings keyNames;
        for (auto& [k, v] : keys) {
          keyNames.push_back(k);
          // Reading under a fresh random spelling checks that lookups ignore case.
          ASSERT_EQ(ini.ReadString(spelled(name), spelled(k), "-"), v) << name << "/" << k;
        }
        ASSERT_EQ(ini.ReadSection(name), keyNames) << name;
      }
      ASSERT_EQ(ini.ReadSections(), names);
    }
    // The saved file must equal the model exactly: each section once, keys in order, CR LF endings
    // and no other lines.
    ASSERT_TRUE(ini.UpdateFile());
    std::string expected;
    for (auto& [name, keys] : model) {
      expected += "[" + name + "]\r\n";
      for (auto& [k, v] : keys) expected += k + "=" + v + "\r\n";
    }
    ASSERT_EQ(Get(path), expected) << "round " << round;
  }
}

}  // namespace
}  // namespace qel
