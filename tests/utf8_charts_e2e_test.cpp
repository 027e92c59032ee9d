// Charts of a UTF-8 database from end to end: a family with names, places and notes
// in many scripts (Nordic, Polish, Czech, Hungarian, Greek, Cyrillic, Hebrew,
// combining accents, CJK, bytes that are no UTF-8) is written twice, as a UTF-8
// database and as its code page 437 counterpart (each letter that code page lacks a
// '?'), and the two runs must draw the same picture: every page, the index and the
// console the same line for line once each character is replaced by as many '?' as
// it takes columns. Then the letters themselves, the index order, and a code page 437
// database whose bytes happen to read as UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "platform/text/utf8_text.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

using testsupport::columnPicture;
using testsupport::linesOf;
using testsupport::Person;
using testsupport::ScratchDir;

paf::PafDate year(int y) {
  return paf::packDate(y);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Builds the family into a writer of either form: UTF-8 texts as they are, or their
// code page 437 counterparts.
class ScriptsFamily {
 public:
  explicit ScriptsFamily(paf::TextForm form) : utf8_(form == paf::TextForm::kUtf8) {
    w.setTextForm(form);
    uint16_t subject = add(Person("Søren Åge", "Ødegård", 'M')
                               .born(paf::packDate(1950, 3, 4), "Tromsø,Troms,Norge")
                               .withTitle("Jr."));
    spouse = add(Person("Małgorzata Łucja", "Żółkiewska").born(year(1952), "Śląsk,Polska"));
    w.addMarriage(subject, spouse, year(1975), places("Kraków,Małopolska"));
    uint16_t father = add(Person("Řehoř", "Dvořák", 'M')
                              .born(year(1920), "Český Krumlov,Jihočeský kraj")
                              .died(year(1990), "Žluťoučký kůň"));
    uint16_t mother = add(Person("Erzsébet Őrsi", "Kővári-Szűcsné")
                              .born(year(1925), "Győr,Győr-Moson-Sopron,Magyarország"));
    parents(subject, father, mother, year(1948), "Brno & <Okolí>");
    uint16_t greek =
        add(Person("Αλέξανδρος", "Παπαδόπουλος", 'M').born(year(1890), "Θεσσαλονίκη,Ελλάδα"));
    uint16_t russian =
        add(Person("Ольга Николаевна", "Кузнецова").born(year(1895), "Санкт-Петербург,Россия"));
    parents(father, greek, russian, year(1915), "Αθήνα");
    uint16_t hebrew = add(Person("אברהם", "כהן", 'M').born(year(1893), "ירושלים"));
    uint16_t accents = add(Person("Rene\u0301e Zoe\u0308", "Lefe\u0300vre")
                               .born(year(1897), "Sa\u0303o Paulo,Brasil")
                               .died(year(1970), "Sainte-Marie-Aube\u0301"));
    parents(mother, hebrew, accents, year(1922), "Haifa");
    uint16_t chinese = add(Person("小明", "王", 'M').born(year(1860), "北京市,中国"));
    uint16_t latin1 = add(Person("Bj\xF8rg", "Holmenkollbakkenø")
                              .born(year(1865),
                                    "K\xF8"
                                    "benhavn"));
    parents(greek, chinese, latin1, year(1885), "Kristiansandsbrø");
    uint16_t polish = add(Person("Kristiansandsbrø", "Wierzbicki-Łęcki", 'M').born(year(1862)));
    uint16_t japanese = add(Person("花子", "山田").born(year(1866), "東京都"));
    parents(russian, polish, japanese, year(1888), "Przybyszewskiłów");
    parents(hebrew, greek, 0, year(1891), "");  // met again: a reference
    uint16_t chineseFather = add(Person("大明", "王", 'M'));
    parents(chinese, chineseFather, add(Person("梅", "李")), year(1840), "上海");
    notes(subject,
          {"Født i Tromsø – «Ødegård» på Ålgårds gård", repeated("Søndre Ålgårdsvegen ", 16),
           repeated("æ", 252), "Ελληνικά, русский, עברית, 中文", "caf\xE9 au lait, Zoe\u0308"});
    notes(chinese, {repeated("北京", 65), "末"});
  }

  paf::PafWriter w;
  uint16_t spouse = 0;

 private:
  std::string text(const std::string& utf8) const {
    return utf8_ ? utf8 : testsupport::cp437Counterpart(utf8);
  }
  uint16_t add(const Person& person) {
    return w.addPerson(utf8_ ? person : testsupport::cp437CounterpartOf(person));
  }
  std::array<std::string, 4> places(const std::string& commaSeparated) const {
    Person holder("", "");
    holder.born({}, commaSeparated);
    return utf8_ ? holder.birthPlace : testsupport::cp437CounterpartOf(holder).birthPlace;
  }
  void parents(uint16_t child, uint16_t father, uint16_t mother, paf::PafDate date,
               const std::string& place) {
    w.addChild(w.addMarriage(father, mother, date, places(place)), child);
  }
  void notes(uint16_t rin, const std::vector<std::string>& lines) {
    std::vector<std::string> stored;
    for (const std::string& line : lines) stored.push_back(text(line));
    w.setNotes(rin, stored);
  }

  bool utf8_;
};

struct FolderRun {
  testsupport::RunResult result;
  std::vector<std::string> files;
  std::map<std::string, std::string> contents;
};

FolderRun runOn(const paf::PafWriter& w, const std::vector<std::string>& args) {
  ScratchDir dir;
  dir.writeSimpleFrames();
  testsupport::writeDatabase(w, dir);
  FolderRun run;
  run.result = testsupport::runPedchart(dir.path(), args);
  run.files = dir.list();
  for (const std::string& name : run.files) run.contents[name] = dir.read(name);
  return run;
}

std::vector<std::string> pictureLines(const std::string& text) {
  return linesOf(columnPicture(text));
}

class Utf8Charts : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Utf8Charts, DrawTheSamePictureAsTheCodePage437CountWithQuestionMarks) {
  ScriptsFamily utf8Family(paf::TextForm::kUtf8);
  ScriptsFamily cp437Family(paf::TextForm::kCp437);
  std::vector<std::string> args = GetParam();
  if (args.size() > 2 && args[2] == "-s") args[3] = std::to_string(utf8Family.spouse);
  FolderRun utf8 = runOn(utf8Family.w, args);
  FolderRun cp437 = runOn(cp437Family.w, args);
  ASSERT_EQ(utf8.result.status, 0) << utf8.result.err;
  ASSERT_EQ(cp437.result.status, 0) << cp437.result.err;
  EXPECT_EQ(utf8.result.err, cp437.result.err);
  EXPECT_EQ(pictureLines(utf8.result.out), pictureLines(cp437.result.out));
  ASSERT_EQ(utf8.files, cp437.files);
  EXPECT_NE(std::count(utf8.files.begin(), utf8.files.end(), "ped_002.html"), 0);
  for (const std::string& name : utf8.files) {
    if (name.find(".html") == std::string::npos) continue;  // the database and frames
    SCOPED_TRACE(name);
    std::vector<std::string> mine = pictureLines(utf8.contents[name]);
    std::vector<std::string> theirs = pictureLines(cp437.contents[name]);
    if (name == "ped_ndx.html") {  // the order differs: UTF-8 bytes against '?'
      std::sort(mine.begin(), mine.end());
      std::sort(theirs.begin(), theirs.end());
    }
    EXPECT_EQ(mine, theirs);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, Utf8Charts,
                         testing::Values(std::vector<std::string>{"-r", "1", "-s", "spouse", "-n",
                                                                  "1"},
                                         std::vector<std::string>{"-R", "1", "-n", "1"}));

TEST(Utf8ChartsLetters, EveryLetterReachesThePagesAndTheConsole) {
  FolderRun run = runOn(ScriptsFamily(paf::TextForm::kUtf8).w, {"-n", "1", "-s", "2"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string& chart = run.contents["ped_001.html"];
  for (const char* text :
       {"  Søren Åge Ødegård Jr.", "Tromsø,Troms,Norge", "Spouse: Małgorzata Łucja Żółkiewska",
        "Kraków,Małopolska", "______Řehoř Dvořák", "Český Krumlov,Jihočeský kraj",
        "Erzsébet Őrsi Kővári-Szűcsn\n", "Győr,Győr-Moson-Sopro,Magyarország", "Žluťoučký ků\n",
        "Brno &amp; &lt;Okolí&gt;", "Αλέξανδρ Παπαδόπο\n", "Θεσσαλον,Ελλάδα",
        "Ольга Николаев Кузнецов\n", "Санкт-Пет,Россия", "אברהם כהן", "ירושלים",
        "Rene\u0301e Zoe\u0308 Lefe\u0300vre", "Sa\u0303o Paulo,Brasil",
        // cut at 17 bytes before the letter whose accent would not fit
        "dp.  Sainte-Marie-Aub\n", "\">小明 王 -></A>",
        // bytes that are no UTF-8, each U+FFFD; cut before the ø that passes 17 bytes
        "Bj\uFFFDrg Holmenkollbakken\n", "K\uFFFDbenhavn", "花子 山田",
        "Kristiansandsbrø Wierzbicki-Łęck\n", "Født i Tromsø – «Ødegård» på Ålgårds gård",
        "caf\uFFFD au lait, Zoe\u0308"}) {
    EXPECT_NE(chart.find(text), std::string::npos) << text;
  }
  EXPECT_NE(run.result.out.find("Chart 001 Position 01" + std::string(12, ' ') +
                                "Søren Åge Ødegård Jr.\r"),
            std::string::npos);
  // A notes line of 320 columns: a piece of 254 columns, then the rest.
  std::string street = repeated("Søndre Ålgårdsvegen ", 16);
  size_t cut = platform::utf8CutToColumns(street, 252);  // and the indent of 2
  EXPECT_NE(chart.find("\n  " + street.substr(0, cut) + "\n" +
                       street.substr(cut, street.size() - cut - 1) + "\n"),
            std::string::npos);
  // A line of exactly 254 columns is followed by an empty line, as in code page 437.
  EXPECT_NE(chart.find("\n  " + repeated("æ", 252) + "\n\n  Ελληνικά"), std::string::npos);
  // Wide letters: 126 of them and the indent fill a piece.
  EXPECT_NE(chart.find("\n  " + repeated("北京", 63) + "\n北京北京\n  末\n"), std::string::npos);
}

TEST(Utf8ChartsLetters, TheIndexIsInTheOrderOfTheUtf8Bytes) {
  FolderRun run = runOn(ScriptsFamily(paf::TextForm::kUtf8).w, {});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string& index = run.contents["ped_ndx.html"];
  size_t last = 0;
  for (const char* name : {">Dvořák ", ">Holmenkollbakken ", ">Kővári-Szűcsn ", ">Lefe\u0300vre ",
                           ">Wierzbicki-Łęck ", ">Ødegård ", ">Παπαδόπο ", ">Кузнецов ", ">כהן ",
                           ">山田 ", ">李 ", ">王 大明 ", ">王 小明 "}) {
    size_t at = index.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
  // The name field is 32 columns whatever the bytes: the RIN column lines up.
  for (const std::string& line : linesOf(columnPicture(index))) {
    if (line.rfind("<A HREF", 0) != 0) continue;
    size_t name = line.find("\">") + 2;
    EXPECT_EQ(line.compare(name + 32, 4, "</A>"), 0) << line;
  }
}

TEST(Utf8ChartsLetters, ACodePage437DatabaseKeepsBytesThatReadAsUtf8) {
  // 0xC3 0xA9 is "é" in UTF-8, but two letters in code page 437.
  paf::PafWriter w;
  w.addPerson(Person("Ren\xC3\xA9", "Caf\xC3\xA9", 'M').born(year(1900), "M\xC3\xA9z"));
  FolderRun run = runOn(w, {});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string& chart = run.contents["ped_001.html"];
  EXPECT_NE(chart.find("\n  Ren\u251C\u2310 Caf\u251C\u2310\n"), std::string::npos);
  EXPECT_NE(chart.find("\n   bp.  M\u251C\u2310z\n"), std::string::npos);
  EXPECT_NE(run.result.out.find("Position 01" + std::string(22, ' ') +
                                "Ren\u251C\u2310 Caf\u251C\u2310\r"),
            std::string::npos);
  EXPECT_NE(run.contents["ped_ndx.html"].find(">Caf\u251C\u2310 Ren\u251C\u2310" +
                                              std::string(21, ' ') + "</A>"),
            std::string::npos);
}

}  // namespace
