// pedsite's pages from the family file itself, end to end on the bundled example
// (which holds every kind of fact: christening, occupation, residence on a day
// without a year, an event with a type and a range, burial, engagement, a source
// record cited with pages, a citation as text, a note on an event, media inside and
// outside the file's folder, a name of five given names, places of more than 17
// bytes): every fact of the file stands on its person's page, with its place in full
// (read here on its own from the file, as the statement of what the pages must
// show); a citation leads to its source and the source back to the fact; a living
// person's page, the source pages and the places index show none of his facts, nor
// of a family with a living spouse; media inside the folder or the GEDZIP package
// are copied and nothing outside the folder is read; the front door counts what the
// site holds; and the pages other than the charts grow only in proportion to the
// file, whatever the family's shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "paf/paf_writer.h"
#include "site/pages/html_text.h"
#include "site/people/person_address.h"
#include "support/link_check.h"
#include "support/paf_fixture.h"
#include "support/site_pages.h"
#include "support/site_support.h"
#include "support/zip_fixture.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::PersonPart;
using testsupport::RunResult;
using testsupport::ScratchDir;

// The facts of a GEDCOM file as the test reads them: each INDI's and each FAM's
// level-1 events with their places, by ID (the xref without its at signs).
struct FileFacts {
  std::map<std::string, std::vector<std::string>> places;        // ID -> PLAC of each fact
  std::map<std::string, std::vector<std::string>> familyPlaces;  // FAM ID -> PLACs
  std::map<std::string, std::vector<std::string>> spouses;       // FAM ID -> IDs
};

FileFacts factsOf(const std::string& gedcom) {
  static const std::set<std::string> kFacts = {"BIRT", "CHR",  "DEAT", "BURI", "OCCU",
                                               "TITL", "RESI", "EVEN", "MARR", "ENGA"};
  FileFacts facts;
  std::istringstream lines(gedcom);
  std::string line, record, kind;
  bool inFact = false;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, m, std::regex("0 @([^@]+)@ (INDI|FAM)\\s*"))) {
      record = m[1];
      kind = m[2];
      continue;
    }
    if (line.rfind("0 ", 0) == 0) kind.clear();
    if (kind.empty()) continue;
    auto& table = kind == "INDI" ? facts.places : facts.familyPlaces;
    if (std::regex_match(line, m, std::regex("1 ([A-Z]+)( .*)?"))) {
      inFact = kFacts.count(m[1]) != 0;
      if (inFact) table[record].push_back("");
      if (kind == "FAM" && (m[1] == "HUSB" || m[1] == "WIFE")) {
        std::string spouse = m[2];
        facts.spouses[record].push_back(spouse.substr(2, spouse.size() - 3));
      }
    } else if (inFact && std::regex_match(line, m, std::regex("2 PLAC (.*)"))) {
      table[record].back() = m[1];
    }
  }
  return facts;
}

// The rows of the facts tables of a part (its own, then its families'), as HTML.
std::vector<std::string> factRows(const std::string& html) {
  std::vector<std::string> rows;
  std::regex row("<tr id=\"[fm]-[^\"]*\">(.*?)</tr>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator();
       ++it) {
    rows.push_back((*it)[1]);
  }
  return rows;
}

size_t countOf(const std::vector<std::string>& rows, const std::string& text) {
  size_t count = 0;
  for (const std::string& row : rows) count += row.find(text) != std::string::npos;
  return count;
}

TEST(SitePages, EveryFactOfTheFileIsOnItsPersonsPageWithItsPlaceInFull) {
  ScratchDir dir;
  const std::string gedcom = testsupport::readFile(testsupport::exampleGedcom());
  RunResult run =
      testsupport::runPedsite(dir.path(), {"--show-living", testsupport::exampleGedcom(), "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  FileFacts facts = factsOf(gedcom);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  ASSERT_EQ(parts.size(), 101u);
  for (const auto& [id, part] : parts) {
    SCOPED_TRACE(id);
    std::vector<std::string> rows = factRows(part.html);
    size_t expected = facts.places[id].size();
    for (const auto& [family, spouses] : facts.spouses) {
      if (std::count(spouses.begin(), spouses.end(), id) != 0) {
        expected += facts.familyPlaces[family].size();
        for (const std::string& place : facts.familyPlaces[family]) {
          EXPECT_GE(countOf(rows, "<td>" + site::htmlOf(place) + "</td>"), 1u) << place;
        }
      }
    }
    EXPECT_EQ(rows.size(), expected);
    for (const std::string& place : facts.places[id]) {
      EXPECT_GE(countOf(rows, "<td>" + site::htmlOf(place) + "</td>"), 1u) << place;
    }
  }
  // The man with every kind of fact: in date order, birth first and burial last, the
  // day without a year after the dated, a range and a period read, his age.
  const PersonPart& juergen = parts.at("I72");
  std::vector<std::string> order;
  for (const std::string& row :
       factRows(juergen.html.substr(0, juergen.html.find("class=\"family\"")))) {
    order.push_back(row.substr(4, row.find_first_of(" <", 4) - 4));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Birth", "Christening", "Apprenticeship", "Occupation",
                                             "Residence", "Death", "Burial"}));
  for (const char* text :
       {"<td>between 1927 and 1931</td>", "<td>from 1931 to 1975</td>", "<td>11 June</td>",
        "Blacksmith and farrier", "He spent a summer at the forge of a cousin.",
        "<dt>Age at death</dt><dd>aged 69</dd>", ">Engagement <sup",
        "<li id=\"cite-2\">Letters of the Núñez family, kept by Theodora</li>",
        "<a href=\"https://example.org/wexcombe/forge.jpg\">The forge today</a>",
        "A portrait kept elsewhere <small>(not published)</small>"}) {
    EXPECT_NE(juergen.html.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(parts.at("I77").name, "Clémence Adelheid Sophia Theodora Wilhelmina Ashdown");
  testsupport::LinkReport links = testsupport::checkLinks(dir.file("site"));
  EXPECT_TRUE(links.broken.empty()) << links.broken[0].page << " " << links.broken[0].target;
}

TEST(SitePages, ACitationLeadsToItsSourceAndTheSourceBackToTheFact) {
  ScratchDir dir;
  ASSERT_EQ(testsupport::runPedsite(dir.path(), {testsupport::exampleGedcom(), "site"}).status, 0);
  std::string person = site::pageAddress("people", "I72");
  std::string source = site::pageAddress("sources", "S1");
  std::string page = dir.read("site/" + person);
  EXPECT_NE(page.find("Christening <sup class=\"cites\"><a class=\"cite\" href=\"../../../" +
                      source + "\">[1]</a></sup>"),
            std::string::npos);
  std::string cited = dir.read("site/" + source);
  const std::vector<std::string> texts = {
      "<h1>Parish registers of St Michael's, Wexcombe</h1>",
      "<dt>Author</dt><dd><p>The vicars of Wexcombe</p></dd>",
      "<dt>Repository</dt><dd><p>Harlshire Record Office</p></dd>",
      "<a href=\"../../../" + person +
          "#f-2\">Christening of Jürgen Ashdown Jr.</a>, 1 June 1913 <small>(Baptisms 1913, "
          "folio 12)</small>",
      "#m-29-1\">Engagement of Jürgen Ashdown Jr. and Marit Grace Rosenmüller</a>"};
  for (const std::string& text : texts) EXPECT_NE(cited.find(text), std::string::npos) << text;
  EXPECT_NE(dir.read("site/sources.html").find("href=\"" + source + "\""), std::string::npos);
  EXPECT_NE(page.find("<tr id=\"f-2\">"), std::string::npos);
}

// The IDs --list marks as living.
std::set<std::string> livingIds(const ScratchDir& dir, const std::string& input) {
  RunResult list = testsupport::runPedsite(dir.path(), {"--list", input});
  std::set<std::string> living;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 4 || line.substr(line.size() - 4) != " yes") continue;
    std::istringstream words(line);
    std::string rin, xref, id;
    words >> rin >> xref >> id;
    living.insert(id);
  }
  return living;
}

TEST(SitePages, TheLivingShowNoneOfTheirFactsOnAnyPage) {
  ScratchDir dir;
  const std::string input = testsupport::exampleGedcom();
  ASSERT_EQ(testsupport::runPedsite(dir.path(), {input, "site"}).status, 0);
  std::set<std::string> living = livingIds(dir, input);
  ASSERT_GT(living.size(), 5u);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  std::vector<std::string> listings = {dir.read("site/places.html")};
  for (const auto& entry : fs::recursive_directory_iterator(dir.file("site/sources"))) {
    if (entry.is_regular_file()) listings.push_back(testsupport::readFile(entry.path().string()));
  }
  FileFacts facts = factsOf(testsupport::readFile(input));
  for (const std::string& id : living) {
    SCOPED_TRACE(id);
    const PersonPart& part = parts.at(id);
    EXPECT_EQ(part.name.rfind("Living", 0), 0u) << part.name;
    EXPECT_EQ(part.html.find("<table"), std::string::npos);
    EXPECT_EQ(part.html.find("Sources</h2>"), std::string::npos);
    EXPECT_EQ(part.html.find("class=\"notes\""), std::string::npos);
    for (const std::string& listing : listings) {
      EXPECT_EQ(listing.find(site::pageAddress("people", id)), std::string::npos);
    }
  }
  // A family with a living spouse shows none of its events, on either spouse's page.
  for (const auto& [family, spouses] : facts.spouses) {
    bool privateFamily = false;
    for (const std::string& spouse : spouses) privateFamily = privateFamily || living.count(spouse);
    if (!privateFamily) continue;
    for (const std::string& spouse : spouses) {
      EXPECT_EQ(
          factRows(parts.at(spouse).html.substr(parts.at(spouse).html.find("class=\"family\"")))
              .size(),
          0u)
          << family << " on " << spouse;
    }
  }
}

// What the file itself withholds (RESN confidential or privacy) reaches no file of
// the site: a person of such a record (his names, facts and notes), a family of one
// (its events), such a fact of a person shown, and such a note record.
TEST(SitePages, WhatTheFileWithholdsIsOnNoPage) {
  ScratchDir dir;
  dir.write("resn.ged",
            "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
            "0 @I1@ INDI\n1 NAME Secretgiven /Keeper/\n1 NAME Secretalias /Other/\n"
            "1 RESN confidential\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1801\n2 PLAC Secretborn\n"
            "1 OCCU Secretjob\n1 NOTE Secretnote\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Anna /Open/\n1 SEX F\n1 BIRT\n2 DATE 1800\n2 PLAC Openplace\n"
            "1 DEAT\n2 DATE 1870\n1 RESI\n2 PLAC Secretresidence\n2 RESN privacy\n"
            "1 NOTE @N1@\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME Carl /Open/\n1 SEX M\n1 BIRT\n2 DATE 1830\n1 DEAT\n"
            "2 DATE 1890\n1 FAMC @F1@\n1 FAMS @F2@\n"
            "0 @I4@ INDI\n1 NAME Dora /Wed/\n1 SEX F\n1 BIRT\n2 DATE 1832\n1 DEAT\n"
            "2 DATE 1900\n1 FAMS @F2@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
            "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 RESN privacy\n1 MARR\n2 DATE 1855\n"
            "2 PLAC Secretwedding\n"
            "0 @N1@ NOTE Secretrecordnote\n1 RESN confidential\n0 TRLR\n");
  RunResult run = testsupport::runPedsite(dir.path(), {"resn.ged", "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.file("site"))) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::string text = testsupport::readFile(entry.path().string());
    EXPECT_EQ(text.find("Secret"), std::string::npos) << entry.path();
  }
  EXPECT_GT(files, 4u);
  std::map<std::string, PersonPart> parts = testsupport::personParts(dir.file("site"));
  EXPECT_EQ(parts.at("I1").name, "Private Keeper");
  EXPECT_NE(parts.at("I2").html.find("Openplace"), std::string::npos);
}

TEST(SitePages, MediaInsideTheFolderOrPackageAreCopiedAndNothingOutsideIsRead) {
  ScratchDir dir;
  const std::string gedcom = testsupport::readFile(testsupport::exampleGedcom());
  fs::create_directories(dir.file("tree/photos"));
  fs::create_directories(dir.file("tree/papers"));
  fs::create_directories(dir.file("elsewhere"));
  dir.write("tree/family.ged", gedcom);
  dir.write("tree/photos/juergen-forge.jpg", "JPEG of the forge");
  dir.write("tree/papers/apprenticeship.pdf", "PDF of the indenture");
  dir.write("elsewhere/portrait.jpg", "SECRET portrait");
  ASSERT_EQ(testsupport::runPedsite(dir.path(), {"tree/family.ged", "site"}).status, 0);
  auto site = testsupport::snapshot(dir.file("site"));
  std::vector<std::string> media;
  for (const auto& [name, bytes] : site) {
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos) << name;
    if (name.rfind("media/", 0) == 0 && name != "media/") media.push_back(bytes);
  }
  EXPECT_EQ(media.size(), 2u);
  std::string page = site.at(site::pageAddress("people", "I72"));
  EXPECT_NE(page.find("<img src=\"../../../media/"), std::string::npos);
  EXPECT_NE(page.find("alt=\"Jürgen at the forge, 1950\""), std::string::npos);
  EXPECT_NE(page.find("\">His indenture of apprenticeship</a>"), std::string::npos);
  EXPECT_NE(page.find("A portrait kept elsewhere <small>(not published)</small>"),
            std::string::npos);
  testsupport::LinkReport links = testsupport::checkLinks(dir.file("site"));
  EXPECT_TRUE(links.broken.empty()) << links.broken[0].page << " " << links.broken[0].target;

  // A link that leaves the folder is not followed, even to a picture.
  fs::remove(dir.file("tree/photos/juergen-forge.jpg"));
  fs::create_symlink("../../elsewhere/portrait.jpg", dir.file("tree/photos/juergen-forge.jpg"));
  ASSERT_EQ(testsupport::runPedsite(dir.path(), {"tree/family.ged", "linked"}).status, 0);
  for (const auto& [name, bytes] : testsupport::snapshot(dir.file("linked"))) {
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos) << name;
  }
  EXPECT_NE(dir.read("linked/" + site::pageAddress("people", "I72"))
                .find("Jürgen at the forge, 1950 <small>(not published)</small>"),
            std::string::npos);

#ifdef GED2PAF_WITH_LIBZIP
  // A GEDZIP package: its own entries are the media.
  testsupport::writeZip(dir.file("family.gdz"),
                        {{"gedcom.ged", gedcom},
                         {"photos/juergen-forge.jpg", "JPEG in the package"},
                         {"papers/apprenticeship.pdf", "PDF in the package"}});
  ASSERT_EQ(testsupport::runPedsite(dir.path(), {"family.gdz", "packed"}).status, 0);
  std::set<std::string> copied;
  for (const auto& [name, bytes] : testsupport::snapshot(dir.file("packed"))) {
    if (name.rfind("media/", 0) == 0 && name != "media/") copied.insert(bytes);
    EXPECT_EQ(bytes.find("SECRET"), std::string::npos) << name;
  }
  EXPECT_EQ(copied, (std::set<std::string>{"JPEG in the package", "PDF in the package"}));
#endif
}

TEST(SitePages, TheFrontDoorCountsWhatTheSiteHolds) {
  ScratchDir dir;
  RunResult run = testsupport::runPedsite(dir.path(), {testsupport::exampleGedcom(), "site"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string door = dir.read("site/index.html");
  for (const char* text :
       {"<title>family</title>", "<h1>family</h1>",
        "<p class=\"counts\">101 people, 40 families, 21 places and 1 source; 20 people kept "
        "private as living.</p>",
        "<form class=\"search\" action=\"ped_ndx.html\" method=\"get\"",
        "<a href=\"ped_ndx.html#letter-A\">A</a>",
        "<a href=\"ped_001.html\">The first chart: "
        "Living Ashdown</a>",
        "<a href=\"places.html\">Places</a>", "<a href=\"sources.html\">Sources</a>"}) {
    EXPECT_NE(door.find(text), std::string::npos) << text;
  }
  // The places in full, in the index's order, each event linked to its fact.
  std::string places = dir.read("site/places.html");
  size_t dissen = places.find("<h2>Dissen am Teutoburger Wald, Osnabrück, Germany</h2>");
  ASSERT_NE(dissen, std::string::npos);
  EXPECT_LT(places.find("<h2>Ballykeel"), dissen);
  EXPECT_NE(places.find(site::pageAddress("people", "I72") +
                            "#f-4\">Residence of Jürgen Ashdown Jr.</a>, 11 June",
                        dissen),
            std::string::npos);
  EXPECT_TRUE(testsupport::checkLinks(dir.file("site")).broken.empty());
}

// The bytes of the site's files other than the charts.
size_t pagesBytes(const std::string& site) {
  size_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    std::string name = entry.path().filename().string();
    bool chart = std::regex_match(name, std::regex("ped_[0-9]+\\.html"));
    if (entry.is_regular_file() && !chart) bytes += fs::file_size(entry.path());
  }
  return bytes;
}

size_t chartCount(const std::string& site) {
  size_t charts = 0;
  for (const auto& entry : fs::directory_iterator(site)) {
    charts += std::regex_match(entry.path().filename().string(), std::regex("ped_[0-9]+\\.html"));
  }
  return charts;
}

// N children of one couple; N people who share one note record.
std::string manyChildren(int children) {
  std::string text =
      "0 HEAD\n1 CHAR UTF-8\n0 @F@ INDI\n1 NAME Father /Many/\n1 SEX M\n1 FAMS @C@\n"
      "0 @M@ INDI\n1 NAME Mother /Many/\n1 SEX F\n1 FAMS @C@\n";
  for (int i = 1; i <= children; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Child" + std::to_string(i) +
            " /Many/\n1 BIRT\n2 DATE 1900\n1 FAMC @C@\n";
  }
  text += "0 @C@ FAM\n1 HUSB @F@\n1 WIFE @M@\n";
  for (int i = 1; i <= children; ++i) text += "1 CHIL @I" + std::to_string(i) + "@\n";
  return text + "0 TRLR\n";
}

std::string sharedNote(int people) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= people; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Reader" + std::to_string(i) +
            " /Note/\n1 DEAT\n2 DATE 1900\n1 NOTE @N1@\n";
  }
  text += "0 @N1@ NOTE " + std::string(2000, 'x');
  for (int line = 0; line < 20; ++line) text += "\n1 CONT " + std::string(200, 'y');
  return text + "\n0 TRLR\n";
}

TEST(SitePages, ThePagesGrowInProportionToTheFileWhateverItsShape) {
  struct Shape {
    const char* what;
    std::string (*file)(int);
    int people;
  } shapes[] = {{"children of one couple", manyChildren, 3000},
                {"a note shared by all", sharedNote, 500}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    ScratchDir dir;
    std::vector<size_t> bytes;
    for (int scale : {1, 2}) {
      int people = shape.people * scale;
      std::string file = shape.file(people);
      std::string name = "family" + std::to_string(scale);
      dir.write(name + ".ged", file);
      RunResult run = testsupport::runPedsite(dir.path(), {"--show-living", name + ".ged", name});
      ASSERT_EQ(run.status, 0) << run.err;
      size_t pages = pagesBytes(dir.file(name));
      // The bound the README states: 20 times the file and 2 KB a person.
      EXPECT_LE(pages, 20 * file.size() + 2048 * size_t(people + 2))
          << pages << " bytes of pages for " << file.size() << " bytes of GEDCOM";
      EXPECT_LE(chartCount(dir.file(name)), size_t(people + 2));
      bytes.push_back(pages);
    }
    // Twice the family, twice the pages (not four times).
    EXPECT_LE(bytes[1], bytes[0] * 21 / 10) << bytes[0] << " then " << bytes[1];
  }
}

// A PAF database (damaged or crafted) whose people all name one chain of note
// records, as long as there are people: the whole site, charts and their notes pages
// included, grows in proportion to the database, not with its square.
TEST(SitePages, ASharedChainOfNotesInAPafFolderMakesASiteInProportion) {
  ScratchDir dir;
  std::vector<size_t> bytes;
  for (int people : {150, 300}) {
    paf::PafWriter writer;
    std::vector<uint16_t> rins;
    for (int i = 1; i <= people; ++i) {
      rins.push_back(
          writer.addPerson(testsupport::Person("Reader" + std::to_string(i), "Chain", 'M')
                               .died(paf::packDate(1900))));
    }
    std::vector<std::string> lines(size_t(people), std::string(120, 'n'));
    writer.setNotes(rins.front(), lines);
    for (uint16_t rin : rins)
      writer.individual(rin).firstNote = writer.individual(rins.front()).firstNote;
    std::string db = "db" + std::to_string(people);
    fs::create_directory(dir.file(db));
    ScratchDir folder;
    testsupport::writeDatabase(writer, folder);
    size_t database = 0;
    for (const char* name : {"name2.dat", "indiv2.dat", "marr2.dat", "notes2.dat", "namadd2.dat"}) {
      fs::copy_file(folder.file(name), dir.file(db + "/" + name));
      database += fs::file_size(dir.file(db + "/" + name));
    }
    std::string site = "site" + std::to_string(people);
    RunResult run = testsupport::runPedsite(dir.path(), {db, site});
    ASSERT_EQ(run.status, 0) << run.err;
    size_t all = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.file(site))) {
      if (entry.is_regular_file()) all += fs::file_size(entry.path());
    }
    EXPECT_LE(pagesBytes(dir.file(site)), 20 * database + 2048 * size_t(people));
    bytes.push_back(all);
  }
  // Twice the people and twice the chain: about twice the site (it was four times).
  EXPECT_LE(bytes[1], bytes[0] * 23 / 10) << bytes[0] << " then " << bytes[1];
}

}  // namespace

#endif

// The pages are written on the threads PEDSITE_THREADS asks for: the site, its media
// copies among it, is the same on one thread and on many.
TEST(SitePagesOnThreads, TheSiteIsTheSameOnOneThreadAndOnMany) {
  ScratchDir dir;
  fs::create_directories(dir.file("tree/photos"));
  fs::create_directories(dir.file("tree/papers"));
  dir.write("tree/family.ged", testsupport::readFile(testsupport::exampleGedcom()));
  dir.write("tree/photos/juergen-forge.jpg", "JPEG of the forge");
  dir.write("tree/papers/apprenticeship.pdf", "PDF of the indenture");
  std::map<std::string, std::string> first;
  for (const char* threads : {"1", "3", "16", ""}) {
    std::string site = std::string("site-") + (*threads == '\0' ? "default" : threads);
    testsupport::SiteRun how;
    how.env["PEDSITE_THREADS"] = threads;
    RunResult run = testsupport::runPedsite(dir.path(), {"tree/family.ged", site}, how);
    ASSERT_EQ(run.status, 0) << threads << ": " << run.err;
    auto made = testsupport::snapshot(dir.file(site));
    if (first.empty()) {
      first = made;
      EXPECT_EQ(std::count_if(first.begin(), first.end(),
                              [](const auto& file) { return file.first.rfind("media/", 0) == 0; }),
                3);
    } else {
      EXPECT_TRUE(made == first) << "PEDSITE_THREADS=" << threads;
    }
  }
}

TEST(SitePagesOnThreads, ANumberOfThreadsItCannotTakeIsRefusedBeforeAnyWork) {
  ScratchDir dir;
  for (const char* threads : {"0", "many", "1025", "-2", "4x"}) {
    testsupport::SiteRun how;
    how.env["PEDSITE_THREADS"] = threads;
    RunResult run =
        testsupport::runPedsite(dir.path(), {testsupport::exampleGedcom(), "site"}, how);
    EXPECT_EQ(run.status, 1) << threads;
    EXPECT_EQ(run.out, "") << threads;
    EXPECT_EQ(run.err, std::string("pedsite: PEDSITE_THREADS must be a whole number of threads "
                                   "from 1 to 1024 (1 writes the pages on one thread), not '") +
                           threads + "'\n");
    EXPECT_FALSE(fs::exists(dir.file("site"))) << threads;
    EXPECT_TRUE(fs::is_empty(dir.path())) << threads;
  }
}
