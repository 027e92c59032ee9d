// Fixed-width fields written straight onto the end of a text, byte for byte as the
// printf conversions of the pages and the console would write them, without the
// printf family: a number with at least N digits, right-aligned in a width of
// blanks ("%W.Nd", so "%3.3d" of -5 is "-005" and "%5u" of 42 "   42"), and a text padded with
// blanks to a width, after it or before it ("%-Ns",
// "%Ns"; a longer text is not cut).
//   appendNumber(out, value, digits, width); appendAligned(out, text, width, leftAligned)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace format {

void appendNumber(std::string& out, long value, int digits = 1, int width = 0);
void appendAligned(std::string& out, std::string_view text, size_t width, bool leftAligned);

}  // namespace format
