// OUTDIR as pedsite treats it: an existing folder that is not empty is refused, and
// --force replaces only an earlier site (and never one that holds the input); a
// folder that cannot be written, a mount point, a disk that fills and a signal in the
// middle of the cascade each end with a clear message (or by that signal), OUTDIR as
// it was and no scratch folder left behind. A second run to the same OUTDIR is
// refused while the first goes on; after a run killed by SIGKILL the next run clears
// (or, for an earlier site set aside, puts back) what it left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/bounded_run.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

// The site of the example from RIN 1.
RunResult makeSite(const ScratchDir& dir, const std::string& outdir,
                   const std::vector<std::string>& more = {},
                   const testsupport::SiteRun& how = {}) {
  std::vector<std::string> args = more;
  args.insert(args.end(), {testsupport::exampleGedcom(), outdir});
  return testsupport::runPedsite(dir.path(), args, how);
}

TEST(SiteOutdir, AFolderThatIsNotEmptyIsRefusedAndAnEmptyOneTaken) {
  ScratchDir dir;
  fs::create_directory(dir.file("site"));
  dir.write("site/mine.txt", "mine");
  RunResult refused = makeSite(dir, "site");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "pedsite: site already exists and is not empty; name a new folder, or "
            "give --force to replace an earlier site there\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("site")),
            (std::map<std::string, std::string>{{"mine.txt", "mine"}}));

  RunResult notSite = makeSite(dir, "site", {"--force"});
  EXPECT_EQ(notSite.status, 1);
  EXPECT_EQ(notSite.err,
            "pedsite: site holds no index page (*_ndx.html), so it is no earlier "
            "site; --force replaces only an earlier site: name a new folder\n");

  dir.write("file", "x");
  EXPECT_EQ(makeSite(dir, "file").err,
            "pedsite: file exists and is not a folder; name a new folder\n");
  EXPECT_EQ(makeSite(dir, "no/site").err,
            "pedsite: cannot make no/site: there is no folder " + dir.file("no") + "\n");
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"file", "site"}));

  fs::create_directory(dir.file("empty"));
  ASSERT_EQ(makeSite(dir, "empty").status, 0);
  ScratchDir fresh;
  ASSERT_EQ(makeSite(fresh, "site").status, 0);
  EXPECT_EQ(testsupport::snapshot(dir.file("empty")), testsupport::snapshot(fresh.file("site")));
}

TEST(SiteOutdir, ForceReplacesAnEarlierSiteAsAWhole) {
  ScratchDir dir;
  ASSERT_EQ(makeSite(dir, "site", {"--show-living", "--person", "101"}).status, 0);
  dir.write("site/added.txt", "added by hand");
  RunResult replaced = makeSite(dir, "site", {"--force"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  ScratchDir fresh;
  ASSERT_EQ(makeSite(fresh, "site").status, 0);
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), testsupport::snapshot(fresh.file("site")));
  EXPECT_EQ(dir.list(), std::vector<std::string>{"site"});

  // An earlier site that holds the input is not replaced.
  testsupport::convertGedcom(testsupport::exampleGedcom(), dir.file("site/tree"));
  auto before = testsupport::snapshot(dir.file("site"));
  RunResult kept = testsupport::runPedsite(dir.path(), {"--force", "site/tree", "site"});
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(kept.err, "pedsite: site holds " + dir.file("site/tree") +
                          ", which replacing it would remove; name another folder\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), before);
}

TEST(SiteOutdir, AFolderThatCannotBeWrittenIsNamed) {
  bool asNobody = testsupport::canRunUnprivileged();
  if (!asNobody && geteuid() == 0) GTEST_SKIP() << "root without setpriv cannot lose write access";
  ScratchDir dir;
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directory(dir.file("closed"));
  fs::permissions(dir.file("closed"), fs::perms::owner_all | fs::perms::group_exec |
                                          fs::perms::others_exec | fs::perms::group_read |
                                          fs::perms::others_read);
  if (!asNobody)
    fs::permissions(dir.file("closed"), fs::perms::owner_write, fs::perm_options::remove);
  testsupport::SiteRun how;
  how.unprivileged = true;
  RunResult parent = makeSite(dir, "closed/site", {}, how);
  EXPECT_EQ(parent.status, 1);
  EXPECT_EQ(parent.err,
            "pedsite: cannot make a folder in " + dir.file("closed") + ": Permission denied\n");
  EXPECT_TRUE(fs::is_empty(dir.file("closed")));

  // An empty OUTDIR of its own that the user may not write, in a folder he may.
  fs::create_directory(dir.file("open"));
  fs::permissions(dir.file("open"), fs::perms::all);
  fs::create_directory(dir.file("open/site"));
  if (!asNobody)
    fs::permissions(dir.file("open/site"), fs::perms::owner_write, fs::perm_options::remove);
  RunResult own = makeSite(dir, "open/site", {}, how);
  EXPECT_EQ(own.status, 1);
  EXPECT_EQ(own.err,
            "pedsite: open/site is not writable (Permission denied); name another folder\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("open")),
            (std::map<std::string, std::string>{{"site/", ""}}));
}

TEST(SiteOutdir, AFullDiskLeavesOutdirAsItWas) {
  ScratchDir dir;
  ASSERT_EQ(makeSite(dir, "old").status, 0);
  auto old = testsupport::snapshot(dir.file("old"));
  testsupport::convertGedcom(testsupport::exampleGedcom(), dir.file("tree"));
  // The first chart's page is larger than the limit: from a GEDCOM file as from the
  // PAF folder the cascade fails on it.
  const std::string gedcom = testsupport::exampleGedcom();
  const std::vector<std::string> failed = {
      "Unable to write output file ped_001.html. Aborting\n",
      "pedsite: the charts could not be made (see the message above); OUTDIR is as it was\n"};
  const std::pair<std::string, std::vector<std::string>> cases[] = {{gedcom, failed},
                                                                    {"tree", failed}};
  // Frame files of a few bytes, so the limit falls on a page or a database file.
  ScratchDir frames;
  for (const char* name : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
    frames.write(name, "<!-- frame -->\n");
  }
  testsupport::SiteRun how;
  how.fileSizeLimit = 4000;
  for (const auto& [input, messages] : cases) {
    for (const char* outdir : {"site", "old"}) {
      SCOPED_TRACE(input + " " + outdir);
      RunResult run = testsupport::runPedsite(
          dir.path(), {"--force", "--frames", frames.path(), "--person", "101", input, outdir},
          how);
      EXPECT_EQ(run.status, 1);
      std::string end = messages[1];
      if (size_t at = end.find("OUTDIR"); at != std::string::npos) end.replace(at, 6, outdir);
      EXPECT_NE(run.err.find(messages[0]), std::string::npos) << run.err;
      EXPECT_TRUE(run.err.size() > end.size() && run.err.substr(run.err.size() - end.size()) == end)
          << run.err;
      EXPECT_EQ(dir.list(), (std::vector<std::string>{"old", "tree"}));
    }
  }
  EXPECT_EQ(testsupport::snapshot(dir.file("old")), old);
}

// A small file system of its own, mounted while the object lives (root only).
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& path, const std::string& size = "48k") : path_(path) {
    fs::create_directory(path);
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

TEST(SiteOutdir, AFullFileSystemLeavesNothingOnIt) {
  ScratchDir dir;
  SmallFileSystem small(dir.file("small"));
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  RunResult run = makeSite(dir, "small/site", {"--person", "101"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Unable to write output file"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_empty(dir.file("small")));
}

// The example's site as a run of its own makes it.
std::map<std::string, std::string> exampleSite() {
  ScratchDir fresh;
  EXPECT_EQ(makeSite(fresh, "site").status, 0);
  return testsupport::snapshot(fresh.file("site"));
}

// The example's site to "site", stopped by the open hook as it makes the second chart
// page (the charts are drawn in pedsite's own process), its scratch folder in use.
testsupport::RunSpec siteStoppedAtTheSecondChart(const ScratchDir& dir) {
  testsupport::RunSpec command;
  command.program = PEDSITE_BIN;
  command.argv0 = "pedsite";
  command.args = {"--frames", EXAMPLES_DIR, testsupport::exampleGedcom(), "site"};
  command.workDir = dir.path();
  command.setEnv = {testsupport::openHook("stop", "ped_002.html"),
                    {"SOURCE_DATE_EPOCH", testsupport::kFixedEpoch}};
  return command;
}

// The run stopped so is given a signal: it ends by it, with nothing left behind.
TEST(SiteOutdir, ASignalEndsTheRunAndRemovesTheScratchFolder) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    testsupport::BackgroundRun run(siteStoppedAtTheSecondChart(dir));
    ASSERT_TRUE(run.waitUntilStopped());
    EXPECT_TRUE(fs::exists(dir.file(".site.pedsite/work/ped_002.html")));
    run.signal(signal);
    RunResult ended = run.finish();
    EXPECT_EQ(ended.status, 128 + signal) << ended.err;
    EXPECT_EQ(dir.list(), std::vector<std::string>{});
  }
}

TEST(SiteOutdir, AMountPointIsRefusedBeforeAnyWork) {
  // No folder can be renamed into the place of a mount point, so the site could not
  // appear there whole: refused at once, the mount as it was.
  ScratchDir dir;
  SmallFileSystem mounted(dir.file("mnt"), "4m");
  if (!mounted.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (not root?)";
  for (bool earlierSite : {false, true}) {
    SCOPED_TRACE(earlierSite ? "--force over an earlier site" : "an empty mount");
    if (earlierSite) dir.write("mnt/ped_ndx.html", "<index>\n");
    auto before = testsupport::snapshot(dir.file("mnt"));
    RunResult run = makeSite(dir, "mnt/", {"--force"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "pedsite: mnt/ is a mount point; pedsite puts a site in place by renaming the "
              "finished folder to its name, which cannot be done to a mount point: name a folder "
              "inside it, such as mnt/site\n");
    EXPECT_EQ(testsupport::snapshot(dir.file("mnt")), before);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"mnt"});
  }
  ASSERT_EQ(makeSite(dir, "mnt/site").status, 0);  // a folder inside it is taken
  ScratchDir fresh;
  ASSERT_EQ(makeSite(fresh, "site").status, 0);
  EXPECT_EQ(testsupport::snapshot(dir.file("mnt/site")), testsupport::snapshot(fresh.file("site")));
}

// A run to "site" held as it draws the second chart (stopped by the open hook), its
// scratch folder in use. pedsite runs no program of its own: nothing but it runs.
class HeldRun {
 public:
  explicit HeldRun(const ScratchDir& dir) : run_(siteStoppedAtTheSecondChart(dir)) {}
  bool waitUntilHeld() { return run_.waitUntilStopped(); }
  RunResult letGo() { return run_.finish(); }
  RunResult kill() {
    run_.signal(SIGKILL);
    return run_.finish();
  }

 private:
  testsupport::BackgroundRun run_;
};

TEST(SiteOutdir, ASecondRunToTheSameOutdirIsRefusedAtOnce) {
  ScratchDir dir;
  HeldRun first(dir);
  ASSERT_TRUE(first.waitUntilHeld());
  auto scratch = testsupport::snapshot(dir.file(".site.pedsite"));
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{}, std::vector<std::string>{"--force"}}) {
    RunResult second = makeSite(dir, "site", more);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(second.err, "pedsite: another pedsite run is making the site site (it works in " +
                              dir.file(".site.pedsite") + "); try again when it has ended\n");
    EXPECT_EQ(testsupport::snapshot(dir.file(".site.pedsite")), scratch);
  }
  RunResult firstEnd = first.letGo();
  EXPECT_EQ(firstEnd.status, 0) << firstEnd.err;
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), exampleSite());
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"site"}));
}

TEST(SiteOutdir, AKilledRunLeavesItsFolderForTheNextRunToClear) {
  ScratchDir dir;
  HeldRun killed(dir);
  ASSERT_TRUE(killed.waitUntilHeld());
  EXPECT_EQ(killed.kill().status, 128 + SIGKILL);
  ASSERT_TRUE(fs::is_directory(dir.file(".site.pedsite/work")));

  // What the killed run left is only removed: a hard link planted among it keeps the
  // file it shares, and that file's other name.
  dir.write("kept.txt", "someone else's\n");
  fs::create_hard_link(dir.file("kept.txt"), dir.file(".site.pedsite/work/planted.html"));
  RunResult next = makeSite(dir, "site");
  ASSERT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(next.err, "");
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), exampleSite());
  EXPECT_EQ(dir.read("kept.txt"), "someone else's\n");
  EXPECT_EQ(fs::hard_link_count(dir.file("kept.txt")), 1u);
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"kept.txt", "site"}));
}

TEST(SiteOutdir, AnEarlierSiteThatAKilledRunSetAsideIsPutBack) {
  // Killed between the two renames that stand for an exchange (where the file system
  // has no RENAME_EXCHANGE): OUTDIR is missing, the earlier site in the scratch folder.
  ScratchDir dir;
  ASSERT_EQ(makeSite(dir, "site", {"--person", "101"}).status, 0);
  auto earlier = testsupport::snapshot(dir.file("site"));
  fs::create_directory(dir.file(".site.pedsite"));
  fs::permissions(dir.file(".site.pedsite"), fs::perms::owner_all);
  fs::rename(dir.file("site"), dir.file(".site.pedsite/old-site"));
  RunResult refused = makeSite(dir, "site");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "pedsite: put back the earlier site as site; a run that was ended had moved it aside\n"
            "pedsite: site already exists and is not empty; name a new folder, or give --force "
            "to replace an earlier site there\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), earlier);
  EXPECT_EQ(dir.list(), std::vector<std::string>{"site"});
}

TEST(SiteOutdir, AScratchFolderNameThatIsNotPedsitesIsRefused) {
  const std::string scratch = ".site.pedsite";
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> plant;
    std::string is;  // what the message says the thing in the way is
  } cases[] = {
      {"a file", [&](const ScratchDir& dir) { dir.write(scratch, "mine\n"); }, "a file or a link"},
      {"a link to a folder",
       [&](const ScratchDir& dir) {
         fs::create_directory(dir.file("elsewhere"));
         fs::create_directory_symlink(dir.file("elsewhere"), dir.file(scratch));
       },
       "a file or a link"},
      {"a folder others may open",
       [&](const ScratchDir& dir) {
         fs::create_directory(dir.file(scratch));
         dir.write(scratch + "/mine.txt", "mine\n");
       },
       "a folder that is yours and only yours to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    c.plant(dir);
    auto before = testsupport::snapshot(dir.path());
    RunResult run = makeSite(dir, "site");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pedsite: " + dir.file(scratch) +
                           " is in the way: pedsite works in a folder of that name, " + c.is +
                           "; remove it\n");
    EXPECT_EQ(testsupport::snapshot(dir.path()), before);
  }
}

}  // namespace

#endif
