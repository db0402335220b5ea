/*
 * Turns an errno value into a message for the player by a linear search of kCauses, with the first
 * match winning, so a value listed twice would only ever show its first text; values not listed
 * fall back to the system's text.
 */
#include "platform/causes.h"

#include <cerrno>
#include <cstring>

namespace thl {

namespace {

struct Cause {
  int value;
  const char* text;
};

// Every cause the game's file work can meet, in the player's words. EWOULDBLOCK and ENOTSUP are
// EAGAIN and EOPNOTSUPP here.
constexpr Cause kCauses[] = {
    {ENOSPC, "磁盘空间不足"},
    {EDQUOT, "超出了磁盘配额"},
    {EROFS, "磁盘是只读的"},
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {EIO, "读写磁盘时出错"},
    {ENOENT, "找不到文件或文件夹"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EISDIR, "这是一个文件夹"},
    {EEXIST, "已经有同名的文件"},
    {ENOTEMPTY, "文件夹不是空的"},
    {EMFILE, "游戏打开的文件太多"},
    {ENFILE, "系统打开的文件太多"},
    {ENAMETOOLONG, "文件名太长"},
    {ELOOP, "符号链接太多或成环"},
    {ENOMEM, "内存不足"},
    {EFBIG, "文件太大"},
    {EOVERFLOW, "文件太大"},
    {EBUSY, "文件正被占用"},
    {ETXTBSY, "文件正被占用"},
    {EXDEV, "不在同一个磁盘上"},
    {EMLINK, "链接太多"},
    {EAGAIN, "暂时无法完成"},
    {EINTR, "被打断了"},
    {ENOLCK, "无法加锁"},
    {ESTALE, "网络上的文件已经失效"},
    {ETIMEDOUT, "连接超时"},
    {ENODEV, "找不到设备"},
    {ENXIO, "找不到设备"},
    {EOPNOTSUPP, "这里的文件系统不支持这个操作"},
    {ENOSYS, "系统不支持这个操作"},
    {EINVAL, "系统不接受这个操作"},
    {EBADF, "文件已经关闭"},
};

}  // namespace

std::string causeText(int errnoValue) {
  for (const Cause& c : kCauses)
    if (c.value == errnoValue) return c.text;
  // For values outside the table, the text comes from std::strerror, in the system's language
  // rather than the game's.
  return std::strerror(errnoValue);
}

}  // namespace thl
