/*
 * Builds Box2D worlds from scene JSON or adds scenes to a world that exists, at once or a step per
 * frame. Bodies with their fixtures come first, then joints, gear joints and images, because later
 * kinds refer to earlier ones. For frame-by-frame loading the JSON value is held and cursors
 * remember what comes next, while long chains are cut into pieces that wait in a queue. The queue
 * and the prepared points keep addresses inside the scene value, so it must stay alive and
 * unchanged until they are used up.
 */
#include "game/scene/b2dJson.h"

#include "game/scene/Box2DInputChecks.h"
#include "game/scene/SceneJsonValues.h"

#include "engine/io/AssetFailures.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <json/reader.h>

#include <iostream>
#include <optional>

using scene_json::element;
using scene_json::member;
using scene_json::readBool;
using scene_json::readFiniteFloat;
using scene_json::readFiniteVec2;
using scene_json::readFloat;
using scene_json::readInt;
using scene_json::readString;
using scene_json::readVec2;

namespace {

// Added to body positions, so in the world's units: chunk 2 lies 2000 to the right of chunk 0.
constexpr float kChunkWidth = 1000.f;

// Names resolve through the engine's search paths, as every asset does.
bool readWholeFile(const char* filename, std::string& contents) {
    std::optional<std::string> text = engine::FileUtils::getInstance().getStringFromFile(filename);
    if (!text) return false;
    contents = std::move(*text);
    return true;
}

bool parseJson(const std::string& text, Json::Value& value, std::string& errorMsg) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    } catch (const std::exception& e) {
        // JsonCpp throws, rather than reports, when nesting passes its depth limit.
        ok = false;
        errors = e.what();
    }
    // Syntax errors and the exception for deep nesting meet here. The value is reset because the
    // reader may have filled in part of the tree before it failed.
    if (!ok) {
        errorMsg = "Failed to parse JSON:\n" + errors;
        value = Json::Value();
    }
    return ok;
}

bool readTextFile(const char* filename, std::string& text, std::string& errorMsg) {
    if (!readWholeFile(filename, text)) {
        errorMsg = std::string("Could not open file '") + filename + "' for reading";
        return false;
    }
    return true;
}

// A missing type reads as 0 and, like an unknown number, gives a static body.
b2BodyType bodyTypeFrom(int type) {
    switch (type) {
        case 1: return b2_kinematicBody;
        case 2: return b2_dynamicBody;
        default: return b2_staticBody;
    }
}

// Ghost vertex for an open chain end without one in the file: the end segment carried on.
b2Vec2 extendSegment(b2Vec2 end, b2Vec2 inner) { return end + (end - inner); }

// A joint without a type counts as no gear and so belongs to the first pass over the joints.
bool isGear(const Json::Value& jointValue) { return readString(member(jointValue, "type")) == "gear"; }

// The editor's chains stopped bodies from both sides. Box2D 2.4's collide on one side only, so a scene
// gets two-sided chains unless it asks for one-sided ones (smooth terrain drawn to be driven on from
// above asks, through this world property).
bool wantsOneSidedChains(const Json::Value& worldValue) {
    const Json::Value& list = member(worldValue, "customProperties");
    const Json::ArrayIndex count = scene_json::countUntilNull(list);
    // The last entry of that name decides, and one without a "bool" value sets this back to false.
    bool oneSided = false;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& entry = list[i];
        if (readString(member(entry, "name")) == b2dJson::kOneSidedChainsProperty)
            oneSided = readBool(member(entry, "bool"));
    }
    return oneSided;
}

// The same chain run the other way: its other side is then the colliding one, and each side keeps its
// own ghost vertices.
void reverseChain(std::vector<b2Vec2>& points, b2Vec2& prev, b2Vec2& next) {
    std::reverse(points.begin(), points.end());
    std::swap(prev, next);
}

}  // namespace

b2dJson::b2dJson(bool useHumanReadableFloats) : useHumanReadableFloats_(useHumanReadableFloats) {}

// Drops the loader's own tables; the bodies and joints in them live on in their world.
void b2dJson::clear() {
    indexToBody_.clear();
    bodies_.clear();
    joints_.clear();
    images_.clear();
    bodyNames_.clear();
    fixtureNames_.clear();
    jointNames_.clear();
    imageNames_.clear();
}

// ---- whole scenes --------------------------------------------------------------------------------

std::unique_ptr<b2World> b2dJson::readFromFile(const char* filename, std::string& errorMsg) {
    // A null name returns before errorMsg is touched or a failure is noted.
    if (!filename) return nullptr;
    std::string text;
    if (!readTextFile(filename, text, errorMsg)) {
        engine::noteAssetFailure(filename, errorMsg);
        return nullptr;
    }
    auto world = readFromString(text, errorMsg);
    // Parse failures are noted here because readFromString does not know the file's name.
    if (!world) engine::noteAssetFailure(filename, errorMsg);
    return world;
}

std::unique_ptr<b2World> b2dJson::readFromString(const std::string& text, std::string& errorMsg) {
    Json::Value worldValue;
    if (!parseJson(text, worldValue, errorMsg)) return nullptr;
    return buildWorld(worldValue);
}

std::unique_ptr<b2World> b2dJson::readFromValue(const Json::Value& worldValue) { return buildWorld(worldValue); }

// Failure shows as a null value, with the reason in errorMsg unless the name itself was null.
Json::Value b2dJson::valueFromFile(const char* filename, std::string& errorMsg) {
    Json::Value value;
    if (!filename) return value;
    std::string text;
    // A file that does not parse whole is no chunk: the reader may have filled in part of it.
    if (!readTextFile(filename, text, errorMsg) || !parseJson(text, value, errorMsg)) return Json::Value();
    return value;
}

std::unique_ptr<b2World> b2dJson::buildWorld(const Json::Value& worldValue) {
    // A new world starts the tables afresh: joint indices of gear joints and names must not reach
    // into a world read earlier by the same loader.
    clear();
    auto world = std::make_unique<b2World>(readFiniteVec2(member(worldValue, "gravity")));
    // A world flag the file lacks reads as false, which replaces the world's own default, and
    // missing gravity is zero.
    world->SetAllowSleeping(readBool(member(worldValue, "allowSleep")));
    world->SetAutoClearForces(readBool(member(worldValue, "autoClearForces")));
    world->SetWarmStarting(readBool(member(worldValue, "warmStarting")));
    world->SetContinuousPhysics(readBool(member(worldValue, "continuousPhysics")));
    world->SetSubStepping(readBool(member(worldValue, "subStepping")));
    readCustomProperties(world.get(), worldValue, worldsWithCustomProperties_);
    addJ2b2World(worldValue, world.get());
    return world;
}

// ---- adding into a world -------------------------------------------------------------------------

bool b2dJson::addFromFile(const char* filename, std::string& errorMsg, b2World* world) {
    // Must come before addFromString, which chooses between adding everything now and holding the
    // scene by this flag.
    frameByFrame_ = false;
    if (!filename) return false;
    std::string text;
    if (!readTextFile(filename, text, errorMsg)) return false;
    return addFromString(text, errorMsg, world);
}

bool b2dJson::addFromString(const std::string& text, std::string& errorMsg, b2World* world) {
    Json::Value worldValue;
    if (!parseJson(text, worldValue, errorMsg)) return false;
    // In frame mode the parsed value moves into the shared held scene, because the local one ends
    // with this call while its bodies are still to be made. addJ2b2World then returns at once and
    // loadFrameByFrame does the work.
    if (frameByFrame_) holdForFrames(std::make_shared<const Json::Value>(std::move(worldValue)));
    addJ2b2World(frameByFrame_ ? *frameValue_ : worldValue, world);
    return true;
}

void b2dJson::startScene(const Json::Value& worldValue) {
    // Body and joint indices in a file count within that file. A loader that adds a second scene must
    // not resolve them to the first scene's items, which may even live in another world.
    indexToBody_.clear();
    // Joints of earlier scenes stay in the list: with 12 there already, the first joint this scene
    // makes lands at index 12.
    sceneJointBase_ = joints_.size();
    oneSidedChains_ = wantsOneSidedChains(worldValue);
}

void b2dJson::addJ2b2World(const Json::Value& worldValue, b2World* world) {
    if (frameByFrame_ || !world) return;
    startScene(worldValue);
    const Json::Value& bodyArray = member(worldValue, "body");
    const Json::ArrayIndex bodyCount = scene_json::countUntilNull(bodyArray);
    for (Json::ArrayIndex i = 0; i < bodyCount; ++i) addBody(*world, bodyArray[i], static_cast<int>(i));
    const Json::Value& jointArray = member(worldValue, "joint");
    const Json::ArrayIndex jointCount = scene_json::countUntilNull(jointArray);
    Json::ArrayIndex next = 0;
    addJoints(*world, jointArray, jointCount, false, next);
    // The first pass left `next` past the end, so the gear pass has to start again from the front
    // of the same array.
    next = 0;
    addJoints(*world, jointArray, jointCount, true, next);
    const Json::Value& imageArray = member(worldValue, "image");
    const Json::ArrayIndex imageCount = scene_json::countUntilNull(imageArray);
    for (Json::ArrayIndex i = 0; i < imageCount; ++i) addImage(imageArray[i]);
}

// ---- frame by frame ------------------------------------------------------------------------------

bool b2dJson::addFromFileFrameByFrame(const char* filename, std::string& errorMsg, b2World* world) {
    // Mode and world are set before the file is read: addFromString branches on the mode, and the
    // later frame steps build in this world.
    frameByFrame_ = true;
    frameWorld_ = world;
    if (!filename) return false;
    std::string text;
    if (!readTextFile(filename, text, errorMsg)) return false;
    return addFromString(text, errorMsg, world);
}

void b2dJson::addFromValueFrameByFrame(Json::Value worldValue, b2World* world, int chunkIndex) {
    addFromValueFrameByFrame(std::make_shared<const Json::Value>(std::move(worldValue)), world, chunkIndex);
}

void b2dJson::addFromValueFrameByFrame(std::shared_ptr<const Json::Value> worldValue, b2World* world, int chunkIndex) {
    frameByFrame_ = true;
    chunkIndex_ = chunkIndex;
    frameWorld_ = world;
    // A null pointer is replaced by an empty scene, because holdForFrames dereferences what it is
    // given. The frame steps then find no items and finish.
    holdForFrames(worldValue ? std::move(worldValue) : std::make_shared<const Json::Value>());
}

void b2dJson::holdForFrames(std::shared_ptr<const Json::Value> worldValue) {
    // A newly held scene loads from its start, also in a loader that loaded one before.
    frameValue_ = std::move(worldValue);
    // Reads through the pointer just assigned, and has to precede the first body, since it empties
    // the index table that body will enter.
    startScene(*frameValue_);
    nextBodyIndex_ = nextJointIndex_ = nextGearJointIndex_ = nextImageIndex_ = 0;
    // Counted once, so that addHeldJoints does not search the array for its first null on each
    // call.
    heldJointCount_ = scene_json::countUntilNull(member(*frameValue_, "joint"));
    heldJointsTried_ = 0;
    pendingChains_.clear();
    nextPendingChain_ = 0;
    frameLoadDone_ = false;
    readHeldPoints();
}

// Converts and thins the vertices of the scene's chains and loops in advance, so the frame that
// makes such a fixture just collects its points. Entries are keyed by the address of the
// "vertices" value, which chainPoints can look up again because the held tree does not change.
void b2dJson::readHeldPoints() {
    heldPoints_.clear();
    const Json::Value& bodyArray = member(*frameValue_, "body");
    const Json::ArrayIndex bodyCount = scene_json::countUntilNull(bodyArray);
    for (Json::ArrayIndex b = 0; b < bodyCount; ++b) {
        const Json::Value& fixtureArray = member(bodyArray[b], "fixture");
        const Json::ArrayIndex fixtureCount = scene_json::countUntilNull(fixtureArray);
        for (Json::ArrayIndex f = 0; f < fixtureCount; ++f) {
            const Json::Value& fixtureValue = fixtureArray[f];
            // Only where createFixture takes a chain or loop: a fixture names one shape, first match wins.
            if (!member(fixtureValue, "circle").isNull() || !member(fixtureValue, "edge").isNull()) continue;
            // Loop before chain, the same order of precedence as in createFixture; otherwise a
            // fixture with both would have the wrong points prepared.
            const Json::Value& loop = member(fixtureValue, "loop");
            const bool closed = !loop.isNull();
            const Json::Value& shape = closed ? loop : member(fixtureValue, "chain");
            if (shape.isNull()) continue;
            const Json::Value& vertices = member(shape, "vertices");
            ReadPoints read;
            read.points = box2d_checks::withoutCloseNeighbours(scene_json::readFiniteVec2Array(vertices, read.finite),
                                                               closed);
            heldPoints_[&vertices] = std::move(read);
        }
    }
}

// Hands out the prepared points and removes their entry, since a fixture is made once. Where
// nothing was prepared, as in a whole-scene load, the same conversion is done on the spot, and
// `finite` is set either way.
std::vector<b2Vec2> b2dJson::chainPoints(const Json::Value& vertices, bool closed, bool& finite) {
    if (auto it = heldPoints_.find(&vertices); it != heldPoints_.end()) {
        finite = it->second.finite;
        // Moved out before the erase, which destroys the entry.
        std::vector<b2Vec2> points = std::move(it->second.points);
        heldPoints_.erase(it);
        return points;
    }
    return box2d_checks::withoutCloseNeighbours(scene_json::readFiniteVec2Array(vertices, finite), closed);
}

// Does one step and returns false while there may be more, true when the scene is finished. A step
// lays a queued chain piece, or else makes the next body, or else the next image. Joints that are
// not held back are all made in the first call after the last body is complete, together with the
// first image.
bool b2dJson::loadFrameByFrame() {
    if (!frameByFrame_ || frameLoadDone_) return true;
    if (!frameWorld_ || !frameValue_) {
        frameLoadDone_ = true;
        return true;
    }
    // Queued pieces go first, so a body has all its chain pieces and its mass data before the next
    // body is begun.
    if (layNextChainPiece()) return false;
    // Null stands both for the end of the array and for a null entry in it, and either ends the
    // bodies.
    const Json::Value& bodyValue = element(member(*frameValue_, "body"), nextBodyIndex_);
    if (!bodyValue.isNull()) {
        addBody(*frameWorld_, bodyValue, static_cast<int>(nextBodyIndex_));
        ++nextBodyIndex_;
        return false;
    }
    // With jointsHeld_ set, joints are made through separate calls of addHeldJoints, which can
    // spread them over frames. Otherwise this call takes them all, and the calls for later images
    // find none left.
    if (!jointsHeld_) addHeldJoints(heldJointsLeft());

    const Json::Value& imageValue = element(member(*frameValue_, "image"), nextImageIndex_);
    ++nextImageIndex_;
    if (imageValue.isNull()) {
        frameLoadDone_ = true;
        return true;
    }
    addImage(imageValue);
    return false;
}

// Makes up to `limit` held joints and returns how many remain. With 5 ordinary joints and 2 gears,
// a limit of 4 makes 4 ordinary ones and returns 3; the next call makes the last ordinary one and
// both gears and returns 0.
size_t b2dJson::addHeldJoints(size_t limit) {
    if (!frameByFrame_ || !frameWorld_ || !frameValue_) return 0;
    const Json::Value& jointArray = member(*frameValue_, "joint");
    const int wanted = static_cast<int>(std::min(limit, heldJointsLeft()));
    const auto count = static_cast<Json::ArrayIndex>(heldJointCount_);
    const int others = addJoints(*frameWorld_, jointArray, count, false, nextJointIndex_, wanted);
    // Gears join joints made before them, so they come once every other joint is made. Asked for none, the
    // pass would still walk the array to the next gear: with no gear in it, the whole array, in one frame.
    const int gears = wanted > others
                          ? addJoints(*frameWorld_, jointArray, count, true, nextGearJointIndex_, wanted - others)
                          : 0;
    // Counts joints tried, so one that could not be made does not keep the remainder above 0.
    heldJointsTried_ += static_cast<size_t>(others + gears);
    return heldJointsLeft();
}

// Gives up the scene value once the bodies, images and joints are done, and null before that,
// because the cursors still read from it. The prepared points go first: their keys are addresses
// inside the tree being handed over.
std::shared_ptr<const Json::Value> b2dJson::takeHeldScene() {
    if (!frameByFrame_ || !frameLoadDone_ || heldJointsLeft() > 0) return nullptr;
    heldPoints_.clear();
    return std::move(frameValue_);
}

// ---- items ---------------------------------------------------------------------------------------

void b2dJson::addBody(b2World& world, const Json::Value& bodyValue, int index) {
    b2Body* body = createBody(world, bodyValue);
    readCustomProperties(body, bodyValue, bodiesWithCustomProperties_);
    bodies_.push_back(body);
    // Keyed by the position in the file, which is how a scene's other items name a body. The
    // position in bodies_ would be off as soon as an earlier scene had added some.
    indexToBody_[index] = body;
}

// Walks on from `next`, taking gears alone or the other joints alone, and leaves `next` where the
// following call must resume. A negative limit means no limit. The result is the number tried,
// which may exceed the number made.
int b2dJson::addJoints(b2World& world, const Json::Value& jointArray, Json::ArrayIndex count, bool gears,
                       Json::ArrayIndex& next, int limit) {
    int tried = 0;
    for (; next < count; ++next) {
        const Json::Value& jointValue = jointArray[next];
        if (isGear(jointValue) != gears) continue;
        if (limit >= 0 && tried == limit) return tried;  // `next` is the next one of the kind
        ++tried;
        b2Joint* joint = createJoint(world, jointValue);
        if (!joint) continue;
        readCustomProperties(joint, jointValue, jointsWithCustomProperties_);
        joints_.push_back(joint);
    }
    // Past the end of the array (also when it stopped at a null entry), so later steps make no more.
    next = std::max<Json::ArrayIndex>(next, jointArray.isArray() ? jointArray.size() : 0);
    return tried;
}

void b2dJson::addImage(const Json::Value& imageValue) {
    std::shared_ptr<b2dJsonImage> image = createImage(imageValue);
    readCustomProperties(image.get(), imageValue, imagesWithCustomProperties_);
    if (!image->name.empty()) imageNames_[image.get()] = image->name;
    // Last, because the lines above still use `image`, which the move empties.
    images_.push_back(std::move(image));
}

// Makes the body, then its fixtures, then sets the file's mass data. That order matters: adding a
// fixture with density makes Box2D recompute the body's mass, which would overwrite mass data set
// earlier.
b2Body* b2dJson::createBody(b2World& world, const Json::Value& bodyValue) {
    const std::string name = readString(member(bodyValue, "name"));

    b2BodyDef def;
    def.type = bodyTypeFrom(readInt(member(bodyValue, "type")));
    def.position = readFiniteVec2(member(bodyValue, "position"));
    def.angle = readFiniteFloat(member(bodyValue, "angle"));
    def.linearVelocity = readFiniteVec2(member(bodyValue, "linearVelocity"));
    def.angularVelocity = readFiniteFloat(member(bodyValue, "angularVelocity"));
    // Box2D asserts on negative damping; no editor writes one, so a negative value is taken as none.
    def.linearDamping = std::max(0.f, readFiniteFloat(member(bodyValue, "linearDamping")));
    def.angularDamping = std::max(0.f, readFiniteFloat(member(bodyValue, "angularDamping")));
    // Gravity scale falls back to 1, and allowSleep and "active" to true; the other members,
    // "awake" among them, fall back to zero or false when the file lacks them.
    def.gravityScale = readFiniteFloat(member(bodyValue, "gravityScale"), 1.f);
    def.allowSleep = readBool(member(bodyValue, "allowSleep"), true);
    def.awake = readBool(member(bodyValue, "awake"));
    def.fixedRotation = readBool(member(bodyValue, "fixedRotation"));
    def.bullet = readBool(member(bodyValue, "bullet"));
    def.enabled = readBool(member(bodyValue, "active"), true);
    if (frameByFrame_) {
        // Chunks lie side by side: chunk 3 moves its bodies by 3000. Fixtures need no shift, as
        // their coordinates are relative to the body.
        def.position.x += static_cast<float>(chunkIndex_) * kChunkWidth;
        if (!b2IsValid(def.position.x)) def.position.x = 0.f;
    }

    b2Body* body = world.CreateBody(&def);

    if (!name.empty()) {
        bodyNames_[body] = name;
        // These names are also collected for direct access. The three lists gather each body so
        // named, while wallBody and groundBody keep the latest one.
        if (name == "coin") coinBodies.push_back(body);
        else if (name == "bridge_part") bridgePartBodies.push_back(body);
        else if (name == "timeAdder") timeAdderBodies.push_back(body);
        else if (name == "wall_body") wallBody = body;
        else if (name == "ground_body") groundBody = body;
    }

    const Json::Value& fixtureArray = member(bodyValue, "fixture");
    const Json::ArrayIndex fixtureCount = scene_json::countUntilNull(fixtureArray);
    // createFixture does not report whether it queued a chain, so the queue's length before and
    // after tells. If it is unchanged, the fixtures are complete and the mass data can be set
    // right away.
    const size_t queuedBefore = pendingChains_.size();
    for (Json::ArrayIndex i = 0; i < fixtureCount; ++i) createFixture(*body, fixtureArray[i]);

    if (pendingChains_.size() == queuedBefore) {
        applyMassData(*body, bodyValue);
    } else {
        // Given to the last chain queued for this body, so that layNextChainPiece sets the mass
        // data after the body's final piece and not between two pieces.
        pendingChains_.back().bodyValue = &bodyValue;
        // A whole scene is read at once; frame by frame the body comes with its first piece only.
        if (frameByFrame_) layNextChainPiece();
        else
            while (layNextChainPiece()) {
            }
    }
    return body;
}

// Replaces the mass Box2D worked out from the fixtures; data that would fail its assertion is
// skipped and the computed mass stays. For a dynamic body without these members the mass is 0,
// which Box2D takes as 1, with no rotational inertia.
void b2dJson::applyMassData(b2Body& body, const Json::Value& bodyValue) {
    b2MassData massData;
    massData.mass = readFiniteFloat(member(bodyValue, "massData-mass"));
    massData.center = readFiniteVec2(member(bodyValue, "massData-center"));
    massData.I = readFiniteFloat(member(bodyValue, "massData-I"));
    if (box2d_checks::massDataIsUsable(body, massData)) body.SetMassData(&massData);
}

// Stores one run of a chain for layNextChainPiece. The points are owned by the entry, but the body
// and the fixture's JSON value are kept by address and must outlive it.
void b2dJson::queueChainPieces(b2Body& body, const b2FixtureDef& def, const Json::Value& fixtureValue,
                               std::vector<b2Vec2> points, b2Vec2 prev, b2Vec2 next) {
    ChainPieces chain;
    chain.body = &body;
    chain.fixtureValue = &fixtureValue;
    chain.def = def;
    chain.points = std::move(points);
    chain.prev = prev;
    chain.next = next;
    pendingChains_.push_back(std::move(chain));
}

// Lays one piece of the first unfinished chain and returns false when the queue is empty. Ten
// points at four edges a piece become points 0 to 4, 4 to 8 and 8 to 9. Neighbouring pieces share
// a point and take the point beyond it as ghost vertex (the second piece has 3 and 9), so bodies
// pass the seam as if the chain were whole.
bool b2dJson::layNextChainPiece() {
    if (nextPendingChain_ >= pendingChains_.size()) return false;
    ChainPieces& c = pendingChains_[nextPendingChain_];
    const size_t last = c.points.size() - 1;
    // `start` and `end` are point indices and a piece includes both, hence the + 1 in its count.
    // The last piece may be shorter.
    const size_t end = std::min(last, c.start + static_cast<size_t>(chainPieceEdges_));
    const b2Vec2 prev = c.start == 0 ? c.prev : c.points[c.start - 1];
    const b2Vec2 next = end == last ? c.next : c.points[end + 1];
    b2ChainShape piece;
    piece.CreateChain(&c.points[c.start], static_cast<int32>(end - c.start + 1), prev, next);
    // A copy, so that the queued definition does not keep a pointer to `piece`, which ends with
    // this call. CreateFixture clones the shape, so a local one is enough.
    b2FixtureDef def = c.def;
    def.shape = &piece;
    addFixture(*c.body, def, *c.fixtureValue);
    // The next piece begins on this piece's last point, which leaves no gap between them.
    c.start = end;
    if (c.start < last) return true;
    if (c.bodyValue) applyMassData(*c.body, *c.bodyValue);
    // Finished chains are passed over by moving the index, and the queue is emptied when the last
    // one is done. createBody relies on its length growing when chains are added.
    if (++nextPendingChain_ == pendingChains_.size()) {
        pendingChains_.clear();
        nextPendingChain_ = 0;
    }
    return true;
}

// Reads material and filter, then takes the first shape present in the order circle, edge, loop,
// chain, polygon. Unusable loop, chain or polygon geometry returns without a fixture. Long loops
// and chains go to the queue; the other shapes reach addFixture at the end.
void b2dJson::createFixture(b2Body& body, const Json::Value& fixtureValue) {
    b2FixtureDef def;
    def.restitution = readFiniteFloat(member(fixtureValue, "restitution"));
    def.friction = readFiniteFloat(member(fixtureValue, "friction"));
    def.density = readFiniteFloat(member(fixtureValue, "density"));
    def.isSensor = readBool(member(fixtureValue, "sensor"));
    // The fallbacks are Box2D's own defaults: category 1, a mask of all 16 bits and group 0, so a
    // fixture without filter members collides with every category.
    def.filter.categoryBits = static_cast<uint16>(readInt(member(fixtureValue, "filter-categoryBits"), 1));
    def.filter.maskBits = static_cast<uint16>(readInt(member(fixtureValue, "filter-maskBits"), 65535));
    def.filter.groupIndex = static_cast<int16>(readInt(member(fixtureValue, "filter-groupIndex")));

    // Declared outside the branches because def.shape points at one of them until addFixture has
    // run.
    b2CircleShape circle;
    b2EdgeShape edge;
    b2ChainShape chain;
    b2ChainShape otherSide;
    b2PolygonShape polygon;

    if (const Json::Value& c = member(fixtureValue, "circle"); !c.isNull()) {
        circle.m_radius = readFiniteFloat(member(c, "radius"));
        circle.m_p = readFiniteVec2(member(c, "center"));
        def.shape = &circle;
    } else if (const Json::Value& e = member(fixtureValue, "edge"); !e.isNull()) {
        // Two-sided, as the format's edges always were; the ghost vertices are kept for reference.
        edge.SetTwoSided(readFiniteVec2(member(e, "vertex1")), readFiniteVec2(member(e, "vertex2")));
        if (readBool(member(e, "hasVertex0"))) edge.m_vertex0 = readFiniteVec2(member(e, "vertex0"));
        if (readBool(member(e, "hasVertex3"))) edge.m_vertex3 = readFiniteVec2(member(e, "vertex3"));
        def.shape = &edge;
    } else if (const Json::Value& loop = member(fixtureValue, "loop"); !loop.isNull()) {
        bool finite = false;
        std::vector<b2Vec2> points = chainPoints(member(loop, "vertices"), true, finite);
        // CreateLoop asserts on fewer than three points, and thinning may have brought the count
        // below that.
        if (!finite || points.size() < 3) return;
        if (chainPieceEdges_ > 0 && points.size() > static_cast<size_t>(chainPieceEdges_)) {
            // Closed again as an open chain whose ends see each other as ghosts.
            b2Vec2 prev = points.back(), next = points[1];
            // Points A B C D become the open chain A B C D A with D as the ghost before it and B
            // after it, so the seam collides as it would in a loop. The ghosts are taken first
            // because this line changes which point is last.
            points.push_back(points.front());
            if (!oneSidedChains_) {
                // A separate copy, since both directions are queued and each entry owns its
                // points.
                std::vector<b2Vec2> reversed = points;
                b2Vec2 rPrev = prev, rNext = next;
                reverseChain(reversed, rPrev, rNext);
                queueChainPieces(body, def, fixtureValue, points, prev, next);
                queueChainPieces(body, def, fixtureValue, std::move(reversed), rPrev, rNext);
                return;
            }
            queueChainPieces(body, def, fixtureValue, std::move(points), prev, next);
            return;
        }
        chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
        def.shape = &chain;
        if (!oneSidedChains_) {
            // Reversing the order turns the loop's colliding side round, so the pair stops bodies
            // from inside and outside.
            std::reverse(points.begin(), points.end());
            otherSide.CreateLoop(points.data(), static_cast<int32>(points.size()));
        }
    } else if (const Json::Value& open = member(fixtureValue, "chain"); !open.isNull()) {
        bool finite = false;
        std::vector<b2Vec2> points = chainPoints(member(open, "vertices"), false, finite);
        // A chain needs two points for its one edge, and extendSegment below reads two from each
        // end.
        if (!finite || points.size() < 2) return;
        const size_t n = points.size();
        // For a chain that starts (0,0), (2,1) the ghost is (-2,-1): the first edge runs straight
        // on, so its start is no corner.
        b2Vec2 prev = extendSegment(points[0], points[1]);
        b2Vec2 next = extendSegment(points[n - 1], points[n - 2]);
        // A ghost vertex from the file takes precedence; one that is not finite leaves the
        // extended one in place.
        if (readBool(member(open, "hasPrevVertex"))) prev = readFiniteVec2(member(open, "prevVertex"), prev);
        if (readBool(member(open, "hasNextVertex"))) next = readFiniteVec2(member(open, "nextVertex"), next);
        // Extending a segment with huge coordinates can overflow to infinity; the end point itself
        // then serves.
        if (!prev.IsValid()) prev = points[0];
        if (!next.IsValid()) next = points[n - 1];
        // An open chain of n points has n - 1 edges, whereas a loop of n points has n.
        if (chainPieceEdges_ > 0 && n - 1 > static_cast<size_t>(chainPieceEdges_)) {
            // Passed as a copy, because the reversed run below still needs the points.
            queueChainPieces(body, def, fixtureValue, points, prev, next);
            if (!oneSidedChains_) {
                reverseChain(points, prev, next);
                queueChainPieces(body, def, fixtureValue, std::move(points), prev, next);
            }
            return;
        }
        chain.CreateChain(points.data(), static_cast<int32>(n), prev, next);
        def.shape = &chain;
        if (!oneSidedChains_) {
            reverseChain(points, prev, next);
            otherSide.CreateChain(points.data(), static_cast<int32>(n), prev, next);
        }
    } else if (const Json::Value& p = member(fixtureValue, "polygon"); !p.isNull()) {
        bool finite = false;
        std::vector<b2Vec2> points = scene_json::readFiniteVec2Array(member(p, "vertices"), finite);
        if (points.size() > b2_maxPolygonVertices) {
            std::cout << "Ignoring polygon fixture with too many vertices.\n";
            return;
        }
        // Two points are let through on purpose: they become a two-sided edge below, not a
        // polygon.
        if (points.size() < 2) {
            std::cout << "Ignoring polygon fixture less than two vertices.\n";
            return;
        }
        if (points.size() == 2) {
            std::cout << "Creating edge shape instead of polygon with two vertices.\n";
            edge.SetTwoSided(points[0], points[1]);
            if (!finite) return;
            def.shape = &edge;
        } else {
            // Also refuses points that are not finite, which is why `finite` is not consulted in
            // this branch.
            if (!box2d_checks::polygonIsUsable(points)) return;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            def.shape = &polygon;
        }
    } else {
        return;
    }

    addFixture(body, def, fixtureValue);
    // The count stays 0 unless a two-sided loop or chain was built whole above. Queued chains have
    // returned by then, with both directions in the queue.
    if (otherSide.m_count > 0) {
        // The other side is the same fixture to the scene: same name, properties and filter.
        def.shape = &otherSide;
        addFixture(body, def, fixtureValue);
    }
}

// `def` is a copy, so a density set to 0 here does not reach the caller's definition. Properties
// and name are filed by the fixture's address and therefore have to wait until it exists; each
// piece of a chain gets them too.
void b2dJson::addFixture(b2Body& body, b2FixtureDef def, const Json::Value& fixtureValue) {
    // Mass that would leave the body without positive inertia makes Box2D abort; such a fixture keeps
    // its collision but adds no mass (the file's own mass data replaces fixture mass anyway).
    if (!box2d_checks::fixtureKeepsMassValid(body, *def.shape, def.density)) def.density = 0.f;
    b2Fixture* fixture = body.CreateFixture(&def);
    readCustomProperties(fixture, fixtureValue, fixturesWithCustomProperties_);
    const std::string name = readString(member(fixtureValue, "name"));
    if (!name.empty()) fixtureNames_[fixture] = name;
}

// Members that are missing or of the wrong kind leave the image's body, name, file, tint, flip and
// filter at their initial values. The numbers are read without a finite check, as they go into the
// image and not into Box2D.
std::shared_ptr<b2dJsonImage> b2dJson::createImage(const Json::Value& imageValue) {
    auto image = std::make_shared<b2dJsonImage>();
    // The number is looked up among bodies already made, so images have to come after them.
    if (const Json::Value& b = member(imageValue, "body"); b.isInt()) image->body = getBodyByIndex(b.asInt());
    if (const Json::Value& n = member(imageValue, "name"); n.isString()) image->name = n.asString();
    if (const Json::Value& f = member(imageValue, "file"); f.isString()) image->file = f.asString();
    image->center = readVec2(member(imageValue, "center"));
    image->angle = readFloat(member(imageValue, "angle"));
    image->scale = readFloat(member(imageValue, "scale"));
    image->opacity = readFloat(member(imageValue, "opacity"));
    image->renderOrder = readFloat(member(imageValue, "renderOrder"));

    const Json::Value& tint = member(imageValue, "colorTint");
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        if (const Json::Value& c = element(tint, i); c.isInt()) image->colorTint[i] = c.asInt();
    }
    if (const Json::Value& flip = member(imageValue, "flip"); flip.isBool()) image->flip = flip.asBool();
    if (const Json::Value& filter = member(imageValue, "filter"); filter.isInt()) image->filter = filter.asInt();

    std::vector<b2Vec2> corners = scene_json::readVec2Array(member(imageValue, "corners"));
    // Stops at the shorter of the two, so surplus corners are ignored and missing ones keep their
    // initial values.
    for (size_t i = 0; i < corners.size() && i < image->corners.size(); ++i) image->corners[i] = corners[i];

    const Json::Value& vertices = member(imageValue, "glVertexPointer");
    const Json::Value& uvs = member(imageValue, "glTexCoordPointer");
    // Positions and texture coordinates are taken as a pair or not at all. Two floats make a
    // point, so arrays of 8 give 4 points.
    if (vertices.isArray() && uvs.isArray() && vertices.size() == uvs.size()) {
        image->points = scene_json::readFloatArray(vertices);
        image->uvCoords = scene_json::readFloatArray(uvs);
        image->numPoints = static_cast<int>(vertices.size() / 2);
    }
    if (const Json::Value& elements = member(imageValue, "glDrawElements"); elements.isArray()) {
        image->indices.reserve(elements.size());
        for (const Json::Value& index : elements) image->indices.push_back(static_cast<uint16_t>(readInt(index)));
        image->numIndices = static_cast<int>(image->indices.size());
    }
    return image;
}

// Files an item's properties under its address, one table for each value type. The same name may
// hold an int and a float side by side, while a later entry of the same name and type replaces the
// earlier one.
template <class Item>
void b2dJson::readCustomProperties(Item* item, const Json::Value& itemValue, std::vector<Item*>& carriers) {
    if (!item) return;
    const Json::Value& list = member(itemValue, "customProperties");
    const Json::ArrayIndex count = scene_json::countUntilNull(list);
    if (count == 0) return;
    std::shared_ptr<b2dJsonCustomProperties>& props = customProperties_[item];
    // The item joins `carriers` when its property set is first made, so reading more properties
    // for it later does not list it twice.
    if (!props) {
        props = std::make_shared<b2dJsonCustomProperties>();
        carriers.push_back(item);
    }
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& entry = list[i];
        const std::string name = readString(member(entry, "name"));
        if (const Json::Value& v = member(entry, "int"); !v.isNull()) props->ints[name] = readInt(v);
        if (const Json::Value& v = member(entry, "float"); !v.isNull()) props->floats[name] = readFloat(v);
        if (const Json::Value& v = member(entry, "string"); !v.isNull()) props->strings[name] = readString(v);
        if (const Json::Value& v = member(entry, "vec2"); !v.isNull()) props->vectors[name] = readVec2(v);
        if (const Json::Value& v = member(entry, "bool"); !v.isNull()) props->bools[name] = readBool(v);
    }
}
