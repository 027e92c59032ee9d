// How the index of everyone is cut into pages by the letters of the surnames, so that
// no page's lines pass a budget of bytes. An index whose lines fit the budget is one
// page, PREFIX_ndx.html. A larger one has a page per initial (A to Z, "#" for any other
// first letter, and the people without a surname on their own); an initial whose lines
// pass the budget has a page per its surnames' second letter ("#" for anything but a to
// z, or none), and such a group that still passes it goes on in numbered pages, each
// filled to the budget. The first page of all is always PREFIX_ndx.html; the others are
// PREFIX_ndx_S.html, PREFIX_ndx_Sc.html, PREFIX_ndx_Sc-2.html (PREFIX_ndx_other.html
// for "#" and PREFIX_ndx_other-c.html for its second letters, PREFIX_ndx_S-other.html
// for the second letter "#", PREFIX_ndx_none.html for no surname). The same lines give the same
// pages every run. A single line longer than the budget has a page of its own.
//   std::vector<IndexPart> parts = splitIndex(surnameKeys, lineBytes, prefix, budget);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace site {

struct IndexPart {
  std::string page;   // file name at the top of the site
  std::string label;  // "S", "Sc", "Sc 2", "#", "no surname", ...; empty for a whole index
  size_t begin = 0;   // the lines [begin, end) in the index's order
  size_t end = 0;
  char initial = 0;  // 'A' to 'Z', '#', or 0 for the people without a surname
};

// The initial a folded surname key is listed under: 'A' to 'Z', '#' for any other, 0
// for none.
char initialOfKey(std::string_view surnameKey);

// surnameKeys and lineBytes: one per line, in the index's order (the people without a
// surname last). The parts cover every line once, in order.
std::vector<IndexPart> splitIndex(std::span<const std::string_view> surnameKeys,
                                  std::span<const uint32_t> lineBytes, const std::string& prefix,
                                  size_t budget);

}  // namespace site
