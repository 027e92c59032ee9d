// What the reading of a file's records into the model shares: the model, the
// importer's decoder of the file's set, the table of cross-references, the media
// and repository records met so far, and the warnings. Values are decoded from the
// file's bytes by that decoder, a value and its CONT and CONC lines joined before it
// is decoded (so that a letter cut between two lines stays whole), and kept in the
// model's store; places and short dates, which files repeat, are kept once each.
//   RecordsContext context(model, decoder);  context.value(node); context.joined(node);
//   context.place(node); context.date(node); context.pointer(node, kind); context.warn(text)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/charsets/text_decoders.h"
#include "import/input/record_tree.h"
#include "model/family_model.h"
#include "model/xref_table.h"

namespace model {

// Dates of at most so many bytes are read once and shared by all their uses.
constexpr size_t kLongestSharedDate = 8;

// Warnings kept in the model, word for word; the rest are only counted.
constexpr size_t kKeptWarnings = 100;

class RecordsContext {
 public:
  RecordsContext(FamilyModel& model, const gedimport::TextDecoder& decoder)
      : model(model), texts(*model.texts), decoder_(decoder) {}

  // The value decoded, without blanks at either end.
  std::string text(const gedimport::GedcomNode& node);
  // The value with its CONT (a new line) and CONC (run on) lines, decoded, without
  // blanks and line ends at either end of the whole.
  std::string joinedText(const gedimport::GedcomNode& node);
  // The same for the note of that index, kept in the store; the blanks and line ends
  // left out at either end, when there are any, go to the model's noteEnds.
  Text joinedNote(const gedimport::GedcomNode& node, Index note);
  // The same, kept in the store.
  Text value(const gedimport::GedcomNode& node);
  Text joined(const gedimport::GedcomNode& node);
  // A PLAC's value in full, kept once for all its uses.
  Text place(const gedimport::GedcomNode& node);
  // A DATE line read (its GEDCOM 7 PHRASE with it); each short date read once.
  FactDate date(const gedimport::GedcomNode& node);
  // The decoded xref of a record's line ("@I1@"), kept.
  Text xref(const gedimport::GedcomNode& node);
  // A pointer's symbol among the records of the kind, with kPointer; kNone for @VOID@
  // or a value that is no pointer.
  Index pointer(const gedimport::GedcomNode& node, Target kind);
  void warn(std::string text);
  // Ends the warnings with the count of those not kept.
  void finishWarnings();

  FamilyModel& model;
  TextStore& texts;
  XrefTable xrefs;
  std::vector<List<MediaRef>> mediaRecords;  // by their order in the file
  std::vector<Text> repositoryNames;         // of the repository records
  // A source's repository named by a pointer: its name is filled in at the end.
  struct RepositoryPointer {
    Index source;
    uint32_t slot;  // in the source's repositories
    Index pointer;
  };
  std::vector<RepositoryPointer> repositoryPointers;

 private:
  // The value with its CONT and CONC lines, decoded, as they are.
  std::string untrimmedText(const gedimport::GedcomNode& node);

  const gedimport::TextDecoder& decoder_;
  std::unordered_map<std::string_view, Text> places_;
  std::unordered_map<std::string_view, FactDate> dates_;
  uint64_t warnings_ = 0;
};

}  // namespace model
