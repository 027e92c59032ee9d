// The script of the index of everyone, inline at the end of the page: a filter box
// that shows only the lines in which every word typed begins a word of the name, of
// the years or of another name of the person (the line's data-names), case and
// accents ignored (as pedsite --person matches names), a search that arrives as ?q=
// (from the front door) applied at once, and the
// lists of lines laid out by the browser only when they are on the screen, each kept
// as high as the lines it shows, so that typing answers at once over a page of lines.
// A letter of the bar clears the filter. On an index in pages (its count carries
// data-search, the search file's name, and data-prefix, the charts' prefix) the box
// searches everyone instead: on first use it loads the search file as a script
// (index_search_file.h), and each change of the words then lists the first 200
// matching people of the whole index, as their index lines show them, with a button
// for 200 more; an empty box shows the page's own lines. It works from file://.
//   appendPageEnd(page, kIndexScript);
#pragma once

namespace site {

extern const char* const kIndexScript;

}  // namespace site
