// The ged2paf program: "ged2paf [-f] [-u] [-c CHARSET] [-x XREFS] INPUT [FOLDER]"
// (GNU style, with long forms, --help and --version) converts a GEDCOM file or a
// GEDZIP package into a PAF 2.x database in FOLDER (default: the current folder).
// An existing database is kept unless -f is given. One run at a time works
// in a folder (its lock). The files are written under temporary names and swapped in
// all or nothing through a journal (paf/database_swap.h), so that a failure, or even
// a kill, never leaves a half-written or half-replaced database.
//   return runGed2paf(args);  // status 0, or 1 with a message on standard error
#pragma once

#include <string>
#include <vector>

namespace gedimport {

// The arguments without the program name.
int runGed2paf(const std::vector<std::string>& args);

}  // namespace gedimport
