// Names and places into pieces: given names into three pieces (the rest joined into
// the third), the surname between slashes, the title rules, and places cut at
// commas into four pieces.
#include <gtest/gtest.h>

#include <string>

#include "import/gedcom_name.h"
#include "import/gedcom_place.h"

namespace {

struct NameCase {
  const char* name;
  const char* nsfx;
  const char* titl;
  const char* expected;  // given1|given2|given3|surname|title
};

std::string joined(const gedimport::NameParts& p) {
  return p.given[0] + "|" + p.given[1] + "|" + p.given[2] + "|" + p.surname + "|" + p.title;
}

TEST(ImportName, PiecesSlashesAndTitles) {
  const NameCase cases[] = {
      {"John /Smith/", "", "", "John|||Smith|"},
      {"Victoria  /Hanover/", "", "Queen of England", "Victoria|||Hanover|Queen of England"},
      {"William Jefferson /Blythe/ II", "", "", "William|Jefferson||Blythe|II"},
      {"William /Blythe/ II", "III", "Sir", "William|||Blythe|III"},
      {"William /Blythe/", "", "Sir", "William|||Blythe|Sir"},
      {"Albert Augustus Charles//", "", "Prince", "Albert|Augustus|Charles||Prince"},
      {"Blichilde Countess Of Maine //", "", "", "Blichilde|Countess|Of Maine||"},
      {"  Anna   Maria  Louisa   Theresa  /Vogel/", "", "", "Anna|Maria|Louisa Theresa|Vogel|"},
      {"/Special Characters 0/", "", "", "|||Special Characters 0|"},
      {"Ann", "", "", "Ann||||"},
      {"Ann /Lee", "", "", "Ann|||Lee|"},
      {"Grelod / Gruaidh / inghen /? same/", "", "", "Grelod|||Gruaidh|inghen /? same/"},
      {"Bertha/Bertrada/", "", "", "Bertha|||Bertrada|"},
      {"", "", "Duke", "||||Duke"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(joined(gedimport::splitName(c.name, c.nsfx, c.titl)), c.expected);
  }
}

struct PlaceCase {
  const char* place;
  const char* expected;
};

TEST(ImportPlace, CommasIntoFourPieces) {
  const PlaceCase cases[] = {
      {"Hope, Hempstead, Arkansas, USA", "Hope|Hempstead|Arkansas|USA"},
      {"Kensington,Palace,London,England", "Kensington|Palace|London|England"},
      {"Tippah, Mississippi, USA", "Tippah|Mississippi|USA|"},
      {"Darmstadt,,,Germany", "Darmstadt|||Germany"},
      {"London", "London|||"},
      {"", "|||"},
      {"   ", "|||"},
      {",", "|||"},
      {"a, b, c, d, e,  f", "a|b|c|d,e,f"},
      {"Gainsborough     (buried)", "Gainsborough     (buried)|||"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.place);
    std::array<std::string, 4> p = gedimport::splitPlace(c.place);
    EXPECT_EQ(p[0] + "|" + p[1] + "|" + p[2] + "|" + p[3], c.expected);
  }
}

}  // namespace
