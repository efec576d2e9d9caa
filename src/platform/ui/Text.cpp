/*
 * Reads the text element's scene fields and maps its alignment name to an Align value.
 */
#include "platform/ui/Text.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"

namespace rb {

void Text::VisitFields(FieldVisitor& v) {
    v.Field("text", text_);
    v.Field("fontSize", fontSize_);
    v.Field("color", color_);
    v.Field("alignment", alignment_);
    v.Field("raycastTarget", raycastTarget_);
}

// The result is dropped; the lookup is made so that an unknown name is logged at creation, not at
// first drawing.
void Text::OnCreate() {
    (void)Alignment();
}

Text::Align Text::Alignment() const {
    static constexpr std::array<std::pair<std::string_view, Align>, 9> kNames{{
        {"topLeft", Align::TopLeft},
        {"top", Align::Top},
        {"topRight", Align::TopRight},
        {"left", Align::Left},
        {"center", Align::Center},
        {"right", Align::Right},
        {"bottomLeft", Align::BottomLeft},
        {"bottom", Align::Bottom},
        {"bottomRight", Align::BottomRight},
    }};
    // The match is exact, case included: "TopLeft" is unknown and gives Center.
    for (auto& [name, value] : kNames)
        if (alignment_ == name) return value;
    // The flag is never cleared, so a second, different unknown name is not logged; it is mutable
    // because this method is const.
    if (!reportedAlign_) {
        reportedAlign_ = true;
        std::string where = owner_ ? Owner().Path() : std::string("?");
        Log::Error("Text on '" + where + "': unknown alignment '" + alignment_ +
                   "', using \"center\"");
    }
    return Align::Center;
}

}  // namespace rb
