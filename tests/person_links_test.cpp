// The person links of a run read from their file: which lines count, by the highest
// RIN a line may name (65535, or a family's higher highest RIN), and the URL of a RIN
// beyond the table (none).
#include "chart/markup/person_links.h"

#include <gtest/gtest.h>

#include <string>

#include "support/in_process.h"

namespace {

struct Case {
  const char* what;
  uint32_t familyHighestRin;  // 0: a PAF family, whose RINs end at 65535
  uint32_t rin;
  std::string url;  // the URL the RIN gets, escaped
};

TEST(PersonLinks, LinesNameRinsUpToTheHighestOfTheFamily) {
  testsupport::WorkingScratchDir dir;
  dir.write("links.txt",
            "65535\tlast.html\n"
            "65536\tbeyond.html\n"
            "070000\tsix-digits.html\n"
            "1234567\tseven.html\n"
            "0\tzero.html\n"
            "7\ta&b.html\n");
  const Case cases[] = {
      {"the highest RIN of a PAF family", 0, 65535, "last.html"},
      {"beyond it", 0, 65536, ""},
      {"six digits in a PAF family", 0, 70000, ""},
      {"a RIN of the wider family", 70000, 65536, "beyond.html"},
      {"more digits than the highest has", 70000, 70000, ""},
      {"a leading zero within the digits of the highest", 1234567, 70000, "six-digits.html"},
      {"more digits than its highest", 70000, 1234567, ""},
      {"up to the highest", 1234567, 1234567, "seven.html"},
      {"RIN 0, no person", 70000, 0, ""},
      {"escaped", 0, 7, "a&amp;b.html"},
      {"a RIN above the table", 0, 4000000, ""},
  };
  for (const Case& c : cases) {
    chart::PersonLinks links;
    chart::loadPersonLinks(links, "links.txt", c.familyHighestRin);
    EXPECT_EQ(chart::personLinkOf(links, c.rin), c.url) << c.what;
  }
}

}  // namespace
