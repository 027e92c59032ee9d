// Test conversion of a GEDCOM text through the importer, without the program: read
// in its two passes from memory, built into a database and read back (the refusal
// of a text that does not begin with 0 HEAD, the program's, does not apply).
//   Converted c = convert(gedcom); c.refusal; c.counts; c.db.name(1);
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "import/gedcom_import.h"
#include "import_database_view.h"
#include "paf/paf_writer.h"
#include "support/e2e.h"

namespace importtest {

struct Converted {
  std::string refusal;
  bool beyondDatabase = false;
  gedimport::ImportCounts counts;
  DatabaseView db;
};

inline Converted convert(const std::string& gedcom) {
  gedimport::StringSource source(gedcom);
  paf::PafWriter writer;
  gedimport::GedcomImport result =
      gedimport::importGedcom(source, writer, {.checkBeginning = false});
  Converted converted;
  converted.refusal = result.refusal;
  converted.beyondDatabase = result.beyondDatabase;
  converted.counts = result.counts;
  if (converted.refusal.empty()) {
    testsupport::ScratchDir dir;
    EXPECT_TRUE(writer.write(dir.path()));
    converted.db = readDatabase(dir.path());
  }
  return converted;
}

inline std::string bytesOf(const paf::PafDate& date) {
  return std::string(reinterpret_cast<const char*>(date.bytes), 4);
}

// Offsets of link fields in individual and marriage records.
namespace offsets {
constexpr uint16_t kFirstMarriage = 76, kParentsMarriage = 78;
constexpr uint16_t kHusband = 0, kWife = 2, kWifeNext = 23, kHusbandNext = 25;
}  // namespace offsets

}  // namespace importtest
