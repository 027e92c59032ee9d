// INPUT, the family tree to publish: a GEDCOM file (any regular file; ".gdz" and the
// rest are ged2paf's to read) or a folder holding the five files of a PAF 2.x
// database. A GEDCOM file is converted with ged2paf into a scratch folder, as a
// database of UTF-8 texts (ged2paf -u), in the character set named (-c) if one is,
// with the map of RINs to xrefs (-x); a PAF folder is never written: its files are
// read where they are, and pedchart reaches them through symbolic links, to where
// they lead, in the folder it runs in. INPUT is named by its path: anything else (a
// pipe, a device, a stream of pedsite's own such as /dev/stdin) is refused at once,
// since ged2paf reads the file in a process of its own, more than once.
//   FamilyInput input = classifyInput(name);  inputFiles(input)
//   convertGedcom(input, conversion, folder, map, showSummary) or linkPafFiles(input, folder)
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace site {

enum class InputKind { kGedcom, kPafFolder };

struct FamilyInput {
  InputKind kind = InputKind::kGedcom;
  std::string shown;  // as the user named it
  std::string path;   // absolute
};

// A failure with a message when the input is missing, or a folder without a PAF
// database, or neither a regular file nor a folder, or reached through /proc.
FamilyInput classifyInput(const std::string& name);

// What the run reads of the input, as named: INPUT, and a PAF folder's five files.
std::vector<std::string> inputFiles(const FamilyInput& input);

// How a GEDCOM file is converted: the ged2paf to run, the character set to read
// the file in (--charset; empty: as the file says), and variables of its environment.
struct Conversion {
  std::string ged2paf;
  std::string charset;
  std::vector<std::pair<std::string, std::string>> setEnv;
};

// Runs ged2paf; with showSummary its counts are shown under a line of pedsite's,
// else its standard output is dropped. Its messages go to the error stream (its
// suggestion to name the character set names --charset), and a failed conversion is
// a failure.
void convertGedcom(const FamilyInput& input, const Conversion& conversion,
                   const std::string& folder, const std::string& xrefMap, bool showSummary);
void linkPafFiles(const FamilyInput& input, const std::string& folder);

}  // namespace site
