/*
 * Feeds controller JSON to AnimatorController::Parse and checks what a good text yields, which
 * messages a bad one gives, and that cut-off text is refused with an error. A temporary folder
 * supplies the clip files that the texts name by relative path. String builders wrap states and
 * transitions into a complete controller, so a case spells out little more than the part under
 * test. Parse reports failure in two ways, a null result and entries in the error list, and the
 * tests look at both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/AnimationRig.hpp"

namespace rb {
using test::HoldClip;

namespace {

/// A temporary asset folder with one good clip and one broken clip file.
class AssetFolder {
  public:
    // The object's own address is part of the folder name, so two folders alive at once in one
    // process do not collide.
    AssetFolder() {
        root_ = std::filesystem::temp_directory_path() /
                ("rb_anim_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // Must come before the writes: an ofstream creates a file but not the directory it lies
        // in.
        std::filesystem::create_directories(root_ / "clips");
        Write("clips/hold.clip.json", HoldClip(10));
        // The text is 23 characters long and stops where a value has to follow, so the error is
        // expected at column 24.
        Write("clips/broken.clip.json", "{\"length\": 1, \"bones\": ");
        // Carries two faults in its second key: time 0.2 is not later than 0.5, and the euler has
        // two numbers instead of three. Both must be reported from one read.
        Write("clips/late.clip.json",
              R"({"length": 1, "bones": {"B": [{"time": 0.5, "euler": [0, 0, 0]},
                                             {"time": 0.2, "euler": [1, 2]}]}})");
    }
    ~AssetFolder() {
        // The error_code overload reports a failed removal instead of throwing, which matters in a
        // destructor, where an escaping exception would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Parse opens the file.
        std::ofstream(root_ / rel) << text;
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

/// A controller text with the given states and transitions and a "go" bool and "hit" trigger.
std::string With(const std::string& states, const std::string& transitions,
                 const std::string& defaultState = "\"a\"") {
    // The arguments are pasted in as raw JSON, so a default state has to bring its own quotes, as
    // in "\"z\"".
    return R"({"parameters": [{"name": "go", "kind": "bool"}, {"name": "hit", "kind": "trigger"}],
               "states": )" +
           states + R"(, "defaultState": )" + defaultState + R"(, "transitions": )" + transitions +
           "}";
}

// The clip of "a" loops and that of "b" does not. The exit-time cases rely on this: leaving "a" by
// exit time is an error in itself, while leaving "b" fails just for its value of 1.5.
const std::string kTwoStates = R"([{"name": "a", "clip": )" + HoldClip(0) +
                               R"(}, {"name": "b", "clip": )" + HoldClip(0, false) + "}]";

}  // namespace

TEST(AnimatorController, ReadsClipFilesAndInlineClips) {
    AssetFolder assets;
    std::vector<std::string> errors;
    auto c = AnimatorController::Parse(
        With(R"([{"name": "a", "clip": "clips/hold.clip.json", "speed": 0.5},
                 {"name": "b", "clip": "clips/hold.clip.json"},
                 {"name": "c", "comment": "inline", "clip": )" +
                 HoldClip(20, false) + "}]",
             R"([{"from": "c", "to": "a", "exitTime": 0.5, "crossFade": 0.1},
                 {"from": "any", "to": "b", "conditions": [{"parameter": "hit"}]}])"),
        "x.controller.json", assets.Root(), errors);
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(c->States().size(), 3u);
    EXPECT_EQ(c->States()[0].clip, c->States()[1].clip) << "a clip file used twice is read once";
    EXPECT_DOUBLE_EQ(c->States()[0].speed, 0.5);
    // The clips of the three states move the same bone, and the controller lists it once.
    EXPECT_EQ(c->Bones(), std::vector<std::string>{"B"});
    ASSERT_EQ(c->Transitions().size(), 2u);
    EXPECT_EQ(c->Transitions()[0].exitTime, 0.5);
    EXPECT_EQ(c->Transitions()[1].from, AnimatorController::kAnyState);
}

// The complete list is compared, so wording, order and number of messages all count. A clip that
// cannot be loaded gives its own messages under the clip's path, followed by one that names the
// state using it.
TEST(AnimatorController, BadFilesGiveOneClearMessagePerProblem) {
    AssetFolder assets;
    struct Case {
        std::string text;
        std::vector<std::string> errors;
    };
    // Stops right after the "conditions" key, so a case appends the condition array and the
    // closing "}]".
    const std::string transitionTo = R"([{"from": "any", "to": "b", "conditions": )";
    const Case cases[] = {
        {"{\"states\":\n [", {"x.json: not valid JSON (line 2, column 3)"}},
        {"[]",
         {"x.json: expected an object with \"parameters\", \"states\", \"defaultState\" and "
          "\"transitions\""}},
        {R"({"defaultState": "a"})",
         {"x.json: states: expected an array", "x.json: defaultState: no state named \"a\""}},
        {With(R"([{"name": "a", "clip": )" + HoldClip(0) + R"(}, {"name": "a", "clip": )" +
                  HoldClip(0) + "}]",
              "[]"),
         {"x.json: states[1].name: a state \"a\" already exists"}},
        {With(kTwoStates, "[]", "\"z\""), {"x.json: defaultState: no state named \"z\""}},
        {With(kTwoStates, R"([{"from": "a", "to": "nowhere"}, {"from": "c", "to": "a"}])"),
         {"x.json: transitions[0].to: no state named \"nowhere\"",
          "x.json: transitions[1].from: no state named \"c\" (or \"any\")"}},
        {With(kTwoStates, transitionTo + R"([{"parameter": "isRun", "equals": true}]}])"),
         {"x.json: transitions[0].conditions[0].parameter: no parameter named \"isRun\""}},
        {With(kTwoStates, transitionTo + R"([{"parameter": "go"}]}])"),
         {"x.json: transitions[0].conditions[0].equals: a bool condition needs true or false"}},
        {With(kTwoStates, transitionTo + R"([{"parameter": "hit", "equals": true}]}])"),
         {"x.json: transitions[0].conditions[0].equals: a trigger condition takes no "
          "\"equals\": it holds while the trigger is set"}},
        {With(kTwoStates, R"([{"from": "a", "to": "b", "exitTime": 1}])"),
         {"x.json: transitions[0].exitTime: an exit time needs a \"from\" state whose clip does "
          "not loop"}},
        {With(kTwoStates, R"([{"from": "b", "to": "a", "exitTime": 1.5, "crossfade": 0.1}])"),
         {"x.json: transitions[0]: unknown key \"crossfade\"",
          "x.json: transitions[0].exitTime: expected a fraction of the clip, 0 to 1"}},
        {With(kTwoStates, R"([{"from": "a", "to": "a"}])"),
         {"x.json: transitions[0]: a state that goes to itself with no condition or exit time "
          "would restart every frame"}},
        {With(R"([{"name": "a", "speed": -1, "clip": {"length": 0, "bones": {}}}])", "[]"),
         {"x.json: states[0].clip.length: expected a number of seconds above 0",
          "x.json: states[0].speed: expected a number of 0 or more"}},
        {With(R"([{"name": "a", "clip": "clips/late.clip.json"}])", "[]"),
         {"clips/late.clip.json: bones.B[1].time: must be later than the key before it",
          "clips/late.clip.json: bones.B[1].euler: expected [x, y, z] in degrees",
          "x.json: states[0].clip: the clip \"clips/late.clip.json\" could not be loaded"}},
        {With(
             R"([{"name": "a", "clip": {"length": 1, "bones": {"B": [{"time": 2, "euler": [0, 0, 0]}]}}}])",
             "[]"),
         {"x.json: states[0].clip.bones.B[0].time: must lie within 0 and the clip's length"}},
        {With(R"([{"name": "a", "clip": "clips/broken.clip.json"}])", "[]"),
         {"clips/broken.clip.json: not valid JSON (line 1, column 24)",
          "x.json: states[0].clip: the clip \"clips/broken.clip.json\" could not be loaded"}},
        {With(R"([{"name": "a", "clip": "clips/none.clip.json"}])", "[]"),
         {"clips/none.clip.json: no such file in the asset folder",
          "x.json: states[0].clip: the clip \"clips/none.clip.json\" could not be loaded"}},
        {With(R"([{"name": "a", "clip": "../outside.clip.json"}])", "[]"),
         {"../outside.clip.json: the asset path may not contain \"..\"",
          "x.json: states[0].clip: the clip \"../outside.clip.json\" could not be loaded"}},
        {With(R"([{"name": "a", "clip": "/etc/hostname"}])", "[]"),
         {"/etc/hostname: the asset path must be relative to the asset folder",
          "x.json: states[0].clip: the clip \"/etc/hostname\" could not be loaded"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // "x.json" is no file here; it is the name that messages about the controller text begin
        // with. Clip paths are looked up under the asset folder.
        auto controller = AnimatorController::Parse(c.text, "x.json", assets.Root(), errors);
        // One problem is enough to refuse the whole controller, even where the rest of the text is
        // good.
        EXPECT_FALSE(controller) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

TEST(AnimatorController, ArbitraryBytesNeverCrashTheReader) {
    // Every prefix of a valid controller is read without a crash, and only the whole is valid.
    std::string full = With(kTwoStates, R"([{"from": "any", "to": "b", "crossFade": 0.1,
                                              "conditions": [{"parameter": "go", "equals": true}]}])");
    // Starts with the empty text and stops one short of the full size, so the longest prefix lacks
    // just the closing brace.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::vector<std::string> errors;
        // The root does not exist, which does no harm because both clips are inline and no file is
        // needed.
        EXPECT_FALSE(
            AnimatorController::Parse(full.substr(0, n), "x.json", "/nonexistent", errors));
        // A null result alone is not enough: the caller must also be told why.
        EXPECT_FALSE(errors.empty());
    }
    // A fresh list, and the same root as in the loop, so the missing last character is what
    // separates failure from success.
    std::vector<std::string> errors;
    EXPECT_TRUE(AnimatorController::Parse(full, "x.json", "/nonexistent", errors));
}

}  // namespace rb
