/*
 * Plays a state machine on a skeleton: each frame OnFrame advances the clip times, lets at most
 * one transition fire, then writes blended local rotations to the bones. EnsureController loads
 * the controller lazily, and both ways of changing it end in Reset, which sizes values_ and
 * restarts playback to match the new controller. Bind resolves bone names into bones_ in the order
 * of the controller's Bones(), so one bone index serves bones_, frozenFrom_ and TrackOf alike.
 */
#include "platform/animation/Animator.hpp"

#include "platform/animation/AnimationFiles.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

using Kind = AnimatorController::ParameterKind;

// The binding members and the sets of already reported names are left at their defaults, so the
// copy binds on its first frame and logs for itself. frozenFrom_ can be copied because it is
// ordered by the shared controller's bones, not by objects.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller(other.controller),
      root(other.root),
      controller_(other.controller_),
      loadedPath_(other.loadedPath_),
      controllerName_(other.controllerName_),
      loadTried_(other.loadTried_),
      loadErrors_(other.loadErrors_),
      values_(other.values_),
      current_(other.current_),
      previous_(other.previous_),
      fadeElapsed_(other.fadeElapsed_),
      fadeDuration_(other.fadeDuration_),
      frozenFrom_(other.frozenFrom_) {}

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("root", root);
}

void Animator::OnCreate() {
    EnsureController();
}

std::string Animator::Where() const {
    return owner_ ? "'" + owner_->Path() + "'" : std::string("an object not in a scene");
}

const AnimatorController* Animator::EnsureController() {
    // A failed load counts as tried too, so a bad file is read and logged once rather than every
    // frame. Another attempt needs a different path in `controller`.
    if (loadTried_ && loadedPath_ == controller) return controller_.get();
    loadTried_ = true;
    loadedPath_ = controller;
    loadErrors_.clear();
    std::shared_ptr<const AnimatorController> loaded;
    if (!controller.empty()) {
        loaded = AnimatorController::Load(AnimationFiles::Root(), controller, loadErrors_);
        if (!loaded) {
            Log::Error("Animator on " + Where() + ": cannot load its controller \"" + controller +
                       "\"; it will not animate");
            for (const std::string& e : loadErrors_) Log::Error(e);
        }
    }
    // After a failure or with an empty path this stores null, so the previous controller stops
    // playing.
    controller_ = std::move(loaded);
    controllerName_ = "\"" + controller + "\"";
    Reset();
    return controller_.get();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // Marking the present path as loaded stops EnsureController from replacing c with the file.
    // Changing `controller` afterwards still loads the new file over it.
    loadTried_ = true;
    loadedPath_ = controller;
    loadErrors_.clear();
    controller_ = std::move(c);
    controllerName_ = "(set in code)";
    Reset();
}

const AnimatorController* Animator::Controller() const {
    return const_cast<Animator*>(this)->EnsureController();
}

void Animator::Reset() {
    values_.clear();
    reported_.clear();
    current_ = previous_ = Playback{};
    fadeElapsed_ = fadeDuration_ = 0;
    frozenFrom_.clear();
    bound_ = false;  // bones_ is kept so a rebind keeps their rest poses
    missingReported_ = false;
    if (!controller_) return;
    // One slot per parameter in controller order, so an index from FindParameter is also an index
    // into values_. Triggers start at 0.
    for (const auto& p : controller_->Parameters())
        values_.push_back(p.kind == Kind::Bool && p.defaultValue);
    current_.state = controller_->DefaultState();
}

void Animator::Report(std::string_view name, const std::string& text) const {
    // The key is the name alone, so a name gets one message of whatever sort until Reset clears
    // the set.
    if (reported_.count(name)) return;
    reported_.emplace(name);
    Log::Info(text);
}

// Returns the index into values_, or -1 after reporting a missing controller, an unknown name or
// the wrong kind. Callers must test for -1 before indexing.
int Animator::Parameter(std::string_view name, Kind kind) {
    const AnimatorController* c = EnsureController();
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0) {
        std::string where = "Animator on " + Where() + ": ";
        if (!c)
            Report(name, where + "no controller, so the parameter \"" + std::string(name) +
                             "\" is ignored");
        else
            Report(name, where + "its controller " + controllerName_ + " has no parameter \"" +
                             std::string(name) + "\"; ignored");
        return -1;
    }
    if (c->Parameters()[i].kind != kind) {
        const char* is = c->Parameters()[i].kind == Kind::Bool ? "a bool" : "a trigger";
        Report(name, "Animator on " + Where() + ": the parameter \"" + std::string(name) +
                         "\" is " + is + "; the call is ignored");
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, Kind::Bool); i >= 0) values_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto* self = const_cast<Animator*>(this);
    const AnimatorController* c = self->EnsureController();
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0) {
        // Called just for its message. A known trigger never gets here, which is why GetBool can
        // read one without a complaint about its kind.
        self->Parameter(name, Kind::Bool);  // reports the unknown name once
        return false;
    }
    return values_[i] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, Kind::Trigger); i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, Kind::Trigger); i >= 0) values_[i] = 0;
}

std::string_view Animator::CurrentState() const {
    const AnimatorController* c = Controller();
    if (!c || current_.state < 0) return {};
    // The view points into the controller's own string, so it must not be kept past a change of
    // controller.
    return c->States()[current_.state].name;
}

double Animator::NormalizedTime() const {
    const AnimatorController* c = Controller();
    if (!c || current_.state < 0) return 0;
    // For example, 0.5 seconds into a clip of 2 seconds gives 0.25.
    return current_.time / c->States()[current_.state].clip->Length();
}

SceneObject* Animator::SkeletonTop() const {
    // Stale and unset differ: an unset root falls back to the owner, but a destroyed one must not,
    // or the animator would start moving the owner's own hierarchy.
    if (root.IsStale()) return nullptr;  // the skeleton was destroyed: nothing to animate
    return root ? root.Get() : owner_;
}

void Animator::Bind() {
    // Set even when there is no skeleton, so OnFrame does not search again until SkeletonTop gives
    // another object.
    bound_ = true;
    SceneObject* top = SkeletonTop();
    boundRoot_ = top;
    std::vector<Bone> old = std::move(bones_);
    bones_.clear();
    if (!top) return;
    std::vector<std::string> missing;
    for (const std::string& name : controller_->Bones()) {
        SceneObject* found = nullptr;
        std::vector<SceneObject*> stack{top};
        while (!stack.empty() && !found) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->Name() == name) {
                found = o;
                break;
            }
            // Children go on the stack in reverse: for A then B, B is pushed first and A is popped
            // first, which keeps the search depth-first in child order.
            const auto& kids = o->GetTransform().Children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
        if (!found) missing.push_back(name);
        // A bone found before keeps the rest pose recorded then, not the pose last written.
        Quat rest = found ? found->GetTransform().LocalRotation() : Quat{};
        for (const Bone& b : old)
            if (found && b.object.Get() == found) rest = b.rest;
        // A missing bone still takes a slot, with an empty reference, so that later bones keep the
        // index the controller gives them.
        bones_.push_back({Ref<SceneObject>(found), rest});
    }
    if (!missing.empty() && !missingReported_) {
        missingReported_ = true;
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        Log::Info("Animator on " + Where() + ": no bone named " + list + " under '" + top->Path() +
                  "'; not animated");
    }
}

void Animator::Advance(Playback& p, double dt) const {
    if (p.state < 0) return;
    const AnimatorController::State& s = controller_->States()[p.state];
    p.time = s.clip->ClipTime(p.time + dt * s.speed);
}

// Transitions are tried in controller order and the first that holds ends the search, so order in
// the file is priority.
void Animator::EvaluateTransitions() {
    for (const AnimatorController::Transition& t : controller_->Transitions()) {
        if (t.from != AnimatorController::kAnyState && t.from != current_.state) continue;
        // The tolerance absorbs the rounding of summed frame times, so an exit time of 1 fires
        // on the frame the clip reaches its end.
        if (t.exitTime && NormalizedTime() + 1e-9 < *t.exitTime) continue;
        bool holds = true;
        for (const AnimatorController::Condition& c : t.conditions) {
            bool isTrigger = controller_->Parameters()[c.parameter].kind == Kind::Trigger;
            bool v = values_[c.parameter] != 0;
            // A trigger condition holds while the trigger is set and ignores equals. A bool must
            // match it: value false with equals false holds.
            if (isTrigger ? !v : v != c.equals) {
                holds = false;
                break;
            }
        }
        if (!holds) continue;
        // Triggers are used up only after all conditions hold, so a transition that is half met
        // leaves them set for another one.
        for (const AnimatorController::Condition& c : t.conditions)
            if (controller_->Parameters()[c.parameter].kind == Kind::Trigger)
                values_[c.parameter] = 0;
        // An any-state transition into the state already playing uses up its triggers and ends the
        // search, but does not restart the state.
        if (t.from == AnimatorController::kAnyState && t.to == current_.state) return;
        Start(t);
        return;
    }
}

void Animator::Start(const AnimatorController::Transition& t) {
    if (t.crossFade > 0) {
        if (InTransition()) {
            // Interrupting a fade: fade on from the pose shown right now.
            std::vector<Quat> pose;
            // The pose must be sampled before the fade fields and current_ change, since
            // BlendedBone reads them. It may also read the old frozenFrom_, hence the separate
            // vector.
            for (std::size_t b = 0; b < bones_.size(); ++b) pose.push_back(BlendedBone(b));
            frozenFrom_ = std::move(pose);
            // A state of -1 makes BlendedBone take frozenFrom_ as the starting pose.
            previous_ = Playback{};
        } else {
            previous_ = current_;
            frozenFrom_.clear();
        }
        fadeElapsed_ = 0;
        fadeDuration_ = t.crossFade;
    } else {
        previous_ = Playback{};
        frozenFrom_.clear();
        fadeElapsed_ = fadeDuration_ = 0;
    }
    current_ = Playback{t.to, 0};
}

Quat Animator::SampleBone(const Playback& p, std::size_t bone) const {
    int track = controller_->TrackOf(p.state, bone);
    if (track < 0) return bones_[bone].rest;
    const AnimationClip& clip = *controller_->States()[p.state].clip;
    return clip.Sample(track, p.time);
}

Quat Animator::BlendedBone(std::size_t bone) const {
    Quat to = SampleBone(current_, bone);
    if (!InTransition()) return to;
    // The rest pose covers a fade that was interrupted while no bones were bound, which leaves
    // frozenFrom_ empty.
    Quat from = previous_.state >= 0        ? SampleBone(previous_, bone)
                : bone < frozenFrom_.size() ? frozenFrom_[bone]
                                            : bones_[bone].rest;
    // With 0.1 of 0.4 seconds elapsed the weight is 0.25, still mostly the old pose. InTransition
    // has ruled out a zero duration.
    return Quat::Slerp(from, to, static_cast<float>(fadeElapsed_ / fadeDuration_));
}

void Animator::OnFrame() {
    if (!EnsureController() || current_.state < 0) return;
    if (!bound_ || SkeletonTop() != boundRoot_) Bind();

    const double dt = GetScene().GetClock().DeltaTime();
    // Time moves before transitions are tested, so a state entered this frame is shown at clip
    // time 0 and a new fade at weight 0.
    Advance(current_, dt);
    if (InTransition()) {
        Advance(previous_, dt);
        fadeElapsed_ += dt;
        // The tolerance ends a fade on the expected frame: ten steps of 0.1 add up to slightly
        // less than 1.
        if (fadeElapsed_ >= fadeDuration_ - 1e-9) {
            fadeElapsed_ = fadeDuration_ = 0;
            previous_ = Playback{};
            frozenFrom_.clear();
        }
    }
    EvaluateTransitions();

    // Bones that were missing or have since been destroyed give null here and are skipped.
    for (std::size_t b = 0; b < bones_.size(); ++b)
        if (SceneObject* o = bones_[b].object.Get())
            o->GetTransform().SetLocalRotation(BlendedBone(b));
}

}  // namespace rb
