// A compact table from texts to numbers: GEDCOM records by cross-reference ("@I1@"),
// name pieces, places. Each text is kept once in one string (up to 8 bytes in its
// slot) and the slots are open-addressed, so that an entry costs a few bytes and a
// lookup no allocation. The xrefs most files write, a prefix and a number ("@I"
// and 1, 2, ...), are held by their number in an array of their own, 4 bytes each,
// which stays in the cache where the slots would not. The first number given to a
// text keeps it.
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
  uint32_t findInSlots(std::string_view xref) const;
  // The number a text of the numbered form stands for ("@I12@": 12), or 0.
  uint32_t numberIn(std::string_view xref) const;
  void takePrefixOf(std::string_view xref);
  void addNumbered(std::string_view xref, uint32_t at, uint32_t number);

  std::string texts_;
  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t inSlots_ = 0;  // of count_
  // The numbered texts: their prefix (that of the first one added) and, by the
  // number in them, the number given (0: none); a numbered text too far beyond the
  // array's end goes to the slots, which are then asked too.
  std::string numberedPrefix_;
  std::vector<uint32_t> byNumber_;
  bool numberedInSlots_ = false;
};

}  // namespace platform
