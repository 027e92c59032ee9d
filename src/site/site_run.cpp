// The pedsite run (see site_run.h). A site build checks everything it can before the
// work (the programs, the frame files, INPUT, OUTDIR), then, in a private scratch
// folder beside OUTDIR: the database (converted or linked), the person of the first
// chart, the frame files, the cascade by pedchart, the pages taken into the folder
// that becomes the site, and that folder renamed to OUTDIR. --list reads the
// database (a GEDCOM file converted in a scratch folder under TMPDIR) and prints the
// table of its people.
#include "site/site_run.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/fatal.h"
#include "platform/files.h"
#include "site/pages/frame_assets.h"
#include "site/pages/frames_folder.h"
#include "site/pages/site_pages.h"
#include "site/people/family_people.h"
#include "site/people/people_table.h"
#include "site/people/person_lookup.h"
#include "site/process/chart_progress.h"
#include "site/process/child_process.h"
#include "site/process/ending_signals.h"
#include "site/process/family_input.h"
#include "site/process/program_location.h"
#include "site/process/scratch_folder.h"
#include "site/site_failure.h"
#include "site/site_options.h"
#include "site/site_output.h"

namespace site {
namespace {

namespace fs = std::filesystem;

constexpr const char* kXrefMapName = "xrefs.txt";

struct Family {
  std::vector<Person> people;
  PeopleSource source;
};

// The database of the input in the folder (converting a GEDCOM file into it) and its
// people; a PAF folder is read where it is.
Family readFamily(const FamilyInput& input, const ScratchFolder* scratch, const std::string& work,
                  bool showSummary) {
  Family family;
  family.source.label = input.shown;
  if (input.kind == InputKind::kGedcom) {
    std::string map = scratch->path() + "/" + kXrefMapName;
    convertGedcom(input, siblingProgram("ged2paf"), work, map, showSummary);
    family.people = readPeople(work, input.shown);
    attachXrefs(family.people, map);
    family.source.hasXrefs = true;
  } else {
    family.people = readPeople(input.path, input.shown);
  }
  if (family.people.empty()) fail("%s holds no individuals", input.shown.c_str());
  return family;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

void listPeople(const SiteOptions& options) {
  FamilyInput input = classifyInput(options.input);
  std::optional<ScratchFolder> scratch;
  std::string work;
  if (input.kind == InputKind::kGedcom) {
    scratch.emplace(temporaryFolder(), "pedsite-");
    work = scratch->make("work");
  }
  Family family = readFamily(input, scratch ? &*scratch : nullptr, work, false);
  std::string wanted = joined(options.listWords);
  Words query = foldedWords(unicodeOfUtf8(wanted));
  if (!wanted.empty() && query.empty()) {
    fail("'%s' holds no letters or digits to look for", wanted.c_str());
  }
  std::vector<const Person*> rows = peopleMatching(family.people, query);
  if (rows.empty()) {
    fail("nobody in %s has a name that matches '%s'", input.shown.c_str(), wanted.c_str());
  }
  printPeopleTable(stdout, rows, "");
}

std::string checkedFrames(const SiteOptions& options) {
  std::string frames = options.frames.empty() ? defaultFramesFolder() : options.frames;
  if (const char* missing = missingFrameFile(frames)) {
    fail(
        "the frames folder %s holds no readable %s; --frames names a folder with "
        "ped_hdr.txt, ped_tail.txt, ndx_hdr.txt and ndx_tail.txt",
        frames.c_str(), missing);
  }
  frameAssets(frames);  // a symbolic link among the files to publish is refused before any work
  return frames;
}

void copyFrames(const std::string& frames, const std::string& work) {
  for (const char* name : kFrameFiles) copyFramesFile(frames, name, work + "/" + name);
}

void announce(const Person& start, const SiteOptions& options) {
  std::printf("Starting from RIN %u%s%s%s: %s\n", static_cast<unsigned>(start.rin),
              start.xref.empty() ? "" : " (", start.xref.c_str(), start.xref.empty() ? "" : ")",
              start.name.c_str());
  if (options.livingYears > 0) {
    std::printf(
        "Privacy: anyone who may be living is shown as \"Living\", without dates, places or "
        "notes (--living-years %d).\n",
        options.livingYears);
  } else {
    std::printf(
        "Privacy off (--show-living): everyone is published in full, the living included.\n");
  }
  std::fflush(stdout);
}

std::vector<std::string> pedchartArgs(const Person& start, const SiteOptions& options) {
  std::vector<std::string> args = {"-r", std::to_string(start.rin), "-f", options.prefix};
  if (options.notes) args.insert(args.end(), {"-n", "1"});
  if (options.rins) args.insert(args.end(), {"-R", "1"});
  if (options.livingYears > 0) args.insert(args.end(), {"-P", std::to_string(options.livingYears)});
  return args;
}

void makeCharts(const Person& start, const SiteOptions& options, const ScratchFolder& scratch,
                const std::string& work) {
  ChildSpec child;
  child.program = siblingProgram("pedchart");
  child.name = "pedchart";
  child.args = pedchartArgs(start, options);
  child.workDir = work;
  child.setEnv = {{"TMP", scratch.make("sort")}};  // the index sort's run files
  child.output = ChildOutput::kRead;
  ChartProgress progress(stderr, isatty(STDERR_FILENO) == 1);
  int status = runChild(child, [&progress](std::string_view output) { progress.take(output); });
  progress.finish();
  if (status != 0) {
    fail(
        "the charts could not be made (pedchart ended with status %d after the message "
        "above); %s is as it was",
        status, options.outdir.c_str());
  }
}

// OUTDIR as the user named it, without a slash at its end, for the closing lines.
std::string shownFolder(const std::string& outdir) {
  std::string shown = outdir;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

void buildSite(const SiteOptions& options) {
  siblingProgram("pedchart");
  std::string frames = checkedFrames(options);
  FamilyInput input = classifyInput(options.input);
  if (input.kind == InputKind::kGedcom) siblingProgram("ged2paf");
  OutputPlan plan = planOutput(options.outdir, options.force, {input.path, frames});
  ScratchFolder scratch(scratchBeside(plan));
  // Again under the claim: a run that has ended may have changed OUTDIR meanwhile.
  plan = planOutput(options.outdir, options.force, {input.path, frames});
  std::string work = scratch.make("work");
  if (input.kind == InputKind::kPafFolder) {
    std::printf("Reading the PAF database in %s\n", input.shown.c_str());
    linkPafFiles(input, work);
  }
  Family family = readFamily(input, &scratch, work, true);
  const Person& start = options.person.empty()
                            ? family.people.front()
                            : findPerson(options.person, family.people, family.source);
  copyFrames(frames, work);
  announce(start, options);
  makeCharts(start, options, scratch, work);
  std::string finished = scratch.make("site");
  SiteCounts counts = takePages(work, finished, frames, options.prefix);
  putInPlace(finished, plan, scratch.path());
  std::string shown = shownFolder(options.outdir);
  std::printf("Made %d chart%s of %d %s (of %zu in %s) in %s.\n", counts.charts,
              counts.charts == 1 ? "" : "s", counts.people,
              counts.people == 1 ? "person" : "people", family.people.size(), input.shown.c_str(),
              shown.c_str());
  std::printf("Open %s/%s_001.html in a browser; the index of names is %s/%s_ndx.html.\n",
              shown.c_str(), options.prefix.c_str(), shown.c_str(), options.prefix.c_str());
}

int runCommand(const ParsedCommand& command) {
  switch (command.kind) {
    case CommandKind::kHelp: printHelp(); return 0;
    case CommandKind::kVersion: printVersion(); return 0;
    case CommandKind::kUsageError: printUsageError(command.error); return kFailureStatus;
    case CommandKind::kList: listPeople(command.options); return 0;
    case CommandKind::kSite: buildSite(command.options); return 0;
  }
  return kFailureStatus;
}

}  // namespace

int runPedsite(const std::vector<std::string>& args) {
  catchEndingSignals();
  int status = kFailureStatus;
  try {
    status = runCommand(parseCommand(args));
  } catch (const SiteFailure&) {
    status = kFailureStatus;
  } catch (const platform::FatalExit&) {
    status = kFailureStatus;
  } catch (const Interrupted&) {
    std::fflush(stdout);
    platform::closeAllFiles();
    dieBySignal(caughtSignal());
  } catch (const std::exception& error) {
    // Unforeseen (no memory, say): a message, and the scratch folders removed on the way.
    std::fflush(stdout);
    std::fprintf(stderr, "pedsite: %s\n", error.what());
    status = kFailureStatus;
  }
  if (std::fflush(stdout) != 0 && status == 0) status = kFailureStatus;
  platform::closeAllFiles();
  if (caughtSignal() != 0) dieBySignal(caughtSignal());
  return status;
}

}  // namespace site
