/*
 * Parses the object to_json writes, filling `list` through the core helper.
 */
#include "research_client/BufferedData.h"

#include "core/JsonMember.h"

namespace Orv::DataCollection {

void from_json(const nlohmann::json& j, BufferedData& buffer) {
    ReadJsonMember(j, "list", buffer.list);
}

}  // namespace Orv::DataCollection
