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

// Two-phase creation, the one way every node, layer and screen is made: construct, then init; the
// object comes back autoreleased, or null (and freed) when init fails. A caller that gets null could
// not build the object and must not put an empty stand-in in its place. Classes keep their
// constructors protected and name `friend struct engine::Creation;` so only this can construct them.
struct Creation {
    template <class T, class... Args>
    static T* create(Args&&... args) {
        T* object = new T();
        return finish(object, object->init(std::forward<Args>(args)...));
    }
    // For an init of another name: create<Sprite>(&Sprite::initWithFile, file).
    template <class T, class Base, class... Params, class... Args>
    static T* createWith(bool (Base::*init)(Params...), Args&&... args) {
        T* object = new T();
        return finish(object, (object->*init)(std::forward<Args>(args)...));
    }
    // The end of creation for an object built with constructor arguments.
    template <class T>
    static T* finish(T* object, bool initialised) {
        if (!initialised) {
            object->release();
            return nullptr;
        }
        object->autorelease();
        return object;
    }
};

template <class T, class... Args>
T* create(Args&&... args) {
    return Creation::create<T>(std::forward<Args>(args)...);
}
template <class T, class Base, class... Params, class... Args>
T* create(bool (Base::*init)(Params...), Args&&... args) {
    return Creation::createWith<T>(init, std::forward<Args>(args)...);
}
template <class T>
T* finishCreation(T* object, bool initialised) {
    return Creation::finish(object, initialised);
}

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
