// The help pages: all four are there, every link and picture in them leads to a file of the help
// folder (nothing remote, no scripts), and every command of the window is described in
// Menu-Functions.html, so a new command without its help fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "editor/commands.h"

namespace {

namespace fs = std::filesystem;

const fs::path HelpDir = QEL_HELP_DIR;
const char* const Pages[] = {"Index.html", "Overview.html", "Tutorial.html", "Menu-Functions.html"};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The page's text as a reader sees it: tags dropped, entities decoded, white space folded.
std::string VisibleText(const std::string& html) {
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                  {"&lt;", "<"},
                                  {"&gt;", ">"},
                                  {"&nbsp;", " "},
                                  {"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, entity.size(), c);
  }
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Folded(std::string_view caption) {
  std::string s;
  for (char c : caption)
    if (c != '&') s += c;
  s = std::regex_replace(s, std::regex("\\s+"), " ");
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(HelpPages, EveryLinkAndPictureResolvesInsideTheHelpFolder) {
  const std::regex reference("(href|src)\\s*=\\s*\"([^\"]*)\"", std::regex::icase);
  for (const char* page : Pages) {
    SCOPED_TRACE(page);
    const std::string html = Read(HelpDir / page);
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    int links = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it) {
      const std::string target = (*it)[2];
      SCOPED_TRACE(target);
      EXPECT_EQ(target.find(':'), std::string::npos) << "only relative links";
      EXPECT_NE(target.front(), '/');
      const std::string file = target.substr(0, target.find('#'));
      if (file.empty()) continue;  // an anchor of the same page
      EXPECT_TRUE(fs::is_regular_file(HelpDir / file));
      EXPECT_EQ(
          fs::weakly_canonical(HelpDir / file).string().rfind(fs::canonical(HelpDir).string(), 0),
          0u);
      ++links;
    }
    EXPECT_GE(links, 4);  // every page links to the others
  }
}

TEST(HelpPages, MenuFunctionsDescribesEveryCommandAndMenuEntry) {
  const std::string text = VisibleText(Read(HelpDir / "Menu-Functions.html"));
  std::set<std::string> captions;
  for (const qel::TCommandDef& d : qel::CommandDefs()) captions.insert(Folded(d.Caption));
  auto entries = [&](const qel::TMenuDef& menu) {
    captions.insert(Folded(menu.Caption));
    for (const qel::TMenuEntry& e : menu.Entries)
      if (e.Name != "-") captions.insert(Folded(e.Caption));
  };
  for (const qel::TMenuDef& menu : qel::MainMenu()) entries(menu);
  for (const char* name :
       {"popInsert", "popChangeKind", "popMakro", "popClock", "popInClamps", "popOutClamps"})
    entries(qel::ContextMenu(name));
  captions.erase("");
  for (const std::string& caption : captions)
    EXPECT_NE(text.find(caption), std::string::npos) << caption;
}

}  // namespace
