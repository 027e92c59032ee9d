// pedsite and the letters of every script: its databases are UTF-8 (ged2paf -u), so a
// family in many scripts reaches the person pages, the index of everyone and the
// charts with every letter, and the charts' name links leave their rows as they
// show; the lookup of --person and --list and the index's order fold the letters of
// every script, and treat the same letters the same in a code page 437 database (a
// PAF folder) as in a UTF-8 one; --charset names a GEDCOM file's character set (and
// ged2paf's warning names --charset), and goes with a GEDCOM file only.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "site/people/person_address.h"
#include "support/scripts_family.h"
#include "support/site_pages.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

using testsupport::IndexLine;
using testsupport::PersonPart;
using testsupport::RunResult;
using testsupport::ScratchDir;

// The RINs of the rows --list prints, blank-separated; or the error.
std::string listedRins(const ScratchDir& dir, const std::string& input,
                       const std::vector<std::string>& words) {
  std::vector<std::string> args = {"--list", input};
  args.insert(args.end(), words.begin(), words.end());
  RunResult run = testsupport::runPedsite(dir.path(), args);
  if (run.status != 0) return run.err;
  std::string rins;
  for (size_t at = run.out.find('\n'); at != std::string::npos && at + 1 < run.out.size();
       at = run.out.find('\n', at + 1)) {
    rins += (rins.empty() ? "" : " ") + std::to_string(std::stoi(run.out.substr(at + 1, 6)));
  }
  return rins;
}

std::vector<std::string> indexNames(const std::string& site) {
  std::vector<std::string> names;
  for (const IndexLine& line : testsupport::indexLines(site)) {
    names.push_back(line.name + (line.years.empty() ? "" : " " + line.years));
  }
  return names;
}

TEST(SiteLetters, PersonPagesTheIndexAndTheChartsShowEveryLetter) {
  ScratchDir dir;
  dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
  RunResult run = testsupport::runPedsite(dir.path(), {"--show-living", "scripts.ged", "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  ASSERT_EQ(parts.size(), testsupport::scriptsFamily().size());
  for (unsigned rin = 1; rin <= parts.size(); ++rin) {
    EXPECT_EQ(parts["I" + std::to_string(rin)].name, testsupport::scriptsWholeName(rin));
  }
  EXPECT_NE(parts["I1"].notes.find("Født i Tromsø – «Ødegård» på Ålgårds gård\n"),
            std::string::npos);
  EXPECT_NE(parts["I1"].notes.find("\nZoe\u0308 &amp; &lt;Łódź&gt;"), std::string::npos);
  EXPECT_EQ(parts["I8"].notes, testsupport::longMarkedNoteLine() + "\nfin");
  EXPECT_NE(parts["I3"].facts["Death"].find("Žluťoučký ků"), std::string::npos);
  // Whole names, by surname, its letters folded (Ø as o), then the other scripts by
  // code point.
  EXPECT_EQ(
      indexNames(dir.file("site")),
      (std::vector<std::string>{
          "Dvořák, Řehoř b. 1860", "Holmenkollbakkenø, Bjørg b. 1805",
          "Kővári-Szűcsné, Erzsébet Őrsi b. 1865", "Lefe\u0300vre, Rene\u0301e Zoe\u0308 b. 1837",
          "Ødegård, Søren Åge Jr. b. 1890", "Wierzbicki-Łęcki, Kristiansandsbrø b. 1802",
          "Żółkiewska, Małgorzata Łucja b. 1892", "Παπαδόπουλος, Αλέξανδρος b. 1830",
          "Кузнецова, Ольга Николаевна b. 1835", "כהן, אברהם b. 1833", "山田, 花子 b. 1806",
          "李, 梅 b. 1775", "王, 大明 b. 1770", "王, 小明 b. 1800"}));
  std::string chart = dir.read("site/ped_001.html");
  EXPECT_NE(chart.find("<A HREF=\"" + site::pageAddress("people", "I8") +
                       "#I8\">Rene\u0301e Zoe\u0308 Lefe\u0300vre</A>"),
            std::string::npos);
}

// Strips the markup of a page: the text a browser shows.
std::string shownText(const std::string& page) {
  return std::regex_replace(page, std::regex("<[^>]*>"), "");
}

TEST(SiteLetters, NameLinksLeaveTheChartRowsOfAUtf8DatabaseAsTheyShow) {
  std::map<std::string, std::string> plain, linked;
  for (bool links : {false, true}) {
    ScratchDir dir;
    dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
    ASSERT_EQ(testsupport::runGed2paf(dir, {"-u", "scripts.ged", "."}).status, 0);
    dir.copyExampleFrames();
    std::string map;
    for (unsigned rin = 1; rin <= testsupport::scriptsFamily().size(); ++rin) {
      map += std::to_string(rin) + "\tpeople/001.html#I" + std::to_string(rin) + "\n";
    }
    dir.write("links.txt", map);
    std::vector<std::string> args = {"-a", "1", "-n", "1", "-s", "2"};
    if (links) args.insert(args.end(), {"-l", "links.txt"});
    RunResult run = testsupport::runPedchart(dir.path(), args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& name : dir.list()) {
      if (name.find(".html") != std::string::npos) (links ? linked : plain)[name] = dir.read(name);
    }
  }
  ASSERT_EQ(linked.size(), plain.size());
  for (const auto& [name, page] : linked) {
    EXPECT_EQ(shownText(page), shownText(plain[name])) << name;
  }
  EXPECT_NE(linked["ped_001.html"].find("Spouse: <A HREF=\"people/001.html#I2\">Małgorzata Łucja "
                                        "Żółkiewska</A>"),
            std::string::npos);
  EXPECT_NE(linked["ped_001.html"].find("<A HREF=\"people/001.html#I9\">小明 王</A><A HREF = "
                                        "\"ped_002.html#p01n01\"> -></A>"),
            std::string::npos);
}

TEST(SiteLetters, TheLookupFoldsTheLettersOfEveryScript) {
  ScratchDir dir;
  dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"odegard"}, "1"},  {{"ØDEGÅRD", "søren"}, "1"}, {{"zolkiewska"}, "2"},
      {{"ŁUCJA"}, "2"},    {{"dvorak", "rehor"}, "3"},  {{"kovari", "orsi"}, "4"},
      {{"αλεξανδρ"}, "5"}, {{"ΠΑΠΑΔΌΠΟ"}, "5"},         {{"ольга", "КУЗНЕЦОВ"}, "6"},
      {{"כהן"}, "7"},      {{"renee", "lefevre"}, "8"}, {{"Zoë"}, "8"},
      {{"王"}, "9 13"},    {{"bjorg"}, "10"},           {{"leck"}, "11"},
      {{"山田"}, "12"},
  };
  for (const auto& [words, rins] : cases) {
    EXPECT_EQ(listedRins(dir, "scripts.ged", words), rins) << ::testing::PrintToString(words);
  }
  RunResult person = testsupport::runPedsite(
      dir.path(), {"--show-living", "--person", "ольга кузнецов", "scripts.ged", "site"});
  ASSERT_EQ(person.status, 0) << person.err;
  EXPECT_NE(person.out.find("Starting from RIN 6 (@I6@): Ольга Николаевна Кузнецова\n"),
            std::string::npos);
}

TEST(SiteLetters, EitherKindOfDatabaseGivesTheSameIndexAndLookup) {
  // Letters that code page 437 holds, so that both databases hold them all.
  const std::string family =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Anna /Ärnlund/\n1 BIRT\n2 DATE 1850\n"
      "0 @I2@ INDI\n1 NAME Zoë /Aaron/\n1 BIRT\n2 DATE 1851\n"
      "0 @I3@ INDI\n1 NAME Ulf /Åberg/\n1 BIRT\n2 DATE 1852\n"
      "0 @I4@ INDI\n1 NAME Olga /Öster/\n1 BIRT\n2 DATE 1853\n"
      "0 @I5@ INDI\n1 NAME Olga /Oster/\n1 BIRT\n2 DATE 1854\n"
      "0 @I6@ INDI\n1 NAME Hans /Strauß/\n1 BIRT\n2 DATE 1855\n"
      "0 @I7@ INDI\n1 NAME Hans /Strauss/\n1 BIRT\n2 DATE 1856\n"
      "0 @I8@ INDI\n1 NAME Lucía /Ñúñez/\n1 BIRT\n2 DATE 1857\n"
      "0 @I9@ INDI\n1 NAME Émile /Çelik/\n1 BIRT\n2 DATE 1858\n"
      "0 @I10@ INDI\n1 NAME Jürgen /Müller/\n1 BIRT\n2 DATE 1859\n"
      "0 TRLR\n";
  ScratchDir dir;
  dir.write("family.ged", family);
  testsupport::convertGedcom(dir.file("family.ged"), dir.file("tree"));  // code page 437
  std::vector<std::string> orders[2];
  for (int form = 0; form < 2; ++form) {
    std::string input = form == 0 ? "family.ged" : "tree";
    std::string site = form == 0 ? "utf8" : "cp437";
    RunResult run = testsupport::runPedsite(dir.path(), {"--show-living", input, site});
    ASSERT_EQ(run.status, 0) << run.err;
    orders[form] = indexNames(dir.file(site));
  }
  EXPECT_EQ(orders[0], orders[1]);
  EXPECT_EQ(orders[0], (std::vector<std::string>{"Aaron, Zoë b. 1851", "Åberg, Ulf b. 1852",
                                                 "Ärnlund, Anna b. 1850", "Çelik, Émile b. 1858",
                                                 "Müller, Jürgen b. 1859", "Ñúñez, Lucía b. 1857",
                                                 "Oster, Olga b. 1854", "Öster, Olga b. 1853",
                                                 "Strauss, Hans b. 1856", "Strauß, Hans b. 1855"}));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"arnlund"}, "1"},        {{"ZOE"}, "2"},       {{"aberg"}, "3"},
      {{"öster"}, "4 5"},        {{"strauss"}, "6 7"}, {{"nunez", "lucia"}, "8"},
      {{"CELIK", "emile"}, "9"}, {{"jurgen"}, "10"},
  };
  for (const auto& [words, rins] : cases) {
    EXPECT_EQ(listedRins(dir, "family.ged", words), rins) << ::testing::PrintToString(words);
    EXPECT_EQ(listedRins(dir, "tree", words), rins) << ::testing::PrintToString(words);
  }
}

TEST(SiteLetters, CharsetNamesTheCharacterSetOfTheFile) {
  ScratchDir dir;
  // A MACINTOSH file whose letter is Latin-1, where the bytes cannot decide (a capital
  // inside a word of capitals counts for neither set).
  dir.write("mac.ged", "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME J\xD6RG /Smith/\n0 TRLR\n");
  RunResult mac = testsupport::runPedsite(dir.path(), {"--list", "mac.ged"});
  EXPECT_EQ(mac.status, 0) << mac.err;
  EXPECT_NE(mac.out.find("  J÷RG Smith"), std::string::npos) << mac.out;
  RunResult named = testsupport::runPedsite(dir.path(), {"--list", "--charset=latin1", "mac.ged"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err, "");
  EXPECT_NE(named.out.find("  JÖRG Smith"), std::string::npos) << named.out;

  // What the reading cannot read it tells with pedsite's option.
  dir.write("bad.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Søren /Ødegård/\n1 NOTE caf\xE9\n0 TRLR\n");
  RunResult bad = testsupport::runPedsite(dir.path(), {"bad.ged", "site"});
  EXPECT_EQ(bad.status, 0) << bad.err;
  EXPECT_EQ(bad.err,
            "pedsite: bad.ged: declared UTF-8, but 1 byte is not UTF-8; read as '?'\n"
            "pedsite: bad.ged: if the file is in another character set, name it with --charset "
            "NAME\n");

  RunResult unknown = testsupport::runPedsite(dir.path(), {"--charset", "NO-SUCH", "mac.ged", "x"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err,
            "pedsite: unknown character set 'NO-SUCH' for --charset: this system's iconv does not "
            "know it (iconv -l lists the names it knows; ANSEL is read by ged2paf itself)\n"
            "Try 'pedsite --help' for more information.\n");
  testsupport::convertGedcom(dir.file("mac.ged"), dir.file("tree"));
  RunResult folder = testsupport::runPedsite(dir.path(), {"--charset", "latin1", "tree", "y"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err,
            "pedsite: --charset names the character set of a GEDCOM file, but tree is a folder "
            "holding a PAF database, whose texts say their own\n");
  EXPECT_FALSE(dir.exists("x"));
  EXPECT_FALSE(dir.exists("y"));
}

}  // namespace

#else
TEST(SiteLetters, NeedsThePrograms) {
  GTEST_SKIP() << "pedsite is not built";
}
#endif
