#include "platform/core/Callback.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"

namespace rb {

void Callback::Raise() {
    // Subscribers may subscribe or be destroyed while we raise: walk a snapshot.
    std::vector<Sub> snapshot = subs_;
    for (auto& s : snapshot) {
        if (s.owned && s.owner.expired()) continue;
        try {
            s.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("callback subscriber failed: ") + e.what());
        }
    }
    std::erase_if(subs_, [](const Sub& s) { return s.owned && s.owner.expired(); });
}

size_t Callback::Count() const {
    size_t n = 0;
    for (const auto& s : subs_)
        if (!s.owned || !s.owner.expired()) ++n;
    return n;
}

}  // namespace rb
