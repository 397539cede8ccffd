// Load, save, load: every sample, fuzz seed, fuzz finding and hostile file comes back with the same
// elements, connections and outputs, and saving the copy again gives the same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/makro.h"
#include "core/nor.h"
#include "files/loader.h"
#include "files/saver.h"
#include "session.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The circuit as text: each element's kind, id, place and the sources of its inputs (named by
// list position, so new ids do not matter twice), the external clamps and the outputs' word.
std::string Describe(TGUIDeviceLst& k) {
  std::map<const TClamp*, std::string> names;
  for (int j = 0; j < k.InputPanel->ClampCount(); ++j)
    names[k.InputPanel->Clamp(j)] = "x" + std::to_string(j);
  for (int i = 0; i < k.Count(); ++i) {
    TCustomDevice* d = k.Item(i);
    if (TNOR* g = d->AsGate()) names[g->Out] = "e" + std::to_string(i);
    if (TMAKRO* m = d->AsMakro())
      for (int c = 0; c < m->OutputPanel().ClampCount(); ++c)
        names[m->OutputPanel().Clamp(c)] = "e" + std::to_string(i) + "." + std::to_string(c);
  }
  const auto source = [&](const TClamp* c) {
    if (!c->Source) return std::string("-");
    const auto it = names.find(c->Source);
    return it == names.end() ? std::string("?") : it->second;
  };
  std::string text;
  for (int i = 0; i < k.Count(); ++i) {
    TCustomDevice* d = k.Item(i);
    text += std::to_string(d->Kind) + " id" + std::to_string(d->Id) + " @" +
            std::to_string(d->Left) + "," + std::to_string(d->Top);
    if (TNOR* g = d->AsGate()) text += " " + source(g->In0) + " " + source(g->In1);
    if (TMAKRO* m = d->AsMakro()) {
      text += " " + m->FileName + (m->WideLabels ? " wide" : "");
      for (int c = 0; c < m->InputPanel().ClampCount(); ++c)
        text += " " + source(m->InputPanel().Clamp(c));
    }
    text += "\n";
  }
  for (int j = 0; j < k.InputPanel->ClampCount(); ++j)
    text += "in " + k.InputPanel->Clamp(j)->Caption + "\n";
  for (int j = 0; j < k.OutputPanel->ClampCount(); ++j)
    text +=
        "out " + k.OutputPanel->Clamp(j)->Caption + " " + source(k.OutputPanel->Clamp(j)) + "\n";
  text += "y=" + std::to_string(k.OutputPanel->ReadValue()) + "\n";
  return text;
}

TEST(RoundTrip, EveryKnownFileReadsBackAsItWasSaved) {
  const fs::path fuzz = fs::path(QEL_FUZZ_CRASHES).parent_path();
  const fs::path folders[] = {fuzz.parent_path() / "samples", fuzz / "corpus", fuzz / "crashes",
                              fuzz.parent_path() / "tests" / "data" / "hostile"};
  int checked = 0;
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".qel") continue;
      SCOPED_TRACE(entry.path().string());
      TSession a;
      // A load that stopped is not saved over its file, but may be under another name.
      const TLoadResult loaded =
          LoadCircuit(a.Circuit(), MakeLoadInfo(entry.path().string(), false, false, true, false));
      if (loaded != TLoadResult::Read && loaded != TLoadResult::Stopped) continue;
      a.Circuit().Modified = false;
      const std::string once = a.Dir.File("once.qel");
      ASSERT_TRUE(SaveToFile(a.Circuit(), once, false));
      TSession b;
      ASSERT_EQ(LoadCircuit(b.Circuit(), MakeLoadInfo(once, false, false, true, false)),
                TLoadResult::Read);
      EXPECT_EQ(Describe(b.Circuit()), Describe(a.Circuit()));
      b.Circuit().Modified = false;
      ASSERT_TRUE(SaveToFile(b.Circuit(), b.Dir.File("twice.qel"), false));
      EXPECT_EQ(b.Dir.Read("twice.qel"), a.Dir.Read("once.qel"));
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);  // the folders were found
}

}  // namespace
}  // namespace qel::test
