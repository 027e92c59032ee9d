// The model's texts (family_model.h): copied into blocks that are filled and never
// grown past their capacity, so that no text moves once kept; a text too large to
// share a block gets one of its own, put before the block being filled.
#include "model/family_model.h"

namespace model {
namespace {

constexpr size_t kBlockSize = size_t{1} << 16;
constexpr size_t kLargestShared = kBlockSize / 8;

}  // namespace

std::string_view TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  // The block being filled is the last one, and there is always one once a text is
  // kept: a block of one large text never takes another.
  if (blocks_.empty() || (text.size() <= kLargestShared && used_ + text.size() > kBlockSize)) {
    blocks_.emplace_back().reserve(kBlockSize);
    used_ = 0;
  }
  if (text.size() > kLargestShared) {
    // std::deque keeps its elements in place when one is put at either end.
    return blocks_.emplace_front(text);
  }
  std::string& block = blocks_.back();
  block.append(text);
  used_ += text.size();
  return std::string_view(block.data() + used_ - text.size(), text.size());
}

}  // namespace model
