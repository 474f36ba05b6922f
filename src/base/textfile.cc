#include "base/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "base/paths.h"
#include "base/strings.h"

namespace velmora {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  // One read into a string of the file's size: no stream buffer, no copy out of it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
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
  if (!ok) return std::nullopt;
  return bytes;
}

std::string ReadTextFile(const std::filesystem::path& file) {
  std::optional<std::string> bytes = ReadFileBytes(file);
  return bytes ? std::move(*bytes) : std::string();
}

namespace {

// A new name beside `file`, for a file written on the way to replacing it.
std::filesystem::path NameBeside(const std::filesystem::path& file, std::string_view tag) {
  std::random_device rd;
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  return folder / ("." + file.filename().string() + std::string(tag) + std::to_string(rd()));
}

// Creates `file` (it must not exist) with the bytes, and syncs it. With `exact_mode` the file
// gets exactly the mode bits `mode` (those of the file it replaces), else `mode` under the
// process's umask.
bool WriteNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode,
                  bool exact_mode) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = !exact_mode || ::fchmod(fd, mode) == 0;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (ok && left > 0) {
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
  std::error_code ec;
  if (!ok) std::filesystem::remove(file, ec);
  return ok;
}

// A second name for the old file, so that it can be put back: a hard link, else a copy.
bool KeepOldFile(const std::filesystem::path& file, const std::filesystem::path& keep,
                 mode_t mode) {
  if (::link(file.c_str(), keep.c_str()) == 0) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return !in.bad() && WriteNewFile(keep, bytes.str(), mode, true);
}

void SyncFolder(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// One file on its way: the new text written beside it and, for a file that existed, its old
// file under a second name.
struct Staged {
  std::filesystem::path target, fresh, old;
  bool existed = false;
};

void RemoveStaged(const std::vector<Staged>& staged) {
  std::error_code ec;
  for (const Staged& s : staged) {
    if (!s.fresh.empty()) std::filesystem::remove(s.fresh, ec);
    if (!s.old.empty()) std::filesystem::remove(s.old, ec);
  }
}

}  // namespace

bool IsWriteCopyName(std::string_view name) {
  auto mark = name.rfind(".new-");
  if (mark == std::string_view::npos) mark = name.rfind(".old-");
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  const std::string_view digits = name.substr(mark + 5);
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RemoveStaleWriteCopies(const std::filesystem::path& folder) {
  // A copy younger than this may belong to a write still in progress in another process.
  constexpr auto kStale = std::chrono::minutes(1);
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code entry_ec;
    if (!IsWriteCopyName(it->path().filename().string()) || !it->is_regular_file(entry_ec))
      continue;
    const auto written = it->last_write_time(entry_ec);
    if (!entry_ec && now - written > kStale) std::filesystem::remove(it->path(), entry_ec);
  }
}

bool IsReadOnlyFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

bool WriteFilesAsUnit(std::span<const FileReplacement> files, const ReplaceFileStep& replace) {
  // Copies that killed writes left go first, once per folder: the second names this write
  // gives old files share their (old) times and must not look left over to its own sweep.
  std::vector<std::filesystem::path> swept;
  for (const FileReplacement& f : files) {
    std::filesystem::path folder = f.file.parent_path().empty() ? "." : f.file.parent_path();
    if (std::find(swept.begin(), swept.end(), folder) != swept.end()) continue;
    RemoveStaleWriteCopies(folder);
    swept.push_back(folder);
  }
  std::vector<Staged> staged;
  staged.reserve(files.size());
  for (const FileReplacement& f : files) {
    // The last file to be replaced never has to go back: its old file needs no second name.
    const bool last = staged.size() + 1 == files.size();
    std::error_code ec;
    std::filesystem::path folder = f.file.parent_path().empty() ? "." : f.file.parent_path();
    if (!std::filesystem::is_directory(folder, ec) || IsReadOnlyFile(f.file)) {
      RemoveStaged(staged);
      return false;
    }
    Staged s{f.file, NameBeside(f.file, ".new-"), {}, false};
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(f.file.c_str(), &st) == 0) {
      s.existed = true;
      mode = st.st_mode & 07777;
    }
    if (!WriteNewFile(s.fresh, f.bytes, mode, s.existed)) {
      RemoveStaged(staged);
      return false;
    }
    if (s.existed && !last) {
      s.old = NameBeside(f.file, ".old-");
      if (!KeepOldFile(f.file, s.old, mode)) {
        s.old.clear();
        staged.push_back(s);
        RemoveStaged(staged);
        return false;
      }
    }
    staged.push_back(s);
  }

  for (size_t i = 0; i < staged.size(); ++i) {
    const Staged& s = staged[i];
    const bool replaced =
        replace ? replace(s.fresh, s.target) : ::rename(s.fresh.c_str(), s.target.c_str()) == 0;
    if (replaced) continue;
    // Put back what was replaced before this file.
    std::error_code ec;
    for (size_t j = 0; j < i; ++j) {
      Staged& done = staged[j];
      if (done.existed) {
        if (::rename(done.old.c_str(), done.target.c_str()) == 0) done.old.clear();
      } else {
        std::filesystem::remove(done.target, ec);
      }
      done.fresh.clear();
    }
    RemoveStaged(staged);
    return false;
  }
  for (Staged& s : staged) s.fresh.clear();
  RemoveStaged(staged);
  if (!staged.empty()) SyncFolder(staged.front().target);
  return true;
}

bool WriteBytesAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const FileReplacement one{file, bytes};
  return WriteFilesAsUnit({&one, 1});
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text) {
  std::string bytes(text);
  bytes += kCrLf;
  return WriteBytesAtomically(file, bytes);
}

std::string TextBytesByLines(std::string_view text) {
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
  return bytes;
}

bool WriteTextFileByLines(const std::filesystem::path& file, std::string_view text) {
  return WriteBytesAtomically(file, TextBytesByLines(text));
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
