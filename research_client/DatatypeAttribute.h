#pragma once
// The SQL column type the service uses instead of the one it would derive ("TEXT", "bigint(20)").
#include <string>
#include <utility>

namespace Orv::Trelis {

class DatatypeAttribute {
public:
    explicit DatatypeAttribute(std::string type) : type(std::move(type)) {}
    std::string type;
};

}  // namespace Orv::Trelis
