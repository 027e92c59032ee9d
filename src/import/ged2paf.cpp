// The ged2paf run: arguments, the folder claimed (its lock, a replacement an earlier
// run left unfinished, a database already there), the input's first bytes, the
// survey of the file and its conversion in two passes, writing the new files under
// temporary names, swapping them in, and the summary. With -u or -c the characters
// written as "?" are also shown in context.
#include "import/ged2paf.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "import/gedcom_import.h"
#include "import/import_summary.h"
#include "import/input/byte_source.h"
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

// Malformed lines reported one by one; the rest are only counted.
constexpr size_t kReportedMalformedLines = kKeptMalformedLines;

struct Arguments {
  bool force = false;
  bool utf8 = false;                   // -u: a database of UTF-8 texts
  std::optional<std::string> charset;  // -c: the set the file is read in, else as it says
  std::string xrefMap;                 // -x: where the RIN-to-xref map goes; empty for none
  std::string input;
  std::string folder = ".";
};

std::optional<Arguments> readArguments(const std::vector<std::string>& args) {
  Arguments arguments;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-f") {
      arguments.force = true;
    } else if (arg == "-u") {
      arguments.utf8 = true;
    } else if (arg == "-c" && i + 1 < args.size()) {
      arguments.charset = args[++i];
    } else if (arg == "-x" && i + 1 < args.size()) {
      arguments.xrefMap = args[++i];
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return std::nullopt;
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty() || names.size() > 2) return std::nullopt;
  arguments.input = names[0];
  if (names.size() == 2) arguments.folder = names[1];
  return arguments;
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

bool prepareFolder(const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (fs::exists(folder, ec)) {
    std::fprintf(stderr, "ged2paf: %s is not a folder\n", folder.c_str());
    return false;
  }
  if (!fs::create_directories(folder, ec)) {
    std::fprintf(stderr, "ged2paf: cannot create the folder %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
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
    std::fprintf(stderr, "ged2paf: %s line %llu: %s; line skipped%s\n", input.c_str(),
                 static_cast<unsigned long long>(line.lineNumber), line.reason,
                 linesUnderText(line.linesUnder, "it").c_str());
    toldUnder += line.linesUnder;
  }
  if (malformed.count > kReportedMalformedLines) {
    std::fprintf(stderr, "ged2paf: %s: %llu more malformed lines skipped%s\n", input.c_str(),
                 static_cast<unsigned long long>(malformed.count - kReportedMalformedLines),
                 linesUnderText(malformed.linesUnder - toldUnder, "them").c_str());
  }
}

int refuse(const std::string& input, const std::string& reason) {
  std::fprintf(stderr, "ged2paf: %s is refused: %s; nothing was written\n", input.c_str(),
               reason.c_str());
  return 1;
}

// Only regular files: a link planted at a temporary name stays as it was.
void removeTemporaries(const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    platform::removeRegularFile(paf::temporaryDatabaseName(folder, kind));
  }
}

// Locks the folder, finishes a replacement of the database that an earlier run left
// unfinished, and checks for a database already there; false, with the message
// given, when the run cannot go on.
bool claimFolder(const Arguments& arguments) {
  const char* folder = arguments.folder.c_str();
  if (platform::lockFolder(arguments.folder) == platform::FolderLock::kHeldByAnother) {
    std::fprintf(stderr, "ged2paf: another run is using the folder %s\n", folder);
    return false;
  }
  std::string problem;
  switch (paf::finishDatabaseSwap(arguments.folder, problem)) {
    case paf::SwapRecovery::kNoSwap: break;
    case paf::SwapRecovery::kFinished:
      std::fprintf(stderr,
                   "ged2paf: %s: finished the replacement of the database that an earlier run "
                   "left unfinished\n",
                   folder);
      break;
    case paf::SwapRecovery::kCannotFinish:
      std::fprintf(stderr,
                   "ged2paf: %s: the database is half replaced and the replacement cannot be "
                   "finished: %s\n",
                   folder, problem.c_str());
      return false;
  }
  std::string existing = existingDatabaseFile(arguments.folder);
  if (!existing.empty() && !arguments.force) {
    std::fprintf(stderr, "ged2paf: %s already holds a PAF database (%s); give -f to overwrite it\n",
                 folder, existing.c_str());
    return false;
  }
  return true;
}

// Writes the five files under temporary names, synced, then swaps them in (the new
// files are removed if the run is interrupted before the swap).
bool writeDatabase(const paf::PafWriter& writer, const std::string& folder) {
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
      std::fprintf(stderr, "ged2paf: cannot write the database into %s\n", folder.c_str());
    } else {
      std::fprintf(stderr, "ged2paf: cannot write the database into %s: %s: %s\n", folder.c_str(),
                   failure.path.c_str(), openFailureText(failure.error));
    }
    return false;
  }
  platform::DeferredInterrupts deferred;  // from here on the swap's journal keeps the files
  for (platform::InterruptRemoval& removal : removals) removal.release();
  std::string problem;
  switch (paf::replaceDatabase(folder, problem)) {
    case paf::SwapResult::kReplaced: return true;
    case paf::SwapResult::kKeptOld:
      std::fprintf(stderr,
                   "ged2paf: cannot replace the database in %s: %s; the folder is left as it "
                   "was\n",
                   folder.c_str(), problem.c_str());
      return false;
    case paf::SwapResult::kLeftToFinish:
      std::fprintf(stderr,
                   "ged2paf: cannot finish replacing the database in %s: %s; the next ged2paf "
                   "or pedchart run there finishes it\n",
                   folder.c_str(), problem.c_str());
      return false;
  }
  return false;
}

// What the input became.
struct Conversion {
  paf::PafWriter writer;
  GedcomImport result;
};

// Reads the input in its two passes into the conversion; 0, or the exit status after
// the message that says why not. The character set's warning and the malformed
// lines are told first, as for any file that was read.
int convertInput(const std::string& input, const ImportRequest& request, Conversion& conversion) {
  InputOpening opening = openInput(input);
  if (!opening.refusal.empty()) return refuse(input, opening.refusal);
  if (opening.source == nullptr) {
    std::fprintf(stderr, "ged2paf: cannot read %s: %s\n", input.c_str(),
                 opening.cannotRead.c_str());
    return 1;
  }
  GedcomImport& result = conversion.result;
  result = importGedcom(*opening.source, conversion.writer, request);
  if (!result.readFailure.empty()) {
    if (opening.package) return refuse(input, result.readFailure);
    std::fprintf(stderr, "ged2paf: cannot read %s: %s\n", input.c_str(),
                 result.readFailure.c_str());
    return 1;
  }
  if (!result.warning.empty()) {
    std::fprintf(stderr, "ged2paf: %s: %s\n", input.c_str(), result.warning.c_str());
  }
  reportMalformedLines(input, result.malformed);
  if (!result.refusal.empty()) return refuse(input, result.refusal);
  return 0;
}

// The folder lock is held until the run ends.
struct FolderUnlock {
  ~FolderUnlock() { platform::unlockFolder(); }
};

}  // namespace

int runGed2paf(const std::vector<std::string>& args) {
  std::optional<Arguments> arguments = readArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: ged2paf [-f] [-u] [-c CHARSET] [-x XREFS] INPUT [FOLDER]\n");
    return 1;
  }
  std::optional<NamedCharset> charset;
  if (arguments->charset && !(charset = namedCharset(*arguments->charset))) {
    std::fprintf(stderr,
                 "ged2paf: unknown character set '%s' for -c: this system's iconv does not know "
                 "it (iconv -l lists the names it knows; ANSEL is read by ged2paf itself)\n",
                 arguments->charset->c_str());
    return 1;
  }
  const std::string& input = arguments->input;
  const std::string& folder = arguments->folder;
  FolderUnlock unlock;
  // A folder that is there is claimed before anything else; one still to be made, once made.
  std::error_code ec;
  bool claimed = fs::is_directory(folder, ec);
  if (claimed && !claimFolder(*arguments)) return 1;
  Conversion conversion;
  if (arguments->utf8) conversion.writer.setTextForm(paf::TextForm::kUtf8);
  ImportRequest request{.xrefs = !arguments->xrefMap.empty(),
                        .charset = charset ? &*charset : nullptr};
  if (int status = convertInput(input, request, conversion); status != 0) return status;
  const ImportCounts& counts = conversion.result.counts;
  const paf::PafWriter& writer = conversion.writer;
  reportDates(stderr, input, counts);
  reportReplacements(stderr, input, conversion.result.charsetShown, counts);
  if (!prepareFolder(folder) || (!claimed && !claimFolder(*arguments)) ||
      !writeDatabase(writer, folder)) {
    return 1;
  }
  if (!arguments->xrefMap.empty() && !writeXrefMap(arguments->xrefMap, conversion.result.xrefs)) {
    std::fprintf(stderr,
                 "ged2paf: the database was written into %s, but the xref map %s cannot be "
                 "written: %s\n",
                 folder.c_str(), arguments->xrefMap.c_str(), openFailureText(errno));
    return 1;
  }
  printSummary(stdout, input, conversion.result.charsetShown, folder, counts);
  return 0;
}

}  // namespace gedimport
