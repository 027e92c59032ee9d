// Moving the pages and copying the frames' linked files (see site_pages.h).
#include "site/pages/site_pages.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "site/pages/frame_assets.h"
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
  if (!ec) fs::copy_file(fs::path(frames) / name, target, ec);
  if (ec)
    fail("cannot copy %s/%s into the site: %s", frames.c_str(), name.c_str(), ec.message().c_str());
}

}  // namespace

int takeChartPages(const std::string& work, const std::string& finished, const std::string& prefix,
                   bool keepIndex) {
  std::vector<std::string> pages;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(work, ec)) {
    std::string name = entry.path().filename().string();
    if (endsWith(name, ".html") && entry.is_regular_file(ec)) pages.push_back(name);
  }
  if (ec) fail("cannot read the folder %s: %s", work.c_str(), ec.message().c_str());
  int charts = 0;
  for (const std::string& name : pages) {
    checkInterrupted();
    if (!keepIndex && name == prefix + "_ndx.html") continue;
    movePage(fs::path(work) / name, fs::path(finished) / name);
    if (isChartPage(name, prefix)) ++charts;
  }
  return charts;
}

void copyFrameAssets(const std::string& frames, const std::string& finished) {
  for (const std::string& name : frameAssets(frames)) {
    checkInterrupted();
    copyLinkedFile(frames, name, finished);
  }
}

}  // namespace site
