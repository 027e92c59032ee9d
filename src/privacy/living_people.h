// Who is living, for a run that keeps living people private (pedchart -P YEARS).
// Over the family relations of the database (read in one silent pass, see
// family/family_relations.h) it finds, for everyone, the latest year in which
// he can have been born: his birth year, the year of each of his marriages minus 15,
// and each child's latest year minus 15, through every line of descent. Someone whose
// death is not recorded and whose latest year is above the cutoff, or unknown, is
// living. The readers then show the living without given names, dates, places or
// notes (paf::setLivingPeople).
//   keepLivingPrivate(relations, years)  before the first chart
//   findLivingPeople(relations, cutoff)  the table itself, index RIN
#pragma once

#include <cstdint>
#include <vector>

#include "family/family_relations.h"

namespace privacy {

// Years between generations: a parent is born at least this much before his child,
// and a person at least this much before his marriage.
constexpr int kGenerationYears = 15;

// Index RIN, 0 to rin_max: true for a living person.
std::vector<bool> findLivingPeople(const family::FamilyRelations& relations, int cutoffYear);

// Marks the living people of the database for the record readers; the cutoff is
// the current year minus years.
void keepLivingPrivate(const family::FamilyRelations& relations, int16_t years);

}  // namespace privacy
