/*
 * Hands the group outline's settings to a field visitor by name.
 */
#include "platform/render/GroupOutline.hpp"

namespace rb {

void GroupOutline::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("width", width);
    v.Field("minThickness", minThickness);
}

}  // namespace rb
