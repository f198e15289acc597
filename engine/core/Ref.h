#pragma once
// Intrusive reference counting. An object starts with one reference owned by whoever created it;
// autorelease() hands that reference to the current AutoreleasePool, which releases it when the pool is
// drained (the Director drains after every frame). Parents retain their children.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    uint32_t referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    uint32_t refCount_ = 1;
};

// Holds autoreleased objects until drain(). One pool serves the main thread; objects are only
// autoreleased there.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// A retaining smart pointer for members and locals that own a Ref.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit by design, retains
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
