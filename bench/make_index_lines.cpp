// make_index_lines MEGABYTES FILE: writes about that many megabytes (10^6 bytes) of
// lines shaped like pedchart's index lines into FILE, from a fixed seed: a link to a
// chart and position, the name surname first padded to 32, the RIN, the birth and
// death dates as the charts print them. Names repeat as in a real index, so the
// sort meets long common prefixes and equal keys.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "family_texts.h"
#include "format/paf_format.h"
#include "random_source.h"

namespace {

std::string indexLine(bench::RandomSource& random, bench::TextMaker& texts) {
  char sex = random.chance(50) ? 'M' : 'F';
  std::string name = texts.surnameText(texts.surname()) + " ";
  for (int n = random.chance(35) ? 1 : random.chance(75) ? 2 : 3; n > 0; --n)
    name += bench::TextMaker::givenNameText(sex, texts.givenName(sex)) + " ";
  int birth = random.between(1550, 1995);
  std::string born = format::formatDate(texts.date(birth));
  std::string died =
      random.chance(15) ? "" : format::formatDate(texts.date(birth + random.between(0, 90)));
  char line[512];
  std::snprintf(line, sizeof line,
                "<A HREF = \"ped_%3.3d.html#p01n%2.2d\">%-32.32s</A> %5d %14s %14s\n",
                random.between(1, 6000), random.between(1, 15), name.c_str(),
                static_cast<int16_t>(random.between(1, 65535)), born.c_str(), died.c_str());
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: make_index_lines MEGABYTES FILE\n");
    return 2;
  }
  long long target = std::atoll(argv[1]) * 1000000LL;
  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  bench::RandomSource random(0x696e646578ull + static_cast<uint64_t>(target));
  bench::TextMaker texts(random);
  for (long long written = 0; written < target;) {
    std::string line = indexLine(random, texts);
    std::fputs(line.c_str(), out);
    written += static_cast<long long>(line.size());
  }
  if (std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
