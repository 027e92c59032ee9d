#!/usr/bin/env python3
"""Writes examples/family.ged, the bundled example family, and examples/family.start.

The family is invented. Its core is the pedigree of the youngest person, Maren
Ashdown (born 2001), numbered as in an ahnentafel (she is 1, the father of n is 2n,
the mother 2n + 1): complete for five generations, thinning out above, with one
male line that reaches thirteen generations so that the cascade makes continuation
charts of continuation charts. Her paternal grandmother and her maternal grandfather
were brother and sister, so that couple's ancestry occurs twice in her pedigree.
Around the pedigree stand siblings, half-siblings and further marriages.

Output is deterministic: run `python3 tools/make_family.py` from the repository root.
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# --- Who is in the pedigree ------------------------------------------------------

def generation(n):
    return n.bit_length()


def canonical(n):
    """The cousin marriage: the ancestors of 12 and 13 are those of 10 and 11."""
    if n < 12:
        return n
    shift = n.bit_length() - 4
    top = n >> shift
    if top in (12, 13):
        return ((top - 2) << shift) | (n & ((1 << shift) - 1))
    return n


def pedigree_numbers():
    numbers = set(range(1, 32))
    for k in range(1, 9):  # the Ashdown male line, to generation 13
        numbers.update({16 << k, (16 << k) + 1})
    numbers.update({130, 131, 260, 261, 520, 521})  # the line of the wife of 64
    numbers.update({42, 43, 86, 87, 174, 175, 350, 351})  # a female line above 21
    numbers.update({56, 57, 112, 113, 114, 115})
    numbers.update({36, 37, 72, 73})
    numbers.update({60, 61})
    numbers.add(47)  # 23 has a known mother and an unknown father
    numbers = {canonical(n) for n in numbers}
    for n in numbers:
        assert n == 1 or n // 2 in numbers or canonical(n // 2) in numbers, n
    return numbers


# --- Names ---------------------------------------------------------------------------

MEN = ["Tobias", "Ambrose", "Élie", "Jürgen", "Søren", "Mateo", "Nils", "Cornelius",
       "Edmund", "Hendrik", "Bartholomew", "Josué", "René", "Anselm", "Oskar",
       "Gideon", "Lorenz", "Ignacio", "Aurèle", "Thaddeus", "Wendel", "Casimir",
       "Leopold", "Fridtjof", "Matthias", "Osric", "Benedikt", "Jonas", "Piet",
       "Ewald", "Rafael", "Tancred"]
WOMEN = ["Agathe", "Hélène", "Liesl", "Ingrid", "Marit", "Solveig", "Begoña", "Inés",
         "Noémie", "Rosalind", "Constance", "Martha", "Wilhelmina", "Dorothea",
         "Clémence", "Bjørg", "Ottilie", "Adelaide", "Sünje", "Pilar", "Henrietta",
         "Margarethe", "Eulalie", "Thyra", "Carmen", "Philippa", "Gudrun", "Léonie",
         "Beatrix", "Lucía", "Johanna", "Mirabel"]
SECOND = ["Anne", "Marie", "James", "Louise", "Josef", "Elisabeth", "Karl", "Rose",
          "Peter", "Grace", "Emil", "Sofie"]

# Surnames of the people whose father is not in the file, by ahnentafel number.
ROOT_SURNAMES = {
    4096: "Ashdown", 4097: "Fairbairn", 2049: "Kettleby", 1025: "Whitcombe",
    513: "Duvernay", 257: "Lindqvist", 129: "Yarrow", 520: "Bronstad", 521: "Halvorsen",
    261: "Strand", 131: "Eckhardt", 33: "Pettigrew", 17: "Corrigan", 72: "Rosenmüller",
    73: "Zeller", 37: "Grünwald", 19: "Lefèvre", 350: "Núñez", 351: "Ibáñez",
    174: "Marchetti", 86: "Fenwick", 42: "Ormsby", 20: "Thornquist", 22: "Quillan",
    23: "Garrow", 47: "Garrow", 112: "Bellweather", 113: "Underhill", 114: "Vasseur",
    115: "Aubert", 29: "Jessop", 60: "Kaltenbach", 61: "Peñalver", 31: "Moreau"}

PLACES = {
    "Ashdown": "Wexcombe, Harlshire, England",
    "Fairbairn": "Brackwater, Harlshire, England",
    "Kettleby": "Kettleby Cross, Harlshire, England",
    "Whitcombe": "Lower Tilling, Harlshire, England",
    "Duvernay": "Saint-Évrard, Haute-Loirac, France",
    "Lindqvist": "Sjövik, Norrmark, Sweden",
    "Yarrow": "Brackwater, Harlshire, England",
    "Bronstad": "Kvernvik, Nordfjell, Norway",
    "Halvorsen": "Tindvik, Nordfjell, Norway",
    "Strand": "Tindvik, Nordfjell, Norway",
    "Eckhardt": "Grünhagen, Oberwald, Germany",
    "Pettigrew": "Smith & Sons Farm, Wexcombe, Harlshire, England",
    "Corrigan": "Ballykeel, Donmore, Ireland",
    "Rosenmüller": "Grünhagen, Oberwald, Germany",
    "Grünwald": "Felsbach, Oberwald, Germany",
    "Lefèvre": "Saint-Évrard, Haute-Loirac, France",
    "Núñez": "Villañeda, Castroverde, Spain",
    "Ibáñez": "Villañeda, Castroverde, Spain",
    "Fenwick": "Fenny Stour, Harlshire, England",
    "Aubert": "Saint-Évrard, Haute-Loirac, France",
    "Marchetti": "Quay <Old Dock>, Brackwater, Harlshire, England",
    "Ormsby": "Lower Tilling, Harlshire, England",
    "Quillan": "Ballykeel, Donmore, Ireland",
    "Thornquist": "Kiln & Quay, Brackwater, Harlshire, England",
    "Garrow": "Wexcombe, Harlshire, England",
    "Bellweather": "Fenny Stour, Harlshire, England",
    "Underhill": "Fenny Stour, Harlshire, England",
    "Vasseur": "Lemont-sur-Aube, Haute-Loirac, France",
    "Zeller": "Felsbach, Oberwald, Germany",
    "Jessop": "Brackwater, Harlshire, England",
    "Kaltenbach": "Felsbach, Oberwald, Germany",
    "Peñalver": "San Tomé, Castroverde, Spain",
    "Moreau": "Lemont-sur-Aube, Haute-Loirac, France",
}

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]

# --- Notes ---------------------------------------------------------------------------
# Each note is a list of paragraphs; each paragraph a list of lines. A line marked
# with a leading "+" is long and is written with CONC continuations.

NOTES = {
    1: [["Maren keeps the family papers that her great-aunt Theodora gathered, and",
         "began this file in 2019 from the letters, the parish books & the two",
         "family Bibles described in the notes of her ancestors."],
        ["Sources are given in the notes as the letters name them; dates marked",
         "ABT, EST or CAL are guesses that the papers allow, not records."]],
    4: [["Tobias Ashdown kept the smithy at Wexcombe after his father, and later",
         "turned it into a garage & filling station on the Brackwater road."],
        ["His first wife, Hélène, died in 1975. In 1978 he married Pilar Peñalver,",
         "a widow from San Tomé, and they had one son, Rafael."],
        ["+He wrote a short memoir for his grandchildren in the winter of 1990, "
         "typed on the office machine with a ribbon that was nearly worn out, "
         "and every page of it ends with the same line: \"more to follow\"."]],
    5: [["Hélène Thornquist and her brother Gideon were the children of",
         "Ambrose Thornquist and Rosalind Quillan. Hélène married Tobias Ashdown,",
         "Gideon's daughter Constance married Tobias's son: so Ambrose and Rosalind",
         "stand twice in the pedigree of their great-grandchildren."],
        ["The marriage of the cousins needed no dispensation in Harlshire & was",
         "by all accounts a happy one."]],
    10: [["Ambrose Thornquist ran the lime kiln on the quay at Brackwater, the place",
          "still called \"Kiln & Quay\" on the harbour map."],
         ["A ledger of 1931 survives in which he notes that the kiln burned < 40",
          "tons that year, \"the worst since the war\"."],
         ["He and Rosalind are buried together at Brackwater."]],
    16: [["Leopold Ashdown was apprenticed to his father at twelve. The family",
          "Bible, now with Maren, begins with his hand:"],
         ["  \"These are the births & the deaths of the Ashdowns of Wexcombe,",
          "   set down that they be not forgot.\""]],
    64: [["Hendrik Ashdown, called Henry in the English books, married Margarethe",
          "Bronstad, whose father's people came from Norway; her mother was an",
          "Eckhardt of Grünhagen. Her name is written \"Brønstad\", \"Bronstad\"",
          "and \"Brunstad\" in three records."]],
    256: [["Matthias Ashdown married twice. His first wife, Philippa Yarrow, died",
           "in childbed with their son in 1792; the boy lived and was raised by",
           "the Yarrows at Brackwater."],
          ["He married second Ottilie Lindqvist, a merchant's daughter from Sjövik,",
           "and the Ashdown line goes on through her."]],
    4096: [["Casimir Ashdown is the earliest of the family whom the papers name.",
            "He is said to have come to Wexcombe \"from over the hill\" before",
            "1680 and taken the lease of the forge."],
           ["Nothing is known of his parents; the baptism date is a guess from",
            "the age given at his burial."]],
    87: [["Carmen Marchetti was born at the Quay <Old Dock> house in Brackwater,",
          "where her father kept the chandlery."],
         ["Her mother, Lucía Núñez, had come from Spain as a child."]],
    29: [["Marit Jessop was widowed within a year of her first marriage to",
          "Ewald Kaltenbach; she married Jonas Bellweather in 1908."]],
}

NOTE_RECORDS = {
    "N1": [["The letters of the Núñez & Ibáñez families were kept in a tin box",
            "at Villañeda and brought to England in 1898."],
           ["They are the only source for the dates of this couple; the years",
            "are read from the letters and are marked as estimates."]],
}
NOTE_RECORD_USERS = {350: "N1", 351: "N1"}


# --- The people ----------------------------------------------------------------------

class Person:
    def __init__(self, key, given, surname, sex):
        self.key = key
        self.given = given
        self.surname = surname
        self.sex = sex
        self.birth = None  # (tag, date, place)
        self.death = None
        self.note = None
        self.note_ref = None
        self.famc = None
        self.fams = []
        self.suffix = None
        self.title = None
        self.year = 0
        self.omit_sex = False


class Family:
    def __init__(self, husband, wife):
        self.husband = husband
        self.wife = wife
        self.children = []
        self.date = None
        self.place = None


def base_year(g):
    return 2001 - 29 * (g - 1)


def year_offset(n):
    return (n * 37) % 7 - 3


def date_text(n, year, kind):
    month = (n * 5 + kind) % 12
    day = (n * 11 + kind * 3) % 28 + 1
    full = "%d %s %d" % (day, MONTHS[month], year)
    if kind == 0:
        if n % 11 == 3:
            return "ABT %d" % year
        if n % 13 == 5:
            return "EST %d" % year
        if n % 17 == 7:
            return "CAL %d" % year
        if n % 19 == 2:
            return "BET %d AND %d" % (year - 2, year + 2)
        if year < 1752 and month < 3:
            return "%d %s %d/%02d" % (day, MONTHS[month], year - 1, year % 100)
        if n % 7 == 0:
            return "%d" % year
        if n % 5 == 1:
            return "%s %d" % (MONTHS[month], year)
        return full
    if n % 9 == 4:
        return "BEF " + full
    if n % 10 == 7:
        return "AFT %d" % year
    return full


class Builder:
    def __init__(self):
        self.people = {}
        self.families = {}
        self.name_counter = {"M": 0, "F": 0}

    def next_given(self, sex, n):
        names = MEN if sex == "M" else WOMEN
        i = self.name_counter[sex]
        self.name_counter[sex] += 1
        given = names[i % len(names)]
        if n % 3 == 0:
            given += " " + SECOND[n % len(SECOND)]
        return given

    def add_person(self, key, sex, surname, year, place, n):
        p = Person(key, self.next_given(sex, n), surname, sex)
        p.year = year
        tag = "CHR" if generation_of_key(key) >= 8 and n % 8 == 5 else "BIRT"
        p.birth = (tag, date_text(n, year, 0), place)
        if year < 1935:
            death_year = min(year + 45 + (n * 13) % 40, 2020)
            dtag = "BURI" if generation_of_key(key) >= 7 and n % 6 == 1 else "DEAT"
            p.death = (dtag, date_text(n, death_year, 1), place)
        self.people[key] = p
        return p

    def family(self, husband, wife, place, year=None):
        key = (husband, wife)
        if key not in self.families:
            f = Family(husband, wife)
            f.date = year and "%d %s %d" % ((year % 27) + 1, MONTHS[year % 12], year)
            f.place = place
            self.families[key] = f
            for spouse in (husband, wife):
                if spouse:
                    self.people[spouse].fams.append(key)
        return self.families[key]

    def add_child(self, family_key, child):
        f = self.families[family_key]
        f.children.append(child)
        self.people[child].famc = family_key


def generation_of_key(key):
    return generation(key) if isinstance(key, int) else 1


def surname_of(n, numbers):
    while canonical(2 * n) in numbers:
        n = canonical(2 * n)
    if n in ROOT_SURNAMES:
        return ROOT_SURNAMES[n]
    raise KeyError("no surname for line ending at %d" % n)


def build():
    numbers = pedigree_numbers()
    b = Builder()
    for n in sorted(numbers):
        g = generation(n)
        sex = "F" if n % 2 else "M"
        if n == 1:
            sex = "F"
        surname = surname_of(n, numbers)
        year = base_year(g) + year_offset(n) + (2 if sex == "F" and n > 1 else 0)
        if n == 1:
            year = 2001
        b.add_person(n, sex, surname, year, PLACES[surname], n)
    b.people[1].given = "Maren Louise"
    b.people[2].birth = ("BIRT", b.people[2].birth[1], PLACES["Pettigrew"])
    b.people[3].birth = ("BIRT", b.people[3].birth[1], PLACES["Marchetti"])
    b.people[4].given = "Tobias"
    b.people[2].given = "Nils Peter"
    b.people[260].given = "Søren"
    b.people[5].given = "Hélène"
    b.people[6].given = "Gideon"
    b.people[10].given = "Ambrose"
    b.people[11].given = "Rosalind"
    b.people[4096].given = "Casimir"
    b.people[4096].birth = ("CHR", "EST 1652", PLACES["Ashdown"])
    for n in NOTE_RECORD_USERS:  # their years are read from letters
        tag, date, place = b.people[n].birth
        b.people[n].birth = (tag, "EST " + date.split()[-1], place)
    b.people[256].given = "Matthias"
    b.people[257].given = "Ottilie"
    b.people[64].given = "Hendrik"
    b.people[65].given = "Margarethe"
    b.people[3].given = "Constance"
    b.people[16].given = "Leopold"
    b.people[87].given = "Carmen"
    b.people[175].given = "Lucía"
    b.people[29].given = "Marit"
    b.people[28].given = "Jonas"
    b.people[47].given = "Dorothea"
    b.people[5].death = ("DEAT", "14 FEB 1975", PLACES["Ashdown"])
    b.people[8].suffix = "Jr."
    b.people[32].title = "Capt."
    b.people[1024].given = "Bartholomew Osric Josef Piet"  # four given names
    b.people[22].omit_sex = True  # a husband without SEX

    # Families of the pedigree: the parents of every person in it.
    for n in sorted(numbers):
        father, mother = canonical(2 * n), canonical(2 * n + 1)
        father = father if father in numbers else None
        mother = mother if mother in numbers else None
        if not father and not mother:
            continue
        child = b.people[n]
        place = PLACES[child.surname]
        b.family(father, mother, place)
        b.add_child((father, mother), n)

    for n, text in NOTES.items():
        b.people[n].note = text
    for n, ref in NOTE_RECORD_USERS.items():
        b.people[n].note_ref = ref

    extras(b)
    for f in b.families.values():  # a marriage a year or two before the first child
        if not f.date and f.children:
            first = min(b.people[c].year for c in f.children)
            f.date = date_text(first, first - 1 - first % 2, 2)
    return b


def extra_person(b, key, given, surname, sex, birth, death=None, place=None):
    p = Person(key, given, surname, sex)
    p.year = int(birth.split()[-1].split("/")[0])
    p.birth = ("BIRT", birth, place or PLACES.get(surname, PLACES["Ashdown"]))
    if death:
        p.death = ("DEAT", death, p.birth[2])
    b.people[key] = p
    return p


def sibling(b, of, key, given, sex, birth, death=None):
    """A brother or sister of pedigree person `of`, in the same family."""
    parent = b.people[of]
    extra_person(b, key, given, parent.surname, sex, birth, death, parent.birth[2])
    b.add_child(parent.famc, key)


def extras(b):
    # The youngest's full siblings and her father's first marriage.
    sibling(b, 1, "s1a", "Jonas Emil", "M", "14 JUN 1996")
    sibling(b, 1, "s1b", "Inés", "F", "2 SEP 1998")
    extra_person(b, "w2a", "Noémie", "Vasseur", "F", "ABT 1970")
    b.family(2, "w2a", PLACES["Vasseur"], 1993)
    extra_person(b, "c2a", "Anselm", "Ashdown", "M", "30 JAN 1994")
    b.add_child((2, "w2a"), "c2a")
    # The father's brother, his wife and children: the youngest's cousins.
    sibling(b, 2, "s2a", "Edmund", "M", "11 NOV 1970")
    extra_person(b, "w2b", "Sünje", "Halvorsen", "F", "BET 1971 AND 1973")
    b.family("s2a", "w2b", PLACES["Halvorsen"], 1995)
    for key, given, sex, birth in (("c2b", "Thyra", "F", "5 MAY 1997"),
                                   ("c2c", "Wendel", "M", "EST 1999")):
        extra_person(b, key, given, "Ashdown", sex, birth)
        b.add_child(("s2a", "w2b"), key)
    # The mother's sister, her husband and children.
    sibling(b, 3, "s3a", "Eulalie", "F", "23 JUL 1975")
    extra_person(b, "h3a", "Thaddeus", "Garrow", "M", "ABT 1972")
    b.family("h3a", "s3a", PLACES["Garrow"], 1998)
    for key, given, sex, birth in (("c3a", "Beatrix", "F", "8 OCT 1999"),
                                   ("c3b", "Osric", "M", "CAL 2000")):
        extra_person(b, key, given, "Garrow", sex, birth)
        b.add_child(("h3a", "s3a"), key)
    # The grandfather's second marriage, with a half-uncle.
    extra_person(b, "w4a", "Pilar", "Peñalver", "F", "17 APR 1944")
    b.family(4, "w4a", PLACES["Peñalver"]).date = "3 JUN 1978"
    extra_person(b, "c4a", "Rafael", "Ashdown", "M", "19 MAR 1980")
    b.add_child((4, "w4a"), "c4a")
    # An unmarried great-aunt, the keeper of the papers, sister of Hélène and Gideon.
    sibling(b, 5, "s5a", "Theodora", "F", "AFT 1947", "12 DEC 2003")
    b.people["s5a"].note = [
        ["Theodora Thornquist never married. She taught at the Brackwater school",
         "for forty-one years & gathered the letters, Bibles and ledgers of every",
         "branch of the family into the green trunk that Maren has now."],
        ["Her list of \"things still to find\" ends: the parents of Casimir; the",
         "father of Dorothea Garrow's child; the Spanish letters < 1850."]]
    # Marit Jessop's short first marriage, without children.
    extra_person(b, "h29a", "Ewald", "Kaltenbach", "M", "2 FEB 1880", "ABT 1906")
    b.family("h29a", 29, PLACES["Kaltenbach"], 1905)
    # Matthias Ashdown's first marriage and its son.
    extra_person(b, "w256a", "Philippa", "Yarrow", "F", "EST 1768", "9 APR 1792")
    b.family(256, "w256a", PLACES["Yarrow"], 1790)
    extra_person(b, "c256a", "Gideon", "Ashdown", "M", "9 APR 1792", "BEF 1860")
    b.add_child((256, "w256a"), "c256a")
    # Brothers and sisters along the male line and elsewhere.
    sibling(b, 8, "s8a", "Clémence Adelheid Sophia Theodora Wilhelmina", "F", "14 AUG 1917",
            "2 JAN 1999")  # five given names
    sibling(b, 8, "s8b", "Oskar", "M", "ABT 1920", "BEF 1945")
    sibling(b, 16, "s16a", "Henrietta", "F", "21 FEB 1889", "1960")
    sibling(b, 32, "s32a", "Cornelius", "M", "5 MAY 1862", "ABT 1900")
    sibling(b, 64, "s64a", "Mirabel", "F", "CAL 1834", "1 JAN 1899")
    sibling(b, 128, "s128a", "Aurèle", "M", "12 MAR 1801", "AFT 1850")
    sibling(b, 21, "s21a", "Johanna", "F", "4 APR 1880", "BEF 1950")
    sibling(b, 21, "s21b", "Benedikt", "M", "6 JUN 1884", "7 JUL 1916")
    sibling(b, 175, "s175a", "Fridtjof", "M", "ABT 1792", "1850")
    sibling(b, 87, "s87a", "Begoña", "F", "EST 1832", "CAL 1890")
    sibling(b, 14, "s14a", "Solveig", "F", "9 SEP 1925", "4 NOV 2011")
    sibling(b, 30, "s30a", "Piet", "M", "FEB 1889", "1950")
    sibling(b, 56, "s56a", "Adelaide", "F", "11 JAN 1860", "AFT 1930")
    sibling(b, 36, "s36a", "Lorenz", "M", "22 OCT 1859", "15 SEP 1918")
    sibling(b, 260, "s260a", "Gudrun", "F", "BET 1770 AND 1774", "1830")


# --- Facts beyond birth and death, sources and media -----------------------------------

# Lines under a person's INDI record, after his birth and death: every kind of fact
# the site's person pages show (a christening, an occupation over a period, a
# residence on a day without a year in a place of more than 17 bytes, an event with
# its type and a range of years, a burial), citations of a source record with their
# pages and one by its text only, a note on an event, and media: a picture and a
# document named relative to the file's folder (a GEDZIP package of the example
# holds them), a path that leaves the folder and a web address.
MORE_FACTS = {
    8: [  # Jürgen Ashdown Jr.
        "1 CHR", "2 DATE 1 JUN 1913", "2 PLAC St Michael's, Wexcombe, Harlshire, England",
        "2 SOUR @S1@", "3 PAGE Baptisms 1913, folio 12",
        "1 OCCU Blacksmith and farrier", "2 DATE FROM 1931 TO 1975",
        "2 PLAC Wexcombe, Harlshire, England",
        "1 RESI", "2 DATE 11 JUN", "2 PLAC Dissen am Teutoburger Wald, Osnabrück, Germany",
        "2 NOTE He spent a summer at the forge of a cousin.",
        "2 SOUR Letters of the Núñez family, kept by Theodora",
        "1 EVEN", "2 TYPE Apprenticeship", "2 DATE BET 1927 AND 1931",
        "2 PLAC Fenny Stour, Harlshire, England",
        "1 BURI", "2 DATE 12 JUN 1982",
        "2 PLAC St Michael's churchyard, Wexcombe, Harlshire, England",
        "2 SOUR @S1@", "3 PAGE Burials 1982, entry 7",
        "1 OBJE", "2 FILE photos/juergen-forge.jpg", "2 FORM jpg",
        "2 TITL Jürgen at the forge, 1950",
        "1 OBJE", "2 FILE papers/apprenticeship.pdf", "2 FORM pdf",
        "2 TITL His indenture of apprenticeship",
        "1 OBJE", "2 FILE ../elsewhere/portrait.jpg", "2 FORM jpg",
        "2 TITL A portrait kept elsewhere",
        "1 OBJE", "2 FILE https://example.org/wexcombe/forge.jpg", "2 TITL The forge today",
    ],
}

# Lines under a family's FAM record, after its marriage, by (husband, wife).
MORE_FAMILY_FACTS = {
    (8, 9): ["1 ENGA", "2 DATE 24 JUN 1939", "2 PLAC Wexcombe, Harlshire, England",
             "2 SOUR @S1@", "3 PAGE Banns 1939"],
}

SOURCE_RECORDS = [
    "0 @S1@ SOUR", "1 TITL Parish registers of St Michael's, Wexcombe",
    "1 AUTH The vicars of Wexcombe", "1 PUBL Harlshire Record Office, 1990 (microfilm)",
    "1 REPO @R1@", "1 NOTE Baptisms from 1653, marriages and burials from 1701.",
    "0 @R1@ REPO", "1 NAME Harlshire Record Office",
]


# --- Writing GEDCOM --------------------------------------------------------------------

def note_lines(level, tag, paragraphs, xref=None):
    """The GEDCOM lines of a note: CONT for each new line, CONC inside long lines."""
    lines = []
    first = True
    for i, para in enumerate(paragraphs):
        if i > 0:
            lines.append((level + 1, "CONT", ""))
        for line in para:
            chunks = [line]
            if line.startswith("+"):
                line = line[1:]
                chunks = [line[j:j + 90] for j in range(0, len(line), 90)]
                # a reader may drop blanks at either end of a CONC piece
                assert all(c[0] != " " and c[-1] != " " for c in chunks), line
            for k, chunk in enumerate(chunks):
                if first:
                    lines.append((level, tag, chunk))
                    first = False
                else:
                    lines.append((level + 1, "CONC" if k > 0 else "CONT", chunk))
    out = []
    for lv, tg, value in lines:
        head = "%d @%s@ %s" % (lv, xref, tg) if (xref and lv == level) else "%d %s" % (lv, tg)
        out.append(head + (" " + value if value else ""))
    return out


def write(b):
    def order(item):
        key, p = item
        return (p.year, str(key))

    people = sorted(b.people.items(), key=order)
    ids = {key: "I%d" % (i + 1) for i, (key, _) in enumerate(people)}
    fam_items = sorted(b.families.items(),
                       key=lambda kv: (min([b.people[c].year for c in kv[1].children] or [9999]),
                                       str(kv[0])))
    fids = {key: "F%d" % (i + 1) for i, (key, _) in enumerate(fam_items)}

    out = ["0 HEAD", "1 SOUR PEDCHART_EXAMPLE", "2 NAME make_family.py",
           "1 DEST ANY", "1 DATE 22 DEC 2026", "1 SUBM @U1@", "1 FILE family.ged",
           "1 GEDC", "2 VERS 5.5.1", "2 FORM LINEAGE-LINKED", "1 CHAR UTF-8", "1 LANG English",
           "0 @U1@ SUBM", "1 NAME Maren Ashdown (invented)"]
    for key, p in people:
        out.append("0 @%s@ INDI" % ids[key])
        name = "1 NAME %s /%s/" % (p.given, p.surname)
        if p.suffix:
            name += " " + p.suffix
        out.append(name)
        if p.title:
            out.append("1 TITL " + p.title)
        if not p.omit_sex:
            out.append("1 SEX " + p.sex)
        for event in (p.birth, p.death):
            if event:
                tag, date, place = event
                out += ["1 " + tag, "2 DATE " + date, "2 PLAC " + place]
        out += MORE_FACTS.get(key, [])
        if p.famc:
            out.append("1 FAMC @%s@" % fids[p.famc])
        for f in p.fams:
            out.append("1 FAMS @%s@" % fids[f])
        if p.note:
            out += note_lines(1, "NOTE", p.note)
        if p.note_ref:
            out.append("1 NOTE @%s@" % p.note_ref)
    for key, f in fam_items:
        out.append("0 @%s@ FAM" % fids[key])
        if f.husband:
            out.append("1 HUSB @%s@" % ids[f.husband])
        if f.wife:
            out.append("1 WIFE @%s@" % ids[f.wife])
        if f.husband and f.wife:
            out += ["1 MARR", "2 DATE " + f.date, "2 PLAC " + f.place]
            out += MORE_FAMILY_FACTS.get((f.husband, f.wife), [])
        for c in sorted(f.children, key=lambda c: (b.people[c].year, str(c))):
            out.append("1 CHIL @%s@" % ids[c])
    for xref, text in NOTE_RECORDS.items():
        out += note_lines(0, "NOTE", text, xref)
    out += SOURCE_RECORDS
    out.append("0 TRLR")

    youngest = max(people, key=lambda kv: kv[1].year)[0]
    assert youngest == 1
    with open(os.path.join(ROOT, "examples", "family.ged"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("\n".join(out) + "\n")
    with open(os.path.join(ROOT, "examples", "family.start"), "w") as f:
        f.write("%s\n" % ids[youngest][1:])
    return len(people), len(fam_items)


if __name__ == "__main__":
    count, families = write(build())
    print("examples/family.ged: %d individuals, %d families" % (count, families))
