// Reading pedsite's command line, its help and its version (see site_options.h).
#include "site/site_options.h"

#include <cstdio>
#include <optional>

#include "import/charsets/charset.h"
#include "site/people/person_lookup.h"

#ifndef PEDCHART_VERSION
#define PEDCHART_VERSION "unknown"
#endif

namespace site {
namespace {

enum class Option {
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

struct OptionName {
  const char* name;
  Option option;
  bool takesValue;
};

constexpr OptionName kOptions[] = {
    {"person", Option::kPerson, true},
    {"spouse", Option::kSpouse, true},
    {"ancestors-only", Option::kAncestorsOnly, false},
    {"title", Option::kTitle, true},
    {"living-years", Option::kLivingYears, true},
    {"show-living", Option::kShowLiving, false},
    {"no-notes", Option::kNoNotes, false},
    {"rins", Option::kRins, false},
    {"prefix", Option::kPrefix, true},
    {"frames", Option::kFrames, true},
    {"force", Option::kForce, false},
    {"charset", Option::kCharset, true},
    {"list", Option::kList, false},
    {"help", Option::kHelp, false},
    {"version", Option::kVersion, false},
};

const OptionName* optionNamed(const std::string& name) {
  for (const OptionName& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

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
    std::vector<std::string> operands;
    bool optionsOver = false;
    for (size_t i = 0; i < args.size() && command_.error.empty(); ++i) {
      const std::string& arg = args[i];
      if (optionsOver || arg == "-" || arg.empty() || arg[0] != '-') {
        operands.push_back(arg);
      } else if (arg == "--") {
        optionsOver = true;
      } else if (arg.compare(0, 2, "--") != 0) {
        return usageError("invalid option -- '" + arg.substr(1, 1) + "'");
      } else if (!readLongOption(args, i)) {
        break;
      } else if (command_.kind == CommandKind::kHelp || command_.kind == CommandKind::kVersion) {
        return command_;
      }
    }
    if (command_.error.empty() && takeOperands(operands)) checkCombination();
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

  // Reads the option at args[i] (and its value, which may be args[i + 1]).
  bool readLongOption(const std::vector<std::string>& args, size_t& i) {
    std::string text = args[i].substr(2);
    size_t equals = text.find('=');
    std::string name = text.substr(0, equals);
    const OptionName* option = optionNamed(name);
    if (option == nullptr) return fails("unrecognized option '--" + name + "'");
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (!option->takesValue) {
        return fails("option '--" + name + "' doesn't allow an argument");
      }
      value = text.substr(equals + 1);
    } else if (option->takesValue) {
      if (i + 1 >= args.size()) {
        return fails("option '--" + name + "' requires an argument");
      }
      value = args[++i];
    }
    return apply(option->option, value.value_or(""));
  }

  bool apply(Option option, const std::string& value) {
    SiteOptions& o = command_.options;
    switch (option) {
      case Option::kPerson:
        if (value.empty()) return fails("--person needs a RIN, an xref such as @I57@ or a name");
        if (!personQueryProblem(value).empty()) return fails(personQueryProblem(value));
        o.person = value;
        break;
      case Option::kSpouse:
        if (value.empty()) return fails("--spouse needs a RIN, an xref, a name or 'none'");
        if (value != "none" && !personQueryProblem(value, "--spouse").empty()) {
          return fails(personQueryProblem(value, "--spouse"));
        }
        o.spouse = value;
        break;
      case Option::kAncestorsOnly: o.ancestorsOnly = true; break;
      case Option::kTitle:
        if (value.empty()) return fails("--title needs a text");
        o.title = value;
        break;
      case Option::kLivingYears: {
        std::optional<int> years = livingYearsOf(value);
        if (!years) {
          return fails("invalid --living-years '" + value + "': give a number of years from 1 to " +
                       std::to_string(kMaxLivingYears) + " (or --show-living)");
        }
        o.livingYears = *years;
        livingYearsGiven_ = true;
        break;
      }
      case Option::kShowLiving: showLiving_ = true; break;
      case Option::kNoNotes: o.notes = false; break;
      case Option::kRins: o.rins = true; break;
      case Option::kPrefix:
        if (!prefixProblem(value).empty()) return fails(prefixProblem(value));
        o.prefix = value;
        break;
      case Option::kFrames:
        if (value.empty()) return fails("--frames needs a folder");
        o.frames = value;
        break;
      case Option::kForce: o.force = true; break;
      case Option::kCharset:
        if (!gedimport::namedCharset(value)) {
          return fails("unknown character set '" + value +
                       "' for --charset: this system's iconv does not know it (iconv -l lists "
                       "the names it knows; ANSEL is read by ged2paf itself)");
        }
        o.charset = value;
        break;
      case Option::kList: list_ = true; break;
      case Option::kHelp: command_.kind = CommandKind::kHelp; break;
      case Option::kVersion: command_.kind = CommandKind::kVersion; break;
    }
    if (option != Option::kList && option != Option::kHelp && option != Option::kVersion &&
        option != Option::kLivingYears && option != Option::kCharset && siteOption_.empty()) {
      siteOption_ = std::string("--") + optionNameOf(option);
    }
    return true;
  }

  static const char* optionNameOf(Option option) {
    for (const OptionName& entry : kOptions) {
      if (entry.option == option) return entry.name;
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
  std::printf("pedsite (pedchart) %s\n", PEDCHART_VERSION);
}

void printUsageError(const std::string& error) {
  std::fprintf(stderr, "pedsite: %s\nTry 'pedsite --help' for more information.\n", error.c_str());
}

}  // namespace site
