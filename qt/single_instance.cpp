#include "single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace thl {

namespace {

constexpr int kWaitMs = 2000;  // for the running copy to answer
const QByteArray kRaise = "raise\n";

}  // namespace

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName(const QString& lockPath) {
  const QString canonical = QFileInfo(lockPath).absoluteFilePath();
  const QByteArray hash =
      QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("tuohuanglu-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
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
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      auto read = [this, socket] {
        if (socket->readAll().contains(kRaise.trimmed()) && onRaise) onRaise();
      };
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, read);
      if (socket->bytesAvailable() > 0) read();
    }
  });
  // Without the socket the game still runs alone on its folder; a second copy then says so.
  server_->listen(name);
  return Start::First;
}

}  // namespace thl
