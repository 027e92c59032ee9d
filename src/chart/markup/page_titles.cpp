// The site's title in the frames of the chart pages (see page_titles.h).
#include "chart/markup/page_titles.h"

#include <algorithm>
#include <cctype>

#include "chart/markup/page_text.h"
#include "format/text_fields.h"
#include "textio/text_files.h"

namespace chart {
namespace {

constexpr std::string_view kDash = " &#8211; ";

// The first place of tag in text from offset on, letters in any case; npos for none.
size_t findTag(std::string_view text, std::string_view tag, size_t from) {
  auto sameLetter = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  auto at = std::search(text.begin() + static_cast<ptrdiff_t>(std::min(from, text.size())),
                        text.end(), tag.begin(), tag.end(), sameLetter);
  return at == text.end() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}

// The text of the first <title> element: from after its start tag to its end tag.
bool findTitleText(std::string_view frame, size_t& start, size_t& end) {
  for (size_t at = findTag(frame, "<title", 0); at != std::string_view::npos;
       at = findTag(frame, "<title", at + 1)) {
    char after = at + 6 < frame.size() ? frame[at + 6] : '\0';
    if (after != '>' && !std::isspace(static_cast<unsigned char>(after))) continue;
    size_t close = frame.find('>', at);
    if (close == std::string_view::npos) return false;
    start = close + 1;
    end = findTag(frame, "</title", start);
    return end != std::string_view::npos;
  }
  return false;
}

void appendFilledSpans(std::string& out, std::string_view text, std::string_view siteTitle) {
  constexpr size_t kOpenLength = kSiteTitleSpan.size() - 7;  // up to "</span>"
  size_t at = 0;
  for (size_t span; (span = text.find(kSiteTitleSpan, at)) != std::string_view::npos;) {
    out.append(text.substr(at, span + kOpenLength - at));
    appendEscapedUtf8(out, siteTitle);
    out.append("</span>");
    at = span + kSiteTitleSpan.size();
  }
  out.append(text.substr(at));
}

void appendSiteTitle(std::string& title, std::string_view siteTitle) {
  if (siteTitle.empty()) return;
  title.append(kDash);
  appendEscapedUtf8(title, siteTitle);
}

}  // namespace

std::string chartTitle(std::string_view subjectName, int32_t chartNumber,
                       std::string_view siteTitle) {
  std::string title(subjectName);
  title.append(subjectName.empty() ? "Chart " : ", chart ");
  format::appendNumber(title, chartNumber);
  appendSiteTitle(title, siteTitle);
  return title;
}

std::string indexTitle(std::string_view siteTitle) {
  std::string title = "Index of names";
  appendSiteTitle(title, siteTitle);
  return title;
}

std::string withSiteTitle(std::string_view frame, const std::string* title,
                          std::string_view siteTitle) {
  std::string out;
  out.reserve(frame.size() + 256);
  size_t start = 0, end = 0;
  if (title == nullptr || !findTitleText(frame, start, end)) {
    appendFilledSpans(out, frame, siteTitle);
    return out;
  }
  appendFilledSpans(out, frame.substr(0, start), siteTitle);
  out.append(*title);
  appendFilledSpans(out, frame.substr(end), siteTitle);
  return out;
}

void writeTitledFrame(const char* frameName, const std::string* title, std::string_view siteTitle,
                      platform::OutFile& page) {
  page.write(withSiteTitle(textio::frameText(frameName), title, siteTitle));
}

}  // namespace chart
