// The display lines of one slot, made only when a line is first written:
// a fresh state record builds none of its thousands of strings.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace dv {

template <size_t Count>
class LazyLines {
 public:
  LazyLines() = default;
  LazyLines(const LazyLines& other) : lines_(other.lines_ ? Copy(other.lines_.get()) : nullptr) {}
  LazyLines& operator=(const LazyLines& other) {
    if (this != &other) lines_ = other.lines_ ? Copy(other.lines_.get()) : nullptr;
    return *this;
  }
  LazyLines(LazyLines&&) noexcept = default;
  LazyLines& operator=(LazyLines&&) noexcept = default;

  std::string& operator[](size_t i) { return Held()[i]; }
  // Reading a line never builds the others.
  const std::string& operator[](size_t i) const { return lines_ ? lines_[i] : NoLine(); }
  static constexpr size_t size() { return Count; }
  std::string* begin() { return Held(); }
  std::string* end() { return Held() + Count; }
  const std::string* begin() const { return Held(); }
  const std::string* end() const { return Held() + Count; }
  // Every line empty again, without building them.
  void Clear() { lines_.reset(); }

 private:
  static const std::string& NoLine() {
    static const std::string empty;
    return empty;
  }
  static std::unique_ptr<std::string[]> Copy(const std::string* from) {
    auto to = std::make_unique<std::string[]>(Count);
    for (size_t i = 0; i < Count; ++i) to[i] = from[i];
    return to;
  }
  std::string* Held() const {
    if (!lines_) lines_ = std::make_unique<std::string[]>(Count);
    return lines_.get();
  }

  mutable std::unique_ptr<std::string[]> lines_; // null while every line is empty
};

} // namespace dv
