/*
 * Keeps numbered text tables and builds the main window's built-in English table. Get and Set both
 * check the index against Count. The default table is built by calling Set at index Count(), which
 * always lies one past the end, so each call appends and entry k of the array gets message number
 * k. A static_assert fixes the array at 188 texts.
 */
#include "core/msgs.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

namespace qel {

const std::string& TMsgs::Get(int i) const {
  // The empty text is a function-local static so that the returned reference stays valid after the
  // call returns.
  static const std::string empty;
  // A negative i is rejected before the cast to size_t, where it would turn into a huge index. On
  // the default table, Get(-1) and Get(188) both return the empty text.
  if (i < 0 || i >= Count()) return empty;
  return Texts[static_cast<std::size_t>(i)];
}

// An index outside the table does not place the text at that number. Set(500, t) on the 188-entry
// table appends t as number 188, and Set(-1, t) also appends.
void TMsgs::Set(int i, std::string text) {
  if (i >= 0 && i < Count()) {
    Texts[static_cast<std::size_t>(i)] = std::move(text);
  } else {
    // The table grows by one entry, so Count rises by one and the next appended text gets the next
    // number.
    Texts.push_back(std::move(text));
  }
}

// The size is narrowed to int so that Get and Set compare int against int, and a negative index
// stays below zero instead of wrapping.
int TMsgs::Count() const { return static_cast<int>(Texts.size()); }

namespace {

// Index = message number. Several numbers deliberately share a text: each is a separate
// entry that a language file may translate differently.
constexpr std::string_view kMainWindowDefaults[] = {
    "PortIn",                                                  // 0
    "PortOut",                                                 // 1
    "IsDriverInstalled",                                       // 2
    " not found.",                                             // 3
    ".d",                                                      // 4
    ".d",                                                      // 5
    "Thank You for using",                                     // 6
    " [V.",                                                    // 7
    " [V.",                                                    // 8
    "Set this Applications Start-Folder to \"Samples\"?",      // 9
    "File ",                                                   // 10
    "File ",                                                   // 11
    " r/o",                                                    // 12
    " *",                                                      // 13
    " *",                                                      // 14
    "nor",                                                     // 15
    "nand",                                                    // 16
    "or",                                                      // 17
    "and",                                                     // 18
    "xor",                                                     // 19
    "    Save modified File?",                                 // 20
    "File ",                                                   // 21
    " \"",                                                     // 22
    "Command ",                                                // 23
    "Command ",                                                // 24
    "Command ",                                                // 25
    "Command ",                                                // 26
    "no input-Clamps defined",                                 // 27
    "Input",                                                   // 28
    "no input-Clamps defined",                                 // 29
    "&2 ",                                                     // 30
    "&3 ",                                                     // 31
    "&4 ",                                                     // 32
    "&1 ",                                                     // 33
    "&4 ",                                                     // 34
    "&3 ",                                                     // 35
    "&2 ",                                                     // 36
    "&1 ",                                                     // 37
    "Label:",                                                  // 38
    "",                                                        // 39
    "Textfiles",                                               // 40
    " > ",                                                     // 41
    "  *",                                                     // 42
    "Index.html",                                              // 43
    "Overview.html",                                           // 44
    "sample",                                                  // 45
    "Tutorial.html",                                           // 46
    "Overview.html",                                           // 47
    "Menu-Functions.html",                                     // 48
    " [V.",                                                    // 49
    " [V.",                                                    // 50
    "Open qelDefinitionFile",                                  // 51
    "qelDefinitionFiles *.",                                   // 52
    "|All Files *.*|*.*",                                      // 53
    "saving ",                                                 // 54
    "nothing to save",                                         // 55
    "Save qelDefinitionFile as",                               // 56
    "qelDefinitionFiles *.",                                   // 57
    "File has been opened readonly. Save into another File?",  // 58
    "Overwrite existing ",                                     // 59
    "saving ",                                                 // 60
    "nothing to save",                                         // 61
    " Rows.",                                                  // 62
    "nothing to print",                                        // 63
    "Find Element",                                            // 64
    "cutting into clp . . .",                                  // 65
    "copying into clp . . .",                                  // 66
    "loading clp . . .",                                       // 67
    "loading clp . . .",                                       // 68
    "Load as Element",                                         // 69
    "qelDefinitionFiles *.",                                   // 70
    "|All Files *.*|*.*",                                      // 71
    "Element cannot contain itself: ",                         // 72
    "loading ",                                                // 73
    "loading ",                                                // 74
    "loading ",                                                // 75
    "loading ",                                                // 76
    "Set Input",                                               // 77
    "Set idle Input",                                          // 78
    "OUT-Clamp ",                                              // 79
    "IN-Clamp ",                                               // 80
    "IN.",                                                     // 81
    "OUT",                                                     // 82
    "IN.",                                                     // 83
    " while opening ",                                         // 84
    "OUT",                                                     // 85
    "  -  ",                                                   // 86
    "  -  ",                                                   // 87
    "",                                                        // 88
    "nor",                                                     // 89
    "nand",                                                    // 90
    "or",                                                      // 91
    "and",                                                     // 92
    "xor",                                                     // 93
    "File ",                                                   // 94
    "loading ",                                                // 95
    "loading ",                                                // 96
    "x: ",                                                     // 97
    "y: ",                                                     // 98
    "x: ",                                                     // 99
    "y: ",                                                     // 100
    "FanOut max.: ",                                           // 101
    "alternating Outp.: ",                                     // 102
    "Clock: ",                                                 // 103
    "File has been opened readonly. Save into another File?",  // 104
    "id",                                                      // 105
    "Failure while creating Element.",                         // 106
    "Element cannot contain itself: ",                         // 107
    "!!!fJustClearing or fRunning!!!",                         // 108
    "",                                                        // 109
    "",                                                        // 110
    "",                                                        // 111
    "",                                                        // 112
    "clk-cnt: ",                                               // 113
    "ch ",                                                     // 114
    ":::: Timeout ::::",                                       // 115
    ":: Finished ::",                                          // 116
    "Timeout/circular Connection",                             // 117
    "Decoder on/off",                                          // 118
    "Digits",                                                  // 119
    "0h",                                                      // 120
    "0d",                                                      // 121
    "Arial",                                                   // 122
    "File :  ",                                                // 123
    "DD.MM.YY  hh:mm",                                         // 124
    "Name :",                                                  // 125
    "Date :",                                                  // 126
    "Memory",                                                  // 127
    "load",                                                    // 128
    "Ld",                                                      // 129
    "clear",                                                   // 130
    "style",                                                   // 131
    "store",                                                   // 132
    "St",                                                      // 133
    "additional Mem.",                                         // 134
    " \"",                                                     // 135
    "w:",                                                      // 136
    "@:",                                                      // 137
    " *",                                                      // 138
    " *",                                                      // 139
    "Load Data",                                               // 140
    "|All Files *.*|*.*",                                      // 141
    "txt",                                                     // 142
    "loading ",                                                // 143
    "loading ",                                                // 144
    "no data to store",                                        // 145
    "Store Data",                                              // 146
    "|All Files *.*|*.*",                                      // 147
    "txt",                                                     // 148
    "Overwrite existing File ",                                // 149
    "storing ",                                                // 150
    "storing ",                                                // 151
    "No data found in: ",                                      // 152
    "File not found: ",                                        // 153
    "Error #",                                                 // 154
    "-datafile",                                               // 155
    "version: ",                                               // 156
    "data: ",                                                  // 157
    "Error while opening ",                                    // 158
    "Reject current Data?",                                    // 159
    " *",                                                      // 160
    " *",                                                      // 161
    "Digits",                                                  // 162
    "Width",                                                   // 163
    "Width (Display) 1...",                                    // 164
    "Width (Memory-Size and Display) 1...",                    // 165
    " (",                                                      // 166
    " (",                                                      // 167
    "Use 'Shift Register' to describe Characteristic.",        // 168
    "No external Clamping defined.",                           // 169
    "No external Output defined.",                             // 170
    "No external Input defined.",                              // 171
    "The Statustable will consist of more than ",              // 172
    "The Statustable will consist of ",                        // 173
    "Circuit does not have static behavior.",                  // 174
    "Statustable ",                                            // 175
    "x1",                                                      // 176
    "x0",                                                      // 177
    "nor",                                                     // 178
    "nand",                                                    // 179
    "or",                                                      // 180
    "and",                                                     // 181
    "xor",                                                     // 182
    "Backgroundtext",                                          // 183
    " LPT1:",                                                  // 184
    " LPT1:",                                                  // 185
    "notepad.exe \"",                                          // 186
    " \"",                                                     // 187
};
// An added or missing line in the array would shift every later message number by one; this check
// stops the build when the length is not 188.
static_assert(std::size(kMainWindowDefaults) == 188, "the main window table has 188 texts");

}  // namespace

// Each call builds a new table and returns it by value, so each caller can overlay its own table
// without touching another's.
TMsgs MainWindowMessages() {
  TMsgs msgs;
  // Count() grows by one after each Set, so the first text lands at 0, the second at 1, and so on
  // up to 187.
  for (std::string_view text : kMainWindowDefaults) msgs.Set(msgs.Count(), std::string(text));
  return msgs;
}

}  // namespace qel
