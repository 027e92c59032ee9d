// Reading text in blocks: the CR of a CR LF pair is dropped wherever the pair falls
// against the reader's 64 KB blocks, a lone CR stays, and lines come back in pieces
// of at most the count asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/files.h"
#include "support/in_process.h"

namespace {

constexpr size_t kBlock = 64 * 1024;

// Everything getChar gives, and everything readLine gives in pieces of most.
std::string byChars(const std::string& name, bool textMode) {
  platform::TextReader in;
  EXPECT_TRUE(in.openReader(name, textMode));
  std::string text;
  for (int c; (c = in.getChar()) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

std::string byLines(const std::string& name, bool textMode, size_t most,
                    std::vector<size_t>* counts = nullptr) {
  platform::TextReader in;
  EXPECT_TRUE(in.openReader(name, textMode));
  std::string text;
  char piece[kBlock + 10];
  for (size_t count; (count = in.readLine(piece, most)) != 0;) {
    EXPECT_LE(count, most);
    std::string got(piece, count);
    if (got.find('\n') != std::string::npos) {
      EXPECT_EQ(got.find('\n'), got.size() - 1);
    }
    if (counts != nullptr) counts->push_back(count);
    text += got;
  }
  return text;
}

TEST(TextReader, CrLfPairsAcrossBlockBoundariesAreOneNewline) {
  testsupport::WorkingScratchDir dir;
  struct Case {
    std::string content;
    std::string text;  // after translation
  } cases[] = {
      // The pair straddles the first block boundary.
      {std::string(kBlock - 1, 'a') + "\r\nb", std::string(kBlock - 1, 'a') + "\nb"},
      // A lone CR as the last byte of a block, and as the last byte of the file.
      {std::string(kBlock - 1, 'a') + "\rb\r", std::string(kBlock - 1, 'a') + "\rb\r"},
      // CR CR LF: only the CR right before the LF goes.
      {std::string(kBlock - 2, 'a') + "\r\r\n\r\n", std::string(kBlock - 2, 'a') + "\r\n\n"},
      {"x\r\ny\rz\r\n", "x\ny\rz\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    dir.write("in.txt", c.content);
    EXPECT_EQ(byChars("in.txt", true), c.text);
    EXPECT_EQ(byChars("in.txt", false), c.content);
    for (size_t most : {size_t{1}, size_t{7}, kBlock - 1, kBlock + 5}) {
      EXPECT_EQ(byLines("in.txt", true, most), c.text) << most;
      EXPECT_EQ(byLines("in.txt", false, most), c.content) << most;
    }
  }
}

TEST(TextReader, ReadLineStopsAfterTheNewlineOrAtTheCountAskedFor) {
  testsupport::WorkingScratchDir dir;
  dir.write("in.txt", "abcdef\r\nxy\n\nlast");
  std::vector<size_t> counts;
  EXPECT_EQ(byLines("in.txt", true, 4, &counts), "abcdef\nxy\n\nlast");
  EXPECT_EQ(counts, (std::vector<size_t>{4, 3, 3, 1, 4}));
}

}  // namespace
