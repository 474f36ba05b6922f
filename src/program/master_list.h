#pragma once
// Master declarations: position declarations that keep the original of a taught point (the
// master of XP1 is MP1). A load collects their lines into MasterList and attaches to each
// motion record the first master line that names its point.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct LineRecord;

// The master declaration lines of a positions section (declarations, read in upper case, of an
// E6POS whose name begins with "M" or of any axis type), in order, each with CR LF.
std::string MasterDeclarationLines(std::string_view positions);

// "The first line of MasterList that contains s & "="", as a straight scan or through an index
// that gives the same line.
class MasterSearch {
 public:
  // `master_list` must outlive this object and stay unchanged while it is used.
  explicit MasterSearch(std::string_view master_list);
  MasterSearch(const MasterSearch&) = delete;
  MasterSearch& operator=(const MasterSearch&) = delete;

  void BuildIndex();
  std::optional<std::string_view> FirstLineWith(std::string_view s) const;

 private:
  // An open-addressing table of the suffixes: a slot holds the suffix's hash, the number of
  // its first line + 1 (0: empty) and where it stands in the master list.
  struct Slot {
    uint32_t hash = 0;
    uint32_t line = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  std::optional<std::string_view> Scan(std::string_view s) const;
  // The slot of s: the one that holds it, else the empty one where it would go.
  size_t SlotOf(std::string_view s, uint32_t hash) const;
  void Grow();

  std::string_view list_;
  std::vector<std::string_view> lines_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  bool indexed_ = false;
};

// Sets MasterDecl1, MasterPos1 and MasterName1 (and MasterDecl2, MasterName2) of a record
// whose point names are known, from the first master line naming each point. XHOME and empty
// names have no master.
void AttachMasterDecls(LineRecord& record, const MasterSearch& masters);

}  // namespace velmora
