// Test access to GEDCOM text read line by line, as the importer reads it: every line
// that is not empty or malformed, with the parser's list of malformed lines, and the
// records of the text as trees (each record's lines all kept, in one tree each).
//   ReadLines r = readLines(text); r.lines[0].tag; r.malformed.count;
//   std::vector<RecordTree> trees = recordTrees(text);  trees[1]->root().child("NAME");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/input/byte_source.h"
#include "import/input/gedcom_lines.h"
#include "import/input/record_tree.h"

namespace importtest {

struct ReadLine {
  int level;
  uint64_t number;
  std::string xref, tag, value;
  bool pointer, voidPointer;
};

struct ReadLines {
  std::vector<ReadLine> lines;
  gedimport::MalformedLines malformed;
  bool version7 = false;
};

inline ReadLines readLines(const std::string& text) {
  gedimport::StringSource source(text);
  gedimport::LineReader reader(source);
  gedimport::LineParser parser;
  gedimport::RawLine raw;
  gedimport::GedcomLine line;
  ReadLines read;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) != gedimport::LineResult::kLine) continue;
    read.lines.push_back({line.level, line.number, std::string(line.xref), std::string(line.tag),
                          std::string(line.value), line.isPointer(), line.isVoidPointer()});
  }
  read.malformed = parser.malformed();
  read.version7 = parser.isVersion7();
  return read;
}

// Every record of the text with all its lines.
inline std::vector<std::unique_ptr<gedimport::RecordTree>> recordTrees(const std::string& text) {
  gedimport::StringSource source(text);
  gedimport::LineReader reader(source);
  gedimport::LineParser parser;
  gedimport::RawLine raw;
  gedimport::GedcomLine line;
  std::vector<std::unique_ptr<gedimport::RecordTree>> trees;
  while (reader.next(raw)) {
    if (parser.parse(raw, line) != gedimport::LineResult::kLine) continue;
    if (line.level == 0) {
      if (!trees.empty()) trees.back()->finish();
      trees.push_back(std::make_unique<gedimport::RecordTree>());
    }
    trees.back()->add(line);
  }
  if (!trees.empty()) trees.back()->finish();
  return trees;
}

}  // namespace importtest
