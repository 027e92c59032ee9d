// The site of the whole family as a reader meets it, on the bundled example, on a
// family in many scripts and on a table of family shapes (a man married twice with
// children of both marriages, a childless couple, brothers and sisters, someone who
// is his own ancestor, a person with no parents and no marriages, a file with no
// dates at all, a living child of dead parents): everyone is on a chart and in the
// index of everyone once; each person's part links exactly the parents, spouses,
// children, brothers and sisters the file records; every link of every page lands;
// the first chart shows the spouse asked for; the index is in the order a reader
// expects; IDs stay the same from run to run; the living show as on the charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "site/people/person_address.h"
#include "support/link_check.h"
#include "support/scripts_family.h"
#include "support/site_pages.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::IndexLine;
using testsupport::PersonPart;
using testsupport::RunResult;
using testsupport::ScratchDir;

// The relations a GEDCOM file records, read here on their own as the test's
// statement of what the pages must show: the individuals in file order (their IDs
// are their xrefs without the at signs), and each family's husband, wife and
// children; a person's parents are those of his first FAMC (or of the first family
// that names him as a child).
struct Relations {
  std::vector<std::string> people;
  struct Family {
    // Either stays empty when the family names no such partner.
    std::string husband, wife;
    std::vector<std::string> children;
  };
  std::map<std::string, Family> families;
  std::map<std::string, std::string> birthFamily;
  std::map<std::string, std::vector<std::string>> familiesOf;  // of each spouse
};

std::string idOf(const std::string& xref) {
  // Drops the first and last character, so @I1@ becomes I1. The text must have at least two
  // characters, which the patterns in relationsOf ensure.
  return xref.substr(1, xref.size() - 2);
}

Relations relationsOf(const std::string& gedcom) {
  Relations relations;
  std::istringstream lines(gedcom);
  std::string line, record, kind;
  std::map<std::string, std::string> famc;
  static const std::regex recordLine("0 (@[^@]+@) (INDI|FAM)\\s*");
  static const std::regex linkLine("1 (HUSB|WIFE|CHIL|FAMC) (@[^@]+@)\\s*");
  while (std::getline(lines, line)) {
    std::smatch m;
    if (line.size() > 2 && line[0] == '0' && std::regex_match(line, m, recordLine)) {
      record = idOf(m[1]);
      kind = m[2];
      if (kind == "INDI") relations.people.push_back(record);
    } else if (line.rfind("0 ", 0) == 0) {
      kind.clear();
    } else if (line.size() > 2 && line[0] == '1' && std::regex_match(line, m, linkLine)) {
      std::string tag = m[1], other = idOf(m[2]);
      if (kind == "INDI" && tag == "FAMC" && famc.count(record) == 0) famc[record] = other;
      if (kind != "FAM") continue;
      Relations::Family& family = relations.families[record];
      if (tag == "HUSB") family.husband = other;
      if (tag == "WIFE") family.wife = other;
      if (tag == "CHIL") family.children.push_back(other);
    }
  }
  for (const auto& [id, family] : relations.families) {
    for (const std::string& child : family.children) {
      if (relations.birthFamily.count(child) == 0) relations.birthFamily[child] = id;
    }
  }
  for (const auto& [child, family] : famc) relations.birthFamily[child] = family;
  for (const auto& [id, family] : relations.families) {
    if (!family.husband.empty()) relations.familiesOf[family.husband].push_back(id);
    if (!family.wife.empty() && family.wife != family.husband) {
      relations.familiesOf[family.wife].push_back(id);
    }
  }
  return relations;
}

// A person's marriages as (spouse, children) pairs, sorted, so that two lists compare
// whatever their order.
using Marriages = std::vector<std::pair<std::string, std::set<std::string>>>;

Marriages expectedMarriages(const Relations& relations, const std::string& id) {
  Marriages marriages;
  auto his = relations.familiesOf.find(id);
  if (his == relations.familiesOf.end()) return marriages;
  for (const std::string& name : his->second) {
    const Relations::Family& family = relations.families.at(name);
    std::string spouse = family.husband == id ? family.wife : family.husband;
    marriages.emplace_back(spouse,
                           std::set<std::string>(family.children.begin(), family.children.end()));
  }
  std::sort(marriages.begin(), marriages.end());
  return marriages;
}

// Puts what a person's part shows into the same sorted form as expectedMarriages, so that the two
// compare directly.
Marriages shownMarriages(const PersonPart& part) {
  Marriages marriages;
  for (const auto& marriage : part.marriages) {
    marriages.emplace_back(
        marriage.spouse, std::set<std::string>(marriage.children.begin(), marriage.children.end()));
  }
  std::sort(marriages.begin(), marriages.end());
  return marriages;
}

// The checks every whole-family site must pass, whatever the family.
void checkWholeFamilySite(const std::string& site, const std::string& gedcom) {
  Relations relations = relationsOf(gedcom);
  std::map<std::string, PersonPart> parts = testsupport::personParts(site);
  std::vector<IndexLine> lines = testsupport::indexLines(site);

  // Everyone has one part and one index line, and stands on a chart in full.
  std::set<std::string> everyone(relations.people.begin(), relations.people.end());
  std::set<std::string> withPart, inIndex, fullPlaces;
  for (const auto& [id, part] : parts) withPart.insert(id);
  EXPECT_EQ(withPart, everyone);
  for (const IndexLine& line : lines) {
    std::string id = line.part.substr(line.part.find('#') + 1);
    EXPECT_TRUE(inIndex.insert(id).second) << id << " stands twice in the index";
    ASSERT_EQ(parts.count(id), 1u) << line.part;
    const PersonPart& part = parts.at(id);
    EXPECT_EQ(line.part, part.page + "#" + id);
    ASSERT_FALSE(line.chart.empty()) << id << " is drawn on no chart";
    EXPECT_TRUE(fullPlaces.insert(line.chart).second) << line.chart << " holds two people";
    ASSERT_FALSE(part.charts.empty()) << id;
    EXPECT_EQ(part.charts.front(), "../../../" + line.chart) << id;  // drawn in full first
    std::string chart =
        testsupport::readFile(site + "/" + line.chart.substr(0, line.chart.find('#')));
    EXPECT_NE(chart.find("\"" + line.part + "\""), std::string::npos)
        << line.chart << " does not link " << id << "'s part";
  }
  EXPECT_EQ(inIndex, everyone);

  // Each part links exactly what the file records.
  std::map<std::string, size_t> rinOrder;  // of each person in the file
  for (size_t i = 0; i < relations.people.size(); ++i) rinOrder[relations.people[i]] = i;
  for (const std::string& id : relations.people) {
    SCOPED_TRACE(id);
    const PersonPart& part = parts.at(id);
    std::string birthFamily =
        relations.birthFamily.count(id) != 0 ? relations.birthFamily.at(id) : "";
    const Relations::Family none;
    const Relations::Family& parents =
        birthFamily.empty() ? none : relations.families.at(birthFamily);
    EXPECT_EQ(part.father, parents.husband);
    EXPECT_EQ(part.mother, parents.wife);
    std::vector<std::string> siblings;
    for (const std::string& child : parents.children) {
      if (child != id && std::count(siblings.begin(), siblings.end(), child) == 0) {
        siblings.push_back(child);
      }
    }
    std::sort(siblings.begin(), siblings.end(), [&](const std::string& a, const std::string& b) {
      return rinOrder.at(a) < rinOrder.at(b);  // in RIN order
    });
    EXPECT_EQ(part.siblings, siblings);
    EXPECT_EQ(shownMarriages(part), expectedMarriages(relations, id));
  }

  testsupport::LinkReport links = testsupport::checkLinks(site);
  EXPECT_TRUE(links.broken.empty()) << links.broken.size() << " broken, the first "
                                    << links.broken[0].page << " " << links.broken[0].target;
  EXPECT_TRUE(links.unmadeContinuations.empty());
}

RunResult makeSite(const ScratchDir& dir, const std::string& input, const std::string& outdir,
                   const std::vector<std::string>& options) {
  // Options come first, then input and output, the order pedsite is given them throughout. A
  // relative name is taken from the scratch folder.
  std::vector<std::string> args = options;
  args.insert(args.end(), {input, outdir});
  return testsupport::runPedsite(dir.path(), args);
}

TEST(SiteFamily, TheExampleFamilyIsChartedAndLinkedWhole) {
  ScratchDir dir;
  const std::string gedcom = testsupport::exampleGedcom();
  // Both settings must pass the same checks: hiding the living changes names and facts, but not
  // who is on the pages or how they are linked.
  for (const char* privacy : {"--show-living", "--living-years=100"}) {
    SCOPED_TRACE(privacy);
    // The option becomes part of the folder name, as in site--show-living, so both sites can stand
    // side by side.
    std::string site = std::string("site") + privacy;
    RunResult run = makeSite(dir, gedcom, site, {privacy, "--person", "101"});
    ASSERT_EQ(run.status, 0) << run.err;
    checkWholeFamilySite(dir.file(site), testsupport::readFile(gedcom));
  }
}

TEST(SiteFamily, AFamilyInManyScriptsIsChartedAndLinkedWhole) {
  ScratchDir dir;
  dir.write("scripts.ged", testsupport::scriptsFamilyGedcom());
  // No --person is given, so the site starts from the first individual in the file.
  RunResult run = makeSite(dir, "scripts.ged", "site", {"--show-living"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The check reads the same text that was written to the file, so expected and shown relations
  // have one source.
  checkWholeFamilySite(dir.file("site"), testsupport::scriptsFamilyGedcom());
}

// One small family with the people expected to be hidden when --living-years is 100.
struct Shape {
  const char* what;
  std::string records;              // INDI and FAM records
  std::vector<std::string> living;  // the IDs privacy keeps private
};

// Adds the header and the closing record. The header declares UTF-8.
std::string gedcomOf(const Shape& shape) {
  return "0 HEAD\n1 CHAR UTF-8\n" + shape.records + "0 TRLR\n";
}

// Two tests below take rows by position, 0 for the man married twice and 4 for the living child,
// so new shapes belong at the end. The rows also probe who counts as living: Fritz has only a
// death date and Lone only a birth in 1700, and neither is living, while people with no dates at
// all are.
const Shape kShapes[] = {
    {"a man married twice, with children of both marriages",
     "0 @I1@ INDI\n1 NAME Adam /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1800\n1 DEAT\n2 DATE 1870\n"
     "1 FAMS @F1@\n1 FAMS @F2@\n"
     "0 @I2@ INDI\n1 NAME Beate /Kern/\n1 SEX F\n1 BIRT\n2 DATE 1802\n1 DEAT\n2 DATE 1830\n"
     "1 FAMS @F1@\n"
     "0 @I3@ INDI\n1 NAME Carl /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1825\n1 DEAT\n2 DATE 1890\n"
     "1 FAMC @F1@\n"
     "0 @I4@ INDI\n1 NAME Dora /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1822\n1 DEAT\n2 DATE 1900\n"
     "1 FAMC @F1@\n"
     "0 @I5@ INDI\n1 NAME Eva /Lund/\n1 SEX F\n1 BIRT\n2 DATE 1810\n1 DEAT\n2 DATE 1880\n"
     "1 FAMS @F2@\n"
     "0 @I6@ INDI\n1 NAME Fritz /Berg/\n1 SEX M\n1 DEAT\n2 DATE 1900\n1 FAMC @F2@\n"
     "0 @I7@ INDI\n1 NAME Gert /Berg/\n1 SEX M\n1 BIRT\n2 DATE 1835\n1 DEAT\n2 DATE 1901\n"
     "1 FAMC @F2@\n"
     "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n1 MARR\n2 DATE 1821\n"
     "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I6@\n1 CHIL @I7@\n1 MARR\n2 DATE 1832\n",
     {}},
    {"a childless couple and a person with no parents and no marriages",
     "0 @H@ INDI\n1 NAME Hugo /Moll/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 DEAT\n2 DATE 1920\n"
     "1 FAMS @F@\n"
     "0 @W@ INDI\n1 NAME Ida /Moll/\n1 SEX F\n1 BIRT\n2 DATE 1855\n1 DEAT\n2 DATE 1925\n"
     "1 FAMS @F@\n"
     "0 @L@ INDI\n1 NAME Lone /Wolf/\n1 BIRT\n2 DATE 1700\n"
     "0 @F@ FAM\n1 HUSB @H@\n1 WIFE @W@\n1 MARR\n2 DATE 1875\n2 PLAC Bremen\n",
     {}},
    {"someone who is his own ancestor",
     "0 @I1@ INDI\n1 NAME Ouro /Boros/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
     "0 @I2@ INDI\n1 NAME Petr /Boros/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n"
     "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
     "0 @F2@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n",
     {"I1", "I2"}},
    {"everyone undated",
     "0 @A@ INDI\n1 NAME Anton /Zeit/\n1 SEX M\n1 FAMS @F@\n"
     "0 @B@ INDI\n1 NAME Berta /Zeit/\n1 SEX F\n1 FAMS @F@\n"
     "0 @C@ INDI\n1 NAME Clara /Zeit/\n1 SEX F\n1 FAMC @F@\n"
     "0 @D@ INDI\n1 NAME Dirk /Zeit/\n1 SEX M\n1 FAMC @F@\n"
     "0 @F@ FAM\n1 HUSB @A@\n1 WIFE @B@\n1 CHIL @C@\n1 CHIL @D@\n",
     {"A", "B", "C", "D"}},
    {"a living child of dead parents",
     "0 @P1@ INDI\n1 NAME Paul /Roth/\n1 SEX M\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1970\n"
     "1 FAMS @F1@\n1 NOTE Paul kept bees.\n"
     "0 @P2@ INDI\n1 NAME Rosa /Roth/\n1 SEX F\n1 BIRT\n2 DATE 1902\n1 DEAT\n2 DATE 1980\n"
     "1 FAMS @F1@\n"
     "0 @K1@ INDI\n1 NAME Kai Uwe /Roth/\n1 SEX M\n1 BIRT\n2 DATE 12 MAY 1990\n2 PLAC Kiel\n"
     "1 FAMC @F1@\n1 FAMS @F2@\n1 NOTE Kai lives in Kiel.\n"
     "0 @K2@ INDI\n1 NAME Mia /Roth/\n1 SEX F\n1 BIRT\n2 DATE 1930\n1 DEAT\n2 DATE 2001\n"
     "1 FAMC @F1@\n1 FAMS @F3@\n"
     "0 @S1@ INDI\n1 NAME Sara /Blum/\n1 SEX F\n1 BIRT\n2 DATE 1991\n1 FAMS @F2@\n"
     "0 @S2@ INDI\n1 NAME Otto /Lenz/\n1 SEX M\n1 BIRT\n2 DATE 1925\n1 DEAT\n2 DATE 1999\n"
     "1 FAMS @F3@\n"
     "0 @F1@ FAM\n1 HUSB @P1@\n1 WIFE @P2@\n1 CHIL @K1@\n1 CHIL @K2@\n1 MARR\n2 DATE 1925\n"
     "2 PLAC Kiel\n"
     "0 @F2@ FAM\n1 HUSB @K1@\n1 WIFE @S1@\n1 MARR\n2 DATE 2015\n2 PLAC Kiel\n"
     "0 @F3@ FAM\n1 HUSB @S2@\n1 WIFE @K2@\n1 MARR\n2 DATE 1950\n2 PLAC Lund\n",
     {"K1", "S1"}},
};

TEST(SiteFamily, EveryShapeOfFamilyIsChartedAndLinkedWhole) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    // Each shape has a folder of its own, so the fixed site names cannot meet those of the shape
    // before.
    ScratchDir dir;
    dir.write("family.ged", gedcomOf(shape));
    for (const char* privacy : {"--show-living", "--living-years=100"}) {
      SCOPED_TRACE(privacy);
      std::string site = std::string("site") + privacy;
      RunResult run = makeSite(dir, "family.ged", site, {privacy});
      ASSERT_EQ(run.status, 0) << run.err;
      checkWholeFamilySite(dir.file(site), gedcomOf(shape));
    }
    // The living are those the table names, on the pages and in --list.
    std::map<std::string, PersonPart> parts =
        testsupport::personParts(dir.file("site--living-years=100"));
    for (const auto& [id, part] : parts) {
      bool living = std::count(shape.living.begin(), shape.living.end(), id) != 0;
      // Comparing the two truth values works in both directions: someone hidden who should not be
      // fails just like someone shown who should be hidden.
      EXPECT_EQ(part.name.rfind("Living ", 0) == 0, living) << id << ": " << part.name;
    }
  }
}

// A family of more people than a PAF database holds: person p's parents are 2p and
// 2p + 1, as far as there are people (so everyone is an ancestor of person 1), up
// to the highest given; each couple has one more child (a brother of p, of the
// numbers after 2 * (highest / 2) + 1, as they come).
std::string binaryAncestry(uint32_t highest, uint32_t brothers) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  uint32_t people = highest + brothers;
  for (uint32_t p = 1; p <= people; ++p) {
    int depth = 0;
    for (uint32_t at = p <= highest ? p : 1; at > 1; at /= 2) ++depth;
    text += "0 @I" + std::to_string(p) + "@ INDI\n1 NAME Given" + std::to_string(p) + " /Stem" +
            std::to_string(p % 97) + "/\n1 SEX " + (p % 2 == 0 ? "M" : "F") + "\n1 BIRT\n2 DATE " +
            std::to_string(2000 - 25 * depth) + "\n2 PLAC Town" + std::to_string(p % 13) +
            ", Shire\n";
  }
  uint32_t brother = highest + 1;
  for (uint32_t p = 1; 2 * p + 1 <= highest; ++p) {
    text += "0 @F" + std::to_string(p) + "@ FAM\n1 HUSB @I" + std::to_string(2 * p) +
            "@\n1 WIFE @I" + std::to_string(2 * p + 1) + "@\n1 CHIL @I" + std::to_string(p) + "@\n";
    if (brother <= people) text += "1 CHIL @I" + std::to_string(brother++) + "@\n";
  }
  return text + "0 TRLR\n";
}

// The chart page without its links to person pages (which follow the site's IDs).
std::string withoutPersonLinks(const std::string& page) {
  static const std::regex personLink("<A HREF=\"people/[^\"]*\">([^<]*)</A>");
  return std::regex_replace(page, personLink, "$1");
}

// A page of pedchart run without links to person pages as it is with them, less
// those links: the name stands before the arrow's link to its continuation chart.
std::string asWithoutPersonLinks(const std::string& page) {
  static const std::regex arrow("<A HREF = \"([^\"]*)\">([^<]*) -></A>");
  return std::regex_replace(page, arrow, "$2<A HREF = \"$1\"> -></A>");
}

// Everyone of a family past 65,535 people is charted, in the index once and on a page
// of his own, every link lands; and the first charts are those pedchart draws from a
// PAF database of the same people as far as it holds them (the ancestry cut at 15
// generations: the charts of the first six generations and their arrows are whole).
TEST(SiteFamily, AFamilyOfMoreThanAPafDatabaseHoldsIsChartedWhole) {
  ScratchDir dir;
  const std::string big = binaryAncestry(70000, 3000);
  dir.write("big.ged", big);
  RunResult run = makeSite(dir, "big.ged", "site", {"--show-living", "--person", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("73,000 people charted, everyone shown in full"), std::string::npos)
      << run.out;
  checkWholeFamilySite(dir.file("site"), big);

  dir.write("cut.ged", binaryAncestry(32767, 0));
  auto byHand = testsupport::pagesByHand(dir.file("cut.ged"), {"-r", "1", "-t", "big"});
  for (int chart = 1; chart <= 9; ++chart) {
    std::string name = "ped_00" + std::to_string(chart) + ".html";
    SCOPED_TRACE(name);
    ASSERT_EQ(byHand.count(name), 1u);
    EXPECT_EQ(withoutPersonLinks(dir.read("site/" + name)), asWithoutPersonLinks(byHand.at(name)));
  }
}

TEST(SiteFamily, ChildrenComeByBirthYearThenTheUndatedAndMarriagesInChainOrder) {
  ScratchDir dir;
  dir.write("family.ged", gedcomOf(kShapes[0]));
  ASSERT_EQ(makeSite(dir, "family.ged", "site", {}).status, 0);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  const PersonPart& adam = parts.at("I1");
  ASSERT_EQ(adam.marriages.size(), 2u);
  EXPECT_EQ(adam.marriages[0].spouse, "I2");  // the order of his FAMS lines
  EXPECT_EQ(adam.marriages[0].children, (std::vector<std::string>{"I4", "I3"}));  // 1822, 1825
  EXPECT_EQ(adam.marriages[0].facts, "1821");
  EXPECT_EQ(adam.marriages[1].spouse, "I5");
  EXPECT_EQ(adam.marriages[1].children, (std::vector<std::string>{"I7", "I6"}));  // 1835, none
  EXPECT_EQ(adam.facts.at("Sex"), "male");
  EXPECT_EQ(adam.facts.at("Birth"), "1800");
  EXPECT_EQ(parts.at("I4").siblings, std::vector<std::string>{"I3"});
  EXPECT_TRUE(parts.at("I6").facts.count("Birth") == 0);
}

TEST(SiteFamily, ALivingPersonShowsHisSurnameAndHisLinksOnly) {
  ScratchDir dir;
  dir.write("family.ged", gedcomOf(kShapes[4]));
  ASSERT_EQ(makeSite(dir, "family.ged", "site", {}).status, 0);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  const PersonPart& kai = parts.at("K1");
  EXPECT_EQ(kai.name, "Living Roth");
  EXPECT_EQ(kai.facts.count("Birth"), 0u);
  EXPECT_EQ(kai.facts.at("Sex"), "male");
  EXPECT_EQ(kai.father, "P1");
  EXPECT_EQ(kai.mother, "P2");
  EXPECT_EQ(kai.siblings, std::vector<std::string>{"K2"});
  ASSERT_EQ(kai.marriages.size(), 1u);
  EXPECT_EQ(kai.marriages[0].spouse, "S1");
  EXPECT_EQ(kai.marriages[0].facts, "");  // a living couple's marriage shows nothing
  EXPECT_EQ(kai.notes, "");
  for (const char* hidden : {"Kai", "Uwe", "1990", "Kiel", "lives", "2015"}) {
    EXPECT_EQ(kai.html.find(hidden), std::string::npos) << hidden;
  }
  EXPECT_EQ(parts.at("S1").name, "Living Blum");
  EXPECT_NE(parts.at("P1").html.find(">Living Roth</a>"), std::string::npos);  // his son
  // The dead keep everything, their marriage with a living partner too.
  EXPECT_EQ(parts.at("P1").name, "Paul Roth");
  EXPECT_EQ(parts.at("P1").facts.at("Birth"), "1900");
  EXPECT_EQ(parts.at("P1").notes, "Paul kept bees.");
  EXPECT_EQ(parts.at("P1").marriages[0].facts, "1925, Kiel");
  EXPECT_EQ(parts.at("K2").marriages[0].facts, "1950, Lund");
  // --no-notes leaves them out of the person pages too.
  ASSERT_EQ(makeSite(dir, "family.ged", "plain", {"--no-notes"}).status, 0);
  EXPECT_EQ(testsupport::personParts(dir.file("plain")).at("P1").notes, "");
  std::vector<IndexLine> lines = testsupport::indexLines(dir.file("site"));
  for (const IndexLine& line : lines) {
    if (line.name.rfind("Roth, Living", 0) == 0 || line.name == "Blum, Living") {
      EXPECT_EQ(line.years, "") << line.name;
    }
  }
  // --list is for the user: the living in full, marked.
  RunResult list = testsupport::runPedsite(dir.path(), {"--list", "family.ged", "roth"});
  EXPECT_EQ(list.out,
            "RIN  XREF  ID  NAME                 BORN  DIED  LIVING\n"
            "  1  @P1@  P1  Paul Roth            1900  1970\n"
            "  2  @P2@  P2  Rosa Roth            1902  1980\n"
            "  3  @K1@  K1  Kai Uwe Roth  12 May 1990        yes\n"
            "  4  @K2@  K2  Mia Roth             1930  2001\n");
}

TEST(SiteFamily, TheIndexOrdersNamesAsAReaderExpects) {
  ScratchDir dir;
  std::string records;
  // The order is deliberately jumbled, so a site that kept file order would fail. The names pair
  // an umlaut with its plain letter, a small initial with a capital, and ß with ss; three people
  // share one name, and two have no surname.
  const char* const names[] = {
      "Anna /\xC3\x84rger/",
      "Zoe /Aaron/",
      "Ben /ashby/",
      "Ben /Ashby/",
      "Olga /\xC3\x96ster/",
      "Olga /Oster/",
      "Hans /Strau\xC3\x9F/",
      "Hans /Strauss/",
      "Hans /Strauss/",
      "Hans /Strauss/",
      "Maria",
      "Adele",
      "Zacharias /Aaron/ Jr.",
  };
  // Runs parallel to names and must have as many entries. Of the three named Hans Strauss, the
  // first is born 1900, the second 1850 and the third has no date.
  const char* const births[] = {"", "", "", "", "", "", "", "1900", "1850", "", "", "", ""};
  for (size_t i = 0; i < std::size(names); ++i) {
    records += "0 @A" + std::to_string(i + 1) + "@ INDI\n1 NAME " + names[i] + "\n";
    if (births[i][0] != '\0') records += "1 BIRT\n2 DATE " + std::string(births[i]) + "\n";
  }
  dir.write("names.ged", "0 HEAD\n1 CHAR UTF-8\n" + records + "0 TRLR\n");
  ASSERT_EQ(makeSite(dir, "names.ged", "site", {"--show-living"}).status, 0);
  std::vector<IndexLine> lines = testsupport::indexLines(dir.file("site"));
  std::vector<std::string> order, ids, withoutSurname;
  for (const IndexLine& line : lines) {
    // The years are added only where there are any, which tells the three people of the same name
    // apart in the expected order.
    order.push_back(line.name + (line.years.empty() ? "" : " " + line.years));
    ids.push_back(line.id);
    if (line.noSurname) withoutSurname.push_back(line.name);
  }
  // Accents count only between otherwise equal names: Ärger falls between Aaron and Ashby, while
  // Oster precedes Öster. Capitals go before small letters, the ß after ss, and equal names by
  // birth year with the undated last. People without a surname close the list.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "Aaron, Zacharias Jr.", "Aaron, Zoe", "\xC3\x84rger, Anna", "Ashby, Ben",
                       "ashby, Ben", "Oster, Olga", "\xC3\x96ster, Olga", "Strauss, Hans b. 1850",
                       "Strauss, Hans b. 1900", "Strauss, Hans", "Strau\xC3\x9F, Hans", "Adele",
                       "Maria"}));
  EXPECT_EQ(withoutSurname, (std::vector<std::string>{"Adele", "Maria"}));
  // The letter bar: each initial lands on the first line under it.
  EXPECT_EQ(ids, (std::vector<std::string>{"letter-A", "", "", "", "", "letter-O", "", "letter-S",
                                           "", "", "", "", ""}));
  // Ärger gets no letter of its own but falls under A, so the bar has just A, O and S, and then
  // the link for those without a surname.
  std::string page = dir.read("site/ped_ndx.html");
  EXPECT_NE(page.find("<nav class=\"letters\" aria-label=\"Surnames by their first letter\">"
                      "<a href=\"#letter-A\">A</a> <a href=\"#letter-O\">O</a> "
                      "<a href=\"#letter-S\">S</a> <a href=\"#no-surname\">no surname</a></nav>"),
            std::string::npos);
  // Without --title the site is named after the input, here names from names.ged. The three bytes
  // are an en dash in UTF-8.
  EXPECT_NE(page.find("<title>Index of everyone \xE2\x80\x93 names</title>"), std::string::npos);
}

TEST(SiteFamily, IdsComeFromTheXrefsAndStayTheSame) {
  ScratchDir dir;
  dir.write("ids.ged",
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I115@ INDI\n1 NAME Ann /Ide/\n"
            "0 @I:1@ INDI\n1 NAME Bo /Ide/\n"
            "0 @F-1@ INDI\n1 NAME Cy /Ide/\n"
            "0 @I-3A1@ INDI\n1 NAME Di /Ide/\n"  // what an escape could look like
            "0 @I115@ INDI\n1 NAME Ed /Ide/\n"   // twice: the second one gets its RIN
            "0 @x_y@ INDI\n1 NAME Fe /Ide/\n"
            "0 TRLR\n");
  const std::vector<std::string> expected = {"I115", "I-3A1", "F-2D1", "I-2D3A1", "R5-", "x_y"};
  std::vector<std::string> pages;
  for (const char* site : {"first", "second"}) {
    ASSERT_EQ(makeSite(dir, "ids.ged", site, {"--show-living"}).status, 0);
    std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file(site));
    std::set<std::string> ids;
    for (const auto& [id, part] : parts) ids.insert(id);
    EXPECT_EQ(ids, std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_TRUE(testsupport::checkLinks(dir.file(site)).broken.empty());
    for (const auto& [id, part] : parts) EXPECT_EQ(part.page, site::pageAddress("people", id));
    std::string everyPage;
    for (const auto& [name, bytes] :
         testsupport::snapshot(dir.file(std::string(site) + "/people"))) {
      everyPage += name + "\n" + bytes;
    }
    pages.push_back(everyPage);
  }
  EXPECT_EQ(pages[0], pages[1]);
  RunResult list = testsupport::runPedsite(dir.path(), {"--list", "ids.ged", "ed"});
  EXPECT_EQ(list.out,
            "RIN  XREF    ID   NAME    BORN  DIED  LIVING\n"
            "  5  @I115@  R5-  Ed Ide              yes\n");

  // A PAF folder keeps no xrefs: the ID is the RIN.
  testsupport::convertGedcom(dir.file("ids.ged"), dir.file("tree"));
  ASSERT_EQ(makeSite(dir, "tree", "paf", {"--show-living"}).status, 0);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("paf"));
  std::set<std::string> ids;
  for (const auto& [id, part] : parts) ids.insert(id);
  EXPECT_EQ(ids, (std::set<std::string>{"R1", "R2", "R3", "R4", "R5", "R6"}));
}

TEST(SiteFamily, EveryoneHasAPageOfHisOwnInFoldersOfAtMostAThousandFiles) {
  ScratchDir dir;
  std::string records;
  for (int i = 1; i <= 1500; ++i) {
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) +
               " /Many/\n1 BIRT\n2 DATE 1800\n";
  }
  dir.write("many.ged", "0 HEAD\n1 CHAR UTF-8\n" + records + "0 TRLR\n");
  RunResult run = makeSite(dir, "many.ged", "site", {"--title", "Many & more"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"many.ged", "site"}));  // no scratch left
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  EXPECT_EQ(parts.size(), 1500u);
  std::map<std::string, size_t> perFolder;
  for (const auto& entry : fs::recursive_directory_iterator(dir.file("site/people"))) {
    ++perFolder[entry.path().parent_path().string()];
  }
  for (const auto& [folder, files] : perFolder) EXPECT_LE(files, 1000u) << folder;
  EXPECT_EQ(parts.at("I101").page, site::pageAddress("people", "I101"));
  std::string page = dir.read("site/" + parts.at("I101").page);
  EXPECT_NE(page.find("<title>P101 Many \xE2\x80\x93 Many &amp; more</title>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"site-title\">Many &amp; more</p>"), std::string::npos);
  EXPECT_NE(
      dir.read("site/ped_001.html").find("<title>P1 Many, chart 1 &#8211; Many &amp; more</title>"),
      std::string::npos);
  EXPECT_NE(run.out.find("Made 1,500 charts, 1,500 person pages, 0 source pages, the index of 0 "
                         "places, 0 media files, the index of everyone and the front door in "
                         "site.\n1,500 people charted, none of them kept private as living.\n"),
            std::string::npos)
      << run.out;
}

TEST(SiteFamily, TheFirstChartShowsTheSpouseAskedFor) {
  ScratchDir dir;
  const std::string gedcom = testsupport::exampleGedcom();
  // RIN 12 married @I16@ first, then @I14@.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, site::pageAddress("people", "I16") + "#I16\">Ottilie Lindqvist</A>"},
      {{"--spouse", "14"}, site::pageAddress("people", "I14") + "#I14\">"},
      {{"--spouse", "@I16@"}, site::pageAddress("people", "I16") + "#I16\">"},
      {{"--spouse", "I14"}, site::pageAddress("people", "I14") + "#I14\">"},
      // Two people are called Philippa; one of them is his wife.
      {{"--spouse", "philippa"}, site::pageAddress("people", "I14") + "#I14\">"},
      {{"--spouse", "none"}, ""},
  };
  for (const auto& [options, spouseLink] : cases) {
    SCOPED_TRACE(::testing::PrintToString(options));
    std::vector<std::string> args = {"--show-living", "--person", "12"};
    args.insert(args.end(), options.begin(), options.end());
    fs::remove_all(dir.file("site"));
    RunResult run = makeSite(dir, gedcom, "site", args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string chart = dir.read("site/ped_001.html");
    size_t label = chart.find("Spouse:");
    ASSERT_NE(label, std::string::npos);
    std::string line = chart.substr(label, chart.find('\n', label) - label);
    if (spouseLink.empty()) {
      EXPECT_EQ(line, "Spouse:");
    } else {
      EXPECT_EQ(line.find("Spouse: <A HREF=\"" + spouseLink), 0u) << line;
    }
    EXPECT_EQ(run.out.find("  with the spouse RIN") != std::string::npos, !spouseLink.empty());
  }
  RunResult notMarried = makeSite(dir, gedcom, "other", {"--person", "12", "--spouse", "101"});
  EXPECT_EQ(notMarried.status, 1);
  EXPECT_EQ(
      notMarried.err,
      "pedsite: Maren Louise Ashdown (RIN 101) is not married to Matthias Ashdown (RIN 12) in " +
          gedcom + "; --spouse names one of his spouses, or 'none'\n");
  EXPECT_FALSE(dir.exists("other"));
}

}  // namespace

#endif
