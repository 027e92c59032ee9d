// The order of the index lines and the index phase of the run (see index_page.h).
// Lines are ordered by their name field onwards (name, RIN, birth, death), case-blind,
// and then by the whole line; each line's name field starts right after the end of
// its link's opening tag, wherever the width of the chart number puts it.
#include "chart/index/index_page.h"

#include <cstdio>
#include <cstring>

#include "chart/index/name_index.h"
#include "chart/markup/page_titles.h"
#include "fsort/fsort.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"
#include "textio/text_files.h"

namespace chart {
namespace {

constexpr size_t kNameWindow = 100;
constexpr size_t kTagSearchStart = 11;  // "<A HREF = \"" before the prefix
// Long enough for every index line, whatever the prefix and the escaping.
constexpr uint16_t kIndexLineCapacity = 1026;

int foldCase(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Case-blind comparison of at most limit characters; the end of a line counts as a
// difference (the shorter line first).
int compareCaseBlind(const char* x, const char* y, size_t limit) {
  for (size_t i = 0; i < limit; ++i) {
    int a = foldCase(static_cast<unsigned char>(x[i]));
    int b = foldCase(static_cast<unsigned char>(y[i]));
    if (a != b) return a - b;
    if (a == '\0') return 0;
  }
  return 0;
}

// The first character after the first "\">" at or after position 11 + the prefix
// length; the end of the line when there is none.
// The search starts without measuring the whole line (only a line shorter than the
// start is measured, and one without the tag), from double quote to double quote.
const char* nameField(std::string_view filePrefix, const char* line) {
  size_t start = kTagSearchStart + filePrefix.size();
  size_t head = strnlen(line, start);
  if (head < start) return line + head;
  for (const char* quote = std::strchr(line + start, '"'); quote != nullptr;
       quote = std::strchr(quote + 1, '"')) {
    if (quote[1] == '>') return quote + 2;
  }
  return line + start + std::strlen(line + start);
}

// A frame of the index page: as it is, or under -t with the site's title.
void copyIndexFrame(const run::RunOptions& options, const char* frameName, const std::string* title,
                    platform::OutFile& page) {
  if (options.siteTitle) {
    writeTitledFrame(frameName, title, *options.siteTitle, page);
  } else {
    textio::copyTextFile(frameName, page);
  }
}

void writeIndexPage(const run::RunOptions& options) {
  char pageName[80];
  std::snprintf(pageName, sizeof pageName, "%s_ndx.html", options.filePrefix.c_str());
  platform::OutFile page;
  if (!page.open(pageName, "w")) {
    platform::fatal(stderr, "Unable to open output file %s. Aborting\n", pageName);
  }
  std::string title = indexTitle(options.siteTitle.value_or(""));
  copyIndexFrame(options, "ndx_hdr.txt", &title, page);
  textio::copyTextFile(kSortedIndexFile, page);
  copyIndexFrame(options, "ndx_tail.txt", nullptr, page);
  page.closeChecked();
  platform::removeFile(kSortedIndexFile);
}

// The file prefix of the index being sorted: the sort's comparison is a plain
// function, so buildIndexPage names the prefix for the length of its sort (one sort
// at a time on a thread).
thread_local std::string_view sortedPrefix;

int16_t compareSortedLines(const void* first, const void* second) {
  return compareIndexLines(sortedPrefix, *static_cast<const char* const*>(first),
                           *static_cast<const char* const*>(second));
}

}  // namespace

int16_t compareIndexLines(std::string_view filePrefix, const char* x, const char* y) {
  int result = compareCaseBlind(nameField(filePrefix, x), nameField(filePrefix, y), kNameWindow);
  if (result == 0) result = compareCaseBlind(x, y, SIZE_MAX);
  return static_cast<int16_t>(result);
}

void buildIndexPage(const run::RunOptions& options, std::FILE* console,
                    const std::string& sortFolder) {
  std::fprintf(console, "Sorting index file\n");
  std::fflush(console);  // before the warnings of the sort on the error stream
  fsort::SortJob job;
  fsort::initSortJob(job);
  job.givenTmpDir = sortFolder;
  std::snprintf(job.inName, sizeof job.inName, "%s", kIndexWorkFile);
  std::snprintf(job.outName, sizeof job.outName, "%s", kSortedIndexFile);
  job.compare = compareSortedLines;
  job.unique = 1;
  job.maxLineLen = kIndexLineCapacity;
  sortedPrefix = options.filePrefix;
  fsort::sortFile(job);
  sortedPrefix = {};
  removeIndexWorkFile();
  writeIndexPage(options);
}

}  // namespace chart
