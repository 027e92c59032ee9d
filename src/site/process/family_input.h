// INPUT, the family tree to publish: a GEDCOM file (any regular file, a GEDZIP
// package among them) or a folder holding the five files of a PAF 2.x database. A
// PAF folder is never written: its files are read where they are, and the charts
// reach them through symbolic links, to where they lead, in the folder they are
// drawn in. INPUT is named by its path: anything else (a pipe, a device, a stream of
// pedsite's own such as /dev/stdin) is refused at once, since the file is read more
// than once.
//   FamilyInput input = classifyInput(name);  inputFiles(input);  linkPafFiles(input, folder)
#pragma once

#include <string>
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

void linkPafFiles(const FamilyInput& input, const std::string& folder);

}  // namespace site
