#include "single_instance.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>

namespace thl {

namespace {

// How long a second copy waits for the running one: to listen, when it has only just taken the
// lock, and to take the knock.
constexpr int kWaitMs = 3000;
constexpr int kRetryMs = 50;
const QByteArray kRaise = "raise\n";

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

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
  return name;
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
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(
            static_cast<int>(std::min<qint64>(deadline.remainingTime(), kWaitMs)))) {
      socket.write(kRaise);
      if (!socket.waitForBytesWritten(kWaitMs)) return Start::AlreadyRunning;
      socket.disconnectFromServer();
      return Start::Forwarded;
    }
    // Not listening yet, or gone: once more, until the running copy has had its time.
    if (deadline.hasExpired()) return Start::AlreadyRunning;
    QThread::msleep(kRetryMs);
  }
}

void SingleInstance::listen(const QString& name) {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      auto read = [this, socket] {
        if (socket->readAll().contains(kRaise.trimmed()) && onRaise) onRaise();
      };
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
      if (socket->bytesAvailable() > 0) read();
    }
  });
  // Only the holder of the lock listens, so a socket left by a copy that was killed is ours to
  // replace (Qt puts a socket made with access options in place by a rename, which replaces it
  // too). Without the socket the game still runs alone on its folder; a second copy then says so.
  QLocalServer::removeServer(name);
  server_->listen(name);
}

}  // namespace thl
