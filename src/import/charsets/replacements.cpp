// Where characters were replaced, with their context (see replacements.h).
#include "import/charsets/replacements.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/utf8_text.h"

namespace gedimport {
namespace {

// Characters shown on either side of the one replaced.
constexpr size_t kContextCharacters = 24;

// The byte where each character of the text begins.
std::vector<size_t> characterStarts(std::string_view stored, paf::TextForm form) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < stored.size();) {
    starts.push_back(at);
    at += form == paf::TextForm::kCp437 ? 1 : platform::decodeUtf8(stored, at).length;
  }
  return starts;
}

}  // namespace

Replacement replacementAt(uint64_t lineNumber, std::string_view stored, size_t at,
                          paf::TextForm form) {
  std::vector<size_t> starts = characterStarts(stored, form);
  size_t index = std::lower_bound(starts.begin(), starts.end(), at) - starts.begin();
  size_t from = index > kContextCharacters ? starts[index - kContextCharacters] : 0;
  size_t to = index + kContextCharacters + 1 < starts.size()
                  ? starts[index + kContextCharacters + 1]
                  : stored.size();
  std::string_view part = stored.substr(from, to - from);
  Replacement replacement{lineNumber, from > 0 ? "..." : ""};
  if (form == paf::TextForm::kCp437) {
    platform::appendCp437AsUtf8(replacement.context, part);
  } else {
    platform::appendValidUtf8(replacement.context, part);
  }
  if (to < stored.size()) replacement.context += "...";
  return replacement;
}

void FirstReplacements::add(Replacement replacement) {
  for (const Replacement& kept : list_) {
    // A shared note is told once, whoever names it.
    if (kept.lineNumber == replacement.lineNumber && kept.context == replacement.context) return;
  }
  auto later = std::upper_bound(
      list_.begin(), list_.end(), replacement.lineNumber,
      [](uint64_t line, const Replacement& kept) { return line < kept.lineNumber; });
  if (later == list_.end() && list_.size() >= kKept) return;
  list_.insert(later, std::move(replacement));
  if (list_.size() > kKept) list_.pop_back();
}

void FirstReplacements::merge(const FirstReplacements& other) {
  for (const Replacement& replacement : other.list_) add(replacement);
}

}  // namespace gedimport
