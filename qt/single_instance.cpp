#include "single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace thl {

namespace {

// How long a second copy waits for the running one: to listen, when it has only just taken the
// lock, and to take the knock.
constexpr int kWaitMs = 3000;
constexpr int kRetryMs = 50;
constexpr char kRaise[] = "raise\n";
// A knock is a word; whoever sends more is not a copy of the game.
constexpr std::size_t kMostHeard = 64;

// The address of the socket at `path`; false when the path is too long for one.
bool addressOf(const QString& path, sockaddr_un* address) {
  const QByteArray bytes = QFile::encodeName(path);
  *address = {};
  address->sun_family = AF_UNIX;
  if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address->sun_path)
    return false;
  std::memcpy(address->sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

// Knocks on the running copy's socket: true when it was reached and told to come to the front.
bool knock(const QString& path) {
  sockaddr_un address{};
  if (!addressOf(path, &address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // A local socket connects at once or not at all (a full queue says EAGAIN: knock again later).
  const bool told =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL) ==
          static_cast<ssize_t>(sizeof kRaise - 1);
  ::close(fd);
  return told;
}

}  // namespace

// One copy that knocked, heard until it has said its word or hung up.
struct SingleInstance::Caller {
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
  QByteArray heard;
};

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
  for (auto& caller : callers_) ::close(caller->fd);
  stopListening();
}

void SingleInstance::stopListening() {
  if (listening_ < 0) return;
  // Maybe in the middle of its own signal: let go of it once that is over.
  knocks_->setEnabled(false);
  std::exchange(knocks_, nullptr)->deleteLater();
  ::close(std::exchange(listening_, -1));
  // Still the holder of the lock: the socket is ours to take away.
  ::unlink(QFile::encodeName(path_).constData());
}

QString SingleInstance::socketName(const QString& lockPath) {
  const QString canonical = QFileInfo(lockPath).absoluteFilePath();
  const QByteArray hash =
      QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  const QString name =
      QStringLiteral("tuohuanglu-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
  // The socket lies in the player's own runtime folder when the session has one: no other user
  // can see it there, or take its name first, and the session clears it at the end. Only a
  // folder that is the player's alone will do; without one it lies in the shared temporary
  // folder, under a name that carries the player's number.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid() && (st.st_mode & 077) == 0) {
    const QString path = QString::fromLocal8Bit(runtime) + QLatin1Char('/') + name;
    if (static_cast<std::size_t>(path.toLocal8Bit().size()) < sizeof(sockaddr_un::sun_path))
      return path;
  }
  return QDir::tempPath() + QLatin1Char('/') + name;
}

SingleInstance::Start SingleInstance::start(const QString& lockPath, std::string* error) {
  const QString name = socketName(lockPath);
  const std::string lock = lockPath.toStdString();
  const std::string folder = QFileInfo(lockPath).absolutePath().toStdString();
  const QDeadlineTimer deadline(kWaitMs);
  for (;;) {
    switch (lock_.take(folder, lock, error)) {
      case SaveFolderLock::Result::Failed:
        return Start::NoLock;
      case SaveFolderLock::Result::Taken:
        listen(name);
        return Start::First;
      case SaveFolderLock::Result::Held:
        break;
    }
    if (knock(name)) return Start::Forwarded;
    // Not listening yet, or gone: once more, until the running copy has had its time.
    if (deadline.hasExpired()) return Start::AlreadyRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
}

void SingleInstance::listen(const QString& path) {
  // Only the holder of the lock listens, so a socket left by a copy that was killed is ours to
  // replace. Without the socket the game still runs alone on its folder; a second copy then says
  // so.
  sockaddr_un address{};
  if (!addressOf(path, &address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  ::unlink(address.sun_path);
  // The player's alone before anyone can knock: no one connects before it listens.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return;
  }
  listening_ = fd;
  path_ = path;
  knocks_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  QObject::connect(knocks_, &QSocketNotifier::activated, this, [this] { answer(); });
}

void SingleInstance::answer() {
  for (;;) {
    const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0 &&
        (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED))
      return;
    if (fd < 0) {
      // No descriptor for the caller (the game has too many open): its knock would wake the loop
      // again and again. The game goes on alone; a second copy then says it cannot reach it.
      stopListening();
      return;
    }
    auto caller = std::make_unique<Caller>();
    caller->fd = fd;
    caller->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    Caller* c = caller.get();
    QObject::connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { hear(*c); });
    callers_.push_back(std::move(caller));
    hear(*c);  // what it said before it was seen
  }
}

void SingleInstance::hear(Caller& caller) {
  char bytes[kMostHeard];
  ssize_t n = 0;
  while (static_cast<std::size_t>(caller.heard.size()) <= kMostHeard &&
         (n = ::recv(caller.fd, bytes, sizeof bytes, 0)) > 0)
    caller.heard.append(bytes, n);
  const bool raise = caller.heard.contains(QByteArray(kRaise).trimmed());
  // All it said is read and it may say more; one that talks on past a word leaves the loop with
  // more to read, and is hung up.
  const bool waiting = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
  if (!raise && waiting) return;
  // Said, hung up or talked on: done with it.
  caller.notifier->setEnabled(false);
  caller.notifier->deleteLater();
  ::close(caller.fd);
  std::erase_if(callers_, [&caller](const auto& c) { return c.get() == &caller; });
  if (raise && onRaise) onRaise();
}

}  // namespace thl
