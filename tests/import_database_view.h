// Test view of a PAF database written by ged2paf: the five files read back byte by
// byte (not through the program's readers), with the texts of names and places and
// each individual's notes as the notes pages print them.
//   DatabaseView db = readDatabase(folder); db.name(rin); db.notes(rin);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace importtest {

inline uint16_t get16(const std::string& bytes, size_t at) {
  if (at + 1 >= bytes.size()) return 0;
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

struct DatabaseView {
  std::string names, individuals, marriages, notesFile, nameAddresses;

  size_t individualCount() const { return individuals.size() / 92 - 1; }
  size_t marriageCount() const { return marriages.size() / 28 - 1; }
  size_t noteRecordCount() const { return notesFile.size() / 256 - 1; }
  std::string individual(uint16_t rin) const { return individuals.substr(rin * 92, 92); }
  std::string marriage(uint16_t n) const { return marriages.substr(n * 28, 28); }
  uint16_t field(uint16_t rin, size_t offset) const {
    return get16(individuals, rin * 92 + offset);
  }
  uint16_t marriageField(uint16_t n, size_t offset) const {
    return get16(marriages, n * 28 + offset);
  }
  char sex(uint16_t rin) const { return individuals[rin * 92 + 10]; }

  std::string piece(uint16_t n) const {
    if (n == 0) return "";
    std::string text = names.substr(n * 21 + 2, 17);
    return text.substr(0, text.find('\0'));
  }
  // Given pieces, surname and title, joined by "|": "John|Paul||Smith|Jr".
  std::string name(uint16_t rin) const {
    return piece(field(rin, 2)) + "|" + piece(field(rin, 4)) + "|" + piece(field(rin, 6)) + "|" +
           piece(field(rin, 0)) + "|" + piece(field(rin, 8));
  }
  // The four pieces of the place at the offset of an individual or marriage record.
  std::string place(const std::string& file, size_t recordStart) const {
    std::string text;
    for (int i = 0; i < 4; ++i) {
      if (i > 0) text += "|";
      text += piece(get16(file, recordStart + 2 * i));
    }
    return text;
  }
  std::string birthPlace(uint16_t rin) const { return place(individuals, rin * 92 + 15); }
  std::string deathPlace(uint16_t rin) const { return place(individuals, rin * 92 + 39); }
  std::string birthDate(uint16_t rin) const { return individuals.substr(rin * 92 + 11, 4); }
  std::string deathDate(uint16_t rin) const { return individuals.substr(rin * 92 + 35, 4); }

  // The notes as the notes pages print them after the heading: "\n  " before each
  // line that follows a line end or the marker byte.
  std::string notes(uint16_t rin) const {
    std::string out;
    uint16_t next = field(rin, 90);
    int length = 0;
    for (int records = 0; next != 0 && records < 70000; ++records) {
      size_t start = next * 256;
      if (start + 256 > notesFile.size()) break;
      next = get16(notesFile, start);
      for (size_t i = start + 2; i < start + 256; ++i) {
        unsigned char c = static_cast<unsigned char>(notesFile[i]);
        if (c == 0 && length == 1) {
          length = 0;
          break;
        }
        if (c == 0) {
          if (length >= 2) out += "\n  ";
          length = length == 0 ? 1 : 0;
        } else if (c == 1 && length == 0) {
          out += "\n  ";
          length = 1;
        } else {
          out.push_back(static_cast<char>(c));
          ++length;
        }
      }
    }
    return out;
  }
};

inline DatabaseView readDatabase(const std::string& folder) {
  DatabaseView db;
  db.names = testsupport::readFile(folder + "/name2.dat");
  db.individuals = testsupport::readFile(folder + "/indiv2.dat");
  db.marriages = testsupport::readFile(folder + "/marr2.dat");
  db.notesFile = testsupport::readFile(folder + "/notes2.dat");
  db.nameAddresses = testsupport::readFile(folder + "/namadd2.dat");
  return db;
}

}  // namespace importtest
