/*
 * Reads the device's facts from the engine and turns them into ordered JSON text. CurrentText is
 * the cached way in: it goes through Current and ToString again only when the engine's facts
 * version has moved.
 */
#include "research_client/MetricData.h"

#include <optional>

#include "engine/platform/Device.h"
#include "engine/scene/FieldJsonWriter.h"

namespace Orv::DataCollection {

MetricData MetricData::Current() {
    MetricData metric;
    metric.device_model = engine::Device::Model();
    metric.operating_system = engine::Device::OperatingSystem();
    metric.touch_support = engine::Device::TouchSupported();
    metric.resolution_width = engine::Device::ScreenWidth();
    metric.resolution_height = engine::Device::ScreenHeight();
    metric.dpi = engine::Device::Dpi();
    return metric;
}

nlohmann::ordered_json ToOrderedJson(const MetricData& m) {
    return nlohmann::ordered_json{
        {"device_model", m.device_model},           {"operating_system", m.operating_system},
        {"touch_support", m.touch_support},         {"resolution_width", m.resolution_width},
        {"resolution_height", m.resolution_height}, {"dpi", engine::FieldJsonWriter::FloatToJson(m.dpi)}};
}

std::string MetricData::ToString() const {
    return engine::WriteJson(ToOrderedJson(*this));
}

// The reference points into one static cache shared by all callers, so a later call can change the
// text behind it.
const std::string& MetricData::CurrentText() {
    // Made again only when a fact changed: every saved row carries this text.
    struct Cache {
        std::uint64_t version = 0;
        std::string text;
    };
    static Cache cache;
    // Read before the facts are: a change during encoding then leaves the older number in the
    // cache, and the next call encodes again.
    const std::uint64_t version = engine::Device::FactsVersion();
    if (cache.version != version) {
        cache.text = Current().ToString();
        cache.version = version;
    }
    return cache.text;
}

}  // namespace Orv::DataCollection
