// Parts of pedsite on their own: how names are folded and matched, which links of
// the frame files name a file to publish, and what is made of pedchart's console
// output (charts counted, the summary and progress dropped, anything else passed on).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "site/pages/frames/frame_assets.h"
#include "site/people/name_folding.h"
#include "site/process/chart_progress.h"

namespace {

using site::foldedWords;
using site::unicodeOfUtf8;

TEST(SiteNames, FoldingDropsCaseAndAccentsAndCutsWords) {
  const std::pair<const char*, std::vector<std::u32string>> cases[] = {
      {"Maren Louise ASHDOWN", {U"maren", U"louise", U"ashdown"}},
      {"J\xC3\xBCrgen  Jr.", {U"jurgen", U"jr"}},
      {"Josu\x65\xCC\x81 Stra\xC3\x9F"
       "e",
       {U"josue", U"strasse"}},  // a combining accent
      {"\xC3\x86sa \xC3\x98stby \xC5\x81uk", {U"aesa", U"ostby", U"luk"}},
      {"Anne-Marie O'Neil", {U"anne", U"marie", U"o", U"neil"}},
      {"  --  ", {}},
      // Every script: its capitals to small letters, its accents left out.
      {"ΠΑΠΑΔΌΠΟΥΛΟΣ Αλέξανδρος Ἀθῆναι", {U"παπαδοπουλοσ", U"αλεξανδροσ", U"αθηναι"}},
      {"Ольга КУЗНЕЦОВА Ёлкина Йошкар", {U"ольга", U"кузнецова", U"елкина", U"иошкар"}},
      {"Dvořák ŁĘCKI Kővári Ǿrsted Nguyễn", {U"dvorak", U"lecki", U"kovari", U"orsted", U"nguyen"}},
      {"Ձուլիա Ⴀნა", {U"ձուլիա", U"ⴀნა"}},
      {"אברהם כהן 王小明", {U"אברהם", U"כהן", U"王小明"}},  // no case: they stand as they are
  };
  for (const auto& [text, words] : cases) {
    EXPECT_EQ(foldedWords(unicodeOfUtf8(text)), words) << text;
  }
  // Code page 437 names as the database stores them (\x81 is u-umlaut, \x82 e-acute,
  // \xE4 capital sigma) fold as the same letters in UTF-8 do.
  EXPECT_EQ(foldedWords(unicodeOfUtf8(platform::cp437ToUtf8("J\x81rgen Ren\x82 \xE4\xE5"))),
            (std::vector<std::u32string>{U"jurgen", U"rene", U"\u03C3\u03C3"}));
}

TEST(SiteNames, EveryWordOfTheQueryBeginsAWordOfTheName) {
  const std::vector<std::u32string> name = foldedWords(unicodeOfUtf8("Maren Louise Ashdown"));
  const std::pair<const char*, bool> cases[] = {
      {"maren ashdown", true}, {"ASH", true},          {"louise maren", true}, {"", true},
      {"down", false},         {"maren smith", false}, {"marens", false},
  };
  for (const auto& [query, matches] : cases) {
    EXPECT_EQ(site::matchesWords(name, foldedWords(unicodeOfUtf8(query))), matches) << query;
  }
}

TEST(SiteFrames, OnlyRelativeLinksInsideTheFolderNameFiles) {
  const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
      {{"style.css", ""}, "style.css"},
      {{"./img/logo.png?v=3#top", ""}, "img/logo.png"},
      {{"paper.png", "css"}, "css/paper.png"},
      {{"../paper.png", "css"}, "paper.png"},
      {{"../secret.txt", ""}, ""},
      {{"img/../../x", ""}, ""},
      {{"/etc/passwd", ""}, ""},
      {{"//host/x.css", ""}, ""},
      {{"https://example.org/x.css", ""}, ""},
      {{"mailto:a@b", ""}, ""},
      {{"#top", ""}, ""},
      {{"", ""}, ""},
      {{"img/", ""}, ""},
      {{"a:b/c.png", ""}, ""},
      {{"dir/a:b.png", ""}, "dir/a:b.png"},
  };
  for (const auto& [link, target] : cases) {
    EXPECT_EQ(site::relativeTarget(link.first, link.second), target) << link.first;
  }
}

// What the console shows of pedchart's output given in the pieces.
std::string consoleOf(const std::vector<std::string>& pieces, bool onTerminal, int& charts) {
  std::FILE* console = std::tmpfile();
  site::ChartProgress progress(console, onTerminal);
  for (const std::string& piece : pieces) progress.take(piece);
  progress.finish();
  charts = progress.chartsBegun();
  std::rewind(console);
  std::string shown;
  for (int c = std::fgetc(console); c != EOF; c = std::fgetc(console)) shown.push_back(char(c));
  std::fclose(console);
  return shown;
}

TEST(SiteProgress, CountsTheChartsAndPassesOnWhatIsNoProgress) {
  const std::string output =
      "Generating chart with options:\n\"r\" Start rin 7\n\"f\" html file names start with ped\n"
      "\n"
      "Chart 001 Position 01 Ann Lee\rChart 001 Position 02 Bob Lee\r"
      "Error in read 9\n"
      "Chart 002 Position 01 Bob Lee\rChart 1000 Position 01 Cy Lee\r\n"
      "Sorting index file\n";
  int charts = 0;
  EXPECT_EQ(consoleOf({output}, false, charts), "Error in read 9\n");
  EXPECT_EQ(charts, 3);
  // Cut anywhere, the same; on a terminal the count rewrites itself.
  std::vector<std::string> bytes;
  for (char c : output) bytes.emplace_back(1, c);
  EXPECT_EQ(consoleOf(bytes, true, charts),
            "\rMaking charts: 1\nError in read 9\n\rMaking charts: 2\rMaking charts: 3"
            "\rMaking charts: 3, done.\n");
  EXPECT_EQ(charts, 3);
  EXPECT_EQ(consoleOf({"Generating chart with options:\n"}, true, charts), "");
  EXPECT_EQ(charts, 0);
}

}  // namespace
