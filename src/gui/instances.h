#pragma once
// TInstances: the running qel windows of this user. Each window listens on a local socket of
// its own in a private registry folder ($XDG_RUNTIME_DIR/qel, else a folder of this user under
// the temporary folder, mode 0700) and answers a tiny line protocol, so that every window can
// list the others front to back, bring one forward, minimise, restore or close it.
//
// Protocol, version 1: a client sends one line "qel/1 VERB [ARGUMENT]\n" of at most 512
// bytes and reads one reply line starting with "qel/1 ok"; anything else is ignored and the
// connection dropped.
//   title            -> "qel/1 ok STAMP TITLE": the window's title (the modal dialog's while
//                       one is open) and when it was last activated (ms since the epoch)
//   activate, minimize, restore, close
//                    -> "qel/1 ok"; the request is carried out by the window afterwards
//                       (close runs its normal close query, so it may ask or refuse)
//   list             -> "qel/1 ok N" and N lines "ENABLED CAPTION": the window list as that
//                       window builds it for its "Windows" menu
//   run ACTION       -> "qel/1 ok": runs a command of the window by its action name, as a
//                       menu click would (scripts and tests drive a window this way)
//
// Answers come from a thread of their own, so a window busy with a settle or a modal dialog
// still tells its title at once. A client waits for all peers together at most a fixed time:
// a peer that does not answer by then is left out, never waited for. Sockets of windows that
// ended (the connection is refused) are removed; files in the folder that are not sockets of
// this user are neither listed nor contacted.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qel {

struct TInstanceEntry {
  std::string Id;  // the socket path; empty for this window itself
  std::string Title;
  std::int64_t LastActive = 0;
  bool Own = false;
};

// A parsed request line; Verb is empty when the line is not a valid request.
struct TInstanceRequest {
  std::string Verb;
  std::string Argument;
};
TInstanceRequest ParseInstanceRequest(const std::string& line);

// The registry folder (created when missing), or empty when it cannot be had safely.
std::string InstanceFolder();

class TInstanceServer;

class TInstances : public QObject {
 public:
  TInstances();
  ~TInstances() override;

  // Listens in the registry folder; false (and the window stays alone) when it cannot.
  bool Start();
  bool Listening() const { return !fPath.empty(); }
  const std::string& SocketPath() const { return fPath; }

  // What this window tells the others; called on the user-interface thread.
  void SetTitle(const std::string& title);
  void MarkActivated();
  std::string Title() const;
  std::int64_t LastActive() const;

  // This window and every other that answered within `timeoutMs`, front to back (most
  // recently activated first), this window first.
  std::vector<TInstanceEntry> List(int timeoutMs = 400);
  // Sends `verb` to the window of `id`; false when it did not take the request.
  bool Send(const std::string& id, const std::string& request, int timeoutMs = 400);

  // Requests of other windows, run on the user-interface thread.
  std::function<void()> OnActivate, OnMinimize, OnRestore, OnClose;
  std::function<void(const std::string&)> OnRun;
  std::function<std::vector<std::string>()> OnList;

 private:
  friend class TInstanceServer;
  // Called on the server thread: the reply to `request`, posting what the window must do.
  // `deliver` is called with the reply of a request answered later (list).
  std::string Answer(const TInstanceRequest& request, std::function<void(std::string)> deliver);

  mutable std::mutex fMutex;
  std::string fTitle;
  std::int64_t fLastActive = 0;
  std::string fPath;
  std::unique_ptr<TInstanceServer> fServer;
};

}  // namespace qel
