// The trailing-blank rule of page lines, in both of its forms.
#include "chart/markup/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TrimTrailingBlanks, RemovesBlanksButNeverTheFirstCharacter) {
  struct Case {
    std::string text, trimmed;
  } cases[] = {
      {"", ""},
      {" ", " "},
      {"    ", " "},
      {"a", "a"},
      {"a   ", "a"},
      {"  a  ", "  a"},
      {"a b ", "a b"},
      {"a\t ", "a\t"},
      {"a \n", "a \n"},
      {"|  ", "|"},
      {"x" + std::string(300, ' '), "x"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    chart::trimTrailingBlanks(text);
    EXPECT_EQ(text, c.trimmed) << "[" << c.text << "]";

    std::string buffer = c.text;
    EXPECT_EQ(chart::trimTrailingBlanks(buffer.data()), buffer.data());
    EXPECT_EQ(std::string(buffer.c_str()), c.trimmed) << "[" << c.text << "]";
  }
}

}  // namespace
