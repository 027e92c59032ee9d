// Reading pedsite's command line, its help and its version (see site_options.h).
#include "site/site_options.h"

#include <cstdio>
#include <optional>

#include "command/option_reader.h"
#include "import/charsets/charset.h"
#include "site/people/person_lookup.h"

namespace site {
namespace {

enum Option {
  kPerson,
  kSpouse,
  kAncestorsOnly,
  kTitle,
  kLivingYears,
  kShowLiving,
  kNoNotes,
  kRins,
  kPrefix,
  kFrames,
  kForce,
  kCharset,
  kList,
  kHelp,
  kVersion
};

// Long options only: pedsite has no short ones.
constexpr command::OptionName kOptions[] = {
    {"person", 0, true, kPerson},
    {"spouse", 0, true, kSpouse},
    {"ancestors-only", 0, false, kAncestorsOnly},
    {"title", 0, true, kTitle},
    {"living-years", 0, true, kLivingYears},
    {"show-living", 0, false, kShowLiving},
    {"no-notes", 0, false, kNoNotes},
    {"rins", 0, false, kRins},
    {"prefix", 0, true, kPrefix},
    {"frames", 0, true, kFrames},
    {"force", 0, false, kForce},
    {"charset", 0, true, kCharset},
    {"list", 0, false, kList},
    {"help", 0, false, kHelp},
    {"version", 0, false, kVersion},
};

std::optional<int> livingYearsOf(const std::string& text) {
  if (text.empty() || text.size() > 5 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int years = std::stoi(text);
  if (years < 1 || years > kMaxLivingYears) return std::nullopt;
  return years;
}

// What is wrong with a page-name prefix, or empty.
std::string prefixProblem(const std::string& prefix) {
  const char* allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-";
  if (prefix.empty() || prefix.size() > kMaxPrefix || prefix[0] == '.' ||
      prefix.find_first_not_of(allowed) != std::string::npos) {
    return "invalid --prefix '" + prefix +
           "': give 1 to 67 letters, digits, '-', '_' or '.', not beginning with '.'";
  }
  return "";
}

class CommandReader {
 public:
  ParsedCommand read(const std::vector<std::string>& args) {
    command::OptionReader reader(kOptions, args);
    while (std::optional<command::GivenOption> given = reader.next()) {
      if (!apply(static_cast<Option>(given->id), given->value)) return command_;
      if (command_.kind == CommandKind::kHelp || command_.kind == CommandKind::kVersion) {
        return command_;
      }
    }
    if (!reader.error().empty()) return usageError(reader.error());
    if (takeOperands(reader.operands())) checkCombination();
    return command_;
  }

 private:
  ParsedCommand usageError(const std::string& error) {
    command_.kind = CommandKind::kUsageError;
    command_.error = error;
    return command_;
  }

  bool fails(const std::string& error) {
    usageError(error);
    return false;
  }

  bool apply(Option option, const std::string& value) {
    SiteOptions& o = command_.options;
    switch (option) {
      case kPerson:
        if (value.empty()) return fails("--person needs a RIN, an xref such as @I57@ or a name");
        if (!personQueryProblem(value).empty()) return fails(personQueryProblem(value));
        o.person = value;
        break;
      case kSpouse:
        if (value.empty()) return fails("--spouse needs a RIN, an xref, a name or 'none'");
        if (value != "none" && !personQueryProblem(value, "--spouse").empty()) {
          return fails(personQueryProblem(value, "--spouse"));
        }
        o.spouse = value;
        break;
      case kAncestorsOnly: o.ancestorsOnly = true; break;
      case kTitle:
        if (value.empty()) return fails("--title needs a text");
        o.title = value;
        break;
      case kLivingYears: {
        std::optional<int> years = livingYearsOf(value);
        if (!years) {
          return fails("invalid --living-years '" + value + "': give a number of years from 1 to " +
                       std::to_string(kMaxLivingYears) + " (or --show-living)");
        }
        o.livingYears = *years;
        livingYearsGiven_ = true;
        break;
      }
      case kShowLiving: showLiving_ = true; break;
      case kNoNotes: o.notes = false; break;
      case kRins: o.rins = true; break;
      case kPrefix:
        if (!prefixProblem(value).empty()) return fails(prefixProblem(value));
        o.prefix = value;
        break;
      case kFrames:
        if (value.empty()) return fails("--frames needs a folder");
        o.frames = value;
        break;
      case kForce: o.force = true; break;
      case kCharset:
        if (!gedimport::namedCharset(value)) {
          return fails("unknown character set '" + value +
                       "' for --charset: this system's iconv does not know it (iconv -l lists "
                       "the names it knows; ANSEL is read by ged2paf itself)");
        }
        o.charset = value;
        break;
      case kList: list_ = true; break;
      case kHelp: command_.kind = CommandKind::kHelp; break;
      case kVersion: command_.kind = CommandKind::kVersion; break;
    }
    if (option != kList && option != kHelp && option != kVersion && option != kLivingYears &&
        option != kCharset && siteOption_.empty()) {
      siteOption_ = std::string("--") + optionNameOf(option);
    }
    return true;
  }

  static const char* optionNameOf(Option option) {
    for (const command::OptionName& entry : kOptions) {
      if (entry.id == option) return entry.longName;
    }
    return "";
  }

  bool takeOperands(const std::vector<std::string>& operands) {
    SiteOptions& o = command_.options;
    if (list_) {
      command_.kind = CommandKind::kList;
      if (operands.empty()) return fails("--list needs INPUT");
      if (!checkNotEmpty(operands)) return false;
      o.input = operands[0];
      o.listWords.assign(operands.begin() + 1, operands.end());
      return true;
    }
    if (operands.empty()) return fails("missing INPUT and OUTDIR");
    if (operands.size() == 1) return fails("missing OUTDIR after '" + operands[0] + "'");
    if (operands.size() > 2) return fails("extra operand '" + operands[2] + "'");
    if (!checkNotEmpty(operands)) return false;
    o.input = operands[0];
    o.outdir = operands[1];
    return true;
  }

  // An empty operand names nothing; false, with the usage error, for the first one.
  bool checkNotEmpty(const std::vector<std::string>& operands) {
    for (size_t i = 0; i < operands.size(); ++i) {
      if (!operands[i].empty()) continue;
      if (i == 0)
        return fails("INPUT is empty: name a GEDCOM file or a folder holding a PAF database");
      if (!list_) return fails("OUTDIR is empty: name the folder to make the site in");
      return fails("a WORD is empty: give words of a name, or none to list everyone");
    }
    return true;
  }

  void checkCombination() {
    if (list_ && !siteOption_.empty()) {
      usageError(siteOption_ + " does not go with --list");
    } else if (showLiving_ && livingYearsGiven_) {
      usageError("--show-living and --living-years exclude each other");
    } else if (showLiving_) {
      command_.options.livingYears = 0;
    }
  }

  ParsedCommand command_;
  bool list_ = false;
  bool showLiving_ = false;
  bool livingYearsGiven_ = false;
  std::string siteOption_;  // the first option given that only a site build takes
};

}  // namespace

ParsedCommand parseCommand(const std::vector<std::string>& args) {
  return CommandReader().read(args);
}

void printHelp() {
  std::fputs(
      "Usage: pedsite [OPTION]... INPUT OUTDIR\n"
      "  or:  pedsite --list INPUT [WORD]...\n"
      "Publish a family tree as a web site: linked HTML pedigree charts on which everyone\n"
      "stands, from one person's ancestry on, a page part for every person with his\n"
      "parents, marriages, children, brothers and sisters and notes, and an index of all.\n"
      "INPUT is a GEDCOM file (.ged, .gdz) or a folder holding a PAF 2.x database, which\n"
      "is only read. OUTDIR is made anew and receives the pages and nothing else.\n"
      "\n"
      "  --person WHO        the person of the first chart: a RIN, a GEDCOM xref such as\n"
      "                      @I57@, or words of a name, all of which must match (case and\n"
      "                      accents ignored); default: the first individual\n"
      "  --spouse WHO        the spouse shown with him on the first chart, named as by\n"
      "                      --person, or 'none'; default: his first spouse\n"
      "  --ancestors-only    only the charts of his ancestry, with their index of names\n"
      "                      (no person pages)\n"
      "  --title TEXT        the site's name, on every page (default: the name of INPUT\n"
      "                      without its extension)\n"
      "  --living-years N    privacy: anyone who may be living (no death recorded, and\n"
      "                      born within the last N years, or a descendant was, or\n"
      "                      nothing is dated) is shown as \"Living\", without dates,\n"
      "                      places or notes (default 100)\n"
      "  --show-living       publish everyone in full, the living included\n"
      "  --no-notes          leave the notes out (the charts' notes pages and the person\n"
      "                      pages' notes)\n"
      "  --rins              follow every name on the charts by its RIN\n"
      "  --prefix TEXT       begin every page name with TEXT (default: ped)\n"
      "  --frames DIR        take the four frame files (ped_hdr.txt, ped_tail.txt,\n"
      "                      ndx_hdr.txt, ndx_tail.txt) from DIR, with the files they\n"
      "                      link to; default: the installed ones\n"
      "  --force             replace OUTDIR when it holds an earlier site\n"
      "  --charset NAME      read a GEDCOM file in the character set NAME (any name\n"
      "                      iconv knows, or ANSEL), whatever the file declares\n"
      "  --list              print RIN, xref, ID, name, birth and death of everyone in\n"
      "                      INPUT, or of those whose name matches the WORDs, marking\n"
      "                      the living (--living-years sets the span; --charset\n"
      "                      goes with it too)\n"
      "      --help          display this help and exit\n"
      "      --version       output version information and exit\n"
      "\n"
      "Exit status: 0 on success, 1 on bad usage or bad input.\n"
      "Full documentation: man pedsite\n",
      stdout);
}

void printVersion() {
  command::printVersion("pedsite");
}

void printUsageError(const std::string& error) {
  std::fprintf(stderr, "pedsite: %s\nTry 'pedsite --help' for more information.\n", error.c_str());
}

}  // namespace site
