// A port library for the tests: it serves register reads from values the test sets and
// records every read and write, in order, so a test can check exactly what an element did to
// the port. Besides the three functions of a port library it exports FakePort* functions that
// the tests look up from the same loaded library.
//
// A program run by a test (qel-cli) cannot be asked through those functions, so two
// environment variables serve it: QEL_FAKEPORT_REGISTERS sets registers at the first access
// ("378=12,37A=FF", hexadecimal), and QEL_FAKEPORT_LOG names a file that gets one line per
// access ("in 378", "out 37A A").

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct TAccess {
  unsigned short Port;
  unsigned char Value;
};

struct TFake {
  bool DriverInstalled = true;
  std::map<unsigned short, unsigned char> Registers;
  std::vector<TAccess> Writes;
  std::vector<unsigned short> Reads;
};

void ReadEnvironment(TFake& fake) {
  const char* text = std::getenv("QEL_FAKEPORT_REGISTERS");
  if (!text) return;
  const std::string list = text;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    const std::size_t eq = item.find('=');
    if (eq != std::string::npos)
      fake.Registers[static_cast<unsigned short>(
          std::strtoul(item.substr(0, eq).c_str(), nullptr, 16))] =
          static_cast<unsigned char>(std::strtoul(item.substr(eq + 1).c_str(), nullptr, 16));
    start = end + 1;
  }
}

TFake& Fake() {
  static TFake fake = [] {
    TFake f;
    ReadEnvironment(f);
    return f;
  }();
  return fake;
}

void Log(const char* what, unsigned short port, int value) {
  const char* path = std::getenv("QEL_FAKEPORT_LOG");
  if (!path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    if (value < 0)
      std::fprintf(f, "%s %X\n", what, port);
    else
      std::fprintf(f, "%s %X %X\n", what, port, value);
    std::fclose(f);
  }
}

}  // namespace

#define QEL_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

QEL_FAKE_EXPORT unsigned char PortIn(unsigned short port) {
  Fake().Reads.push_back(port);
  Log("in", port, -1);
  const auto it = Fake().Registers.find(port);
  return it == Fake().Registers.end() ? 0 : it->second;
}

QEL_FAKE_EXPORT void PortOut(unsigned short port, unsigned char value) {
  Fake().Writes.push_back({port, value});
  Log("out", port, value);
  Fake().Registers[port] = value;
}

QEL_FAKE_EXPORT int IsDriverInstalled(void) { return Fake().DriverInstalled ? 1 : 0; }

// Forgets registers and records; `driverInstalled` is what IsDriverInstalled answers next.
QEL_FAKE_EXPORT void FakePortReset(int driverInstalled) {
  Fake() = TFake{};
  Fake().DriverInstalled = driverInstalled != 0;
}

QEL_FAKE_EXPORT void FakePortSetRegister(unsigned short port, unsigned char value) {
  Fake().Registers[port] = value;
}

QEL_FAKE_EXPORT int FakePortWriteCount(void) { return static_cast<int>(Fake().Writes.size()); }

// Write i (0 = the first) as port * 256 + value, or -1 when there is no such write.
QEL_FAKE_EXPORT int FakePortWriteAt(int i) {
  if (i < 0 || i >= FakePortWriteCount()) return -1;
  const TAccess& a = Fake().Writes[static_cast<unsigned>(i)];
  return a.Port * 256 + a.Value;
}

QEL_FAKE_EXPORT int FakePortReadCount(void) { return static_cast<int>(Fake().Reads.size()); }

// The port of read i, or -1 when there is no such read.
QEL_FAKE_EXPORT int FakePortReadAt(int i) {
  if (i < 0 || i >= FakePortReadCount()) return -1;
  return Fake().Reads[static_cast<unsigned>(i)];
}
