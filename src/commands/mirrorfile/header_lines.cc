#include "commands/mirrorfile/header_lines.h"

#include <optional>

#include "commands/files/program_files.h"

namespace velmora {
namespace {

// One line of a text: where it starts, where its keyword starts, and where its line end (the
// CR LF, or the end of the text) is.
struct HeaderLine {
  size_t start = 0;
  size_t keyword = 0;
  size_t end = 0;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The first line whose first word is `keyword` (followed by a blank, a tab, "(" or the line
// end), before the line `before` starts.
std::optional<HeaderLine> FindHeaderLine(std::string_view text, std::string_view keyword,
                                         size_t before = std::string_view::npos) {
  size_t start = 0;
  while (start < text.size() && start < before) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    size_t k = start;
    while (k < end && IsBlank(text[k])) ++k;
    if (text.compare(k, keyword.size(), keyword) == 0) {
      const size_t after = k + keyword.size();
      if (after == end || IsBlank(text[after]) || text[after] == '(')
        return HeaderLine{start, k, end};
    }
    start = end + 2;
  }
  return std::nullopt;
}

// The DEF line of a source: "DEF NAME(...)", also after "GLOBAL".
std::optional<HeaderLine> FindDefLine(std::string_view text) {
  auto def = FindHeaderLine(text, "DEF");
  auto global = FindHeaderLine(text, "GLOBAL", def ? def->start : std::string_view::npos);
  if (global) {
    size_t k = global->keyword + 6;
    while (k < global->end && IsBlank(text[k])) ++k;
    if (text.compare(k, 3, "DEF") == 0 && k + 3 < global->end && IsBlank(text[k + 3]))
      return HeaderLine{global->start, k, global->end};
  }
  return def;
}

// Replaces the line's text from its keyword to its end, keeping its line end.
void ReplaceFromKeyword(std::string& text, const HeaderLine& line, const std::string& with) {
  text.replace(line.keyword, line.end - line.keyword, with);
}

}  // namespace

std::string CommentOfSource(std::string_view source_text) {
  const auto def = FindDefLine(source_text);
  const auto line =
      FindHeaderLine(source_text, "&COMMENT", def ? def->start : std::string_view::npos);
  if (!line) return std::string();
  const size_t from = line->keyword + 8;
  return std::string(source_text.substr(from, line->end - from));
}

std::string ReadProgramComment(const FileSource& files, std::string_view program_name) {
  std::string text;
  if (!GetThisFile(files, std::string(program_name) + ".src", text)) return std::string();
  return CommentOfSource(text);
}

bool SetProgramComment(std::string& source_text, std::string_view comment) {
  const auto def = FindDefLine(source_text);
  const auto line =
      FindHeaderLine(source_text, "&COMMENT", def ? def->start : std::string_view::npos);
  const std::string comment_line = "&COMMENT " + std::string(comment);
  if (line) {
    ReplaceFromKeyword(source_text, *line, comment_line);
    return true;
  }
  if (!def) return false;
  source_text.insert(def->start, comment_line + "\r\n");
  return true;
}

bool SetSourceHeaderName(std::string& source_text, std::string_view name) {
  const auto def = FindDefLine(source_text);
  if (!def) return false;
  // The old name runs from the first non-blank after "DEF" to "(", a blank or the line end.
  size_t from = def->keyword + 3;
  while (from < def->end && IsBlank(source_text[from])) ++from;
  size_t to = from;
  while (to < def->end && !IsBlank(source_text[to]) && source_text[to] != '(') ++to;
  std::string rest = source_text.substr(to, def->end - to);
  if (rest.find('(') == std::string::npos) rest = " ()" + rest;
  const bool has_line_end = def->end < source_text.size();
  ReplaceFromKeyword(source_text, *def,
                     "DEF " + std::string(name) + rest + (has_line_end ? "\r\n" : ""));
  return true;
}

bool SetDataHeaderName(std::string& data_text, std::string_view name) {
  const auto line = FindHeaderLine(data_text, "DEFDAT");
  if (!line) return false;
  const bool has_line_end = line->end < data_text.size();
  ReplaceFromKeyword(data_text, *line,
                     "DEFDAT " + std::string(name) + (has_line_end ? "\r\n" : ""));
  return true;
}

}  // namespace velmora
