#pragma once
// TPortLibrary: the run-time binding of the port library, the shared library through which
// the parallel-port elements reach the printer port. The program does not link it: it is
// loaded by path with dlopen, and three C functions are looked up by name:
//
//   unsigned char PortIn(unsigned short port);               // value of the register at port
//   void PortOut(unsigned short port, unsigned char value);  // writes the register at port
//   int IsDriverInstalled(void);                             // nonzero when port access works
//
// Port I/O is available exactly when the library loaded, all three functions were found and
// IsDriverInstalled answered nonzero when the library was bound. Anything less leaves the
// binding unavailable, and the elements then show that and do nothing. A bound library stays
// loaded until the binding is dropped (for the program's binding: for the life of the process).

#include <cstdint>
#include <string>

namespace qel {

extern "C" {
using TPortInFunction = unsigned char (*)(unsigned short port);
using TPortOutFunction = void (*)(unsigned short port, unsigned char value);
using TIsDriverInstalledFunction = int (*)(void);
}

// The registers of the first printer port.
constexpr std::uint16_t PortDataRegister = 0x378;
constexpr std::uint16_t PortStatusRegister = 0x379;
constexpr std::uint16_t PortControlRegister = 0x37A;

// How an attempt to bind a library ended.
enum class TPortBindResult {
  Available,    // loaded, the three functions found, the driver installed
  Unavailable,  // loaded, but a function is missing or the driver is not installed
  LoadFailed,   // the library could not be loaded at all
};

class TPortLibrary {
 public:
  TPortLibrary() = default;
  ~TPortLibrary();
  TPortLibrary(const TPortLibrary&) = delete;
  TPortLibrary& operator=(const TPortLibrary&) = delete;

  // Loads the library at `path` (dropping any earlier binding) and looks up its functions.
  TPortBindResult Bind(const std::string& path);
  // Drops the binding and unloads the library.
  void Unbind();

  // Port I/O works through this binding.
  bool Available() const { return fAvailable; }
  // The register at `port`; 0 when port I/O is unavailable.
  std::uint8_t In(std::uint16_t port) const;
  // Writes the register at `port`; nothing when port I/O is unavailable.
  void Out(std::uint16_t port, std::uint8_t value) const;

  // Why the last Bind did not make port I/O available ("" when it did).
  std::string Error;

 private:
  void* fHandle = nullptr;
  TPortInFunction fPortIn = nullptr;
  TPortOutFunction fPortOut = nullptr;
  bool fAvailable = false;
};

// The program's own binding, unbound until BindPortLibrary is called. Elements use it unless
// they are given another one.
TPortLibrary& DefaultPortLibrary();
// Binds the program's binding to the library at `path`.
TPortBindResult BindPortLibrary(const std::string& path);
// The binding made once at start-up, under the two stored settings of the port: `portSwitch`
// (the configuration's "WIO") keeps a negative value from trying at all, and becomes -1 when
// the library cannot be loaded, so that later starts do not try again; a library that loads
// but offers no port access leaves it alone. Returns whether port I/O is available, the
// configuration's "IOD".
bool BindPortLibraryAtStart(const std::string& path, int& portSwitch);

}  // namespace qel
