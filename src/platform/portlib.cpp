/*
 * Binds the port library at run time. Bind loads it with dlopen, looks up its three functions and
 * asks whether the driver is installed. Only when all of that succeeds does it store the function
 * pointers and set fAvailable, which In and Out check before every call. DefaultPortLibrary holds
 * the process-wide binding, which BindPortLibrary and BindPortLibraryAtStart rebind.
 */
#include "platform/portlib.h"

#include <dlfcn.h>

namespace qel {

namespace {
// dlsym hands out object pointers; the library's functions are C functions of known type.
template <typename F>
F LookUp(void* handle, const char* name) {
  return reinterpret_cast<F>(::dlsym(handle, name));
}
}  // namespace

TPortLibrary::~TPortLibrary() { Unbind(); }

TPortBindResult TPortLibrary::Bind(const std::string& path) {
  // Unbinding first means a failed Bind leaves no earlier library in use: In answers 0 and Out
  // does nothing until a later Bind succeeds.
  Unbind();
  Error.clear();
  // RTLD_LOCAL: the library's names must not leak into later lookups of other libraries.
  fHandle = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!fHandle) {
    // An empty path never reaches dlopen, so dlerror is not consulted and the generic message is
    // used.
    const char* why = path.empty() ? nullptr : ::dlerror();
    Error = why ? why : "no port library";
    return TPortBindResult::LoadFailed;
  }
  auto portIn = LookUp<TPortInFunction>(fHandle, "PortIn");
  auto portOut = LookUp<TPortOutFunction>(fHandle, "PortOut");
  auto installed = LookUp<TIsDriverInstalledFunction>(fHandle, "IsDriverInstalled");
  if (!portIn || !portOut || !installed) {
    Error = "the port library lacks PortIn, PortOut or IsDriverInstalled";
    return TPortBindResult::Unavailable;
  }
  if (installed() == 0) {
    Error = "the port driver is not installed";
    return TPortBindResult::Unavailable;
  }
  // The pointers are stored only after the driver check passes, so a library that loads but is
  // Unavailable stays loaded while In and Out still do nothing.
  fPortIn = portIn;
  fPortOut = portOut;
  fAvailable = true;
  return TPortBindResult::Available;
}

void TPortLibrary::Unbind() {
  fAvailable = false;
  fPortIn = nullptr;
  fPortOut = nullptr;
  if (fHandle) ::dlclose(fHandle);
  fHandle = nullptr;
}

std::uint8_t TPortLibrary::In(std::uint16_t port) const { return fAvailable ? fPortIn(port) : 0; }

void TPortLibrary::Out(std::uint16_t port, std::uint8_t value) const {
  if (fAvailable) fPortOut(port, value);
}

TPortLibrary& DefaultPortLibrary() {
  static TPortLibrary library;
  return library;
}

TPortBindResult BindPortLibrary(const std::string& path) { return DefaultPortLibrary().Bind(path); }

bool BindPortLibraryAtStart(const std::string& path, int& portSwitch) {
  if (portSwitch < 0) return false;
  const TPortBindResult result = BindPortLibrary(path);
  // Only LoadFailed writes -1. Unavailable leaves portSwitch unchanged, so the next start tries
  // the library again.
  if (result == TPortBindResult::LoadFailed) portSwitch = -1;
  return result == TPortBindResult::Available;
}

}  // namespace qel
