// Fields of a record that most records leave empty, held out of line: the record
// holds one pointer to a block of them (Details), made when the first is given, and
// each such field is a member of an anonymous union whose members all begin with that
// pointer (so every one of them reads it: their common initial sequence). A field
// reads as what it stands for (a Text field as a std::string_view, a list field as a
// const List<T>&), empty while there is no block, and is assigned as one.
// OutOfLineOwner owns the block: copied with the record, given up when it ends.
//   struct FactFields { union { OutOfLineText<FactDetails, &FactDetails::age> age; ... }; };
//   struct Fact : OutOfLineOwner<FactFields> { ... };  // see family_model.h
//   fact.age = "69y";  std::string_view age = fact.age;  fact.notes.push_back(2);
#pragma once

#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model_list.h"
#include "model/model_text.h"

namespace model {

template <class Details>
struct OutOfLineBlock {
  Details* held;  // the holder's block, or null: the same in every field of a holder

  Details& made() {
    if (held == nullptr) held = new Details();
    return *held;
  }
};

template <class Details, Text Details::*kField>
class OutOfLineText {
 public:
  OutOfLineBlock<Details> block;

  // A field is not copied apart from its record (the copy would share the block).
  OutOfLineText() = default;
  OutOfLineText(const OutOfLineText&) = delete;

  Text text() const { return block.held != nullptr ? block.held->*kField : Text(); }
  operator std::string_view() const { return text(); }  // NOLINT
  bool empty() const { return text().empty(); }
  size_t size() const { return text().size(); }
  const char* data() const { return text().data(); }

  OutOfLineText& operator=(Text text) {
    if (!text.empty() || block.held != nullptr) block.made().*kField = text;
    return *this;
  }
  OutOfLineText& operator=(std::string_view text) { return *this = Text(text); }
  OutOfLineText& operator=(const char* text) { return *this = Text(text); }
  OutOfLineText& operator=(const OutOfLineText& other) { return *this = other.text(); }

  friend bool operator==(const OutOfLineText& a, Text b) { return a.text() == b; }
  friend bool operator==(const OutOfLineText& a, std::string_view b) { return a.text() == b; }
  friend bool operator==(const OutOfLineText& a, const char* b) { return a.text() == b; }
  friend std::ostream& operator<<(std::ostream& out, const OutOfLineText& a) {
    return out << std::string_view(a);
  }
};

template <class Details, class T, List<T> Details::*kField>
class OutOfLineList {
 public:
  OutOfLineBlock<Details> block;

  OutOfLineList() = default;
  OutOfLineList(const OutOfLineList&) = delete;

  const List<T>& list() const { return block.held != nullptr ? block.held->*kField : none(); }
  operator const List<T>&() const { return list(); }      // NOLINT
  operator std::span<const T>() const { return list(); }  // NOLINT
  // The list to fill or change (its block made when there is none).
  List<T>& edit() { return block.made().*kField; }

  size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  const T* begin() const { return list().begin(); }
  const T* end() const { return list().end(); }
  const T& operator[](size_t at) const { return list()[at]; }
  const T& at(size_t at) const { return list().at(at); }
  const T& front() const { return list().front(); }
  const T& back() const { return list().back(); }
  void push_back(T item) { edit().push_back(std::move(item)); }
  void shrink_to_fit() {
    if (block.held != nullptr) edit().shrink_to_fit();
  }

  OutOfLineList& operator=(List<T> items) {
    if (!items.empty() || block.held != nullptr) edit() = std::move(items);
    return *this;
  }
  OutOfLineList& operator=(const OutOfLineList& other) { return *this = List<T>(other.list()); }

  template <class U>
  friend bool operator==(const OutOfLineList& a, const std::vector<U>& b) {
    return a.list() == b;
  }
  friend bool operator==(const OutOfLineList& a, const List<T>& b) { return a.list() == b; }

 private:
  static const List<T>& none() {
    static const List<T> empty{};
    return empty;
  }
};

// The owner of the block of Fields, a struct of an anonymous union of the fields above
// over one Details, kFirst pointing at the first of them.
template <class Fields>
struct OutOfLineOwner : Fields {
  using Details = typename Fields::Details;

  OutOfLineOwner() = default;
  OutOfLineOwner(const OutOfLineOwner& other) : Fields() {
    if (other.details() != nullptr) held() = new Details(*other.details());
  }
  OutOfLineOwner(OutOfLineOwner&& other) noexcept : Fields() {
    held() = std::exchange(other.held(), nullptr);
  }
  OutOfLineOwner& operator=(OutOfLineOwner other) noexcept {
    std::swap(held(), other.held());
    return *this;
  }
  ~OutOfLineOwner() { delete details(); }

  // The block of the out-of-line fields, or null while all are empty.
  Details* details() const { return (this->*Fields::kFirst).block.held; }
  // Gives them all at once (and no block when all are empty).
  void setDetails(Details given) {
    if (given == Details{} && details() == nullptr) return;
    (this->*Fields::kFirst).block.made() = std::move(given);
  }

 private:
  Details*& held() { return (this->*Fields::kFirst).block.held; }
};

}  // namespace model
