// The family model of a pedsite run (see site_model.h).
#include "site/site_model.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <future>
#include <optional>

#include "import/survey/parts_policy.h"
#include "model/gedcom_model.h"
#include "model/paf_model.h"
#include "paf/paf_records.h"
#include "site/failure/site_failure.h"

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

ModelOnTheWay::~ModelOnTheWay() {
  if (!reading_.valid()) return;
  stop_->store(true);
  reading_.wait();
}

ModelOnTheWay readModelMeanwhile(const FamilyInput& input, const std::string& charset) {
  ModelOnTheWay early;
  if (input.kind != InputKind::kGedcom) return early;
  early.stop_ = std::make_unique<std::atomic<bool>>(false);
  early.reading_ =
      std::async(std::launch::async, [path = input.path, charset, stop = early.stop_.get()] {
        sigset_t all;  // the signals that end a run are for the main thread's handler
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        return model::readGedcomModel(path, {charset, readingThreads(), stop});
      });
  return early;
}

model::FamilyModel readGedcomFileModel(const FamilyInput& input, const std::string& charset,
                                       ModelOnTheWay* early) {
  model::ModelReading reading =
      early != nullptr && early->valid()
          ? early->take()
          : model::readGedcomModel(input.path, {charset, readingThreads()});
  if (!reading.model) {
    // It names the file by the path it was read by: the file is named as given.
    std::string failure = reading.failure;
    if (failure.rfind(input.path, 0) == 0) failure.replace(0, input.path.size(), input.shown);
    fail("%s", failure.c_str());
  }
  return std::move(*reading.model);
}

void joinSiteModel(const FamilyInput& input, const model::FamilyModel& model, SiteFamily& family) {
  size_t database = family.database->lastRin();
  if (model.individuals.size() != database) {
    fail(
        "%s gives %zu individuals to the pages but %zu to the charts' database; the two "
        "readings must name the same people, so no site is made",
        input.shown.c_str(), model.individuals.size(), database);
  }
  takeFullNames(model, family);
}

model::FamilyModel readSiteModel(const FamilyInput& input, SiteFamily& family,
                                 const std::string& charset, ModelOnTheWay* early) {
  model::FamilyModel model = input.kind == InputKind::kGedcom
                                 ? readGedcomFileModel(input, charset, early)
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
