// The ged2paf program's entry: hands the arguments to the run.
#include <string>
#include <vector>

#include "import/ged2paf.h"
#include "platform/files.h"  // prepareProcess: a write past the file-size limit fails

int main(int argc, char** argv) {
  platform::prepareProcess();
  std::vector<std::string> args(argv + 1, argv + argc);
  return gedimport::runGed2paf(args);
}
