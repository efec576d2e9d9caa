/*
 * Makes sure a failure carries some text, because Ok() takes an empty error for success.
 */
#include "platform/storage/PrefsBackend.hpp"

namespace rb {

PrefsStatus PrefsStatus::Failure(std::string reason) {
    PrefsStatus status;
    status.error = reason.empty() ? std::string("unknown error") : std::move(reason);
    return status;
}

PrefsBackend::~PrefsBackend() = default;

}  // namespace rb
