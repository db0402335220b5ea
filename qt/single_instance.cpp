#include "single_instance.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>

namespace thl {

namespace {

constexpr int kWaitMs = 2000;  // for the running copy to answer
const QByteArray kRaise = "raise\n";

// Listens on the game's socket until told to quit; each "raise" that comes asks the game, in its
// own thread, to come to the front. The socket is made and closed in this thread.
class Listener : public QThread {
 public:
  Listener(QString name, SingleInstance& owner) : name_(std::move(name)), owner_(&owner) {
    setObjectName(QStringLiteral("game socket"));
  }

  // Starts listening; returns once the socket is there, so that a copy started next finds it.
  void begin() {
    start();
    ready_.acquire();
  }

 protected:
  void run() override {
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
      while (QLocalSocket* socket = server.nextPendingConnection()) {
        auto read = [this, socket] {
          if (socket->readAll().contains(kRaise.trimmed())) raise();
        };
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        if (socket->bytesAvailable() > 0) read();
      }
    });
    // Without the socket the game still runs alone on its folder; a second copy then says so.
    server.listen(name_);
    ready_.release();
    exec();  // returns at once when told to quit before it began
  }

 private:
  void raise() {
    QMetaObject::invokeMethod(
        owner_,
        [owner = owner_] {
          if (owner->onRaise) owner->onRaise();
        },
        Qt::QueuedConnection);
  }

  const QString name_;
  SingleInstance* const owner_;
  QSemaphore ready_;
};

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() {
  if (listener_) {
    listener_->quit();
    listener_->wait();
  }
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
  return name;
}

SingleInstance::Start SingleInstance::start(const QString& lockPath, std::string* error) {
  const QString name = socketName(lockPath);
  switch (lock_.take(lockPath.toStdString(), error)) {
    case FileLock::Result::Failed:
      return Start::NoLock;
    case FileLock::Result::Held: {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (!socket.waitForConnected(kWaitMs)) return Start::AlreadyRunning;
      socket.write(kRaise);
      if (!socket.waitForBytesWritten(kWaitMs)) return Start::AlreadyRunning;
      socket.disconnectFromServer();
      return Start::Forwarded;
    }
    case FileLock::Result::Taken:
      break;
  }
  // Only the holder of the lock listens, so a socket left by a copy that was killed is ours to
  // replace.
  QLocalServer::removeServer(name);
  auto listener = std::make_unique<Listener>(name, *this);
  listener->begin();
  listener_ = std::move(listener);
  return Start::First;
}

}  // namespace thl
