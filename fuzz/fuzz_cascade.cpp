// Fuzz target: whole runs on databases that are well-formed but shaped at will. The
// input is read as small numbers: how many individuals and marriages there are, each
// individual's sex, parents' marriage (any marriage, so cycles and collapsed
// pedigrees come easily) and notes, each marriage's husband and wife, and the
// options (a whole-family run among them); a last number makes it a UTF-8 database
// (the mark set, names in many scripts, combining marks, wide letters and bytes that
// are no UTF-8). Such a database is never damaged, so every run must end with status
// 0 (or 255 with numbers that may meet a page already written: a first chart number
// not below the continuations'), leave no work file behind and give the same files
// when made again; a whole-family run must have drawn every individual.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fuzz_support.h"
#include "paf/paf_writer.h"

namespace {

class Numbers {
 public:
  Numbers(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned below(unsigned limit) { return limit == 0 ? 0 : next() % limit; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The names of either text form, code page 437 first.
const char* const kGiven[2][8] = {
    {"John", "Mary", "Tom", "Ann", "Ned", "Eve", "Sam", "Joan"},
    {"S\u00F8ren", "Ma\u0142gorzata", "\u0158eho\u0159", "Zoe\u0308", "\u0391\u03BB\u03AD\u03BE",
     "\u041E\u043B\u044C\u0433\u0430", "\u5C0F\u660E", "Bj\xF8rg"}};
const char* const kSurnames[2][5] = {
    {"Lee", "Smith", "Hill", "Brown & <Co>", "M\x81ller"},
    {"\u00D8deg\u00E5rd", "K\u0151v\u00E1ri-Sz\u0171cs", "\u05DB\u05D4\u05DF",
     "Br\u00F8wn & <C\u00F8>", "\u738B\u738B\u738B\u738B\u738B\u738B"}};

paf::PafWriter buildDatabase(Numbers& in, paf::TextForm form) {
  paf::PafWriter w;
  w.setTextForm(form);
  int names = form == paf::TextForm::kUtf8 ? 1 : 0;
  unsigned people = 1 + in.below(200);
  unsigned marriages = in.below(120);
  for (unsigned i = 0; i < people; ++i) {
    paf::PersonData person;
    person.given[0] = kGiven[names][in.below(8)];
    person.surname = kSurnames[names][in.below(5)];
    unsigned sex = in.next();
    person.sex = sex % 23 == 0 ? 'D' : sex % 2 == 0 ? 'M' : 'F';
    person.birthDate = paf::packDate(1700 + in.below(300), in.below(13), in.below(29));
    w.addPerson(person);
  }
  for (unsigned i = 0; i < marriages; ++i) {
    w.addMarriage(static_cast<uint16_t>(in.below(people + 1)),
                  static_cast<uint16_t>(in.below(people + 1)));
  }
  for (unsigned rin = 1; rin <= people; ++rin) {
    w.individual(static_cast<uint16_t>(rin)).parentsMarriage =
        static_cast<uint16_t>(in.below(marriages + 1));
    unsigned lines = in.below(8) == 0 ? in.below(70) : 0;
    std::vector<std::string> notes;
    for (unsigned l = 0; l < lines; ++l) {
      notes.push_back(names == 0 ? "note " + std::to_string(l)
                                 : std::string(l * 7, 'x') + "\u00F8\u4E2D\u0301\xC3");
    }
    if (!notes.empty()) w.setNotes(static_cast<uint16_t>(rin), notes, in.next() % 2 == 0);
  }
  return w;
}

struct Options {
  std::vector<std::string> args;
  bool mayMeetAPage = false;  // the first chart's number is not below the next one's
  bool wholeFamily = false;
};

constexpr const char* kWhereabouts = "where.txt";

Options optionsOf(Numbers& in, unsigned people) {
  Options o;
  std::vector<std::string>& args = o.args;
  args = {"pedchart", "-r", std::to_string(1 + in.below(people))};
  unsigned flags = in.next();
  unsigned first = 1, next = 2;
  if (flags & 1) args.insert(args.end(), {"-n", "1"});
  if (flags & 2) args.insert(args.end(), {"-R", "1"});
  if (flags & 4) args.insert(args.end(), {"-m", std::to_string(in.below(40))});
  if (flags & 8) args.insert(args.end(), {"-S", std::to_string(first = in.below(1200))});
  if (flags & 16) args.insert(args.end(), {"-C", std::to_string(next = in.below(1200))});
  if (flags & 32) args.insert(args.end(), {"-s", std::to_string(in.below(people + 1))});
  if (flags & 64) args.insert(args.end(), {"-P", std::to_string(in.below(300))});
  if (flags & 128) args.insert(args.end(), {"-a", "1", "-w", kWhereabouts});
  o.mayMeetAPage = first >= next;
  o.wholeFamily = (flags & 128) != 0;
  return o;
}

// Every individual of the database (not "D") has a line in the file of -w.
void expectEveryoneDrawn(paf::PafWriter& w, const std::string& whereabouts) {
  std::set<unsigned> drawn;
  std::istringstream lines(whereabouts);
  for (std::string line; std::getline(lines, line);) drawn.insert(std::stoul(line));
  for (unsigned rin = 1; rin <= w.individualCount(); ++rin) {
    if (w.individual(static_cast<uint16_t>(rin)).sex != 'D' && drawn.count(rin) == 0) {
      fuzzsupport::finding("a whole-family run did not draw RIN " + std::to_string(rin));
    }
  }
}

std::map<std::string, std::string> runOnce(const paf::PafWriter& w, const Options& options) {
  std::vector<std::string> args = options.args;
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  scratch.clear();
  if (!w.write(".")) fuzzsupport::finding("cannot write the database");
  for (const char* frame : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
    fuzzsupport::writePart(frame, "<pre>\n");
  }
  std::vector<char*> argv;
  for (std::string& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int status = driver::runPedchart(static_cast<int>(args.size()), argv.data());
  std::map<std::string, std::string> files;
  if (status == 255 && options.mayMeetAPage) {
    for (const std::string& name : fuzzsupport::ScratchFolder::entries(".")) {
      files[name] = fuzzsupport::readWhole(name);
    }
    return files;
  }
  if (status != 0)
    fuzzsupport::finding("a well-formed database ended with status " + std::to_string(status));
  for (const std::string& name : fuzzsupport::ScratchFolder::entries(".")) {
    if (name.find(".$$$") != std::string::npos || name.find(".TMP") != std::string::npos ||
        name.rfind("fsort", 0) == 0) {
      fuzzsupport::finding("a complete run left " + name);
    }
    files[name] = fuzzsupport::readWhole(name);
  }
  if (!fuzzsupport::ScratchFolder::entries(scratch.tmp()).empty()) {
    fuzzsupport::finding("a complete run left files in TMP");
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::ScratchFolder& scratch = fuzzsupport::scratchFolder();
  setenv("TMP", scratch.tmp().c_str(), 1);
  int descriptors = fuzzsupport::openDescriptorCount();
  Numbers in(data, size);
  paf::PafWriter w = buildDatabase(in, paf::TextForm::kCp437);
  Options options = optionsOf(in, w.individualCount());
  if (in.next() % 2 == 1) {  // the same shape as a UTF-8 database
    Numbers again(data, size);
    w = buildDatabase(again, paf::TextForm::kUtf8);
  }
  std::map<std::string, std::string> first = runOnce(w, options);
  fuzzsupport::expectSameDescriptors(descriptors);
  if (options.wholeFamily && first.count("ped_ndx.html") != 0) {
    expectEveryoneDrawn(w, first[kWhereabouts]);
  }
  if (runOnce(w, options) != first) fuzzsupport::finding("a second run gave other files");
  fuzzsupport::expectSameDescriptors(descriptors);
  return 0;
}
