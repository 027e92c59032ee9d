// Keeping the chart pages and copying the frames' linked files (see site_pages.h).
#include "site/site_pages.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "site/failure/site_failure.h"
#include "site/pages/frames/frame_assets.h"
#include "site/pages/frames/frames_folder.h"
#include "site/process/ending_signals.h"

namespace site {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// With prefix "fam", "fam_001.html" has 12 characters, less 4 for "fam_" and 5 for ".html", which
// leaves "001". The stem ends in "_", which ".html" lacks, so the two cannot overlap and the
// length cannot wrap below zero.
bool isChartPage(const std::string& name, const std::string& prefix) {
  std::string stem = prefix + "_";
  if (name.compare(0, stem.size(), stem) != 0 || !endsWith(name, ".html")) return false;
  std::string number = name.substr(stem.size(), name.size() - stem.size() - 5);
  // "fam_1000.html" counts too, while "fam_12.html" and the index "fam_ndx.html" do not.
  return number.size() >= 3 && number.find_first_not_of("0123456789") == std::string::npos;
}

void copyLinkedFile(const std::string& frames, const std::string& name, const fs::path& finished) {
  fs::path target = finished / name;
  std::error_code ec;
  // This holds only for pages already in place, so the copying must come after moveOwnPages.
  if (fs::exists(target, ec)) return;  // a page of that name
  // The name may lie in subfolders; those that exist already are no error.
  fs::create_directories(target.parent_path(), ec);
  if (ec) fail("cannot make the folder %s: %s", target.parent_path().c_str(), ec.message().c_str());
  copyFramesFile(frames, name, target.string());
}

}  // namespace

// Names are gathered first and removed after, since a folder changed while it is read may skip or
// repeat entries.
int keepChartPages(const std::string& work, const std::string& prefix, bool keepIndex) {
  std::vector<std::string> others;
  int charts = 0;
  std::error_code ec;
  for (fs::directory_iterator entry(work, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    std::string name = entry->path().filename().string();
    // is_regular_file follows a symbolic link, so links need the second test to be sorted out.
    bool page = endsWith(name, ".html") && entry->is_regular_file(ec) && !entry->is_symlink(ec);
    if (page && (keepIndex || name != prefix + "_ndx.html")) {
      // Other pages stay but are not counted.
      if (isChartPage(name, prefix)) ++charts;
    } else {
      others.push_back(name);
    }
  }
  if (ec) fail("cannot read the folder %s: %s", work.c_str(), ec.message().c_str());
  for (const std::string& name : others) {
    checkInterrupted();
    // Takes whole folders as well; a symbolic link goes itself, not what it leads to.
    fs::remove_all(fs::path(work) / name, ec);
    if (ec) fail("cannot remove %s/%s: %s", work.c_str(), name.c_str(), ec.message().c_str());
  }
  return charts;
}

void moveOwnPages(const std::string& pages, const std::string& work, const std::string& shown) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator entry(pages, ec); !ec && entry != fs::directory_iterator();
       entry.increment(ec)) {
    names.push_back(entry->path().filename().string());
  }
  if (ec) fail("cannot read the folder %s: %s", pages.c_str(), ec.message().c_str());
  for (const std::string& name : names) {
    std::string from = pages + "/" + name;
    std::string to = work + "/" + name;
    // RENAME_NOREPLACE tests and moves in one step: a taken name gives EEXIST, where a plain
    // rename would silently replace a chart page.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      fail("cannot move %s into the site: %s; %s is as it was", name.c_str(), std::strerror(errno),
           shown.c_str());
    }
  }
  // rmdir takes only an empty folder, so a page left behind ends in a failure instead of being
  // lost.
  if (rmdir(pages.c_str()) != 0) {
    fail("cannot remove %s: %s", pages.c_str(), std::strerror(errno));
  }
}

void copyFrameAssets(const std::string& frames, const std::string& finished) {
  for (const std::string& name : frameAssets(frames)) {
    checkInterrupted();
    copyLinkedFile(frames, name, finished);
  }
}

}  // namespace site
