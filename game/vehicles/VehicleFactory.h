#pragma once
// Makes the kind a vehicle id names, as the level and the garage need.

class Vehicle;

namespace vehicle_factory {

// An autoreleased vehicle of the kind (Vehicle::VEHICLE_JEEP ... VEHICLE_SUPER), not yet set up; null for
// any other id or when its initialisation fails.
Vehicle* create(int vehicleId);

}  // namespace vehicle_factory
