// The ged2paf program's entry: hands the arguments to the run.
#include <string>
#include <vector>

#include "import/ged2paf.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return gedimport::runGed2paf(args);
}
