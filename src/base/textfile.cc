#include "base/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>

#include "base/paths.h"
#include "base/strings.h"

namespace velmora {

std::string ReadTextFile(const std::filesystem::path& file) {
  // One read into a string of the file's size: no stream buffer, no copy out of it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    // Straight into the string while it has room, else through the buffer (a file that grew,
    // or one whose size fstat does not know).
    const size_t room = bytes.capacity() - bytes.size();
    if (room > 0) {
      const size_t old_size = bytes.size();
      bytes.resize(bytes.capacity());
      const ssize_t n = ::read(fd, bytes.data() + old_size, room);
      if (n < 0 && errno == EINTR) {
        bytes.resize(old_size);
        continue;
      }
      bytes.resize(old_size + static_cast<size_t>(std::max<ssize_t>(n, 0)));
      if (n < 0) ok = false;
      if (n <= 0) break;
      continue;
    }
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return ok ? bytes : std::string();
}

bool WriteBytesAtomically(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return false;
  std::random_device rd;
  std::filesystem::path temp =
      folder / ("." + file.filename().string() + ".new-" + std::to_string(rd()));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text) {
  std::string bytes(text);
  bytes += kCrLf;
  return WriteBytesAtomically(file, bytes);
}

bool WriteTextFileByLines(const std::filesystem::path& file, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  size_t pos = 0;
  for (size_t cr; (cr = text.find('\r', pos)) != std::string_view::npos;) {
    bytes.append(text.substr(pos, cr - pos));
    bytes += kCrLf;
    pos = cr;
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
  }
  // The rest after the last line break is the last line; nothing is written for an empty rest,
  // which would be an empty line.
  if (pos < text.size()) {
    bytes.append(text.substr(pos));
    bytes += kCrLf;
  }
  return WriteBytesAtomically(file, bytes);
}

void AppendToTempFile(std::string_view file_name, std::string_view text) {
  // Same result as reading the log, adding the line and rewriting it without empty lines, but
  // without rewriting a growing log for every line.
  std::error_code ec;
  std::filesystem::create_directories(TempFolder(), ec);
  std::string lines;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    if (end > pos) {
      lines.append(text.substr(pos, end - pos));
      lines += kCrLf;
    }
    pos = end + 1;
  }
  std::ofstream out(TempFolder() / std::string(file_name), std::ios::binary | std::ios::app);
  out << lines;
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name) {
  std::error_code ec;
  std::filesystem::path exact = folder / std::string(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

}  // namespace velmora
