#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace thl {

namespace fs = std::filesystem;

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::path(path), ec);
}

std::optional<std::vector<std::string>> readGbkLines(const std::string& path, std::string* error) {
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) {
    if (error) *error = "无法打开文件";
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "读取文件失败";
    return std::nullopt;
  }
  const std::string bytes = buf.str();
  // Convert the whole file at once; only when that fails, look for the line at fault.
  auto text = gbkToUtf8(bytes);
  if (!text) {
    std::size_t start = 0;
    long long line = 1;
    for (;;) {
      std::size_t nl = bytes.find('\n', start);
      std::string_view part = std::string_view(bytes).substr(
          start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!gbkToUtf8(part) || nl == std::string::npos) break;
      start = nl + 1;
      ++line;
    }
    if (error) *error = "第" + num(line) + "行不是有效的GBK文字";
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::string_view all = *text;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t nl = all.find('\n', start);
    std::size_t stop = nl == std::string::npos ? all.size() : nl;
    std::size_t end = stop;
    if (end > start && all[end - 1] == '\r') --end;
    lines.emplace_back(all.substr(start, end - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool writeGbkLines(const std::string& path, const std::vector<std::string>& lines,
                   std::string* error) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto gbk = utf8ToGbk(lines[i]);
    if (!gbk) {
      if (error) *error = "第" + num(static_cast<long long>(i + 1)) + "行含有无法保存的字符";
      return false;
    }
    bytes += *gbk;
    bytes += CRLF;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace thl
