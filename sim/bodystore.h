// `bodies`: every particle in creation order, which is the update order.
//
// A particle is stored in two parts with the same index: its `body`, the hot
// record that other particles' updates read, in one array, and its
// `bodyrest`, the fields only its own update touches, in another.
#pragma once

#include <cstddef>
#include <vector>

#include "sim/body.h"

namespace zembrola {

class bodystore {
 public:
  std::size_t size() const { return hot_.size(); }
  bool empty() const { return hot_.empty(); }
  void reserve(std::size_t n) {
    hot_.reserve(n);
    rest_.reserve(n);
  }
  // A plainly constructed particle at the end; returns its index.
  bodyid append() {
    hot_.emplace_back();
    rest_.emplace_back();
    return static_cast<bodyid>(hot_.size() - 1);
  }

  body& operator[](std::size_t i) { return hot_[i]; }
  const body& operator[](std::size_t i) const { return hot_[i]; }
  body& back() { return hot_.back(); }
  bodyrest& rest(std::size_t i) { return rest_[i]; }
  const bodyrest& rest(std::size_t i) const { return rest_[i]; }

  body* begin() { return hot_.data(); }
  body* end() { return hot_.data() + hot_.size(); }
  const body* begin() const { return hot_.data(); }
  const body* end() const { return hot_.data() + hot_.size(); }
  bodyrest* restdata() { return rest_.data(); }

  // The setters of a whole particle: the fields that follow from the mass or
  // the radius are set with it, wherever they are kept.
  void setmass(bodyid id, double m) {
    hot_[index(id)].setmass(m);
    rest_[index(id)].wallfactor = wallfactorfor(m);
  }
  void setradius(bodyid id, double r) {
    hot_[index(id)].radius = r;
    bodyrest& rest = rest_[index(id)];
    rest.diameter = r + r;
    rest.r2 = r * r;
  }
  void setpos(bodyid id, double x, double y) { hot_[index(id)].setpos(x, y); }

 private:
  static std::size_t index(bodyid id) { return static_cast<std::size_t>(id); }

  std::vector<body> hot_;
  std::vector<bodyrest> rest_;
};

}  // namespace zembrola
