// Name and custom-property look-ups. None of them dereferences an item, so they stay safe after the
// game has destroyed a body the tables still name.
#include "game/scene/b2dJson.h"

#include <algorithm>

namespace {

// The tables are keyed by const pointers while callers want mutable items, hence the const_cast.
// The unnamed last parameter carries no value; it only lets the compiler deduce Item, which a
// return type alone cannot do. The map is ordered by address, so among equal names the lowest
// address wins, not the first created.
template <class Key, class Item>
Item* firstNamed(const std::map<const Key*, std::string>& names, const std::string& name, Item*) {
    for (const auto& [item, itemName] : names) {
        if (itemName == name) return const_cast<Item*>(item);
    }
    return nullptr;
}

// Appends to out without clearing it, and returns the size of the whole vector. If the caller
// passes in 2 items and 3 match, the result is 5; start with an empty vector to get the number of
// matches.
template <class Key, class Item>
int allNamed(const std::map<const Key*, std::string>& names, const std::string& name, std::vector<Item*>& out) {
    for (const auto& [item, itemName] : names) {
        if (itemName == name) out.push_back(const_cast<Item*>(item));
    }
    return static_cast<int>(out.size());
}

// Uses the pointer purely as a key, so null or an unknown item simply yields an empty string. The
// name is returned as a copy and does not depend on the table afterwards.
template <class Key>
std::string nameOf(const std::map<const Key*, std::string>& names, const Key* item) {
    auto it = names.find(item);
    return it == names.end() ? std::string() : it->second;
}

}  // namespace

// The index is a key in a map, not a position in bodies_, so a negative or unknown one gives null
// instead of reading out of range. createJoint relies on that null to refuse a joint.
b2Body* b2dJson::getBodyByIndex(int index) const {
    auto it = indexToBody_.find(index);
    return it == indexToBody_.end() ? nullptr : it->second;
}

// Bodies and joints are searched in creation order, so "one of them" is the first created.
b2Body* b2dJson::getBodyByName(const std::string& name) const {
    for (b2Body* body : bodies_) {
        // Walking bodies_ and looking each name up costs more than scanning the name table, but
        // the table is sorted by address and would lose the creation order. Bodies without an
        // entry are skipped, even when the name searched for is empty.
        auto it = bodyNames_.find(body);
        if (it != bodyNames_.end() && it->second == name) return body;
    }
    return nullptr;
}

// Searches the name table itself, so with several fixtures of one name the choice follows their
// addresses and can differ from run to run. Callers that need a particular one should give it a
// unique name.
b2Fixture* b2dJson::getFixtureByName(const std::string& name) const {
    return firstNamed(fixtureNames_, name, static_cast<b2Fixture*>(nullptr));
}

b2Joint* b2dJson::getJointByName(const std::string& name) const {
    for (b2Joint* joint : joints_) {
        auto it = jointNames_.find(joint);
        if (it != jointNames_.end() && it->second == name) return joint;
    }
    return nullptr;
}

// An image must pass two tests: its own name field matches now, and imageNames_ has an entry for
// it. An image outside that table is not found, even by its exact name. The pointer is borrowed
// from the smart pointer in images_, so the caller must not delete it.
b2dJsonImage* b2dJson::getImageByName(const std::string& name) const {
    for (const auto& image : images_) {
        if (image->name == name && imageNames_.count(image.get())) return image.get();
    }
    return nullptr;
}

// Matches are appended in creation order, so the first one added is the body getBodyByName would
// return. As in allNamed, the result counts what out already held.
int b2dJson::getBodiesByName(const std::string& name, std::vector<b2Body*>& out) const {
    for (b2Body* body : bodies_) {
        auto it = bodyNames_.find(body);
        if (it != bodyNames_.end() && it->second == name) out.push_back(body);
    }
    return static_cast<int>(out.size());
}

// Item is deduced from the vector here, so no extra argument is needed as in firstNamed. The
// fixtures arrive in address order.
int b2dJson::getFixturesByName(const std::string& name, std::vector<b2Fixture*>& out) const {
    return allNamed(fixtureNames_, name, out);
}

// Follows joints_ in the same way as getJointByName; a joint without a name entry cannot match.
int b2dJson::getJointsByName(const std::string& name, std::vector<b2Joint*>& out) const {
    for (b2Joint* joint : joints_) {
        auto it = jointNames_.find(joint);
        if (it != jointNames_.end() && it->second == name) out.push_back(joint);
    }
    return static_cast<int>(out.size());
}

// Applies the double test of getImageByName and keeps the order of images_, not the drawing order
// that getAllImages gives.
int b2dJson::getImagesByName(const std::string& name, std::vector<b2dJsonImage*>& out) const {
    for (const auto& image : images_) {
        if (image->name == name && imageNames_.count(image.get())) out.push_back(image.get());
    }
    return static_cast<int>(out.size());
}

std::string b2dJson::getBodyName(const b2Body* body) const { return nameOf(bodyNames_, body); }
std::string b2dJson::getFixtureName(const b2Fixture* fixture) const { return nameOf(fixtureNames_, fixture); }
std::string b2dJson::getJointName(const b2Joint* joint) const { return nameOf(jointNames_, joint); }
std::string b2dJson::getImageName(const b2dJsonImage* image) const { return nameOf(imageNames_, image); }

// Returns a fresh vector of borrowed pointers, lowest renderOrder first. Sorting the copy leaves
// images_ in its own order, which the name searches depend on.
std::vector<b2dJsonImage*> b2dJson::getAllImages() const {
    std::vector<b2dJsonImage*> all;
    all.reserve(images_.size());
    for (const auto& image : images_) all.push_back(image.get());
    // Stable, so images that share a renderOrder keep their order from images_: A with 2, B with 1
    // and C with 1 come out as B, C, A. A plain sort could swap B and C.
    std::stable_sort(all.begin(), all.end(),
                     [](const b2dJsonImage* a, const b2dJsonImage* b) { return a->renderOrder < b->renderOrder; });
    return all;
}

// ---- custom properties ---------------------------------------------------------------------------

const b2dJsonCustomProperties* b2dJson::customPropertiesOf(const void* item) const {
    // One table serves items of different types because the key is just an address, so it must be
    // the same address under which the properties were stored. Null means the item has none, and
    // the three helpers below accept that. The result still belongs to the table.
    auto it = customProperties_.find(item);
    return it == customProperties_.end() ? nullptr : it->second.get();
}

namespace {
// The pointer to member selects one of the five maps, and Map is deduced from it. Each kind has
// its own names: a property stored as an int is not found when asked for as a float.
template <class Map>
bool has(const b2dJsonCustomProperties* props, Map b2dJsonCustomProperties::*map, const std::string& name) {
    return props && (props->*map).count(name) > 0;
}

// Gives the fallback both when the item has no properties and when this kind lacks the name. With
// speed stored as the int 3, asking for the float speed with a fallback of 1.5 returns 1.5. There
// is no conversion between kinds.
template <class Map, class Value>
Value get(const b2dJsonCustomProperties* props, Map b2dJsonCustomProperties::*map, const std::string& name,
          const Value& fallback) {
    if (!props) return fallback;
    auto it = (props->*map).find(name);
    return it == (props->*map).end() ? fallback : it->second;
}

// A missing property matches nothing, not even zero, false or an empty string, so a search for
// false finds only items where false was stored explicitly. Equality is exact for floats and
// vectors too: a stored 0.5 does not match 0.5001.
template <class Map, class Value>
bool matches(const b2dJsonCustomProperties* props, Map b2dJsonCustomProperties::*map, const std::string& name,
             const Value& value) {
    if (!props) return false;
    auto it = (props->*map).find(name);
    return it != (props->*map).end() && it->second == value;
}
}  // namespace

// These five differ only in the map they name. They tell a stored value from a fallback, which the
// getters below cannot do when the two are equal.
bool b2dJson::hasCustomInt(const void* item, const std::string& name) const {
    return has(customPropertiesOf(item), &b2dJsonCustomProperties::ints, name);
}
bool b2dJson::hasCustomFloat(const void* item, const std::string& name) const {
    return has(customPropertiesOf(item), &b2dJsonCustomProperties::floats, name);
}
bool b2dJson::hasCustomString(const void* item, const std::string& name) const {
    return has(customPropertiesOf(item), &b2dJsonCustomProperties::strings, name);
}
bool b2dJson::hasCustomVector(const void* item, const std::string& name) const {
    return has(customPropertiesOf(item), &b2dJsonCustomProperties::vectors, name);
}
bool b2dJson::hasCustomBool(const void* item, const std::string& name) const {
    return has(customPropertiesOf(item), &b2dJsonCustomProperties::bools, name);
}

int b2dJson::getCustomInt(const void* item, const std::string& name, int fallback) const {
    return get(customPropertiesOf(item), &b2dJsonCustomProperties::ints, name, fallback);
}
float b2dJson::getCustomFloat(const void* item, const std::string& name, float fallback) const {
    return get(customPropertiesOf(item), &b2dJsonCustomProperties::floats, name, fallback);
}
std::string b2dJson::getCustomString(const void* item, const std::string& name, const std::string& fallback) const {
    return get(customPropertiesOf(item), &b2dJsonCustomProperties::strings, name, fallback);
}
b2Vec2 b2dJson::getCustomVector(const void* item, const std::string& name, b2Vec2 fallback) const {
    return get(customPropertiesOf(item), &b2dJsonCustomProperties::vectors, name, fallback);
}
bool b2dJson::getCustomBool(const void* item, const std::string& name, bool fallback) const {
    return get(customPropertiesOf(item), &b2dJsonCustomProperties::bools, name, fallback);
}

// Goes through a list of items in its own order and returns the first match. The pointers serve
// only as keys for the property table. The template is defined in this source file, so its uses
// have to be here too, as the macro's are.
template <class Item, class Map, class Value>
Item* b2dJson::firstByCustom(const std::vector<Item*>& items, Map b2dJsonCustomProperties::*map,
                             const std::string& name, const Value& value) const {
    for (Item* item : items) {
        if (matches(customPropertiesOf(item), map, name, value)) return item;
    }
    return nullptr;
}

// Shares the append-and-count convention of allNamed: out is not cleared, and the result is its
// total size.
template <class Item, class Map, class Value>
int b2dJson::allByCustom(const std::vector<Item*>& items, Map b2dJsonCustomProperties::*map, const std::string& name,
                         const Value& value, std::vector<Item*>& out) const {
    for (Item* item : items) {
        if (matches(customPropertiesOf(item), map, name, value)) out.push_back(item);
    }
    return static_cast<int>(out.size());
}

// Defines the eight searches for one kind of property: first match and all matches, for bodies,
// fixtures, joints and images. Kind is pasted onto the method name, Type is the value's type and
// member is the map to search. The signatures have to agree with the class declaration, and a Type
// containing a comma would be split into two macro arguments.
#define RF_B2DJSON_CUSTOM_LOOKUPS(Kind, Type, member)                                                                 \
    b2Body* b2dJson::getBodyByCustom##Kind(const std::string& name, const Type& value) const {                        \
        return firstByCustom(bodiesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value);             \
    }                                                                                                                 \
    b2Fixture* b2dJson::getFixtureByCustom##Kind(const std::string& name, const Type& value) const {                  \
        return firstByCustom(fixturesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value);           \
    }                                                                                                                 \
    b2Joint* b2dJson::getJointByCustom##Kind(const std::string& name, const Type& value) const {                      \
        return firstByCustom(jointsWithCustomProperties_, &b2dJsonCustomProperties::member, name, value);             \
    }                                                                                                                 \
    b2dJsonImage* b2dJson::getImageByCustom##Kind(const std::string& name, const Type& value) const {                 \
        return firstByCustom(imagesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value);             \
    }                                                                                                                 \
    int b2dJson::getBodiesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Body*>& out)       \
        const {                                                                                                       \
        return allByCustom(bodiesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value, out);          \
    }                                                                                                                 \
    int b2dJson::getFixturesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Fixture*>& out)  \
        const {                                                                                                       \
        return allByCustom(fixturesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value, out);        \
    }                                                                                                                 \
    int b2dJson::getJointsByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Joint*>& out)      \
        const {                                                                                                       \
        return allByCustom(jointsWithCustomProperties_, &b2dJsonCustomProperties::member, name, value, out);          \
    }                                                                                                                 \
    int b2dJson::getImagesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2dJsonImage*>& out) \
        const {                                                                                                       \
        return allByCustom(imagesWithCustomProperties_, &b2dJsonCustomProperties::member, name, value, out);          \
    }
// Five kinds times eight methods make forty definitions. The Int line, for example, yields
// getBodyByCustomInt, which compares against the ints map. A new kind needs its own map, a line
// here and the matching declarations in the class.
RF_B2DJSON_CUSTOM_LOOKUPS(Int, int, ints)
RF_B2DJSON_CUSTOM_LOOKUPS(Float, float, floats)
RF_B2DJSON_CUSTOM_LOOKUPS(String, std::string, strings)
RF_B2DJSON_CUSTOM_LOOKUPS(Vector, b2Vec2, vectors)
RF_B2DJSON_CUSTOM_LOOKUPS(Bool, bool, bools)
#undef RF_B2DJSON_CUSTOM_LOOKUPS
