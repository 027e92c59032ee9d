// The PAF database pedsite reads, opened for the project's record readers: they open
// their files by fixed names in the current folder, so the files are opened from
// inside the database's folder and pedsite returns to its own folder at once; the
// records are then read through the open files, never written. The files stay open
// while the object lives and are closed (and the readers' state forgotten) with it.
//   OpenDatabase database(folder, label); ... database.lastRin() ... readers ...
#pragma once

#include <cstdint>
#include <string>

namespace site {

class OpenDatabase {
 public:
  // label names the input in messages; a folder that cannot be entered is a failure.
  OpenDatabase(const std::string& folder, const std::string& label);
  ~OpenDatabase();
  OpenDatabase(const OpenDatabase&) = delete;
  OpenDatabase& operator=(const OpenDatabase&) = delete;

  // The highest RIN whose record has bytes in "indiv2.dat", at most its header's
  // count (a warning says so when the file holds fewer).
  uint16_t lastRin() const { return lastRin_; }

 private:
  uint16_t lastRin_ = 0;
};

}  // namespace site
