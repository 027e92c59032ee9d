// The layers of src/: the order of the folders is the list in README.md's "Source
// layout"; a file may include from its own folder and from folders listed before it.
// layerProblems() reads the includes of a source tree against such an order and says
// what breaks it: an include of a folder listed later, a cycle between folders, a
// folder that is not listed or listed but absent, an include that names no file of
// the tree. libraryProblems() holds the includes to the libraries of CMakeLists.txt:
// a folder reaches only its own library and those it links, so that ged2paf links
// only the layers it uses. The tree itself must have none; trees planted in a
// scratch folder show that each kind is found.
//   std::vector<std::string> order = layerOrderIn(readme);
//   std::vector<std::string> problems = layerProblems(srcRoot, order);
//   problems = libraryProblems(srcRoot, kLibraries);
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

namespace fs = std::filesystem;

const std::string kSourceRoot = std::string(SOURCE_DIR) + "/src";

// The folders of the first fenced block after "## Source layout": the first word of
// each line, without a trailing '/'.
std::vector<std::string> layerOrderIn(const std::string& readme) {
  std::vector<std::string> order;
  std::istringstream lines(readme);
  std::string line;
  enum { kBefore, kSection, kBlock } where = kBefore;
  while (std::getline(lines, line)) {
    if (where == kBefore && line == "## Source layout") {
      where = kSection;
    } else if (where == kSection && line.rfind("```", 0) == 0) {
      where = kBlock;
    } else if (where == kBlock && line.rfind("```", 0) == 0) {
      break;
    } else if (where == kBlock) {
      std::string folder = line.substr(0, line.find(' '));
      if (!folder.empty() && folder.back() == '/') folder.pop_back();
      if (!folder.empty()) order.push_back(folder);
    }
  }
  return order;
}

struct Include {
  std::string file;    // relative to the tree
  std::string header;  // relative to the tree
};

// The folder of a path relative to the tree ("" for the tree itself).
std::string folderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

// Every source file's quoted includes, in the order of the files' names; an include
// without a folder names a file of the includer's own folder.
std::vector<Include> includesOf(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Include> includes;
  std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const std::string& file : files) {
    std::ifstream in(root / file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, quoted)) continue;
      std::string header = match[1];
      if (header.find('/') == std::string::npos && !folderOf(file).empty()) {
        header = folderOf(file) + "/" + header;
      }
      includes.push_back({file, header});
    }
  }
  return includes;
}

// The folders of the edges that lie on a cycle, each cycle once, as "a -> b -> a".
std::vector<std::string> cyclesOf(const std::map<std::string, std::set<std::string>>& edges) {
  // Tarjan's strongly connected components; a component of more than one folder is a
  // cycle, shown from its first folder along the edges within it.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::set<std::string>> components;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    index[folder] = low[folder] = next++;
    stack.push_back(folder);
    onStack.insert(folder);
    auto out = edges.find(folder);
    if (out != edges.end()) {
      for (const std::string& to : out->second) {
        if (!index.count(to)) {
          visit(to);
          low[folder] = std::min(low[folder], low[to]);
        } else if (onStack.count(to)) {
          low[folder] = std::min(low[folder], index[to]);
        }
      }
    }
    if (low[folder] != index[folder]) return;
    std::set<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      component.insert(member);
    } while (member != folder);
    if (component.size() > 1) components.push_back(component);
  };
  for (const auto& [folder, targets] : edges) {
    if (!index.count(folder)) visit(folder);
  }
  std::vector<std::string> cycles;
  for (const std::set<std::string>& component : components) {
    // The shortest way round from the first folder, through the component only.
    const std::string& first = *component.begin();
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> queue{first};
    std::string last;
    for (size_t at = 0; at < queue.size() && last.empty(); ++at) {
      for (const std::string& to : edges.at(queue[at])) {
        if (to == first) {
          last = queue[at];
          break;
        }
        if (component.count(to) && !cameFrom.count(to)) {
          cameFrom[to] = queue[at];
          queue.push_back(to);
        }
      }
    }
    std::string shown = first;
    for (std::string at = last; at != first; at = cameFrom.at(at)) shown.insert(0, at + " -> ");
    cycles.push_back("cycle: " + first + " -> " + shown);
  }
  std::sort(cycles.begin(), cycles.end());
  return cycles;
}

std::vector<std::string> layerProblems(const fs::path& root,
                                       const std::vector<std::string>& order) {
  std::vector<std::string> problems;
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) {
    if (!rank.emplace(order[i], i).second) problems.push_back("listed twice: " + order[i]);
  }
  std::vector<Include> includes = includesOf(root);
  std::set<std::string> folders;
  for (const Include& include : includes) folders.insert(folderOf(include.file));
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string extension = entry.path().extension().string();
    if (extension == ".h" || extension == ".cpp") {
      folders.insert(folderOf(fs::relative(entry.path(), root).generic_string()));
    }
  }
  for (const std::string& folder : folders) {
    if (!rank.count(folder)) problems.push_back("not listed: " + folder);
  }
  for (const std::string& folder : order) {
    if (!folders.count(folder)) problems.push_back("listed but holds no source: " + folder);
  }
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& include : includes) {
    std::string from = folderOf(include.file), to = folderOf(include.header);
    if (!fs::exists(root / include.header)) {
      problems.push_back(include.file + " includes " + include.header + ", no file of src/");
      continue;
    }
    if (from == to) continue;
    edges[from].insert(to);
    if (rank.count(from) && rank.count(to) && rank[to] > rank[from]) {
      problems.push_back(include.file + " includes " + include.header + ": " + to +
                         " is listed after " + from);
    }
  }
  for (const std::string& cycle : cyclesOf(edges)) problems.push_back(cycle);
  return problems;
}

struct Library {
  std::string name;
  std::vector<std::string> folders;  // each with the folders below it
  std::vector<std::string> links;    // the libraries it links, directly or not
};

// The libraries of CMakeLists.txt, with what each one links.
const std::vector<Library> kLibraries = {
    {"pedchart_platform", {"platform"}, {}},
    {"pedchart_paf", {"paf"}, {"pedchart_platform"}},
    {"pedchart_core",
     {"format", "family", "privacy", "workfiles", "fsort", "printer", "textio", "run", "chart",
      "driver"},
     {"pedchart_paf", "pedchart_platform"}},
    {"pedchart_command", {"command"}, {}},
    {"ged2paf_core", {"import"}, {"pedchart_paf", "pedchart_platform", "pedchart_command"}},
    {"family_model_core",
     {"model"},
     {"ged2paf_core", "pedchart_core", "pedchart_paf", "pedchart_platform", "pedchart_command"}},
    {"pedsite_core",
     {"site"},
     {"family_model_core", "ged2paf_core", "pedchart_core", "pedchart_paf", "pedchart_platform",
      "pedchart_command"}},
};

// The library that holds the folder, or nullptr.
const Library* libraryOf(const std::vector<Library>& libraries, const std::string& folder) {
  for (const Library& library : libraries) {
    for (const std::string& top : library.folders) {
      if (folder == top || folder.rfind(top + "/", 0) == 0) return &library;
    }
  }
  return nullptr;
}

std::vector<std::string> libraryProblems(const fs::path& root,
                                         const std::vector<Library>& libraries) {
  std::vector<std::string> problems;
  std::set<std::string> unplaced;
  for (const Include& include : includesOf(root)) {
    std::string from = folderOf(include.file), to = folderOf(include.header);
    const Library* source = libraryOf(libraries, from);
    const Library* target = libraryOf(libraries, to);
    if (source == nullptr || target == nullptr) {
      unplaced.insert(source == nullptr ? from : to);
    } else if (source != target && std::find(source->links.begin(), source->links.end(),
                                             target->name) == source->links.end()) {
      problems.push_back(include.file + " includes " + include.header + ": " + source->name +
                         " does not link " + target->name);
    }
  }
  for (const std::string& folder : unplaced) problems.push_back("in no library: " + folder);
  return problems;
}

std::vector<std::string> readmeOrder() {
  return layerOrderIn(testsupport::readFile(std::string(SOURCE_DIR) + "/README.md"));
}

TEST(Layers, TheIncludesOfSrcPointDownTheReadmesOrder) {
  std::vector<std::string> order = readmeOrder();
  ASSERT_GE(order.size(), 20u) << "README.md's Source layout lists no folders";
  EXPECT_EQ(layerProblems(kSourceRoot, order), std::vector<std::string>{});
}

// Every kind of problem, each in a small tree of its own.
TEST(Layers, EachProgramsLibraryReachesOnlyWhatItLinks) {
  EXPECT_EQ(libraryProblems(kSourceRoot, kLibraries), std::vector<std::string>{});

  testsupport::ScratchDir dir;
  std::map<std::string, std::string> files = {
      {"platform/heaps.h", ""},
      {"chart/chart.h", "#include \"platform/heaps.h\"\n"},
      {"import/input/byte_source.h", "#include \"chart/chart.h\"\n#include \"platform/heaps.h\"\n"},
      {"site/site_run.cpp",
       "#include \"chart/chart.h\"\n#include \"import/input/byte_source.h\"\n"},
      {"tools/tool.cpp", "#include \"platform/heaps.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories(fs::path(dir.file(name)).parent_path());
    dir.write(name, text);
  }
  EXPECT_EQ(libraryProblems(dir.path(), kLibraries),
            (std::vector<std::string>{
                "import/input/byte_source.h includes chart/chart.h: ged2paf_core does not link "
                "pedchart_core",
                "in no library: tools"}));
}

TEST(Layers, EachKindOfProblemIsFound) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    std::vector<std::string> order;
    Files files;
    std::vector<std::string> problems;
  } cases[] = {
      {"down, within a folder, and a folder's own subfolder before it",
       {"low", "top/sub", "top"},
       {{"low/a.h", ""},
        {"low/a.cpp", "#include \"low/a.h\"\n#include \"a.h\"\n#include <vector>\n"},
        {"top/sub/b.h", "#include \"low/a.h\"\n"},
        {"top/c.cpp", "  #  include \"top/sub/b.h\"\n#include \"low/a.h\"\n"}},
       {}},
      {"up",
       {"low", "top"},
       {{"low/a.h", "#include \"top/b.h\"\n"}, {"top/b.h", ""}},
       {"low/a.h includes top/b.h: top is listed after low"}},
      {"a cycle of three, one edge of it up",
       {"a", "b", "c"},
       {{"a/a.h", "#include \"c/c.h\"\n"},
        {"b/b.h", "#include \"a/a.h\"\n"},
        {"c/c.h", "#include \"b/b.h\"\n"}},
       {"a/a.h includes c/c.h: c is listed after a", "cycle: a -> c -> b -> a"}},
      {"a folder not listed, one listed that is not there, one listed twice",
       {"low", "gone", "low"},
       {{"low/a.h", ""}, {"new/b.h", "#include \"low/a.h\"\n"}},
       {"listed twice: low", "not listed: new", "listed but holds no source: gone"}},
      {"an include of no file",
       {"low"},
       {{"low/a.cpp", "#include \"low/missing.h\"\n#include \"other.h\"\n"}},
       {"low/a.cpp includes low/missing.h, no file of src/",
        "low/a.cpp includes low/other.h, no file of src/"}},
  };
  for (const Case& c : cases) {
    testsupport::ScratchDir dir;
    for (const auto& [name, text] : c.files) {
      fs::create_directories(fs::path(dir.file(name)).parent_path());
      dir.write(name, text);
    }
    EXPECT_EQ(layerProblems(dir.path(), c.order), c.problems) << c.what;
  }
}

// The tree itself with one include planted against the order fails on exactly it,
// and so does the README's order with two of its folders swapped.
TEST(Layers, APlantedUpwardIncludeInTheTreeFails) {
  testsupport::ScratchDir dir;
  fs::copy(kSourceRoot, dir.file("src"), fs::copy_options::recursive);
  {
    std::ofstream planted(dir.file("src/platform/heaps.h"), std::ios::app);
    planted << "#include \"site/site_run.h\"\n";
  }
  std::vector<std::string> order = readmeOrder();
  std::vector<std::string> planted = layerProblems(dir.file("src"), order);
  ASSERT_EQ(planted.size(), 2u);
  EXPECT_EQ(planted[0], "platform/heaps.h includes site/site_run.h: site is listed after platform");
  EXPECT_EQ(planted[1].rfind("cycle: ", 0), 0u) << planted[1];
  EXPECT_NE(planted[1].find(" -> platform -> site -> "), std::string::npos) << planted[1];

  auto paf = std::find(order.begin(), order.end(), "paf");
  auto format = std::find(order.begin(), order.end(), "format");
  ASSERT_TRUE(paf != order.end() && format != order.end());
  std::iter_swap(paf, format);
  std::vector<std::string> problems = layerProblems(kSourceRoot, order);
  ASSERT_FALSE(problems.empty());
  for (const std::string& problem : problems) {
    EXPECT_TRUE(problem.find(": paf is listed after format") != std::string::npos) << problem;
  }
}

TEST(Layers, TheOrderIsReadFromTheSourceLayoutBlock) {
  std::string readme =
      "# x\n```\nnot this\n```\n## Source layout\n\nText.\n\n```\nplatform/text   what\n"
      "paf/            more\n\nsite\n```\n```\nnor this\n```\n";
  EXPECT_EQ(layerOrderIn(readme), (std::vector<std::string>{"platform/text", "paf", "site"}));
}

}  // namespace
