// One game to a save folder: a second copy of the game started on the same folder opens no game
// and brings the running one to the front; the lock of a copy that was killed is taken over.
#include "single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/game.h"
#include "qt_host.h"

namespace thl::test {
namespace {

using Start = SingleInstance::Start;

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

// A first copy of the game on the folder of `lock`, and a second one started after it: the second
// brings the first to the front and ends.
void expectOneGame(const QString& lock) {
  SingleInstance first;
  int raised = 0;
  first.onRaise = [&] { ++raised; };
  ASSERT_EQ(first.start(lock), Start::First);
  SingleInstance second;
  EXPECT_EQ(second.start(lock), Start::Forwarded);
  EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
}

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
  ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
  expectOneGame(dir.filePath("other/game.lock"));
  // No save folder: no lock, and the game is told why.
  SingleInstance noFolder;
  std::string error;
  EXPECT_EQ(noFolder.start(dir.filePath("missing/game.lock"), &error), Start::NoLock);
  EXPECT_EQ(error, "无法打开 " + dir.filePath("missing/game.lock").toStdString() +
                       "（找不到文件或文件夹）");
}

// A lock file that cannot be opened for writing (left by a game started as another user, on a
// read-only disk), a folder in its place, or one that cannot be opened at all: two copies still
// never share the folder, and only when no lock can be had at all does the game hear so.
TEST(SingleInstanceTest, ALockFileThatCannotBeOpenedStillKeepsTheSecondCopyOut) {
  QTemporaryDir dir;
  const QString lock = dir.filePath("game.lock");
  const std::string lockPath = lock.toStdString();
  struct Case {
    const char* why;
    bool folder;    // a folder where the lock file should be
    int openFails;  // errno of every open of the lock file, of every lock file when `all`
    bool all;
  } cases[] = {
      {"a folder", true, 0, false},
      {"read-only", false, EROFS, false},
      {"cannot be opened", false, EACCES, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QDir(dir.path()).rmdir("game.lock");
    QFile::remove(lock);
    if (c.folder) {
      ASSERT_TRUE(QDir(dir.path()).mkdir("game.lock"));
    }
    setFileHook([&](FileOp op, const std::string& path) {
      return op == FileOp::Open && path == lockPath ? c.openFails : 0;
    });
    expectOneGame(lock);
    setFileHook(nullptr);
  }
  // No lock at all: said, with the folder's lock file and the cause.
  QFile::remove(lock);
  setFileHook([](FileOp op, const std::string&) { return op == FileOp::Open ? EACCES : 0; });
  SingleInstance alone;
  std::string error;
  EXPECT_EQ(alone.start(lock, &error), Start::NoLock);
  setFileHook(nullptr);
  EXPECT_EQ(error, "无法打开 " + lockPath + "（没有权限）");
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
    EXPECT_EQ(QFileInfo(SingleInstance::socketName(lock)).absolutePath(), QDir::tempPath());
  }
}

// A socket listening at a path as a game's does, below Qt; -1 when it could not be made.
int listenAt(const QByteArray& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A second copy started just after the first has taken the lock, before it listens, waits for it
// and brings it to the front rather than saying it cannot reach it.
TEST(SingleInstanceTest, TheSecondCopyWaitsForTheFirstToListen) {
  QTemporaryDir runtime, saves;
  RuntimeFolder set(runtime.path());
  const QString lock = saves.filePath("game.lock");
  const QString name = SingleInstance::socketName(lock);
  std::atomic<bool> held{false}, listened{false};
  // The first copy between its lock and its socket, a quarter of a second long.
  std::thread first([&] {
    SaveFolderLock mine;
    if (mine.take(saves.path().toStdString(), lock.toStdString(), nullptr) !=
        SaveFolderLock::Result::Taken)
      return;
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const int fd = listenAt(name.toLocal8Bit());
    listened = fd >= 0;
    while (held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd);
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  SingleInstance second;
  EXPECT_EQ(second.start(lock), Start::Forwarded);
  EXPECT_TRUE(listened);
  held = false;
  first.join();
}

// A socket connected to the path, -1 when it could not be.
int connectTo(const QByteArray& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

// Whether a game listens at the path: a connection is taken.
bool listensAt(const QByteArray& path) {
  const int fd = connectTo(path);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// The socket is the player's alone, even in the shared temporary folder; a knock is heard however
// it is cut up, anything else does not raise the game and a caller that talks on is hung up; the
// socket goes with the game.
TEST(SingleInstanceTest, OnlyAKnockRaisesTheGameAndTheSocketGoesWithIt) {
  QTemporaryDir saves;
  RuntimeFolder set{QString()};  // no runtime folder: the temporary folder
  const QString lock = saves.filePath("game.lock");
  const QByteArray name = SingleInstance::socketName(lock).toLocal8Bit();
  int raised = 0;
  {
    SingleInstance first;
    first.onRaise = [&] { ++raised; };
    ASSERT_EQ(first.start(lock), Start::First);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Cut in two.
    const int halves = connectTo(name);
    ASSERT_GE(halves, 0);
    ASSERT_EQ(::write(halves, "rai", 3), 3);
    QTest::qWait(50);
    EXPECT_EQ(raised, 0);
    ASSERT_EQ(::write(halves, "se\n", 3), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 5000));
    ::close(halves);
    // Talk on without the word: hung up, nothing raised.
    const int talker = connectTo(name);
    ASSERT_GE(talker, 0);
    const QByteArray talk(200, 'x');
    ASSERT_EQ(::write(talker, talk.constData(), static_cast<std::size_t>(talk.size())), 200);
    char got = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::recv(talker, &got, 1, MSG_DONTWAIT) == 0; }, 5000))
        << "the caller was not hung up";
    ::close(talker);
    // A caller that hangs up without a word.
    ::close(connectTo(name));
    QTest::qWait(50);
    EXPECT_EQ(raised, 1);
  }
  EXPECT_FALSE(QFileInfo::exists(QString::fromLocal8Bit(name)));
}

// A game that has no descriptor left for a caller stops listening, rather than being woken by the
// knock again and again; it goes on alone.
TEST(SingleInstanceTest, AGameWithNoDescriptorLeftStopsListening) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' checks of a call open descriptors of their own, and fail for want of them.
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  QTemporaryDir runtime, saves;
  RuntimeFolder set(runtime.path());
  const QString lock = saves.filePath("game.lock");
  const QByteArray name = SingleInstance::socketName(lock).toLocal8Bit();
  SingleInstance first;
  int raised = 0;
  first.onRaise = [&] { ++raised; };
  ASSERT_EQ(first.start(lock), Start::First);
  rlimit had{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &had), 0);
  // Room for the caller's socket and none more: the game cannot take the call.
  const int caller = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(caller, 0);
  rlimit tight = had;
  tight.rlim_cur = static_cast<rlim_t>(caller) + 1;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const bool connected =
      ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  const bool gone = connected && QTest::qWaitFor([&] { return !QFileInfo::exists(name); }, 5000);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &had), 0);
  ::close(caller);
  ASSERT_TRUE(connected);
  EXPECT_TRUE(gone) << "the game still listens";
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(listensAt(name));
}

// A copy killed while it listened leaves its socket behind: the next first copy replaces it, and
// the copy after that reaches it.
TEST(SingleInstanceTest, TheSocketOfAKilledCopyIsReplaced) {
  QTemporaryDir runtime, saves;
  RuntimeFolder set(runtime.path());
  const QString lock = saves.filePath("game.lock");
  const QByteArray name = SingleInstance::socketName(lock).toLocal8Bit();
  // What a killed copy leaves: a socket file that no one listens on.
  const int fd = listenAt(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(name)));
  expectOneGame(lock);
}

// A game the player minimised comes back when a second copy is started.
TEST(SingleInstanceTest, AMinimisedGameComesBackWhenStartedAgain) {
  QTemporaryDir runtime, saves;
  RuntimeFolder set(runtime.path());
  QtHost host;
  host.setQuitAction([] {});
  Game game(host, THL_APP_DIR);
  registerScreens(game);
  game.start();
  QWidget* title = host.window(*game.find("登录"));
  ASSERT_NE(title, nullptr);
  title->showMinimized();
  ASSERT_TRUE(title->windowState() & Qt::WindowMinimized);
  const QString lock = saves.filePath("game.lock");
  SingleInstance first;
  first.onRaise = [&host] { host.raiseFront(); };
  ASSERT_EQ(first.start(lock), Start::First);
  SingleInstance second;
  EXPECT_EQ(second.start(lock), Start::Forwarded);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !(title->windowState() & Qt::WindowMinimized); }, 5000));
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
  auto listening = [&] { return listensAt(name.toLocal8Bit()); };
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
