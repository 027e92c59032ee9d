// Splitting a NAME value and its subtags into given pieces, surname and title.
#include "import/fields/gedcom_name.h"

#include <vector>

#include "import/input/word_tables.h"

namespace gedimport {
namespace {

using Words = std::vector<std::string_view>;

// The words of the text; with commas, a comma also separates them (the subtags
// list their parts so: "de, la").
Words wordsOf(std::string_view text, bool commas = false) {
  Words out;
  if (text.empty()) return out;
  out.reserve(4);  // one allocation for most names
  size_t i = 0;
  auto separates = [&](char c) { return c == ' ' || (commas && c == ','); };
  while (i < text.size()) {
    while (i < text.size() && separates(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::string joined(const Words& words) {
  std::string text;
  for (std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// The word without the commas and periods after it.
std::string_view bareWord(std::string_view word) {
  while (!word.empty() && (word.back() == ',' || word.back() == '.')) word.remove_suffix(1);
  return word;
}

// Equal but for the case of ASCII letters and the commas and periods after either.
bool sameWord(std::string_view a, std::string_view b) {
  a = bareWord(a);
  b = bareWord(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

// True when the words from first on begin with all the words of part.
bool holdsAt(const Words& words, size_t first, const Words& part) {
  if (part.empty() || first + part.size() > words.size()) return false;
  for (size_t i = 0; i < part.size(); ++i) {
    if (!sameWord(words[first + i], part[i])) return false;
  }
  return true;
}

// Titles, suffixes, ranks and honours, in capitals and without periods. Words that
// are also common given names (Don, Earl, Duke, King, Prince) are left out.
constexpr std::array<std::string_view, 55> kTitles = {
    "JR",   "SR",       "JUNR",        "SENR",     "JUNIOR",      "SENIOR",   "ESQ",     "ESQUIRE",
    "MR",   "MRS",      "MS",          "MISS",     "MSTR",        "MASTER",   "DR",      "PROF",
    "REV",  "REVD",     "FR",          "SIR",      "DAME",        "LORD",     "LADY",    "CAPT",
    "CPT",  "COL",      "LT",          "LIEUT",    "MAJ",         "SGT",      "CPL",     "PVT",
    "ADM",  "CMDR",     "CDR",         "MD",       "PHD",         "DDS",      "KBE",     "OBE",
    "MBE",  "CBE",      "GBE",         "DBE",      "BARON",       "BARONESS", "BARONET", "BT",
    "BART", "COUNTESS", "MARCHIONESS", "VISCOUNT", "VISCOUNTESS", "PRINCESS", "BISHOP"};
// Titles only when cut with a period: without one they are names too.
constexpr std::array<std::string_view, 4> kTitlesWithPeriod = {"GEN", "JUN", "SEN", "HON"};
// Numbers after a name, in capitals and without a period ("V." is an initial).
constexpr std::array<std::string_view, 20> kNumerals = {
    "I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
    "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};

// The title of a value that begins with its surname: its words after the surname
// that are titles (the NSFX at their end excepted); the others are given names.
std::string splitAfterSurname(const Words& after, const Words& nsfx, Words& given) {
  size_t end = after.size();
  if (end >= nsfx.size() && holdsAt(after, end - nsfx.size(), nsfx)) end -= nsfx.size();
  Words titles;
  for (size_t i = 0; i < end; ++i) (looksLikeTitle(after[i]) ? titles : given).push_back(after[i]);
  return joined(titles);
}

}  // namespace

bool looksLikeTitle(std::string_view word) {
  while (!word.empty() && word.back() == ',') word.remove_suffix(1);
  bool period = !word.empty() && word.back() == '.';
  if (!period && isOneOf(word, kNumerals)) return true;
  std::string letters;  // "Ph.D." is "PHD"
  for (char c : word) {
    if (c != '.') letters.push_back(upperAscii(c));
  }
  return isOneOf(letters, kTitles) || (period && isOneOf(letters, kTitlesWithPeriod));
}

std::string trimmedText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

NameParts splitName(const NameFields& fields) {
  NameParts parts;
  std::string_view value = fields.value;
  size_t open = value.find('/');
  Words given = wordsOf(value.substr(0, open));
  std::string_view afterSurname;
  if (open != std::string_view::npos) {
    size_t close = value.find('/', open + 1);
    parts.surname = trimmedText(value.substr(open + 1, close - open - 1));
    if (close != std::string_view::npos) afterSurname = value.substr(close + 1);
  }
  Words prefix = wordsOf(fields.npfx, true);
  size_t prefixWords = holdsAt(given, 0, prefix) ? prefix.size() : 0;
  parts.title = trimmedText(fields.nsfx);
  if (open != std::string_view::npos && given.size() == prefixWords) {
    std::string titles = splitAfterSurname(wordsOf(afterSurname), wordsOf(fields.nsfx), given);
    if (!titles.empty()) parts.title = parts.title.empty() ? titles : titles + " " + parts.title;
  } else if (parts.title.empty()) {
    parts.title = trimmedText(afterSurname);
  }
  if (parts.title.empty() && !prefix.empty()) {
    parts.title = joined(prefix);
    given.erase(given.begin(), given.begin() + static_cast<long>(prefixWords));
  }
  if (parts.title.empty()) parts.title = trimmedText(fields.titl);

  if (given.empty()) given = wordsOf(fields.givn, true);
  if (parts.surname.empty()) parts.surname = joined(wordsOf(fields.surn, true));
  Words surnamePrefix = wordsOf(fields.spfx, true);
  if (!surnamePrefix.empty() && !holdsAt(wordsOf(parts.surname), 0, surnamePrefix)) {
    std::string prefixed = joined(surnamePrefix);
    parts.surname = parts.surname.empty() ? prefixed : prefixed + " " + parts.surname;
  }
  for (size_t i = 0; i < given.size(); ++i) {
    std::string& piece = parts.given[i < 2 ? i : 2];
    if (!piece.empty()) piece += ' ';
    piece += given[i];
  }
  return parts;
}

}  // namespace gedimport
