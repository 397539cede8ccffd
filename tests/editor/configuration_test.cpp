/*
 * Checks the configuration reader and writer against files in a temporary folder.
 * DefaultConfiguration builds the starting values from a TConfigPlaces, ReadConfiguration lays a
 * file's valid values over them, and WriteConfiguration stores a configuration back, returning
 * whether the write succeeded. A parameterised suite runs missing, empty, non-text, unconvertible
 * and complete files through one read and checks the result. The remaining tests cover targets
 * that cannot be written, round trips, the reduced write when StoreConfiguration is off, keys
 * written by others, and fitting a stored window size to the screen. Every read starts from the
 * defaults, so a file changes only what it sets with a convertible value.
 */
#include "editor/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/langconsts.h"
#include "core/settings.h"
#include "platform/inifile.h"
#include "tempdir.h"

namespace qel {
namespace {

using test::TTempDir;

// Every location lies under the temporary folder. ProgramFolder ends in a slash, so SamplesFolder
// and MarkerFile are formed by plain appending.
TConfigPlaces Places(const TTempDir& dir) {
  TConfigPlaces p;
  p.ProgramFolder = dir.Path + "/prog/";
  p.ConfigFile = dir.File("qel.ini");
  p.DocumentsFolder = dir.Path + "/docs";
  p.SamplesFolder = p.ProgramFolder + "Samples";
  p.MarkerFile = p.ProgramFolder + "qel.d";
  return p;
}

// Lists the key names of one section in file order, so a test can check exactly which keys a write
// produced.
std::vector<std::string> Keys(const std::string& file, const std::string& section) {
  return TIniFile(file).ReadSection(section);
}

struct TReadCase {
  const char* Name;
  // Check receives the places as well, so expectations can compare folders derived from the
  // temporary path.
  const char* Text;  // nullptr: no file at all
  std::function<void(const TConfiguration&, const TConfigPlaces&)> Check;
};

class TConfigurationRead : public ::testing::TestWithParam<TReadCase> {};

TEST_P(TConfigurationRead, ReadsOverTheDefaults) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  // A null Text leaves the file absent, which is separate from the empty-file case.
  if (GetParam().Text) dir.Write("qel.ini", GetParam().Text);
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), cfg);
  GetParam().Check(cfg, places);
}

// The values DefaultConfiguration gives: the project and library folders default to
// DocumentsFolder, and the project library defaults to SamplesFolder.
void ExpectDefaults(const TConfiguration& cfg, const TConfigPlaces& places) {
  EXPECT_EQ(cfg.Width, 705);
  EXPECT_EQ(cfg.Height, 465);
  EXPECT_FALSE(cfg.Max);
  EXPECT_FALSE(cfg.UseNewWindows);
  EXPECT_FALSE(cfg.StoreConfiguration);
  EXPECT_TRUE(cfg.CreateBackupFiles);
  EXPECT_TRUE(cfg.PinMarks);
  EXPECT_TRUE(cfg.SnapGrid);
  EXPECT_FALSE(cfg.ColoredConnections);
  EXPECT_TRUE(cfg.ToolBar);
  EXPECT_TRUE(cfg.ToolBarCaptions);
  EXPECT_TRUE(cfg.StatusBar);
  EXPECT_EQ(cfg.BackgroundScheme, 0);
  EXPECT_FALSE(cfg.ClampColoring);
  EXPECT_EQ(cfg.ProjectPath, places.DocumentsFolder);
  EXPECT_EQ(cfg.LibraryPath, places.DocumentsFolder);
  EXPECT_EQ(cfg.ProjectLibraryPath, places.SamplesFolder);
  EXPECT_EQ(cfg.PortSwitch, 0);
  EXPECT_EQ(cfg.PrintFactor, 1.0);
  EXPECT_EQ(cfg.Editor, "notepad.exe");
  EXPECT_TRUE(cfg.RecentFiles.empty());
}

// The last argument names each instantiated test after its case. The print factor cases set the
// accepted range: 0.005 and 12 fall back to 1.0, while exactly 10 is kept, so the top bound is
// inclusive. Malformed values such as "yes", "off", "-" or an empty Height are rejected one by
// one, leaving their defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, TConfigurationRead,
    ::testing::Values(
        TReadCase{"Missing", nullptr, ExpectDefaults}, TReadCase{"Empty", "", ExpectDefaults},
        TReadCase{"Binary",
                  "\x7f"
                  "ELF\x01\x02\xff\xfe[cfg\x01=\x01\n\xff=\x80",
                  ExpectDefaults},
        TReadCase{"Unconvertible",
                  "[cfg]\nWidth=wide\nHeight=\nMax=yes\ncrbuf=off\nBkgCl=x\nWIO=-\n"
                  "PrFac=big\nTB=?\n",
                  ExpectDefaults},
        TReadCase{"Everything",
                  "[CFG]\nWidth=800\nheight=600\nMax=1\nnewwin=1\nStoCfg=1\ncrbuf=0\nPin=0\n"
                  "SnpGrd=0\nucc=1\nTB=0\nTBC=0\nSB=0\nBkgCl=2\nClCl=1\nProjectpath=/p\n"
                  "Librarypath=/l\nProjectlibrarypath=/pl\nIOD=1\nWIO=-1\nPrFac=2.5\n"
                  "Editor=\"/usr/bin/my editor\"\n[files]\nf0=A\nf1=B\nLMF=/m.qel\nlff=/last/\n",
                  [](const TConfiguration& c, const TConfigPlaces&) {
                    // Section and key names match regardless of case, since "[CFG]" and "height"
                    // are read. The Editor value loses its surrounding quotes, IOD=1 sets PortIO,
                    // and WIO gives PortSwitch.
                    EXPECT_EQ(c.Width, 800);
                    EXPECT_EQ(c.Height, 600);
                    EXPECT_TRUE(c.Max && c.UseNewWindows && c.StoreConfiguration);
                    EXPECT_FALSE(c.CreateBackupFiles || c.PinMarks || c.SnapGrid);
                    EXPECT_TRUE(c.ColoredConnections && c.ClampColoring && c.PortIO);
                    EXPECT_FALSE(c.ToolBar || c.ToolBarCaptions || c.StatusBar);
                    EXPECT_EQ(c.BackgroundScheme, 2);
                    EXPECT_EQ(c.ProjectPath, "/p");
                    EXPECT_EQ(c.LibraryPath, "/l");
                    EXPECT_EQ(c.ProjectLibraryPath, "/pl");
                    EXPECT_EQ(c.PortSwitch, -1);
                    EXPECT_EQ(c.PrintFactor, 2.5);
                    EXPECT_EQ(c.Editor, "/usr/bin/my editor");
                    EXPECT_EQ(c.RecentFiles, (std::vector<std::string>{"A", "B"}));
                    EXPECT_EQ(c.LastElementFile, "/m.qel");
                    EXPECT_EQ(c.LastFolder, "/last/");
                  }},
        TReadCase{"RecentFilesWithGaps", "[files]\nf3=D\nf1=B\n",
                  [](const TConfiguration& c, const TConfigPlaces&) {
                    // Recent files are ordered by their number, not by their order in the file,
                    // and the missing indices are closed up.
                    EXPECT_EQ(c.RecentFiles, (std::vector<std::string>{"B", "D"}));
                  }},
        TReadCase{
            "PrintFactorTooSmall", "[cfg]\nPrFac=0.005\n",
            [](const TConfiguration& c, const TConfigPlaces&) { EXPECT_EQ(c.PrintFactor, 1.0); }},
        TReadCase{
            "PrintFactorTooLarge", "[cfg]\nPrFac=12\n",
            [](const TConfiguration& c, const TConfigPlaces&) { EXPECT_EQ(c.PrintFactor, 1.0); }},
        TReadCase{
            "PrintFactorAtTheTop", "[cfg]\nPrFac=10\n",
            [](const TConfiguration& c, const TConfigPlaces&) { EXPECT_EQ(c.PrintFactor, 10.0); }},
        TReadCase{"EmptyEditor", "[cfg]\nEditor=\n",
                  [](const TConfiguration& c, const TConfigPlaces&) {
                    // An empty Editor value does not replace the default.
                    EXPECT_EQ(c.Editor, "notepad.exe");
                  }},
        TReadCase{"UnknownScheme", "[cfg]\nBkgCl=3\n",
                  [](const TConfiguration& c, const TConfigPlaces&) {
                    // A scheme outside the known ones is kept as read, not clamped; a later test
                    // shows it survives writes.
                    EXPECT_EQ(c.BackgroundScheme, 3);
                  }},
        TReadCase{"EmptyFolders", "[cfg]\nProjectpath=\nLibrarypath=\nProjectlibrarypath=\n",
                  [](const TConfiguration& c, const TConfigPlaces& p) {
                    // Read as empty; the first showing gives them their defaults.
                    EXPECT_EQ(c.ProjectPath, "");
                    // The parameter is const, so the folders are defaulted on a copy.
                    TConfiguration d = c;
                    DefaultEmptyFolders(d, p);
                    EXPECT_EQ(d.ProjectPath, p.DocumentsFolder);
                    EXPECT_EQ(d.LibraryPath, p.DocumentsFolder);
                    EXPECT_EQ(d.ProjectLibraryPath, p.SamplesFolder);
                  }}),
    [](const ::testing::TestParamInfo<TReadCase>& info) { return info.param.Name; });

// A directory at the configuration path reads as defaults. The write fails without removing or
// replacing the directory.
TEST(Configuration, AFolderAsTheFileReadsAsDefaultsAndIsNotWritten) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  std::filesystem::create_directories(places.ConfigFile);
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), cfg);
  ExpectDefaults(cfg, places);
  EXPECT_FALSE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, true));
  EXPECT_TRUE(std::filesystem::is_directory(places.ConfigFile));
}

TEST(Configuration, AReadOnlyFileIsReadAndAFailedWriteLeavesItAlone) {
  // Permission bits do not stop root, so the failed write could not be observed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  const std::string text = "[cfg]\r\nWidth=640\r\n";
  dir.Write("qel.ini", text, false);
  ::chmod(places.ConfigFile.c_str(), 0444);
  ::chmod(dir.Path.c_str(), 0555);  // no temporary file beside it either
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), cfg);
  // A file with CRLF line ends is still read.
  EXPECT_EQ(cfg.Width, 640);
  const TConfiguration before = cfg;
  // Neither the file nor its folder can be written, so the write fails. The file keeps its exact
  // bytes, CRLF included, and the configuration in memory is left as it was.
  EXPECT_FALSE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, true));
  ::chmod(dir.Path.c_str(), 0755);
  // The folder is made writable again first, because removing its entries needs write permission
  // on it.
  EXPECT_EQ(dir.Read("qel.ini"), text);
  EXPECT_EQ(cfg.Width, before.Width);
}

// A file nobody can write, whoever runs the test: the kernel's own version text.
TEST(Configuration, AnUnwritableSystemFileReadsAsDefaultsAndStaysAsItWas) {
  // The read goes through the normal path and finds no usable section, so the defaults stay; the
  // failed write must leave the text unchanged.
  const std::string file = "/proc/version";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  const std::string before = TTempDir::ReadPath(file);
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(file, TLangConsts(), cfg);
  ExpectDefaults(cfg, places);
  EXPECT_FALSE(WriteConfiguration(file, TLangConsts(), cfg, true));
  EXPECT_EQ(TTempDir::ReadPath(file), before);
}

// Round trip: every changed field must survive a write followed by a fresh read. The Editor path
// contains a space, so it is written quoted.
TEST(Configuration, FullWriteReadsBackAndQuotesTheEditor) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  TConfiguration cfg = DefaultConfiguration(places);
  cfg.Width = 777;
  cfg.Max = true;
  cfg.SnapGrid = false;
  cfg.BackgroundScheme = 1;
  cfg.PrintFactor = 0.75;
  cfg.Editor = "/opt/edit it";
  cfg.RecentFiles = {"/a.qel", "/b.qel"};
  cfg.LastElementFile = "/m.qel";
  cfg.LastFolder = "/f/";
  cfg.PortSwitch = -1;
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, true));
  EXPECT_NE(dir.Read("qel.ini").find("Editor=\"/opt/edit it\""), std::string::npos);
  EXPECT_NE(dir.Read("qel.ini").find("StoCfg=0"), std::string::npos);  // the writer's spelling
  EXPECT_NE(dir.Read("qel.ini").find("SnpGrd=0"), std::string::npos);
  EXPECT_NE(dir.Read("qel.ini").find("LMF=/m.qel"), std::string::npos);
  TConfiguration back = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), back);
  EXPECT_EQ(back.Width, 777);
  EXPECT_TRUE(back.Max);
  EXPECT_FALSE(back.SnapGrid);
  EXPECT_EQ(back.BackgroundScheme, 1);
  EXPECT_EQ(back.PrintFactor, 0.75);
  EXPECT_EQ(back.Editor, "/opt/edit it");
  EXPECT_EQ(back.RecentFiles, cfg.RecentFiles);
  EXPECT_EQ(back.LastElementFile, "/m.qel");
  EXPECT_EQ(back.LastFolder, "/f/");
  EXPECT_EQ(back.PortSwitch, -1);
}

// With StoreConfiguration off, the cfg section gets only these five keys, and the files section
// still gets the recent files and both last-used entries. Once ticked, the same call writes 18
// more cfg keys, 23 in total.
TEST(Configuration, WithoutStoreConfigurationOnlyTheAlwaysWrittenKeysAreWritten) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  TConfiguration cfg = DefaultConfiguration(places);
  cfg.RecentFiles = {"/a.qel"};
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, false));
  EXPECT_EQ(Keys(places.ConfigFile, "cfg"),
            (std::vector<std::string>{"AppVer", "FrmVer", "IOD", "WIO", "StoCfg"}));
  EXPECT_EQ(Keys(places.ConfigFile, "files"), (std::vector<std::string>{"f0", "LMF", "lff"}));
  // Ticked, the same write stores everything.
  cfg.StoreConfiguration = true;
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, false));
  EXPECT_EQ(Keys(places.ConfigFile, "cfg").size(), 5u + 18u);
}

// The fallback of -7 tells a missing key apart from a stored one. Scheme 3 outlasts both a full
// and a reduced write, and it is replaced only once the configuration's own scheme changes.
TEST(Configuration, AnUnknownSchemeStaysInTheFileThroughLaterWrites) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  dir.Write("qel.ini", "[cfg]\nBkgCl=3\n");
  TConfiguration cfg = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), cfg);
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, true));
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, false));
  EXPECT_EQ(TIniFile(places.ConfigFile).ReadInteger("cfg", "BkgCl", -7), 3);
  cfg.BackgroundScheme = 0;  // a scheme command was used
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), cfg, true));
  EXPECT_EQ(TIniFile(places.ConfigFile).ReadInteger("cfg", "BkgCl", -7), 0);
}

// Writes merge into the existing file instead of rewriting it. Window b's reduced write does not
// include Width, so a's 900 remains, while b's recent files replace a's. The unrelated Custom key
// and the [other] section survive both writes.
TEST(Configuration, TwoWindowsWritingInTurnKeepEachOthersKeys) {
  TTempDir dir;
  const TConfigPlaces places = Places(dir);
  dir.Write("qel.ini", "[cfg]\nCustom=kept\n[other]\nx=1\n");
  // Both windows read the file at their start.
  TConfiguration a = DefaultConfiguration(places), b = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), a);
  ReadConfiguration(places.ConfigFile, TLangConsts(), b);
  a.Width = 900;
  a.RecentFiles = {"/a.qel"};
  b.RecentFiles = {"/b.qel", "/c.qel"};
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), a, true));
  ASSERT_TRUE(WriteConfiguration(places.ConfigFile, TLangConsts(), b, false));
  TConfiguration now = DefaultConfiguration(places);
  ReadConfiguration(places.ConfigFile, TLangConsts(), now);
  EXPECT_EQ(now.Width, 900);                  // a's full write survives b's close
  EXPECT_EQ(now.RecentFiles, b.RecentFiles);  // the last to close wins the recent files
  const TIniFile ini(places.ConfigFile);
  EXPECT_EQ(ini.ReadString("cfg", "Custom", ""), "kept");
  EXPECT_EQ(ini.ReadString("other", "x", ""), "1");
}

// For each row, either dimension above what fits, or a negative width, resets both dimensions to
// the creation size 700x460. An 800x600 window fits the 1280x1024 screen and is kept.
TEST(Configuration, ATooLargeWindowTakesTheCreationSize) {
  struct TCase {
    int Width, Height, ExpectWidth, ExpectHeight;
  };
  for (const TCase& c : {TCase{5000, 400, 700, 460}, TCase{600, 5000, 700, 460},
                         TCase{800, 600, 800, 600}, TCase{-5, 600, 700, 460}}) {
    // A default-built configuration is enough, since only Width and Height are set and checked.
    TConfiguration cfg;
    cfg.Width = c.Width;
    cfg.Height = c.Height;
    FitClientSize(cfg, 1280, 1024, 10, 80, 700, 460);
    EXPECT_EQ(cfg.Width, c.ExpectWidth) << c.Width << "x" << c.Height;
    EXPECT_EQ(cfg.Height, c.ExpectHeight) << c.Width << "x" << c.Height;
  }
}

}  // namespace
}  // namespace qel
