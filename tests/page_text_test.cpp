// Page text of stored bytes: the escaped characters and the bytes above 0x7F at every
// place in runs of plain bytes of many lengths, against the text made a byte at a time.
#include "chart/markup/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One byte as the page shows it, in a code page 437 database.
std::string byteAlone(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return chart::pageText(paf::TextForm::kCp437, std::string(1, c));
  }
}

std::string byteByByte(const std::string& stored) {
  std::string out;
  for (char c : stored) out += byteAlone(c);
  return out;
}

TEST(PageText, EverySpecialByteAtEveryPlaceOfAPlainRun) {
  EXPECT_EQ(byteAlone('\x81'), "\xC3\xBC");  // u with diaeresis
  const char specials[] = {'&', '<', '>', '\x80', '\xFF', '"', '\0'};
  for (size_t length = 0; length <= 20; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(chart::pageText(paf::TextForm::kCp437, plain), plain);
    for (char special : specials) {
      for (size_t at = 0; at < length; ++at) {
        std::string stored = plain;
        stored[at] = special;
        EXPECT_EQ(chart::pageText(paf::TextForm::kCp437, stored), byteByByte(stored))
            << "length " << length << " at " << at << " byte " << int(special);
        stored.insert(at, 9, special);  // a run of them across eight-byte words
        EXPECT_EQ(chart::pageText(paf::TextForm::kCp437, stored), byteByByte(stored))
            << "length " << length << " run at " << at << " byte " << int(special);
      }
    }
  }
}

TEST(PageText, Utf8RunsConvertWholeAfterPlainWords) {
  struct Case {
    std::string stored, page;
  } cases[] = {
      {"abcdefgh\xC3\xA5 & x", "abcdefgh\xC3\xA5 &amp; x"},
      {"abcdefghijklmnop<\xE2\x82\xAC>", "abcdefghijklmnop&lt;\xE2\x82\xAC&gt;"},
      {"abcdefghi\xC3", "abcdefghi\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart::pageText(paf::TextForm::kUtf8, c.stored), c.page) << c.stored;
  }
}

}  // namespace
