#include <gtest/gtest.h>

#include <string>

#include "platform/sceneio/JsonText.hpp"

namespace rb::sceneio {
namespace {

// Documents come out exactly as the JSON library's own parser builds them: every kind of
// value, nesting up to the limit, and a key that repeats only in different objects.
TEST(JsonTextTest, BuildsTheSameDocumentAsTheLibrary) {
    const std::string atLimit = "[[[[{\"a\": [1]}]]]]";  // six levels
    const char* texts[] = {
        "{}",
        "[]",
        "3",
        "\"top\"",
        "null",
        "{\"i\": -7, \"u\": 18446744073709551615, \"f\": 0.1, \"e\": 1e-3, \"big\": 1e308}",
        "{\"s\": \"tab\\tquote\\\" \\u00e9 \\ud83d\\ude00\", \"t\": true, \"n\": null}",
        "{\"a\": {\"a\": {\"a\": 1}}, \"b\": [{\"a\": 1}, {\"a\": 2}], \"c\": []}",
        "  [1, [2, [3, {}]], {\"k\": [\"\"]}]  ",
        atLimit.c_str(),
    };
    for (const char* text : texts) {
        std::string error;
        auto doc = JsonText::Parse(text, 6, error);
        ASSERT_TRUE(doc) << text << ": " << error;
        EXPECT_EQ(*doc, nlohmann::json::parse(text)) << text;
        EXPECT_EQ(doc->dump(), nlohmann::json::parse(text).dump()) << text;
        EXPECT_TRUE(error.empty()) << text;
    }
}

// Whatever stops the quick build, the message is the one of the checking parse.
TEST(JsonTextTest, RefusalsNameTheFaultAndPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[[[[[[[1]]]]]]]", "malformed JSON at line 1, column 7: nested deeper than 6 levels"},
        {"{\"a\": [{\"b\": 1, \"b\": 2}]}",
         "duplicate key 'b' in the object at /a/0 (a key may be given once)"},
        {"{\"a\": 1,\n \"a\": 1}",
         "duplicate key 'a' in the object at / (a key may be given once)"},
        {"{\"a\": 1} x", "malformed JSON at line 1, column 10:"},
        {"{\"a\": }", "malformed JSON at line 1, column 7:"},
        {"", "malformed JSON at line 1, column 1:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonText::Parse(c.text, 6, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    }
}

}  // namespace
}  // namespace rb::sceneio
