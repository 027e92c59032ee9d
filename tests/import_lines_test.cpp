// GEDCOM lines into the tree of nodes: malformed lines listed by number (the first
// hundred kept, all counted), the tree of levels, tags upper-cased, line ends of
// every kind, the escapes of at signs in GEDCOM 5 and GEDCOM 7 files, pointers, and
// the node size that keeps the tree small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/gedcom_lines.h"
#include "import_nodes.h"

namespace {

using gedimport::GedcomFile;
using gedimport::GedcomNode;
using importtest::listOf;

TEST(ImportLines, MalformedLinesAreListedWithTheirNumbers) {
  GedcomFile file(
      "0 HEAD\n1 CHAR ASCII\nx NAME Bad\n\n0 @I1@ INDI\n1 BIRT\n3 DATE 1850\n1\n"
      "1 NA-ME Bad\n1 @X INDI\n   1 name Good /Name/\r\n2 GIVN Good\r1 SEX M\n" +
      std::string("1 ") + std::string(256, 'T') + "\n0 TRLR");
  ASSERT_EQ(file.malformedCount(), 6u);
  const std::vector<int> numbers = {3, 7, 8, 9, 10, 14};
  const std::vector<std::string> reasons = {"no level number",        "level jumps too deep",
                                            "no tag after the level", "bad character in the tag",
                                            "bad cross-reference",    "tag too long"};
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(file.malformed()[i].lineNumber, numbers[i]);
    EXPECT_EQ(file.malformed()[i].reason, reasons[i]);
  }
  std::vector<const GedcomNode*> records = listOf(file.records());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2]->tag(), "TRLR");
  EXPECT_EQ(records[2]->lineNumber(), 15);
  const GedcomNode& person = *records[1];
  EXPECT_EQ(person.xref(), "@I1@");
  std::vector<const GedcomNode*> lines = listOf(person.children());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]->tag(), "NAME");
  EXPECT_EQ(lines[1]->value(), "Good /Name/");
  EXPECT_EQ(lines[1]->child("GIVN")->value(), "Good");
  EXPECT_EQ(lines[1]->child("SURN"), nullptr);
  EXPECT_EQ(lines[2]->lineNumber(), 13);
  EXPECT_EQ(person.child("BIRT")->children().begin() != person.child("BIRT")->children().end(),
            false);

  GedcomFile orphan("1 NAME Orphan\n");
  EXPECT_EQ(orphan.malformedCount(), 1u);
  EXPECT_STREQ(orphan.malformed()[0].reason, "no record of level 0 before it");
  EXPECT_TRUE(listOf(orphan.records()).empty());
  EXPECT_TRUE(listOf(GedcomFile("").records()).empty());
}

TEST(ImportLines, OnlyTheFirstMalformedLinesAreKept) {
  std::string text = "0 HEAD\n";
  for (int i = 0; i < 250; ++i) text += "bad\n";
  GedcomFile file(text);
  EXPECT_EQ(file.malformedCount(), 250u);
  ASSERT_EQ(file.malformed().size(), gedimport::kKeptMalformedLines);
  EXPECT_EQ(file.malformed().back().lineNumber, 101);
}

struct EscapeCase {
  const char* label;
  const char* version;  // GEDC.VERS of the header; empty for none
  const char* value;
  const char* read;
  bool pointer;
};

TEST(ImportLines, AtSignsAreUnescapedByTheFileVersion) {
  const EscapeCase cases[] = {
      {"5.5.1: every doubled at sign", "5.5.1", "mail a@@b.org or @@home", "mail a@b.org or @home",
       false},
      {"5.5.1: a single at sign stays", "5.5.1", "a@b.org", "a@b.org", false},
      {"no version reads as 5.5.1", "", "x@@y", "x@y", false},
      {"7.0: only the leading one", "7.0", "@@me and a@@b", "@me and a@@b", false},
      {"7.0: inside a value, as written", "7.0", "a@@b", "a@@b", false},
      {"7.1 like 7.0", "7.1", "@@x", "@x", false},
      {"a pointer", "7.0", "@I1@", "@I1@", true},
      {"an escaped pointer is text (7)", "7.0", "@@I1@", "@I1@", false},
      {"an escaped pointer is text (5)", "5.5.1", "@@I1@", "@I1@", false},
      {"a calendar escape is no pointer", "5.5.1", "@#DJULIAN@", "@#DJULIAN@", false},
      {"VOID", "7.0", "@VOID@", "@VOID@", true},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string head = "0 HEAD\n";
    if (*c.version != '\0') head += "1 GEDC\n2 VERS " + std::string(c.version) + "\n";
    GedcomFile file(head + "0 @N1@ NOTE " + c.value + "\n1 CONT " + c.value + "\n");
    std::vector<const GedcomNode*> records = listOf(file.records());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(file.isVersion7(), std::string(c.version).substr(0, 1) == "7");
    for (const GedcomNode* node : {records[1], records[1]->child("CONT")}) {
      EXPECT_EQ(node->value(), c.read);
      EXPECT_EQ(node->isPointer(), c.pointer);
    }
    EXPECT_EQ(records[1]->isVoidPointer(), std::string(c.value) == "@VOID@");
  }
}

TEST(ImportLines, TagsAndLineEnds) {
  GedcomFile file("0 head\r\n1 _myTag  two  blanks \r0 @F1@ fam\n1 chil @I1@\n\n\n0 TRLR\r\n");
  std::vector<const GedcomNode*> records = listOf(file.records());
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]->tag(), "HEAD");
  const GedcomNode* custom = records[0]->child("_MYTAG");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->value(), " two  blanks ");  // only the one blank after the tag goes
  EXPECT_EQ(gedimport::trimmed(custom->value()), "two  blanks");
  EXPECT_EQ(records[1]->tag(), "FAM");
  EXPECT_TRUE(records[1]->child("CHIL")->isPointer());
  EXPECT_EQ(records[2]->lineNumber(), 7);
  EXPECT_EQ(file.malformedCount(), 0u);
  EXPECT_EQ(sizeof(GedcomNode), 24u);
}

}  // namespace
