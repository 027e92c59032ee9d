// The index of everyone cut into pages by the surnames' letters: on a million
// synthetic lines every line stands on one page once, in order, no page's lines pass
// the budget, each page holds one initial (and one second letter where the initial is
// cut), the names follow the rule and an initial's pages depend on its own lines only;
// the small cases by a table; and the pages and search file written for a small budget,
// read back: every person once, every page under the bound, every letter leading to
// the page and line of its first surname.
#include "site/pages/index/index_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "site/pages/index/everyone_index.h"
#include "support/e2e.h"

namespace site {
namespace {

using testsupport::linesOf;
using testsupport::ScratchDir;

// A surname key of a skewed alphabet: a third begin with s, some with a digit
// (listed under "#"), one in a hundred none.
std::string syntheticKey(uint32_t n) {
  static const char* const kStarts[] = {"sm", "st", "sc", "sa", "s",  "ba", "br", "m", "o", "9",
                                        "w",  "z",  "sh", "a",  "ha", "j",  "k",  "l", "p", "r"};
  if (n % 100 == 7) return "";
  uint32_t mixed = n * 2654435761u;
  std::string key = kStarts[mixed % 20];
  for (int i = 0; i < 4; ++i) key += static_cast<char>('a' + (mixed >> (5 * i + 5)) % 26);
  return key;
}

struct Synthetic {
  std::vector<std::string> keys;
  std::vector<uint32_t> bytes;
  std::vector<std::string_view> views;
};

Synthetic synthetic(uint32_t count) {
  Synthetic lines;
  lines.keys.reserve(count);
  for (uint32_t n = 0; n < count; ++n) lines.keys.push_back(syntheticKey(n));
  std::sort(lines.keys.begin(), lines.keys.end(), [](const std::string& a, const std::string& b) {
    return std::make_pair(a.empty(), a) < std::make_pair(b.empty(), b);
  });
  for (size_t i = 0; i < lines.keys.size(); ++i) {
    lines.views.push_back(lines.keys[i]);
    lines.bytes.push_back(150 + static_cast<uint32_t>(i * 7919 % 120));
  }
  return lines;
}

char secondOf(std::string_view key) {
  return key.size() > 1 && key[1] >= 'a' && key[1] <= 'z' ? key[1] : '#';
}

TEST(IndexSplit, AMillionLinesGoOnPagesWithinTheBudgetOnceEachByTheirLetters) {
  const size_t budget = 934464;
  Synthetic lines = synthetic(1000000);
  std::vector<IndexPart> parts = splitIndex(lines.views, lines.bytes, "ped", budget);
  ASSERT_GT(parts.size(), 100u);
  EXPECT_EQ(parts[0].page, "ped_ndx.html");
  std::set<std::string> names;
  size_t next = 0;
  for (const IndexPart& part : parts) {
    SCOPED_TRACE(part.page);
    ASSERT_EQ(part.begin, next);
    ASSERT_LT(part.begin, part.end);
    next = part.end;
    EXPECT_TRUE(names.insert(part.page).second);
    size_t sum = 0;
    for (size_t i = part.begin; i < part.end; ++i) {
      sum += lines.bytes[i];
      EXPECT_EQ(initialOfKey(lines.keys[i]), part.initial);
      if (part.label.size() >= 2 && part.initial != 0 && part.label[1] != ' ') {
        EXPECT_EQ(secondOf(lines.keys[i]), part.label[1]);
      }
    }
    EXPECT_LE(sum, budget);
    // The name follows from the label: "Sc 2" is ped_ndx_Sc-2.html.
    if (&part != &parts[0]) {
      std::string code = part.label;
      code = std::regex_replace(code, std::regex("^no surname"), "none");
      code = std::regex_replace(code, std::regex("^##"), "other-other");
      code = std::regex_replace(code, std::regex("^#([a-z])"), "other-$1");
      code = std::regex_replace(code, std::regex("^#"), "other");
      code = std::regex_replace(code, std::regex("^([A-Z])#"), "$1-other");
      code = std::regex_replace(code, std::regex(" (\\d+)$"), "-$1");
      EXPECT_EQ(part.page, "ped_ndx_" + code + ".html");
    }
  }
  EXPECT_EQ(next, lines.keys.size());
  // The initial s is cut by its second letter, and "sm" goes on in numbered pages.
  EXPECT_TRUE(names.count("ped_ndx_Sm.html") && names.count("ped_ndx_Sm-2.html"));
  EXPECT_FALSE(names.count("ped_ndx_S.html"));
  EXPECT_TRUE(names.count("ped_ndx_Sa.html"));       // "s" and a random letter
  EXPECT_TRUE(names.count("ped_ndx_other-b.html"));  // "9b...": "9a..." is the first page
  EXPECT_TRUE(names.count("ped_ndx_none.html"));

  // An initial's pages are its own lines' alone: without the people under W the
  // pages of S are the same.
  Synthetic fewer;
  for (size_t i = 0; i < lines.keys.size(); ++i) {
    if (initialOfKey(lines.keys[i]) == 'W') continue;
    fewer.keys.push_back(lines.keys[i]);
    fewer.bytes.push_back(lines.bytes[i]);
  }
  for (const std::string& key : fewer.keys) fewer.views.push_back(key);
  auto pagesOf = [](const std::vector<IndexPart>& all, char initial) {
    std::vector<std::pair<std::string, size_t>> pages;
    for (const IndexPart& part : all)
      if (part.initial == initial) pages.emplace_back(part.page, part.end - part.begin);
    return pages;
  };
  EXPECT_EQ(pagesOf(splitIndex(fewer.views, fewer.bytes, "ped", budget), 'S'), pagesOf(parts, 'S'));
}

TEST(IndexSplit, SmallCases) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<uint32_t> bytes;
    size_t budget;
    std::vector<std::string> pages;  // "NAME:LABEL:LINES"
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}, 100, {"p_ndx.html::0"}},
      {"all within the budget", {"ab", "b", ""}, {40, 30, 30}, 100, {"p_ndx.html::3"}},
      {"one past it",
       {"ab", "b", ""},
       {40, 30, 31},
       100,
       {"p_ndx.html:A:1", "p_ndx_B.html:B:1", "p_ndx_none.html:no surname:1"}},
      {"an initial cut by its second letters",
       {"aa", "ab", "ab", "a", "a b", "c"},
       {40, 40, 40, 40, 40, 40},
       100,
       {"p_ndx.html:Aa:1", "p_ndx_Ab.html:Ab:2", "p_ndx_A-other.html:A#:2", "p_ndx_C.html:C:1"}},
      {"a second letter in numbered pages",
       {"ba", "ba", "ba", "ba", "ba"},
       {40, 40, 40, 40, 40},
       100,
       {"p_ndx.html:Ba:2", "p_ndx_Ba-2.html:Ba 2:2", "p_ndx_Ba-3.html:Ba 3:1"}},
      {"other initials and no surname in numbered pages",
       {"9x", "\u03b1", "", "", ""},
       {60, 60, 60, 60, 60},
       100,
       {"p_ndx.html:#x:1", "p_ndx_other-other.html:##:1", "p_ndx_none.html:no surname:1",
        "p_ndx_none-2.html:no surname 2:1", "p_ndx_none-3.html:no surname 3:1"}},
      {"the digits' # before A and the other scripts' after Z, numbered on",
       {"9a", "a", "\u03b1"},
       {60, 60, 60},
       100,
       {"p_ndx.html:#:1", "p_ndx_A.html:A:1", "p_ndx_other-2.html:# 2:1"}},
      {"a line longer than the budget alone",
       {"a", "a", "a"},
       {30, 200, 30},
       100,
       {"p_ndx.html:A#:1", "p_ndx_A-other-2.html:A# 2:1", "p_ndx_A-other-3.html:A# 3:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string_view> views(c.keys.begin(), c.keys.end());
    std::vector<std::string> got;
    for (const IndexPart& part : splitIndex(views, c.bytes, "p", c.budget))
      got.push_back(part.page + ":" + part.label + ":" + std::to_string(part.end - part.begin));
    EXPECT_EQ(got, c.pages);
  }
}

std::vector<IndexLine> writtenLines(uint32_t count) {
  std::vector<IndexLine> lines;
  Synthetic keys = synthetic(count);
  for (uint32_t n = 0; n < count; ++n) {
    IndexLine line;
    line.surnameKey = keys.keys[n];
    line.name = line.surnameKey.empty() ? "Given " + std::to_string(n)
                                        : line.surnameKey + ", Given " + std::to_string(n);
    line.name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line.name[0])));
    line.years = n % 3 ? "1850\u20131920" : "";
    line.id = "I" + std::to_string(n);
    if (n % 5 == 0) {
      line.name += " (*/ \\)";
      line.otherNames = "Other Name B\u00f8rge";
    }
    line.chart = n / 15 + 1;
    line.position = static_cast<uint8_t>(n % 15 + 1);
    lines.push_back(line);
  }
  return lines;
}

TEST(IndexSplit, WrittenPagesHoldEveryoneOnceUnderTheBoundAndTheLettersLeadToThem) {
  ScratchDir dir;
  const IndexBound bound{40000, 12000};
  std::vector<IndexLine> lines = writtenLines(3000);
  IndexPages pages = writeIndexPages(dir.path(), lines, {"Title", "ped"}, dir.path(), bound);
  ASSERT_GT(pages.parts.size(), 10u);
  ASSERT_TRUE(pages.searchFile);
  std::map<std::string, std::string> pageOfId;
  std::regex line("\n<li(?: id=\"(letter-[^\"]+)\")?[^>]*><a href=\"[^\"#]*#(I\\d+)\">");
  std::map<std::string, std::string> anchored;  // "PAGE#letter-X" -> the line's ID
  for (const IndexPart& part : pages.parts) {
    std::string text = dir.read(part.page);
    EXPECT_LE(text.size(), bound.page) << part.page;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
      EXPECT_TRUE(pageOfId.emplace((*it)[2], part.page).second) << (*it)[2] << " twice";
      if ((*it)[1].matched) anchored[part.page + "#" + std::string((*it)[1])] = (*it)[2];
    }
  }
  EXPECT_EQ(pageOfId.size(), lines.size());
  // Each letter leads to the page and line of the first surname under it.
  ASSERT_EQ(pages.letters.size(), pages.letterLinks.size());
  for (size_t i = 0; i < pages.letters.size(); ++i) {
    const IndexLine* first = nullptr;
    for (const IndexLine& l : lines)
      if (initialOfKey(l.surnameKey) == pages.letters[i]) {
        first = &l;
        break;
      }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(anchored[pages.letterLinks[i]], first->id) << pages.letterLinks[i];
  }
  EXPECT_EQ(pages.letters, "#ABHJKLMOPRSWZ");  // digits sort first
  // Every page's bar holds the letters' links.
  std::string firstPage = dir.read("ped_ndx.html");
  for (const std::string& link : pages.letterLinks)
    EXPECT_NE(firstPage.find("<a href=\"" + link + "\">"), std::string::npos) << link;
  // The search file: one line a person, in the index's order.
  std::vector<std::string> search = linesOf(dir.read("ped_ndx.js"));
  ASSERT_EQ(search.size(), lines.size() + 2);
  EXPECT_EQ(search.front(), "pedsiteSearch(function () {/*");
  EXPECT_EQ(search.back(), "*/});");
  std::string name0 = lines[0].name.substr(0, lines[0].name.size() - 7);  // without " (*/ \)"
  EXPECT_EQ(search[1], lines[0].surnameKey + " given 0 other name borge\t" + name0 +
                           " (*\\/ \\\\)\t\tI0\t1.1");
  EXPECT_EQ(search[2], lines[1].surnameKey + " given 1 1850 1920\t" + lines[1].name +
                           "\t1850\\u20131920\tI1\t1.2");
  for (size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(search[n + 1].substr(search[n + 1].find("\tI") + 1, lines[n].id.size() + 1),
              lines[n].id + "\t");
  }
  // No name ends the comment early.
  EXPECT_EQ(dir.read("ped_ndx.js").find("*/"), dir.read("ped_ndx.js").size() - 6);
}

TEST(IndexSplit, AnIndexUnderTheBoundIsOnePageWithoutASearchFile) {
  ScratchDir dir;
  std::vector<IndexLine> lines = writtenLines(100);
  IndexPages pages = writeIndexPages(dir.path(), lines, {"Title", "ped"}, dir.path());
  ASSERT_EQ(pages.parts.size(), 1u);
  EXPECT_FALSE(pages.searchFile);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"ped_ndx.html"});
  std::string page = dir.read("ped_ndx.html");
  EXPECT_NE(page.find("<a href=\"#letter-A\">A</a>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"#no-surname\">no surname</a>"), std::string::npos);
  EXPECT_EQ(page.find("data-search"), std::string::npos);
  for (const std::string& link : pages.letterLinks) EXPECT_EQ(link.rfind("ped_ndx.html#", 0), 0u);
}

}  // namespace
}  // namespace site
