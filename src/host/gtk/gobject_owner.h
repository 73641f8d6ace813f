// Sole owner of one GObject reference. Never copied or moved: each owned
// object has exactly one C++ owner, so the reference is dropped exactly once.
#pragma once

#include <glib-object.h>

namespace velora {

template <typename T>
class GObjectOwner {
 public:
  // Takes over a full reference (what a *_new() function returns).
  explicit GObjectOwner(T* full_reference) : object_(full_reference) {}
  ~GObjectOwner() {
    if (object_ != nullptr) g_object_unref(object_);
  }
  GObjectOwner(const GObjectOwner&) = delete;
  GObjectOwner& operator=(const GObjectOwner&) = delete;
  GObjectOwner(GObjectOwner&&) = delete;
  GObjectOwner& operator=(GObjectOwner&&) = delete;

  T* get() const { return object_; }

 private:
  T* object_;
};

// For objects created with a floating reference (widgets, filters): sink it
// into a full one we own.
template <typename T>
T* sink_floating(T* floating) {
  return static_cast<T*>(g_object_ref_sink(floating));
}

}  // namespace velora
