// One running game to a save folder. The first copy of the game holds the folder's lock for as
// long as it runs and listens on a local socket named after the folder; a second copy started on
// the same folder finds the lock taken, asks the running one to come to the front, and ends. The
// system frees the lock of a copy that was killed, so the next start takes it over at once.
// The socket is listened on in the game's own loop: an idle socket is one more descriptor for the
// loop to wait on, and wakes it only when a second copy knocks.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "state/save_lock.h"

class QSocketNotifier;

namespace thl {

class SingleInstance : public QObject {
 public:
  enum class Start {
    First,           // this copy holds the lock: the game may start
    Forwarded,       // another copy holds it and was asked to come to the front
    AlreadyRunning,  // another copy holds it but could not be reached
    NoLock,          // no lock could be had (error says why): nothing keeps another copy off
  };

  SingleInstance();
  ~SingleInstance() override;

  // Tries to become the one copy of the game on the save folder that holds lockPath. A copy that
  // finds the lock held waits a little for the running one to listen (it takes the lock just
  // before), and takes the lock itself if that one ends meanwhile.
  Start start(const QString& lockPath, std::string* error = nullptr);
  // Called (in the event loop) when a second copy asks this one to come to the front.
  std::function<void()> onRaise;

  // The socket's path for a lock file: the same for every copy of the game run by this user on
  // it; in the user's runtime folder when the session has a private one, in the temporary folder
  // otherwise.
  static QString socketName(const QString& lockPath);

 private:
  struct Caller;
  void listen(const QString& path);
  void answer();  // takes the copies that knock
  void hear(Caller& caller);
  void stopListening();

  SaveFolderLock lock_;
  int listening_ = -1;
  QSocketNotifier* knocks_ = nullptr;
  QString path_;
  std::vector<std::unique_ptr<Caller>> callers_;
};

}  // namespace thl
