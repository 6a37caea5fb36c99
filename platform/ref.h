#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Shared between an object (or component) and every Ref to it; flips to dead
// when the target is destroyed, so Refs never dangle.
struct LifeToken {
  bool alive = true;
};

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  bool alive() const { return token_->alive; }

 protected:
  void markDead() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// Weak handle to an object or component: reads empty once its target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : token_(p ? p->lifeToken() : nullptr), ptr_(p) {}
  Ref(T& p) : Ref(&p) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : token_(o.token_), ptr_(o.ptr_) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

// A listener that calls `method` on the target with `args` (then whatever
// the caller passes), and does nothing once the target is gone: buttons, clip
// ends and late SDK callbacks outlive the objects they were wired to.
template <class T, class M, class... A>
auto bindRef(const Ref<T>& target, M method, A... args) {
  return [target, method, args...](auto&&... given) {
    if (T* t = target.get())
      std::invoke(method, t, args..., std::forward<decltype(given)>(given)...);
  };
}
template <class T, class M, class... A>
auto bindRef(T* target, M method, A... args) {
  return bindRef(Ref<T>(target), method, std::move(args)...);
}

}  // namespace platform
