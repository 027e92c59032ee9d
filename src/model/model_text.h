// A text of the family model in eight bytes: where it starts, and its length in the
// top 16 bits of the same word (user-space addresses use the low 48 bits). A text of
// 65,535 bytes or more has only the mark 0xFFFF there, and its length stands in the
// eight bytes before it: only the model's store (TextStore) keeps such texts. A Text
// converts to std::string_view wherever one is taken, is assigned one, and compares
// as one.
//   Text label = "Birth";  std::string_view view = label;  if (label == "Birth") ...
//   Text kept = store.keep(longText);  kept.size(); kept.data();
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string_view>
#include <utility>

namespace model {

class Text {
 public:
  constexpr Text() = default;
  // The text must outlive this; one of 65,535 bytes or more is refused (std::length_error)
  // unless the store made it.
  explicit Text(std::string_view text) : bits_(pack(text.data(), text.size())) {}
  Text(const char* text) : Text(std::string_view(text)) {}  // NOLINT
  // Assigned a std::string_view as a field of that type was; not made from one
  // unasked, so that `test ? text : view` is a std::string_view.
  Text& operator=(std::string_view text) { return *this = Text(text); }
  Text& operator=(const char* text) { return *this = Text(text); }

  // For the store: a long text whose length it wrote in the 8 bytes before `data`.
  static Text prefixed(const char* data);

  operator std::string_view() const { return view(); }  // NOLINT
  std::string_view view() const { return {data(), size()}; }
  const char* data() const { return reinterpret_cast<const char*>(bits_ & kAddress); }
  size_t size() const {
    size_t length = bits_ >> kShift;
    if (length != kLongMark) return length;
    uint64_t prefix;
    std::memcpy(&prefix, data() - sizeof prefix, sizeof prefix);
    return prefix;
  }
  bool empty() const { return bits_ == 0; }
  char front() const { return *data(); }
  char back() const { return data()[size() - 1]; }
  char operator[](size_t at) const { return data()[at]; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size(); }
  // What std::string_view offers, on the text.
  template <class... Args>
  auto substr(Args&&... args) const {
    return view().substr(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto compare(Args&&... args) const {
    return view().compare(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto find(Args&&... args) const {
    return view().find(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto rfind(Args&&... args) const {
    return view().rfind(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto find_first_of(Args&&... args) const {
    return view().find_first_of(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto find_last_of(Args&&... args) const {
    return view().find_last_of(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto find_first_not_of(Args&&... args) const {
    return view().find_first_not_of(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto find_last_not_of(Args&&... args) const {
    return view().find_last_not_of(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto starts_with(Args&&... args) const {
    return view().starts_with(std::forward<Args>(args)...);
  }
  template <class... Args>
  auto ends_with(Args&&... args) const {
    return view().ends_with(std::forward<Args>(args)...);
  }

  friend bool operator==(Text a, Text b) { return a.view() == b.view(); }
  friend bool operator==(Text a, std::string_view b) { return a.view() == b; }
  friend bool operator==(Text a, const char* b) { return a.view() == b; }
  friend std::strong_ordering operator<=>(Text a, Text b) { return a.view() <=> b.view(); }
  friend std::strong_ordering operator<=>(Text a, std::string_view b) { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(Text a, const char* b) { return a.view() <=> b; }
  friend std::ostream& operator<<(std::ostream& out, Text text);

 private:
  static constexpr int kShift = 48;
  static constexpr uint64_t kAddress = (uint64_t{1} << kShift) - 1;
  static constexpr size_t kLongMark = 0xFFFF;

  static uint64_t pack(const char* data, size_t size);

  uint64_t bits_ = 0;  // 0: the empty text
};

static_assert(sizeof(Text) == 8);

}  // namespace model
