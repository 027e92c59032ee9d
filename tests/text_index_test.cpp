// The text table against a plain map: numbered xrefs (held by their number), the
// same numbers written otherwise (leading zeros, another prefix, no closing at sign),
// numbers far beyond the others, texts of every length, texts added twice (the first
// number keeps them), and the table cleared and filled again.
#include "platform/text/text_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> mixedTexts(const std::string& first) {
  std::vector<std::string> texts = {first};
  for (int i = 1; i <= 3000; ++i) texts.push_back("@I" + std::to_string(i) + "@");
  for (const char* odd : {"@I0@", "@I01@", "@I007@", "@I12", "I12@", "@i12@", "@F12@", "@I1x@",
                          "@I 2@", "@I4294967295@", "@I999999999@", "@I1000000000@", "@@", "@", "",
                          "@I@", "Oxcaster, Ekshire, Norfolk, England", "Jane", "@I12@"}) {
    texts.push_back(odd);
  }
  for (int i = 2999; i >= 1; i -= 7) texts.push_back("@I" + std::to_string(i) + "@");  // again
  for (int i = 50000; i < 60000; i += 97) texts.push_back("@I" + std::to_string(i) + "@");
  for (int i = 1; i < 200; ++i) texts.push_back("@P" + std::to_string(i) + "@");
  return texts;
}

TEST(TextIndex, FindsWhatAMapFinds) {
  for (const std::string first : {"@I1@", "@P1@", "Jane", "@I01@", "@I77777@"}) {
    SCOPED_TRACE(first);
    platform::TextIndex index;
    std::map<std::string, uint32_t> expected;
    std::vector<std::string> texts = mixedTexts(first);
    for (int round = 0; round < 2; ++round) {
      for (size_t i = 0; i < texts.size(); ++i) {
        auto number = static_cast<uint32_t>(i + 1 + round * 100000);
        index.add(texts[i], number);
        expected.emplace(texts[i], number);
      }
      EXPECT_EQ(index.size(), expected.size());
      for (const std::string& text : texts) ASSERT_EQ(index.find(text), expected[text]) << text;
      for (const char* absent : {"@I3001@", "@I0@x", "@I65536@", "@I", "@I00@", "@Q1@"}) {
        if (expected.count(absent) == 0) {
          EXPECT_EQ(index.find(absent), 0u) << absent;
        }
      }
      index.clear();
      expected.clear();
      EXPECT_EQ(index.find(texts[1]), 0u);
      std::reverse(texts.begin(), texts.end());  // the second round from the other end
    }
  }
}

}  // namespace
