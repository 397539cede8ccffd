#pragma once

#include <string>
#include <vector>

#include "core/msgs.h"

namespace qel {

// The 48 built-in language constants, numbered 0..47 (empty where a number carries no
// constant). A language file may replace any of them; this is the table it starts from.
std::vector<std::string> DefaultLanguageConstants();

// The words other layers use as names: the product word, file extensions, the section
// names of circuit and configuration files, and the kind names of the special elements.
// Starts with the built-in defaults; Apply overlays a language's constant table.
struct TLangConsts {
  TLangConsts();

  // Copies every non-empty entry of the table into the constant of that number; empty or
  // missing entries keep the current value. Constants that become parts of file or folder
  // names ignore values that would leave the intended folder (path separators, "..").
  void Apply(const std::vector<std::string>& table);

  // Name of special element kinds 6..14, empty for every other kind.
  std::string KindName(int kind) const;

  std::string LogSwitch;           // 1
  std::string FormatVersion;       // 3
  std::string Product;             // 4
  std::string ResetClampName;      // 11
  std::string InfoSeparator1;      // 12
  std::string InfoSeparator2;      // 13
  std::string SamplesFolder;       // 23
  std::string NewFileName;         // 24
  std::string FileExtension;       // 25
  std::string NotWord;             // 26
  std::string DevicePrefix;        // 27
  std::string InputSection;        // 28
  std::string OutputSection;       // 29
  std::string GeneralSection;      // 30
  std::string FilesSection;        // 31
  std::string ConfigSection;       // 32
  std::string ConfigFilesSection;  // 33
  std::string CaptionSeparator;    // 34
  std::string ClipboardExtension;  // 35
  std::string UndoExtension;       // 36
  std::string LabelSuffix;         // 37
  std::string KindSource;          // 38
  std::string KindRandom;          // 39
  std::string KindMeter;           // 40
  std::string KindSevenSegments;   // 41
  std::string KindRam;             // 42
  std::string KindShiftRegister;   // 43
  std::string KindDisplay;         // 44
  std::string KindClamp;           // 45
  std::string KindParInput;        // 46
  std::string KindParOutput;       // 47
};

// Display name of an element kind: the gate kinds 0..4 take theirs from messages 89..93,
// the special kinds 6..14 from the constants; any other kind has none.
std::string DeviceKindName(int kind, const TMsgs& msgs, const TLangConsts& consts);

}  // namespace qel
