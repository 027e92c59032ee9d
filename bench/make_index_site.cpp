// make_index_site COUNT FOLDER: writes into FOLDER (made new) the index of everyone of
// COUNT generated people as pedsite writes it (through its own writer: its pages,
// split when large, its search file ped_ndx.js, and the site's stylesheet), from a fixed seed:
// surnames and given names of the benchmark's pools, some people without a surname, some living (no
// years), some with another name; each drawn in full on a chart. pedsite itself charts at most
// 65,535 people today; this makes the index of a million for the browser test and the figures in
// bench/README.md. Prints the pages and their bytes.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "family_texts.h"
#include "platform/text/cp437.h"
#include "random_source.h"
#include "site/pages/frames/site_style.h"
#include "site/pages/index/everyone_index.h"
#include "site/people/name_folding.h"

namespace {

std::string years(bench::RandomSource& random) {
  int born = random.between(1550, 1995);
  if (random.chance(10)) return "d. " + std::to_string(born + random.between(0, 90));
  if (random.chance(15)) return "b. " + std::to_string(born);
  return std::to_string(born) + "\u2013" + std::to_string(born + random.between(0, 90));
}

site::IndexLine person(uint32_t n, bench::RandomSource& random, bench::TextMaker& texts) {
  site::IndexLine line;
  char sex = random.chance(50) ? 'M' : 'F';
  // The pools hold code page 437, as a PAF database does.
  auto text = [](const std::string& stored) { return platform::cp437ToUtf8(stored); };
  std::string surname = random.chance(1) ? "" : text(texts.surnameText(texts.surname()));
  std::string given;
  for (int k = random.chance(35) ? 1 : random.chance(75) ? 2 : 3; k > 0; --k)
    given.append(given.empty() ? "" : " ")
        .append(text(bench::TextMaker::givenNameText(sex, texts.givenName(sex))));
  std::string title = text(bench::TextMaker::titleText(texts.title()));
  if (!title.empty()) given.append(" ").append(title);
  line.surnameKey = site::foldedKey(surname);
  line.name = surname;
  if (!surname.empty()) line.name.append(", ");
  line.name.append(given);
  if (!random.chance(10)) line.years = years(random);
  if (random.chance(5)) {
    line.otherNames = given;
    line.otherNames.append(" ").append(text(texts.surnameText(texts.surname())));
  }
  line.id = "I";
  line.id += std::to_string(n);
  line.chart = n / 15 + 1;
  line.position = static_cast<uint8_t>(n % 15 + 1);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc == 3 ? std::atol(argv[1]) : 0;
  if (count < 1 || count > 100000000) {
    std::fprintf(stderr, "usage: make_index_site COUNT FOLDER\n");
    return 2;
  }
  std::string folder = argv[2];
  if (mkdir(folder.c_str(), 0777) != 0) {
    std::perror(folder.c_str());
    return 1;
  }
  bench::RandomSource random(0x7369746569ull + static_cast<uint64_t>(count));
  bench::TextMaker texts(random);
  std::vector<site::IndexLine> lines;
  lines.reserve(static_cast<size_t>(count));
  for (long n = 1; n <= count; ++n)
    lines.push_back(person(static_cast<uint32_t>(n), random, texts));
  // The index's order: by surname, then the rest of the name (the generated names
  // carry no accents), the people without a surname last.
  std::vector<std::string> rest(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) rest[i] = site::foldedKey(lines[i].name);
  std::vector<size_t> order(lines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::make_tuple(lines[a].surnameKey.empty(), std::string_view(lines[a].surnameKey),
                           std::string_view(rest[a]), a) <
           std::make_tuple(lines[b].surnameKey.empty(), std::string_view(lines[b].surnameKey),
                           std::string_view(rest[b]), b);
  });
  std::vector<site::IndexLine> sorted;
  sorted.reserve(lines.size());
  for (size_t i : order) sorted.push_back(std::move(lines[i]));
  site::writeSiteStyle(folder, folder);
  site::IndexPages pages =
      site::writeIndexPages(folder, sorted, {"Generated family", "ped"}, folder);
  uintmax_t largest = 0, sum = 0;
  for (const site::IndexPart& part : pages.parts) {
    uintmax_t bytes = std::filesystem::file_size(folder + "/" + part.page);
    largest = std::max(largest, bytes);
    sum += bytes;
  }
  std::printf("%zu index pages, %ju bytes, the largest %ju bytes", pages.parts.size(), sum,
              largest);
  if (pages.searchFile) {
    std::printf("; search file %ju bytes",
                std::filesystem::file_size(folder + "/" + site::searchFileName({"", "ped"})));
  }
  std::printf("\n");
  return 0;
}
