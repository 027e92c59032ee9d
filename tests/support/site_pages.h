// Reading a site that pedsite made as a test sees it: the person pages
// (people/H/HH/ID.html), each with the IDs his links lead to, sorted by what they
// are, and the lines of the index of everyone. Only the markup pedsite writes is
// understood; text is left as the page holds it (HTML-escaped).
//   std::map<std::string, PersonPart> parts = personParts(site);
//   std::vector<IndexLine> lines = indexLines(site);
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct MarriagePart {
  std::string spouse;                 // ID; empty where none is recorded
  std::string facts;                  // the date and place of the "Marriage" row
  std::vector<std::string> children;  // IDs in the order shown
};

struct PersonPart {
  std::string page;  // "people/8/de/I3.html"
  std::string name;
  // term -> the HTML of its value; and each row of his facts table (the first of
  // each kind): what -> "date, place"
  std::map<std::string, std::string> facts;
  std::string father, mother;  // IDs
  std::vector<std::string> siblings;
  std::vector<MarriagePart> marriages;
  std::vector<std::string> charts;  // the hrefs of "On the charts", as written
  std::string notes;                // the text of his notes, or empty
  std::string html;                 // the whole section
};

// Index ID.
std::map<std::string, PersonPart> personParts(const std::string& site);

struct IndexLine {
  std::string name;        // the text of the first link
  std::string part;        // its href
  std::string years;       // the text of <small>
  std::string chart;       // the href of the chart link, or empty
  std::string id;          // of the line's element, or empty
  bool noSurname = false;  // under the heading "Without a surname"
};

// The lines of every page of the index (its first page, then the pages of letters).
std::vector<IndexLine> indexLines(const std::string& site, const std::string& prefix = "ped");
// The lines of one index page, after those given.
void appendIndexLines(const std::string& page, std::vector<IndexLine>& lines);

// The IDs the hrefs of an HTML text lead to ("003.html#I7" gives "I7"), in order.
std::vector<std::string> linkedIds(const std::string& html);

}  // namespace testsupport
