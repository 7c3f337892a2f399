// The text model: cp1252 bytes, case conversion, fixed-width text and number reading.
#include <gtest/gtest.h>

#include "core/case_conversion.h"
#include "core/cp1252.h"
#include "core/number_text.h"
#include "core/text.h"

namespace vurn {
namespace {

// Bytes to which cp1252 assigns no character, such as 0x81, must round-trip too, so each of the
// 256 needs a code point of its own.
TEST(Cp1252, EveryByteRoundTripsThroughUnicode) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp1252ToUnicode(static_cast<unsigned char>(b));
        const auto back = unicodeToCp1252(cp);
        // Must stop the test here: the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
}

TEST(Cp1252, HighRangeIsNotLatin1) {
    EXPECT_EQ(cp1252ToUnicode(0x80), U'\u20AC');  // euro sign
    EXPECT_EQ(cp1252ToUnicode(0x96), U'\u2013');  // en dash
    EXPECT_EQ(cp1252ToUnicode(0xE6), U'\u00E6');  // æ
    EXPECT_FALSE(isCp1252Representable(U'\u0100'));
    // The output counts characters, not bytes: three two-byte letters, the three-byte euro sign as
    // 0x80, and one question mark for the whole three-byte CJK sign.
    EXPECT_EQ(utf8ToCp1252("\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC \xE4\xB8\xAD"), "\xE6\xF8\xE5 \x80 ?");
    EXPECT_EQ(cp1252ToUtf8("\xC6\xD8\xC5\x80"), "\xC3\x86\xC3\x98\xC3\x85\xE2\x82\xAC");
    EXPECT_EQ(utf8ToCp1252("ab\xC3"), "ab?");  // a cut sequence at the end is not read past
}

// The edges of well-formed UTF-8: the first byte after each lead byte decides whether a form
// is overlong, a surrogate or past U+10FFFF.
TEST(Cp1252, OnlyWellFormedUtf8Decodes) {
    // Rows stand on both sides of a limit: E0 9F BF would spell U+07FF, which fits in two bytes,
    // ED A0 80 is the surrogate U+D800, and F4 90 80 80 would be U+110000.
    const struct {
        const char* bytes;
        bool wellFormed;
    } cases[] = {
        {"\xC2\x80", true},           {"\xC1\xBF", false},          {"\xC0\xAF", false},
        {"\xE0\xA0\x80", true},       {"\xE0\x9F\xBF", false},      {"\xE0\x80\xBB", false},
        {"\xED\x9F\xBF", true},       {"\xED\xA0\x80", false},      {"\xED\xBF\xBF", false},
        {"\xEE\x80\x80", true},       {"\xF0\x90\x80\x80", true},   {"\xF0\x8F\xBF\xBF", false},
        {"\xF4\x8F\xBF\xBF", true},   {"\xF4\x90\x80\x80", false},  {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},          {"\x80", false},              {"\xFF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWellFormedUtf8(c.bytes), c.wellFormed) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(readUtf8Character("\xF0\x9F\x98\x80", 0).codePoint, U'\U0001F600');
    // Decoded leniently, these overlong forms would yield a semicolon and a slash. Instead each
    // rejected byte becomes its own question mark, three and then two, and only the real semicolon
    // survives.
    EXPECT_EQ(utf8ToCp1252("\xE0\x80\xBB;\xC0\xAF"), "???;??");
    EXPECT_EQ(utf8ToCp1252("\xE2\x82" "A"), "?A");  // one replacement for the cut sequence, then the letter
}

TEST(CaseConversion, ChangesExactlyTheListedRanges) {
    for (int b = 0; b < 256; ++b) {
        std::string up(1, static_cast<char>(b));
        std::string down = up;
        // Both routines change their argument in place, hence the two copies of the byte.
        CAPS(up);
        LOWCASE(down);
        // The ranges are taken whole, so the division sign 0xF7 pairs with the multiplication sign
        // 0xD7. 0xDF and 0xFF lie outside them and stay, as do the accented letters in 0x80 to
        // 0x9F.
        const bool lowerLetter = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE);
        const bool upperLetter = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE);
        // Without the cast, a signed char would turn 0xC6 into -58 and the comparison would fail.
        EXPECT_EQ(static_cast<unsigned char>(up[0]), lowerLetter ? b - 32 : b) << b;
        EXPECT_EQ(static_cast<unsigned char>(down[0]), upperLetter ? b + 32 : b) << b;
        if (lowerLetter) {
            const std::string letter(1, static_cast<char>(b));
            EXPECT_EQ(lowcase(caps(letter)), letter);
        }
    }
}

TEST(CaseConversion, DanishLettersAndTheSignsThatStay) {
    EXPECT_EQ(caps("\xE6\xF8\xE5\xE1\xF7\xDF\xFF 1-2."), "\xC6\xD8\xC5\xC1\xD7\xDF\xFF 1-2.");
    EXPECT_EQ(lowcase("\xC6\xD8\xC5\xD7\xDF RIBE"), "\xE6\xF8\xE5\xF7\xDF ribe");
}

TEST(FixedWidthText, CutsPadsAndTrims) {
    EXPECT_EQ(fixedWidth("Hansen", 8), "Hansen  ");
    EXPECT_EQ(fixedWidth("Andersdatter", 8), "Andersda");
    EXPECT_EQ(trimRight("Ribe   "), "Ribe");
    EXPECT_EQ(trim("  Ribe  "), "Ribe");
    EXPECT_TRUE(isBlank("    "));
    // Padding at the end does not count in a comparison, but a leading blank does.
    EXPECT_TRUE(sameText("Ribe", "Ribe    "));
    EXPECT_FALSE(sameText(" Ribe", "Ribe"));
}

TEST(FixedWidthText, PlacesLeaveOutABlankPlaceWithItsComma) {
    EXPECT_EQ(placesText("Ribe  ", "Ribe herred ", "Ribe amt"), "Ribe, Ribe herred, Ribe amt");
    EXPECT_EQ(placesText("Ribe", "   ", "Ribe amt"), "Ribe, Ribe amt");
    EXPECT_EQ(placesText("", "Gørding", ""), "Gørding");
    EXPECT_EQ(placesText("", "", ""), "");
}

// An empty optional means the text is no integer; blank text is a valid 0, so callers can tell the
// two apart.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(NumberText, ReadsIntegersLikeTheStoredFiles) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. One
    // step past either digit limit must give no value, not a wrapped one.
    const IntegerCase cases[] = {
        {"42", 42},           {"  42 ", 42},       {"", 0},
        {"     ", 0},         {"-7", -7},          {"+3", 3},
        {"0007", 7},          {"4 2", std::nullopt}, {"12a", std::nullopt},
        {"-", std::nullopt},  {"1.5", std::nullopt}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, ListStopsAtTheFirstItemThatIsNoNumber) {
    // The 7 is lost although it is a number: reading ends at the x and keeps only what came
    // before.
    EXPECT_EQ(readIntegerList(" 5 x 7"), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(readIntegerList("3,4 , 9"), (std::vector<std::int32_t>{3, 4, 9}));
    EXPECT_EQ(readIntegerList(""), std::vector<std::int32_t>{});
    // This flag tells a list cut short from a complete one; an empty text counts as complete.
    EXPECT_FALSE(readIntegerItems(" 5 x 7").allNumbers);
    EXPECT_TRUE(readIntegerItems("3,4 , 9").allNumbers);
    EXPECT_TRUE(readIntegerItems("").allNumbers);
}

}  // namespace
}  // namespace vurn
