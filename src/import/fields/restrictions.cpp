// Reading a record's restriction notices.
#include "import/fields/restrictions.h"

#include <string>

namespace gedimport {
namespace {

bool withholdsWord(std::string_view word) {
  std::string upper = upperTrimmed(word);
  return upper == "CONFIDENTIAL" || upper == "PRIVACY";
}

}  // namespace

bool withholds(std::string_view values) {
  for (size_t start = 0; start <= values.size();) {
    size_t comma = values.find(',', start);
    if (comma == std::string_view::npos) comma = values.size();
    if (withholdsWord(values.substr(start, comma - start))) return true;
    start = comma + 1;
  }
  return false;
}

bool isWithheld(const GedcomNode& record) {
  for (const GedcomNode& line : record.children()) {
    if (line.id() == TagId::kResn && withholds(line.value())) return true;
  }
  return false;
}

}  // namespace gedimport
