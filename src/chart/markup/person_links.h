// The person links of a run (pedchart -l FILE): for each RIN the address of a page
// about that person, so that every name drawn on a chart also leads there. FILE holds
// one line per person, "RIN<TAB>URL": a RIN of 1 to 65535 (or to the family's highest
// RIN, when that is higher) in decimal digits, one tab,
// and a URL of 1 to 1,024 bytes without control characters; other lines are passed
// over, and of several lines for one RIN the first counts. The URLs are kept escaped
// for an attribute (" & < >). Nothing is checked about where a URL leads.
// The links belong to the run (PersonLinks, in its context).
// A run inside another program is given the same lines in memory (takePersonLinks).
//   loadPersonLinks(links, file) or takePersonLinks(links, text) before the first
//   page -> personLinkOf(links, rin) while drawing
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

constexpr size_t kMostLinkBytes = 1024;
// The highest RIN a line may name in any family.
constexpr uint32_t kHighestLinkedRin = 65535;

struct PersonLinks {
  struct Place {
    uint32_t start = 0;
    uint32_t length = 0;  // 0: no link
  };
  std::vector<Place> places;  // index RIN; empty when the run has no links
  std::string urls;
};

// Reads the file; one that cannot be opened or read ends the run with
// "Unable to open input file %s. Aborting\n" or "Unable to read input file %s.
// Aborting\n" on the error stream.
// Lines may name RINs up to kHighestLinkedRin or familyHighestRin, the higher.
void loadPersonLinks(PersonLinks& links, const std::string& fileName,
                     uint32_t familyHighestRin = 0);
// Takes the lines of text as the file's lines are taken (a CR right before an LF is
// dropped, as reading the file drops it).
void takePersonLinks(PersonLinks& links, std::string_view text, uint32_t familyHighestRin = 0);
// The escaped URL of the RIN, or an empty view when there is none (or no links).
std::string_view personLinkOf(const PersonLinks& links, uint32_t rin);

}  // namespace chart
