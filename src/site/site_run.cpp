// The pedsite run (see site_run.h). A site build checks everything it can before the
// work (ged2paf for a GEDCOM file, the frame files, INPUT, OUTDIR), then, in a
// private scratch folder beside OUTDIR: the database (converted or linked) and its
// people, the family model beside it (site_model.h; a GEDCOM file's read while
// ged2paf converts it), the people of the first chart (--person, else the one with
// the most known ancestors), the frame files, the charts drawn in this process by the
// chart engine (driver/chart_run.h; by default of everyone, their names linked to the
// person pages, where everyone was drawn kept in memory), all but the chart pages
// removed from the folder they were drawn in, pedsite's own pages written beside them
// (on the threads PEDSITE_THREADS allows: their stylesheet, the pages of the sources
// and the shared notes and the places while the charts are drawn; then the pages of
// the people with their media, the index of everyone and the front door), and that
// folder renamed to OUTDIR. --list reads the database
// (a GEDCOM file converted in a scratch folder under TMPDIR) and prints the table of
// its people.
#include "site/site_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "chart/markup/person_links.h"
#include "driver/chart_run.h"
#include "family/paf_family_reader.h"
#include "import/survey/parts_policy.h"
#include "platform/ending/fatal.h"
#include "platform/files/files.h"
#include "platform/on_threads.h"
#include "platform/text/utf8_text.h"
#include "site/failure/site_failure.h"
#include "site/pages/chart_drawings.h"
#include "site/pages/frames/frame_assets.h"
#include "site/pages/frames/frames_folder.h"
#include "site/pages/frames/site_style.h"
#include "site/pages/front/front_door.h"
#include "site/pages/html_text.h"
#include "site/pages/index/everyone_index.h"
#include "site/pages/media/media_shelf.h"
#include "site/pages/model/fact_catalog.h"
#include "site/pages/person/person_page.h"
#include "site/pages/places/places_index.h"
#include "site/pages/sources/source_pages.h"
#include "site/people/most_ancestors.h"
#include "site/people/name_folding.h"
#include "site/people/people_table.h"
#include "site/people/person_lookup.h"
#include "site/process/chart_progress.h"
#include "site/process/ending_signals.h"
#include "site/process/family_input.h"
#include "site/process/program_location.h"
#include "site/process/scratch_folder.h"
#include "site/site_family.h"
#include "site/site_model.h"
#include "site/site_options.h"
#include "site/site_output.h"
#include "site/site_pages.h"

namespace site {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// INPUT, which --charset goes with only when it is a GEDCOM file.
FamilyInput classifiedInput(const SiteOptions& options) {
  FamilyInput input = classifyInput(options.input);
  if (input.kind == InputKind::kPafFolder && !options.charset.empty()) {
    fail(
        "--charset names the character set of a GEDCOM file, but %s is a folder holding a PAF "
        "database, whose texts say their own",
        input.shown.c_str());
  }
  return input;
}

void listPeople(const SiteOptions& options) {
  FamilyInput input = classifiedInput(options);
  // A GEDCOM file is read into the model alone: no database, no limit of PAF's.
  if (input.kind == InputKind::kGedcom) refuseBadReadingThreads();
  std::optional<model::FamilyModel> model;
  FamilyReading reading;
  reading.charset = options.charset;
  reading.livingYears = options.livingYears;
  reading.convert = false;
  reading.gedcomModel = [&] { return &model.emplace(readGedcomFileModel(input, options.charset)); };
  SiteFamily family = readSiteFamily(input, reading);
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

// What the run reads, as named: INPUT and its files, the frames folder, its files and
// those they link to, and the programs; OUTDIR and the scratch folder must not hold any.
std::vector<std::string> filesRead(const FamilyInput& input, const std::string& frames) {
  std::vector<std::string> files = inputFiles(input);
  files.push_back(frames);
  for (const char* name : kFrameFiles) files.push_back(frames + "/" + name);
  for (const std::string& name : frameAssets(frames)) files.push_back(frames + "/" + name);
  if (input.kind == InputKind::kGedcom) files.push_back(siblingProgram("ged2paf"));
  return files;
}

void copyFrames(const std::string& frames, const std::string& work) {
  for (const char* name : kFrameFiles) copyFramesFile(frames, name, work + "/" + name);
}

void printPerson(const char* what, const Person& person) {
  std::printf("%s RIN %u%s%s%s: %s\n", what, static_cast<unsigned>(person.rin),
              person.xref.empty() ? "" : " (", person.xref.c_str(), person.xref.empty() ? "" : ")",
              person.name.c_str());
}

void announce(const Person& start, const Person* spouse, const SiteOptions& options) {
  printPerson("Starting from", start);
  if (spouse != nullptr) printPerson("  with the spouse", *spouse);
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

// The name of the site: --title, else the input's name without its extension; as
// valid UTF-8 without control characters, as every page and pedchart's -t get it.
std::string siteTitle(const SiteOptions& options, const FamilyInput& input) {
  if (!options.title.empty()) return platform::printableUtf8(options.title);
  fs::path path(input.path);
  while (!path.has_filename() && path.has_parent_path() && path != path.parent_path()) {
    path = path.parent_path();
  }
  std::string name =
      input.kind == InputKind::kGedcom ? path.stem().string() : path.filename().string();
  return name.empty() || name == "/" ? "Family tree" : platform::printableUtf8(name);
}

// The options of the charts: pedchart's -r, -s, -f, -a 1 (unless --ancestors-only),
// -t, -n 1 -N 1 and -R 1 as pedsite's options ask; the living are masked already.
run::RunOptions chartOptions(const Person& start, const Person* spouse, const SiteOptions& options,
                             const std::string& title) {
  run::RunOptions chart;
  chart.startRin = static_cast<int16_t>(start.rin);
  if (spouse != nullptr) chart.startSpouseRin = static_cast<int16_t>(spouse->rin);
  chart.filePrefix = options.prefix;
  if (!options.ancestorsOnly) chart.wholeFamily = 1;
  chart.siteTitle = title;
  // Notes that several people's chains share are printed once (a crafted database
  // would otherwise print one chain for everyone who names it).
  if (options.notes) chart.showNotes = chart.notesOnce = 1;
  if (options.rins) chart.showRin = 1;
  return chart;
}

// A console of the charts whose lines go to the progress shown on the error stream.
std::FILE* progressConsole(ChartProgress& progress) {
  cookie_io_functions_t calls{};
  calls.write = [](void* cookie, const char* data, size_t size) -> ssize_t {
    static_cast<ChartProgress*>(cookie)->take(std::string_view(data, size));
    return static_cast<ssize_t>(size);
  };
  std::FILE* console = fopencookie(&progress, "w", calls);
  if (console == nullptr) fail("cannot show the progress of the charts: %s", std::strerror(errno));
  std::setvbuf(console, nullptr, _IONBF, 0);  // each line as it comes
  return console;
}

// The charts drawn in this process into the work folder, their names linked as the
// links say; where everyone was drawn.
ChartDrawings makeCharts(const run::RunOptions& chartOptions, const std::string& links,
                         const SiteFamily& family, const SiteOptions& options,
                         const ScratchFolder& scratch, const std::string& work) {
  int folder = open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (folder < 0)
    fail("cannot open the folder of the charts %s: %s", work.c_str(), std::strerror(errno));
  family::PafFamilyReader reader;
  reader.setLiving(family.living);  // the charts keep the same people private as the pages
  driver::ChartRun run(reader);
  chart::RunContext& context = run.context;
  context.options = chartOptions;
  context.folder = folder;
  context.sortFolder = scratch.make("sort");
  context.betweenCharts = checkInterrupted;
  if (!links.empty()) chart::takePersonLinks(context.links, links);
  ChartProgress progress(stderr, isatty(STDERR_FILENO) == 1, false);
  context.console = progressConsole(progress);
  bool made = false;
  try {
    driver::runChartsInFolder(run, &family.relations);
    made = true;
  } catch (const driver::ChartRunFailed&) {
  } catch (...) {
    std::fclose(context.console);
    close(folder);
    throw;
  }
  std::fclose(context.console);
  close(folder);
  progress.finish();
  if (!made) {
    fail(
        "the charts could not be made (pedchart ended with status %d after the message "
        "above); %s is as it was",
        platform::kFatalStatus, options.outdir.c_str());
  }
  return chartDrawingsOf(context.whereabouts.drawings);
}

// OUTDIR as the user named it, without a slash at its end, for the closing lines.
std::string shownFolder(const std::string& outdir) {
  std::string shown = outdir;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  return shown;
}

struct SiteMade {
  int charts = 0;
  size_t personPages = 0;
  size_t sourcePages = 0;
  size_t places = 0;
  size_t media = 0;
  uint32_t peopleInDatabase = 0;  // as the charts count them
  uint32_t charted = 0;
  uint32_t chartedLiving = 0;
};

std::string plural(unsigned long long count, const char* one, const char* many) {
  return withThousands(count) + " " + (count == 1 ? one : many);
}

void sayWhatWasMade(const SiteMade& made, const SiteFamily& family, const SiteOptions& options) {
  std::string shown = shownFolder(options.outdir);
  std::string what = plural(made.charts, "chart", "charts");
  if (!options.ancestorsOnly) {
    what += ", " + plural(made.personPages, "person page", "person pages") + ", " +
            plural(made.sourcePages, "source page", "source pages") + ", the index of " +
            plural(made.places, "place", "places") + ", " +
            plural(made.media, "media file", "media files") +
            ", the index of everyone and the front door";
  }
  std::printf("Made %s in %s.\n", what.c_str(), shown.c_str());
  std::string charted = made.charted == made.peopleInDatabase
                            ? plural(made.charted, "person", "people")
                            : withThousands(made.charted) + " of the " +
                                  plural(made.peopleInDatabase, "person", "people") + " in " +
                                  family.source.label;
  std::string privacy = options.livingYears <= 0 ? "everyone shown in full (--show-living)"
                        : made.chartedLiving == 0
                            ? "none of them kept private as living"
                            : withThousands(made.chartedLiving) + " of them kept private as living";
  std::printf("%s charted, %s.\n", charted.c_str(), privacy.c_str());
  if (options.ancestorsOnly) {
    std::printf("Open %s/%s_001.html in a browser; the index of names is %s/%s_ndx.html.\n",
                shown.c_str(), options.prefix.c_str(), shown.c_str(), options.prefix.c_str());
  } else {
    std::printf("Open %s/%s in a browser; the index of everyone is %s/%s_ndx.html.\n",
                shown.c_str(), kFrontDoorPage, shown.c_str(), options.prefix.c_str());
  }
}

// Everyone the charts draw counts, also a record that holds no individual (marked
// "D") but that a marriage names: a person on the charts, and with privacy a living
// one; so does a RIN beyond the database that a marriage names, drawn empty.
void countCharted(const ChartDrawings& drawings, const SiteFamily& family, SiteMade& made) {
  made.charted = drawings.peopleDrawn();
  made.peopleInDatabase = static_cast<uint32_t>(family.people.size());
  for (uint32_t rin = 1; rin <= UINT16_MAX; ++rin) {
    if (drawings.of(rin).empty()) continue;
    if (rin >= family.byRin.size() || family.byRin[rin] == nullptr) ++made.peopleInDatabase;
    if (isShownLiving(family, rin)) ++made.chartedLiving;
  }
}

// The threads the person pages are written on: PEDSITE_THREADS (a whole number
// from 1 to 1024; 1 writes them on the main thread alone), else one for each core.
// The pages are the same on any number.
constexpr const char* kPageThreadsVariable = "PEDSITE_THREADS";

unsigned pageThreads() {
  const char* value = std::getenv(kPageThreadsVariable);
  if (value == nullptr || *value == '\0') return 0;
  std::optional<unsigned> threads = gedimport::threadsSetting(value);
  if (!threads) {
    fail(
        "%s must be a whole number of threads from 1 to 1024 (1 writes the pages on one "
        "thread), not '%s'",
        kPageThreadsVariable, value);
  }
  return *threads;
}

// pedsite's own pages of the site of the whole family, and what they share: the
// model as the pages show it (the drawings given once the charts are drawn), the
// media shelf and the catalog of the facts.
struct OwnPages {
  OwnPages(const model::FamilyModel& model, const SiteFamily& family, const SiteNaming& naming,
           const SiteOptions& options, const std::string& finished)
      : view(viewOfModel(model, family, nullptr, naming.prefix, options.notes)),
        shelf(model.origin, finished, shownFolder(options.outdir)),
        catalog(catalogFacts(view)) {}
  ModelView view;
  MediaShelf shelf;
  FactCatalog catalog;
};

// The pages that need no drawings, part by part: 0 the style, the pages of the
// sources and of the shared notes; 1 the index of places. Each part writes files of
// its own, reads what all share and counts into a field of its own; the media shelf
// guards its copies itself.
constexpr size_t kEarlyParts = 2;

void writeEarlyPart(size_t part, const std::string& finished, OwnPages& own,
                    const SiteNaming& naming, const std::string& shown, SiteMade& made) {
  if (part == 0) {
    writeSiteStyle(finished, shown);
    made.sourcePages = writeSourcePages(finished, own.view, own.catalog, own.shelf, naming, shown);
    writeNotePages(finished, own.view, naming, shown);
  } else {
    made.places = writePlacesIndex(finished, own.view, own.catalog, naming, shown);
  }
}

void writeHeldMessages(const std::vector<std::string>& held) {
  std::fflush(stdout);  // what was said before comes first
  for (const std::string& text : held) std::fputs(text.c_str(), stderr);
}

// The pages that link to the charts: the pages of the people (on the threads
// given), the index of everyone, and the front door.
void writePagesOfTheCharts(const std::string& finished, const SiteFamily& family,
                           const model::FamilyModel& model, const ChartDrawings& drawings,
                           OwnPages& own, const SiteNaming& naming, const SiteOptions& options,
                           const Person& start, unsigned threads, SiteMade& made) {
  std::string shown = shownFolder(options.outdir);
  own.view.drawings = &drawings;
  made.personPages = writePersonPages(finished, own.view, own.shelf, naming, shown, threads);
  IndexPages index = writeEveryoneIndex(finished, family.people, family.relations, drawings, naming,
                                        shown, otherNamesOf(model, family));
  made.media = own.shelf.copied();
  FrontDoor door;
  door.people = family.people.size();
  door.families = model.families.size();
  door.places = made.places;
  door.sources = model.sources.size();
  for (const Person& person : family.people) door.keptPrivate += person.living;
  door.firstChartOf = fullName(shownName(start));
  door.letters = index.letters;
  door.letterLinks = index.letterLinks;
  writeFrontDoor(finished, naming, door, shown);
}

// The first chart's person: --person, else the one with the most known ancestors.
const Person& startPerson(const SiteFamily& family, const SiteOptions& options) {
  if (!options.person.empty()) return findPerson(options.person, family.people, family.source);
  std::vector<uint32_t> rins;
  rins.reserve(family.people.size());
  for (const Person& person : family.people) rins.push_back(person.rin);
  return *family.byRin[mostAncestors(family.relations, rins)];
}

void buildSite(const SiteOptions& options) {
  unsigned threads = pageThreads();
  std::string frames = checkedFrames(options);
  FamilyInput input = classifiedInput(options);
  if (input.kind == InputKind::kGedcom) siblingProgram("ged2paf");
  std::vector<std::string> reads = filesRead(input, frames);
  OutputPlan plan = planOutput(options.outdir, options.force, reads);
  ScratchFolder scratch(scratchBeside(plan));
  // Again under the claim: a run that has ended may have changed OUTDIR meanwhile.
  plan = planOutput(options.outdir, options.force, reads);
  std::string work = scratch.make("work");
  if (input.kind == InputKind::kPafFolder) {
    std::printf("Reading the PAF database in %s\n", input.shown.c_str());
    linkPafFiles(input, work);
  }
  // The model is read from the file, on a thread of its own, while ged2paf makes the
  // charts' database of it; with PEDSITE_THREADS=1 it is read after, on this thread.
  ModelOnTheWay early;
  if (!options.ancestorsOnly && threads > 1) early = readModelMeanwhile(input, options.charset);
  // A GEDCOM file's people and relations come from its model, once ged2paf has made
  // the charts' database of it.
  std::optional<model::FamilyModel> model;
  FamilyReading reading;
  reading.scratch = &scratch;
  reading.work = work;
  reading.charset = options.charset;
  reading.showSummary = true;
  reading.livingYears = options.livingYears;
  if (!options.ancestorsOnly) {
    reading.gedcomModel = [&] {
      return &model.emplace(readGedcomFileModel(input, options.charset, &early));
    };
  }
  SiteFamily family = readSiteFamily(input, reading);
  if (model) {
    joinSiteModel(input, *model, family);
  } else if (!options.ancestorsOnly) {
    model.emplace(readSiteModel(input, family, options.charset, &early));
  }
  const Person& start = startPerson(family, options);
  const Person* spouse = chosenSpouse(family, start, options.spouse);
  copyFrames(frames, work);
  announce(start, spouse, options);
  std::string links;
  if (model) links = chartLinks(viewOfModel(*model, family, nullptr, options.prefix, false));
  SiteNaming naming{siteTitle(options, input), options.prefix};
  std::string finished = work;  // the pages stay where the charts were drawn
  // pedsite's own pages go to a folder of their own until the charts' folder holds
  // only the chart pages, and then join them there.
  std::string pages = model ? scratch.make("pages") : "";
  std::optional<OwnPages> own;
  if (model) own.emplace(*model, family, naming, options, pages);
  // The charts on a thread of their own while the pages that need no drawings are
  // written on others; with PEDSITE_THREADS=1 one after the other on this thread.
  SiteMade made;
  ChartDrawings drawings;
  run::RunOptions charts = chartOptions(start, spouse, options, naming.title);
  std::string shown = shownFolder(options.outdir);
  // The pages' messages wait: when the charts fail, theirs is the one failure told.
  std::vector<std::string> held(kEarlyParts);
  bool chartsFailed = false;
  try {
    platform::runOnThreads(own ? 1 + kEarlyParts : 1, threads, [&](size_t part) {
      if (part == 0) {
        try {
          drawings = makeCharts(charts, links, family, options, scratch, work);
        } catch (...) {
          chartsFailed = true;
          throw;
        }
      } else {
        HeldMessages hold(held[part - 1]);
        writeEarlyPart(part - 1, pages, *own, naming, shown, made);
      }
    });
  } catch (...) {
    if (!chartsFailed) writeHeldMessages(held);
    throw;
  }
  writeHeldMessages(held);
  made.charts = keepChartPages(work, options.prefix, options.ancestorsOnly);
  std::jthread writingOut = writeOutMeanwhile(finished);  // the charts, while pedsite works
  countCharted(drawings, family, made);
  if (own) {
    writePagesOfTheCharts(pages, family, *model, drawings, *own, naming, options, start, threads,
                          made);
    own.reset();  // the media shelf lets go of the folder
    moveOwnPages(pages, finished, shown);
  }
  copyFrameAssets(frames, finished);
  writingOut.join();
  putInPlace(finished, plan, scratch.path());
  sayWhatWasMade(made, family, options);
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
