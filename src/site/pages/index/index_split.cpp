// Cutting the index of everyone into pages (see index_split.h).
#include "site/pages/index/index_split.h"

#include <cassert>
#include <map>

namespace site {
namespace {

// The second letter a surname is grouped by inside a split initial.
char secondOfKey(std::string_view key) {
  // A key of one letter, or one whose second character is a blank, an apostrophe or a byte beyond
  // ASCII, gives "#": "smith" gives "m", "o" gives "#".
  return key.size() > 1 && key[1] >= 'a' && key[1] <= 'z' ? key[1] : '#';
}

// Walks the keys once from front to back and turns each run of equal initials into pages. Lines of
// one initial must stand together, as a run ends at the first key of another initial. The spans
// and the prefix are borrowed, so they must outlive the Splitter.
class Splitter {
 public:
  Splitter(std::span<const std::string_view> keys, std::span<const uint32_t> bytes,
           const std::string& prefix, size_t budget)
      : keys_(keys), bytes_(bytes), prefix_(prefix), budget_(budget) {}

  std::vector<IndexPart> run() {
    for (size_t begin = 0; begin < keys_.size();) {
      char initial = initialOfKey(keys_[begin]);
      size_t end = begin;
      while (end < keys_.size() && initialOfKey(keys_[end]) == initial) ++end;
      // People without a surname have no second letter to be grouped by, so however many they are
      // they go straight to addGroup, which numbers their pages.
      if (bytesOf(begin, end) <= budget_ || initial == 0) {
        addGroup(begin, end, initial, 0);
      } else {
        for (size_t from = begin; from < end;) {
          char second = secondOfKey(keys_[from]);
          size_t to = from;
          while (to < end && secondOfKey(keys_[to]) == second) ++to;
          addGroup(from, to, initial, second);
          from = to;
        }
      }
      begin = end;
    }
    return std::move(parts_);
  }

 private:
  size_t bytesOf(size_t begin, size_t end) const {
    size_t sum = 0;
    for (size_t i = begin; i < end; ++i) sum += bytes_[i];
    return sum;
  }

  // The lines of one group in as many pages of the budget as they need.
  void addGroup(size_t begin, size_t end, char initial, char second) {
    // The code goes into the file name and the label is what is shown. Initial S with second
    // letter "c" gives code "Sc" and label "Sc"; "#" with "c" gives "other-c" and "#c".
    std::string code = initial == 0 ? "none" : initial == '#' ? "other" : std::string(1, initial);
    std::string label = initial == 0 ? "no surname" : std::string(1, initial);
    if (second != 0) {
      if (initial == '#') code += '-';
      code +=
          second == '#' ? std::string(initial == '#' ? "other" : "-other") : std::string(1, second);
      label += second;
    }
    // The digits' "#" before A and the other scripts' after Z go on one numbering.
    for (int& number = numbers_[code]; begin < end;) {
      ++number;
      // The first line is taken whatever its size, so the loop moves on even when that line alone
      // passes the budget. With a budget of 100 and lines of 60, 30 and 20 bytes, the first page
      // takes 90 and the third line starts the next.
      size_t stop = begin + 1, sum = bytes_[begin];
      while (stop < end && sum + bytes_[stop] <= budget_) sum += bytes_[stop++];
      IndexPart part;
      part.page = prefix_;
      // The first page has the plain name whatever its letter, but it has used number 1 of its
      // code, so the next page of the same code is "-2".
      if (parts_.empty()) {
        part.page.append("_ndx.html");
      } else {
        part.page.append("_ndx_").append(code);
        if (number != 1) part.page.append("-").append(std::to_string(number));
        part.page.append(".html");
      }
      part.label = label;
      if (number != 1) part.label.append(" ").append(std::to_string(number));
      part.begin = begin;
      part.end = stop;
      part.initial = initial;
      parts_.push_back(std::move(part));
      begin = stop;
    }
  }

  std::span<const std::string_view> keys_;
  std::span<const uint32_t> bytes_;
  const std::string& prefix_;
  size_t budget_;
  std::vector<IndexPart> parts_;
  std::map<std::string, int> numbers_;  // the pages of each code so far
};

}  // namespace

char initialOfKey(std::string_view surnameKey) {
  if (surnameKey.empty()) return 0;
  char first = surnameKey[0];
  return first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : '#';
}

std::vector<IndexPart> splitIndex(std::span<const std::string_view> surnameKeys,
                                  std::span<const uint32_t> lineBytes, const std::string& prefix,
                                  size_t budget) {
  assert(surnameKeys.size() == lineBytes.size());
  size_t total = 0;
  for (uint32_t bytes : lineBytes) total += bytes;
  // The one page keeps an empty label and initial 0; here that 0 stands for the whole index, not
  // for the people without a surname.
  if (total <= budget) return {IndexPart{prefix + "_ndx.html", "", 0, surnameKeys.size(), 0}};
  return Splitter(surnameKeys, lineBytes, prefix, budget).run();
}

}  // namespace site
