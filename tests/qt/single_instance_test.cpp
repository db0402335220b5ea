// One game to a save folder: a second copy of the game started on the same folder opens no game
// and brings the running one to the front; the lock of a copy that was killed is taken over.
#include "single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace thl::test {
namespace {

using Start = SingleInstance::Start;

TEST(SingleInstanceTest, TheSecondCopyAsksTheFirstToComeToTheFrontAndEnds) {
  QTemporaryDir dir;
  const QString lock = dir.filePath("game.lock");
  SingleInstance first;
  int raised = 0;
  first.onRaise = [&] { ++raised; };
  ASSERT_EQ(first.start(lock), Start::First);
  SingleInstance second;
  EXPECT_EQ(second.start(lock), Start::Forwarded);
  EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
  // Another folder is another game.
  SingleInstance elsewhere;
  EXPECT_EQ(elsewhere.start(dir.filePath("other.lock")), Start::First);
  // No save folder: nothing to keep apart, and nothing stops the game.
  SingleInstance noFolder;
  EXPECT_EQ(noFolder.start(dir.filePath("missing/game.lock")), Start::NoLock);
}

TEST(SingleInstanceTest, ACopyThatHoldsTheLockButDoesNotAnswerIsStillRunning) {
  QTemporaryDir dir;
  const QString lock = dir.filePath("game.lock");
  FileLock held;  // a copy of the game that holds the lock and listens on no socket
  ASSERT_EQ(held.take(lock.toStdString(), nullptr), FileLock::Result::Taken);
  SingleInstance second;
  EXPECT_EQ(second.start(lock), Start::AlreadyRunning);
}

TEST(SingleInstanceTest, TheLockOfAKilledCopyIsTakenOver) {
  QTemporaryDir dir;
  const QString lock = dir.filePath("game.lock");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileLock mine;
    const char took = mine.take(lock.toStdString(), nullptr) == FileLock::Result::Taken ? 1 : 0;
    if (::write(ready[1], &took, 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  char took = 0;
  ASSERT_EQ(::read(ready[0], &took, 1), 1);
  ASSERT_EQ(took, 1);
  FileLock probe;
  EXPECT_EQ(probe.take(lock.toStdString(), nullptr), FileLock::Result::Held);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  SingleInstance next;
  EXPECT_EQ(next.start(lock), Start::First);
  ::close(ready[0]);
  ::close(ready[1]);
}

// The runtime folder the copies are started with, for as long as it lives; the one before after.
class RuntimeFolder {
 public:
  explicit RuntimeFolder(const QString& path)
      : had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), before_(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", path.toLocal8Bit());
  }
  ~RuntimeFolder() {
    if (had_)
      qputenv("XDG_RUNTIME_DIR", before_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }

 private:
  const bool had_;
  const QByteArray before_;
};

// The socket lies in the player's runtime folder when it is the player's alone, where no other
// user sees it or takes its name first; one that others may enter is passed over for the shared
// temporary folder.
TEST(SingleInstanceTest, TheSocketLiesInTheRuntimeFolderWhenItIsThePlayersAlone) {
  QTemporaryDir runtime, saves;
  const QString lock = saves.filePath("game.lock");
  ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  {
    RuntimeFolder set(runtime.path());
    const QString name = SingleInstance::socketName(lock);
    EXPECT_EQ(QFileInfo(name).absolutePath(), runtime.path());
    SingleInstance first;
    int raised = 0;
    first.onRaise = [&] { ++raised; };
    ASSERT_EQ(first.start(lock), Start::First);
    EXPECT_TRUE(QFileInfo(name).exists());
    SingleInstance second;
    EXPECT_EQ(second.start(lock), Start::Forwarded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
  }
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::WriteOther | QFile::ExeOther));
  for (const QString& unfit : {runtime.path(), QStringLiteral("relative"), QString()}) {
    SCOPED_TRACE(unfit.toStdString());
    RuntimeFolder set(unfit);
    EXPECT_FALSE(SingleInstance::socketName(lock).contains(QLatin1Char('/')));
  }
}

// The real program, twice on one program folder: the second start ends at once with nothing said
// and the first goes on; killed, the first leaves its lock to the next start.
TEST(SingleInstanceTest, TheRealProgramStartsOnceOnAFolder) {
  QTemporaryDir dir;
  const QString program = dir.filePath("tuohuanglu");
  const QString built = QStringLiteral(THL_APP_DIR "/tuohuanglu");
  // The program's folder is the one it runs from: a link to the program in a folder of our own,
  // with the data beside it.
  if (!QFile::link(QStringLiteral(THL_APP_DIR "/date"), dir.filePath("date")) ||
      !QDir(dir.path()).mkdir("memories") ||
      (::link(built.toLocal8Bit().constData(), program.toLocal8Bit().constData()) != 0 &&
       !QFile::copy(built, program)))
    GTEST_SKIP() << "cannot make a program folder in " << dir.path().toStdString();
  RuntimeFolder runtime(dir.path());  // private to us, as Qt wants it, and where the socket lies
  const QString name = SingleInstance::socketName(dir.filePath("memories/game.lock"));
  EXPECT_EQ(QFileInfo(name).absolutePath(), dir.path());
  auto listening = [&] {
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(100);
  };
  auto startProgram = [&](QProcess& p) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("XDG_RUNTIME_DIR", dir.path());  // private to us, as Qt wants it
    p.setProcessEnvironment(env);
    p.start(program, {});
    return p.waitForStarted(10000);
  };

  QProcess first;
  ASSERT_TRUE(startProgram(first));
  ASSERT_TRUE(QTest::qWaitFor(listening, 20000)) << "the first copy never listened";
  QProcess second;
  ASSERT_TRUE(startProgram(second));
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardError(), "");
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  first.waitForFinished(10000);
  QProcess third;
  ASSERT_TRUE(startProgram(third));
  EXPECT_TRUE(QTest::qWaitFor(listening, 20000)) << "the lock of the killed copy was not taken";
  EXPECT_EQ(third.state(), QProcess::Running);
  third.kill();
  third.waitForFinished(10000);
}

}  // namespace
}  // namespace thl::test
