#pragma once
// Items of the buffered save that travel together, in the order added. JSON: {"list": [item, ...]}.
#include <vector>

#include "engine/json/Json.h"
#include "research_client/PendingData.h"

namespace Orv::DataCollection {

class BufferedData {
public:
    std::vector<PendingData> list;
};

template <class BasicJson>
void to_json(BasicJson& j, const BufferedData& buffer) {
    j = BasicJson::object();
    j["list"] = BasicJson::array();
    for (const auto& item : buffer.list) j["list"].push_back(BasicJson(item));
}

void from_json(const nlohmann::json& j, BufferedData& buffer);

}  // namespace Orv::DataCollection
