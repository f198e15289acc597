/*
 * Turns a vehicle id into a new object of the matching class, which the caller gets as a plain
 * Vehicle pointer and still has to set up.
 */
#include "game/vehicles/VehicleFactory.h"

#include "game/vehicles/Buggy.h"
#include "game/vehicles/Jeep.h"
#include "game/vehicles/MonsterTruck.h"
#include "game/vehicles/PickUp.h"
#include "game/vehicles/QuadVehicle.h"
#include "game/vehicles/SportCar.h"
#include "game/vehicles/SuperCar.h"
#include "game/vehicles/Truck.h"

namespace vehicle_factory {

// A new kind needs its include and its own case here; without them its id falls through to the
// default and yields null.
Vehicle* create(int vehicleId) {
    switch (vehicleId) {
        case Vehicle::VEHICLE_JEEP: return Jeep::create();
        case Vehicle::VEHICLE_QUAD: return QuadVehicle::create();
        case Vehicle::VEHICLE_MONSTER_TRUCK: return MonsterTruck::create();
        case Vehicle::VEHICLE_SPORT_CAR: return SportCar::create();
        case Vehicle::VEHICLE_BUGGY: return Buggy::create();
        case Vehicle::VEHICLE_PICKUP: return PickUp::create();
        case Vehicle::VEHICLE_TRUCK: return Truck::create();
        case Vehicle::VEHICLE_SUPER: return SuperCar::create();
        default: return nullptr;
    }
}

}  // namespace vehicle_factory
