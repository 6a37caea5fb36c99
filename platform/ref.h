#pragma once

#include <memory>
#include <type_traits>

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

}  // namespace platform
