#include "program/program.h"

#include <algorithm>
#include <utility>

namespace velmora {

const std::string& Program::Section(DatSection section) const {
  switch (section) {
    case DatSection::kOther:
      return other_;
    case DatSection::kPositions:
      return positions_;
    case DatSection::kMotion:
      return motion_;
    case DatSection::kTail:
      break;
  }
  return tail_;
}

std::string& Program::MutableSection(DatSection section) {
  return const_cast<std::string&>(std::as_const(*this).Section(section));
}

LineRecord& Program::EditRecord(int n) {
  ++revision_;
  return table_[n];
}

void Program::InsertRecords(int after, std::vector<LineRecord> records) {
  if (records.empty()) return;
  ++revision_;
  auto& table = table_.records;
  const int count = table_.LineCount;
  const int added = static_cast<int>(records.size());
  auto at = table.begin() + after + 1;
  std::move_backward(at, table.begin() + count + 1, table.begin() + count + 1 + added);
  std::move(records.begin(), records.end(), at);
  table_.LineCount = count + added;
}

void Program::RemoveRecords(RecordRange range) {
  if (range.empty()) return;
  ++revision_;
  auto& records = table_.records;
  const int count = table_.LineCount;
  auto begin = records.begin() + range.first;
  std::move(begin + range.count(), records.begin() + count + 1, begin);
  for (int k = range.first; k <= count - range.count(); ++k) table_[k].Modified = true;
  for (int k = count - range.count() + 1; k <= count; ++k) table_[k] = LineRecord();
  table_.LineCount = count - range.count();
}

void Program::ReplaceTable(LineTable table) {
  ++revision_;
  table_ = std::move(table);
}

void Program::ReplaceSection(DatSection section, std::string text) {
  ++revision_;
  MutableSection(section) = std::move(text);
}

void Program::AppendToSection(DatSection section, std::string_view text) {
  ++revision_;
  MutableSection(section).append(text);
}

void Program::SetMasterList(std::string lines) {
  ++revision_;
  master_list_ = std::move(lines);
}

}  // namespace velmora
