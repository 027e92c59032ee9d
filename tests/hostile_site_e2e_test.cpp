// pedsite in hostile surroundings and on hostile input, as a process. Files the run
// reads that lead, by a symbolic link on the way or a bind mount, into OUTDIR or its
// scratch folder: a PAF file, the PAF folder, the GEDCOM file, the frames folder, a
// file the frames link to, the programs; each refused before any work, nothing
// removed, while a link that leads elsewhere is followed. An INPUT that is no file
// named by its path (/dev/stdin redirected from a file or a pipe, /dev/fd/0, a FIFO,
// a device) refused at once with a message that says how to pass a file. Xrefs far
// longer than any ID may be (400 colons, 112 CJK letters), which give short IDs, each
// once, the same in every run, that pedchart's chart names link to; and a --title or
// an input name of invalid UTF-8 and control characters, clean on every page.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/bounded_run.h"
#include "support/link_check.h"
#include "support/site_pages.h"
#include "support/site_support.h"

#ifdef PEDSITE_BIN

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;
using testsupport::ScratchDir;

// A folder bound to another place while the object lives (root only).
class BindMount {
 public:
  BindMount(const std::string& from, const std::string& to) : to_(to) {
    fs::create_directory(to);
    bound_ = mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ~BindMount() {
    if (bound_) umount2(to_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  bool bound() const { return bound_; }

 private:
  std::string to_;
  bool bound_ = false;
};

// The scratch folder's path as the programs see it, with every link resolved.
std::string realPath(const ScratchDir& dir, const std::string& name = "") {
  std::string real = fs::canonical(dir.path()).string();
  return name.empty() ? real : real + "/" + name;
}

// An earlier site (its index page at the top) that holds a PAF database of the
// example in data/ and a copy of the example's GEDCOM file; beside it a PAF folder of
// copies of the same five files.
void plantEarlierSiteAndPaf(const ScratchDir& dir) {
  fs::create_directory(dir.file("site"));
  dir.write("site/ped_ndx.html", "<p>an earlier site</p>\n");
  testsupport::convertGedcom(testsupport::exampleGedcom(), dir.file("site/data"), true);
  fs::copy_file(testsupport::exampleGedcom(), dir.file("site/family.ged"));
  fs::copy(dir.file("site/data"), dir.file("paf"));
}

void replaceByLink(const ScratchDir& dir, const std::string& name, const std::string& target) {
  fs::remove_all(dir.file(name));
  fs::create_symlink(target, dir.file(name));
}

TEST(HostileSurroundings, FilesTheSiteReadsThatLeadIntoOutdirOrItsScratchFolderAreRefused) {
  struct Case {
    std::string what;
    std::function<void(const ScratchDir&)> plant;  // after plantEarlierSiteAndPaf
    std::vector<std::string> args;
    std::string held;    // the real path named, below the scratch folder
    std::string via;     // the name that leads there, or empty
    std::string holder;  // "site" or the scratch folder's real path
  };
  std::vector<Case> cases;
  for (const char* name : testsupport::kPafFileNames) {
    std::string file = std::string("paf/") + name;
    cases.push_back({file + " a link into OUTDIR",
                     [file, name](const ScratchDir& dir) {
                       replaceByLink(dir, file, std::string("../site/data/") + name);
                     },
                     {"--force", "paf", "site"},
                     std::string("site/data/") + name,
                     file,
                     "site"});
  }
  cases.push_back({"the PAF folder a link into OUTDIR",
                   [](const ScratchDir& dir) { replaceByLink(dir, "paf", "site/data"); },
                   {"--force", "paf", "site"},
                   "site/data",
                   "paf",
                   "site"});
  cases.push_back({"a link on the way: alias -> .",
                   [](const ScratchDir& dir) {
                     fs::create_directory_symlink(".", dir.file("alias"));
                     replaceByLink(dir, "paf/indiv2.dat", "../alias/site/data/indiv2.dat");
                   },
                   {"--force", "paf", "site"},
                   "site/data/indiv2.dat",
                   "paf/indiv2.dat",
                   "site"});
  cases.push_back(
      {"the GEDCOM file a link into OUTDIR",
       [](const ScratchDir& dir) { fs::create_symlink("site/family.ged", dir.file("family.ged")); },
       {"--force", "family.ged", "site"},
       "site/family.ged",
       "family.ged",
       "site"});
  cases.push_back(
      {"the frames folder a link into OUTDIR",
       [](const ScratchDir& dir) {
         fs::create_directory(dir.file("site/frames"));
         for (const char* name : {"ped_hdr.txt", "ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
           dir.write(std::string("site/frames/") + name, "<p>frame</p>\n");
         }
         fs::create_directory_symlink("site/frames", dir.file("frames"));
       },
       {"--force", "--frames", "frames", "paf", "site"},
       "site/frames",
       "frames",
       "site"});
  cases.push_back({"a file the frames link to, in OUTDIR below the frames folder",
                   [](const ScratchDir& dir) {
                     dir.write("ped_hdr.txt", "<link rel=\"stylesheet\" href=\"site/look.css\">\n");
                     for (const char* name : {"ped_tail.txt", "ndx_hdr.txt", "ndx_tail.txt"}) {
                       dir.write(name, "<p>frame</p>\n");
                     }
                     dir.write("site/look.css", "p { color: red }\n");
                   },
                   {"--force", "--frames", ".", "paf", "site"},
                   "site/look.css",
                   "",
                   "site"});
  // A run that has gone left its scratch folder; the next run to new empties it.
  cases.push_back({"a PAF file a link into the scratch folder",
                   [](const ScratchDir& dir) {
                     fs::create_directory(dir.file(".new.pedsite"));
                     fs::permissions(dir.file(".new.pedsite"), fs::perms::owner_all);
                     fs::rename(dir.file("paf/notes2.dat"), dir.file(".new.pedsite/notes2.dat"));
                     replaceByLink(dir, "paf/notes2.dat", "../.new.pedsite/notes2.dat");
                   },
                   {"paf", "new"},
                   ".new.pedsite/notes2.dat",
                   "paf/notes2.dat",
                   ".new.pedsite"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    plantEarlierSiteAndPaf(dir);
    c.plant(dir);
    auto before = testsupport::snapshot(dir.path());
    RunResult run = testsupport::runPedsite(dir.path(), c.args);
    std::string held =
        realPath(dir, c.held) + (c.via.empty() ? "" : " (where " + c.via + " leads)");
    std::string expected =
        c.holder == "site"
            ? "pedsite: site holds " + held +
                  ", which replacing it would remove; name another folder\n"
            : "pedsite: " + realPath(dir, c.holder) + " holds " + held +
                  ", which the run would remove: pedsite works in a folder of that name beside " +
                  c.args.back() + " and empties it; move the file out of it\n";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(testsupport::snapshot(dir.path()), before);
  }
}

TEST(HostileSurroundings, ProgramsThatLieInOutdirAreRefused) {
  ScratchDir dir;
  plantEarlierSiteAndPaf(dir);
  fs::create_directory(dir.file("site/bin"));
  // ged2paf, which converts a GEDCOM file; no pedchart is run (the charts are drawn
  // in pedsite's process).
  for (const char* program : {PEDSITE_BIN, GED2PAF_BIN}) {
    fs::copy_file(program, dir.file("site/bin/" + fs::path(program).filename().string()));
  }
  auto before = testsupport::snapshot(dir.path());
  testsupport::SiteRun how;
  how.program = dir.file("site/bin/pedsite");
  RunResult run = testsupport::runPedsite(
      dir.path(), {"--force", "--frames", EXAMPLES_DIR, testsupport::exampleGedcom(), "site"}, how);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pedsite: site holds " + realPath(dir, "site/bin/ged2paf") +
                         ", which replacing it would remove; name another folder\n");
  EXPECT_EQ(testsupport::snapshot(dir.path()), before);
}

TEST(HostileSurroundings, AFileReachedThroughABindMountOfOutdirIsRefused) {
  ScratchDir dir;
  plantEarlierSiteAndPaf(dir);
  BindMount bound(dir.file("site/data"), dir.file("mnt"));
  if (!bound.bound()) GTEST_SKIP() << "cannot bind a folder here (not root?)";
  replaceByLink(dir, "paf/name2.dat", "../mnt/name2.dat");
  auto before = testsupport::snapshot(dir.file("site"));
  RunResult run = testsupport::runPedsite(dir.path(), {"--force", "paf", "site"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pedsite: site holds " + realPath(dir, "mnt/name2.dat") +
                         " (where paf/name2.dat leads), which replacing it would remove; name "
                         "another folder\n");
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), before);
  EXPECT_EQ(testsupport::readFile(dir.file("paf/name2.dat")),
            testsupport::readFile(dir.file("site/data/name2.dat")));
}

TEST(HostileSurroundings, LinksThatLeadElsewhereAreFollowedAndTheSiteMade) {
  ScratchDir dir;
  plantEarlierSiteAndPaf(dir);
  // A folder whose name begins as OUTDIR's is no part of it.
  fs::create_directory(dir.file("site-data"));
  fs::rename(dir.file("paf/name2.dat"), dir.file("site-data/name2.dat"));
  fs::create_symlink("../site-data/name2.dat", dir.file("paf/name2.dat"));
  std::string kept = dir.read("site-data/name2.dat");
  RunResult replaced = testsupport::runPedsite(dir.path(), {"--force", "paf", "site"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(dir.read("site-data/name2.dat"), kept);

  ScratchDir plain;
  testsupport::convertGedcom(testsupport::exampleGedcom(), plain.file("paf"), true);
  ASSERT_EQ(testsupport::runPedsite(plain.path(), {"paf", "site"}).status, 0);
  EXPECT_EQ(testsupport::snapshot(dir.file("site")), testsupport::snapshot(plain.file("site")));
  EXPECT_EQ(dir.list(), (std::vector<std::string>{"paf", "site", "site-data"}));
}

TEST(HostileInput, AnInputThatIsNoFileNamedByItsPathIsRefusedAtOnce) {
  const std::string advice =
      "; INPUT is a GEDCOM file or a folder holding a PAF database, named by its path "
      "(ged2paf reads the file in a process of its own, and more than once): save what it "
      "gives to a file and name that file\n";
  const std::string ownStream =
      " is a stream of pedsite's own, not a regular file (its name leads into /proc)" + advice;
  const std::pair<std::string, std::string> cases[] = {
      {"\"$PEDSITE\" /dev/stdin site < family.ged", "pedsite: /dev/stdin" + ownStream},
      {"cat family.ged | \"$PEDSITE\" /dev/stdin site", "pedsite: /dev/stdin" + ownStream},
      {"\"$PEDSITE\" /dev/fd/0 site < family.ged", "pedsite: /dev/fd/0" + ownStream},
      {"\"$PEDSITE\" --list /dev/stdin < family.ged", "pedsite: /dev/stdin" + ownStream},
      {"\"$PEDSITE\" /proc/self/cwd/family.ged site",
       "pedsite: /proc/self/cwd/family.ged" + ownStream},
      {"\"$PEDSITE\" family.fifo site",
       "pedsite: family.fifo is a pipe (FIFO), not a regular file" + advice},
      {"\"$PEDSITE\" /dev/null site",
       "pedsite: /dev/null is a character device, not a regular file" + advice},
  };
  ScratchDir dir;
  fs::copy_file(testsupport::exampleGedcom(), dir.file("family.ged"));
  ASSERT_EQ(mkfifo(dir.file("family.fifo").c_str(), 0600), 0);
  for (const auto& [command, message] : cases) {
    SCOPED_TRACE(command);
    testsupport::RunSpec shell;
    shell.program = "/bin/sh";
    // A run that opened the FIFO would wait for a writer: the time limit ends it.
    shell.args = {"-c", "timeout 30 " + command};
    shell.workDir = dir.path();
    shell.setEnv = {{"PEDSITE", PEDSITE_BIN}, {"SOURCE_DATE_EPOCH", testsupport::kFixedEpoch}};
    RunResult run = testsupport::runProgram(shell);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"family.fifo", "family.ged"}));
  }
}

// The IDs of the GEDCOM file's people as the person pages and --list give them.
std::set<std::string> idsOfSite(const std::string& site) {
  std::set<std::string> ids;
  for (const auto& [id, part] : testsupport::personParts(site)) ids.insert(id);
  return ids;
}

TEST(HostileInput, LongXrefsGiveShortIdsThatStayTheSameAndAreLinked) {
  const std::string colons(400, ':');
  std::string cjk;
  for (int i = 0; i < 112; ++i) cjk += "\xE5\xAE\xB6";  // 家
  const std::string letters64(64, 'a');
  const std::string letters45(45, 'b');
  const std::string letters44(44, 'c');
  struct Xref {
    std::string xref;
    std::string id;
  };
  const Xref people[] = {
      {"@I" + colons + "@", "I-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A--7c5d94fd785f9c64"},
      {"@" + cjk + "@", "-E5-AE-B6-E5-AE-B6-E5-AE-B6-E5-AE-B6-E5-AE-B6--2ba125db4c5d5bb5"},
      // The same beginning as the first: only the hash tells them apart.
      {"@I" + colons + "x@", "I-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A-3A--b2a046b38a764394"},
      {"@" + letters64 + "@", letters64},  // 64 bytes: kept whole
      {"@" + letters64 + "a@", std::string(46, 'a') + "--8087e9a889f8a14c"},
      // The cut would split the escape of ":" after 45 letters: it goes before it,
      {"@" + letters45 + ":" + letters45 + "@", letters45 + "--1250648fc65247bd"},
      // ... and so after 44 letters.
      {"@" + letters44 + ":" + letters44 + "@", letters44 + "--89b69f1213b2619d"},
      // Twice: the second gets its RIN, as any xref met again does.
      {"@I" + colons + "@", "R8-"},
  };
  std::string gedcom = "0 HEAD\n1 CHAR UTF-8\n";
  for (size_t i = 0; i < std::size(people); ++i) {
    gedcom += "0 " + people[i].xref + " INDI\n1 NAME P" + std::to_string(i + 1) + " /Long/\n";
    if (i + 1 < std::size(people)) gedcom += i < 2 ? "1 FAMS @F1@\n" : "1 FAMC @F1@\n";
  }
  gedcom += "0 @F1@ FAM\n1 HUSB " + people[0].xref + "\n1 WIFE " + people[1].xref + "\n";
  for (size_t i = 2; i < std::size(people) - 1; ++i) gedcom += "1 CHIL " + people[i].xref + "\n";
  gedcom += "0 TRLR\n";
  ScratchDir dir;
  dir.write("long.ged", gedcom);

  std::set<std::string> expected;
  for (const Xref& person : people) {
    EXPECT_LE(person.id.size(), 64u);
    expected.insert(person.id);
  }
  std::vector<std::map<std::string, std::string>> sites;
  for (const char* site : {"first", "second"}) {
    RunResult run = testsupport::runPedsite(dir.path(), {"--show-living", "long.ged", site});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(idsOfSite(dir.file(site)), expected);
    EXPECT_TRUE(testsupport::checkLinks(dir.file(site)).broken.empty());
    sites.push_back(testsupport::snapshot(dir.file(site)));
  }
  EXPECT_EQ(sites[0], sites[1]);
  // Every name on the charts leads to the person's part: no line of the link file
  // was too long for pedchart.
  std::string charts;
  for (const auto& [name, bytes] : sites[0]) {
    if (name.compare(0, 4, "ped_") == 0 && name != "ped_ndx.html") charts += bytes;
  }
  for (const Xref& person : people) {
    EXPECT_NE(charts.find("/" + person.id + ".html#" + person.id + "\""), std::string::npos)
        << person.id;
  }
  RunResult list = testsupport::runPedsite(dir.path(), {"--list", "long.ged", "p5"});
  EXPECT_NE(list.out.find(" " + people[4].id + "  P5 Long"), std::string::npos) << list.out;
}

// True when the bytes are valid UTF-8 without control characters other than the line
// end, the carriage return, the tab and the form feed (between pages of notes).
bool cleanUtf8(const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x80) {
      if ((c < 0x20 &&
           std::string_view("\n\r\t\f").find(static_cast<char>(c)) == std::string_view::npos) ||
          c == 0x7F)
        return false;
      ++at;
      continue;
    }
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (length == 0 || c > 0xF4 || at + length > bytes.size()) return false;
    char32_t code = c & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(bytes[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    bool shortest =
        length == 2 || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    if (!shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        (code >= 0x80 && code <= 0x9F)) {
      return false;
    }
    at += length;
  }
  return true;
}

TEST(HostileInput, ATitleOfInvalidUtf8AndControlCharactersIsCleanOnEveryPage) {
  struct Case {
    std::vector<std::string> args;
    std::string shown;  // the title as every page must hold it
  };
  const Case cases[] = {
      {{"--title", "bad\xFF\xFE\x1B[31m", "family.ged", "site"}, "bad\uFFFD\uFFFD [31m"},
      {{"--title",
        "C1\xC2\x9B"
        "31m\tDEL\x7F \xC0\xAF \xC3\x98ster \xE5\xAE\xB6",
        "--ancestors-only", "--person", "101", "family.ged", "site"},
       "C1 31m DEL  \uFFFD\uFFFD \xC3\x98ster \xE5\xAE\xB6"},
      // Without --title, the input's name is the title.
      {{"bad\xFF\x1B"
        "name.ged",
        "site"},
       "bad\uFFFD name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ScratchDir dir;
    fs::copy_file(testsupport::exampleGedcom(), dir.file("family.ged"));
    fs::copy_file(testsupport::exampleGedcom(), dir.file("bad\xFF\x1B"
                                                         "name.ged"));
    RunResult run = testsupport::runPedsite(dir.path(), c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    int pages = 0;
    for (const auto& [name, bytes] : testsupport::snapshot(dir.file("site"))) {
      if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0) continue;
      ++pages;
      EXPECT_TRUE(cleanUtf8(bytes)) << name;
      EXPECT_NE(bytes.find(c.shown), std::string::npos) << name;
    }
    EXPECT_GT(pages, 2);
  }
}

}  // namespace

#endif  // PEDSITE_BIN
