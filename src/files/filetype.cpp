/*
 * Builds the MIME package XML and the desktop entry as strings, and RegisterFileType writes them
 * under the user's data folder. Values placed in the XML pass through XmlEscaped, and the Exec
 * path passes through DesktopExecWord. Both texts take the product name and the extension from the
 * context's constants, so the MIME type is "application/x-" followed by the product.
 */
#include "files/filetype.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/appcontext.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace qel {

namespace {

// Escapes the four characters that could end a double-quoted attribute or element text. An
// apostrophe is left as it is, because every attribute here is double-quoted.
std::string XmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string MimeType(const TAppContext& ctx) { return "application/x-" + ctx.Consts.Product; }

}  // namespace

std::string UserDataFolder() {
  std::string base;
  // XDG_DATA_HOME is used only when it is set, non-empty and absolute. A relative value falls back
  // to HOME, as if it were unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return "";
  }
  // base is never empty at this point, so back() is valid.
  if (base.back() != '/') base += '/';
  return base;
}

std::string MimePackageText(const TAppContext& ctx) {
  const std::string ext = ctx.Consts.FileExtension;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         XmlEscaped(MimeType(ctx)) +
         "\">\n"
         "    <comment>" +
         XmlEscaped(ctx.Consts.Product) +
         "-Circuit-Definition-File</comment>\n"
         "    <sub-class-of type=\"text/plain\"/>\n"
         "    <glob pattern=\"*." +
         XmlEscaped(ext) +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopExecWord(const std::string& path) {
  // Inside double quotes the characters " ` $ and \ are escaped with a backslash; a percent
  // sign is doubled in any case. Then the string value itself escapes its backslashes again.
  std::string quoted = "\"";
  for (char c : path) {
    // Example: the path /a$b%c becomes "/a\$b%%c" here, and the second pass makes it "/a\\$b%%c".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

std::string DesktopEntryText(const TAppContext& ctx, const std::string& executable) {
  const std::string product = ctx.Consts.Product;
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" +
      product +
      "\n"
      "Comment=" +
      product +
      "-Circuit-Definition-File\n"
      "Exec=" +
      DesktopExecWord(executable) +
      " %f\n"
      "MimeType=" +
      MimeType(ctx) +
      ";\n"
      "Terminal=false\n"
      "Categories=Education;Electronics;\n";
  // The Icon line is added only when a .png named after the product lies in the executable's
  // folder.
  const std::string icon = ExtractFilePath(executable) + product + ".png";
  if (IsRegularFile(icon)) text += "Icon=" + icon + "\n";
  return text;
}

bool RegisterFileType(const TAppContext& ctx, const std::string& executable, bool runUpdaters) {
  const std::string base = UserDataFolder();
  if (base.empty()) return false;
  const std::string product = ctx.Consts.Product;
  const std::string mimeFolder = base + "mime/";
  const std::string mimeFile = mimeFolder + "packages/" + product + ".xml";
  // The MIME file alone decides. When it exists, nothing is written, even if the desktop entry is
  // missing.
  if (std::filesystem::exists(mimeFile)) return false;
  std::error_code ec;
  // Errors land in ec and are not checked; the writes below report failure instead.
  std::filesystem::create_directories(mimeFolder + "packages", ec);
  std::filesystem::create_directories(base + "applications", ec);
  const std::string desktopFile = base + "applications/" + product + ".desktop";
  // The desktop entry first: the MIME file is the mark of a finished registration.
  if (!std::filesystem::exists(desktopFile) &&
      !WriteFileAtomic(desktopFile, DesktopEntryText(ctx, executable), nullptr))
    return false;
  // When this write fails, the desktop entry stays. The next call finds it, skips it and tries the
  // MIME file again.
  if (!WriteFileAtomic(mimeFile, MimePackageText(ctx), nullptr)) return false;
  if (runUpdaters) {
    // The MIME folder is passed without its trailing slash.
    StartDetached({"update-mime-database", mimeFolder.substr(0, mimeFolder.size() - 1)});
    StartDetached({"update-desktop-database", base + "applications"});
  }
  return true;
}

}  // namespace qel
