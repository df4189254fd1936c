#pragma once

#include <atomic>

// A plain value that the GUI thread rewrites while other threads read it,
// kept in a record that is copied whole: every read, write and copy is one
// atomic load or store. Relaxed: the value stands alone, nothing else is
// published through it.
template <typename T>
class AtomicValue {
 public:
  constexpr AtomicValue(T value = T()) : value_(value) {}
  AtomicValue(const AtomicValue& other) : value_(other.get()) {}
  AtomicValue& operator=(const AtomicValue& other) { return *this = other.get(); }
  AtomicValue& operator=(T value) {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }

  T get() const { return value_.load(std::memory_order_relaxed); }
  operator T() const { return get(); }

 private:
  std::atomic<T> value_;
};
