// A list of the family model in eight bytes: a pointer to one allocation that holds
// its count, its room and its items, or null while it is empty (most of the model's
// lists are). It owns its items as std::vector does and offers what the model's
// readers and users take of one: range-for, size(), empty(), operator[], push_back,
// resize, erase, shrink_to_fit; it is made from a std::vector or a braced list, and
// compares with either.
//   List<Index> notes = {0, 2};  notes.push_back(5);  for (Index note : notes) ...
//   erase(notes, 2);  erase_if(notes, [](Index note) { return note > 4; });
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace model {

template <class T>
class List {
  static_assert(alignof(T) <= 8, "the items follow an 8-byte header");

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
  List(List&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  List& operator=(const List& other) {
    if (this != &other) List(other).swap(*this);
    return *this;
  }
  List& operator=(List&& other) noexcept {
    List(std::move(other)).swap(*this);
    return *this;
  }
  ~List() { release(); }

  void swap(List& other) noexcept { std::swap(block_, other.block_); }

  size_t size() const { return block_ != nullptr ? block_->size : 0; }
  bool empty() const { return size() == 0; }
  size_t capacity() const { return block_ != nullptr ? block_->capacity : 0; }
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
      ++block_->size;
      return *made;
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
    if (room <= capacity()) return;
    size_t count = size();
    Header* grown = allocate(room);
    moveInto(grown, count);
    grown->size = static_cast<uint32_t>(count);
  }
  void resize(size_t count) {
    size_t now = size();
    if (count < now) {
      std::destroy(items() + count, items() + now);
      block_->size = static_cast<uint32_t>(count);
      return;
    }
    reserve(count);
    for (size_t k = now; k < count; ++k) std::construct_at(items() + k);
    if (block_ != nullptr) block_->size = static_cast<uint32_t>(count);
  }
  void clear() { resize(0); }
  // Gives back the room beyond its items; an empty list holds no allocation.
  void shrink_to_fit() {
    size_t count = size();
    if (count == capacity()) return;
    if (count == 0) return release();
    Header* exact = allocate(count);
    moveInto(exact, count);
    exact->size = static_cast<uint32_t>(count);
  }
  T* erase(const T* first, const T* last) {
    T* to = begin() + (first - begin());
    T* from = begin() + (last - begin());
    T* kept = std::move(from, end(), to);
    resize(static_cast<size_t>(kept - begin()));
    return to;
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

  static T* itemsOf(Header* block) { return reinterpret_cast<T*>(block + 1); }
  T& checked(size_t at) {
    if (at >= size()) throw std::out_of_range("model::List::at");
    return items()[at];
  }
  T* items() const { return block_ != nullptr ? itemsOf(block_) : nullptr; }

  static Header* allocate(size_t capacity) {
    auto* block = static_cast<Header*>(::operator new(sizeof(Header) + capacity * sizeof(T)));
    block->size = 0;
    block->capacity = static_cast<uint32_t>(capacity);
    return block;
  }
  // Moves the first `count` items into `grown` and makes it this list's block.
  void moveInto(Header* grown, size_t count) {
    if (block_ != nullptr) {
      std::uninitialized_move(items(), items() + count, itemsOf(grown));
      release();
    }
    block_ = grown;
  }
  void release() {
    if (block_ == nullptr) return;
    std::destroy(items(), items() + block_->size);
    ::operator delete(block_);
    block_ = nullptr;
  }
  template <class It>
  void append(It first, It last) {
    reserve(size() + static_cast<size_t>(std::distance(first, last)));
    for (; first != last; ++first) emplace_back(*first);
  }

  Header* block_ = nullptr;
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
