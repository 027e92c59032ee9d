// Gathering the citations and places of the shown facts (see fact_catalog.h).
#include "site/pages/model/fact_catalog.h"

#include "site/pages/html_text.h"

namespace site {
namespace {

using model::Index;

// Collects into the caller's catalog as catalogFacts walks the model. What it stores are pointers
// to the model's citations, not copies, so the catalog must not outlive the model. Whom to leave
// out is decided by catalogFacts; here just withheld facts are skipped.
class Gathering {
 public:
  explicit Gathering(FactCatalog& catalog) : catalog_(catalog) {}

  void citations(const FactPlace& where, const model::List<model::Citation>& cited) {
    for (const model::Citation& citation : cited) {
      // A citation whose source is no record of the model, kNone among them, has no list to go to
      // and is passed over.
      if (citation.source < catalog_.bySource.size()) {
        catalog_.bySource[citation.source].push_back({where, &citation});
      }
    }
  }

  // The place is taken by value: the caller fills in person and family, and each round overwrites
  // the fact and its label.
  void facts(FactPlace where, const model::List<model::Fact>& facts) {
    for (Index at = 0; at < facts.size(); ++at) {
      // Skipped facts still count in the index, which must remain the position in the full list:
      // factAt looks the fact up by it and factAnchor writes it into the link.
      if (facts[at].withheld) continue;
      where.fact = at;
      where.label = facts[at].label;
      citations(where, facts[at].citations);
      if (facts[at].place.find_first_not_of(' ') != std::string_view::npos) {
        catalog_.withPlace.push_back(where);
      }
    }
  }

 private:
  FactCatalog& catalog_;
};

}  // namespace

FactCatalog catalogFacts(const ModelView& view) {
  const model::FamilyModel& model = view.model;
  FactCatalog catalog;
  // Sized before the gathering starts, as citations for a source beyond the end would be dropped.
  catalog.bySource.resize(model.sources.size());
  Gathering gathering(catalog);
  for (Index k = 0; k < model.individuals.size(); ++k) {
    const model::Individual& person = model.individuals[k];
    if (view.isPrivate(k) || person.deleted) continue;
    gathering.citations({k, model::kNone, model::kNone, "Individual record"}, person.citations);
    for (const model::PersonName& name : person.names) {
      gathering.citations({k, model::kNone, model::kNone, "Name"}, name.citations);
    }
    gathering.facts({k, model::kNone, 0, ""}, person.facts);
  }
  for (Index f = 0; f < model.families.size(); ++f) {
    const model::Family& family = model.families[f];
    // The spouse chosen here becomes the person of the place, and so the page that appendFactLink
    // points to.
    Index spouse = family.husband != model::kNone ? family.husband : family.wife;
    if (spouse == model::kNone || spouse >= model.individuals.size() ||
        view.privateFamily(family)) {
      continue;
    }
    gathering.citations({spouse, f, model::kNone, "Family record"}, family.citations);
    gathering.facts({spouse, f, 0, ""}, family.facts);
  }
  return catalog;
}

const model::Fact* factAt(const ModelView& view, const FactPlace& where) {
  if (where.fact == model::kNone) return nullptr;
  if (where.family != model::kNone) return &view.model.families[where.family].facts[where.fact];
  return &view.model.individuals[where.person].facts[where.fact];
}

std::string factAnchor(const FactPlace& where) {
  // Tested before the family, so a family record's own citations also lead to "sources".
  if (where.fact == model::kNone) return "sources";
  if (where.family != model::kNone) {
    return "m-" + std::to_string(where.family) + "-" + std::to_string(where.fact);
  }
  return "f-" + std::to_string(where.fact);
}

void appendFactLink(std::string& out, const ModelView& view, const FactPlace& where,
                    std::string_view root) {
  out.append("<a href=\"").append(root).append(view.personPage(where.person));
  out.append("#").append(factAnchor(where)).append("\">");
  appendHtml(out, where.label.empty() ? std::string_view("Fact") : where.label);
  out += " of ";
  // The link leads to one spouse's page but names both, as in "Marriage of NAME and NAME"; with
  // one spouse known, that name stands alone.
  if (where.family != model::kNone) {
    const model::Family& family = view.model.families[where.family];
    bool both = family.husband != model::kNone && family.wife != model::kNone;
    if (family.husband != model::kNone) appendHtml(out, shownNameOf(view, family.husband));
    if (both) out += " and ";
    if (family.wife != model::kNone) appendHtml(out, shownNameOf(view, family.wife));
  } else {
    appendHtml(out, shownNameOf(view, where.person));
  }
  out += "</a>";
}

}  // namespace site
