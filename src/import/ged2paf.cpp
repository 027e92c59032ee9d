// The ged2paf run: its command line (command/option_reader.h), the folder claimed
// (its lock, a replacement an earlier run left unfinished, a database already there),
// the input's first bytes, the survey of the file and its conversion in two passes,
// writing the new files under temporary names, swapping them in, and the summary.
// With -u or -c the characters written as "?" are also shown in context. Every way
// the run ends early goes through command::fail, which only runGed2paf catches.
#include "import/ged2paf.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "command/failure.h"
#include "command/option_reader.h"
#include "import/gedcom_import.h"
#include "import/import_summary.h"
#include "import/input/byte_source.h"
#include "import/survey/parts_policy.h"
#include "import/xref_map.h"
#include "paf/database_swap.h"
#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "platform/ending/fatal.h"
#include "platform/ending/interrupts.h"
#include "platform/files/files.h"
#include "platform/files/folder_lock.h"
#include "platform/files/safe_open.h"

namespace gedimport {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "ged2paf";
constexpr const char* kUsage = "usage: ged2paf [-f] [-u] [-c CHARSET] [-x XREFS] INPUT [FOLDER]\n";

// Malformed lines reported one by one; the rest are only counted.
constexpr size_t kReportedMalformedLines = kKeptMalformedLines;

enum Option { kForce, kUtf8, kCharset, kXrefs, kHelp, kVersion };

constexpr command::OptionName kOptions[] = {
    {"force", 'f', false, kForce}, {"utf8", 'u', false, kUtf8}, {"charset", 'c', true, kCharset},
    {"xrefs", 'x', true, kXrefs},  {"help", 0, false, kHelp},   {"version", 0, false, kVersion},
};

enum class Request { kConvert, kHelp, kVersion };

struct Arguments {
  Request request = Request::kConvert;
  bool force = false;
  bool utf8 = false;                   // -u: a database of UTF-8 texts
  std::optional<std::string> charset;  // -c: the set the file is read in, else as it says
  std::string xrefMap;                 // -x: where the RIN-to-xref map goes; empty for none
  std::string input;
  std::string folder = ".";
};

// A usage error: what is wrong, when there is more to say than the usage line.
[[noreturn]] void usageError(const std::string& error) {
  if (!error.empty()) command::report(kProgram, "%s", error.c_str());
  std::fputs(kUsage, stderr);
  throw command::Failure();
}

Arguments readArguments(const std::vector<std::string>& args) {
  Arguments arguments;
  command::OptionReader reader(kOptions, args);
  while (std::optional<command::GivenOption> given = reader.next()) {
    switch (given->id) {
      case kForce: arguments.force = true; break;
      case kUtf8: arguments.utf8 = true; break;
      case kCharset: arguments.charset = given->value; break;
      case kXrefs: arguments.xrefMap = given->value; break;
      case kHelp: arguments.request = Request::kHelp; return arguments;
      case kVersion: arguments.request = Request::kVersion; return arguments;
    }
  }
  if (!reader.error().empty()) usageError(reader.error());
  const std::vector<std::string>& names = reader.operands();
  if (names.empty()) usageError("");
  if (names.size() > 2) usageError("extra operand '" + names[2] + "'");
  arguments.input = names[0];
  if (names.size() == 2) arguments.folder = names[1];
  return arguments;
}

void printHelp() {
  std::fputs(
      "Usage: ged2paf [OPTION]... INPUT [FOLDER]\n"
      "Convert a GEDCOM file (5.5, 5.5.1, 7.0 or 7.1) or a GEDZIP package into the five\n"
      "files of a PAF 2.x database in FOLDER (default: the current folder), made when it\n"
      "is missing. The database is replaced all or nothing.\n"
      "\n"
      "  -f, --force              overwrite a PAF database that FOLDER already holds\n"
      "  -u, --utf8               write a database of UTF-8 texts, which keeps every letter\n"
      "  -c, --charset CHARSET    read INPUT in the character set CHARSET (any name iconv\n"
      "                           knows, or ANSEL), whatever the file declares\n"
      "  -x, --xrefs XREFS        also write the map of RINs to GEDCOM xrefs into XREFS\n"
      "      --help               display this help and exit\n"
      "      --version            output version information and exit\n"
      "\n"
      "Exit status: 0 on success, 1 on bad usage or bad input.\n"
      "Full documentation: man ged2paf\n",
      stdout);
}

std::string databasePath(const std::string& folder, int kind) {
  return folder + "/" + paf::pafFileOfKind(kind)->fileName;
}

// The name of a database file already in the folder, or empty.
std::string existingDatabaseFile(const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    std::error_code ec;
    if (fs::exists(databasePath(folder, kind), ec)) return paf::pafFileOfKind(kind)->fileName;
  }
  return "";
}

const char* openFailureText(int error) {
  return error == platform::kNotARegularFile ? "not a regular file" : std::strerror(error);
}

void prepareFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  if (fs::exists(folder, ec)) command::fail(kProgram, "%s is not a folder", folder.c_str());
  if (!fs::create_directories(folder, ec)) {
    command::fail(kProgram, "cannot create the folder %s: %s", folder.c_str(),
                  ec.message().c_str());
  }
}

// "", " with the line under it" or " with the 3 lines under it".
std::string linesUnderText(uint64_t lines, const char* whose) {
  if (lines == 0) return "";
  if (lines == 1) return std::string(" with the line under ") + whose;
  return " with the " + std::to_string(lines) + " lines under " + whose;
}

void reportMalformedLines(const std::string& input, const MalformedLines& malformed) {
  uint64_t toldUnder = 0;
  for (size_t i = 0; i < malformed.first.size() && i < kReportedMalformedLines; ++i) {
    const MalformedLine& line = malformed.first[i];
    command::report(kProgram, "%s line %llu: %s; line skipped%s", input.c_str(),
                    static_cast<unsigned long long>(line.lineNumber), line.reason,
                    linesUnderText(line.linesUnder, "it").c_str());
    toldUnder += line.linesUnder;
  }
  if (malformed.count > kReportedMalformedLines) {
    command::report(kProgram, "%s: %llu more malformed lines skipped%s", input.c_str(),
                    static_cast<unsigned long long>(malformed.count - kReportedMalformedLines),
                    linesUnderText(malformed.linesUnder - toldUnder, "them").c_str());
  }
}

// A file refused for what a PAF database cannot hold is one pedsite still publishes,
// reading it itself: the message says so.
[[noreturn]] void refuse(const std::string& input, const std::string& reason,
                         bool beyondDatabase = false) {
  if (beyondDatabase) {
    command::fail(kProgram,
                  "%s is refused: %s; nothing was written; pedsite publishes such a file as "
                  "a web site (pedsite FILE OUTDIR)",
                  input.c_str(), reason.c_str());
  }
  command::fail(kProgram, "%s is refused: %s; nothing was written", input.c_str(), reason.c_str());
}

// Only regular files: a link planted at a temporary name stays as it was.
void removeTemporaries(const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    platform::removeRegularFile(paf::temporaryDatabaseName(folder, kind));
  }
}

// Locks the folder, finishes a replacement of the database that an earlier run left
// unfinished, and checks for a database already there; a failure when the run
// cannot go on.
void claimFolder(const Arguments& arguments) {
  const char* folder = arguments.folder.c_str();
  if (platform::lockFolder(arguments.folder) == platform::FolderLock::kHeldByAnother) {
    command::fail(kProgram, "another run is using the folder %s", folder);
  }
  std::string problem;
  switch (paf::finishDatabaseSwap(arguments.folder, problem)) {
    case paf::SwapRecovery::kNoSwap: break;
    case paf::SwapRecovery::kFinished:
      command::report(kProgram,
                      "%s: finished the replacement of the database that an earlier run left "
                      "unfinished",
                      folder);
      break;
    case paf::SwapRecovery::kCannotFinish:
      command::fail(kProgram,
                    "%s: the database is half replaced and the replacement cannot be finished: %s",
                    folder, problem.c_str());
  }
  std::string existing = existingDatabaseFile(arguments.folder);
  if (!existing.empty() && !arguments.force) {
    command::fail(kProgram, "%s already holds a PAF database (%s); give -f to overwrite it", folder,
                  existing.c_str());
  }
}

// Writes the five files under temporary names, synced, then swaps them in (the new
// files are removed if the run is interrupted before the swap).
void writeDatabase(const paf::PafWriter& writer, const std::string& folder) {
  platform::InterruptRemoval removals[paf::kPafFileCount];
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    removals[kind].hold(paf::temporaryDatabaseName(folder, kind).c_str());
  }
  bool written = false;
  paf::PafWriter::WriteFailure failure;
  try {
    written = writer.write(folder, paf::kNewFileSuffix, true, &failure);
  } catch (const platform::FatalExit&) {
    written = false;
  } catch (const std::bad_alloc&) {
    removeTemporaries(folder);
    throw;
  }
  if (!written) {
    removeTemporaries(folder);
    if (failure.path.empty()) {
      command::fail(kProgram, "cannot write the database into %s", folder.c_str());
    }
    command::fail(kProgram, "cannot write the database into %s: %s: %s", folder.c_str(),
                  failure.path.c_str(), openFailureText(failure.error));
  }
  platform::DeferredInterrupts deferred;  // from here on the swap's journal keeps the files
  for (platform::InterruptRemoval& removal : removals) removal.release();
  std::string problem;
  switch (paf::replaceDatabase(folder, problem)) {
    case paf::SwapResult::kReplaced: return;
    case paf::SwapResult::kKeptOld:
      command::fail(kProgram, "cannot replace the database in %s: %s; the folder is left as it was",
                    folder.c_str(), problem.c_str());
    case paf::SwapResult::kLeftToFinish:
      command::fail(kProgram,
                    "cannot finish replacing the database in %s: %s; the next ged2paf or "
                    "pedchart run there finishes it",
                    folder.c_str(), problem.c_str());
  }
}

// What the input became.
struct Conversion {
  paf::PafWriter writer;
  GedcomImport result;
};

// Reads the input in its two passes into the conversion, or fails with the message
// that says why not. The character set's warning and the malformed lines are told
// first, as for any file that was read.
void convertInput(const std::string& input, const ImportRequest& request, Conversion& conversion) {
  InputOpening opening = openInput(input);
  if (!opening.refusal.empty()) refuse(input, opening.refusal);
  if (opening.source == nullptr) {
    command::fail(kProgram, "cannot read %s: %s", input.c_str(), opening.cannotRead.c_str());
  }
  GedcomImport& result = conversion.result;
  result = importGedcom(*opening.source, conversion.writer, request);
  if (!result.readFailure.empty()) {
    if (opening.package) refuse(input, result.readFailure);
    command::fail(kProgram, "cannot read %s: %s", input.c_str(), result.readFailure.c_str());
  }
  if (!result.warning.empty()) {
    command::report(kProgram, "%s: %s", input.c_str(), result.warning.c_str());
  }
  reportMalformedLines(input, result.malformed);
  if (!result.refusal.empty()) refuse(input, result.refusal, result.beyondDatabase);
}

// The folder lock is held until the run ends.
struct FolderUnlock {
  ~FolderUnlock() { platform::unlockFolder(); }
};

void convert(const Arguments& arguments) {
  std::optional<NamedCharset> charset;
  if (arguments.charset && !(charset = namedCharset(*arguments.charset))) {
    command::fail(kProgram,
                  "unknown character set '%s' for -c: this system's iconv does not know it "
                  "(iconv -l lists the names it knows; ANSEL is read by ged2paf itself)",
                  arguments.charset->c_str());
  }
  unsigned threads = 0;
  if (const char* value = std::getenv(kThreadsVariable); value != nullptr && *value != '\0') {
    std::optional<unsigned> setting = threadsSetting(value);
    if (!setting) {
      command::fail(kProgram,
                    "%s must be a whole number of threads from 1 to 1024 (1 reads in one "
                    "reading), not '%s'",
                    kThreadsVariable, value);
    }
    threads = *setting;
  }
  const std::string& input = arguments.input;
  const std::string& folder = arguments.folder;
  FolderUnlock unlock;
  // A folder that is there is claimed before anything else; one still to be made, once made.
  std::error_code ec;
  bool claimed = fs::is_directory(folder, ec);
  if (claimed) claimFolder(arguments);
  Conversion conversion;
  if (arguments.utf8) conversion.writer.setTextForm(paf::TextForm::kUtf8);
  ImportRequest request{.xrefs = !arguments.xrefMap.empty(),
                        .charset = charset ? &*charset : nullptr};
  request.parts.threads = threads;
  convertInput(input, request, conversion);
  const ImportCounts& counts = conversion.result.counts;
  reportDates(stderr, input, counts);
  reportReplacements(stderr, input, conversion.result.charsetShown, counts);
  prepareFolder(folder);
  if (!claimed) claimFolder(arguments);
  writeDatabase(conversion.writer, folder);
  if (!arguments.xrefMap.empty() && !writeXrefMap(arguments.xrefMap, conversion.result.xrefs)) {
    command::fail(kProgram,
                  "the database was written into %s, but the xref map %s cannot be written: %s",
                  folder.c_str(), arguments.xrefMap.c_str(), openFailureText(errno));
  }
  printSummary(stdout, input, conversion.result.charsetShown, folder, counts);
}

}  // namespace

int runGed2paf(const std::vector<std::string>& args) {
  try {
    Arguments arguments = readArguments(args);
    switch (arguments.request) {
      case Request::kHelp: printHelp(); break;
      case Request::kVersion: command::printVersion(kProgram); break;
      case Request::kConvert: convert(arguments); break;
    }
  } catch (const command::Failure&) {
    return command::kFailureStatus;
  }
  return 0;
}

}  // namespace gedimport
