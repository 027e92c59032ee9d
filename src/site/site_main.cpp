// The pedsite program's entry: hands the arguments to the run.
#include <string>
#include <vector>

#include "platform/files/files.h"  // prepareProcess: a write past the file-size limit fails
#include "site/site_run.h"

int main(int argc, char** argv) {
  platform::prepareProcess();
  std::vector<std::string> args(argv + 1, argv + argc);
  return site::runPedsite(args);
}
