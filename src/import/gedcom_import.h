// A GEDCOM file into a PAF database, in bounded memory: the first bytes tell a mark
// (UTF-16 is decoded as it is read) and whether the file begins as GEDCOM at all,
// decided at once; the first pass surveys the file (survey.h), which chooses the
// character set, unless the request names one (then a mark of UTF-8 is passed over
// and no other is read; a set that iconv reads only as a stream is decoded as it is
// read); the second builds the database as the records come (record_builder.h), in
// the writer's text form. A file that is no longer as it was opened after either
// pass (byte_source.h: changedSinceOpened) is refused. Nothing is printed here: the
// result says what to tell. Another reading of the file (the family model) takes the
// same steps with a second pass of its own (readGedcom).
//   paf::PafWriter writer; GedcomImport result = importGedcom(source, writer);
//   GedcomImport result = readGedcom(source, form, request, pass);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/charsets/charset.h"
#include "import/input/byte_source.h"
#include "import/input/gedcom_lines.h"
#include "import/records/record_builder.h"
#include "import/survey/parts_policy.h"
#include "import/survey/survey.h"
#include "paf/paf_writer.h"

namespace gedimport {

struct GedcomImport {
  std::string readFailure;      // reading the source failed (its failure text); or
  std::string refusal;          // the file is refused; or it is converted
  bool beyondDatabase = false;  // refused for what a PAF database cannot hold (Refusal)
  std::string warning;          // the choice of the character set, when it overruled
  Charset charset = Charset::kUtf8;
  std::optional<Charset> valuesAlso;  // read value by value: the other set (charset.h)
  std::string charsetShown;           // the name of the set read, as the summary prints it
  MalformedLines malformed;
  ImportCounts counts;
  std::string xrefs;  // the RIN-to-xref map's text, when asked for
};

struct ImportRequest {
  bool xrefs = false;                     // make the map of RINs to xrefs
  const NamedCharset* charset = nullptr;  // the set to read in whatever the file says
  bool checkBeginning = true;             // refuse a file that does not begin with 0 HEAD (tests of
                                          // the records alone leave it out)
  PartsPolicy parts = {};                 // the threads, and when the survey reads in parts
};

GedcomImport importGedcom(ByteSource& bytes, paf::PafWriter& writer,
                          const ImportRequest& request = {});

// The second pass of a reading of the file: it reads the text from its start, in
// the set chosen, and puts a refusal or a failure into the result.
using SecondPass = std::function<void(ByteSource& text, const Survey& survey,
                                      const TextDecoder& decoder, GedcomImport& result)>;
// The steps of importGedcom up to the second pass (the file's beginning, the survey,
// the character set and its warning, the malformed lines), the texts read into the
// form given; then the pass, after which a file that changed is refused. The
// request's xrefs are left to the pass.
GedcomImport readGedcom(ByteSource& bytes, paf::TextForm form, const ImportRequest& request,
                        const SecondPass& pass);

}  // namespace gedimport
