/*
 * Registers the twelve table classes of this edition with a schema in one chain of Add calls. The
 * database header only forward-declares these classes, so the includes here supply their
 * definitions. A new table needs its declaration there, its include and its Add.
 */
#include "telemetry/V1/VelmoraGameDatabase.h"

#include "telemetry/V1/AppSettings.h"
#include "telemetry/V1/DistrationState.h"
#include "telemetry/V1/FoodState.h"
#include "telemetry/V1/IFSAEvent.h"
#include "telemetry/V1/LocationState.h"
#include "telemetry/V1/ObjectState.h"
#include "telemetry/V1/OstrelUserLink.h"
#include "telemetry/V1/Recipes.h"
#include "telemetry/V1/ReminderEvent.h"
#include "telemetry/V1/Screens.h"
#include "telemetry/V1/TrelisState.h"
#include "telemetry/V1/UserAction.h"

namespace Orv::Trelis::V1 {

void VelmoraGameDatabase::Tables(DatabaseSchema& schema) {
    schema.Add<AppSettings>()
        .Add<OstrelUserLink>()
        .Add<TrelisState>()
        .Add<Recipes>()
        .Add<Screens>()
        .Add<UserAction>()
        .Add<LocationState>()
        .Add<FoodState>()
        .Add<ObjectState>()
        .Add<DistrationState>()
        .Add<IFSAEvent>()
        .Add<ReminderEvent>();
}

}  // namespace Orv::Trelis::V1
