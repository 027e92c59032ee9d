// Printer control: the printer-type setting and the form feed that ends every chart
// and every page of notes. The form feed is the only printer control byte written;
// the printer type selects nothing in the output.
//   isValidPrinterType, listPrinterTypes, writeFormFeed
#pragma once

#include <cstdint>

#include "platform/files/files.h"

namespace printer {

enum PrinterType : int16_t { kEpson = 0, kHp = 1 };

bool isValidPrinterType(int16_t value);
// "Allowed printer types are:" and the two types, on standard output.
void listPrinterTypes();
// The single byte 0x0C, with no line end before or after it.
void writeFormFeed(platform::OutFile& out);

}  // namespace printer
