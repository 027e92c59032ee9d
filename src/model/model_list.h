// A list of the family model in eight bytes: a pointer to one allocation that holds
// its count, its room and its items, or null while it is empty (most of the model's
// lists are). A list of small plain items (an Index) holds a single item in those
// eight bytes themselves, beside a mark (most such lists hold one: a person's
// parents' family, his marriage, a note). It owns its items as std::vector does and
// offers what the model's readers and users take of one: range-for, size(), empty(),
// operator[], push_back, resize, erase, shrink_to_fit; it is made from a std::vector
// or a braced list, and compares with either.
//   List<Index> notes = {0, 2};  notes.push_back(5);  for (Index note : notes) ...
//   erase(notes, 2);  erase_if(notes, [](Index note) { return note > 4; });
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace model {

template <class T>
class List {
  static_assert(alignof(T) <= 8, "the items follow an 8-byte header");
  // The mark of a single item held in place shares its bytes with the low half of the
  // block's address, which is never 1 (blocks are aligned).
  static_assert(std::endian::native == std::endian::little);
  static constexpr bool kInPlace = sizeof(T) <= 4 && std::is_trivially_copyable_v<T>;

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reference = T&;
  using const_reference = const T&;

  List() = default;
  List(std::initializer_list<T> items) { append(items.begin(), items.end()); }
  List(const std::vector<T>& items) { append(items.begin(), items.end()); }  // NOLINT
  List(std::vector<T>&& items) {                                             // NOLINT
    append(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  }
  List(const List& other) { append(other.begin(), other.end()); }
  List(List&& other) noexcept : held_(std::exchange(other.held_, Held{})) {}
  List& operator=(const List& other) {
    if (this != &other) List(other).swap(*this);
    return *this;
  }
  List& operator=(List&& other) noexcept {
    List(std::move(other)).swap(*this);
    return *this;
  }
  ~List() { release(); }

  void swap(List& other) noexcept { std::swap(held_, other.held_); }

  size_t size() const { return single() ? 1 : held_.block != nullptr ? held_.block->size : 0; }
  bool empty() const { return size() == 0; }
  size_t capacity() const {
    return single() ? 1 : held_.block != nullptr ? held_.block->capacity : 0;
  }
  T* data() { return items(); }
  const T* data() const { return items(); }
  T* begin() { return items(); }
  T* end() { return items() + size(); }
  const T* begin() const { return items(); }
  const T* end() const { return items() + size(); }
  T& operator[](size_t at) { return items()[at]; }
  const T& operator[](size_t at) const { return items()[at]; }
  T& at(size_t at) { return checked(at); }
  const T& at(size_t at) const { return const_cast<List*>(this)->checked(at); }
  T& front() { return items()[0]; }
  const T& front() const { return items()[0]; }
  T& back() { return items()[size() - 1]; }
  const T& back() const { return items()[size() - 1]; }
  operator std::span<const T>() const { return {begin(), size()}; }  // NOLINT

  template <class... Args>
  T& emplace_back(Args&&... args) {
    size_t count = size();
    if (count < capacity()) {
      T* made = std::construct_at(items() + count, std::forward<Args>(args)...);
      ++held_.block->size;
      return *made;
    }
    if constexpr (kInPlace) {
      if (count == 0) {
        held_.one.mark = kSingle;
        return *std::construct_at(&held_.one.item, std::forward<Args>(args)...);
      }
    }
    // The new item is made before the old ones move: it may be made from one of them.
    Header* grown = allocate(std::max<size_t>(4, 2 * count));
    T* made = std::construct_at(itemsOf(grown) + count, std::forward<Args>(args)...);
    moveInto(grown, count);
    grown->size = static_cast<uint32_t>(count + 1);
    return *made;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }

  void reserve(size_t room) {
    if (room <= capacity() || (kInPlace && room == 1)) return;
    size_t count = size();
    Header* grown = allocate(room);
    moveInto(grown, count);
    grown->size = static_cast<uint32_t>(count);
  }
  void resize(size_t count) {
    size_t now = size();
    if (count < now) {
      if (single()) {
        held_ = Held{};
        return;
      }
      std::destroy(items() + count, items() + now);
      held_.block->size = static_cast<uint32_t>(count);
      return;
    }
    for (reserve(count); now < count; ++now) emplace_back();
  }
  void clear() { resize(0); }
  // Gives back the room beyond its items; an empty list holds no allocation, nor does
  // one of a single small item.
  void shrink_to_fit() {
    size_t count = size();
    if (count == 0) return release();
    if (single() || (count == capacity() && !(kInPlace && count == 1))) return;
    if (kInPlace && count == 1) {
      T item = front();
      release();
      emplace_back(item);
      return;
    }
    Header* exact = allocate(count);
    moveInto(exact, count);
    exact->size = static_cast<uint32_t>(count);
  }
  T* erase(const T* first, const T* last) {
    size_t from = static_cast<size_t>(first - begin());
    T* kept = std::move(begin() + (last - begin()), end(), begin() + from);
    resize(static_cast<size_t>(kept - begin()));
    return begin() + from;
  }

  friend bool operator==(const List& a, const List& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  template <class U>
  friend bool operator==(const List& a, const std::vector<U>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  struct Header {
    uint32_t size;
    uint32_t capacity;
  };
  static_assert(sizeof(Header) == 8);
  static constexpr uint32_t kSingle = 1;
  struct Single {
    uint32_t mark;  // kSingle
    std::conditional_t<kInPlace, T, uint32_t> item;
  };
  union Held {
    Header* block = nullptr;
    Single one;
  };
  static_assert(sizeof(Held) == 8);

  bool single() const { return kInPlace && held_.one.mark == kSingle; }
  static T* itemsOf(Header* block) { return reinterpret_cast<T*>(block + 1); }
  T* items() const {
    if (single()) return const_cast<T*>(reinterpret_cast<const T*>(&held_.one.item));
    return held_.block != nullptr ? itemsOf(held_.block) : nullptr;
  }
  T& checked(size_t at) {
    if (at >= size()) throw std::out_of_range("model::List::at");
    return items()[at];
  }

  static Header* allocate(size_t capacity) {
    auto* block = static_cast<Header*>(::operator new(sizeof(Header) + capacity * sizeof(T)));
    block->size = 0;
    block->capacity = static_cast<uint32_t>(capacity);
    return block;
  }
  // Moves the first `count` items into `grown` and makes it this list's block.
  void moveInto(Header* grown, size_t count) {
    if (single()) {
      std::construct_at(itemsOf(grown), front());
    } else if (held_.block != nullptr) {
      std::uninitialized_move(itemsOf(held_.block), itemsOf(held_.block) + count, itemsOf(grown));
    }
    release();
    held_.block = grown;
  }
  void release() {
    if (!single() && held_.block != nullptr) {
      std::destroy(items(), items() + held_.block->size);
      ::operator delete(held_.block);
    }
    held_ = Held{};
  }
  template <class It>
  void append(It first, It last) {
    reserve(size() + static_cast<size_t>(std::distance(first, last)));
    for (; first != last; ++first) emplace_back(*first);
  }

  Held held_;
};

template <class T, class U>
size_t erase(List<T>& list, const U& value) {
  size_t before = list.size();
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
  return before - list.size();
}

template <class T, class Predicate>
size_t erase_if(List<T>& list, Predicate predicate) {
  size_t before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
  return before - list.size();
}

}  // namespace model
