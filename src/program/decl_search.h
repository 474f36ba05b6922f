#pragma once
// First-match searches for declarations "KEYWORD NAME={" in a data section. A load asks once per
// record, so a straight search of the whole section each time would make loading quadratic;
// BuildIndex records the first position of every such key once, and Find then answers exactly
// what the straight search answers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DeclSearch {
 public:
  // How the text is searched: as it is, or as its upper-case copy would be (ASCII letters of
  // the text match in either case; keywords and names are then given in upper case).
  enum class Case { kExact, kUpper };

  // Searches `text`, which must outlive this object and stay unchanged while it is used.
  explicit DeclSearch(std::string_view text, Case letter_case = Case::kExact)
      : text_(text), fold_(letter_case == Case::kUpper) {}
  DeclSearch(const DeclSearch&) = delete;
  DeclSearch& operator=(const DeclSearch&) = delete;

  // Indexes every occurrence of keyword, blank, name, "={" for these keywords (at most 8).
  void BuildIndex(const std::vector<std::string_view>& keywords);

  // The position of the first keyword & " " & name & "={" in the text, or npos. Names that
  // hold a blank or are very long are searched straight (the index cannot hold them).
  size_t Find(std::string_view keyword, std::string_view name) const;

  std::string_view text() const { return text_; }

 private:
  static constexpr size_t kMaxKeywords = 8;
  // An open-addressing table of the indexed names: a slot holds the name's hash and its entry
  // number + 1 (0: empty). Entry e has the name names_[e] and, for keyword k, the first key
  // position positions_[e * keywords + k] (npos: none).
  struct Slot {
    uint32_t hash = 0;
    uint32_t entry = 0;
  };
  static uint32_t HashName(std::string_view name);
  bool SameName(std::string_view a, std::string_view b) const;
  // The entry of the name, or -1.
  long Lookup(std::string_view name) const;
  // The entry of the name, made when there is none.
  long Add(std::string_view name);
  void Grow();
  // The straight search.
  size_t FindKey(std::string_view key) const;
  bool KeywordAt(size_t at, std::string_view keyword) const;

  std::string_view text_;
  bool fold_;
  std::vector<std::string> keywords_;
  std::vector<Slot> slots_;
  std::vector<std::string_view> names_;
  std::vector<size_t> positions_;
};

// Names longer than this are never indexed (a garbage line may hold one huge "name").
inline constexpr size_t kMaxIndexedName = 256;

}  // namespace velmora
