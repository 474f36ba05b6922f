#include "program/decl_search.h"

#include <string.h>

#include <algorithm>

#include "program/open_table.h"
#include "program/text_view.h"

namespace velmora {

// Names hash alike in any letter case; whether they are then the same depends on the search.
uint32_t DeclSearch::HashName(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 16777619u;
  return hash;
}

bool DeclSearch::SameName(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && (!fold_ || UpperAscii(a[i]) != UpperAscii(b[i]))) return false;
  }
  return true;
}

long DeclSearch::Lookup(std::string_view name) const {
  if (slots_.empty()) return -1;
  const uint32_t hash = HashName(name);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == 0) return -1;
    if (slot.hash == hash && SameName(names_[slot.entry - 1], name)) return slot.entry - 1;
  }
}

long DeclSearch::Add(std::string_view name) {
  if ((names_.size() + 1) * 2 > slots_.size()) Grow();
  const uint32_t hash = HashName(name);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == 0) {
      names_.push_back(name);
      positions_.resize(positions_.size() + keywords_.size(), kNpos);
      slot = {hash, static_cast<uint32_t>(names_.size())};
      return static_cast<long>(names_.size()) - 1;
    }
    if (slot.hash == hash && SameName(names_[slot.entry - 1], name)) return slot.entry - 1;
  }
}

void DeclSearch::Grow() {
  GrowOpenTable(slots_, [](const Slot& slot) { return slot.entry != 0; });
}

bool DeclSearch::KeywordAt(size_t at, std::string_view keyword) const {
  if (!fold_) return text_.compare(at, keyword.size(), keyword) == 0;
  for (size_t i = 0; i < keyword.size(); ++i) {
    if (UpperAscii(text_[at + i]) != keyword[i]) return false;
  }
  return true;
}

size_t DeclSearch::FindKey(std::string_view key) const {
  if (!fold_) return FindPart(text_, key);
  if (key.size() > text_.size()) return kNpos;
  for (size_t at = 0; at + key.size() <= text_.size(); ++at) {
    if (KeywordAt(at, key)) return at;
  }
  return kNpos;
}

// Why the index gives the straight search's answer: a key keyword & " " & name & "={" whose name
// holds no blank ends at a "={" whose preceding run of non-blank characters is exactly the name,
// with the key's blank just before that run and the keyword before the blank. Walking the "={"
// occurrences in text order and keeping the first position per (keyword, run) therefore yields
// the first occurrence of every such key, and nothing else. (Upper-casing changes letters only,
// so the same holds for the upper-case search.)
void DeclSearch::BuildIndex(const std::vector<std::string_view>& keywords) {
  keywords_.assign(keywords.begin(), keywords.begin() + std::min(keywords.size(), kMaxKeywords));
  slots_.clear();
  names_.clear();
  positions_.clear();
  // Room for about one declaration per 64 characters before the table has to grow.
  size_t slots = 1024;
  while (slots < text_.size() / 32) slots *= 2;
  slots_.assign(slots, Slot{});
  size_t scanned = 0;
  size_t last_blank = kNpos;
  for (size_t j = FindPart(text_, "={"); j != kNpos; j = FindPart(text_, "={", j + 1)) {
    // The last blank before j: the nearest in the part not yet scanned, else the one before.
    if (j > scanned) {
      if (const void* blank = memrchr(text_.data() + scanned, ' ', j - scanned)) {
        last_blank = static_cast<size_t>(static_cast<const char*>(blank) - text_.data());
      }
      scanned = j;
    }
    if (last_blank == kNpos) continue;
    size_t name_start = last_blank + 1;
    if (j - name_start > kMaxIndexedName) continue;
    long entry = -1;
    for (size_t k = 0; k < keywords_.size(); ++k) {
      const std::string& keyword = keywords_[k];
      if (last_blank < keyword.size()) continue;
      size_t key_start = last_blank - keyword.size();
      if (!KeywordAt(key_start, keyword)) continue;
      if (entry < 0) entry = Add(text_.substr(name_start, j - name_start));
      size_t& first = positions_[static_cast<size_t>(entry) * keywords_.size() + k];
      if (first == kNpos) first = key_start;
    }
  }
}

size_t DeclSearch::Find(std::string_view keyword, std::string_view name) const {
  // Nothing in an upper-case text holds a lower-case letter.
  if (fold_) {
    auto has_lower = [](std::string_view s) {
      return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    if (has_lower(keyword) || has_lower(name)) return kNpos;
  }
  if (name.find(' ') == kNpos && name.size() <= kMaxIndexedName) {
    for (size_t k = 0; k < keywords_.size(); ++k) {
      if (keywords_[k] != keyword) continue;
      const long entry = Lookup(name);
      return entry < 0 ? kNpos : positions_[static_cast<size_t>(entry) * keywords_.size() + k];
    }
  }
  std::string key;
  key.reserve(keyword.size() + name.size() + 3);
  key.append(keyword).append(" ").append(name).append("={");
  return FindKey(key);
}

}  // namespace velmora
