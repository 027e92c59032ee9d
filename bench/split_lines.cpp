// split_lines INPUT: the floor of ged2paf's reading, the cost of splitting its input
// into lines and nothing more. INPUT is read as ged2paf reads it (a GEDZIP package's
// gedcom.ged inflated as it is read) through the importer's line reader, which
// splits at LF, CR LF and CR; prints the number of lines and of their bytes.
#include <cstdio>

#include "import/input/byte_source.h"
#include "import/input/line_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: split_lines INPUT\n");
    return 2;
  }
  gedimport::InputOpening input = gedimport::openInput(argv[1]);
  if (input.source == nullptr) {
    std::fprintf(stderr, "split_lines: cannot read %s: %s%s\n", argv[1], input.cannotRead.c_str(),
                 input.refusal.c_str());
    return 1;
  }
  gedimport::LineReader reader(*input.source);
  gedimport::RawLine line;
  unsigned long long lines = 0, bytes = 0;
  while (reader.next(line)) {
    ++lines;
    bytes += line.size;
  }
  if (!input.source->failure().empty()) {
    std::fprintf(stderr, "split_lines: %s: %s\n", argv[1], input.source->failure().c_str());
    return 1;
  }
  std::printf("%llu lines, %llu bytes in them\n", lines, bytes);
  return 0;
}
