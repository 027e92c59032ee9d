// The structures that records of every kind hold, read from a record's lines into
// the model: notes (written in place, or pointers to note records), citations of
// sources, multimedia references, facts (events and attributes with their date,
// place, age, cause, address, notes, citations and media) and names. Pointers are
// kept as symbols (xref_table.h) until the file has been read.
//   if (readShared(context, line, notes, citations, media)) continue;
//   Fact fact = readFact(context, line);
//   PersonName name = readName(context, line);
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "import/input/record_tree.h"
#include "model/family_model.h"
#include "model/records_context.h"

namespace model {

// The format of a media reference that is still a pointer to a media record, its
// xref in the file field, until the pointers are resolved (told by its address).
inline constexpr char kMediaPointerMark[] = "@media record@";

// A NOTE or SNOTE: a note written in place joins the model's notes.
void readNote(RecordsContext& context, const gedimport::GedcomNode& line, List<Index>& notes);
// A SOUR under a record or a structure.
void readCitation(RecordsContext& context, const gedimport::GedcomNode& line,
                  List<Citation>& citations);
// An OBJE: a pointer to a media record, or its files written in place.
void readMedia(RecordsContext& context, const gedimport::GedcomNode& line, List<MediaRef>& media);
// The files of an OBJE written in place or of a media record.
void readMediaFiles(RecordsContext& context, const gedimport::GedcomNode& object,
                    List<MediaRef>& media);
// Reads a NOTE, SNOTE, SOUR or OBJE line into its list; false for any other line.
bool readShared(RecordsContext& context, const gedimport::GedcomNode& line, List<Index>& notes,
                List<Citation>& citations, List<MediaRef>& media);

// Gives back the room the record's or fact's lists of notes, citations and media do
// not use (each is filled once, and most hold one entry or none).
template <class Holder>
void shrinkShared(Holder& holder) {
  holder.notes.shrink_to_fit();
  if constexpr (requires { holder.citations; }) holder.citations.shrink_to_fit();
  holder.media.shrink_to_fit();
}

// Reads the line into the text field the table names for its tag (joined with its
// CONT and CONC lines); false when the table has no entry for the tag.
template <class Record, size_t N>
bool readTextField(RecordsContext& context, const gedimport::GedcomNode& line,
                   const std::pair<std::string_view, Text Record::*> (&fields)[N], Record& record) {
  for (const auto& [tag, field] : fields) {
    if (line.tag() == tag) {
      record.*field = context.joined(line);
      return true;
    }
  }
  return false;
}

// True when a custom tag's line carries a value (other than a pointer), a date or a
// place.
bool carriesFact(const gedimport::GedcomNode& line);
// A fact: a standard one (its label in English) or a custom one (labelled by its
// tag). A death, burial or cremation whose date is only the word DEAD or DECEASED
// has none.
Fact readFact(RecordsContext& context, const gedimport::GedcomNode& line);

// A NAME with its parts, notes, citations and other writings (GEDCOM 7's TRAN with
// its LANG, GEDCOM 5.5.1's ROMN and FONE with their TYPE as the language).
PersonName readName(RecordsContext& context, const gedimport::GedcomNode& line);

// A name's given names and surname written as a NAME writes them ("Ann /Lee/", "/Lee/").
std::string slashedWriting(std::string_view given, std::string_view surname);
// The NAME's value as the file writes it (decoded, no blanks at either end): its
// written text where it keeps one, else its given names and surname in slashes.
std::string writtenName(const PersonName& name);

}  // namespace model
