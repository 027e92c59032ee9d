// What the shown part of the model says where: every citation of each source record
// and every fact with a place, each with where it stands on the pages (the fact's
// person and its row), gathered once for the source pages and the places index.
// Nothing of a living person is gathered, nor anything of a family with a living
// spouse: those never reach a source page or the places index. A family's fact
// stands on the page of its husband (else its wife).
//   FactCatalog catalog = catalogFacts(view);
//   for (const Citing& citing : catalog.bySource[s]) appendFactLink(out, view, citing.where, root)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "site/pages/model/model_view.h"

namespace site {

// Where a fact (or a record's own citation) stands: the person whose page shows it,
// the family when it is a family's, and its index among their facts (kNone for the
// citations of the record itself or of a name).
struct FactPlace {
  model::Index person = model::kNone;
  model::Index family = model::kNone;
  model::Index fact = model::kNone;
  std::string_view label;  // "Birth", or "Name", "Individual record", "Family record"
};

struct Citing {
  FactPlace where;
  const model::Citation* citation = nullptr;
};

struct FactCatalog {
  std::vector<std::vector<Citing>> bySource;  // index source
  std::vector<FactPlace> withPlace;           // in the model's order
};

FactCatalog catalogFacts(const ModelView& view);
// The fact of a place in the model.
const model::Fact* factAt(const ModelView& view, const FactPlace& where);
// The id of its row on the person's page: "f-3" (his fact 3), "m-12-0" (fact 0 of
// family 12), "sources" (the record's own citations).
std::string factAnchor(const FactPlace& where);
// <a href="ROOT+page#anchor">LABEL of NAME</a> (the spouses' names for a family's).
void appendFactLink(std::string& out, const ModelView& view, const FactPlace& where,
                    std::string_view root);

}  // namespace site
