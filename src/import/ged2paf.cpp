// The ged2paf run: arguments, the checks before any work, reading and converting the
// file, writing under temporary names, renaming, and the summary.
#include "import/ged2paf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "import/charset.h"
#include "import/gedcom_lines.h"
#include "import/import_summary.h"
#include "import/record_builder.h"
#include "import/xref_map.h"
#include "paf/paf_file.h"
#include "paf/paf_writer.h"
#include "platform/fatal.h"

namespace gedimport {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".ged2paf-tmp";
// Malformed lines reported one by one; the rest are only counted.
constexpr size_t kReportedMalformedLines = 100;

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

std::string databasePath(const std::string& folder, int kind, const char* suffix = "") {
  return folder + "/" + paf::pafFileOfKind(kind)->fileName + suffix;
}

// The name of a database file already in the folder, or empty.
std::string existingDatabaseFile(const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    std::error_code ec;
    if (fs::exists(databasePath(folder, kind), ec)) return paf::pafFileOfKind(kind)->fileName;
  }
  return "";
}

bool readWholeFile(const std::string& name, std::string& bytes) {
  std::FILE* stream = std::fopen(name.c_str(), "rb");
  if (stream == nullptr) return false;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
  bool failed = std::ferror(stream) != 0;
  int error = errno;
  std::fclose(stream);
  errno = error;
  return !failed;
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
  for (size_t i = 0; i < file.malformed.size() && i < kReportedMalformedLines; ++i) {
    std::fprintf(stderr, "ged2paf: %s line %d: %s; line skipped\n", input.c_str(),
                 file.malformed[i].lineNumber, file.malformed[i].reason.c_str());
  }
  if (file.malformed.size() > kReportedMalformedLines) {
    std::fprintf(stderr, "ged2paf: %s: %zu more malformed lines skipped\n", input.c_str(),
                 file.malformed.size() - kReportedMalformedLines);
  }
}

void removeTemporaries(const std::string& folder) {
  for (int kind = 0; kind < paf::kPafFileCount; ++kind) {
    std::error_code ec;
    fs::remove(databasePath(folder, kind, kTemporarySuffix), ec);
  }
}

// Writes the five files under temporary names, then gives them their own names.
bool writeDatabase(const paf::PafWriter& writer, const std::string& folder) {
  bool written = false;
  try {
    written = writer.write(folder, kTemporarySuffix);
  } catch (const platform::FatalExit&) {
    written = false;
  }
  for (int kind = 0; written && kind < paf::kPafFileCount; ++kind) {
    std::error_code ec;
    fs::rename(databasePath(folder, kind, kTemporarySuffix), databasePath(folder, kind), ec);
    written = !ec;
  }
  if (!written) {
    removeTemporaries(folder);
    std::fprintf(stderr, "ged2paf: cannot write the database into %s\n", folder.c_str());
  }
  return written;
}

}  // namespace

int runGed2paf(const std::vector<std::string>& args) {
  std::optional<Arguments> arguments = readArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: ged2paf [-f] [-x XREFS] INPUT.ged [FOLDER]\n");
    return 1;
  }
  const std::string& input = arguments->input;
  const std::string& folder = arguments->folder;
  std::string existing = existingDatabaseFile(folder);
  if (!existing.empty() && !arguments->force) {
    std::fprintf(stderr, "ged2paf: %s already holds a PAF database (%s); give -f to overwrite it\n",
                 folder.c_str(), existing.c_str());
    return 1;
  }
  std::string bytes;
  if (!readWholeFile(input, bytes)) {
    std::fprintf(stderr, "ged2paf: cannot read %s: %s\n", input.c_str(), std::strerror(errno));
    return 1;
  }
  Charset charset = detectCharset(bytes);
  GedcomFile file = parseGedcom(decodeText(bytes, charset));
  reportMalformedLines(input, file);
  paf::PafWriter writer;
  ImportCounts counts;
  std::string refusal = buildDatabase(file, writer, counts);
  if (!refusal.empty()) {
    std::fprintf(stderr, "ged2paf: %s is refused: %s; nothing was written\n", input.c_str(),
                 refusal.c_str());
    return 1;
  }
  reportDates(stderr, input, counts);
  if (!prepareFolder(folder) || !writeDatabase(writer, folder)) return 1;
  if (!arguments->xrefMap.empty() && !writeXrefMap(arguments->xrefMap, file)) {
    std::fprintf(stderr, "ged2paf: cannot write the xref map %s: %s\n", arguments->xrefMap.c_str(),
                 std::strerror(errno));
    return 1;
  }
  printSummary(stdout, input, charsetName(charset), folder, counts);
  return 0;
}

}  // namespace gedimport
