#include "files/makroload.h"

#include <algorithm>
#include <filesystem>

#include "core/appcontext.h"
#include "core/clamp.h"
#include "core/clamppanel.h"
#include "core/engine.h"
#include "core/makro.h"
#include "core/showndevicelst.h"
#include "files/loader.h"
#include "platform/fileio.h"
#include "platform/paths.h"

namespace qel {

namespace {

constexpr TColor MakroBorderLoaded = 0xD6C2C2;
// Nesting deeper than this is refused: every level costs a load on the stack, and no real
// circuit comes near it.
constexpr std::size_t MaxNesting = 200;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The full path of the circuit file shown in the window, "" when it has none.
std::string ShownPath(const TAppContext& ctx) {
  const TShownDeviceLst* shown = AsShown(ctx.Shown);
  return shown ? shown->WindowFileName : "";
}

bool HasFolderPart(const std::string& name) {
  return name.find_first_of("/\\") != std::string::npos;
}

// Something, file or not, is at `path` (a device or a pipe is reported for what it is).
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// A relative name in a circuit written on Windows has backslashes.
std::string WithSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

void ErrorBox(TAppContext& ctx, int msg, const std::string& name) {
  ctx.Host.MessageBox(TMsgDlgType::Error, "\r\n" + ctx.Msgs.Get(msg) + name, mbOK);
}

}  // namespace

std::string FindMakroFile(const TDeviceLst& k, const std::string& fileName,
                          const std::string& alsoIn) {
  if (fileName.empty()) return "";
  const TAppContext& ctx = k.Ctx;
  const std::string shown = ShownPath(ctx);
  if (fileName.front() == '/') {
    if (Exists(fileName)) return fileName;
  } else if (HasFolderPart(fileName)) {
    // Relative to the circuit that names it, never to the current folder, which depends on
    // where the program was started.
    const std::string base = !alsoIn.empty() ? alsoIn : ExtractFilePath(shown);
    if (!base.empty()) {
      const std::string candidate =
          (base.back() == '/' ? base : base + "/") + WithSlashes(fileName);
      if (Exists(candidate)) return candidate;
    }
  }
  const std::string name = ExtractFileName(fileName);
  const TSettings& s = ctx.Settings;
  // An empty folder setting is skipped: it does not stand for the root folder.
  const std::string folders[] = {
      shown.empty() ? std::string() : ExtractFilePath(shown),
      s.ProjectPath,
      s.LibraryPath,
      s.ProjectLibraryPath,
      ProgramFolder(),
      alsoIn,
  };
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string found = FindFileIgnoringCase(folder, name);
    if (!found.empty()) return found;
  }
  return "";
}

TMAKRO* CreateMakro(TControl* owner, TDeviceLst& k, int id, const std::string& fileName) {
  TAppContext& ctx = k.Ctx;
  if (fileName.empty()) {
    ctx.Host.SetStatusField(0, ctx.Msgs.Get(106));
    return nullptr;
  }
  const std::string shown = ShownPath(ctx);
  if (Lower(fileName) == Lower(k.FileName) || Lower(fileName) == Lower(shown)) {
    ErrorBox(ctx, 107, ExtractFileName(fileName));
    return nullptr;
  }
  // The circuit being read names the file; a relative path starts from its folder, and a
  // bare name is looked for beside it too, after the usual folders.
  const std::string containing =
      ctx.FilesBeingLoaded.empty() ? std::string() : ExtractFilePath(ctx.FilesBeingLoaded.back());
  const std::string found = FindMakroFile(k, fileName, containing);
  // A file not found keeps its name as written, so saving the circuit does not lose it.
  const std::string file = found.empty() ? fileName : found;
  // A file already being read further out would contain itself, whatever spelling of its path
  // led here; without this the load would recurse until the stack runs out.
  const std::string canonical = CanonicalPath(file);
  if (std::find(ctx.FilesBeingLoaded.begin(), ctx.FilesBeingLoaded.end(), canonical) !=
      ctx.FilesBeingLoaded.end()) {
    ErrorBox(ctx, 107, ExtractFileName(file));
    return nullptr;
  }
  if (ctx.FilesBeingLoaded.size() >= MaxNesting) {
    ctx.Host.MessageBox(
        TMsgDlgType::Error,
        "\r\nElement nesting deeper than " + std::to_string(MaxNesting) + " levels: " + file, mbOK);
    return nullptr;
  }

  auto* m = new TMAKRO(owner, ctx, id, file, &k);
  TLoadResult result = TLoadResult::Missing;
  if (found.empty()) {
    // Not found anywhere: the loader would look for a relative name in the current folder.
    ErrorBox(ctx, 94, file + " not found.");
  } else {
    result = LoadCircuit(*m->Inner, MakeLoadInfo(file, false, true, false, false));
  }
  if (result == TLoadResult::Stopped) {
    // Something inside could not be created: the load that wanted this element stops too.
    delete m;
    return nullptr;
  }
  if (result == TLoadResult::Read) {
    // The reset pulse: inputs named "reset" see one HIGH phase, stored without notifications.
    TClampPanel& in = *m->Inner->InputPanel;
    const std::string reset = Lower(ctx.Consts.ResetClampName);
    for (TLevel level : {HIGH, LOW}) {
      for (int i = 0; i < in.ClampCount(); ++i)
        if (Lower(in.Clamp(i)->Caption) == reset) in.Clamp(i)->Value = level;
      ctx.StructureChanged();  // levels stored behind the engine's back
      Recalculate(*m->Inner);
    }
  }
  if (k.Shown) {
    m->BorderColor = result == TLoadResult::Read ? MakroBorderLoaded : clRed;
    m->Color = clWhite;
    m->LayOutClamps();
    m->RenewCaption();
    m->Visible = true;
  } else {
    m->RenewCaption();
  }
  return m;
}

bool ContainsElementFile(const TDeviceLst& k, const std::string& fileName) {
  const std::string wanted = Lower(fileName);
  for (TCustomDevice* d : k.Items()) {
    TMAKRO* m = d->AsMakro();
    if (!m) continue;
    if (Lower(m->Inner->FileName) == wanted || ContainsElementFile(*m->Inner, fileName))
      return true;
  }
  return false;
}

}  // namespace qel
