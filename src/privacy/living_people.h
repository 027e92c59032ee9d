// Who is living, for a run that keeps living people private (pedchart -P YEARS): no
// recorded death (a death date or a death place), and a latest possible birth year
// above the cutoff or unknown, or own dates after it. That year is bounded by his
// birth and marriages, by his own death and his spouses' (15 years before theirs),
// by his children (15 years each, not below 80 years before the cutoff, and not
// along a link of descent that lies on a circle) and by his parents (80 years each),
// over the family relations of the database. A record marked "D" that a marriage
// names is drawn on the charts all the same, and shown as a living person is. The
// run's family reader then shows the living masked (FamilyReader::setLiving).
//   keepLivingPrivate(reader, relations, years)  before the first chart
//   findLivingPeople(relations, cutoff)  the table itself, index RIN
#pragma once

#include <cstdint>
#include <vector>

#include "family/family_reader.h"
#include "family/family_relations.h"

namespace privacy {

// Years between generations: a parent is born at least this much before his child,
// and a person at least this much before his marriage.
constexpr int kGenerationYears = 15;
// Nobody is born more than this many years after a parent.
constexpr int kParentSpanYears = 80;

// Index RIN, 0 to the highest RIN of the relations: true for a living person and for a record
// marked "D".
std::vector<bool> findLivingPeople(const family::FamilyRelations& relations, int cutoffYear);

// Marks the living people of the family for the reader; the cutoff is the current
// year minus years.
void keepLivingPrivate(family::FamilyReader& reader, const family::FamilyRelations& relations,
                       int16_t years);

}  // namespace privacy
