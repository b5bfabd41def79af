// `bodies`: every particle in creation order, which is the update order.
//
// A particle is stored in three arrays under the same index: its `body`, the
// hot record that other particles' updates read; its `bodyrest`, the fields
// only its own update touches; and its `bodyextras`, kept up to date and
// never read.
#pragma once

#include <cstddef>
#include <vector>

#include "sim/body.h"

namespace zembrola {

// Every particle is named by its `bodyid`, here as in the cell lists.
class bodystore {
 public:
  bodyid size() const { return static_cast<bodyid>(hot_.size()); }
  bool empty() const { return hot_.empty(); }
  void reserve(bodyid n) {
    hot_.reserve(index(n));
    rest_.reserve(index(n));
    extras_.reserve(index(n));
  }
  // A plainly constructed particle at the end; returns its id.
  bodyid append() {
    hot_.emplace_back();
    rest_.emplace_back();
    extras_.emplace_back();
    return static_cast<bodyid>(hot_.size() - 1);
  }

  body& operator[](bodyid id) { return hot_[index(id)]; }
  const body& operator[](bodyid id) const { return hot_[index(id)]; }
  body& back() { return hot_.back(); }
  bodyrest& rest(bodyid id) { return rest_[index(id)]; }
  const bodyrest& rest(bodyid id) const { return rest_[index(id)]; }
  bodyextras& extras(bodyid id) { return extras_[index(id)]; }
  const bodyextras& extras(bodyid id) const { return extras_[index(id)]; }

  body* begin() { return hot_.data(); }
  body* end() { return hot_.data() + hot_.size(); }
  const body* begin() const { return hot_.data(); }
  const body* end() const { return hot_.data() + hot_.size(); }
  bodyrest* restdata() { return rest_.data(); }

  // The setters of a whole particle: the fields that follow from the mass or
  // the radius are set with it, wherever they are kept. This is the only way
  // to set a mass, so the wall factor can never lag behind it.
  void setmass(bodyid id, double m) {
    body& b = hot_[index(id)];
    b.mass = m;
    b.imass = 1.0 / m;
    rest_[index(id)].wallfactor = wallfactorfor(m);
  }
  void setradius(bodyid id, double r) {
    hot_[index(id)].radius = r;
    bodyextras& extras = extras_[index(id)];
    extras.diameter = r + r;
    extras.r2 = r * r;
  }
  void setpos(bodyid id, double x, double y) { hot_[index(id)].setpos(x, y); }

 private:
  static std::size_t index(bodyid id) { return static_cast<std::size_t>(id); }

  std::vector<body> hot_;
  std::vector<bodyrest> rest_;
  std::vector<bodyextras> extras_;
};

}  // namespace zembrola
