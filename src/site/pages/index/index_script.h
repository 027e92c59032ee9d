// The script of the index of everyone, inline at the end of the page: a filter box
// that shows only the lines in which every word typed begins a word of the name, of
// the years or of another name of the person (the line's data-names), case and
// accents ignored (as pedsite --person matches names), a search that arrives as ?q=
// (from the front door) applied at once, and the
// lists of lines laid out by the browser only when they are on the screen, each kept
// as high as the lines it shows, so that typing answers at once over 65,535 lines.
// A letter of the bar clears the filter. It loads nothing and works from file://.
//   appendPageEnd(page, kIndexScript);
#pragma once

namespace site {

extern const char* const kIndexScript;

}  // namespace site
