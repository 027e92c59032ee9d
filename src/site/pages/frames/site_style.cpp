// pedsite's stylesheet (see site_style.h).
#include "site/pages/frames/site_style.h"

#include "site/pages/page_file.h"

namespace site {
namespace {

constexpr const char* kStyle =
    R"(/* The pages pedsite writes: of people, sources, notes and places, the index of
   everyone and the front door. */
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0 auto; max-width: 48em; padding: 0 1em 2em; background: #fdfcf8; color: #222;
  font-family: "DejaVu Serif", Georgia, serif; line-height: 1.45; }
a { color: #1a4f8b; text-decoration: none; }
a:hover, a:focus { text-decoration: underline; }
header { font-family: sans-serif; border-bottom: 1px solid #d8d4c8; padding: 0.6em 0; }
header .site-title { font-weight: bold; margin: 0 0 0.2em; }
header nav a { display: inline-block; margin-right: 1em; }
h1 { font-size: 1.5em; margin: 0.6em 0 0.4em; }
h2 { font-size: 1.25em; margin: 0.3em 0; }
h3 { font-size: 1em; margin: 0.8em 0 0.2em; }
.person { border-bottom: 1px solid #d8d4c8; padding: 0.6em 0 1em; }
.person dl { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 0.15em 1em;
  margin: 0.3em 0; }
.person dt { color: #555; }
.person dd { margin: 0; overflow-wrap: anywhere; }
.person ul { margin: 0; padding-left: 1.2em; }
.person pre.notes { white-space: pre-wrap; overflow-wrap: anywhere; margin: 0.3em 0;
  font-family: "DejaVu Sans Mono", "Liberation Mono", Consolas, monospace; font-size: 0.85em; }
table.facts { border-collapse: collapse; width: 100%; margin: 0.3em 0 0.8em; }
table.facts th { text-align: left; font-family: sans-serif; font-size: 0.85em; color: #555;
  border-bottom: 1px solid #d8d4c8; }
table.facts td { vertical-align: top; padding: 0.15em 0.6em 0.15em 0; overflow-wrap: anywhere; }
table.facts tr:target, li:target { background: #fff3c4; }
sup.cites a { margin-left: 0.15em; font-family: sans-serif; }
.notes p, .note p { margin: 0.3em 0; overflow-wrap: anywhere; }
ul.media { list-style: none; padding: 0; }
ul.media figure { margin: 0.3em 0; }
ul.media img { max-width: min(100%, 24em); height: auto; }
ol.citations li, ul.cited li, .place li { overflow-wrap: anywhere; }
.front form input { font-size: 1em; width: 16em; max-width: 70%; }
nav.pages { font-family: sans-serif; margin: 1em 0; }
nav.pages a { margin-right: 1em; }
nav.letters { font-family: sans-serif; line-height: 1.8; }
nav.letters a { display: inline-block; min-width: 1.4em; text-align: center; }
.filter input { font-size: 1em; width: 16em; max-width: 100%; box-sizing: border-box; }
.count { font-family: sans-serif; color: #555; }
ul.index { list-style: none; margin: 0; padding: 0; }
ul.index li { line-height: 1.5em; padding-left: 1.5em; text-indent: -1.5em; overflow-wrap: anywhere; }
ul.index small { color: #555; white-space: nowrap; line-height: 1; }
ul.index a ~ a { font-family: sans-serif; font-size: 0.85em; white-space: nowrap; line-height: 1; }
@media (max-width: 30em) {
  .person dl { grid-template-columns: minmax(0, 1fr); gap: 0; }
  .person dt { margin-top: 0.3em; font-weight: bold; }
  table.facts thead { display: none; }
  table.facts tr { display: block; border-bottom: 1px solid #eee; padding: 0.2em 0; }
  table.facts td { display: block; padding: 0; }
  table.facts td:first-child { font-weight: bold; }
}
)";

}  // namespace

void writeSiteStyle(const std::string& siteFolder, const std::string& shownOutdir) {
  writePage(siteFolder, kSiteStyleFile, kStyle, shownOutdir);
}

}  // namespace site
