// A card that fits what it holds: its bottom follows the lowest shown item, and it is fitted
// again when what it holds changes, not every frame.
#include <gtest/gtest.h>

#include "platform/ui/Text.hpp"
#include "platform/ui/TextBackdrop.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
namespace {

struct FittedCard {
    test::UiScene ui;
    SceneObject& card = ui.Element("Card", nullptr, {0.5f, 0}, {0, 40}, {300, 400});
    SceneObject& caption = ui.Element("Caption", nullptr, {0.5f, 0}, {0, 100}, {280, 60});
    SceneObject& item = ui.Element("Item", nullptr, {0.5f, 0}, {0, 200}, {100, 100});
    SceneObject& more = ui.Element("More", nullptr, {0.5f, 0}, {0, 330}, {100, 60});
    Text& text = caption.AddComponent<Text>();
    RectLayout& layout = *card.GetComponent<RectLayout>();

    FittedCard() {
        layout.pivot = {0.5f, 0};
        TextBackdrop& fit = card.AddComponent<TextBackdrop>();
        fit.caption = Ref<Text>(&text);
        fit.fitBelow = {Ref<SceneObject>(&caption), Ref<SceneObject>(&item),
                        Ref<SceneObject>(&more)};
        fit.margin = 20;
        more.SetActive(false);
        text.SetText("Victory");
    }
    float Bottom() { return layout.ScreenRect().Bottom(); }
};

TEST(TextBackdrop, TheCardFollowsWhatItHoldsWhenThatChanges) {
    FittedCard c;
    c.ui.Frame();
    EXPECT_NEAR(c.Bottom(), 250 + 20, 0.01f) << "the item's bottom and the margin";

    // Nothing it holds changes: the card is not fitted again (a height set meanwhile stays).
    c.layout.size.y = 123;
    for (int i = 0; i < 5; ++i) c.ui.Frame();
    EXPECT_EQ(c.layout.size.y, 123);

    struct Change {
        const char* what;
        void (*make)(FittedCard&);
        float bottom;
    };
    for (const Change& change :
         {Change{"a lower item is shown", [](FittedCard& f) { f.more.SetActive(true); }, 360 + 20},
          Change{"the caption's text", [](FittedCard& f) { f.text.SetText("Failed"); }, 360 + 20},
          Change{"the item moves",
                 [](FittedCard& f) { f.more.GetComponent<RectLayout>()->offset.y = 400; },
                 430 + 20},
          Change{"the lower item is hidden", [](FittedCard& f) { f.more.SetActive(false); },
                 250 + 20}}) {
        SCOPED_TRACE(change.what);
        c.layout.size.y = 123;
        change.make(c);
        c.ui.Frame();
        EXPECT_NEAR(c.Bottom(), change.bottom, 0.01f);
    }

    // A screen of another size is fitted again too (the canvas scales with the screen).
    c.layout.size.y = 123;
    c.ui.input().SetScreenSize(780, 1688);
    c.ui.Frame();
    EXPECT_NEAR(c.Bottom(), 2 * (250 + 20), 0.5f);

    // Hidden with its caption emptied, then shown again: fitted as it comes back.
    c.text.SetText("");
    c.ui.Frame();
    c.layout.size.y = 123;
    c.text.SetText("Victory");
    c.ui.Frame();
    EXPECT_NEAR(c.Bottom(), 2 * (250 + 20), 0.5f);
}

}  // namespace
}  // namespace rb
