// Printing the table of people (see people_table.h).
#include "site/people/people_table.h"

#include <algorithm>

#include "format/paf_format.h"
#include "platform/text/utf8_text.h"

namespace site {
namespace {

constexpr int kColumns = 7;

struct Row {
  std::string cells[kColumns];
  size_t widths[kColumns];
};

constexpr bool kRightAligned[kColumns] = {true, false, false, false, true, true, false};

Row rowOf(const Person& person) {
  Row row{{std::to_string(person.rin), person.xref.empty() ? "-" : person.xref, person.id,
           person.name, format::formatDate(person.birth), format::formatDate(person.death),
           person.living ? "yes" : ""},
          {}};
  for (int i = 0; i < kColumns; ++i) row.widths[i] = platform::utf8Columns(row.cells[i]);
  return row;
}

void printRow(std::FILE* out, const Row& row, const size_t (&widths)[kColumns],
              const std::string& indent) {
  std::string line = indent;
  for (int i = 0; i < kColumns; ++i) {
    std::string padding(widths[i] - row.widths[i], ' ');
    if (i > 0) line += "  ";
    line += kRightAligned[i] ? padding + row.cells[i] : row.cells[i] + padding;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace

void printPeopleTable(std::FILE* out, const std::vector<const Person*>& people,
                      const std::string& indent) {
  Row heading{{"RIN", "XREF", "ID", "NAME", "BORN", "DIED", "LIVING"}, {3, 4, 2, 4, 4, 4, 6}};
  std::vector<Row> rows;
  rows.reserve(people.size());
  for (const Person* person : people) rows.push_back(rowOf(*person));
  size_t widths[kColumns];
  for (int i = 0; i < kColumns; ++i) {
    widths[i] = heading.widths[i];
    for (const Row& row : rows) widths[i] = std::max(widths[i], row.widths[i]);
  }
  printRow(out, heading, widths, indent);
  for (const Row& row : rows) printRow(out, row, widths, indent);
}

}  // namespace site
