/*
 * Reads and writes the data file's declarations for pasted motions. DeclaredNames reads the
 * upper-case names of the DECL lines in the point and motion-data sections once. DeclarePoint,
 * DeclareMotionData and RestoreUserMotionData check that set before they append a line, and add
 * each name they append, so the set and the data file stay in step during one paste. Motion data
 * always goes to the motion section, each declaration on a new line.
 */
#include "commands/edit/declare.h"

#include "base/strings.h"
#include "program/declarations.h"
#include "program/line_record.h"
#include "program/lines.h"
#include "program/program.h"
#include "program/text_view.h"

namespace velmora {
namespace {

// The trimmed, upper-cased text before the first "=": "pp3={VEL 5}" gives "PP3". With no "=" the
// whole text is taken, so callers that need a declaration must check for "=" themselves.
std::string NameOf(std::string_view declaration) {
  return ToUpper(Trim(declaration.substr(0, declaration.find('='))));
}

// The CRLF comes first, so "DECL FDAT " and "FC1={...}" append "\r\nDECL FDAT FC1={...}" on a line
// of its own after the section's last line.
void AppendDeclaration(Program& program, std::string_view keyword, std::string_view text) {
  std::string line(kCrLf);
  line.append(keyword).append(text);
  program.AppendToSection(DatSection::kMotion, line);
}

}  // namespace

// The name is the last blank-separated word before "=": "decl global e6pos xp3 ={x 1}" gives head
// "DECL GLOBAL E6POS XP3" and so "XP3".
std::string DeclaredName(std::string_view line) {
  const std::string upper = ToUpper(Trim(line));
  if (!upper.starts_with("DECL ")) return std::string();
  const size_t equals = upper.find('=');
  if (equals == std::string::npos) return std::string();
  // TrimRight drops the blanks before "=", so a blank between the name and "=" does not hide the
  // name.
  const std::string head = TrimRight(std::string_view(upper).substr(0, equals));
  const size_t blank = head.find_last_of(" \t");
  return blank == std::string::npos ? std::string() : head.substr(blank + 1);
}

bool Declares(std::string_view section, std::string_view name) {
  const std::string wanted = ToUpper(Trim(name));
  while (!section.empty()) {
    if (DeclaredName(PopLine(section)) == wanted) return true;
  }
  return false;
}

// Both sections are read only here; later additions reach the sets only through AddPoint and
// AddMotionData.
DeclaredNames::DeclaredNames(const Program& program) {
  auto read = [](std::string_view section, std::unordered_set<std::string>& names) {
    while (!section.empty()) {
      std::string name = DeclaredName(PopLine(section));
      if (!name.empty()) names.insert(std::move(name));
    }
  };
  read(program.DatPositions(), points_);
  read(program.DatMotion(), data_);
}

void DeclarePoint(Program& program, CommandEnv& env, DeclaredNames& declared,
                  std::string_view declaration) {
  std::string name = NameOf(declaration);
  // The name enters the set only when AppendPositionDecl accepts the value, so a refused value
  // leaves the name undeclared.
  if (name.empty() || declared.HasPoint(name)) return;
  // A value that is neither a position nor axis values is listed and not declared.
  if (AppendPositionDecl(program, env, declaration)) declared.AddPoint(std::move(name));
}

void DeclareMotionData(Program& program, DeclaredNames& declared, std::string_view lines) {
  while (!lines.empty()) {
    const std::string line = Trim(PopLine(lines));
    std::string name = NameOf(line);
    // The "=" test is needed because NameOf returns a whole line that has no "=".
    if (name.empty() || !Contains(line, "=") || declared.HasMotionData(name)) continue;
    // The kind follows the name's prefix, tested in this order: "PPDAT4={VEL 100}" becomes "DECL
    // PDAT PPDAT4={VEL 100}". Names with any other prefix are skipped and not added to the set.
    if (name.starts_with("F")) {
      AppendDeclaration(program, "DECL FDAT ", line);
    } else if (name.starts_with("PP")) {
      AppendDeclaration(program, "DECL PDAT ", line);
    } else if (name.starts_with("LC")) {
      AppendDeclaration(program, "DECL LDAT ", line);
    } else {
      continue;
    }
    declared.AddMotionData(std::move(name));
  }
}

void RestoreUserMotionData(Program& program, DeclaredNames& declared, const LineRecord& record) {
  // Only syntax-1 records whose text starts with ";FOLD" are handled. The first line of MotionData
  // is the motion data and the second is the frame data.
  if (record.Syntax != 1 || !StartsWith(record.Text, ";FOLD")) return;
  std::string_view lines = record.MotionData;
  const std::string motion = Trim(PopLine(lines));
  const std::string frame = Trim(PopLine(lines));
  const bool pdat = Contains(ToUpper(record.Text), "PDAT_ACT");
  if (std::string name = NameOf(motion); !name.empty() && !declared.HasMotionData(name)) {
    AppendDeclaration(program, pdat ? "DECL PDAT " : "DECL LDAT ", motion);
    declared.AddMotionData(std::move(name));
  }
  if (std::string name = NameOf(frame); !name.empty() && !declared.HasMotionData(name)) {
    AppendDeclaration(program, "DECL FDAT ", frame);
    declared.AddMotionData(std::move(name));
  }
}

}  // namespace velmora
