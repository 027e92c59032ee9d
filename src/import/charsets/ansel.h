// ANSEL (ANSI Z39.47), GEDCOM's own character set: ASCII below 0x80, spacing
// letters and signs from 0xA1, and combining marks from 0xE0 that precede the
// letter they belong to.
//   char32_t c = anselToUnicode(byte); if (isAnselCombining(byte)) ...
#pragma once

namespace gedimport {

// The Unicode character of an ANSEL byte; U+FFFD for a byte ANSEL leaves undefined.
char32_t anselToUnicode(unsigned char byte);
// True for the combining marks 0xE0 to 0xFE, which go with the next letter.
bool isAnselCombining(unsigned char byte);

}  // namespace gedimport
