// GEDCOM 7.0 and 7.1 files: shared notes (SNOTE records and pointers, NOTE and SNOTE
// alike), @VOID@ pointers that link nothing and are not dangling, the at-sign escape
// of GEDCOM 7 against GEDCOM 5's, and RESN, EXID, SCHMA, extension records and
// extension structures (whose standard-looking substructures are theirs, not the
// individual's) read or passed over.
#include <gtest/gtest.h>

#include <string>

#include "import_convert.h"

namespace {

using importtest::bytesOf;
using importtest::convert;
using namespace importtest::offsets;

std::string familyFile(const std::string& version) {
  return "0 HEAD\n1 GEDC\n2 VERS " + version +
         "\n1 SCHMA\n2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID\n"
         "2 TAG _DATE https://gedcom.io/terms/v7/DATE\n"
         "0 @I1@ INDI\n1 RESN LOCKED\n1 NAME Ann /Lee/\n2 _DATE 1990\n1 SEX F\n"
         "1 EXID 123\n2 TYPE http://example.com/ids\n1 _SKYPEID ann.lee\n"
         "1 _MILT\n2 DATE 1917\n2 PLAC Flanders\n2 NOTE served in the war\n"
         "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Leeds\n2 _WITNESS @I2@\n"
         "1 SNOTE @N1@\n1 NOTE @@me and a@@b\n2 CONT @@second\n1 SNOTE @VOID@\n1 NOTE @N2@\n"
         "1 FAMC @VOID@\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 FAMS @F1@\n1 FAMC @F9@\n1 _ASSO @I99@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @VOID@\n1 MARR\n2 DATE 2010\n"
         "0 @N1@ SNOTE Shared text\n1 CONT second line\n1 MIME text/plain\n1 LANG en\n"
         "1 TRAN Texte partag\xC3\xA9\n2 LANG fr\n1 DTITL A title\n"
         "0 @N2@ SNOTE Other\n"
         "0 @P1@ _LOC\n1 NAME Byzantium\n2 DATE 324\n"
         "0 TRLR\n";
}

struct VersionCase {
  const char* version;
  const char* escaped;  // the inline note's two lines as read
};

TEST(ImportGedcom7, SharedNotesVoidPointersEscapesAndExtensions) {
  const VersionCase cases[] = {
      {"7.0", "@me and a@@b\n  @second"},
      {"7.1", "@me and a@@b\n  @second"},
      {"5.5.1", "@me and a@b\n  @second"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.version);
    importtest::Converted converted = convert(familyFile(c.version));
    ASSERT_EQ(converted.refusal, "");
    const importtest::DatabaseView& db = converted.db;
    EXPECT_EQ(converted.counts.individuals, 2u);
    EXPECT_EQ(converted.counts.families, 1u);
    EXPECT_EQ(converted.counts.malformedLines, 0u);
    EXPECT_EQ(converted.counts.danglingReferences, 1u);   // I2's FAMC @F9@, nothing else
    EXPECT_EQ(converted.counts.withheldIndividuals, 0u);  // LOCKED withholds nothing
    EXPECT_EQ(db.name(1), "Ann|||Lee|");
    EXPECT_EQ(db.birthDate(1), bytesOf(paf::packDate(1900, 1, 1)));
    EXPECT_EQ(db.birthPlace(1), "Leeds|||");
    EXPECT_EQ(db.deathDate(1), std::string(4, '\0'));
    EXPECT_EQ(db.notes(1),
              std::string("\n  Shared text\n  second line\n  ") + c.escaped + "\n  Other\n  ");
    EXPECT_EQ(db.field(1, kParentsMarriage), 0);
    EXPECT_EQ(db.field(1, kFirstMarriage), 1);
    EXPECT_EQ(db.field(2, kFirstMarriage), 1);
    EXPECT_EQ(db.marriageField(1, kHusband), 2);
    EXPECT_EQ(db.marriageField(1, kWife), 1);
    EXPECT_EQ(db.marriage(1).substr(6, 4), bytesOf(paf::packDate(2010)));
  }
}

}  // namespace
