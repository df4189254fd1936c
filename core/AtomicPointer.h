#pragma once

#include <atomic>

// A pointer that the GUI thread re-points while other threads read it.
template <typename T>
class AtomicPointer {
 public:
  constexpr explicit AtomicPointer(T* target) : target_(target) {}
  AtomicPointer(const AtomicPointer&) = delete;
  AtomicPointer& operator=(const AtomicPointer&) = delete;

  AtomicPointer& operator=(T* target) {
    target_.store(target, std::memory_order_release);
    return *this;
  }
  T* get() const { return target_.load(std::memory_order_acquire); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

 private:
  std::atomic<T*> target_;
};
