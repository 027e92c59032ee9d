// Characters written as "?" as the warning shows them: the line of the file and the
// text around the first such character of a text, as UTF-8, and the first few of a
// file in the order of their lines.
//   Replacement r = replacementAt(line, stored, at, form);
//   FirstReplacements first; first.add(r); first.merge(other); first.list();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paf/paf_file.h"

namespace gedimport {

struct Replacement {
  uint64_t lineNumber = 0;
  std::string context;  // UTF-8: the stored text around it, "..." where it is cut
};

// The "?" at byte at of the stored text (in the database's form).
Replacement replacementAt(uint64_t lineNumber, std::string_view stored, size_t at,
                          paf::TextForm form);

class FirstReplacements {
 public:
  // How many are kept: the warning shows them all.
  static constexpr size_t kKept = 5;
  // One already kept (of the same line and context) is not kept again.
  void add(Replacement replacement);
  void merge(const FirstReplacements& other);
  // By line number; of one line, in the order they came.
  const std::vector<Replacement>& list() const { return list_; }

 private:
  std::vector<Replacement> list_;
};

}  // namespace gedimport
