/*
 * Keeps a .dat file as its lines plus two indexes. Declarations are indexed by name, with type,
 * array size, line and the column after the name. Assignments are indexed by key ("NAME" or
 * "NAME[i]") and point to the value's column range in its line. Refresh compares a stat stamp and
 * parses again only when the file changed, and Get cuts a value straight out of its stored line.
 * Put validates the reference with Check, converts the value through Assign, edits or inserts
 * text, and then Save rebuilds the bytes for WriteFile, which replaces the file by rename and
 * keeps the new file's stamp so the next Refresh does not parse it again.
 */
#include "sim/data_list.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/strings.h"
#include "base/textfile.h"

namespace velmora::sim {
namespace fs = std::filesystem;
namespace {

// "$" counts as a word character, so a name such as $X reads as one word.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Returns the run of word characters, upper-cased, so names match without regard to case. At a
// non-word character it returns "" and leaves pos there, which callers read as "no word".
std::string NextWord(std::string_view text, size_t* pos) {
  while (*pos < text.size() && (text[*pos] == ' ' || text[*pos] == '\t')) ++*pos;
  size_t start = *pos;
  while (*pos < text.size() && IsWordChar(text[*pos])) ++*pos;
  return ToUpper(text.substr(start, *pos - start));
}

void SkipBlanks(std::string_view text, size_t* pos) {
  while (*pos < text.size() && (text[*pos] == ' ' || text[*pos] == '\t')) ++*pos;
}

// Where a ";" comment starts (outside quotes), or the end of the line.
size_t CommentStart(std::string_view line) {
  // A quote toggles the quoted state, so the ";" in "a;b" starts no comment, and an unclosed quote
  // hides every later ";".
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ';' && !quoted) return i;
  }
  return line.size();
}

size_t TrimmedEnd(std::string_view text, size_t begin, size_t end) {
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return end;
}

bool IsBuiltinType(const std::string& word) {
  static const char* kTypes[] = {"INT",   "REAL", "BOOL",   "CHAR",   "FRAME", "POS",  "E3POS",
                                 "E6POS", "AXIS", "E3AXIS", "E6AXIS", "FDAT",  "PDAT", "LDAT"};
  for (const char* t : kTypes) {
    if (word == t) return true;
  }
  return false;
}

// "[n]" at pos: true with the number (nullopt for "[]").
bool ReadBrackets(std::string_view text, size_t* pos, std::optional<int>* number) {
  if (*pos >= text.size() || text[*pos] != '[') return false;
  size_t close = text.find(']', *pos);
  if (close == std::string_view::npos) return false;
  // Only the first "]" closes. Blanks inside are trimmed, so "[ 3 ]" gives 3 and "[ ]" counts as
  // empty. pos moves past "]" even when the contents then fail, and the caller drops the line in
  // that case.
  std::string inside = Trim(text.substr(*pos + 1, close - *pos - 1));
  *pos = close + 1;
  if (inside.empty()) {
    number->reset();
    return true;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), value);
  if (ec != std::errc() || end != inside.data() + inside.size()) return false;
  *number = value;
  return true;
}

}  // namespace

// Nanosecond time, size and inode together. A file replaced by rename has a different inode from
// the one it replaced, so a swap is seen even when time and size match.
DataList::Stamp DataList::StampOf(const struct stat& st) {
  return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size, st.st_ino};
}

bool DataList::Refresh() {
  struct stat st {};
  // A missing or non-regular file empties every index and forgets the stamp. Lookups then report
  // unknown variables, and the next successful stat parses the file again.
  if (::stat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    stamp_.reset();
    lines_.clear();
    declarations_.clear();
    assignments_.clear();
    return false;
  }
  const Stamp stamp = StampOf(st);
  if (stamp_ && *stamp_ == stamp) return true;
  Parse(ReadTextFile(file_));
  stamp_ = stamp;
  return true;
}

// The controller is the only writer of its data lists: the new text goes to a fixed name beside
// the file and takes the file's place in one rename, so a reader finds the old or the new list,
// never part of one. The stamp is that of the new file.
bool DataList::WriteFile(std::string_view bytes) {
  struct stat old {};
  mode_t mode = 0644;
  if (::stat(file_.c_str(), &old) == 0) {
    // A file with no write bit for anyone is refused before anything is created. Otherwise the new
    // file keeps the old permission bits, and a new list gets 0644.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;  // read-only
    mode = old.st_mode & 07777;
  }
  // For example, "A.DAT" is written as ".A.DAT.writing" in the same folder, so the rename stays
  // within one directory.
  const fs::path fresh = file_.parent_path() / ("." + file_.filename().string() + ".writing");
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // fchmod sets the mode exactly, because open's mode is reduced by the umask and is ignored when
  // the temporary already exists.
  bool ok = ::fchmod(fd, mode) == 0;
  // A short write continues where it stopped and EINTR retries. An error or a zero return stops
  // the loop with failure.
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  struct stat written {};
  // The stamp is taken from the descriptor. Rename keeps inode, times and size, so the stamp
  // equals what a later stat of file_ reports.
  ok = ok && ::fstat(fd, &written) == 0;
  // close runs even after a failed write, and a failed close also fails the write.
  ok = ::close(fd) == 0 && ok;
  // On any failure the temporary is removed and the old file is left untouched.
  if (!ok || ::rename(fresh.c_str(), file_.c_str()) != 0) {
    ::unlink(fresh.c_str());
    return false;
  }
  stamp_ = StampOf(written);
  return true;
}

void DataList::Parse(const std::string& bytes) {
  lines_.clear();
  declarations_.clear();
  assignments_.clear();
  // CRLF is chosen when any "\r\n" appears, or when there is no newline at all, which includes an
  // empty file. "A=1\nB=2" keeps "\n".
  line_end_ = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos
                  ? "\r\n"
                  : "\n";
  // An empty file, or one that ends in "\n", gets a line end after its last line when saved. A
  // file without a final line end is saved without one.
  final_line_end_ = bytes.empty() || bytes.back() == '\n';
  size_t start = 0;
  // Splits at "\n" and drops one trailing "\r" per line. A final "\n" adds no empty line, so
  // "A\r\nB\r\n" gives two lines.
  while (start < bytes.size()) {
    size_t lf = bytes.find('\n', start);
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = lf == std::string::npos ? bytes.size() : lf + 1;
  }
  for (size_t i = 0; i < lines_.size(); ++i) ParseLine(i);
}

void DataList::ParseLine(size_t index) {
  const std::string& line = lines_[index];
  const size_t end = CommentStart(line);
  // Only the text before a comment is parsed, but the whole line is kept, so comments survive
  // rewrites; columns in body are columns in the line.
  std::string_view body = std::string_view(line).substr(0, end);
  size_t pos = 0;
  std::string word = NextWord(body, &pos);
  if (word.empty()) return;
  bool declaration = false;
  // Any run of DECL, GLOBAL and CONST is skipped, and only DECL marks a declaration. "GLOBAL INT
  // X" is still taken as one because INT is a built-in type.
  while (word == "DECL" || word == "GLOBAL" || word == "CONST") {
    declaration = declaration || word == "DECL";
    word = NextWord(body, &pos);
  }
  if (declaration || IsBuiltinType(word)) {
    Declaration d;
    d.type = word;
    d.line = index;
    std::string name = NextWord(body, &pos);
    if (name.empty()) return;
    SkipBlanks(body, &pos);
    std::optional<int> size;
    if (pos < body.size() && body[pos] == '[') {
      // A bad or non-positive size, or "[]", drops the declaration from the index, so "DECL INT
      // A[0]" is ignored.
      if (!ReadBrackets(body, &pos, &size) || !size || *size < 1) return;
      d.size = *size;
    }
    // In "DECL INT N" this is column 10, where Put inserts "=value" when the variable has none
    // yet.
    d.name_end = pos;
    // A later declaration of the same name replaces the earlier one in the index.
    declarations_[name] = d;
    SkipBlanks(body, &pos);
    // An initial value on the declaration line counts only for single values and CHAR arrays, as
    // in "DECL CHAR T[8]=\"ab\"" stored under "T". Other arrays get their values from separate
    // NAME[i]= lines.
    if (pos < body.size() && body[pos] == '=' && (d.size == 0 || d.type == "CHAR")) {
      ++pos;
      SkipBlanks(body, &pos);
      // The value runs from after the blanks that follow "=" to the end of the body, trailing
      // blanks trimmed, so "X = 5 ;c" yields "5".
      assignments_[name] = {index, pos, TrimmedEnd(body, pos, body.size())};
    }
    return;
  }
  // NAME=value, NAME[i]=value, NAME[]=value
  std::string key = word;
  SkipBlanks(body, &pos);
  if (pos < body.size() && body[pos] == '[') {
    std::optional<int> element;
    if (!ReadBrackets(body, &pos, &element)) return;
    // "NAME[]" is stored under the bare name, the key a CHAR array uses. The number is normalised,
    // so "[ 03 ]" becomes "NAME[3]".
    if (element) key += "[" + std::to_string(*element) + "]";
    SkipBlanks(body, &pos);
  }
  // Lines that are neither declarations nor assignments stay in lines_ but enter no index.
  if (pos >= body.size() || body[pos] != '=') return;
  ++pos;
  SkipBlanks(body, &pos);
  assignments_[key] = {index, pos, TrimmedEnd(body, pos, body.size())};
}

const std::string* DataList::TypeOf(const std::string& name) const {
  auto found = declarations_.find(name);
  return found == declarations_.end() ? nullptr : &found->second.type;
}

std::vector<std::string> DataList::Names() const {
  // declarations_ is sorted by name, so the names are sorted again by their declaring line to
  // restore file order.
  std::vector<std::pair<size_t, std::string>> ordered;
  for (const auto& [name, d] : declarations_) ordered.emplace_back(d.line, name);
  std::sort(ordered.begin(), ordered.end());
  std::vector<std::string> names;
  for (auto& [line, name] : ordered) names.push_back(std::move(name));
  return names;
}

bool DataList::Check(const VarRef& ref, const Declaration** declaration, SimError* error) const {
  auto found = declarations_.find(ref.name);
  if (found == declarations_.end()) {
    *error =
        MakeError(ErrorNo::kUnknownVariable, "VAR_UNKNOWN", "variable not declared", {ref.name});
    return false;
  }
  const Declaration& d = found->second;
  // A CHAR array is read and written whole and refuses an index. Any other array needs an index,
  // and a single value must have none.
  const bool char_array = d.type == "CHAR" && d.size > 0;
  if (char_array ? ref.index.has_value() : (d.size > 0) != ref.index.has_value()) {
    *error = MakeError(ErrorNo::kSyntax, "INDEX_EXPECTED",
                       d.size > 0 && !char_array ? "an array element needs an index"
                                                 : "the variable is not an array",
                       {ref.Key()});
    return false;
  }
  // Indices count from 1, so for A[5] the valid ones are 1 to 5, and A[0] or A[6] fail with the
  // size in the error.
  if (ref.index && (*ref.index < 1 || *ref.index > d.size)) {
    *error = MakeError(ErrorNo::kIndexOutOfRange, "INDEX_RANGE", "index out of range",
                       {ref.Key(), std::to_string(d.size)});
    return false;
  }
  *declaration = &d;
  return true;
}

bool DataList::Get(const VarRef& ref, Value* value, SimError* error) const {
  const Declaration* d = nullptr;
  if (!Check(ref, &d, error)) return false;
  auto found = assignments_.find(ref.Key());
  // A declared variable with no value is reported as not assigned; no default is given.
  if (found == assignments_.end()) {
    *error =
        MakeError(ErrorNo::kNotAssigned, "VALUE_NOT_ASSIGNED", "value not assigned", {ref.Key()});
    return false;
  }
  const Assignment& a = found->second;
  value->type = d->type;
  value->text = lines_[a.line].substr(a.value_begin, a.value_end - a.value_begin);
  return true;
}

bool DataList::Put(const VarRef& ref, const Value& value, SimError* error) {
  const Declaration* d = nullptr;
  if (!Check(ref, &d, error)) return false;
  const std::string key = ref.Key();
  auto found = assignments_.find(key);
  std::string current;
  if (found != assignments_.end()) {
    const Assignment& a = found->second;
    current = lines_[a.line].substr(a.value_begin, a.value_end - a.value_begin);
  }
  Value assigned;
  // Assign gets the current text, empty when there is none, and produces the literal to store.
  if (!Assign(d->type, current, value, &assigned, error)) return false;
  if (found != assignments_.end()) {
    // The value changes in its line; the line's other parts and every other line keep their
    // places, so the index needs only this value's new end.
    Assignment& a = found->second;
    lines_[a.line].replace(a.value_begin, a.value_end - a.value_begin, assigned.text);
    a.value_end = a.value_begin + assigned.text.size();
    // The indexes already describe the edited lines, so Save does not parse again.
    return Save(false, error);
  }
  if (!ref.index) {
    // An unassigned single value or CHAR array gets "=text" after its name on the declaration
    // line, which ParseLine later reads as its assignment.
    lines_[d->line].insert(d->name_end, "=" + assigned.text);
  } else {
    // A new element goes after the last line of its array.
    size_t after = d->line;
    for (const auto& [k, a] : assignments_) {
      if (k.starts_with(ref.name + "[")) after = std::max(after, a.line);
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                  key + "=" + assigned.text);
  }
  // Lines were inserted or shifted in ways the indexes do not track, so Save parses again.
  return Save(true, error);
}

bool DataList::Save(bool reindex, SimError* error) {
  size_t size = 0;
  // Reserves every line plus one line end each, one end too many when the last line gets none.
  for (const std::string& line : lines_) size += line.size() + line_end_.size();
  std::string bytes;
  bytes.reserve(size);
  for (size_t i = 0; i < lines_.size(); ++i) {
    bytes += lines_[i];
    if (i + 1 < lines_.size() || final_line_end_) bytes += line_end_;
  }
  const bool written = WriteFile(bytes);
  if (!written) {
    // The list stays as the file has it.
    stamp_.reset();
    Parse(ReadTextFile(file_));
    *error = MakeError(ErrorNo::kWriteFailed, "WRITE_FAILED", "the data list cannot be written",
                       {file_.filename().string()});
    return false;
  }
  // The stamp already comes from WriteFile, so this parse only rebuilds the indexes from the bytes
  // just written.
  if (reindex) Parse(bytes);
  return true;
}

}  // namespace velmora::sim
