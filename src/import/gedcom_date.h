// GEDCOM dates into PAF's packed date. Read: "[day] [month] year", a dual year
// ("1750/51"), ABT, EST and CAL (about), BEF, AFT, the ranges BET x AND y and FROM
// x TO y (their first date), and INT x (phrase); keywords and months in any case.
// A date PAF cannot hold (BC, a year above 4095) or any other text does not read.
//   std::optional<paf::PafDate> d = readGedcomDate("ABT 12 MAR 1750/51");
#pragma once

#include <optional>
#include <string_view>

#include "paf/paf_records.h"

namespace gedimport {

std::optional<paf::PafDate> readGedcomDate(std::string_view text);

}  // namespace gedimport
