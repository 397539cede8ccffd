// qelport: the program's port library for Linux. It reaches the first printer port through the
// kernel's parallel-port device interface (/dev/parport0, or the device named by QEL_PARPORT)
// instead of raw port instructions, so it needs no privileges beyond access to that device.
//
// Port addresses are those of the classic first printer port: 0x378 data, 0x379 status,
// 0x37A control. Register values pass unchanged in both directions. Other addresses read 0
// and ignore writes. When the device cannot be opened and claimed, IsDriverInstalled answers 0
// and the other two functions do nothing, so a machine without a port behaves sanely.

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr unsigned short DataPort = 0x378;
constexpr unsigned short StatusPort = 0x379;
constexpr unsigned short ControlPort = 0x37A;

class TParPort {
 public:
  ~TParPort() {
    if (fFd >= 0) {
      ::ioctl(fFd, PPRELEASE);
      ::close(fFd);
    }
  }

  // Opens and claims the device on first use; later calls answer from that attempt.
  bool Ready() {
    std::call_once(fOpened, [this] { Open(); });
    return fFd >= 0;
  }

  unsigned char Read(unsigned short port) {
    if (!Ready()) return 0;
    unsigned char value = 0;
    const std::lock_guard<std::mutex> lock(fLock);
    switch (port) {
      case DataPort:
        if (::ioctl(fFd, PPRDATA, &value) != 0) value = 0;
        break;
      case StatusPort:
        if (::ioctl(fFd, PPRSTATUS, &value) != 0) value = 0;
        break;
      case ControlPort:
        if (::ioctl(fFd, PPRCONTROL, &value) != 0) value = 0;
        break;
      default:
        break;
    }
    return value;
  }

  void Write(unsigned short port, unsigned char value) {
    if (!Ready()) return;
    const std::lock_guard<std::mutex> lock(fLock);
    // A failed write has nobody to report to: the caller's interface returns nothing.
    switch (port) {
      case DataPort:
        (void)::ioctl(fFd, PPWDATA, &value);
        break;
      case ControlPort:
        (void)::ioctl(fFd, PPWCONTROL, &value);
        break;
      default:
        break;  // the status register is read-only
    }
  }

 private:
  void Open() {
    const char* device = std::getenv("QEL_PARPORT");
    if (!device || !*device) device = "/dev/parport0";
    const int fd = ::open(device, O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    if (::ioctl(fd, PPCLAIM) != 0) {
      ::close(fd);
      return;
    }
    fFd = fd;
  }

  int fFd = -1;
  std::once_flag fOpened;
  std::mutex fLock;
};

TParPort& Port() {
  static TParPort port;
  return port;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned char PortIn(unsigned short port) {
  return Port().Read(port);
}

__attribute__((visibility("default"))) void PortOut(unsigned short port, unsigned char value) {
  Port().Write(port, value);
}

__attribute__((visibility("default"))) int IsDriverInstalled(void) {
  return Port().Ready() ? 1 : 0;
}

}  // extern "C"
