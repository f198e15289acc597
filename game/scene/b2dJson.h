#pragma once
// Loads physics scenes written by the scene editor (b2dJson files) into Box2D worlds and keeps the
// name tables and registries the game uses to find the parts it needs.
//
// Ownership: bodies, fixtures and joints belong to their world; a world made by a read* call belongs
// to the caller. Image and custom-property records are held by shared pointers, so copies of a loader
// (the level keeps them in a growable array and hands copies around) share the records, and the last
// copy to go frees them: no copy can free what another still shows. Look-ups never dereference the
// items they return, so tables that still name a body the game has destroyed stay safe to query.
//
// A loader takes no lock: one thread at a time may use it.

#include "game/scene/b2dJsonCustomProperties.h"
#include "game/scene/b2dJsonImage.h"

#include <box2d/box2d.h>
#include <json/value.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class b2dJson {
public:
    explicit b2dJson(bool useHumanReadableFloats = false);

    // Empties the index map, the body, joint and image lists and the four name tables.
    void clear();

    // Whole scenes into a new world (null when the file cannot be read or parsed; a null filename
    // leaves errorMsg alone).
    std::unique_ptr<b2World> readFromFile(const char* filename, std::string& errorMsg);
    std::unique_ptr<b2World> readFromString(const std::string& text, std::string& errorMsg);
    std::unique_ptr<b2World> readFromValue(const Json::Value& worldValue);
    // Reads and parses a file without building anything; a null value on any failure.
    Json::Value valueFromFile(const char* filename, std::string& errorMsg);

    // Adding into an existing world. Each returns whether the text was read and parsed.
    bool addFromFile(const char* filename, std::string& errorMsg, b2World* world);
    bool addFromString(const std::string& text, std::string& errorMsg, b2World* world);
    // Creates every body, joint and image of the value in the world (in frame-by-frame mode: nothing,
    // the value waits for loadFrameByFrame). World members and world properties are not read.
    void addJ2b2World(const Json::Value& worldValue, b2World* world);

    // Frame-by-frame: the scene is held, and each loadFrameByFrame call creates one body, then all the
    // joints, then one image; every body is shifted 1000 m right per chunk number.
    bool addFromFileFrameByFrame(const char* filename, std::string& errorMsg, b2World* world);
    void addFromValueFrameByFrame(Json::Value worldValue, b2World* world, int chunkIndex);
    // The same, holding a value that others may hold too (never changed once made): a streamed run
    // loads each of its five chunk files over and over, and a copy per chunk was a tree of some
    // thousands of values made and freed again. A null value is an empty scene.
    void addFromValueFrameByFrame(std::shared_ptr<const Json::Value> worldValue, b2World* world, int chunkIndex);
    // One step; true when there is nothing (more) to do.
    bool loadFrameByFrame();
    // Frame by frame, leaves the joints out of loadFrameByFrame for the caller to make with addHeldJoints,
    // in frames it spends on other work anyway: a chunk's bridge is tens of joints, some 10 us each. Only
    // between bodies that are not enabled yet, or their simulation would miss the joints meanwhile.
    void setJointsHeld(bool held) { jointsHeld_ = held; }
    // Makes up to `limit` of the held scene's joints that are left (the gears after every other, in file
    // order; one that cannot be made counts as made); how many are left then.
    size_t addHeldJoints(size_t limit);
    size_t heldJointsLeft() const { return heldJointCount_ - heldJointsTried_; }
    // Chains and loops of more than this many edges are laid as several chain fixtures of at most this
    // many, each with its neighbours' points as ghost vertices, so that a body slides over a seam as it
    // does along one chain. Frame by frame, a body's first piece comes with it and each further piece
    // takes a step of its own: a chain inserts one broadphase proxy per edge, which for a long ground
    // chain is a frame's worth. 0 (the default) keeps every chain whole, as the file has it.
    void setChainPieceEdges(int edges) { chainPieceEdges_ = edges > 0 ? edges : 0; }
    int getChainPieceEdges() const { return chainPieceEdges_; }
    // Once the held scene is fully loaded, drops it (its bodies, tables and look-ups stay): a streamed
    // run keeps every chunk's loader, and the parsed copy is most of its weight.
    void releaseHeldScene() { takeHeldScene(); }
    // The same, handing the scene to the caller, who may free it where freeing a large tree costs no
    // frame; null while the scene is still loading (held joints included) or when none is held.
    std::shared_ptr<const Json::Value> takeHeldScene();

    bool isFrameByFrame() const { return frameByFrame_; }
    bool isFrameLoadDone() const { return frameLoadDone_; }
    int getChunkIndex() const { return chunkIndex_; }
    b2World* getFrameWorld() const { return frameWorld_; }
    bool getUseHumanReadableFloats() const { return useHumanReadableFloats_; }

    // Created items in creation order (joints: every non-gear joint before the gear joints).
    const std::vector<b2Body*>& getBodies() const { return bodies_; }
    const std::vector<b2Joint*>& getJoints() const { return joints_; }
    // The body created for the latest scene's body index, or null.
    b2Body* getBodyByIndex(int index) const;

    // Name look-ups: one item with the name (null when none), or every one appended to the caller's
    // list (returning the list's new length).
    b2Body* getBodyByName(const std::string& name) const;
    b2Fixture* getFixtureByName(const std::string& name) const;
    b2Joint* getJointByName(const std::string& name) const;
    b2dJsonImage* getImageByName(const std::string& name) const;
    int getBodiesByName(const std::string& name, std::vector<b2Body*>& bodies) const;
    int getFixturesByName(const std::string& name, std::vector<b2Fixture*>& fixtures) const;
    int getJointsByName(const std::string& name, std::vector<b2Joint*>& joints) const;
    int getImagesByName(const std::string& name, std::vector<b2dJsonImage*>& images) const;
    std::string getBodyName(const b2Body* body) const;
    std::string getFixtureName(const b2Fixture* fixture) const;
    std::string getJointName(const b2Joint* joint) const;
    std::string getImageName(const b2dJsonImage* image) const;
    // Every image record, by ascending renderOrder.
    std::vector<b2dJsonImage*> getAllImages() const;

    // Custom properties of an item (a world, body, fixture, joint or image).
    bool hasCustomInt(const void* item, const std::string& name) const;
    bool hasCustomFloat(const void* item, const std::string& name) const;
    bool hasCustomString(const void* item, const std::string& name) const;
    bool hasCustomVector(const void* item, const std::string& name) const;
    bool hasCustomBool(const void* item, const std::string& name) const;
    int getCustomInt(const void* item, const std::string& name, int fallback = 0) const;
    float getCustomFloat(const void* item, const std::string& name, float fallback = 0.f) const;
    std::string getCustomString(const void* item, const std::string& name, const std::string& fallback = "") const;
    b2Vec2 getCustomVector(const void* item, const std::string& name, b2Vec2 fallback = b2Vec2(0.f, 0.f)) const;
    bool getCustomBool(const void* item, const std::string& name, bool fallback = false) const;

    // The first item of a kind (in reading order) whose property equals the value, or all of them.
#define RF_B2DJSON_CUSTOM_LOOKUPS(Kind, Type)                                                                      \
    b2Body* getBodyByCustom##Kind(const std::string& name, const Type& value) const;                               \
    b2Fixture* getFixtureByCustom##Kind(const std::string& name, const Type& value) const;                         \
    b2Joint* getJointByCustom##Kind(const std::string& name, const Type& value) const;                             \
    b2dJsonImage* getImageByCustom##Kind(const std::string& name, const Type& value) const;                        \
    int getBodiesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Body*>& out) const;      \
    int getFixturesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Fixture*>& out) const; \
    int getJointsByCustom##Kind(const std::string& name, const Type& value, std::vector<b2Joint*>& out) const;     \
    int getImagesByCustom##Kind(const std::string& name, const Type& value, std::vector<b2dJsonImage*>& out) const;
    RF_B2DJSON_CUSTOM_LOOKUPS(Int, int)
    RF_B2DJSON_CUSTOM_LOOKUPS(Float, float)
    RF_B2DJSON_CUSTOM_LOOKUPS(String, std::string)
    RF_B2DJSON_CUSTOM_LOOKUPS(Vector, b2Vec2)
    RF_B2DJSON_CUSTOM_LOOKUPS(Bool, bool)
#undef RF_B2DJSON_CUSTOM_LOOKUPS

    // A world bool property: true makes the scene's chains and loops collide on one side only, as Box2D
    // 2.4 builds them (the right-hand side of the direction their points run). Without it every chain and
    // loop becomes two fixtures, one per winding, and stops bodies from both sides as the editor did.
    static constexpr const char* kOneSidedChainsProperty = "oneSidedChains";

    // Registries of bodies with reserved names, filled as bodies are created. The level reads them, and
    // clears wallBody/groundBody and sets chunkCleaned when it cleans a chunk up.
    b2Body* wallBody = nullptr;             // last body named "wall_body"
    b2Body* groundBody = nullptr;           // last body named "ground_body"
    std::vector<b2Body*> coinBodies;        // bodies named "coin", in creation order
    std::vector<b2Body*> timeAdderBodies;   // bodies named "timeAdder"
    std::vector<b2Body*> bridgePartBodies;  // bodies named "bridge_part"
    bool chunkCleaned = false;

private:
    std::unique_ptr<b2World> buildWorld(const Json::Value& worldValue);
    void holdForFrames(std::shared_ptr<const Json::Value> worldValue);
    void startScene(const Json::Value& worldValue);
    b2Body* createBody(b2World& world, const Json::Value& bodyValue);
    void createFixture(b2Body& body, const Json::Value& fixtureValue);
    void addFixture(b2Body& body, b2FixtureDef def, const Json::Value& fixtureValue);
    void applyMassData(b2Body& body, const Json::Value& bodyValue);
    // Queues an open chain (a loop comes closed: its first point last again) to be laid in pieces.
    void queueChainPieces(b2Body& body, const b2FixtureDef& def, const Json::Value& fixtureValue,
                          std::vector<b2Vec2> points, b2Vec2 prev, b2Vec2 next);
    // Lays the next queued piece; false when none is left. The last piece of a body applies its mass data.
    bool layNextChainPiece();
    b2Joint* createJoint(b2World& world, const Json::Value& jointValue);
    std::shared_ptr<b2dJsonImage> createImage(const Json::Value& imageValue);
    void addBody(b2World& world, const Json::Value& bodyValue, int index);
    // The joints of the kind (the gears, or every other) from `next` on, among the array's first `count`
    // (those before its first null), at most `limit` of them (-1: no limit; 0 only moves `next` to the next
    // one of the kind). How many were tried, made or refused. The count is the caller's: counting walks the
    // whole array, and a chunk's joints come a few a frame.
    int addJoints(b2World& world, const Json::Value& jointArray, Json::ArrayIndex count, bool gears,
                  Json::ArrayIndex& next, int limit = -1);
    void addImage(const Json::Value& imageValue);
    template <class Item>
    void readCustomProperties(Item* item, const Json::Value& itemValue, std::vector<Item*>& carriers);
    const b2dJsonCustomProperties* customPropertiesOf(const void* item) const;

    template <class Item, class Map, class Value>
    Item* firstByCustom(const std::vector<Item*>& items, Map b2dJsonCustomProperties::*map, const std::string& name,
                        const Value& value) const;
    template <class Item, class Map, class Value>
    int allByCustom(const std::vector<Item*>& items, Map b2dJsonCustomProperties::*map, const std::string& name,
                    const Value& value, std::vector<Item*>& out) const;

    // A chain being laid in pieces. The values it points to live in the held scene (frame by frame) or in
    // the value being read (whole scenes lay every piece before the read returns).
    struct ChainPieces {
        b2Body* body = nullptr;
        const Json::Value* fixtureValue = nullptr;
        const Json::Value* bodyValue = nullptr;  // for the mass data, once the body's last piece is laid
        b2FixtureDef def;                        // its shape is each piece's
        std::vector<b2Vec2> points;
        b2Vec2 prev, next;  // the whole chain's ghost vertices
        size_t start = 0;   // the next piece's first point
    };
    int chainPieceEdges_ = 0;
    std::vector<ChainPieces> pendingChains_;  // in laying order
    size_t nextPendingChain_ = 0;

    std::shared_ptr<const Json::Value> frameValue_;  // immutable once stored, so copies share it
    // The points of the held scene's chains and loops, by their "vertices" value, read when the scene is
    // held (on the thread that prepares it): a ground chain is a thousand points, too many to read in the
    // frame that creates its body. Each is taken by the fixture that needs it.
    struct ReadPoints {
        std::vector<b2Vec2> points;
        bool finite = false;
    };
    std::map<const Json::Value*, ReadPoints> heldPoints_;
    void readHeldPoints();
    std::vector<b2Vec2> chainPoints(const Json::Value& vertices, bool closed, bool& finite);
    b2World* frameWorld_ = nullptr;
    Json::ArrayIndex nextBodyIndex_ = 0;
    Json::ArrayIndex nextJointIndex_ = 0;
    Json::ArrayIndex nextGearJointIndex_ = 0;
    Json::ArrayIndex nextImageIndex_ = 0;
    size_t heldJointCount_ = 0;  // entries of the held scene's joint array, and how many were tried
    size_t heldJointsTried_ = 0;
    bool jointsHeld_ = false;
    bool frameLoadDone_ = false;
    bool frameByFrame_ = false;
    int chunkIndex_ = 0;
    bool useHumanReadableFloats_ = false;
    bool oneSidedChains_ = false;  // of the scene being added

    std::map<int, b2Body*> indexToBody_;  // of the scene being added
    size_t sceneJointBase_ = 0;           // where that scene's joints start in joints_
    std::vector<b2Body*> bodies_;
    std::vector<b2Joint*> joints_;
    std::vector<std::shared_ptr<b2dJsonImage>> images_;

    std::map<const b2Body*, std::string> bodyNames_;
    std::map<const b2Fixture*, std::string> fixtureNames_;
    std::map<const b2Joint*, std::string> jointNames_;
    std::map<const b2dJsonImage*, std::string> imageNames_;

    std::map<const void*, std::shared_ptr<b2dJsonCustomProperties>> customProperties_;
    std::vector<b2Body*> bodiesWithCustomProperties_;
    std::vector<b2Fixture*> fixturesWithCustomProperties_;
    std::vector<b2Joint*> jointsWithCustomProperties_;
    std::vector<b2dJsonImage*> imagesWithCustomProperties_;
    std::vector<b2World*> worldsWithCustomProperties_;
};
