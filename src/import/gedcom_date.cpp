// Reading a GEDCOM date: the words of the text, the qualifier or range in front, and
// the date itself.
#include "import/gedcom_date.h"

#include <cctype>
#include <string>
#include <vector>

#include "paf/paf_writer.h"

namespace gedimport {
namespace {

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;
constexpr int kHighestYear = 4095;

struct SimpleDate {
  int day = 0, month = 0, year = 0, addend = 0;
};

std::vector<std::string> upperWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// A number of 1 to 4 digits, or -1.
int smallNumber(std::string_view word) {
  if (word.empty() || word.size() > 4) return -1;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int monthNumber(std::string_view word) {
  static constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 0; m < 12; ++m) {
    if (word == kMonths[m]) return m + 1;
  }
  return 0;
}

// "1750", or "1750/51" with the second year's missing leading digits taken from the
// first; sets the year and the addend.
bool readYear(std::string_view word, SimpleDate& date) {
  size_t slash = word.find('/');
  date.year = smallNumber(word.substr(0, slash));
  if (date.year < 1 || date.year > kHighestYear) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view dual = word.substr(slash + 1);
  int second = smallNumber(dual);
  if (second < 0) return false;
  if (dual.size() < 4) {
    int scale = 1;
    for (size_t k = 0; k < dual.size(); ++k) scale *= 10;
    second += date.year / scale * scale;
    if (second <= date.year) second += scale;
  }
  date.addend = second - date.year;
  return date.addend >= 1 && date.addend <= 255;
}

// Words [day] [month] year, with an optional calendar escape in front.
bool readSimpleDate(const std::vector<std::string>& words, SimpleDate& date) {
  size_t i = 0;
  if (i < words.size() && words[i].rfind("@#", 0) == 0) {
    if (words[i] != "@#DGREGORIAN@" && words[i] != "@#DJULIAN@") return false;
    ++i;
  }
  size_t count = words.size() - i;
  if (count < 1 || count > 3) return false;
  if (count == 3) {
    date.day = smallNumber(words[i++]);
    if (date.day < 1 || date.day > 31) return false;
  }
  if (count >= 2) {
    date.month = monthNumber(words[i++]);
    if (date.month == 0) return false;
  }
  return readYear(words[i], date);
}

// The words from first up to (not including) the word stop, or to the end.
std::vector<std::string> wordsUntil(const std::vector<std::string>& words, size_t first,
                                    std::string_view stop) {
  std::vector<std::string> part;
  for (size_t i = first; i < words.size() && words[i] != stop; ++i) part.push_back(words[i]);
  return part;
}

}  // namespace

std::optional<paf::PafDate> readGedcomDate(std::string_view text) {
  std::vector<std::string> words = upperWords(text);
  if (words.empty()) return std::nullopt;
  int qualifier = kPlain;
  std::vector<std::string> dateWords;
  const std::string& first = words[0];
  if (first == "ABT" || first == "EST" || first == "CAL" || first == "BEF" || first == "AFT") {
    qualifier = first == "BEF" ? kBefore : first == "AFT" ? kAfter : kAbout;
    dateWords.assign(words.begin() + 1, words.end());
  } else if (first == "BET" || first == "FROM") {
    std::string_view stop = first == "BET" ? "AND" : "TO";
    dateWords = wordsUntil(words, 1, stop);
    // BET needs its AND and a second date; FROM may stand alone.
    size_t second = dateWords.size() + 2;
    SimpleDate ignored;
    if (dateWords.size() + 1 < words.size() &&
        !readSimpleDate(std::vector<std::string>(words.begin() + second, words.end()), ignored)) {
      return std::nullopt;
    }
    if (first == "BET" && dateWords.size() + 1 >= words.size()) return std::nullopt;
  } else if (first == "TO") {
    dateWords.assign(words.begin() + 1, words.end());
  } else if (first == "INT") {  // an interpreted date: the date, then its phrase
    for (size_t i = 1; i < words.size() && words[i][0] != '('; ++i) dateWords.push_back(words[i]);
  } else {
    dateWords = words;
  }
  SimpleDate date;
  if (!readSimpleDate(dateWords, date)) return std::nullopt;
  return paf::packDate(date.year, date.month, date.day, qualifier, date.addend);
}

}  // namespace gedimport
