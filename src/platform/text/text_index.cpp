// The text table: hashes of eight bytes at a time, linear probing, doubled at half
// full; a text of up to 8 bytes (most xrefs are: "@I12345@") is held in its slot.
#include "platform/text/text_index.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The first bytes (up to 8) as the low bytes of a word, the rest zero: what a copy
// into a word of zeros gives, without a call for a length the compiler cannot know
// (two loads of four bytes that overlap, or the bytes one by one).
uint64_t wordOf(const char* bytes, size_t size) {
  if (size >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
  }
  if (size >= 4) {
    uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + size - 4, 4);
    return low | static_cast<uint64_t>(high) << (8 * (size - 4));
  }
  uint64_t word = 0;
  for (size_t i = 0; i < size; ++i)
    word |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return word;
}

}  // namespace

uint64_t TextIndex::shortKey(std::string_view xref) {
  return wordOf(xref.data(), xref.size());
}

bool TextIndex::holds(const Slot& slot, std::string_view xref) const {
  if (slot.length != xref.size()) return false;
  if (xref.size() <= kShortKey) return slot.key == shortKey(xref);
  return std::string_view(texts_.data() + slot.key, slot.length) == xref;
}

std::string_view TextIndex::textOf(const Slot& slot) const {
  if (slot.length > kShortKey) return std::string_view(texts_.data() + slot.key, slot.length);
  return std::string_view(reinterpret_cast<const char*>(&slot.key), slot.length);
}

namespace {

// Eight bytes at a time, each word mixed in by a multiplication, and the end
// mixed once more (the last step of MurmurHash3), so that the low bits that pick
// a slot depend on every byte.
uint64_t textHash(std::string_view text) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = text.size() * kMultiplier;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    hash = (hash ^ wordOf(text.data() + i, 8)) * kMultiplier;
    hash ^= hash >> 32;
  }
  if (i < text.size()) hash = (hash ^ wordOf(text.data() + i, text.size() - i)) * kMultiplier;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 33);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Most files number their records ("@I1@", "@I2@", ... "@F1@"): such an xref hashes
// to its number added to a hash of what comes before it, so that records numbered
// one after the other take slots one after the other (no collisions, and lookups in
// the order of the file stay in the cache).
uint64_t TextIndex::hashOf(std::string_view xref) {
  size_t end = xref.size() - (xref.size() >= 3 && xref.back() == '@' ? 1 : 0);
  size_t first = end;
  while (first > 1 && isDigit(xref[first - 1])) --first;
  if (end == xref.size() || first == end || end - first > 9) return textHash(xref);
  uint64_t number = 0;
  for (size_t i = first; i < end; ++i) number = number * 10 + static_cast<uint64_t>(xref[i] - '0');
  return textHash(xref.substr(0, first)) + number;
}

// The slot that holds the xref, or the empty slot where it would go.
size_t TextIndex::slotOf(std::string_view xref, uint64_t hash) const {
  size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.number == 0 || holds(slot, xref)) return i;
  }
}

void TextIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  for (const Slot& slot : old) {
    if (slot.number == 0) continue;
    slots_[slotOf(textOf(slot), hashOf(textOf(slot)))] = slot;
  }
}

// A numbered text: the prefix, a number of up to 9 digits without a leading zero (so
// that each number has one text), and a closing at sign.
uint32_t TextIndex::numberIn(std::string_view xref) const {
  size_t prefix = numberedPrefix_.size();
  if (prefix == 0 || xref.size() < prefix + 2 || xref.size() > prefix + 10 || xref.back() != '@' ||
      xref.compare(0, prefix, numberedPrefix_) != 0 || xref[prefix] == '0') {
    return 0;
  }
  uint32_t number = 0;
  for (size_t i = prefix; i + 1 < xref.size(); ++i) {
    if (!isDigit(xref[i])) return 0;
    number = number * 10 + static_cast<uint32_t>(xref[i] - '0');
  }
  return number;
}

// The first text, when it is numbered, names the prefix of the numbered ones.
void TextIndex::takePrefixOf(std::string_view xref) {
  size_t first = xref.size() >= 3 && xref.back() == '@' ? xref.size() - 1 : 0;
  while (first > 1 && isDigit(xref[first - 1])) --first;
  if (first > 0 && first < xref.size() - 1 && first <= kShortKey) {
    numberedPrefix_ = xref.substr(0, first);
  }
}

// A numbered text into the array, unless it is there already (or in the slots).
void TextIndex::addNumbered(std::string_view xref, uint32_t at, uint32_t number) {
  if (at >= byNumber_.size()) byNumber_.resize(std::max<size_t>(at + 1, 2 * byNumber_.size()));
  if (byNumber_[at] != 0 || (numberedInSlots_ && findInSlots(xref) != 0)) return;
  byNumber_[at] = number;
  ++count_;
}

void TextIndex::add(std::string_view xref, uint32_t number) {
  if (count_ == 0 && numberedPrefix_.empty()) takePrefixOf(xref);
  uint32_t at = numberIn(xref);
  if (at != 0 && at <= 2 * count_ + 4096) return addNumbered(xref, at, number);
  if (2 * (inSlots_ + 1) > slots_.size()) grow();
  Slot& slot = slots_[slotOf(xref, hashOf(xref))];
  if (slot.number != 0) return;
  slot = {number, static_cast<uint32_t>(xref.size()), shortKey(xref.substr(0, kShortKey))};
  if (xref.size() > kShortKey) {
    slot.key = texts_.size();
    texts_ += xref;
  }
  ++count_;
  ++inSlots_;
  numberedInSlots_ = numberedInSlots_ || at != 0;
}

void TextIndex::clear() {
  texts_.clear();
  slots_.clear();
  count_ = inSlots_ = 0;
  numberedPrefix_.clear();
  byNumber_.clear();
  numberedInSlots_ = false;
}

uint32_t TextIndex::findInSlots(std::string_view xref) const {
  if (slots_.empty()) return 0;
  return slots_[slotOf(xref, hashOf(xref))].number;
}

uint32_t TextIndex::find(std::string_view xref) const {
  if (uint32_t n = numberIn(xref); n != 0) {
    if (n < byNumber_.size() && byNumber_[n] != 0) return byNumber_[n];
    if (!numberedInSlots_) return 0;
  }
  return findInSlots(xref);
}

}  // namespace platform
