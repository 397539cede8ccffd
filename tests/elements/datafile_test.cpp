// The data file: its text, the reader's handling of lines, where a file is looked for, and
// reading and writing through a shift register with the messages a person sees.

#include "elements/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/langconsts.h"
#include "core/msgs.h"
#include "schieber_support.h"

namespace qel::test {
namespace {

TEST(DataFile, WrittenTextHasTheHeaderAndOneWordPerLine) {
  const TWordList words = {0, 0x1F, 0xABCDEF, 0xFFFFFFFF};
  const std::string text = DataFileText(words, TLangConsts(), MainWindowMessages());
  EXPECT_EQ(text,
            "qel-datafile\r\nversion: 2.1.3.1 qel\r\ndata: 2.0\r\n\r\n"
            "0\r\n1F\r\nABCDEF\r\nFFFFFFFF\r\n");
  // The header is skipped, and a word with every bit set comes back too.
  EXPECT_EQ(ParseDataFile(text), (std::vector<std::uint32_t>{0, 0x1F, 0xABCDEF, 0xFFFFFFFF}));
}

TEST(DataFile, ReaderTakesHexadecimalLinesOnly) {
  struct {
    const char* Text;
    std::vector<std::uint32_t> Words;
  } cases[] = {
      {"A\r\n\r\nzz\r\n1F\r\n", {10, 31}},
      {"A\n\nzz\n1F", {10, 31}},                     // LF lines, no final line end
      {"ff\n0000000001\n", {255, 1}},                // lower case, leading zeros
      {"-1\n 1F\n0x10\n$10\n123456789\n1 2\n", {}},  // signs, blanks, prefixes, nine digits
      {"7 \r\n7\t\n 7\n\t7\n8\n", {8}},              // a blank after the word counts too
      {"A\r\r1F\rzz\r2", {10, 31, 2}},               // lone CR line ends
      {"A\r\n\r1F\n\r\n2\r", {10, 31, 2}},           // all three mixed
      {"\xEF\xBB\xBF"
       "7\r\n",
       {7}},  // a byte order mark is no part of a line
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDataFile(c.Text), c.Words) << c.Text;
}

class DataFileSearch : public ::testing::Test {
 protected:
  TTempDir Dir;
  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(Dir.File(name));
    return Dir.File(name) + "/";
  }
};

TEST_F(DataFileSearch, FoldersAreTriedInOrder) {
  const std::string circuit = Folder("circuit");
  const std::string project = Folder("project");
  const std::string library = Folder("library");
  const std::vector<std::string> folders = {circuit, "", project, library};
  Dir.Write("project/words.txt", "1\n");
  Dir.Write("library/words.txt", "2\n");
  bool searched = false;
  // A folder that does not exist (the drive of another system) reduces the name to its file.
  EXPECT_EQ(LocateDataFile("D:\\data\\words.txt", folders, searched), project + "words.txt");
  EXPECT_TRUE(searched);
  Dir.Write("circuit/WORDS.TXT", "3\n");
  EXPECT_EQ(LocateDataFile("words.txt", folders, searched), circuit + "WORDS.TXT");
  // An existing name with a folder is used as it is.
  EXPECT_EQ(LocateDataFile(library + "words.txt", folders, searched), library + "words.txt");
  EXPECT_FALSE(searched);
  EXPECT_EQ(LocateDataFile("other.txt", folders, searched), "");
  EXPECT_EQ(LocateDataFile("", folders, searched), "");
}

TEST(DataFile, FoldersComeFromTheCircuitTheOptionsAndTheProgram) {
  TSettings settings;
  settings.ProjectPath = "/p";
  settings.LibraryPath = "/l";
  settings.ProjectLibraryPath = "/pl";
  EXPECT_EQ(DataFileFolders("/c/top.qel", settings, "/prog/"),
            (std::vector<std::string>{"/c/", "/p", "/l", "/pl", "/prog/"}));
}

TEST(DataFile, ReadingReportsTheSystemError) {
  TTempDir dir;
  std::string text = "kept";
  EXPECT_EQ(ReadDataFileText(dir.File("missing.txt"), text), ENOENT);
  EXPECT_EQ(ReadDataFileText(dir.Path, text), EISDIR);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(ReadDataFileText(dir.Write("w.txt", "1\n"), text), 0);
  EXPECT_EQ(text, "1\r\n");
}

class DataFileElement : public ::testing::Test, public TMemoryFixture {};

TEST_F(DataFileElement, AFileFoundBySearchCountsAsModified) {
  S.Circuit().WindowFileName = S.Dir.File("top.qel");
  S.Dir.Write("words.txt", "qel-datafile\nA\n\nzz\n1F\n");
  TSchieber* r = Register(8, 1, false, "elsewhere/words.txt");
  EXPECT_EQ(List(r), (std::vector<std::uint32_t>{10, 31}));
  EXPECT_EQ(r->DataFileName, S.Dir.File("words.txt"));
  EXPECT_TRUE(r->DataModified);
  EXPECT_TRUE(r->AdditionalMemoryOn());
  EXPECT_EQ(r->ViewPosition(), r->ViewMin());
  EXPECT_EQ(r->ViewMin(), 0);  // depth 1: the range is 0..1
  EXPECT_EQ(r->ViewMax(), 1);
  EXPECT_TRUE(S.Host.Messages.empty());
}

TEST_F(DataFileElement, MissingAndEmptyFiles) {
  TSchieber* r = Register(8, 2, false, "nowhere.txt");
  EXPECT_TRUE(r->Words.empty());
  EXPECT_TRUE(S.Host.Messages.empty());  // not found anywhere: not reported
  EXPECT_EQ(r->DataFileName, "nowhere.txt");

  const std::string empty = S.Dir.Write("empty.txt", "qel-datafile\nversion: x\n\n");
  EXPECT_FALSE(r->ReadDataFile(empty));
  ASSERT_EQ(S.Host.Messages.size(), 1u);
  EXPECT_EQ(S.Host.Messages[0].Text, "No data found in: " + empty);
}

TEST_F(DataFileElement, UnreadableFileShowsTheErrorNumber) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string file = S.Dir.Write("locked.txt", "1\n");
  ::chmod(file.c_str(), 0);
  TSchieber* r = Register(8, 2);
  S.Ctx.Loading = true;
  S.Circuit().Modified = false;
  EXPECT_FALSE(r->ReadDataFile(file));
  S.Ctx.Loading = false;
  ASSERT_EQ(S.Host.Messages.size(), 1u);
  EXPECT_EQ(S.Host.Messages[0].Type, TMsgDlgType::Error);
  EXPECT_EQ(S.Host.Messages[0].Text, "\r\nError #13 while opening " + file);
  EXPECT_TRUE(S.Circuit().Modified);
}

TEST_F(DataFileElement, WriteFailureIsReportedAndKeepsTheOldName) {
  TSchieber* r = Register(8, 2);
  r->Words = {1};
  const std::string bad = S.Dir.File("no/such/folder/w.txt");
  EXPECT_FALSE(r->WriteDataFile(bad));
  ASSERT_EQ(S.Host.Messages.size(), 1u);
  EXPECT_EQ(S.Host.Messages[0].Text, "\r\nError while opening " + bad);
  EXPECT_EQ(r->DataFileName, "");

  const std::string good = S.Dir.File("w.txt");
  r->DataModified = true;
  EXPECT_TRUE(r->WriteDataFile(good));
  EXPECT_FALSE(r->DataModified);
  EXPECT_EQ(r->DataFileName, good);
  TSchieber* again = Register(8, 2, false, good);
  EXPECT_EQ(List(again), (std::vector<std::uint32_t>{1}));
}

}  // namespace
}  // namespace qel::test
