// The model's texts (family_model.h, model_text.h): copied into blocks that are
// filled and never grown past their capacity, so that no text moves once kept; a
// text too large to share a block gets one of its own, put before the block being
// filled, with its length in the 8 bytes before it when it is too long for a Text to
// carry. Also the packing of a Text.
#include <ostream>
#include <stdexcept>

#include "model/family_model.h"

namespace model {
namespace {

constexpr size_t kBlockSize = size_t{1} << 16;
constexpr size_t kLargestShared = kBlockSize / 8;
constexpr size_t kLongestCarried = 0xFFFE;  // longer: the length before the text
constexpr size_t kPrefix = sizeof(uint64_t);

}  // namespace

uint64_t Text::pack(const char* data, size_t size) {
  if (size == 0) return 0;
  auto address = reinterpret_cast<uintptr_t>(data);
  if (size > kLongestCarried) {
    throw std::length_error("a text of 65,535 bytes or more must be kept in the model's store");
  }
  if ((address & ~kAddress) != 0) throw std::runtime_error("an address beyond 48 bits");
  return address | (uint64_t{size} << kShift);
}

Text Text::prefixed(const char* data) {
  Text text;
  text.bits_ = reinterpret_cast<uintptr_t>(data) | (uint64_t{kLongMark} << kShift);
  return text;
}

std::ostream& operator<<(std::ostream& out, Text text) {
  return out << text.view();
}

Text TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  // The block being filled is the last one, and there is always one once a text is
  // kept: a block of one large text never takes another.
  if (blocks_.empty() || (text.size() <= kLargestShared && used_ + text.size() > kBlockSize)) {
    blocks_.emplace_back().reserve(kBlockSize);
    used_ = 0;
  }
  if (text.size() > kLongestCarried) {
    std::string& block = blocks_.emplace_front(kPrefix, '\0');
    uint64_t length = text.size();
    std::memcpy(block.data(), &length, kPrefix);
    block.append(text);
    return Text::prefixed(block.data() + kPrefix);
  }
  if (text.size() > kLargestShared) {
    // std::deque keeps its elements in place when one is put at either end.
    return Text(std::string_view(blocks_.emplace_front(text)));
  }
  std::string& block = blocks_.back();
  block.append(text);
  used_ += text.size();
  return Text(std::string_view(block.data() + used_ - text.size(), text.size()));
}

Text TextStore::keepPart(Text whole, std::string_view part) {
  if (part == whole) return whole;
  size_t at = whole.find(part);
  // A piece too long for a Text to carry its length is copied.
  if (at == std::string_view::npos || part.size() > kLongestCarried) return keep(part);
  return Text(whole.substr(at, part.size()));
}

}  // namespace model
