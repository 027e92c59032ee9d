// Reading a GEDCOM date: the words of the text, the status word, qualifier or range
// in front, and each date with its calendar, day, month, year and era; then what
// PAF can hold of it.
#include "import/fields/gedcom_date.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "import/fields/calendars.h"
#include "import/input/word_tables.h"
#include "paf/paf_writer.h"

namespace gedimport {
namespace {

constexpr int kBefore = 0, kAbout = 1, kPlain = 2, kAfter = 3;
constexpr int kHighestYear = 4095;
constexpr size_t kMostWords = 16;

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text cut into upper-case words. Blanks, tabs and commas separate words; "&"
// is a word of its own; a calendar escape "@#D...@" is one word, blank and all; "("
// begins a phrase that runs to the end of the text. Periods go from the end of a
// word, and from inside a word of letters ("B.C." is "BC"). More words than a date
// can hold make the text unreadable. The words of a short text (every date a file
// writes) are kept in the object itself, without an allocation.
class DateWords {
 public:
  DateWords(const DateWords&) = delete;  // buffer_ may point into the object
  DateWords& operator=(const DateWords&) = delete;
  explicit DateWords(std::string_view text) {
    if (text.size() > sizeof inPlace_) {
      heap_.resize(text.size());
      buffer_ = heap_.data();
    }
    size_t i = 0;
    while (i < text.size() && !tooMany_) {
      if (isSeparator(text[i])) {
        ++i;
        continue;
      }
      size_t start = used_;
      size_t end = wordEnd(text, i);
      if (text[i] == '(') {
        append(text.substr(i));  // the phrase as written
      } else {
        appendWord(text.substr(i, end - i));
      }
      i = end;
      if (used_ > start) addWord(start);
    }
  }

  size_t size() const { return count_; }
  bool tooMany() const { return tooMany_; }
  std::string_view operator[](size_t i) const {
    if (i >= count_) return {};
    return std::string_view(buffer_ + starts_[i], lengths_[i]);
  }
  bool isPhrase(size_t i) const { return i < count_ && (*this)[i][0] == '('; }

 private:
  static size_t wordEnd(std::string_view text, size_t i) {
    if (text[i] == '(') return text.size();
    if (text[i] == '&') return i + 1;
    if (text.substr(i, 2) == "@#") {
      size_t close = text.find('@', i + 2);
      return close == std::string_view::npos ? text.size() : close + 1;
    }
    size_t end = i;
    while (end < text.size() && !isSeparator(text[end]) && text[end] != '(' && text[end] != '&') {
      ++end;
    }
    return end;
  }

  void append(std::string_view text) {
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }

  // The word in upper case; its periods go once it shows to be of letters and
  // periods only.
  void appendWord(std::string_view word) {
    while (!word.empty() && word.back() == '.') word.remove_suffix(1);
    size_t start = used_;
    bool lettersAndPeriods = true, periods = false;
    for (char c : word) {
      lettersAndPeriods = lettersAndPeriods && (isLetter(c) || c == '.');
      periods = periods || c == '.';
      buffer_[used_++] = upperAscii(c);
    }
    if (!lettersAndPeriods || !periods) return;
    size_t out = start;
    for (size_t k = start; k < used_; ++k) {
      if (buffer_[k] != '.') buffer_[out++] = buffer_[k];
    }
    used_ = out;
  }

  void addWord(size_t start) {
    if (count_ == kMostWords) {
      tooMany_ = true;
      return;
    }
    starts_[count_] = start;
    lengths_[count_] = used_ - start;
    ++count_;
  }

  char inPlace_[64];
  std::string heap_;  // for a longer text
  char* buffer_ = inPlace_;
  size_t used_ = 0;
  std::array<size_t, kMostWords> starts_{};
  std::array<size_t, kMostWords> lengths_{};
  size_t count_ = 0;
  bool tooMany_ = false;
};

// The index of the word in the table plus first, or 0. The first letters are
// compared before the words are, which saves a call for most of the table.
template <size_t N>
int numberIn(std::string_view word, const std::array<std::string_view, N>& words, int first = 1) {
  if (word.empty()) return 0;  // no table holds the empty word
  for (size_t i = 0; i < N; ++i) {
    if (words[i].size() == word.size() && words[i][0] == word[0] && word == words[i]) {
      return static_cast<int>(i) + first;
    }
  }
  return 0;
}

constexpr std::array<std::string_view, 10> kAboutWords = {
    "ABT", "ABOUT", "C", "CA", "CIRCA", "APPROX", "EST", "ESTIMATED", "CAL", "CALCULATED"};
constexpr std::array<std::string_view, 2> kBeforeWords = {"BEF", "BEFORE"};
constexpr std::array<std::string_view, 2> kAfterWords = {"AFT", "AFTER"};
constexpr std::array<std::string_view, 2> kBetweenWords = {"BET", "BETWEEN"};
constexpr std::array<std::string_view, 2> kAndWords = {"AND", "&"};

// PAF's status words, in the order of their month numbers from 13 on; "CANCELED"
// is the other spelling of "CANCELLED".
constexpr std::array<std::string_view, 12> kStatusWords = {
    "SEENOTES",  "SUBMITTED", "CLEARED", "UNCLEARED", "COMPLETED", "CANCELLED",
    "STILLBORN", "INFANT",    "DNS/CAN", "DNS",       "BIC",       "CHILD"};
constexpr int kFirstStatusMonth = 13, kCancelledMonth = 18;

constexpr std::array<std::string_view, 12> kMonthAbbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<std::string_view, 13> kHebrewMonths = {
    "TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS", "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
constexpr std::array<std::string_view, 13> kFrenchMonths = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV",
                                                            "VENT", "GERM", "FLOR", "PRAI", "MESS",
                                                            "THER", "FRUC", "COMP"};

bool isCalendarWord(std::string_view word) {
  return word.substr(0, 2) == "@#" || word == "GREGORIAN" || word == "JULIAN" ||
         word == "SWEDISH" || word == "HEBREW" || word == "FRENCH_R" ||
         (word.size() > 1 && word[0] == '_');
}

Calendar calendarOf(std::string_view word) {
  if (word == "@#DGREGORIAN@" || word == "GREGORIAN") return Calendar::kGregorian;
  if (word == "@#DJULIAN@" || word == "JULIAN") return Calendar::kJulian;
  if (word == "SWEDISH") return Calendar::kSwedish;
  if (word == "@#DHEBREW@" || word == "HEBREW") return Calendar::kHebrew;
  if (word == "@#DFRENCH R@" || word == "FRENCH_R") return Calendar::kFrench;
  return Calendar::kOther;  // ROMAN, UNKNOWN, an extension calendar
}

int monthOf(std::string_view word, Calendar calendar) {
  if (calendar == Calendar::kHebrew) return numberIn(word, kHebrewMonths);
  if (calendar == Calendar::kFrench) return numberIn(word, kFrenchMonths);
  if (word == "SEPT") return 9;
  int month = numberIn(word, kMonthAbbreviations);
  return month != 0 ? month : numberIn(word, kMonthNames);
}

// A number of 1 to 9 digits, or -1.
int numberOf(std::string_view word) {
  if (word.empty() || word.size() > 9) return -1;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A day of the month: "3", "03" or "3RD"; 1 to 31, or -1.
int dayOf(std::string_view word) {
  if (word.size() > 2 && isLetter(word[word.size() - 1]) && isLetter(word[word.size() - 2])) {
    std::string_view suffix = word.substr(word.size() - 2);
    if (suffix == "ST" || suffix == "ND" || suffix == "RD" || suffix == "TH") {
      word.remove_suffix(2);
    }
  }
  int day = word.size() <= 2 ? numberOf(word) : -1;
  return day >= 1 && day <= 31 ? day : -1;
}

struct SimpleDate {
  Calendar calendar = Calendar::kUnnamed;
  int day = 0, month = 0, year = 0, addend = 0;
  bool beforeCommonEra = false;
};

// "1750", or "1750/51" with the second year's missing leading digits taken from
// the first; sets the year and the addend. A year is 1 or more.
bool readYear(std::string_view word, bool dualAllowed, SimpleDate& date) {
  size_t slash = word.find('/');
  date.year = numberOf(word.substr(0, slash));
  if (date.year < 1) return false;
  if (slash == std::string_view::npos) return true;
  std::string_view dual = word.substr(slash + 1);
  int second = dual.size() <= 4 ? numberOf(dual) : -1;
  if (!dualAllowed || second < 0 || date.year > kHighestYear) return false;
  if (dual.size() < 4) {
    int scale = 1;
    for (size_t k = 0; k < dual.size(); ++k) scale *= 10;
    second += date.year / scale * scale;
    if (second <= date.year) second += scale;
  }
  date.addend = second - date.year;
  return date.addend >= 1 && date.addend <= 255;
}

// The words [first, last) as one date: [calendar] [day] [month] year [era], or
// month day year in the English months.
bool readSimpleDate(const DateWords& words, size_t first, size_t last, Calendar calendar,
                    SimpleDate& date) {
  date = SimpleDate{};
  date.calendar = calendar;
  if (first < last && isCalendarWord(words[first])) date.calendar = calendarOf(words[first++]);
  if (date.calendar == Calendar::kOther) return first < last;  // its words are not known here
  if (last - first >= 2 && words[first] == "AD") ++first;      // "A.D. 1066"
  if (last - first >= 2) {
    std::string_view era = words[last - 1];
    date.beforeCommonEra = era == "BC" || era == "BCE";
    if (date.beforeCommonEra || era == "AD" || era == "CE") --last;
  }
  size_t count = last - first;
  if (count < 1 || count > 3) return false;
  bool english = date.calendar != Calendar::kHebrew && date.calendar != Calendar::kFrench;
  if (count == 3) {
    std::string_view a = words[first], b = words[first + 1];
    bool monthFirst = english && monthOf(a, date.calendar) != 0;
    date.day = dayOf(monthFirst ? b : a);
    date.month = monthOf(monthFirst ? a : b, date.calendar);
    if (date.day < 0 || date.month == 0) return false;
  } else if (count == 2) {
    date.month = monthOf(words[first], date.calendar);
    if (date.month == 0) return false;
  }
  bool dualAllowed = english && date.calendar != Calendar::kSwedish && !date.beforeCommonEra;
  return readYear(words[last - 1], dualAllowed, date);
}

// What the database holds of a date that reads.
DateReading held(const SimpleDate& date, int qualifier) {
  if (date.calendar == Calendar::kOther) return {std::nullopt, DateProblem::kNotConvertible};
  if (date.beforeCommonEra) return {std::nullopt, DateProblem::kBeyondPaf};
  CivilDate day{date.year, date.month, date.day};
  if (date.calendar == Calendar::kHebrew || date.calendar == Calendar::kFrench) {
    std::optional<CivilDate> gregorian;
    if (date.day != 0) {
      gregorian = date.calendar == Calendar::kHebrew
                      ? hebrewToGregorian(date.year, date.month, date.day)
                      : frenchToGregorian(date.year, date.month, date.day);
    }
    if (!gregorian) return {std::nullopt, DateProblem::kNotConvertible};
    day = *gregorian;
  }
  if (day.year < 1 || day.year > kHighestYear) return {std::nullopt, DateProblem::kBeyondPaf};
  DateProblem problem = DateProblem::kNone;
  // The February of a dual year lies in its second year, in the Julian calendar of
  // the time.
  Calendar rule = date.addend != 0 ? Calendar::kJulian : date.calendar;
  if (day.month != 0 && day.day > lastDayOfMonth(rule, day.year + date.addend, day.month)) {
    day.day = 0;
    problem = DateProblem::kNoSuchDay;
  }
  return {paf::packDate(day.year, day.month, day.day, qualifier, date.addend), problem};
}

// The month number of a status word, or 0.
int statusMonth(std::string_view word) {
  if (word == "CANCELED") return kCancelledMonth;
  return numberIn(word, kStatusWords, kFirstStatusMonth);
}

bool isQualifierWord(std::string_view word) {
  return isOneOf(word, kAboutWords) || isOneOf(word, kBeforeWords) || isOneOf(word, kAfterWords) ||
         isOneOf(word, kBetweenWords) || word == "FROM" || word == "TO" || word == "INT";
}

// The words of a date value: where its first date begins and ends, where a second
// date of a range begins (it ends with the words), and the qualifier.
struct ValueShape {
  size_t first = 0, firstEnd = 0, second = 0;
  bool hasSecond = false;
  int qualifier = kPlain;
  Calendar calendar = Calendar::kUnnamed;  // for the dates that name none
};

bool shapeOf(const DateWords& words, ValueShape& shape) {
  size_t count = words.size();
  // A calendar named before the qualifier holds for every date that names none.
  if (count > 1 && isCalendarWord(words[0]) && isQualifierWord(words[1])) {
    shape.calendar = calendarOf(words[0]);
    shape.first = 1;
  }
  std::string_view lead = words[shape.first];
  shape.firstEnd = count;
  bool phraseAllowed = false;
  if (isOneOf(lead, kAboutWords) || isOneOf(lead, kBeforeWords) || isOneOf(lead, kAfterWords) ||
      lead == "TO") {
    shape.qualifier = isOneOf(lead, kAboutWords)   ? kAbout
                      : isOneOf(lead, kAfterWords) ? kAfter
                                                   : kBefore;
    ++shape.first;
  } else if (isOneOf(lead, kBetweenWords) || lead == "FROM") {
    bool between = lead != "FROM";
    size_t join = ++shape.first;
    while (join < count && !(between ? isOneOf(words[join], kAndWords) : words[join] == "TO")) {
      ++join;
    }
    // BET needs its AND and a second date; FROM may stand alone.
    shape.hasSecond = between || join < count;
    shape.firstEnd = join;
    shape.second = join + 1;
    if (shape.hasSecond && shape.second >= count) return false;
  } else if (lead == "INT") {
    ++shape.first;
    phraseAllowed = true;
    if (words.isPhrase(count - 1)) shape.firstEnd = count - 1;
  }
  for (size_t i = 0; i < count; ++i) {
    if (words.isPhrase(i) && !(phraseAllowed && i == count - 1)) return false;
  }
  return true;
}

// The date most files write, in GEDCOM's own form: "[ABT|BEF|AFT] [[day] MON] year"
// (a dual year too), in capitals with single blanks. Such a date is read here
// straight from the text, through the same steps as below but without making its
// words (each part that these steps accept is its own word as written); nullopt for
// any other text, which the general reader takes.
std::optional<DateReading> readPlainDate(std::string_view text) {
  int qualifier = kPlain;
  if (text.size() > 4 && text[3] == ' ') {
    std::string_view lead = text.substr(0, 3);
    qualifier = lead == "ABT" ? kAbout : lead == "BEF" ? kBefore : lead == "AFT" ? kAfter : kPlain;
    if (qualifier != kPlain) text.remove_prefix(4);
  }
  std::array<std::string_view, 3> parts;
  size_t count = 0;
  while (true) {
    if (count == parts.size()) return std::nullopt;
    size_t blank = text.find(' ');
    parts[count++] = text.substr(0, blank);
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  SimpleDate date;
  if (count >= 2) date.month = numberIn(parts[count - 2], kMonthAbbreviations);
  if (count == 3) date.day = dayOf(parts[0]);
  if ((count >= 2 && date.month == 0) || date.day < 0 || !readYear(parts[count - 1], true, date)) {
    return std::nullopt;
  }
  return held(date, qualifier);
}

// The words [first, last) as a day and month without a year: [calendar] [day] month,
// or month day in the English months.
bool readDayAndMonth(const DateWords& words, size_t first, size_t last, Calendar calendar,
                     SimpleDate& date) {
  date = SimpleDate{};
  date.calendar = calendar;
  if (first < last && isCalendarWord(words[first])) date.calendar = calendarOf(words[first++]);
  if (date.calendar == Calendar::kOther || last - first < 1 || last - first > 2) return false;
  bool english = date.calendar != Calendar::kHebrew && date.calendar != Calendar::kFrench;
  std::string_view a = words[first], b = words[last - 1];
  bool monthFirst = last - first == 2 && english && monthOf(a, date.calendar) != 0;
  date.month = monthOf(monthFirst ? a : b, date.calendar);
  if (last - first == 2) date.day = dayOf(monthFirst ? b : a);
  return date.month != 0 && date.day >= 0;
}

DatePoint pointOf(const SimpleDate& date) {
  return {date.calendar, date.day, date.month, date.year, date.addend, date.beforeCommonEra};
}

DateKind kindOf(std::string_view lead, const ValueShape& shape) {
  if (lead == "EST" || lead == "ESTIMATED") return DateKind::kEstimated;
  if (lead == "CAL" || lead == "CALCULATED") return DateKind::kCalculated;
  if (isOneOf(lead, kAboutWords)) return DateKind::kAbout;
  if (isOneOf(lead, kBeforeWords)) return DateKind::kBefore;
  if (isOneOf(lead, kAfterWords)) return DateKind::kAfter;
  if (lead == "TO") return DateKind::kTo;
  if (isOneOf(lead, kBetweenWords)) return DateKind::kBetween;
  if (lead == "FROM") return shape.hasSecond ? DateKind::kFromTo : DateKind::kFrom;
  if (lead == "INT") return DateKind::kInterpreted;
  return DateKind::kPlain;
}

// A date of the words [first, last): with a year, or a day and month without one.
bool readPoint(const DateWords& words, size_t first, size_t last, Calendar calendar,
               DatePoint& point) {
  SimpleDate date;
  if (!readSimpleDate(words, first, last, calendar, date) &&
      !readDayAndMonth(words, first, last, calendar, date)) {
    return false;
  }
  point = pointOf(date);
  return true;
}

std::string phraseOf(std::string_view word) {
  word.remove_prefix(1);
  if (!word.empty() && word.back() == ')') word.remove_suffix(1);
  return std::string(word);
}

}  // namespace

std::optional<DateParts> readDateParts(std::string_view text) {
  DateWords words(text);
  if (words.size() == 0 || words.tooMany()) return std::nullopt;
  DateParts parts;
  if (words.size() == 1 && words.isPhrase(0)) {
    parts.kind = DateKind::kPhrase;
    parts.phrase = phraseOf(words[0]);
    return parts;
  }
  if (words.size() == 1 && statusMonth(words[0]) != 0) {
    parts.kind = DateKind::kStatus;
    parts.phrase = std::string(words[0]);
    return parts;
  }
  ValueShape shape;
  if (!shapeOf(words, shape)) return std::nullopt;
  size_t lead = shape.calendar == Calendar::kUnnamed ? 0 : 1;
  parts.kind = kindOf(words[lead], shape);
  if (!readPoint(words, shape.first, shape.firstEnd, shape.calendar, parts.first) ||
      (shape.hasSecond &&
       !readPoint(words, shape.second, words.size(), shape.calendar, parts.second))) {
    return std::nullopt;
  }
  if (parts.kind == DateKind::kInterpreted && words.isPhrase(words.size() - 1)) {
    parts.phrase = phraseOf(words[words.size() - 1]);
  }
  return parts;
}

DateReading readGedcomDate(std::string_view text) {
  if (std::optional<DateReading> plain = readPlainDate(text)) return *plain;
  const DateReading notRead{std::nullopt, DateProblem::kNotRead};
  DateWords words(text);
  if (words.size() == 0 || words.tooMany()) return notRead;
  if (words.size() == 1 && statusMonth(words[0]) != 0) {
    return {paf::packDate(0, statusMonth(words[0])), DateProblem::kNone};
  }
  ValueShape shape;
  SimpleDate date, second;
  if (!shapeOf(words, shape) ||
      !readSimpleDate(words, shape.first, shape.firstEnd, shape.calendar, date) ||
      (shape.hasSecond &&
       !readSimpleDate(words, shape.second, words.size(), shape.calendar, second))) {
    return notRead;
  }
  return held(date, shape.qualifier);
}

bool isDeathWord(std::string_view text) {
  // A digit makes the text another word than these, or more words than one: most
  // dates are told apart by it at once.
  if (std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  DateWords words(text);
  return words.size() == 1 && (words[0] == "DECEASED" || words[0] == "DEAD");
}

}  // namespace gedimport
