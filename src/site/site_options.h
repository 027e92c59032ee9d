// pedsite's command line, GNU style (command/option_reader.h, which ged2paf reads
// its own with): long options before, between or after the operands, a value joined
// ("--person=@I7@") or in the next argument, "--" ending the options. "--help" and
// "--version" answer on standard output; a usage error is one line "pedsite: what is
// wrong" and "Try 'pedsite --help' for more information." on the error stream, and
// status 1.
//   ParsedCommand command = parseCommand(args); if (command.kind == ...) ...
#pragma once

#include <string>
#include <vector>

namespace site {

// Most years --living-years takes (the value pedchart -P takes is 16-bit signed).
constexpr int kMaxLivingYears = 32767;
constexpr int kDefaultLivingYears = 100;
// Longest page-name prefix (pedchart -f).
constexpr size_t kMaxPrefix = 67;
// The --spouse value that shows no spouse.
constexpr const char* kNoSpouse = "none";

struct SiteOptions {
  std::string input;
  std::string outdir;                     // the site; empty with --list
  std::vector<std::string> listWords;     // --list: the words after INPUT
  std::string person;                     // --person; empty for the first individual
  std::string spouse;                     // --spouse; empty for his first spouse
  bool ancestorsOnly = false;             // the charts of his ancestry alone
  std::string title;                      // --title; empty: the input's name
  int livingYears = kDefaultLivingYears;  // 0 with --show-living
  bool notes = true;
  bool rins = false;
  std::string prefix = "ped";
  std::string frames;  // empty: the installed ones
  bool force = false;
  std::string charset;  // --charset: the GEDCOM file's character set; empty: as it says
};

enum class CommandKind { kSite, kList, kHelp, kVersion, kUsageError };

struct ParsedCommand {
  CommandKind kind = CommandKind::kSite;
  SiteOptions options;
  std::string error;  // kUsageError: what is wrong
};

ParsedCommand parseCommand(const std::vector<std::string>& args);

void printHelp();
void printVersion();
// The two lines of a usage error on the error stream.
void printUsageError(const std::string& error);

}  // namespace site
