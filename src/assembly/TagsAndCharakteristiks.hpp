#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Text;

/// The sword and shield counters and the elements' values they add and subtract.
class TagsAndCharakteristiks : public ComponentOf<TagsAndCharakteristiks> {
  public:
    static constexpr const char* kTypeName = "TagsAndCharakteristiks";

    /// One element's characteristics: "name", "sword" and "shield", in insertion order.
    using Entry = std::vector<std::pair<std::string, std::string>>;

    /// The scene's one TagsAndCharakteristiks; set when created, cleared when destroyed.
    static inline TagsAndCharakteristiks* singletone = nullptr;

    /// The elements' entries, appended by `CharakteristicksAdd`.
    std::vector<Entry> parts;
    /// Shows `swordCount`.
    Ref<Text> swordText;
    /// Shows `shieldCount`.
    Ref<Text> shieldText;
    /// Current sword total.
    int swordCount = 0;
    /// Current shield total.
    int shieldCount = 0;

    /// Adds the values of every entry named `name`.
    void AddCharakteristics(const std::string& name);
    /// Subtracts the values of every entry named `name`.
    void MinusCharacterisitcs(const std::string& name);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Resets both counters to 0 and shows them.
    void OnEnable() override;

  private:
    /// Adds (sign 1) or subtracts (sign -1) every entry named `name`; shows the totals if any
    /// entry matched. Totals stay within the 32-bit range; a value that is not a whole number
    /// counts as 0.
    void Apply(const std::string& name, int sign);
    /// Writes both counters into their texts.
    void ShowCounts();
};

}  // namespace rb
