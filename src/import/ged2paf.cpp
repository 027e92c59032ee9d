// The ged2paf run: arguments, the folder claimed (its lock, a replacement an earlier
// run left unfinished, a database already there), reading and converting the file,
// writing the new files under temporary names, swapping them in, and the summary.
#include "import/ged2paf.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "import/charset.h"
#include "import/gedcom_lines.h"
#include "import/gedzip.h"
#include "import/import_summary.h"
#include "import/record_builder.h"
#include "import/xref_map.h"
#include "paf/database_swap.h"
#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/interrupts.h"
#include "platform/safe_open.h"

namespace gedimport {
namespace {

namespace fs = std::filesystem;

// Malformed lines reported one by one; the rest are only counted.
constexpr size_t kReportedMalformedLines = kKeptMalformedLines;

struct Arguments {
  bool force = false;
  std::string xrefMap;  // -x: where the RIN-to-xref map goes; empty for none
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

// Reads a regular file whole (anything else is refused, so a FIFO cannot block).
bool readWholeFile(const std::string& name, std::string& bytes) {
  platform::File file;
  if (!file.open(name, "rb")) return false;
  struct stat status {};
  if (fstat(fileno(file.stream()), &status) == 0 && status.st_size > 0) {
    bytes.reserve(static_cast<size_t>(status.st_size));  // held once, never grown
  }
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.stream())) > 0) bytes.append(buffer, got);
  bool failed = std::ferror(file.stream()) != 0;
  int error = errno;
  file.close();
  errno = error;
  return !failed;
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

void reportMalformedLines(const std::string& input, const GedcomFile& file) {
  for (size_t i = 0; i < file.malformed().size() && i < kReportedMalformedLines; ++i) {
    std::fprintf(stderr, "ged2paf: %s line %d: %s; line skipped\n", input.c_str(),
                 file.malformed()[i].lineNumber, file.malformed()[i].reason);
  }
  if (file.malformedCount() > kReportedMalformedLines) {
    std::fprintf(stderr, "ged2paf: %s: %zu more malformed lines skipped\n", input.c_str(),
                 file.malformedCount() - kReportedMalformedLines);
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
  try {
    written = writer.write(folder, paf::kNewFileSuffix, true);
  } catch (const platform::FatalExit&) {
    written = false;
  } catch (const std::bad_alloc&) {
    removeTemporaries(folder);
    throw;
  }
  if (!written) {
    removeTemporaries(folder);
    std::fprintf(stderr, "ged2paf: cannot write the database into %s\n", folder.c_str());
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

// The folder lock is held until the run ends.
struct FolderUnlock {
  ~FolderUnlock() { platform::unlockFolder(); }
};

}  // namespace

int runGed2paf(const std::vector<std::string>& args) {
  std::optional<Arguments> arguments = readArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: ged2paf [-f] [-x XREFS] INPUT [FOLDER]\n");
    return 1;
  }
  const std::string& input = arguments->input;
  const std::string& folder = arguments->folder;
  FolderUnlock unlock;
  // A folder that is there is claimed before anything else; one still to be made, once made.
  std::error_code ec;
  bool claimed = fs::is_directory(folder, ec);
  if (claimed && !claimFolder(*arguments)) return 1;
  std::string bytes;
  if (!readWholeFile(input, bytes)) {
    std::fprintf(stderr, "ged2paf: cannot read %s: %s\n", input.c_str(), openFailureText(errno));
    return 1;
  }
  if (isZipArchive(bytes)) {
    std::string problem = unpackGedzip(bytes);
    if (!problem.empty()) return refuse(input, problem);
  }
  DecodedText decoded = decodeFile(std::move(bytes));
  if (!decoded.refusal.empty()) return refuse(input, decoded.refusal);
  if (!decoded.warning.empty()) {
    std::fprintf(stderr, "ged2paf: %s: %s\n", input.c_str(), decoded.warning.c_str());
  }
  paf::PafWriter writer;
  ImportCounts counts;
  std::string xrefs;  // the RIN-to-xref map's text, when one is asked for
  {                   // the text and its tree are given back before the files are written
    GedcomFile file(std::move(decoded.text), decoded.form);
    reportMalformedLines(input, file);
    std::string refusal = buildDatabase(file, writer, counts);
    if (!refusal.empty()) return refuse(input, refusal);
    if (!arguments->xrefMap.empty()) xrefs = xrefMapText(file);
  }
  reportDates(stderr, input, counts);
  if (!prepareFolder(folder) || (!claimed && !claimFolder(*arguments)) ||
      !writeDatabase(writer, folder)) {
    return 1;
  }
  if (!arguments->xrefMap.empty() && !writeXrefMap(arguments->xrefMap, xrefs)) {
    std::fprintf(stderr,
                 "ged2paf: the database was written into %s, but the xref map %s cannot be "
                 "written: %s\n",
                 folder.c_str(), arguments->xrefMap.c_str(), openFailureText(errno));
    return 1;
  }
  printSummary(stdout, input, charsetName(decoded.charset), folder, counts);
  return 0;
}

}  // namespace gedimport
