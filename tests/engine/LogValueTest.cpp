#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogValueTest, ValuesFromFilesBecomeOneShortPrintableLine)
{
    struct Case
    {
        std::string value;
        std::size_t maxBytes;
        std::string logged;
    } cases[] = {
        {"map12", 80, "map12"},
        {"", 80, ""},
        {"a\nb\tc\x7f", 80, "a\\x0ab\\x09c\\x7f"},
        {"Привет", 80, "Привет"},
        {"\xff\xfe ok \xd0", 80, "\\xff\\xfe ok \\xd0"}, // not UTF-8, and a character cut short
        {"\xe0\x80\x80", 80, "\\xe0\\x80\\x80"},         // no overlong forms taken as characters
        {std::string(20, 'a'), 20, std::string(20, 'a')},
        {std::string(21, 'a'), 20, std::string(20, 'a') + "... (21 bytes)"},
        {std::string(20'000'000, 'f'), 8, "ffffffff... (20000000 bytes)"},
        {"ab" + std::string("Ж") + "cd", 3, "abЖ... (6 bytes)"}, // a character is never split
    };
    for (const Case& c : cases) EXPECT_EQ(engine::logValue(c.value, c.maxBytes), c.logged) << c.logged;
}

} // namespace
