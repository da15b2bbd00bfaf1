/*
 * Builds the error text that GetFromGame throws for a type without the marker.
 */
#include "research_client/GameDefinitionAttribute.h"

namespace Orv::Trelis {

std::string GameDefinitionAttribute::MissingMessage(const std::string& typeName) {
    return "Type " + typeName + " does not have a GameDefinitionAttribute";
}

}  // namespace Orv::Trelis
