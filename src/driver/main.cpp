// Program entry of pedchart: cascading pedigree charts from a PAF 2.x database.
#include "driver/driver.h"
#include "platform/files/files.h"

int main(int argc, char* argv[]) {
  platform::prepareProcess();
  return driver::runPedchart(argc, argv);
}
