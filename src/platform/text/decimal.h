// The run-time library's decimal conversion, as options and PAF headers use it:
// blanks and tabs are skipped, an optional sign is taken, then decimal digits up to
// the first other character. Text without digits reads as 0. The exact value is cut
// to its low 16 bits, so 32768 reads as -32768 signed and 65535 as 65535 unsigned.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Converts at most maxLength bytes of text (stopping early at a NUL).
uint16_t decimalLow16(const char* text, size_t maxLength = SIZE_MAX);

}  // namespace platform
