/*
 * Builds a special element of a given kind, reading its settings through TKeys. Each setting comes
 * from the given ini section when a file is passed, and otherwise from the fixed default named at
 * the call, so a new element and a loaded one share one path.
 */
#include "elements/elementtable.h"

#include "core/devicelst.h"
#include "elements/anzeige.h"
#include "elements/pio.h"
#include "elements/ram.h"
#include "elements/random.h"
#include "elements/schieber.h"
#include "elements/sevensegments.h"
#include "platform/inifile.h"

namespace qel {

namespace {
// A stored setting, or the default when there is no file or no key.
struct TKeys {
  const TIniFile* Ini;
  // A reference: a TKeys must not outlive the section string it was built from.
  const std::string& Section;
  // Without a file the fallback is returned, so the same call gives a new element its defaults.
  int Int(const char* key, int fallback) const {
    return Ini ? Ini->ReadInteger(Section, key, fallback) : fallback;
  }
  bool Bool(const char* key, bool fallback) const {
    return Ini ? Ini->ReadBool(Section, key, fallback) : fallback;
  }
  std::string Text(const char* key) const { return Ini ? Ini->ReadString(Section, key, "") : ""; }
};
}  // namespace

TGeber* CreateSpecialElement(std::uint8_t kind, TControl* owner, TDeviceLst& k, int id,
                             const TIniFile* ini, const std::string& section) {
  TAppContext& ctx = k.Ctx;
  const TKeys keys{ini, section};
  switch (kind) {
    case dkSource:
      return new TGeber(owner, ctx, id, &k, keys.Int("Dig", 4), keys.Int("Val", 0));
    case dkMeter:
      return new TAnzeige(owner, ctx, id, &k, keys.Int("Dig", 4));
    case dkSevenSegments:
      return new TSevenSegments(owner, ctx, id, &k, keys.Bool("dec", false));
    case dkRam:
      // The RAM reads no "Dig" key; only the other kinds that take a width pass one.
      return new TRAM(owner, ctx, id, &k, keys.Text("dfile"), keys.Int("style", 0),
                      keys.Int("mem", 1));
    case dkShiftRegister:
      // A new shift register starts with 11 digits, where a source, meter or random element starts
      // with 4.
      return new TSchieber(owner, ctx, id, &k, keys.Int("Dig", 11), keys.Bool("addmem", false),
                           keys.Text("dfile"), keys.Int("style", 0), keys.Int("mem", 1));
    case dkRandom:
      return new TRandom(owner, ctx, id, &k, keys.Int("Dig", 4));
    case dkParInput:
      return new TPIOin(owner, ctx, id, &k, keys.Bool("clf", false));
    case dkParOutput:
      return new TPIOout(owner, ctx, id, &k, keys.Bool("clf", false));
    // Kinds without a class here give null; the caller must check before use.
    default:
      return nullptr;
  }
}

}  // namespace qel
