// Bytes appended at the end of one block that grows with realloc, which moves the
// pages of a large block (mremap) instead of copying them as a string's growth
// does: a store of many MB grows without copies or pages touched twice.
//   GrowingBytes bytes; bytes.append("text"); bytes.push_back('\0'); bytes.view();
//   bytes.shrink(4); bytes.release();
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace gedimport {

class GrowingBytes {
 public:
  GrowingBytes() = default;
  GrowingBytes(const GrowingBytes&) = delete;
  GrowingBytes& operator=(const GrowingBytes&) = delete;
  GrowingBytes(GrowingBytes&& other) noexcept { swap(other); }
  GrowingBytes& operator=(GrowingBytes&& other) noexcept {
    GrowingBytes taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~GrowingBytes() { std::free(data_); }

  void append(std::string_view bytes) {
    if (bytes.empty()) return;
    roomFor(bytes.size());
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void push_back(char byte) {
    roomFor(1);
    data_[size_++] = byte;
  }
  // Keeps the first size bytes (or all, when there are fewer).
  void shrink(size_t size) { size_ = std::min(size, size_); }
  // Gives the memory back.
  void release() { GrowingBytes().swap(*this); }
  size_t size() const { return size_; }
  std::string_view view() const { return {data_, size_}; }

 private:
  void roomFor(size_t more) {
    if (more <= capacity_ - size_) return;
    size_t capacity = std::max({size_ + more, 2 * capacity_, size_t{4096}});
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
  }
  void swap(GrowingBytes& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  char* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

}  // namespace gedimport
