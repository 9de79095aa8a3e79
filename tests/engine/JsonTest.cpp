/*
 * Checks the engine's JSON parsing against a plain nlohmann parse. Accepted text has to give the
 * same value, while nesting beyond 64 levels and malformed text give no value and an error that
 * tells the two apart.
 */
#include "engine/files/Json.h"

#include <gtest/gtest.h>

namespace {

// Wraps inner in the given number of levels: two levels of "[" and "]" give [[1]]. The opening
// text may be longer than a bracket, which is how objects with a key are nested.
std::string nested(const char* open, const char* close, int levels, const std::string& inner = "1")
{
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

TEST(ParseJsonTest, DepthIsBoundedAndOtherFaultsAreNotJson)
{
    // Arrays and objects share one count: 63 arrays around {"k":[]} make 63 + 1 + 1 = 65 levels.
    // The cases point into this string, so it has to outlive them.
    const std::string deep = "nested deeper than 64 levels";
    struct Case
    {
        std::string text;
        const char* error; // null: parsed
    } cases[] = {
        {nested("[", "]", 64), nullptr},
        {nested("[", "]", 65), deep.c_str()},
        {nested("{\"a\":", "}", 64), nullptr},
        {nested("{\"a\":", "}", 65), deep.c_str()},
        {nested("[", "]", 63, "{\"k\":[]}"), deep.c_str()},
        // Brackets inside texts do not count as nesting.
        {"[\"" + std::string(200, '[') + "\"]", nullptr},
        {"[1, 2", "not JSON"},
        {"{} trailing", "not JSON"},
        {"", "not JSON"},
        {nested("[", "]", 65).substr(0, 100), deep.c_str()}, // too deep before it is cut short
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = engine::parseJson(c.text, &error);
        if (!c.error) {
            ASSERT_TRUE(parsed) << c.text.substr(0, 80) << ": " << error;
            EXPECT_EQ(parsed->dump(), nlohmann::json::parse(c.text).dump());
        } else {
            EXPECT_FALSE(parsed) << c.text.substr(0, 80);
            EXPECT_EQ(error, c.error) << c.text.substr(0, 80);
        }
    }
}

TEST(ParseJsonTest, KeepsTheValueAsAPlainParseReadsIt)
{
    const std::string text = R"({"b":[1,2.5,-3,true,null,"x\u00e9"],"a":{"k":{}},"n":18446744073709551615})";
    const auto parsed = engine::parseJson(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, nlohmann::json::parse(text));
    // nlohmann compares numbers across its number types, so equality alone would not show the
    // type. The number is 2^64 - 1, which no signed 64-bit integer can hold.
    EXPECT_TRUE((*parsed)["n"].is_number_unsigned());
}

} // namespace
