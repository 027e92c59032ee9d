// Names and places into pieces: given names into three pieces (the rest joined into
// the third), the surname between slashes, the title rules, surname-first values,
// the GIVN, SURN, SPFX, NSFX and NPFX subtags, and places cut at commas into four
// pieces.
#include <gtest/gtest.h>

#include <string>

#include "import/fields/gedcom_name.h"
#include "import/fields/gedcom_place.h"

namespace {

struct NameCase {
  gedimport::NameFields fields;
  const char* expected;  // given1|given2|given3|surname|title
};

std::string joined(const gedimport::NameParts& p) {
  return p.given[0] + "|" + p.given[1] + "|" + p.given[2] + "|" + p.surname + "|" + p.title;
}

void expectNames(const NameCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const NameCase& c = cases[i];
    SCOPED_TRACE(std::string(c.fields.value));
    EXPECT_EQ(joined(gedimport::splitName(c.fields)), c.expected);
  }
}

TEST(ImportName, PiecesSlashesAndTitles) {
  const NameCase cases[] = {
      {{.value = "John /Smith/"}, "John|||Smith|"},
      {{.value = "Victoria  /Hanover/", .titl = "Queen of England"},
       "Victoria|||Hanover|Queen of England"},
      {{.value = "William Jefferson /Blythe/ II"}, "William|Jefferson||Blythe|II"},
      {{.value = "William /Blythe/ II", .nsfx = "III", .titl = "Sir"}, "William|||Blythe|III"},
      {{.value = "William /Blythe/", .titl = "Sir"}, "William|||Blythe|Sir"},
      {{.value = "Albert Augustus Charles//", .titl = "Prince"}, "Albert|Augustus|Charles||Prince"},
      {{.value = "Blichilde Countess Of Maine //"}, "Blichilde|Countess|Of Maine||"},
      {{.value = "  Anna   Maria  Louisa   Theresa  /Vogel/"}, "Anna|Maria|Louisa Theresa|Vogel|"},
      {{.value = "Mary /Jones/ the Elder"}, "Mary|||Jones|the Elder"},
      {{.value = "/Special Characters 0/"}, "|||Special Characters 0|"},
      {{.value = "Ann"}, "Ann||||"},
      {{.value = "Ann /Lee"}, "Ann|||Lee|"},
      {{.value = "Grelod / Gruaidh / inghen /? same/"}, "Grelod|||Gruaidh|inghen /? same/"},
      {{.value = "Bertha/Bertrada/"}, "Bertha|||Bertrada|"},
      {{.value = "", .titl = "Duke"}, "||||Duke"},
      {{.value = "Elizabeth \"Ella\" /Hesse/"}, "Elizabeth|\"Ella\"||Hesse|"},
  };
  expectNames(cases, std::size(cases));
}

// A value that begins with the surname: the words after it are given names, but
// for the NSFX and the words that are titles.
TEST(ImportName, SurnameFirst) {
  const NameCase cases[] = {
      {{.value = "/Ramalingam/ Vejayarani"}, "Vejayarani|||Ramalingam|"},
      {{.value = "/Munro/ Capt."}, "|||Munro|Capt."},
      {{.value = "/Ito/ Hiro Ken Jun"}, "Hiro|Ken|Jun|Ito|"},
      {{.value = "/Nakamura/ Gen."}, "|||Nakamura|Gen."},
      {{.value = "/Smith/ John Paul Jr."}, "John|Paul||Smith|Jr."},
      {{.value = "/Smith/ Rev. John, Sr."}, "John,|||Smith|Rev. Sr."},
      {{.value = "/Smith/ John Jr.", .nsfx = "Jr."}, "John|||Smith|Jr."},
      {{.value = "/Smith/ John jr", .nsfx = "Jr."}, "John|||Smith|Jr."},
      {{.value = "/Smith/ Dr. John", .nsfx = "PhD"}, "John|||Smith|Dr. PhD"},
      {{.value = "/Smith/ John V.", .titl = "Sir"}, "John|V.||Smith|Sir"},
      {{.value = "/William/ I", .titl = "(the Lion)"}, "|||William|I"},
      {{.value = "/Tudor/ Henry VIII"}, "Henry|||Tudor|VIII"},
      {{.value = "/Zhou/ Xi"}, "Xi|||Zhou|"},
      {{.value = "/Lee/ Ann", .titl = "Lady"}, "Ann|||Lee|Lady"},
      {{.value = "/Lee/", .titl = "Lady"}, "|||Lee|Lady"},
      {{.value = "// Fred"}, "Fred||||"},
  };
  expectNames(cases, std::size(cases));
}

// GIVN and SURN fill what the value leaves out; SPFX goes before the surname; NPFX
// is the title when the name has no other, and leaves the given names then.
TEST(ImportName, Subtags) {
  const NameCase cases[] = {
      {{.value = "//", .givn = "Anna Maria", .surn = "Vogel"}, "Anna|Maria||Vogel|"},
      {{.value = "", .givn = "Jean, Paul, Marie, Joseph", .surn = "Garcia, Lopez"},
       "Jean|Paul|Marie Joseph|Garcia Lopez|"},
      {{.value = "Ann /Lee/", .givn = "Anne", .surn = "Leigh"}, "Ann|||Lee|"},
      {{.value = "/Lee/", .givn = "Ann"}, "Ann|||Lee|"},
      {{.value = "Ann //", .surn = "Lee"}, "Ann|||Lee|"},
      {{.value = "Piet /Paulson/", .spfx = "van"}, "Piet|||van Paulson|"},
      {{.value = "Piet /van Paulson/", .spfx = "van"}, "Piet|||van Paulson|"},
      {{.value = "Piet /Van Paulson/", .spfx = "van"}, "Piet|||Van Paulson|"},
      {{.value = "Juan /Cruz/", .spfx = "de, la"}, "Juan|||de la Cruz|"},
      {{.value = "Juan", .surn = "Cruz", .spfx = "de la"}, "Juan|||de la Cruz|"},
      {{.value = "Juan //", .spfx = "de"}, "Juan|||de|"},
      {{.value = "Lt. Cmdr. Ann /Lee/", .npfx = "Lt., Cmdr."}, "Ann|||Lee|Lt. Cmdr."},
      {{.value = "Dr. Ann /Lee/", .nsfx = "Jr.", .npfx = "Dr."}, "Dr.|Ann||Lee|Jr."},
      {{.value = "Ann /Lee/", .npfx = "Dr.", .titl = "Lady"}, "Ann|||Lee|Dr."},
      {{.value = "Dr. /Lee/ Ann", .npfx = "Dr."}, "Ann|||Lee|Dr."},
      {{.value = "Doctor Ann /Lee/", .npfx = "Dr."}, "Doctor|Ann||Lee|Dr."},
  };
  expectNames(cases, std::size(cases));
}

TEST(ImportName, TitleWords) {
  for (const char* word : {"Jr.", "jr", "Sr.,", "III", "XIV", "Capt.", "Dr", "Rev.", "SIR", "Ph.D.",
                           "Esq.", "Gen.", "Lady", "Bt"}) {
    EXPECT_TRUE(gedimport::looksLikeTitle(word)) << word;
  }
  for (const char* word : {"John", "Gen", "Jun", "Don", "Earl", "V.", "iii", "Xi", "Li", "",
                           "Mary-Jr", "Captain Jack"}) {
    EXPECT_FALSE(gedimport::looksLikeTitle(word)) << word;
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
