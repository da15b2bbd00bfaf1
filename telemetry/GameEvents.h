#pragma once
// Every game event record.
#include "telemetry/KitchenEvents.h"
#include "telemetry/MenuEvents.h"
