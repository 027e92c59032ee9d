// Splitting a NAME value into given pieces, surname and title.
#include "import/gedcom_name.h"

#include <vector>

namespace gedimport {
namespace {

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::string trimmedText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

NameParts splitName(std::string_view name, std::string_view nsfx, std::string_view titl) {
  NameParts parts;
  size_t open = name.find('/');
  std::string_view givenText = name.substr(0, open);
  std::string_view afterSurname;
  if (open != std::string_view::npos) {
    size_t close = name.find('/', open + 1);
    parts.surname = trimmedText(name.substr(open + 1, close - open - 1));
    if (close != std::string_view::npos) afterSurname = name.substr(close + 1);
  }
  std::vector<std::string> given = words(givenText);
  for (size_t i = 0; i < given.size(); ++i) {
    std::string& piece = parts.given[i < 2 ? i : 2];
    if (!piece.empty()) piece += ' ';
    piece += given[i];
  }
  parts.title = trimmedText(nsfx);
  if (parts.title.empty()) parts.title = trimmedText(afterSurname);
  if (parts.title.empty()) parts.title = trimmedText(titl);
  return parts;
}

}  // namespace gedimport
