#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/causes.h"
#include "platform/text.h"

namespace thl {

namespace {

FileHook& hook() {
  static FileHook h;
  return h;
}

// Asks the test hook whether the operation may go ahead; false (with errno set) if it must fail.
bool allowed(FileOp op, const std::string& path) {
  if (!hook()) return true;
  const int e = hook()(op, path);
  if (e == 0) return true;
  errno = e;
  return false;
}

// What could not be done to which file, and why: "无法打开 /x/ID.qrsv（没有权限）".
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + "（" + causeText(errno) + "）";
  return false;
}

// The line feeds in a text, sixteen bytes a step.
std::size_t lineBreaks(std::string_view text) {
  std::size_t count = 0, i = 0;
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  while (i + 16 <= text.size()) {
    // Each byte lane counts down by one for every line feed, for at most 255 steps at a time.
    __m128i lanes = _mm_setzero_si128();
    for (int step = 0; step < 255 && i + 16 <= text.size(); ++step, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, feed));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < text.size(); ++i) count += text[i] == '\n';
  return count;
}

// close() that reports a failure; the descriptor is gone either way.
bool closeFile(int fd, const std::string& path, std::string* error) {
  if (!allowed(FileOp::Close, path)) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return fail(error, "无法关闭 " + path);
  }
  if (::close(fd) != 0) return fail(error, "无法关闭 " + path);
  return true;
}

}  // namespace

void setFileHook(FileHook h) {
  hook() = std::move(h);
}

FileLook lookAt(const std::string& path) {
  FileLook look;
  struct stat st {};
  if (!allowed(FileOp::Stat, path) || ::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      look.answer = FileLook::Answer::Absent;
    } else {
      look.answer = FileLook::Answer::Unknown;
      fail(&look.error, "无法访问 " + path);
    }
    return look;
  }
  look.answer = FileLook::Answer::Present;
  look.regular = S_ISREG(st.st_mode);
  look.folder = S_ISDIR(st.st_mode);
  look.size = st.st_size > 0 ? static_cast<unsigned long long>(st.st_size) : 0;
  return look;
}

bool readFilePieces(const std::string& path, std::string* error,
                    const std::function<void(std::string_view)>& take, std::size_t maxLines,
                    std::size_t maxBytes, bool* refused, std::size_t* size) {
  if (refused) *refused = false;
  if (!allowed(FileOp::Open, path)) return fail(error, "无法打开 " + path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(error, "无法打开 " + path);
  // errno is 0 when the file is refused for what it is rather than for a failed call.
  auto giveUp = [&](const std::string& what) {
    const int e = errno;
    if (error) *error = e != 0 ? what + "（" + causeText(e) + "）" : what;
    if (refused) *refused = e == 0;
    ::close(fd);
    return false;
  };
  struct stat st {};
  errno = 0;
  if (!allowed(FileOp::Stat, path) || ::fstat(fd, &st) != 0) return giveUp("无法访问 " + path);
  errno = 0;
  if (!S_ISREG(st.st_mode)) return giveUp(path + " 不是一个普通文件");
  if (size) *size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::size_t total = 0, breaks = 0;
  char buffer[1 << 16];
  for (;;) {
    if (!allowed(FileOp::Read, path)) return giveUp("无法读取 " + path);
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return giveUp("无法读取 " + path);
    }
    if (n == 0) break;
    errno = 0;
    const std::string_view piece(buffer, static_cast<std::size_t>(n));
    if (total + piece.size() > maxBytes)
      return giveUp(path + " 太大（超过" + num(static_cast<long long>(maxBytes)) + "字节）");
    total += piece.size();
    breaks += lineBreaks(piece);
    // More line breaks than lines allowed, or text after the last allowed line.
    if (breaks > maxLines || (breaks == maxLines && piece.back() != '\n'))
      return giveUp(path + " 的行数太多（超过" + num(static_cast<long long>(maxLines)) + "行）");
    take(piece);
  }
  return closeFile(fd, path, error);
}

std::optional<std::string> readFileBytes(const std::string& path, std::string* error,
                                         std::size_t maxLines, std::size_t maxBytes,
                                         bool* refused) {
  std::string bytes;
  std::size_t size = 0;
  bool sized = false;
  const bool read = readFilePieces(
      path, error,
      [&](std::string_view piece) {
        // Room for the whole file at once, as large as it said it was.
        if (!sized && size <= maxBytes) bytes.reserve(size);
        sized = true;
        bytes.append(piece);
      },
      maxLines, maxBytes, refused, &size);
  if (!read) return std::nullopt;
  return bytes;
}

std::optional<std::string> gbkText(std::string_view bytes, std::string* error) {
  // Convert the whole text at once; only when that fails, look for the line at fault.
  auto text = gbkToUtf8(bytes);
  if (!text) {
    std::size_t start = 0;
    long long line = 1;
    for (;;) {
      const std::size_t nl = bytes.find('\n', start);
      const std::string_view part =
          bytes.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!gbkToUtf8(part) || nl == std::string_view::npos) break;
      start = nl + 1;
      ++line;
    }
    if (error) *error = "第" + num(line) + "行不是有效的GBK文字";
  }
  return text;
}

std::vector<std::string_view> textLines(std::string_view all) {
  std::vector<std::string_view> lines;
  lines.reserve(lineBreaks(all) + 1);  // counted first: the list is made once, at its size
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t nl = all.find('\n', start);
    const std::size_t stop = nl == std::string_view::npos ? all.size() : nl;
    std::size_t end = stop;
    if (end > start && all[end - 1] == '\r') --end;
    lines.push_back(all.substr(start, end - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> gbkLines(std::string_view bytes, std::string* error) {
  const auto text = gbkText(bytes, error);
  if (!text) return std::nullopt;
  std::vector<std::string> lines;
  for (const std::string_view line : textLines(*text)) lines.emplace_back(line);
  return lines;
}

std::optional<std::string> gbkBytes(const std::vector<std::string>& lines, std::string* error) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // A line break inside a line would make two lines of it.
    if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos) {
      if (error) *error = "第" + num(static_cast<long long>(i + 1)) + "行含有换行";
      return std::nullopt;
    }
    if (!appendGbk(out, line)) {
      if (error) *error = "第" + num(static_cast<long long>(i + 1)) + "行含有无法保存的字符";
      return std::nullopt;
    }
    out += CRLF;
  }
  return out;
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWriter::giveUp(std::string* error, const std::string& what) {
  const int e = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  errno = e;
  return fail(error, what);
}

bool FileWriter::open(const std::string& path, std::string* error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = path;
  if (!allowed(FileOp::Open, path)) return fail(error, "无法创建 " + path);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return fail(error, "无法创建 " + path);
  return true;
}

bool FileWriter::write(std::string_view bytes, std::string* error) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!allowed(FileOp::Write, path_)) return giveUp(error, "无法写入 " + path_);
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return giveUp(error, "无法写入 " + path_);
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileWriter::finish(std::string* error) {
  if (fd_ < 0) return false;
  if (!allowed(FileOp::Sync, path_) || ::fsync(fd_) != 0)
    return giveUp(error, "无法把 " + path_ + " 写到磁盘上");
  const int fd = fd_;
  fd_ = -1;
  return closeFile(fd, path_, error);
}

bool writeFileBytes(const std::string& path, std::string_view bytes, std::string* error) {
  FileWriter file;
  return file.open(path, error) && file.write(bytes, error) && file.finish(error);
}

bool writeGbkLines(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error) {
  auto bytes = gbkBytes(lines, error);
  return bytes && writeFileBytes(path, *bytes, error);
}

bool renameFile(const std::string& from, const std::string& to, std::string* error) {
  if (!allowed(FileOp::Rename, from) || std::rename(from.c_str(), to.c_str()) != 0)
    return fail(error, "无法把 " + from + " 改名为 " + to);
  return true;
}

bool removeFile(const std::string& path, std::string* error) {
  if (!allowed(FileOp::Remove, path)) return fail(error, "无法删除 " + path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return fail(error, "无法删除 " + path);
  return true;
}

bool syncFolder(const std::string& folder, std::string* error) {
  if (!allowed(FileOp::OpenFolder, folder)) return fail(error, "无法打开文件夹 " + folder);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(error, "无法打开文件夹 " + folder);
  if (!allowed(FileOp::SyncFolder, folder) || ::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return fail(error, "无法把文件夹 " + folder + " 写到磁盘上");
  }
  ::close(fd);
  return true;
}

FileLock::~FileLock() {
  release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::Result FileLock::take(const std::string& path, std::string* error) {
  release();
  int fd = -1;
  if (allowed(FileOp::Open, path)) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file the player cannot write (left by a game started as another user, on a read-only
  // disk) or a folder of that name still locks: flock() asks no more than a look.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR) &&
      allowed(FileOp::Open, path))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(error, "无法打开 " + path), Result::Failed;
  // flock() belongs to this open file: a second open of the same file, even in this process,
  // cannot take it, and the system gives it up when the process ends.
  int r = 0;
  if (!allowed(FileOp::Lock, path)) {
    r = -1;
  } else {
    while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
  }
  if (r != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    if (e == EWOULDBLOCK) return Result::Held;
    return fail(error, "无法锁定 " + path), Result::Failed;
  }
  fd_ = fd;
  return Result::Taken;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the file gives the lock up
  fd_ = -1;
}

std::optional<bool> folderWritable(const std::string& folder, std::string* error) {
  // The answers a failed look can give: not there, or not ours to write in.
  const auto answers = [] {
    return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EPERM ||
           errno == EROFS;
  };
  struct stat st {};
  if (!allowed(FileOp::Stat, folder) || ::stat(folder.c_str(), &st) != 0) {
    if (answers()) return false;
    return fail(error, "无法访问 " + folder), std::nullopt;
  }
  if (!S_ISDIR(st.st_mode)) return false;
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  if (answers()) return false;
  return fail(error, "无法访问 " + folder), std::nullopt;
}

bool makeFolders(const std::string& folder, std::string* error) {
  // From the top down, making only the folders that are missing; a player's own are private.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && part.back() != '/') {
      FileLook l = lookAt(part);
      if (l.absent()) {
        const bool made = allowed(FileOp::MakeFolder, part) && ::mkdir(part.c_str(), 0700) == 0;
        if (!made && errno != EEXIST) return fail(error, "无法创建文件夹 " + part);
        if (!made) l = lookAt(part);  // made meanwhile by someone else
      }
      if (l.unknown()) {
        if (error) *error = l.error;
        return false;
      }
      if (l.present() && !l.folder) {
        if (error) *error = part + " 不是一个文件夹";
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace thl
