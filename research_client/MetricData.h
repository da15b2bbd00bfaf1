#pragma once
// The device description sent with research data, as JSON text (not as a nested object).
#include <string>

#include "engine/json/Json.h"

namespace Orv::DataCollection {

class MetricData {
public:
    std::string device_model;
    std::string operating_system;
    bool touch_support = false;
    int resolution_width = 0;
    int resolution_height = 0;
    float dpi = 0.0f;

    // The device as the platform reports it now.
    static MetricData Current();
    // Its JSON.
    std::string ToString() const;
    // The JSON of Current(), encoded again only when the device facts changed (a resize): every
    // envelope carries fresh facts without each save paying for their encoding.
    static const std::string& CurrentText();

    bool operator==(const MetricData&) const = default;
};

nlohmann::ordered_json ToOrderedJson(const MetricData& metric);

}  // namespace Orv::DataCollection
