// A compact table from texts to numbers: GEDCOM records by cross-reference ("@I1@"),
// name pieces, places. Each text is kept once in one string (up to 8 bytes in its
// slot) and the slots are open-addressed, so that an entry costs a few bytes and a
// lookup no allocation. The first number given to a text keeps it.
//   TextIndex index; index.add("@I1@", 1); index.find("@I1@") == 1 (0: none)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextIndex {
 public:
  // Adds the text with its number (above 0), unless it is there already.
  void add(std::string_view text, uint32_t number);
  // Its number, or 0.
  uint32_t find(std::string_view text) const;
  size_t size() const { return count_; }
  void clear();

 private:
  struct Slot {
    uint32_t number = 0;  // 0: empty
    uint32_t length = 0;
    uint64_t key = 0;  // a text of up to 8 bytes itself, else where it begins in texts_
  };
  static constexpr size_t kShortKey = 8;
  static uint64_t shortKey(std::string_view xref);
  bool holds(const Slot& slot, std::string_view xref) const;
  std::string_view textOf(const Slot& slot) const;
  static uint64_t hashOf(std::string_view xref);
  void grow();
  size_t slotOf(std::string_view xref, uint64_t hash) const;

  std::string texts_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace platform
