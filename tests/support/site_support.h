// End-to-end support for pedsite: running the built pedsite as a process, the pages
// the same cascade gives when made by hand (ged2paf, the frame files, pedchart in
// one folder), and snapshots of folders to compare byte for byte.
//   RunResult run = runPedsite(dir, {"--person", "101", input, "site"});
//   EXPECT_EQ(snapshot(dir.file("site")), pagesByHand(input, {"-n", "1", "-r", "101"}));
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/e2e.h"

namespace testsupport {

// A fixed time for the privacy rule's current year: 2027-01-01.
extern const char* const kFixedEpoch;

struct SiteRun {
  std::map<std::string, std::string> env;  // SOURCE_DATE_EPOCH is kFixedEpoch unless set
  long fileSizeLimit = -1;
  bool unprivileged = false;  // as the user "nobody", when this process is root
  std::string program;        // empty: the built pedsite
};

RunResult runPedsite(const std::string& workDir, const std::vector<std::string>& args,
                     const SiteRun& how = {});

// Every file below the folder by its path relative to it ("a/b.png"), with its bytes;
// folders appear as "NAME/" with no bytes.
std::map<std::string, std::string> snapshot(const std::string& folder);

// The database of the GEDCOM file made by ged2paf in the folder: of code page 437, as
// PAF 2.x's own, or with utf8 of UTF-8 texts (ged2paf -u, as pedsite makes them).
void convertGedcom(const std::string& gedcom, const std::string& folder, bool utf8 = false);

// The *.html files made by ged2paf on the GEDCOM file (with -u unless utf8 is false)
// and pedchart with the arguments, in a fresh folder with the example frame files
// (SOURCE_DATE_EPOCH fixed).
std::map<std::string, std::string> pagesByHand(const std::string& gedcom,
                                               const std::vector<std::string>& pedchartArgs,
                                               bool utf8 = true);

// The example family and its youngest person.
std::string exampleGedcom();
extern const char* const kExampleYoungest;

// Texts that a PAF database of a file holds cut and the site draws whole, as (cut,
// drawn) pairs: on the example family, its one name longer than the database holds
// (a fifth given name), whole in a title and on a chart cut by the field's columns.
using WholeTexts = std::vector<std::pair<std::string, std::string>>;
extern const WholeTexts kExampleWholeNames;
// The pages (of a run from the database) with each cut text as the site draws it.
void withWholeTexts(std::map<std::string, std::string>& pages, const WholeTexts& whole);

}  // namespace testsupport
