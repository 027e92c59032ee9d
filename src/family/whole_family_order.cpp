// The order of the subjects of a whole-family run (see whole_family_order.h).
#include "family/whole_family_order.h"

namespace family {

uint32_t WholeFamilyOrder::next(const std::function<bool(uint32_t rin)>& isPlaced) {
  for (;;) {
    for (; nextRin_ <= relations_.highestRin(); ++nextRin_) {
      uint32_t rin = nextRin_;
      if (!relations_.isIndividual(rin) || isPlaced(rin)) continue;
      // Passed by at once, so that the run ends even if his chart did not place him.
      if (parentsToo_ || !relations_.isParent(rin)) return nextRin_++;
    }
    if (parentsToo_) return 0;
    parentsToo_ = true;
    nextRin_ = 1;
  }
}

}  // namespace family
