// What the fuzz targets share: the input cut into parts at a separator, a private
// scratch folder per process that is the current directory while a target runs, and
// the checks that every run leaves no open file behind.
//   ScratchFolder& s = scratchFolder(); s.clear(); writePart(name, part) ...
//   std::vector<std::string> parts = splitInput(data, size, count);
//   int before = openDescriptorCount(); ... expectSameDescriptors(before);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "paf/paf_writer.h"

namespace fuzzsupport {

// Parts of an input are separated by this text; a missing part is empty.
constexpr const char* kPartSeparator = "%%%%";
constexpr const char* kPafFileNames[5] = {"name2.dat", "indiv2.dat", "marr2.dat", "notes2.dat",
                                          "namadd2.dat"};

// The input cut at the separators into exactly count parts; the last part keeps any
// separators that follow.
std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t count);
// The parts joined again with the separator (for building seeds).
std::string joinParts(const std::vector<std::string>& parts);

// A folder of this process, created on first use and removed at exit: work/ is the
// current directory of the targets, tmp/ a temporary directory for the sort.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& work() const { return work_; }
  const std::string& tmp() const { return tmp_; }
  // Empties work/ and tmp/ (the folders stay) and makes work/ the current directory.
  void clear();
  // Names of the entries of a folder, sorted.
  static std::vector<std::string> entries(const std::string& folder);
  // Makes the folder the current directory.
  static void enter(const std::string& folder);

 private:
  std::string base_, work_, tmp_;
};
ScratchFolder& scratchFolder();

// Writes a file of the current directory; aborts when that fails.
void writePart(const std::string& name, const std::string& content);
// Reads a whole file; empty when it cannot be read.
std::string readWhole(const std::string& name);
// The five PAF files of the writer as one fuzz input (seed building).
std::string pafParts(const paf::PafWriter& writer);

// Open descriptors of this process.
int openDescriptorCount();
// A finding: prints what was wrong and aborts, so the fuzzer keeps the input.
[[noreturn]] void finding(const std::string& what);
void expectSameDescriptors(int before);

}  // namespace fuzzsupport

namespace fuzzsupport {

// Writes the first five parts as the PAF files of the current directory, then opens
// them as a run does and sets rin_max.
void openPafParts(const std::vector<std::string>& parts);

}  // namespace fuzzsupport
