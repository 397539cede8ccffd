#pragma once
// The data file of the shift register and the RAM: a text file with four header lines (the
// product word with "-datafile", the version, the data format, an empty line) and then one
// stored word per line in upper-case hexadecimal, index 0 first, CR LF line ends.
//
// The reader needs no header: it takes every line that reads as a hexadecimal number and
// skips every other one, so a file of bare hexadecimal lines loads as well, and the header
// lines are skipped because they are not numbers.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct TLangConsts;
class TMsgs;
struct TSettings;

// The stored words of a shift register or RAM, index 0 first. A deque: a shift register with
// additional memory grows without bound, and words enter at either end.
using TWordList = std::deque<std::uint32_t>;

// The version of the data format, written on the header's third line.
extern const char* const DataFormatVersion;

// The whole file: header and one line per word.
std::string DataFileText(const TWordList& words, const TLangConsts& consts, const TMsgs& msgs);

// Every line that reads as a hexadecimal number (without prefix or blanks, at most eight
// significant digits), in file order; empty lines and all others are skipped. Lines end in
// CR LF, LF or a lone CR. A word with all 32 bits set
// is a word like any other: the writer produces it, so the reader takes it back.
std::vector<std::uint32_t> ParseDataFile(std::string_view text);

// Where a data file named `name` is found. A name that holds a folder and names something
// that exists is used: an absolute one as given, a relative one from the first of `folders`
// (the circuit's), never from the current folder; a folder, pipe or device is then reported
// for what it is by the caller. Otherwise its file name is looked for (also without regard to case)
// in `folders` in turn; empty folders are passed over. "" when no place has it. `searched` tells
// whether the file was found by the search rather than as given.
std::string LocateDataFile(const std::string& name, const std::vector<std::string>& folders,
                           bool& searched);

// The folders a data file is searched in, in order: that of the circuit file, the project
// path, the library path and the project library path of the options, and the program folder.
std::vector<std::string> DataFileFolders(const std::string& circuitFile, const TSettings& settings,
                                         const std::string& programFolder);

// Reads the file's text; 0 on success, else the errno of the failure (EISDIR or ENODEV for
// what is no regular file, which is not opened).
int ReadDataFileText(const std::string& path, std::string& text);

}  // namespace qel
