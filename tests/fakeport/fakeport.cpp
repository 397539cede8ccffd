// A port library for the tests: it serves register reads from values the test sets and
// records every read and write, in order, so a test can check exactly what an element did to
// the port. Besides the three functions of a port library it exports FakePort* functions that
// the tests look up from the same loaded library.

#include <map>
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

TFake& Fake() {
  static TFake fake;
  return fake;
}

}  // namespace

#define QEL_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

QEL_FAKE_EXPORT unsigned char PortIn(unsigned short port) {
  Fake().Reads.push_back(port);
  const auto it = Fake().Registers.find(port);
  return it == Fake().Registers.end() ? 0 : it->second;
}

QEL_FAKE_EXPORT void PortOut(unsigned short port, unsigned char value) {
  Fake().Writes.push_back({port, value});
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
