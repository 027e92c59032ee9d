// The family model of a pedsite run (see site_model.h).
#include "site/site_model.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "import/survey/parts_policy.h"
#include "model/gedcom_model.h"
#include "model/paf_model.h"
#include "paf/paf_records.h"
#include "site/failure/site_failure.h"
#include "site/pages/html_text.h"

namespace site {
namespace {

// What a name writes after its surname ("Jr." of "Zacharias /Aaron/ Jr."), for a
// name without NSFX.
std::string wordsAfterSurname(const model::PersonName& name) {
  if (name.surname.empty()) return "";
  size_t at = name.full.rfind(name.surname);
  if (at == std::string_view::npos) return "";
  std::string_view rest = name.full.substr(at + name.surname.size());
  size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(rest.substr(first, rest.find_last_not_of(' ') - first + 1));
}

// The names in full, of everyone but those whose record withholds them: they keep
// the name the database gives them ("Private" and the surname).
void takeFullNames(const model::FamilyModel& model, SiteFamily& family) {
  for (Person& person : family.people) {
    size_t k = size_t{person.rin} - 1;
    if (k >= model.individuals.size() || model.individuals[k].names.empty() ||
        model.individuals[k].withheld) {
      continue;
    }
    const model::PersonName& name = model.individuals[k].names.front();
    person.given = name.given;
    person.surname = name.surname;
    person.title = name.suffix.empty() ? wordsAfterSurname(name) : std::string(name.suffix);
  }
}

// The threads the reading of the file takes: what GED2PAF_THREADS says (the ged2paf
// run before refused a value it does not take), else one for each core.
unsigned readingThreads() {
  const char* value = std::getenv(gedimport::kThreadsVariable);
  std::optional<unsigned> threads =
      value == nullptr ? std::nullopt : gedimport::threadsSetting(value);
  return threads.value_or(0);
}

}  // namespace

void refuseBadReadingThreads() {
  const char* value = std::getenv(gedimport::kThreadsVariable);
  if (value == nullptr || *value == '\0' || gedimport::threadsSetting(value)) return;
  fail("%s must be a whole number of threads from 1 to 1024 (1 reads in one reading), not '%s'",
       gedimport::kThreadsVariable, value);
}

model::FamilyModel readGedcomFileModel(const FamilyInput& input, const std::string& charset,
                                       bool tell) {
  if (tell) {
    std::printf("Reading %s\n", input.shown.c_str());
    std::fflush(stdout);
  }
  model::ModelReading reading = model::readGedcomModel(input.path, {charset, readingThreads()});
  if (!reading.model) {
    // It names the file by the path it was read by: the file is named as given.
    std::string failure = reading.failure;
    if (failure.rfind(input.path, 0) == 0) failure.replace(0, input.path.size(), input.shown);
    fail("%s", failure.c_str());
  }
  if (tell) sayWhatWasRead(input, reading, charset);
  return std::move(*reading.model);
}

void sayWhatWasRead(const FamilyInput& input, const model::ModelReading& reading,
                    const std::string& charset) {
  const model::FamilyModel& model = *reading.model;
  size_t notes = 0;
  for (const model::Note& note : model.notes) notes += !note.xref.empty();
  std::printf("  Individuals:                 %s\n",
              withThousands(model.individuals.size()).c_str());
  std::printf("  Families:                    %s\n", withThousands(model.families.size()).c_str());
  std::printf("  Sources:                     %s\n", withThousands(model.sources.size()).c_str());
  std::printf("  Note records:                %s\n", withThousands(notes).c_str());
  std::printf("  Malformed lines skipped:     %s\n", withThousands(reading.malformedLines).c_str());
  std::fflush(stdout);
  if (!reading.charsetWarning.empty()) {
    warn("%s: %s", input.shown.c_str(), reading.charsetWarning.c_str());
    if (charset.empty()) {
      warn("%s: if the file is in another character set, name it with --charset NAME",
           input.shown.c_str());
    }
  }
  for (const std::string& warning : model.warnings)
    warn("%s: %s", input.shown.c_str(), warning.c_str());
}

void joinSiteModel(const FamilyInput& input, const model::FamilyModel& model, SiteFamily& family) {
  // A family made from the model itself names its people by it.
  size_t database = family.database ? family.database->lastRin() : model.individuals.size();
  if (model.individuals.size() != database) {
    fail(
        "%s gives %zu individuals to the pages but %zu to the charts' database; the two "
        "readings must name the same people, so no site is made",
        input.shown.c_str(), model.individuals.size(), database);
  }
  takeFullNames(model, family);
}

model::FamilyModel readSiteModel(const FamilyInput& input, SiteFamily& family,
                                 const std::string& charset) {
  model::FamilyModel model = input.kind == InputKind::kGedcom
                                 ? readGedcomFileModel(input, charset)
                                 : model::readPafModel(family.database->lastRin(), input.path);
  joinSiteModel(input, model, family);
  return model;
}

std::vector<std::string> otherNamesOf(const model::FamilyModel& model, const SiteFamily& family) {
  std::vector<std::string> others(family.byRin.size());
  for (const Person& person : family.people) {
    size_t k = size_t{person.rin} - 1;
    if (person.living || k >= model.individuals.size() || model.individuals[k].withheld) continue;
    const model::List<model::PersonName>& names = model.individuals[k].names;
    std::string& text = others[person.rin];
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) text.append(text.empty() ? "" : " ").append(names[i].full);
      for (const auto& translation : names[i].translations) {
        text.append(text.empty() ? "" : " ").append(translation.full);
      }
    }
  }
  return others;
}

ModelView viewOfModel(const model::FamilyModel& model, const SiteFamily& family,
                      const ChartDrawings* drawings, const std::string& chartPrefix, bool notes) {
  ModelView view{model, {}, {}, drawings, chartPrefix, notes, {}, {}};
  view.living.assign(model.individuals.size(), false);
  view.ids.assign(model.individuals.size(), "");
  // Whom the record readers mask for the charts, a drawn record marked "D" among them
  // (so that a marriage with one shows no events, as on the charts).
  for (size_t k = 0; k < model.individuals.size(); ++k) {
    view.living[k] = isShownLiving(family, static_cast<uint32_t>(k + 1));
  }
  for (const Person& person : family.people) {
    size_t k = size_t{person.rin} - 1;
    if (k >= model.individuals.size()) continue;
    view.living[k] = view.living[k] || person.living;
    view.ids[k] = person.id;
  }
  view.finish();
  return view;
}

}  // namespace site
