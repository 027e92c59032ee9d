// Decimal conversion with 16-bit wrap-around (see decimal.h).
#include "platform/text/decimal.h"

namespace platform {

uint16_t decimalLow16(const char* text, size_t maxLength) {
  size_t i = 0;
  while (i < maxLength && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < maxLength && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint16_t value = 0;  // arithmetic modulo 2^16 keeps exactly the low 16 bits
  while (i < maxLength && text[i] >= '0' && text[i] <= '9') {
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
    ++i;
  }
  return negative ? static_cast<uint16_t>(0u - value) : value;
}

}  // namespace platform
