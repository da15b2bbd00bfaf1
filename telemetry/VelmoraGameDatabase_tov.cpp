/*
 * Registers the row classes of this game edition with a schema, one chained Add per class.
 */
#include "telemetry/VelmoraGameDatabase_tov.h"

#include "telemetry/AppSettings.h"
#include "telemetry/DistrationState.h"
#include "telemetry/Feedback.h"
#include "telemetry/FoodState.h"
#include "telemetry/IFSAEvent.h"
#include "telemetry/LocationState.h"
#include "telemetry/ObjectState.h"
#include "telemetry/ReminderEvent.h"
#include "telemetry/StudyContext.h"
#include "telemetry/TrelisState.h"
#include "telemetry/UserAction.h"

namespace Orv::Trelis::Tov {

void VelmoraGameDatabase_tov::Tables(DatabaseSchema& schema) {
    // The database header only forward-declares these classes, so a table added here also needs
    // its own header included above.
    schema.Add<UserAction>()
        .Add<AppSettings>()
        .Add<Feedback>()
        .Add<TrelisState>()
        .Add<LocationState>()
        .Add<FoodState>()
        .Add<ObjectState>()
        .Add<DistrationState>()
        .Add<IFSAEvent>()
        .Add<ReminderEvent>()
        .Add<StudyContext>();
}

}  // namespace Orv::Trelis::Tov
