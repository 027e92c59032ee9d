// Names, places, dates and notes for the benchmark databases (see family_texts.h).
// Word lists are English, Scandinavian, German and Dutch, as in many American and
// European family files; a few carry code page 437 letters (0x81 u-umlaut, 0x94
// o-umlaut, 0x84 a-umlaut, 0x82 e-acute, 0x86 a-ring).
#include "family_texts.h"

#include <algorithm>

#include "paf/paf_writer.h"

namespace bench {
namespace {

// clang-format off
const std::vector<std::string> kSurnames = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Wilson", "Anderson",
    "Taylor", "Thomas", "Moore", "Martin", "Jackson", "Thompson", "White", "Harris", "Clark",
    "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Hill", "Green",
    "Adams", "Baker", "Nelson", "Carter", "Mitchell", "Roberts", "Turner", "Phillips",
    "Campbell", "Parker", "Evans", "Edwards", "Collins", "Stewart", "Morris", "Rogers", "Cook",
    "Morgan", "Bell", "Murphy", "Cooper", "Richardson", "Cox", "Howard", "Ward", "Peterson",
    "Gray", "Hughes", "Christensen", "Hansen", "Jensen", "Nielsen", "Pedersen", "Olsen",
    "Larsen", "Rasmussen", "Sorensen", "Andersson", "Johansson", "Karlsson", "Nilsson",
    "Eriksson", "Lindqvist", "Bergstr\x94m", "M\x81ller", "Schmidt", "Schneider", "Fischer",
    "Weber", "Meyer", "Wagner", "Becker", "Schulz", "Hoffmann", "Sch\x84" "fer", "Koch",
    "Richter", "Klein", "Wolf", "Schr\x94" "der", "Neumann", "Schwarz", "Zimmermann", "Braun",
    "Kr\x81ger", "Hofmann", "Hartmann", "Van der Berg", "De Vries", "Van Dijk", "Bakker",
    "Janssen", "Visser", "Smit", "De Jong", "Vandenberghe", "Featherstonehaugh", "Throckmorton",
    "Cholmondeley", "Wolstenholme", "MacGillivray", "Fitzwilliam", "Heathcote", "Ashby",
    "Pennington", "Whitfield", "Beaumont", "Fairbanks", "Rutherford", "Sinclair", "Montgomery",
    "Kirkpatrick", "Sutherland", "Higginbotham", "Oppenheimer", "Bj\x94rklund", "Ald\x82n",
    "L\x86ngstr\x94m"};

const std::vector<std::string> kSurnameStarts = {
    "Ash", "Brad", "Bur", "Chad", "Dun", "Ell", "Fair", "Gold", "Hart", "Holl", "Kings", "Lang",
    "Mar", "Mid", "New", "Nor", "Pen", "Ray", "Ruther", "Sand", "Shel", "Stan", "Sut", "Thorn",
    "Wake", "Wal", "West", "Whit", "Wood", "Har", "Brom", "Cald", "Eg", "Fen", "Gris", "Hol",
    "Lind", "Berg", "Ek", "Sten"};

const std::vector<std::string> kSurnameEnds = {
    "ford", "ley", "ton", "wick", "worth", "field", "well", "more", "by", "ham", "stone",
    "bridge", "wood", "ington", "cott", "dale", "hurst", "shaw", "brook", "combe", "low",
    "mann", "quist", "gren", "strand", "holm", "borg", "ander", "enbach", "ingham"};

const std::vector<std::string> kMaleNames = {
    "John", "William", "James", "George", "Charles", "Thomas", "Joseph", "Henry", "Robert",
    "Edward", "Samuel", "David", "Richard", "Daniel", "Benjamin", "Peter", "Andrew", "Jacob",
    "Isaac", "Nathaniel", "Jonathan", "Matthew", "Elijah", "Hiram", "Ebenezer", "Zachariah",
    "Bartholomew", "Christopher", "Frederick", "Augustus", "Lars", "Nils", "Hans", "Jens",
    "Anders", "Olof", "Sven", "Erik", "Johann", "Friedrich", "Wilhelm", "Heinrich", "Gottfried",
    "Jan", "Pieter", "Hendrik", "Cornelis", "Maximilianus", "Jedediah", "Thaddeus", "Ezekiel",
    "Obadiah", "Moses", "Abraham", "Francis", "Walter", "Arthur", "Albert", "Ren\x82",
    "J\x81rgen"};

const std::vector<std::string> kFemaleNames = {
    "Mary", "Elizabeth", "Sarah", "Anna", "Margaret", "Martha", "Jane", "Ann", "Catherine",
    "Hannah", "Susan", "Rebecca", "Abigail", "Rachel", "Lydia", "Esther", "Ruth", "Emily",
    "Eliza", "Harriet", "Charlotte", "Caroline", "Louisa", "Frances", "Dorothy", "Alice",
    "Ellen", "Emma", "Clara", "Matilda", "Kirsten", "Karen", "Ingrid", "Kristina", "Maria",
    "Johanna", "Sophia", "Wilhelmina", "Gertrud", "Margaretha", "Anneke", "Geertruida",
    "Christiana", "Temperance", "Thankful", "Experience", "Mehitable", "Philadelphia",
    "Prudence", "Jemima", "Keziah", "Tabitha", "Lucinda", "Almira", "Rosanna", "Bridget",
    "Agnes", "Isabella", "Ren\x82" "e", "Bj\x94rg"};

const std::vector<std::string> kTitles = {
    "Jr.", "Sr.", "Rev.", "Dr.", "Capt.", "Sir", "Esq.", "II", "III", "Col."};

const std::vector<std::string> kTownStarts = {
    "Ash", "Brad", "Chester", "Dor", "Elm", "Fair", "Glen", "Green", "Hamp", "Kings", "Lan",
    "Mans", "Mid", "New", "North", "Ox", "Ply", "Ports", "Red", "Salis", "Shef", "South",
    "Spring", "Stam", "Stock", "Sud", "Tewkes", "Up", "Wal", "West", "Whit", "Win", "Wor",
    "York", "Berg", "Lund", "Hel", "Ros", "Holm", "Church", "Long"};

const std::vector<std::string> kTownEnds = {
    "ford", "field", "ham", "ton", "bury", "ley", "mouth", "wich", "by", "port", "borough",
    "minster", "caster", "chester", "dale", "vale", "wood", "stead", "heim", "sund", "by",
    "stad", " Falls", " Crossing", " Junction", "ington"};

const std::vector<std::string> kCountyEnds = {
    "shire", "ton", "land", "more", "dale", "field", "ham", "wick"};

const std::vector<std::string> kOccupations = {
    "yeoman farmer", "husbandman", "blacksmith", "cooper", "weaver", "tailor", "shoemaker",
    "miller", "carpenter", "mariner", "innkeeper", "schoolmaster", "minister of the gospel",
    "merchant", "wheelwright", "day labourer", "miner", "tanner", "physician", "lawyer",
    "surveyor", "railroad engineer", "clerk"};

const std::vector<std::string> kChurches = {
    "St. Mary's", "St. John the Baptist", "Holy Trinity", "St. Peter and St. Paul",
    "the First Congregational Church", "St. Michael's", "the Lutheran church",
    "the Reformed Dutch Church", "St. Nicholas", "Christ Church"};

const std::vector<std::string> kSources = {
    "parish register", "bishop's transcripts", "family Bible", "census", "probate records",
    "land deeds", "church book", "military pension file", "passenger list", "county history"};

const std::vector<std::string> kMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// clang-format on

struct Country {
  const char* name;
  std::vector<std::string> states;
};
const std::vector<Country> kCountries = {
    {"England",
     {"Yorkshire", "Lancashire", "Devon", "Kent", "Norfolk", "Somerset", "Gloucestershire",
      "Northamptonshire"}},
    {"Scotland", {"Aberdeenshire", "Perthshire", "Lanarkshire", "Fife"}},
    {"Wales", {"Glamorgan", "Pembrokeshire", "Caernarvonshire"}},
    {"Norway", {"Oppland", "Hedmark", "Telemark", "S\x94r-Tr\x94ndelag"}},
    {"Sweden", {"V\x84rmland", "Sk\x86ne", "Dalarna", "\x94sterg\x94tland"}},
    {"Germany", {"W\x81rttemberg", "Bayern", "Hessen", "Westfalen", "Pommern"}},
    {"Netherlands", {"Gelderland", "Zeeland", "Friesland", "Noord-Holland"}},
    {"USA",
     {"Massachusetts", "Connecticut", "New York", "Pennsylvania", "Virginia", "North Carolina",
      "Ohio", "Illinois", "Utah", "Iowa"}},
    {"Canada", {"Ontario", "Nova Scotia", "Quebec"}}};

}  // namespace

TextMaker::TextMaker(RandomSource& random) : random_(random) {
  surnames_ = kSurnames;
  for (const std::string& start : kSurnameStarts)
    for (const std::string& end : kSurnameEnds) surnames_.push_back(start + end);
  for (const Country& country : kCountries) {
    for (const std::string& state : country.states) {
      for (int county = random_.between(3, 6); county > 0; --county) {
        std::string countyName = random_.pick(kSurnameStarts) + random_.pick(kCountyEnds);
        if (country.name == std::string("USA") || random_.chance(50)) countyName += " County";
        for (int town = random_.between(3, 8); town > 0; --town)
          places_.push_back({townName(), countyName, state, country.name});
      }
    }
  }
}

std::string TextMaker::townName() {
  return random_.pick(kTownStarts) + random_.pick(kTownEnds);
}

uint16_t TextMaker::surname() {
  return surname(random_);
}

// The common names are common: half the people share the short list (the first
// names of the pool).
uint16_t TextMaker::surname(RandomSource& random) const {
  if (random.chance(50)) return static_cast<uint16_t>(random.below(kSurnames.size()));
  return static_cast<uint16_t>(random.below(surnames_.size()));
}

uint8_t TextMaker::givenName(char sex) {
  return static_cast<uint8_t>(random_.below((sex == 'M' ? kMaleNames : kFemaleNames).size()));
}

const std::string& TextMaker::givenNameText(char sex, uint8_t name) {
  return (sex == 'M' ? kMaleNames : kFemaleNames)[name];
}

size_t TextMaker::givenNameCount(char sex) {
  return (sex == 'M' ? kMaleNames : kFemaleNames).size();
}

uint8_t TextMaker::title() {
  return random_.chance(3) ? static_cast<uint8_t>(random_.below(kTitles.size()) + 1) : 0;
}

const std::string& TextMaker::titleText(uint8_t title) {
  static const std::string kNoTitle;
  return title == 0 ? kNoTitle : kTitles[title - 1];
}

PlaceRef TextMaker::place() {
  PlaceRef place;
  place.index = static_cast<uint16_t>(random_.below(places_.size()));
  int shape = random_.below(100);
  place.shape = shape < 5    ? PlaceRef::kNoTown
                : shape < 10 ? PlaceRef::kStateAndCountry
                : shape < 14 ? PlaceRef::kTownOnly
                             : PlaceRef::kFull;
  return place;
}

PlaceText TextMaker::placeText(PlaceRef ref) const {
  if (ref.empty()) return {};
  PlaceText place = places_[ref.index];
  if (ref.shape == PlaceRef::kNoTown || ref.shape == PlaceRef::kStateAndCountry) place[0].clear();
  if (ref.shape == PlaceRef::kStateAndCountry) place[1].clear();
  if (ref.shape == PlaceRef::kTownOnly) {
    place[1].clear();
    place[2].clear();
    place[3].clear();
  }
  return place;
}

const std::vector<std::string>& TextMaker::occupations() {
  return kOccupations;
}
const std::vector<std::string>& TextMaker::churches() {
  return kChurches;
}

paf::PafDate TextMaker::date(int year) {
  int kind = random_.below(100);
  if (kind < 4) return {};
  int month = random_.between(1, 12);
  int day = random_.between(1, 28);
  int addend = year < 1752 && month <= 3 && random_.chance(40) ? 1 : 0;
  if (kind < 60) return paf::packDate(year, month, day, 2, addend);
  if (kind < 72) return paf::packDate(year, month, 0, 2, addend);
  if (kind < 86) return paf::packDate(year);
  if (kind < 95) return paf::packDate(year, 0, 0, 1);
  if (kind < 97) return paf::packDate(year, 0, 0, 0);
  if (kind < 99) return paf::packDate(year, 0, 0, 3);
  return paf::packDate(year, random_.between(13, 24), 0);  // a status word
}

std::string TextMaker::sentence(const NoteFacts& facts, RandomSource& random) const {
  const PlaceText& place = facts.birthPlace;
  std::string town = !place[0].empty() ? place[0] : !place[1].empty() ? place[1] : "the parish";
  std::string year = std::to_string(std::min(facts.birthYear + random.between(0, 60), 2020));
  std::string day = std::to_string(random.between(1, 28)) + " " + random.pick(kMonths);
  switch (random.below(9)) {
    case 0:
      return "Baptized " + day + " " + std::to_string(facts.birthYear) + " at " +
             random.pick(kChurches) + ", " + town + ".";
    case 1: return "Occupation: " + random.pick(kOccupations) + ".";
    case 2:
      return "Source: " + random.pick(kSources) + " of " + town + ", " +
             (place[2].empty() ? "unknown county" : place[2]) + ", " + year + ", folio " +
             std::to_string(random.between(1, 400)) + ", entry " +
             std::to_string(random.between(1, 90)) + ".";
    case 3:
      return "Buried " + day + " " + year + " in the churchyard of " + random.pick(kChurches) + ".";
    case 4:
      return "Emigrated with " + std::string(facts.sex == 'M' ? "his" : "her") + " family about " +
             year + "; they settled first near " + random.pick(places_)[0] +
             " and later moved west.";
    case 5:
      return "Named in the will of " + random.pick(kMaleNames) + " " + surnames_[surname(random)] +
             ", proved " + year + ".";
    case 6:
      return "Residence " + year + ": " + random.pick(places_)[0] + " & " +
             random.pick(places_)[0] + ".";
    case 7:
      return "Served in the militia, company of Capt. " + surnames_[surname(random)] + ", " + year +
             ".";
    default:
      return "Some researchers give " + facts.name + " a different birth year; the " +
             random.pick(kSources) + " has not been found.";
  }
}

std::vector<std::string> TextMaker::notes(const NoteFacts& facts, RandomSource& random) const {
  std::vector<std::string> lines;
  for (int n = random.between(2, 7); n > 0; --n) {
    std::string line = sentence(facts, random);
    // One line in eight is a long paragraph of several sentences.
    if (random.chance(12))
      for (int more = random.between(2, 5); more > 0; --more) {
        line += ' ';
        line += sentence(facts, random);
      }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace bench
