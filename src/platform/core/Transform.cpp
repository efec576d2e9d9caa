/*
 * Derives a node's world pose by asking up the parent chain, and keeps position, rotation and
 * scale under separate bits in cached_, so one can be current while another is not. World setters
 * convert the wanted value into the parent's space, store it as the local one and call Edited(),
 * which raises the version and clears the caches downwards. That walk stops at a node with no bits
 * set, so a root must set them when read although it returns its local values.
 */
#include "platform/core/Transform.hpp"

#include "platform/core/SceneObject.hpp"

namespace rb {

void Transform::Invalidate() {
    if (!cached_) return;
    cached_ = 0;
    for (SceneObject* c : children_) c->GetTransform().Invalidate();
}

Vec3 Transform::Position() const {
    if (!parent_) {
        cached_ |= kPosition;  // marks the subtree as worth invalidating
        return localPosition_;
    }
    if (!(cached_ & kPosition)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        cached_ |= kPosition;
    }
    return worldPosition_;
}

Quat Transform::Rotation() const {
    if (!parent_) {
        cached_ |= kRotation;  // marks the subtree as worth invalidating
        return localRotation_;
    }
    if (!(cached_ & kRotation)) {
        // Normalizing at each level keeps rounding errors from building up along a deep chain.
        worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
        cached_ |= kRotation;
    }
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    if (!parent_) {
        cached_ |= kScale;  // marks the subtree as worth invalidating
        return localScale_;
    }
    if (!(cached_ & kScale)) {
        worldScale_ = Vec3::Scale(parent_->LossyScale(), localScale_);
        cached_ |= kScale;
    }
    return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Position() + Rotation() * Vec3::Scale(LossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 d = Rotation().Inverse() * (world - Position());
    Vec3 s = LossyScale();
    // A scale of 0 on an axis divides by 1 instead, so the result stays finite and that axis
    // passes d through unscaled.
    auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
    return {d.x / safe(s.x), d.y / safe(s.y), d.z / safe(s.z)};
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Edited();
}

void Transform::SetRotation(Quat r) {
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * r).Normalized() : r.Normalized();
    Edited();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    // Each call converts through the parent alone, so neither result depends on the other.
    SetPosition(p);
    SetRotation(r);
}

Mat4 Transform::LocalToWorld() const {
    return Mat4::TRS(Position(), Rotation(), LossyScale());
}

bool Transform::IsBelow(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace rb
