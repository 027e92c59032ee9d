// The notes of the people on a chart, in two steps with the text work file
// "notes.$$$" between them: while the chart is assembled, writePersonNotes appends
// each person's block (raw database text); after the chart has been written,
// writeNotesPages copies the file into the page as numbered pages of notes (long lines
// in pieces of 254 characters, columns in a UTF-8 database), escaped and converted,
// with a form feed after each page.
// The work file is made at the first chart and held open to its removal; a chart's
// notes stay in memory up to 1 MB (beyond that all of them go into the file) and go
// into the file otherwise only when a fatal error leaves it behind.
// The file's state belongs to the run (NotesWorkFile, in its context).
//   startNotesWorkFile -> writePersonNotes per person drawn in full
//   -> finishNotesWorkFile -> (the chart is written) -> writeNotesPages(context, page)
//   -> ... -> removeNotesWorkFile at the end of the run; writeOutNotesWorkFile on
//   the fatal path
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "family/family_reader.h"
#include "platform/files/files.h"

namespace chart {

constexpr const char* kNotesWorkFile = "notes.$$$";

struct RunContext;

// "notes.$$$" held open for reading and writing from the first chart on, or, where
// it can only be written, made anew for every chart and written as the notes come.
struct NotesWorkFile {
  platform::OutFile file;
  bool held = false;
  // While the file is held: the chart's notes after the part in the file, and whether
  // a part is there (then all of them go there).
  std::string heldNotes;
  bool inFile = false;
  std::string block;  // the block of the person being drawn
};

// The chart's notes emptied, "notes.$$$" made at the first chart (and when it cannot
// be held open); ends the run with "Unable to open temporary note file. Aborting\n"
// when it cannot be made.
void startNotesWorkFile(NotesWorkFile& work);
// The chart's notes complete; a failed write of the file ends the run.
void finishNotesWorkFile(NotesWorkFile& work);
// Closes and deletes "notes.$$$".
void removeNotesWorkFile(NotesWorkFile& work);
// Writes the chart's notes held in memory into the held file, so that it holds what
// writing every block straight to it would have left; the fatal path calls it.
void writeOutNotesWorkFile(NotesWorkFile& work);

// With -N, the RIN of the person whose notes first printed each note record (0 for
// none yet), so that a note record is printed for one person only: where the chain of
// another runs into it, his notes end with a line that names that person. The notes
// pages then grow with the database however many people share a chain.
struct NoteOwners {
  std::vector<uint32_t> rinOf;  // index note record number
};

// Appends the person's heading and note lines to the chart's notes, or nothing for a
// record that holds no individual or has no notes.
void writePersonNotes(RunContext& context, int16_t positionIndex, uint32_t rin);
// The block of a person (see writePersonNotes) onto the end of out.
void composePersonNotes(family::FamilyReader& reader, int16_t positionIndex, uint32_t rin,
                        std::string& out, NoteOwners* owners = nullptr);
// The same block written into an open file.
void writePersonNotes(family::FamilyReader& reader, int16_t positionIndex, uint32_t rin,
                      platform::OutFile& notesFile);
// Appends the text of a chain of note records as a person's block holds it after his
// heading: raw database text in which every line break is a line end and the indent
// of two blanks, the chain ending where a record number comes round again. The notes
// of pedsite's person pages come from it (the second form from the open PAF database).
void appendNoteText(family::FamilyReader& reader, std::string& out, uint32_t firstNote);
void appendNoteText(std::string& out, uint16_t firstNote);
// Appends text as it is to the chart's notes: the form writePersonNotes composes.
void appendChartNotes(NotesWorkFile& work, std::string_view text);
// The notes pages of the current chart, when notes are switched on.
void writeNotesPages(RunContext& context, platform::OutFile& page);

}  // namespace chart
