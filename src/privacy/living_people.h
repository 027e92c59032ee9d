// Who is living, for a run that keeps living people private (pedchart -P YEARS).
// One silent pass over the individuals and marriages of the PAF files (no message,
// nothing kept by the record readers) finds, for everyone, the latest year in which
// he can have been born: his birth year, the year of each of his marriages minus 15,
// and each child's latest year minus 15, through every line of descent. Someone whose
// death is not recorded and whose latest year is above the cutoff, or unknown, is
// living. The readers then show the living without given names, dates, places or
// notes (paf::setLivingPeople).
//   keepLivingPrivate(years)  after the PAF files are open and rin_max is set
//   findLivingPeople(cutoff)  the table itself, index RIN
#pragma once

#include <cstdint>
#include <vector>

namespace privacy {

// Years between generations: a parent is born at least this much before his child,
// and a person at least this much before his marriage.
constexpr int kGenerationYears = 15;

// Index RIN, 0 to rin_max: true for a living person.
std::vector<bool> findLivingPeople(int cutoffYear);

// Marks the living people of the database for the record readers; the cutoff is
// the current year minus years.
void keepLivingPrivate(int16_t years);

}  // namespace privacy
