// The person links of a run (see person_links.h): the escaped URLs one after the
// other in one text, found by RIN through a table of starts and lengths.
#include "chart/markup/person_links.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chart/markup/page_text.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"

namespace chart {
namespace {

// The digits of the highest RIN a line may name.
size_t digitsOf(uint32_t number) {
  size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

bool isControl(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// The RIN of a line "RIN<TAB>URL", with the URL; 0 for a line that does not read so.
uint32_t readLinkLine(std::string_view line, uint32_t highestRin, std::string_view& url) {
  size_t tab = line.find('\t');
  if (tab == 0 || tab == std::string_view::npos || tab > digitsOf(highestRin)) return 0;
  uint64_t rin = 0;
  for (char c : line.substr(0, tab)) {
    if (c < '0' || c > '9') return 0;
    rin = rin * 10 + static_cast<uint64_t>(c - '0');
  }
  url = line.substr(tab + 1);
  if (rin > highestRin || url.empty() || url.size() > kMostLinkBytes) return 0;
  for (char c : url) {
    if (isControl(c)) return 0;
  }
  return static_cast<uint32_t>(rin);
}

void takeLine(PersonLinks& links, std::string_view line) {
  std::vector<PersonLinks::Place>& places = links.places;
  std::string_view url;
  auto highestRin = static_cast<uint32_t>(places.size() - 1);
  uint32_t rin = readLinkLine(line, highestRin, url);
  if (rin == 0 || places[rin].length != 0) return;
  places[rin].start = static_cast<uint32_t>(links.urls.size());
  appendEscapedUtf8(links.urls, url);
  places[rin].length = static_cast<uint32_t>(links.urls.size() - places[rin].start);
}

// The lines of the links, a character at a time, as they are read, into a table of
// RINs up to kHighestLinkedRin or the family's highest RIN, the higher.
class LinkLines {
 public:
  LinkLines(PersonLinks& links, uint32_t familyHighestRin) : links_(links) {
    links_ = PersonLinks();
    uint32_t highestRin = std::max(kHighestLinkedRin, familyHighestRin);
    links_.places.assign(size_t{highestRin} + 1, PersonLinks::Place());
    mostRinDigits_ = digitsOf(highestRin);
  }
  void take(int c) {
    if (c != '\n') {
      tooLong_ = tooLong_ || line_.size() > kMostLinkBytes + mostRinDigits_ + 1;
      if (!tooLong_) line_.push_back(static_cast<char>(c));
      return;
    }
    if (!tooLong_) takeLine(links_, line_);
    line_.clear();
    tooLong_ = false;
  }
  void finish() {
    if (!tooLong_) takeLine(links_, line_);
  }

 private:
  PersonLinks& links_;
  size_t mostRinDigits_ = 0;
  std::string line_;
  bool tooLong_ = false;  // the line being read is longer than any that counts
};

}  // namespace

void takePersonLinks(PersonLinks& links, std::string_view text, uint32_t familyHighestRin) {
  LinkLines lines(links, familyHighestRin);
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
    lines.take(static_cast<unsigned char>(text[at]));
  }
  lines.finish();
}

void loadPersonLinks(PersonLinks& links, const std::string& fileName, uint32_t familyHighestRin) {
  links = PersonLinks();
  platform::TextReader in;
  if (!in.openText(fileName)) {
    platform::fatal(stderr, "Unable to open input file %s. Aborting\n", fileName.c_str());
  }
  LinkLines lines(links, familyHighestRin);
  for (int c; (c = in.getChar()) != EOF;) lines.take(c);
  lines.finish();
  bool readFailed = std::ferror(in.stream()) != 0;
  in.close();
  if (readFailed) {
    platform::fatal(stderr, "Unable to read input file %s. Aborting\n", fileName.c_str());
  }
}

std::string_view personLinkOf(const PersonLinks& links, uint32_t rin) {
  if (rin >= links.places.size()) return {};
  const PersonLinks::Place& place = links.places[rin];
  return std::string_view(links.urls).substr(place.start, place.length);
}

}  // namespace chart
