#pragma once
// Whole runs of the real game, headless on the null renderer, driven by one of the host's bots: a
// landscape, a vehicle with its upgrade levels, a driver, and what came of it. The worker's chunk is taken
// on the frame it was started, so the same run gives the same figures every time.
// Also the bare vehicle on a flat or sloped test ground, for top speed and climbing.

#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/LandscapeCatalogue.h"
#include "game/catalogue/VehicleCatalogue.h"
#include "game/vehicles/VehicleTuning.h"
#include "hosts/desktop/BotDriver.h"

namespace balance {

inline constexpr int kVehicleCount = vehicle_catalogue::kKindCount;
inline constexpr int kLandscapeCount = landscape_catalogue::kKindCount;
inline constexpr int kMaxLevel = 15;
inline const char* vehicleName(int id) { return vehicle_catalogue::kind(id).baseName; }
inline const char* landscapeName(int id) { return landscape_catalogue::kind(id).name; }

// MapEnd: the run came as far as the end of the map (the clock need not have run out yet).
enum class RunEnd { Crash, TimeUp, MapEnd, Limit, NoRun };
const char* endName(RunEnd end);

struct RunSetup {
    int landscape = 0;
    int vehicle = 0;
    UpgradeLevels upgrades;
    host::BotChoice driver;
    double maxSeconds = 1800.0;  // game seconds; a run still going then ends as "limit"
    int untilMetres = 0;         // > 0: a run that comes this far ends there as "limit"
    bool clockStopped = false;   // the clock does not count down: only the road or a crash ends the run
    // A fresh store holding only the upgrades; else the store the runs before left (a player's career:
    // coins and achievements carry over, the upgrades are not touched).
    bool freshStore = true;
};

struct RunResult {
    RunEnd end = RunEnd::NoRun;
    int distance = 0;             // metres
    int coins = 0;                // the run's coins, as credited (pickups, jumps, achievements)
    double seconds = 0.0;         // game time driven
    float topSpeed = 0.f;         // m/s, chassis forward
    int clocks = 0;               // clocks picked up
    double airShareLast40 = 0.0;  // share of the last 40 s with both wheels off the ground
    int wheelieBonus = 0;         // jump bonus paid while a wheel had been on the ground for 0.25 s (a wheelie)
    int firstFlipMetres = -1;     // where a crash happened within the run (-1: none)
    int metresLast40 = 0;         // how far it came in its last 40 s (a vehicle that stood: about 0)
    int clocksPassed = 0;         // clocks lying on the track it came (taken or flown over)
};

// One process-wide headless game. Each run gets a fresh in-memory store holding only the given upgrades.
class BalanceGame {
public:
    BalanceGame();
    ~BalanceGame();
    bool open(const std::string& assets, std::string& error);
    RunResult drive(const RunSetup& setup);
    // The coins in the store once the last run has left and been credited.
    long storedCoins();

private:
    void leaveRun();
    // Where the landscape's clocks lie along one cycle of its chunk files, in metres from the start of the
    // first (the track lays the cycle end to end over and over); read from the files once.
    const std::vector<float>& clockPlaces(int landscape);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The bare vehicle on the test ground: the fastest it goes on the flat with the right pedal held (lifted
// while the front wheel is off the ground, as a player does), and the steepest slope it climbs 20 m up.
struct BareFigures {
    float topSpeed = 0.f;       // m/s
    float steepestClimb = 0.f;  // degrees
};
// substeps: world steps per 1/60 s frame (each of 1/60 s / substeps), the vehicle driven once a frame;
// 0 steps as the level does.
BareFigures measureBare(int vehicle, int engineLevel, int substeps = 0);
float measureTopSpeed(int vehicle, int engineLevel, int substeps = 0);

// What each kind is good at, measured on the bare vehicle with one engine level and the other lines at 0.
struct Strengths {
    float topSpeed = 0.f;       // m/s on the flat
    float standingClimb = 0.f;  // degrees: the steepest slope it climbs 10 m up from standing at its foot
    float tipBack = 0.f;        // degrees it can rear up about its rear wheel before it falls over backwards
    float airTurn = 0.f;        // degrees a second the held pedal turns it in the air
};
Strengths measureStrengths(int vehicle, int engineLevel);

}  // namespace balance
