// Sorting the index of everyone (see index_order.h).
#include "site/pages/index/index_order.h"

#include <algorithm>
#include <tuple>

#include "format/paf_format.h"
#include "site/people/name_folding.h"

namespace site {
namespace {

int birthYearOrder(const IndexEntry& entry) {
  int year = format::dateFields(entry.birth).year;
  return year > 0 ? year : 1 << 20;  // dated before undated
}

}  // namespace

IndexEntry indexEntryOf(const Person& person, const paf::PafDate& birth,
                        const paf::PafDate& death) {
  IndexEntry entry;
  entry.person = &person;
  entry.name = shownName(person);
  const ShownName& name = entry.name;
  entry.surnameKey = foldedKey(name.surname);
  entry.givenKey = foldedKey(std::string(name.given) + " " + std::string(name.title));
  if (!person.living) {
    entry.birth = birth;
    entry.death = death;
  }
  return entry;
}

void sortIndex(std::vector<IndexEntry>& entries) {
  auto order = [](const IndexEntry& e) {
    return std::make_tuple(e.surnameKey.empty(), std::string_view(e.surnameKey),
                           std::string_view(e.givenKey), e.name.surname, e.name.given, e.name.title,
                           birthYearOrder(e), e.person->rin);
  };
  std::sort(entries.begin(), entries.end(),
            [&order](const IndexEntry& a, const IndexEntry& b) { return order(a) < order(b); });
}

std::string indexYear(const paf::PafDate& date) {
  format::DateFields fields = format::dateFields(date);
  if (fields.year <= 0) return "";
  static const char* const kWords[4] = {"bef ", "abt ", "", "aft "};
  return std::string(kWords[fields.qualifier & 3]) + std::to_string(fields.year);
}

}  // namespace site
