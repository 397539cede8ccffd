/*
 * Supplies the language constants: a 48-entry default table indexed by constant number, and the
 * TLangConsts members filled from such a table through the kFields map from number to member
 * pointer. Apply overwrites a member only with an entry that is present and non-empty. Members
 * that end up in file or folder names also require the text to pass IsSafeFileNamePart. Otherwise
 * a member keeps its earlier value. KindName and DeviceKindName turn an element kind number into a
 * display name: kinds 0 to 4 come from the messages, and kinds 6 to 14 come from the constants.
 */
#include "core/langconsts.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace qel {

namespace {

// Index = constant number; empty where the number carries no constant.
constexpr std::string_view kDefaults[] = {
    "",            // 0
    "/log",        // 1
    "",            // 2
    "2.0",         // 3
    "qel",         // 4
    "",            // 5
    "",            // 6
    "",            // 7
    "",            // 8
    "",            // 9
    "",            // 10
    "reset",       // 11
    ":",           // 12
    ":",           // 13
    "",            // 14
    "",            // 15
    "",            // 16
    "",            // 17
    "",            // 18
    "",            // 19
    "",            // 20
    "",            // 21
    "",            // 22
    "Samples",     // 23
    "newqel",      // 24
    "qel",         // 25
    "not",         // 26
    "dev",         // 27
    "in",          // 28
    "out",         // 29
    "general",     // 30
    "files",       // 31
    "cfg",         // 32
    "files",       // 33
    "-",           // 34
    "qcl",         // 35
    "qrd",         // 36
    "Label",       // 37
    "Source",      // 38
    "Random",      // 39
    "Meter",       // 40
    "7S.",         // 41
    "RAM 256x8",   // 42
    "Shift-Reg.",  // 43
    "Display",     // 44
    "Clamp",       // 45
    "par. Inp.",   // 46
    "par. Outp.",  // 47
};
// Adding a constant means growing the table and this count together, so that each index still
// matches its numbered comment.
static_assert(std::size(kDefaults) == 48, "constants are numbered 0 to 47");

// Pairs a constant number with the TLangConsts member that receives it, through a pointer to
// member.
struct TField {
  int Number;
  std::string TLangConsts::*Member;
  // The value ends up in a file or folder name beside the executable or a circuit.
  bool fFileNamePart;
};

constexpr TField kFields[] = {
    {1, &TLangConsts::LogSwitch, false},
    {3, &TLangConsts::FormatVersion, false},
    {4, &TLangConsts::Product, true},
    {11, &TLangConsts::ResetClampName, false},
    {12, &TLangConsts::InfoSeparator1, false},
    {13, &TLangConsts::InfoSeparator2, false},
    {23, &TLangConsts::SamplesFolder, true},
    {24, &TLangConsts::NewFileName, true},
    {25, &TLangConsts::FileExtension, true},
    {26, &TLangConsts::NotWord, false},
    {27, &TLangConsts::DevicePrefix, false},
    {28, &TLangConsts::InputSection, false},
    {29, &TLangConsts::OutputSection, false},
    {30, &TLangConsts::GeneralSection, false},
    {31, &TLangConsts::FilesSection, false},
    {32, &TLangConsts::ConfigSection, false},
    {33, &TLangConsts::ConfigFilesSection, false},
    {34, &TLangConsts::CaptionSeparator, false},
    {35, &TLangConsts::ClipboardExtension, true},
    {36, &TLangConsts::UndoExtension, true},
    {37, &TLangConsts::LabelSuffix, false},
    {38, &TLangConsts::KindSource, false},
    {39, &TLangConsts::KindRandom, false},
    {40, &TLangConsts::KindMeter, false},
    {41, &TLangConsts::KindSevenSegments, false},
    {42, &TLangConsts::KindRam, false},
    {43, &TLangConsts::KindShiftRegister, false},
    {44, &TLangConsts::KindDisplay, false},
    {45, &TLangConsts::KindClamp, false},
    {46, &TLangConsts::KindParInput, false},
    {47, &TLangConsts::KindParOutput, false},
};

// A language file is outside data: a product word such as "../x" would move the
// configuration, clipboard and undo files out of their folder.
bool IsSafeFileNamePart(const std::string& text) {
  // Empty text never gets here, because Apply skips it first.
  if (text == "." || text == "..") return false;
  for (char c : text) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> DefaultLanguageConstants() {
  // Copies the defaults into a new vector of strings, one per constant number.
  return std::vector<std::string>(std::begin(kDefaults), std::end(kDefaults));
}

// Each member in kFields takes its default here, since each mapped default is non-empty and the
// file-name ones pass the check.
TLangConsts::TLangConsts() { Apply(DefaultLanguageConstants()); }

void TLangConsts::Apply(const std::vector<std::string>& table) {
  for (const TField& field : kFields) {
    // A shorter table, say of 30 entries, leaves the members numbered 30 to 47 as they were.
    if (static_cast<std::size_t>(field.Number) >= table.size()) continue;
    const std::string& text = table[static_cast<std::size_t>(field.Number)];
    if (text.empty()) continue;
    if (field.fFileNamePart && !IsSafeFileNamePart(text)) continue;
    // The text is assigned through the member pointer, so one loop serves every field.
    this->*field.Member = text;
  }
}

std::string TLangConsts::KindName(int kind) const {
  // Kind 5, and any number outside 6 to 14, gives an empty name.
  switch (kind) {
    case 6:
      return KindSource;
    case 7:
      return KindMeter;
    case 8:
      return KindSevenSegments;
    case 9:
      return KindRam;
    case 10:
      return KindShiftRegister;
    case 11:
      return KindRandom;
    case 12:
      return KindClamp;
    case 13:
      return KindParInput;
    case 14:
      return KindParOutput;
    default:
      return {};
  }
}

std::string DeviceKindName(int kind, const TMsgs& msgs, const TLangConsts& consts) {
  // Kinds 0 to 4 map to messages 89 to 93. Every other kind goes to the constants' KindName.
  if (kind >= 0 && kind <= 4) return msgs.Get(89 + kind);
  return consts.KindName(kind);
}

}  // namespace qel
