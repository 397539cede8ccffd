#include "platform/nameindex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace qel {
namespace {

TEST(NameIndexTest, FoldsAsciiLettersOnly) {
  EXPECT_TRUE(FoldedEqual("Dev12", "dEV12"));
  EXPECT_FALSE(FoldedEqual("dev1", "dev12"));
  EXPECT_FALSE(FoldedEqual("\xC3\x84", "\xC3\xA4"));  // no case folding beyond ASCII
  EXPECT_FALSE(FoldedEqual("[", "{"));                // 0x5B and 0x7B differ by the case bit
  EXPECT_EQ(FoldedHash("General"), FoldedHash("gENERAL"));
  EXPECT_EQ(TrimBlanks(" \t a b\t "), "a b");
  EXPECT_EQ(TrimBlanks(" \t "), "");
}

// Random inserts and erases against a map: erasing shifts later entries of a probe run back,
// which must keep every remaining name reachable, also where runs wrap around the table's end.
TEST(NameIndexTest, FindsWhatRemainsAfterRandomInsertsAndErases) {
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back((i % 2 ? "Key" : "kEY") + std::to_string(i));
  auto nameOf = [&names](uint32_t id) { return std::string_view(names[id]); };
  TNameIndex index;
  std::map<uint32_t, bool> present;
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    const auto id = static_cast<uint32_t>(random() % names.size());
    const uint32_t hash = FoldedHash(names[id]);
    if (present[id]) {
      index.Erase(id, hash);
      present[id] = false;
    } else {
      index.Insert(id, hash);
      present[id] = true;
    }
    if (step % 997 != 0 && step != 19999) continue;
    uint32_t count = 0;
    for (uint32_t other = 0; other < names.size(); ++other) {
      std::string query = names[other];
      for (char& c : query) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const uint32_t found = index.Find(query, FoldedHash(query), nameOf);
      EXPECT_EQ(found, present[other] ? other : TNameIndex::kNone) << names[other];
      count += present[other] ? 1 : 0;
    }
    EXPECT_EQ(index.Count(), count);
  }
  index.Clear();
  EXPECT_EQ(index.Find(names[0], FoldedHash(names[0]), nameOf), TNameIndex::kNone);
}

}  // namespace
}  // namespace qel
