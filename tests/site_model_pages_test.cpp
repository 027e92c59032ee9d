// pedsite's pages made from a family model built here by hand, without a file to
// read it from: the addresses of the pages, the order of a person's facts and his
// age at death, the media that may be copied and those that may not (a file inside
// the folder is copied; a link that leaves it, an absolute path, "..", a FIFO and a
// missing file are only listed), and the pages of a small family with a living
// grandchild, a shared note, a source cited with a page and a citation as text:
// every shown fact on its person's page, the living and a family with a living
// spouse showing none of theirs, nor on the source pages or the places index,
// many brothers and sisters named once on their parents' page, and the places
// index split into pages by letter when it is large.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "family/family_relations.h"
#include "platform/text/fnv_hash.h"
#include "site/pages/chart_drawings.h"
#include "site/pages/media/media_shelf.h"
#include "site/pages/model/fact_catalog.h"
#include "site/pages/model/fact_order.h"
#include "site/pages/person/person_page.h"
#include "site/pages/places/places_index.h"
#include "site/pages/sources/source_pages.h"
#include "site/people/family_database.h"
#include "site/people/most_ancestors.h"
#include "site/people/person_address.h"
#include "support/e2e.h"
#include "support/paf_fixture.h"

namespace {

namespace fs = std::filesystem;
using model::Fact;
using model::Index;
using testsupport::ScratchDir;

// Dates are numbers of the form yyyymmdd. A latest of 0 stands for the same day as earliest, so
// 18300101 with 0 is one day, 1 January 1830; an earliest of 0 leaves the fact undated, with no
// written date either.
Fact fact(std::string_view tag, std::string_view label, int32_t earliest = 0, int32_t latest = 0,
          std::string_view place = "") {
  Fact made;
  made.tag = tag;
  made.label = label;
  made.date.earliest = earliest;
  made.date.latest = latest != 0 ? latest : earliest;
  if (earliest != 0) made.date.written = made.date.shown = "a date";
  made.place = place;
  return made;
}

TEST(SiteAddresses, TheFirstThreeHexDigitsOfTheIdsHashNameTheFolders) {
  // The hash is pinned to known FNV-1a values first, because the folders are cut from it: another
  // hash would change the address of a person's page.
  EXPECT_EQ(platform::fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(platform::fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(platform::fnv1a32("foobar"), 0xbf9cf968u);
  EXPECT_EQ(platform::fnv1a64(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(platform::fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
  // The 32-bit hash of "a" is e40c292c: its first digit names the outer folder and the next two
  // the inner one, which gives e/40. For "foobar", bf9cf968 gives b/f9.
  struct Case {
    const char* id;
    const char* address;
  } cases[] = {{"a", "people/e/40/a.html"}, {"foobar", "people/b/f9/foobar.html"}};
  for (const Case& c : cases) EXPECT_EQ(site::pageAddress("people", c.id), c.address) << c.id;
}

// The first chart's person without --person: the most distinct known ancestors,
// the lowest RIN among equals, a family that is its own ancestor counted once.
TEST(SiteStart, TheMostKnownAncestorsTheLowestRinAmongEquals) {
  struct Case {
    const char* what;
    // (husband, wife, children) by RIN, of people 1 to count
    std::vector<std::array<uint16_t, 3>> families;  // one child each
    // People get the RINs 1 to count in the order they are added; a 0 in a family stands for a
    // parent who is not known.
    uint16_t count;
    uint16_t expected;
  } cases[] = {
      {"nobody has parents: the first", {}, 3, 1},
      {"a grandchild beats his parent", {{2, 3, 1}, {4, 5, 2}}, 5, 1},
      {"two brothers: the elder RIN", {{1, 2, 4}, {1, 2, 3}}, 4, 3},
      {"a deep line beats a wide one",
       {{2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 4}, {7, 8, 6}},
       8,
       1},
      {"a man his own grandfather, and a child of his with more ancestors",
       {{2, 0, 1}, {1, 0, 2}, {1, 3, 4}, {5, 0, 3}},
       5,
       4},
  };
  // In the deep line person 1 has four ancestors (2, 3, 4, 5) and person 6 has two, so 1 wins. In
  // the last case 1 and 2 are each other's father, so a walk that did not mark whom it has met
  // would not end; person 4 counts 1, 2, 3 and 5, one each, and wins with four. The brothers 3 and
  // 4 tie at two, and 3 wins although 4 is added to his family first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    paf::PafWriter w;
    for (uint16_t rin = 1; rin <= c.count; ++rin) {
      w.addPerson(testsupport::Person("P" + std::to_string(rin), "Line", 'M'));
    }
    for (const auto& [husband, wife, child] : c.families) {
      // addMarriage gives the family that addChild needs, so the marriage has to be made first. It
      // is called for each triple, also when the same couple comes twice.
      w.addChild(w.addMarriage(husband, wife), child);
    }
    ASSERT_TRUE(w.write(dir.path()));
    // readFamilyRelations takes no argument and reads the database opened here, so this line must
    // come before it.
    site::OpenDatabase database(dir.path(), "db");
    family::FamilyRelations relations = family::readFamilyRelations();
    std::vector<uint32_t> rins;
    for (uint32_t rin = 1; rin <= c.count; ++rin) rins.push_back(rin);
    EXPECT_EQ(site::mostAncestors(relations, rins), c.expected);
  }
}

TEST(SiteFacts, BirthAndChristeningFirstDeathAndBurialLastTheUndatedAfterTheirPeers) {
  // The facts are shuffled on purpose. Birth has no date and still leads the dated christening;
  // death has none and still comes before the dated burial. Between them the dated facts go by
  // date, then the undated occupation and religion in file order. The sum 18800000 + 101 is 1
  // January 1880.
  std::vector<Fact> facts = {fact("BURI", "Burial", 19000105),
                             fact("OCCU", "Occupation"),
                             fact("RESI", "Residence", 18800000 + 101, 18801231),
                             fact("DEAT", "Death"),
                             fact("CHR", "Christening", 18500210),
                             fact("EDUC", "Education", 18600101, 18601231),
                             fact("BIRT", "Birth"),
                             fact("RESI", "Residence", 18700101, 18701231),
                             fact("RELI", "Religion")};
  std::vector<std::string_view> shown;
  // factOrder gives positions in the list and leaves the facts where they are, so the labels are
  // fetched through it.
  for (uint32_t at : site::factOrder(facts)) shown.push_back(facts[at].label);
  std::vector<std::string_view> expected = {"Birth",     "Christening", "Education",
                                            "Residence", "Residence",   "Occupation",
                                            "Religion",  "Death",       "Burial"};
  EXPECT_EQ(shown, expected);
  // Two dated in the middle keep their file order on the same day.
  std::vector<Fact> sameDay = {fact("OCCU", "A", 18700101), fact("RESI", "B", 18700101)};
  EXPECT_EQ(site::factOrder(sameDay), (std::vector<uint32_t>{0, 1}));
}

TEST(SiteFacts, AgeAtDeathWhereTheDatesGiveIt) {
  struct Case {
    // Each date is a range of days, and the age is worked out at both ends. Born in 1770 to 1774
    // and died in 1840, the youngest he can be is 31 December 1774 to 1 January 1840, 65 full
    // years, and the oldest 1 January 1770 to 31 December 1840, 70. Two neighbouring ages are
    // joined by "or", wider ranges by "to".
    int32_t bornFirst, bornLast, diedFirst, diedLast;
    const char* age;
  } cases[] = {
      {18500312, 18500312, 19200311, 19200311, "aged 69"},
      {18500312, 18500312, 19200312, 19200312, "aged 70"},
      {18500101, 18501231, 19200601, 19200601, "aged 69 or 70"},
      {17700101, 17741231, 18400101, 18401231, "aged 65 to 70"},
      {0, 0, 19200312, 19200312, ""},
      {19200312, 19200312, 18500312, 18500312, ""},
  };
  for (const Case& c : cases) {
    model::Individual person;
    // Both facts are present in every case, so an empty age comes from the dates: no birth date,
    // or a death before the birth.
    person.facts = {fact("BIRT", "Birth", c.bornFirst, c.bornLast),
                    fact("DEAT", "Death", c.diedFirst, c.diedLast)};
    EXPECT_EQ(site::ageAtDeath(person), c.age) << c.bornFirst << " " << c.diedFirst;
  }
}

TEST(SiteFacts, TheYearOfADateAsTheIndexWritesIt) {
  struct Case {
    // The written words choose the prefix and the numbers give the year. "BEF 1850" and "AFT 1947"
    // have the same first and last day, just as an exact date has, so the word alone tells them
    // apart. A date without numbers gives no year, even when it has a word such as BEFORE.
    const char* written;
    int32_t earliest, latest;
    const char* year;
  } cases[] = {{"12 MAR 1850", 18500312, 18500312, "1850"},
               {"abt 1850", 18500101, 18501231, "abt 1850"},
               {"EST 1652", 16520101, 16521231, "abt 1652"},
               {"BEF 1850", 18500101, 18500101, "bef 1850"},
               {"AFT 1947", 19470101, 19470101, "aft 1947"},
               {"BET 1770 AND 1774", 17700101, 17741231, "1770\u20131774"},
               {"BEFORE", 0, 0, ""},
               {"11 JUN", 0, 0, ""}};
  for (const Case& c : cases) {
    model::FactDate date;
    date.written = c.written;
    date.earliest = c.earliest;
    date.latest = c.latest;
    EXPECT_EQ(site::yearOf(date), c.year) << c.written;
  }
}

TEST(SiteMedia, OnlyFilesThatLieInTheFolderAreCopied) {
  struct Case {
    const char* file;
    const char* path;  // relativeMediaPath
  } cases[] = {{"photos/a.jpg", "photos/a.jpg"},
               {"photos\\b.png", "photos/b.png"},
               {"./c.pdf", "c.pdf"},
               {"/etc/passwd", ""},
               {"../secret.txt", ""},
               {"a/../../b", ""},
               {"C:\\pics\\d.jpg", ""},
               {"file:///etc/passwd", ""},
               {"", ""},
               {"a//b", ""}};
  // An empty result means the path is refused. Backslashes become slashes and a leading "./" is
  // dropped; a drive letter, a scheme, an empty step as in "a//b" and any path with ".." in it are
  // refused by their text, before the disk is looked at.
  for (const Case& c : cases) EXPECT_EQ(site::relativeMediaPath(c.file), c.path) << c.file;
  // Either the ending, in capitals or not, or the stated type can make a file a picture: "scan"
  // has no ending and passes by its type. An SVG file does not count as one.
  EXPECT_TRUE(site::isPictureFile("a.JPG", ""));
  EXPECT_TRUE(site::isPictureFile("scan", "image/png"));
  EXPECT_FALSE(site::isPictureFile("a.svg", ""));
  EXPECT_FALSE(site::isPictureFile("letter.pdf", "pdf"));

  ScratchDir dir;
  fs::create_directories(dir.file("family/photos"));
  dir.write("family/photos/a.jpg", "JPEG bytes");
  dir.write("family/letter.pdf", "PDF bytes");
  dir.write("secret.txt", "not to be read");
  fs::create_symlink("../secret.txt", dir.file("family/leak.txt"));
  // This link leads to the folder above, so "up/secret.txt" leaves the family's folder without any
  // ".." in its text. The shelf has to find that out from the disk.
  fs::create_symlink("..", dir.file("family/up"));
  // Opening a FIFO to read in the ordinary way waits for a writer, and there is none here; a shelf
  // that tried it would hang the test.
  ASSERT_EQ(mkfifo(dir.file("family/fifo").c_str(), 0600), 0);
  fs::create_directories(dir.file("site"));
  model::ModelOrigin origin{dir.file("family/family.ged"), dir.file("family"), false};
  site::MediaShelf shelf(origin, dir.file("site"), "site");
  // The same photo stands first and last in the list, to show that a second reference is still a
  // picture; the count below shows that it was not copied again.
  struct Placed {
    const char* file;
    site::ShownMedia::Kind kind;
  } placed[] = {{"photos/a.jpg", site::ShownMedia::kPicture},
                {"letter.pdf", site::ShownMedia::kCopiedFile},
                {"https://example.org/p.jpg", site::ShownMedia::kWeb},
                {"leak.txt", site::ShownMedia::kListed},
                {"up/secret.txt", site::ShownMedia::kListed},
                {"../secret.txt", site::ShownMedia::kListed},
                {"fifo", site::ShownMedia::kListed},
                {"missing.jpg", site::ShownMedia::kListed},
                {"photos/a.jpg", site::ShownMedia::kPicture}};
  for (const Placed& p : placed) {
    model::MediaRef ref{p.file, "", ""};
    site::ShownMedia shown = shelf.place(ref);
    EXPECT_EQ(shown.kind, p.kind) << p.file;
    if (p.kind == site::ShownMedia::kPicture || p.kind == site::ShownMedia::kCopiedFile) {
      // The address is relative to the site's folder, so joined to it it must lead to a copy with
      // the same bytes as the original.
      EXPECT_EQ(shown.href.rfind("media/", 0), 0u) << shown.href;
      EXPECT_EQ(testsupport::readFile(dir.file("site/" + shown.href)),
                testsupport::readFile(dir.file("family/" + std::string(p.file))));
    }
    if (p.kind == site::ShownMedia::kListed) {
      // Without an address a page has nothing to link to, and the file is named as text.
      EXPECT_EQ(shown.href, "") << p.file;
    }
  }
  EXPECT_EQ(shelf.copied(), 2u);
  size_t files = 0;
  // Searches the whole site by content, so the secret text would be found under whatever name it
  // had been copied.
  for (const auto& entry : fs::recursive_directory_iterator(dir.file("site"))) {
    files += entry.is_regular_file();
    EXPECT_EQ(testsupport::readFile(entry.path().string()).find("not to be read"),
              std::string::npos);
  }
  EXPECT_EQ(files, 2u);
}

// Sets the family's side of the ties. The people's own lists, families and parentFamilies, must be
// filled to match, as SmallFamily does after its families are made.
model::Family familyOf(std::string_view xref, Index husband, Index wife,
                       std::vector<Index> children, std::vector<Fact> facts) {
  model::Family family;
  family.xref = xref;
  family.husband = husband;
  family.wife = wife;
  family.children = std::move(children);
  family.facts = std::move(facts);
  return family;
}

// A small family: grandparents (0, 1), their son (2) married to 3, and the son's
// children: 4 (dead), 5 (living), and 30 more children of 0 and 1 (6 to 35); 5 is
// married to 36, whose family's marriage is private.
struct SmallFamily {
  // The three lists run in step: living[k] and ids[k] belong to model.individuals[k], so they need
  // the same length.
  model::FamilyModel model;
  std::vector<bool> living;
  std::vector<std::string> ids;

  SmallFamily() {
    model.sources.resize(1);
    model.sources[0].xref = "@S1@";
    model.sources[0].title = "Parish register of Dissen am Teutoburger Wald";
    model.sources[0].author = "The parish";
    model.notes.resize(2);
    model.notes[0].xref = "@N1@";
    model.notes[0].text = "A note shared by two";
    model.notes[1].text = "Secret of the living";
    // All people are made at once, because grandfather below is a reference into this vector, and
    // growing it later would leave that reference dangling.
    model.individuals.resize(37);
    for (Index k = 0; k < model.individuals.size(); ++k) {
      model::Individual& person = model.individuals[k];
      model::PersonName name;
      static const char* const kNames[] = {"Johann Friedrich Wilhelm Carl August Dissenbrink",
                                           "Anna Meyer",
                                           "Carl Dissenbrink",
                                           "Maria Vogt",
                                           "Heinrich Dissenbrink",
                                           "Lebend Dissenbrink"};
      name.full = k < 6 ? kNames[k] : "Child Dissenbrink";
      name.surname = k == 1 ? "Meyer" : k == 3 ? "Vogt" : "Dissenbrink";
      person.names.push_back(name);
    }
    model::Individual& grandfather = model.individuals[0];
    grandfather.names.push_back({});
    grandfather.names[1].full = "Hans Dissenbrink";
    grandfather.names[1].type = "aka";
    Fact birth = fact("BIRT", "Birth", 18000312, 18000312, "Dissen am Teutoburger Wald, Osnabrück");
    // The underscore is there because register is a reserved word in C++. This citation points at
    // source 0 by its index; the second one carries its own text and sets no source.
    model::Citation register_;
    register_.source = 0;
    register_.page = "folio 12";
    birth.citations.push_back(register_);
    model::Citation text;
    text.text = "Family bible of the Dissenbrinks";
    birth.citations.push_back(text);
    // The order matters to the pages: a fact's anchor is its position here, so the death is f-0,
    // the birth f-1 and the occupation f-2, whatever order they are shown in. Born on 12 March
    // 1800 and dead at some time in 1870, he is aged 69 or 70.
    grandfather.facts = {fact("DEAT", "Death", 18700101, 18701231, "Osnabrück"), birth,
                         fact("OCCU", "Occupation")};
    grandfather.facts[2].value = "Carpenter";
    grandfather.notes = {0};
    model.individuals[2].notes = {0};
    // What the living person holds has words of its own, such as Secretplace, so that a search of
    // the pages can tell a leak from the same words elsewhere. He also cites the shared source,
    // which puts the source's page to the test.
    model.individuals[5].facts = {fact("BIRT", "Birth", 19900101, 19900101, "Secretplace")};
    model.individuals[5].facts[0].citations.push_back(register_);
    model.individuals[5].notes = {1};
    model.families = {
        familyOf("@F1@", 0, 1, {2}, {}),
        familyOf("@F2@", 2, 3, {4, 5}, {fact("MARR", "Marriage", 18300101, 0, "Bielefeld")}),
        familyOf("@F3@", 5, 36, {}, {fact("MARR", "Marriage", 20150101, 0, "Hiddenplace")})};
    // With the son (2) this makes 31 children, so each of them has 30 brothers and sisters.
    for (Index child = 6; child < 36; ++child) model.families[0].children.push_back(child);
    grandfather.families = {0};
    model.individuals[1].families = {0};
    model.individuals[2].parentFamilies = {0};
    model.individuals[2].families = {1};
    model.individuals[3].families = {1};
    model.individuals[4].parentFamilies = {1};
    model.individuals[5].parentFamilies = {1};
    model.individuals[5].families = {2};
    model.individuals[36].families = {2};
    for (Index child = 6; child < 36; ++child) {
      model.individuals[child].parentFamilies = {0};
      // Adding 10000 moves a date on by one year: child 6 is born on 1 January 1810 and child 35
      // on 1 January 1839. All share the grandfather's birthplace, which gives that place 31
      // births.
      model.individuals[child].facts = {fact("BIRT", "Birth", 18100101 + 10000 * (child - 6), 0,
                                             "Dissen am Teutoburger Wald, Osnabrück")};
    }
    living.assign(model.individuals.size(), false);
    // Person 36 is not marked as living; the marriage must stay hidden for the sake of the spouse,
    // 5.
    living[5] = true;
    // Ids count from 1 and positions from 0, so position 35, the last child, is I36.
    for (Index k = 0; k < model.individuals.size(); ++k) ids.push_back("I" + std::to_string(k + 1));
  }
};

// A site folder, the charts' drawings (pedchart -w's lines) and the view of a family.
struct MadeSite {
  // dir must stay above site, whose initial value is made from it; members are set up in the order
  // they are declared.
  ScratchDir dir;
  std::string site = dir.file("site");
  site::ChartDrawings drawings;

  explicit MadeSite(const std::string& drawn) {
    dir.write("drawings.txt", drawn);
    drawings = site::readChartDrawings(dir.file("drawings.txt"));
    fs::create_directories(site);
  }
  // The view holds a pointer to the drawings of this object, so it must not outlive it. finish()
  // runs once the fields are set, before the view is handed out.
  site::ModelView viewOf(const SmallFamily& family) const {
    site::ModelView view{family.model, family.living, family.ids, &drawings, "ped", true, {}, {}};
    view.finish();
    return view;
  }
};

std::string pageOf(const MadeSite& made, const site::ModelView& view, Index k) {
  return testsupport::readFile(made.site + "/" + view.personPage(k));
}

TEST(SiteModelPages, EveryShownFactOnItsPersonsPageAndNothingOfTheLivingAnywhere) {
  SmallFamily family;
  // Three lines for RIN 1: drawn in full on chart 1 as number 1, and as a reference on charts 2
  // and 3. His page must turn them into one link and "2 references".
  MadeSite made("1\t1\t1\tfull\n1\t2\t8\treference\n1\t3\t8\treference\n");
  site::ModelView view = made.viewOf(family);
  site::MediaShelf shelf(family.model.origin, made.site, "site");
  site::SiteNaming naming{"Dissenbrink", "ped"};
  // The living get a page as well: 37 people, 37 pages.
  EXPECT_EQ(site::writePersonPages(made.site, view, shelf, naming, "site"), 37u);
  // The source pages and the places index are both written from this one catalog.
  site::FactCatalog catalog = site::catalogFacts(view);
  site::writeSourcePages(made.site, view, catalog, shelf, naming, "site");
  EXPECT_EQ(site::writeNotePages(made.site, view, naming, "site"), 1u);
  // Bielefeld, Dissen and Osnabrück. The birthplace of the living person and the place of his
  // marriage are not counted.
  EXPECT_EQ(site::writePlacesIndex(made.site, view, catalog, naming, "site"), 3u);

  // A person's page lies three folders deep, as in people/e/40, so its links to the sources climb
  // three steps.
  std::string grandfather = pageOf(made, view, 0);
  for (const char* text :
       {"<title>Johann Friedrich Wilhelm Carl August Dissenbrink \u2013 Dissenbrink</title>",
        "<section class=\"person\" id=\"I1\">", "Hans Dissenbrink <small>(aka)</small>",
        "Dissen am Teutoburger Wald, Osnabrück", "Carpenter", "aged 69 or 70",
        "chart 1, no. 1</a>, and 2 references to it on other charts", "href=\"../../../sources/",
        "folio 12", "Family bible of the Dissenbrinks", "href=\"#cite-2\">[2]</a>",
        "(a note shared by several)"}) {
    EXPECT_NE(grandfather.find(text), std::string::npos) << text;
  }
  // Birth first, death last, the occupation between.
  EXPECT_LT(grandfather.find("id=\"f-1\""), grandfather.find("id=\"f-2\""));
  EXPECT_LT(grandfather.find("id=\"f-2\""), grandfather.find("id=\"f-0\""));
  // His thirty children are listed on his page; each of them links to them.
  EXPECT_NE(grandfather.find("I36.html#I36"), std::string::npos);
  std::string child = pageOf(made, view, 6);
  // The child's page gives the number and links to the family on the father's page; that I36 is
  // not named there shows that the list itself is not repeated.
  EXPECT_NE(child.find("30 brothers and sisters</a>"), std::string::npos);
  EXPECT_NE(child.find(view.personPage(0) + "#fam-0"), std::string::npos);
  EXPECT_EQ(child.find("I36.html"), std::string::npos);
  // The son's page lists his brothers and sisters? He is one of 31 children.
  EXPECT_NE(pageOf(made, view, 2).find("30 brothers and sisters"), std::string::npos);
  // The grandchild (4) lists his one living sister by "Living".
  EXPECT_NE(pageOf(made, view, 4).find(">Living Dissenbrink</a>"), std::string::npos);

  std::string living = pageOf(made, view, 5);
  EXPECT_NE(living.find("<h1>Living Dissenbrink</h1>"), std::string::npos);
  // Beside his own page, these are the places where his facts could slip out: his spouse's page,
  // the places index and the page of the source he cites.
  for (const std::string& page :
       {living, pageOf(made, view, 36), testsupport::readFile(made.site + "/places.html"),
        testsupport::readFile(made.site + "/" + view.sourcePage(0))}) {
    for (const char* secret :
         {"Lebend", "Secretplace", "Secret of the living", "1990", "Hiddenplace", "2015"}) {
      EXPECT_EQ(page.find(secret), std::string::npos) << secret;
    }
  }
  std::string source = testsupport::readFile(made.site + "/" + view.sourcePage(0));
  // The link ends in the birth's anchor, f-1, its position in the model, so a source leads to the
  // very fact that cites it.
  EXPECT_NE(source.find(view.personPage(0) + "#f-1\">Birth of Johann"), std::string::npos);
  EXPECT_NE(source.find("(folio 12)"), std::string::npos);
  EXPECT_NE(testsupport::readFile(made.site + "/sources.html").find(view.sourcePage(0)),
            std::string::npos);
  std::string places = testsupport::readFile(made.site + "/places.html");
  EXPECT_LT(places.find("Bielefeld"), places.find("Dissen am Teutoburger Wald"));
  EXPECT_LT(places.find("Dissen am Teutoburger Wald"), places.find("Osnabrück</h2>"));
  EXPECT_NE(places.find("Marriage of Carl Dissenbrink and Maria Vogt"), std::string::npos);
  std::string note = testsupport::readFile(made.site + "/" + view.notePage(0));
  EXPECT_NE(note.find("A note shared by two"), std::string::npos);
  EXPECT_NE(grandfather.find(view.notePage(0) + "\">A note shared by two</a>"), std::string::npos);
}

TEST(SiteModelPages, ALargePlacesIndexGoesIntoPagesByLetter) {
  SmallFamily family;
  MadeSite made("");
  site::ModelView view = made.viewOf(family);
  site::FactCatalog catalog = site::catalogFacts(view);
  site::SiteNaming naming{"Dissenbrink", "ped"};
  // The last argument lowers the size at which the index is split. The result is still 3, because
  // it counts places and not pages.
  EXPECT_EQ(site::writePlacesIndex(made.site, view, catalog, naming, "site", 300), 3u);
  std::string index = testsupport::readFile(made.site + "/places.html");
  for (const char* page : {"places/B.html", "places/D.html", "places/O.html"}) {
    EXPECT_NE(index.find(page), std::string::npos) << page;
    EXPECT_TRUE(fs::exists(made.site + "/" + page)) << page;
  }
  // The place of 31 births goes on over pages of its own, each event once.
  std::string dissen;
  // The pages come in no set order, which does not matter here: the joined text is searched for
  // what it holds and how often, not for its order.
  for (const auto& entry : fs::directory_iterator(made.site + "/places")) {
    std::string name = entry.path().filename().string();
    if (name.rfind("D", 0) == 0) dissen += testsupport::readFile(entry.path().string());
  }
  EXPECT_TRUE(fs::exists(made.site + "/places/D-2.html"));
  EXPECT_NE(dissen.find("(continued)"), std::string::npos);
  // The grandfather, the first of the thirty children and the last, so that both ends of the long
  // list are looked at. His birth is his fact 1, theirs is fact 0.
  for (Index k : {0u, 6u, 35u}) {
    // The closing quote belongs to the search, so that "#f-1" cannot match a longer number such as
    // "#f-10".
    std::string link = "../" + view.personPage(k) + "#f-" + (k == 0 ? "1" : "0") + "\"";
    size_t first = dissen.find(link);
    EXPECT_NE(first, std::string::npos) << k;
    // If the first search finds nothing, first + 1 wraps round to 0 and the whole text is searched
    // again, so an event that is absent fails the check above and not this one too.
    EXPECT_EQ(dissen.find(link, first + 1), std::string::npos) << k;
  }
  for (const auto& entry : fs::directory_iterator(made.site + "/places")) {
    // The 300 bound the entries of a page; 1500 bytes more are allowed for the markup around them.
    EXPECT_LE(fs::file_size(entry.path()), 300u + 1500u) << entry.path();  // the frame besides
  }
}

}  // namespace
