// The ged2paf program's entry: hands the arguments to the run, and ends a run that
// runs out of memory with a message and status 1.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "import/ged2paf.h"
#include "platform/files/files.h"  // prepareProcess: a write past the file-size limit fails

int main(int argc, char** argv) {
  platform::prepareProcess();
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    return gedimport::runGed2paf(args);
  } catch (const std::bad_alloc&) {
    std::fputs("ged2paf: not enough memory to convert the file; nothing was written\n", stderr);
    return 1;
  }
}
