/*
 * Checks that an image's fill amount stays within 0 and 1, whether it is set by SetFillAmount or
 * written through VisitFields. Each case runs the same value down both paths on a fresh image and
 * compares the result exactly. A last test raises the fill in small steps past the top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Image.hpp"

namespace rb {
namespace {

/// Sets one float field by name, as a scene loader would.
class SetFloat final : public FieldVisitor {
  public:
    SetFloat(const char* name, float value) : name_(name), value_(value) {}
    void Value(const char* n, float& v, const FieldRule&) override {
        // Compares the text, not the pointers. A name that matches no float field leaves the image
        // as it was.
        if (std::string(n) == name_) v = value_;
    }
    void Value(const char*, bool&, const FieldRule&) override {}
    void Value(const char*, int&, const FieldRule&) override {}
    void Value(const char*, std::string&, const FieldRule&) override {}
    void Value(const char*, Vec3&, const FieldRule&) override {}
    void Value(const char*, Color&, const FieldRule&) override {}
    void Value(const char*, Quat&, const FieldRule&) override {}
    void Value(const char*, ClickBinding&, const FieldRule&) override {}
    void Reference(const char*, RefBase&, const RefType&, const FieldRule&) override {}
    void List(const char*, ListField&, const FieldRule&) override {}

  private:
    std::string name_;
    float value_;
};

}  // namespace

TEST(Image, FillAmountIsKeptWithinZeroAndOne) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float set;
        float stored;
    };
    // Values inside the range must come back bit for bit, even the smallest positive float. NaN
    // needs its own care, since every ordering comparison with it is false; it is expected to
    // become 0.
    const Case cases[] = {
        {0.5f, 0.5f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.25f, 0.0f},
        {1.02f, 1.0f},  // the unlock meter's third target
        {0.34f + 0.34f, 0.68f},
        {std::nanf(""), 0.0f},
        {inf, 1.0f},
        {-inf, 0.0f},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
        {std::nextafter(1.0f, 2.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Image image;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.stored);
        Image loaded;
        SetFloat visitor("fillAmount", c.set);
        loaded.VisitFields(visitor);
        EXPECT_EQ(loaded.FillAmount(), c.stored) << "a value from the scene file is kept too";
    }
}

TEST(Image, FullBarIsExactlyOne) {
    // The meter raises its fill by frame times and shows its full mark when the image reads 1.
    Image image;
    float temp = 0.68f;
    // From 0.68 it takes about 17 steps of 0.02 to reach 1.02, so the limit of 40 only guards
    // against an endless loop. The last value set lies above 1, which is why an exact 1 can be
    // expected despite rounding.
    for (int i = 0; i < 40 && temp < 1.02f; ++i) {
        temp += 0.02f;
        image.SetFillAmount(temp);
    }
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

}  // namespace rb
