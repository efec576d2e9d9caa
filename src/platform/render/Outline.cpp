/*
 * Hands the outline's colour and width to a field visitor.
 */
#include "platform/render/Outline.hpp"

namespace rb {

void Outline::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("width", width);
}

}  // namespace rb
