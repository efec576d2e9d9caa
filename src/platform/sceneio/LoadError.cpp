#include "platform/sceneio/LoadError.hpp"

namespace rb {

std::string LoadError::ToString() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

}  // namespace rb
