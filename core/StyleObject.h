#pragma once

#include <mutex>

// A toolkit style object (a font or a palette) built the first time it is
// used. Built before the application object exists, it would miss the
// application's defaults; it is never destroyed, so that no toolkit object
// outlives the application's own teardown in a static destructor.
template <typename T>
class StyleObject {
 public:
  using Builder = T (*)();
  constexpr explicit StyleObject(Builder build) : build_(build) {}
  StyleObject(const StyleObject&) = delete;
  StyleObject& operator=(const StyleObject&) = delete;

  const T& get() const {
    std::call_once(once_, [this] { object_ = new T(build_()); });
    return *object_;
  }
  operator const T&() const { return get(); }
  const T* operator->() const { return &get(); }

 private:
  Builder build_;
  mutable std::once_flag once_;
  mutable const T* object_ = nullptr;
};
