/*
 * Counts references and defers releases: autorelease() queues an object in one shared pool, and
 * drain() gives up one reference per queued entry, so an object queued twice is released twice.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::release() {
    assert(refCount_ > 0 && "release() of an object without references");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease further objects (a destructor handing one over); drain until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Emptied before the loop, because a release() that queues another object would invalidate
        // iteration over objects_.
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
