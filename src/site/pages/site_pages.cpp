// Moving the pages and copying the frames' linked files (see site_pages.h).
#include "site/pages/site_pages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "site/pages/frame_assets.h"
#include "site/pages/frames_folder.h"
#include "site/process/ending_signals.h"
#include "site/site_failure.h"

namespace site {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isChartPage(const std::string& name, const std::string& prefix) {
  std::string stem = prefix + "_";
  if (name.compare(0, stem.size(), stem) != 0 || !endsWith(name, ".html")) return false;
  std::string number = name.substr(stem.size(), name.size() - stem.size() - 5);
  return number.size() >= 3 && number.find_first_not_of("0123456789") == std::string::npos;
}

// The RINs of the index page's lines: the number right after each line's "</A>".
int peopleInIndex(const fs::path& page, const std::string& prefix) {
  std::ifstream in(page);
  std::string line;
  std::set<unsigned long> rins;
  std::string lineStart = "<A HREF = \"" + prefix + "_";
  while (std::getline(in, line)) {
    size_t close = line.find("</A>");
    if (line.compare(0, lineStart.size(), lineStart) != 0 || close == std::string::npos) continue;
    const char* number = line.c_str() + close + 4;
    char* end = nullptr;
    unsigned long rin = std::strtoul(number, &end, 10);
    if (end != number) rins.insert(rin);
  }
  return static_cast<int>(rins.size());
}

void movePage(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) fail("cannot move the page %s: %s", from.c_str(), ec.message().c_str());
}

void copyLinkedFile(const std::string& frames, const std::string& name, const fs::path& finished) {
  fs::path target = finished / name;
  std::error_code ec;
  if (fs::exists(target, ec)) return;  // a page of that name
  fs::create_directories(target.parent_path(), ec);
  if (ec) fail("cannot make the folder %s: %s", target.parent_path().c_str(), ec.message().c_str());
  copyFramesFile(frames, name, target.string());
}

}  // namespace

SiteCounts takePages(const std::string& work, const std::string& finished,
                     const std::string& frames, const std::string& prefix) {
  std::vector<std::string> pages;
  std::error_code ec;
  for (fs::directory_iterator entry(work, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    std::string name = entry->path().filename().string();
    if (endsWith(name, ".html") && entry->is_regular_file(ec)) pages.push_back(name);
  }
  if (ec) fail("cannot read the folder %s: %s", work.c_str(), ec.message().c_str());
  SiteCounts counts;
  for (const std::string& name : pages) {
    checkInterrupted();
    movePage(fs::path(work) / name, fs::path(finished) / name);
    if (isChartPage(name, prefix)) ++counts.charts;
  }
  counts.people = peopleInIndex(fs::path(finished) / (prefix + "_ndx.html"), prefix);
  for (const std::string& name : frameAssets(frames)) {
    checkInterrupted();
    copyLinkedFile(frames, name, finished);
  }
  return counts;
}

}  // namespace site
