// The registry of running windows: the server thread that answers other windows, and the
// client side that asks them.

#include "gui/instances.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <map>

namespace qel {

namespace {

constexpr const char* Magic = "qel/1";
// The longest request line taken, not counting its newline; the server reads at most one byte
// beyond it, which is how an overlong line is told apart.
constexpr int MaxRequest = 512;
// A peer that has not sent its whole request by then is dropped.
constexpr int RequestTimeoutMs = 2000;

// Wall-clock time, so the stamps of different processes can be compared when windows are ordered.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A socket of this user in the registry folder (not a link, not another user's file).
bool IsOwnSocket(const std::string& path) {
  // lstat does not follow links, so a link in the folder that points at a socket fails the
  // S_ISSOCK test.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool IsPrivateFolder(const std::string& path) {
  // A real folder owned by this user with no group or other permission bits at all.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

}  // namespace

TInstanceRequest ParseInstanceRequest(const std::string& line) {
  TInstanceRequest r;
  std::string s = line;
  // A trailing carriage return is dropped before the length test, so CRLF line ends are accepted.
  if (!s.empty() && s.back() == '\r') s.pop_back();
  const std::string magic = std::string(Magic) + " ";
  if (s.size() > MaxRequest || s.rfind(magic, 0) != 0) return r;
  s.erase(0, magic.size());
  // Example: "qel/1 run Save" gives verb "run" and argument "Save"; "qel/1 title x" is rejected
  // because the plain verbs take no argument; "qel/1 run a-b" is rejected because the argument may
  // hold only letters and digits.
  const std::size_t blank = s.find(' ');
  const std::string verb = s.substr(0, blank);
  const std::string arg = blank == std::string::npos ? std::string() : s.substr(blank + 1);
  static const char* const plain[] = {"title", "activate", "minimize", "restore", "close", "list"};
  for (const char* v : plain)
    if (verb == v && arg.empty()) r.Verb = verb;
  if (verb == "run" && !arg.empty() &&
      std::all_of(arg.begin(), arg.end(), [](char c) { return std::isalnum((unsigned char)c); }))
    r.Verb = verb;
  // A rejected line leaves both fields empty.
  if (!r.Verb.empty()) r.Argument = arg;
  return r;
}

std::string InstanceFolder() {
  // XDG_RUNTIME_DIR counts only when it is an absolute path; otherwise the folder name carries the
  // user id so users never share one.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && runtime[0] == '/'
                           ? std::string(runtime) + "/qel"
                           : QDir::tempPath().toStdString() + "/qel-" +
                                 std::to_string(static_cast<unsigned long>(::getuid()));
  // An existing folder is accepted too, but only when it passes IsPrivateFolder; otherwise the
  // result is empty and the window does not listen.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

// Answers requests on a thread of its own. Sockets live and die on that thread; replies
// computed on the user-interface thread come back through the context object.
class TInstanceServer : public QThread {
 public:
  TInstanceServer(TInstances& owner, std::string path) : fOwner(owner), fPath(std::move(path)) {}
  ~TInstanceServer() override {
    quit();
    wait();
  }
  // Blocks until run has tried to listen and set the promise, so Start learns the outcome before
  // it returns.
  bool StartListening() {
    std::future<bool> listening = fListening.get_future();
    start();
    return listening.get();
  }

 protected:
  void run() override {
    QLocalServer server;
    // The socket file gets access for this user only; removeServer clears a leftover file at the
    // same path before listening.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(QString::fromStdString(fPath));
    const bool ok = server.listen(QString::fromStdString(fPath));
    fListening.set_value(ok);
    if (!ok) return;
    // The context object lives on the server thread and is where Deliver posts replies; it is
    // published under the mutex and withdrawn under it after exec returns, so Deliver never posts
    // to it once it is about to be destroyed.
    QObject context;
    {
      std::lock_guard lock(fContextMutex);
      fContext = &context;
    }
    // One signal may stand for several queued connections, so all pending ones are drained.
    QObject::connect(&server, &QLocalServer::newConnection, &context, [this, &server] {
      while (QLocalSocket* s = server.nextPendingConnection()) Serve(s);
    });
    exec();
    std::lock_guard lock(fContextMutex);
    fContext = nullptr;
    server.close();
  }

 private:
  void Serve(QLocalSocket* s) {
    // Sockets are found by an ever-growing id rather than by pointer, so a late reply cannot reach
    // a newer socket that happens to reuse a freed address.
    const std::uint64_t id = ++fNextId;
    fSockets[id] = s;
    auto buffer = std::make_shared<QByteArray>();
    // The timer belongs to the socket and dies with it; a socket still alive when it fires is
    // aborted whether or not its request came, so a reply delivered later must arrive before then.
    QTimer::singleShot(RequestTimeoutMs, s, [s] { s->abort(); });
    QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    QObject::connect(s, &QObject::destroyed, [this, id] { fSockets.erase(id); });
    QObject::connect(s, &QLocalSocket::readyRead, s, [this, s, id, buffer] {
      // Once a whole line is in, further bytes are read and thrown away.
      if (buffer->contains('\n')) {
        s->readAll();  // one request a connection
        return;
      }
      *buffer += s->read(MaxRequest + 1 - buffer->size());
      const qsizetype nl = buffer->indexOf('\n');
      if (nl < 0) {
        if (buffer->size() > MaxRequest) s->abort();
        return;
      }
      const TInstanceRequest r = ParseInstanceRequest(buffer->left(nl).toStdString());
      if (r.Verb.empty()) {
        s->abort();
        return;
      }
      // An empty reply means the answer comes later through Deliver.
      const std::string reply =
          fOwner.Answer(r, [this, id](std::string late) { Deliver(id, late); });
      if (!reply.empty()) Reply(s, reply);
    });
  }
  // One reply per connection: after writing, the socket disconnects and is then deleted through
  // the disconnected connection.
  static void Reply(QLocalSocket* s, const std::string& reply) {
    s->write(reply.data(), static_cast<qint64>(reply.size()));
    s->disconnectFromServer();
  }
  // From the user-interface thread: the reply of a request answered later.
  void Deliver(std::uint64_t id, std::string reply) {
    // The lock keeps fContext from being withdrawn between the test and the post. The posted call
    // runs on the server thread; a socket already gone (timed out, or the peer left) is no longer
    // in the map and the reply is dropped.
    std::lock_guard lock(fContextMutex);
    if (!fContext) return;
    QMetaObject::invokeMethod(
        fContext,
        [this, id, reply = std::move(reply)] {
          const auto it = fSockets.find(id);
          if (it != fSockets.end()) Reply(it->second, reply);
        },
        Qt::QueuedConnection);
  }

  TInstances& fOwner;
  std::string fPath;
  std::promise<bool> fListening;
  std::mutex fContextMutex;
  QObject* fContext = nullptr;
  // Server thread only.
  std::uint64_t fNextId = 0;
  std::map<std::uint64_t, QLocalSocket*> fSockets;
};

TInstances::TInstances() = default;

// Resetting the server quits its event loop and waits for the thread to end.
TInstances::~TInstances() { fServer.reset(); }

bool TInstances::Start() {
  // The counter keeps the path unique when Start runs more than once in a process: process 4242
  // gets "qel-4242-0", then "qel-4242-1".
  static std::atomic<int> counter{0};
  const std::string folder = InstanceFolder();
  if (folder.empty()) return false;
  const std::string path =
      folder + "/qel-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  auto server = std::make_unique<TInstanceServer>(*this, path);
  if (!server->StartListening()) return false;
  fServer = std::move(server);
  fPath = path;
  // Stamped now, so a newly started window lists in front.
  MarkActivated();
  return true;
}

void TInstances::SetTitle(const std::string& title) {
  std::lock_guard lock(fMutex);
  fTitle = title;
}

void TInstances::MarkActivated() {
  std::lock_guard lock(fMutex);
  fLastActive = NowMs();
}

std::string TInstances::Title() const {
  std::lock_guard lock(fMutex);
  return fTitle;
}

std::int64_t TInstances::LastActive() const {
  std::lock_guard lock(fMutex);
  return fLastActive;
}

std::string TInstances::Answer(const TInstanceRequest& r,
                               std::function<void(std::string)> deliver) {
  const std::string ok = std::string(Magic) + " ok";
  // Answered on the server thread under the mutex, so it needs nothing from a busy user-interface
  // thread. Newlines in the title become blanks to keep the reply one line, e.g. "qel/1 ok 5000
  // Adder".
  if (r.Verb == "title") {
    std::lock_guard lock(fMutex);
    std::string title = fTitle;
    std::replace(title.begin(), title.end(), '\n', ' ');
    return ok + " " + std::to_string(fLastActive) + " " + title + "\n";
  }
  if (r.Verb == "list") {
    // The list is built by OnList on this object's thread; the empty return keeps the connection
    // open until the posted call delivers, e.g. "qel/1 ok 2" followed by two lines.
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver)] {
          const std::vector<std::string> lines = OnList ? OnList() : std::vector<std::string>{};
          std::string reply = std::string(Magic) + " ok " + std::to_string(lines.size()) + "\n";
          for (const std::string& l : lines) reply += l + "\n";
          deliver(reply);
        },
        Qt::QueuedConnection);
    return {};
  }
  // These verbs are acknowledged at once and carried out later on this object's thread, so "ok"
  // means only that the request was taken.
  QMetaObject::invokeMethod(
      this,
      [this, r] {
        if (r.Verb == "activate" && OnActivate) OnActivate();
        if (r.Verb == "minimize" && OnMinimize) OnMinimize();
        if (r.Verb == "restore" && OnRestore) OnRestore();
        if (r.Verb == "close" && OnClose) OnClose();
        if (r.Verb == "run" && OnRun) OnRun(r.Argument);
      },
      Qt::QueuedConnection);
  return ok + "\n";
}

namespace {

// Keeps one peer's connection between Contact and Await, so all peers are contacted before any is
// waited for.
struct TPeer {
  std::string Path;
  std::unique_ptr<QLocalSocket> Socket;
  QByteArray Reply;
  bool Sent = false;
};

// Connects and sends `request`; a refused connection means the window ended: its socket goes.
void Contact(TPeer& p, const std::string& request) {
  p.Socket = std::make_unique<QLocalSocket>();
  p.Socket->connectToServer(QString::fromStdString(p.Path));
  // A refused connection on a socket of this user means its window ended, and the file is removed;
  // a connection still pending leaves Sent false for Await to finish.
  if (p.Socket->state() == QLocalSocket::UnconnectedState) {
    if (p.Socket->error() == QLocalSocket::ConnectionRefusedError && IsOwnSocket(p.Path))
      ::unlink(p.Path.c_str());
    p.Socket.reset();
    return;
  }
  if (p.Socket->state() == QLocalSocket::ConnectedState) {
    p.Socket->write(request.data(), static_cast<qint64>(request.size()));
    p.Socket->flush();
    p.Sent = true;
  }
}

// Waits for the peer's reply line until `deadline`; the line, or empty.
std::string Await(TPeer& p, const std::string& request, const QDeadlineTimer& deadline) {
  if (!p.Socket) return {};
  // The connection was still pending: it is completed within the deadline and the request sent
  // then.
  if (!p.Sent) {
    if (!p.Socket->waitForConnected(static_cast<int>(deadline.remainingTime()))) return {};
    p.Socket->write(request.data(), static_cast<qint64>(request.size()));
    p.Socket->flush();
    p.Sent = true;
  }
  // Reads until a newline, 64 KiB, a closed connection, or the deadline.
  while (!p.Reply.contains('\n') && p.Reply.size() < 64 * 1024) {
    p.Reply += p.Socket->readAll();
    if (p.Reply.contains('\n')) break;
    if (p.Socket->state() != QLocalSocket::ConnectedState) break;
    // Clamped at zero so a negative remaining time is never passed on, which waitForReadyRead
    // would take as no timeout.
    if (!p.Socket->waitForReadyRead(
            static_cast<int>(std::max<qint64>(0, deadline.remainingTime()))))
      break;
  }
  // Catches bytes that arrived together with the close.
  p.Reply += p.Socket->readAll();
  const qsizetype nl = p.Reply.indexOf('\n');
  return nl < 0 ? std::string() : p.Reply.left(nl).toStdString();
}

}  // namespace

std::vector<TInstanceEntry> TInstances::List(int timeoutMs) {
  std::vector<TInstanceEntry> list;
  // This window comes first with an empty Id and Own set, whatever the folder holds.
  list.push_back({std::string(), Title(), LastActive(), true});
  const std::string folder = InstanceFolder();
  if (folder.empty()) return list;
  const std::string request = std::string(Magic) + " title\n";
  std::vector<TPeer> peers;
  // Sockets are not regular files to QDir, so System is needed for them to be listed; "qel-*"
  // matches the names Start makes.
  const QStringList names =
      QDir(QString::fromStdString(folder)).entryList({"qel-*"}, QDir::System | QDir::Files);
  for (const QString& name : names) {
    const std::string path = folder + "/" + name.toStdString();
    if (path == fPath || !IsOwnSocket(path)) continue;
    peers.push_back({path, nullptr, {}, false});
    Contact(peers.back(), request);
  }
  // One deadline for all peers, started after every peer was contacted: a slow peer uses up time
  // that later peers then lack.
  const QDeadlineTimer deadline(timeoutMs);
  std::vector<TInstanceEntry> others;
  const std::string ok = std::string(Magic) + " ok ";
  for (TPeer& p : peers) {
    const std::string line = Await(p, request, deadline);
    // Example: "qel/1 ok 5000 Adder" gives LastActive 5000 and Title "Adder"; a line without
    // "qel/1 ok " leaves the peer out.
    if (line.rfind(ok, 0) != 0) continue;
    const std::string rest = line.substr(ok.size());
    const std::size_t blank = rest.find(' ');
    TInstanceEntry e;
    e.Id = p.Path;
    e.LastActive = std::atoll(rest.substr(0, blank).c_str());
    e.Title = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    others.push_back(std::move(e));
  }
  // Most recently activated first; equal stamps keep folder order. Only the other windows are
  // sorted, so this window stays in front.
  std::stable_sort(
      others.begin(), others.end(),
      [](const TInstanceEntry& a, const TInstanceEntry& b) { return a.LastActive > b.LastActive; });
  list.insert(list.end(), others.begin(), others.end());
  return list;
}

bool TInstances::Send(const std::string& id, const std::string& request, int timeoutMs) {
  // The id must still be a socket of this user; the empty id of this window itself gives false.
  if (id.empty() || !IsOwnSocket(id)) return false;
  TPeer p{id, nullptr, {}, false};
  // The request is wrapped into one protocol line; success is a reply line starting with "qel/1
  // ok".
  const std::string line = std::string(Magic) + " " + request + "\n";
  Contact(p, line);
  const QDeadlineTimer deadline(timeoutMs);
  return Await(p, line, deadline).rfind(std::string(Magic) + " ok", 0) == 0;
}

}  // namespace qel
