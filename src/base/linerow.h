// The display lines of one slot, made only when a line is first written:
// a fresh state record builds none of its thousands of strings. How many
// lines a table has is chosen at run time and may change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace dv {

class LazyLines {
 public:
  explicit LazyLines(int count = 0) : count_(std::max(count, 0)) {}
  LazyLines(const LazyLines& other)
      : count_(other.count_), lines_(other.lines_ ? Copy(other.lines_.get(), count_) : nullptr) {}
  LazyLines& operator=(const LazyLines& other) {
    if (this != &other) {
      count_ = other.count_;
      lines_ = other.lines_ ? Copy(other.lines_.get(), count_) : nullptr;
    }
    return *this;
  }
  LazyLines(LazyLines&& other) noexcept : count_(other.count_), lines_(std::move(other.lines_)) {}
  LazyLines& operator=(LazyLines&& other) noexcept {
    count_ = other.count_;
    lines_ = std::move(other.lines_);
    return *this;
  }

  std::string& operator[](size_t i) { return Held()[i]; }
  // Reading a line never builds the others.
  const std::string& operator[](size_t i) const { return lines_ ? lines_[i] : NoLine(); }
  int size() const { return count_; }
  std::string* begin() { return Held(); }
  std::string* end() { return Held() + count_; }
  const std::string* begin() const { return Held(); }
  const std::string* end() const { return Held() + count_; }
  // Every line empty again, without building them.
  void Clear() { lines_.reset(); }
  // The table gets count lines; the first lines keep their text, those past
  // the new end are gone.
  void Resize(int count) {
    count = std::max(count, 0);
    if (count == count_) return;
    if (lines_) {
      auto to = std::make_unique<std::string[]>(static_cast<size_t>(count));
      std::move(lines_.get(), lines_.get() + std::min(count, count_), to.get());
      lines_ = std::move(to);
    }
    count_ = count;
  }

 private:
  static const std::string& NoLine() {
    static const std::string empty;
    return empty;
  }
  static std::unique_ptr<std::string[]> Copy(const std::string* from, int count) {
    auto to = std::make_unique<std::string[]>(static_cast<size_t>(count));
    std::copy(from, from + count, to.get());
    return to;
  }
  std::string* Held() const {
    if (!lines_) lines_ = std::make_unique<std::string[]>(static_cast<size_t>(count_));
    return lines_.get();
  }

  int count_ = 0;                                  // lines in the table
  mutable std::unique_ptr<std::string[]> lines_;  // null while every line is empty
};

} // namespace dv
