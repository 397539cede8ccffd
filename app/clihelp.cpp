/*
 * Holds the help text of every qel-cli subcommand in one fixed table, in the order the synopses
 * and the full help list them, plus a common trailer of exit codes and environment variables.
 * PrintSynopses walks the table for the short usage block. PrintHelp walks it either to print
 * every entry followed by the trailer, or to find exactly one entry by name. All output goes
 * through Put, so the texts need no terminating null and no format string.
 */
#include "clihelp.h"

namespace qel {

namespace {

// Name is what PrintHelp compares with the command argument; Synopsis is printed after "usage: ";
// Text already ends each of its lines with a line break, so nothing is added after it.
struct TCommandHelp {
  std::string_view Name;
  std::string_view Synopsis;
  std::string_view Text;
};

// Keep in step with man/qel-cli.1 and the README.
constexpr TCommandHelp Commands[] = {
    {"eval", "qel-cli eval FILE [WORD ...]",
     "Loads FILE (with or without its .qel extension), prints its state, then applies each input\n"
     "WORD and prints the state after it settled. A WORD is 1 to 8 hexadecimal digits (x0 is bit\n"
     "0); a WORD '-' reads further words from standard input, separated by white space. One line\n"
     "per state:\n"
     "  x=<X> y=<Y> passes=<N> changed=<P> timeout=<T>\n"
     "X and Y are the input and output words in hexadecimal, N the passes of the last settle, P\n"
     "the passes that changed something, T 1 when the settle gave up at 20000 passes.\n"},
    {"table", "qel-cli table FILE",
     "Prints the status table of FILE: a header line, then one line per input combination,\n"
     "TAB-separated, as the status table window copies it. Exit 3 when the circuit has memory\n"
     "(its outputs depend on what happened before) and so has no status table.\n"},
    {"resave", "qel-cli resave IN OUT",
     "Loads IN and saves it as OUT, as the window's \"Save as\" would.\n"},
    {"demo", "qel-cli demo",
     "Settles a half adder built in code for every input word and prints the states as eval.\n"},
    {"print", "qel-cli print FILE OUT [--words WORD...] [--scale S]",
     "Draws the printed page of FILE (frame, title, file line, background text and the circuit\n"
     "fitted to the page; HIGH clamp names bold, connections from HIGH drivers black, the others\n"
     "grey) into OUT, by its extension: .pdf one landscape A4 page of vector drawing, .svg or\n"
     ".png the page as a picture of 1446 by 1008 pixels times S (above 0, at most 8; default 1).\n"
     "--words applies input WORDs first, so the levels are those of a chosen input state. An\n"
     "empty circuit exits 2 with \"nothing to print\"; OUT is written whole or not at all.\n"},
    {"info", "qel-cli info FILE",
     "Prints what the file info window shows of FILE: its tree, one entry a line indented two\n"
     "blanks a level and sorted as the window sorts it (nested macro files with their dates, the\n"
     "elements, the connections), then the six summary lines with their tabs (file name, date\n"
     "and release, author, editor and login name, an empty line, the element counts and the\n"
     "nesting depth, the clamp counts and the gate statistics).\n"},
    {"test", "qel-cli test FILE VECTORS",
     "Runs the test vectors of VECTORS on FILE. The first line names input clamps, '|', then\n"
     "output clamps by caption (a b ci | s co); every further line is a row of 0 or 1 per input\n"
     "and 0, 1 or x (does not matter) per output, spaced or run together; a row ending in\n"
     "'timeout' expects the settle to give up; 'repeat N' ... 'end' repeats rows; '#' starts a\n"
     "comment. Prints 'ok N rows', or each failing row and 'failed F of N rows'. Exit 0 when\n"
     "every row passed, 1 when a row failed, 2 for a bad circuit, vectors file (the message\n"
     "names the line) or command line.\n"},
    {"trace", "qel-cli trace FILE [--all-levels] [--passes] [-o OUT.vcd] WORD ...",
     "Applies the WORDs as eval does and writes a Value Change Dump (VCD) of the external\n"
     "clamps to OUT.vcd, or to standard output: one time unit per word. --all-levels adds every\n"
     "gate output and a nested scope per macro or special element; --passes advances time by\n"
     "one unit per pass. A settle that gives up names the elements that kept changing on\n"
     "standard error ('oscillating: ...').\n"},
};

// Printed only at the end of the full help, never with one command's help.
constexpr std::string_view Common =
    "Exit codes: 0 success, 1 usage error, 2 file or refusal error or output that could not be\n"
    "written (message on standard error), 3 a status table of a circuit with memory.\n"
    "Environment: QEL_PORT_LIBRARY names the port library of the parallel-port elements,\n"
    "QEL_RANDOM_SEED seeds the random generators, QEL_REFERENCE_ENGINE runs the pass-by-pass\n"
    "reference engine. 'qel-cli COMMAND --help' describes one command; see also qel-cli(1).\n"
    "'qel-cli --language NAME COMMAND ...' prints its messages from NAME.LGF beside qel-cli.\n";

// Writes the exact byte count of the view; a failed write is not reported here and only leaves the
// stream's error flag set.
void Put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

}  // namespace

void PrintSynopses(std::FILE* out) {
  bool first = true;
  for (const TCommandHelp& c : Commands) {
    // Later synopses are indented by seven blanks, the width of "usage: ", so they line up under
    // the first.
    Put(out, first ? "usage: " : "       ");
    Put(out, c.Synopsis);
    Put(out, "\n");
    first = false;
  }
  // This line is not in the table, so it closes the block whatever the entries are.
  Put(out, "       qel-cli [COMMAND] --help\n");
}

bool PrintHelp(std::FILE* out, std::string_view command) {
  for (const TCommandHelp& c : Commands) {
    // An empty command selects every entry; otherwise only an exact, case-sensitive name match is
    // printed, e.g. "trace" but not "Trace".
    if (!command.empty() && c.Name != command) continue;
    Put(out, "usage: ");
    Put(out, c.Synopsis);
    Put(out, "\n");
    Put(out, c.Text);
    // One command's help stops right after its text: no blank line and no trailer.
    if (!command.empty()) return true;
    Put(out, "\n");
  }
  // Reached with a non-empty command only when no entry matched, which the caller treats as a
  // usage error.
  if (!command.empty()) return false;
  Put(out, Common);
  return true;
}

}  // namespace qel
