// Finding the files the frame files link to (see frame_assets.h).
#include "site/pages/frames/frame_assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "site/pages/frames/frames_folder.h"
#include "site/process/program_location.h"

namespace site {
namespace {

namespace fs = std::filesystem;

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The value that starts at text[at]: quoted with " or ', or up to a blank or ">".
std::string valueAt(const std::string& text, size_t at, const char* stops) {
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
    size_t end = text.find(text[at], at + 1);
    return end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
  }
  size_t end = text.find_first_of(stops, at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

size_t skipBlanks(const std::string& text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// The links of a text: href= and src= attributes and url( ) of style rules.
std::vector<std::string> linksIn(const std::string& text) {
  std::string lower = lowerCase(text);
  std::vector<std::string> links;
  for (const char* attribute : {"href", "src"}) {
    std::string word = attribute;
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(lower[at - 1]));
      size_t equals = skipBlanks(lower, at + word.size());
      if (!wordStart || equals >= lower.size() || lower[equals] != '=') continue;
      links.push_back(valueAt(text, skipBlanks(text, equals + 1), " \t\r\n>"));
    }
  }
  for (size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 1)) {
    std::string link = valueAt(text, skipBlanks(text, at + 4), " \t\r\n)");
    links.push_back(link);
  }
  return links;
}

bool isStyleSheet(const std::string& name) {
  return name.size() > 4 && lowerCase(name.substr(name.size() - 4)) == ".css";
}

}  // namespace

std::string relativeTarget(const std::string& link, const std::string& base) {
  std::string target = link.substr(0, link.find_first_of("?#"));
  size_t colon = target.find(':');
  if (target.empty() || target[0] == '/' || target[0] == '\\' ||
      (colon != std::string::npos && colon < target.find('/'))) {
    return "";
  }
  fs::path joined = (fs::path(base) / target).lexically_normal();
  for (const fs::path& part : joined) {
    if (part == "..") return "";
  }
  std::string text = joined.generic_string();
  return text == "." || text.empty() || text.back() == '/' ? "" : text;
}

std::vector<std::string> frameAssets(const std::string& framesFolder) {
  std::vector<std::string> found;
  std::set<std::string> seen;
  std::vector<std::string> toRead(std::begin(kFrameFiles), std::end(kFrameFiles));
  for (size_t next = 0; next < toRead.size(); ++next) {
    std::string base = fs::path(toRead[next]).parent_path().generic_string();
    for (const std::string& link : linksIn(readFramesFile(framesFolder, toRead[next]))) {
      std::string target = relativeTarget(link, base);
      if (target.empty() || seen.count(target) != 0) continue;
      FramesLookup there = lookUpInFrames(framesFolder, target);
      if (there.kind == FramesEntry::kLink) refuseFramesLink(framesFolder, target, there);
      if (there.kind != FramesEntry::kFile) continue;
      seen.insert(target);
      found.push_back(target);
      if (isStyleSheet(target)) toRead.push_back(target);
    }
  }
  return found;
}

}  // namespace site
