// Printer types and the form feed (see printer.h).
#include "printer/printer.h"

#include <cstdio>

namespace printer {

bool isValidPrinterType(int16_t value) { return value == kEpson || value == kHp; }

void listPrinterTypes() {
  std::printf("Allowed printer types are:\n");
  std::printf("0 = Epson\n");
  std::printf("1 = HP\n");
}

void writeFormFeed(platform::OutFile& out) { out.putByte(0x0C); }

}  // namespace printer
