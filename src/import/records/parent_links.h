// Each child's parents, as PAF keeps them: one family, his birth family. Every
// family that names him is offered, his FAMC lines first (in order), then the
// families whose CHIL lines name him (in file order). A link is no birth link when
// his FAMC to that family has PEDI adopted, foster or sealing (or GEDCOM 7's OTHER,
// which is none of the listed, birth among them), or when the family's CHIL line for
// him has _FREL or _MREL with a value other than natural or birth; when either side
// says so, that family is not his birth family. The first birth family is his
// parents'; a child without one takes the first other family that names him.
// Offers are read as the lines come: a link is a birth link until a line below it
// says otherwise.
//   bool birth = !saysNotBirth(part.tag, part.value); ...
//   ParentChoice parents; parents.offer(child, family, birth); parents.choose();
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace gedimport {

// True when a line below a FAMC line (its PEDI) or a CHIL line (its _FREL and _MREL)
// says that the link is no birth link.
bool saysNotBirth(std::string_view tag, std::string_view value);

class ParentChoice {
 public:
  void offer(uint16_t child, uint16_t family, bool birth);
  // The chosen family of every child that was offered one, as (child, family).
  std::vector<std::pair<uint16_t, uint16_t>> choose() const;

 private:
  struct Offer {
    uint16_t child;
    uint16_t family;
    bool birth;
  };
  std::vector<Offer> offers_;  // in the order offered
};

}  // namespace gedimport
