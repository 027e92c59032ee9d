// Number and padded fields (see text_fields.h).
#include "format/text_fields.h"

namespace format {

void appendNumber(std::string& out, long value, int digits, int width) {
  unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : value;
  char text[24];
  char* start = text + sizeof text;
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (text + sizeof text - start < digits) *--start = '0';
  if (value < 0) *--start = '-';
  while (text + sizeof text - start < width) *--start = ' ';
  out.append(start, text + sizeof text);
}

void appendAligned(std::string& out, std::string_view text, size_t width, bool leftAligned) {
  size_t blanks = text.size() < width ? width - text.size() : 0;
  if (!leftAligned) out.append(blanks, ' ');
  out.append(text);
  if (leftAligned) out.append(blanks, ' ');
}

}  // namespace format
