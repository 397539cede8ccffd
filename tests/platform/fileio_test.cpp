/*
 * Tests ReadWholeFile and WriteFileAtomic on real files in a temporary folder of their own: exact
 * byte reads, refusals for missing paths and folders, replacing a file while keeping its
 * permissions, writing through a symbolic link, and failing without leaving stray files. SetUp
 * makes a fresh folder for each test and TearDown removes it. FileCount shows whether a write left
 * a temporary file behind.
 */
#include "platform/fileio.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace qel {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name give each test in each running process its own folder, so
    // parallel runs do not share files.
    fDir = fs::temp_directory_path() /
           ("qel_fileio_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears whatever an earlier process with the same id left behind.
    fs::remove_all(fDir);
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }

  std::string PathOf(const std::string& name) const { return (fDir / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF and NUL bytes as given, and the temporary stream is closed at the
    // end of the statement, before the test reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, &error)) << error;
    return bytes;
  }
  size_t FileCount() const {
    // Counts every entry in the test folder, so a temporary file left by WriteFileAtomic would
    // raise the count above the expected one.
    return static_cast<size_t>(std::distance(fs::directory_iterator(fDir), {}));
  }

  fs::path fDir;
};

TEST_F(FileIoTest, ReadsExactBytesAndRefusesMissingFilesAndFolders) {
  // Holds a NUL, a CR LF pair and a high byte, so any text-mode conversion or C-string handling
  // would change the length or the content.
  const std::string bytes("a\0\r\n\xE4z", 6);
  Put(PathOf("f"), bytes);
  EXPECT_EQ(Get(PathOf("f")), bytes);

  std::string got = "stale", error;
  EXPECT_FALSE(ReadWholeFile(PathOf("missing"), got, &error));
  EXPECT_FALSE(error.empty());
  // A failed read leaves the output empty instead of keeping its earlier contents.
  EXPECT_TRUE(got.empty());
  error.clear();
  EXPECT_FALSE(ReadWholeFile(fDir.string(), got, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FileIoTest, CreatesAndReplacesKeepingPermissions) {
  const std::string path = PathOf("c.qel");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, "first", &error)) << error;
  EXPECT_EQ(Get(path), "first");

  // A mode unlike the usual default shows whether the replacement kept the old file's mode or
  // created a fresh one.
  fs::permissions(path, fs::perms(0640));
  ASSERT_TRUE(WriteFileAtomic(path, "second, longer", &error)) << error;
  EXPECT_EQ(Get(path), "second, longer");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FileIoTest, FollowsSymbolicLinks) {
  const std::string real = PathOf("real.ini"), link = PathOf("link.ini");
  Put(real, "old");
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(link, "new", &error)) << error;
  // The link itself stays a link, and the new bytes land in its target.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Get(real), "new");
}

TEST_F(FileIoTest, FailsWhenTheFolderCannotHoldTheFile) {
  Put(PathOf("plain"), "x");
  std::string error;
  // A regular file cannot act as a folder, and neither can a folder that does not exist.
  EXPECT_FALSE(WriteFileAtomic(PathOf("plain") + "/a.ini", "data", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomic(PathOf("nofolder") + "/a.ini", "data", &error));
  EXPECT_FALSE(WriteFileAtomic(fDir.string(), "data", &error));  // a folder is no file
  // Only the "plain" file remains, so none of the failed attempts left a temporary file.
  EXPECT_EQ(FileCount(), 1u);
}

// A write that fails halfway (here: the file size limit, which fails even for root) must leave
// the old file as it was and no temporary file behind.
TEST_F(FileIoTest, FailedWriteLeavesOldFileAndNoTemporary) {
  const std::string path = PathOf("keep.qel");
  Put(path, "precious");

  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with the signal
  // ignored, the write fails with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // 4096 bytes is far below the 100000 bytes written, so the write fails partway through.
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  const bool written = WriteFileAtomic(path, std::string(100000, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Get(path), "precious");
  EXPECT_EQ(FileCount(), 1u);
}

}  // namespace
}  // namespace qel
