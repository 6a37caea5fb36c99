#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ref.h"

namespace platform {

// The handle of one listener on a signal; empty (0) connects nothing.
struct Connection {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A hook with any number of listeners, told in the order they connected.
// A listener with an owner is skipped once the owner is gone; one
// disconnected while the signal fires is skipped from then on. Firing
// allocates nothing: dropped entries are swept, and ones connected meanwhile
// joined, after the outermost firing.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection connect(Listener listener) { return add({}, false, std::move(listener)); }
  // Told only while `owner` lives.
  template <class T>
  Connection connect(const Ref<T>& owner, Listener listener) {
    return add(Ref<Lifetime>(owner), true, std::move(listener));
  }
  void disconnect(Connection c) {
    if (!c) return;
    for (std::vector<Entry>* list : {&entries_, &pending_})
      for (Entry& e : *list)
        if (e.id == c.id) e.id = 0;
    if (firing_ == 0) sweep();
  }
  bool empty() const {
    for (const std::vector<Entry>* list : {&entries_, &pending_})
      for (const Entry& e : *list)
        if (e.id != 0) return false;
    return true;
  }

  // Listeners connected while it fires are told from the next time on.
  void operator()(Args... args) {
    ++firing_;
    for (const Entry& e : entries_)
      if (e.id != 0 && (!e.owned || e.owner)) e.listener(args...);
    if (--firing_ == 0) sweep();
  }

 private:
  struct Entry {
    std::uint32_t id;
    Ref<Lifetime> owner;
    bool owned;
    Listener listener;
  };
  Connection add(Ref<Lifetime> owner, bool owned, Listener listener) {
    if (!listener) return {};
    const std::uint32_t id = ++lastId_;
    // While firing, the list being walked must not move.
    (firing_ > 0 ? pending_ : entries_)
        .push_back({id, std::move(owner), owned, std::move(listener)});
    return {id};
  }
  void sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0 || (e.owned && !e.owner); });
    for (Entry& e : pending_)
      if (e.id != 0) entries_.push_back(std::move(e));
    pending_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> pending_;
  std::uint32_t lastId_ = 0;
  int firing_ = 0;
};

}  // namespace platform
