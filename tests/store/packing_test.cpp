// Field packing: a row of values <-> a PostText, by format level and the leading computed fields.
#include <gtest/gtest.h>

#include "core/text.h"
#include "store/field_packing.h"
#include "store/store_fixture.h"

namespace vurn {
namespace {

using test::postText;

// Field numbers start at 1, so the list's element 0 goes to field 1: {"A", "B"} sets fields 1 and
// 2 and touches no other.
FieldValues valuesOf(const std::vector<std::string>& list) {
    FieldValues values;
    for (std::size_t i = 0; i < list.size(); ++i) values.at(static_cast<long long>(i + 1)) = list[i];
    return values;
}

// Packs into a buffer blanked to the full kPostTextSize, then trims the blanks left behind the
// text. The packed text ends in a NUL, which stops the trim, so blanks that belong to a value
// stay. The length handed back is the one packFields reports, not the size of the trimmed string.
std::string packed(const FieldValues& values, int first, int last, std::int32_t* length = nullptr) {
    std::string text(kPostTextSize, ' ');
    const std::int32_t n = packFields(values, first, last, text);
    if (length != nullptr) *length = n;
    return std::string(trimRight(text));
}

TEST(Packing, LevelOneRoundTrip) {
    const FormDefinition form = test::plainForm(1, 3);
    FieldValues values;
    std::int32_t count = 0;
    // The three blanks stand for the unused rest of a post's text. They follow the closing NUL and
    // have none of their own, so they add no value to the count.
    unpackFields(postText({"A", "B"}) + "   ", form, 1, 1, 5, values, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(values.at(1), "A");
    EXPECT_EQ(values.at(2), "B");
    EXPECT_TRUE(isBlank(values.at(3)));
    std::int32_t length = 0;
    EXPECT_EQ(packed(values, 1, 2, &length), postText({"A", "B"}));
    // Each value takes its bytes and a NUL, and one more NUL closes the text: 2 + 2 + 1 = 5.
    EXPECT_EQ(length, 5);
}

TEST(Packing, ValuesKeepLeadingBlanksLoseTrailingOnesAndEmptyIsOneBlank) {
    // The explicit 12 keeps the string from ending at its first NUL: 7 bytes for "  Ribe" and its
    // NUL, 2 for each blank value, 1 for the closing NUL.
    EXPECT_EQ(packed(valuesOf({"  Ribe  ", "", "   "}), 1, 3), std::string("  Ribe\0 \0 \0\0", 12));
}

TEST(Packing, ANulInsideAValueIsPackedAsABlank) {
    const FormDefinition form = test::plainForm(1, 3);
    FieldValues values;
    std::int32_t count = 0;
    // The NUL separates values, so one kept inside "a\0b" would split it in two and move "c" to
    // field 3.
    unpackFields(packed(valuesOf({std::string("a\0b", 3), "c"}), 1, 2), form, 1, 1, 1, values, count);
    EXPECT_EQ(values.at(1), "a b");
    EXPECT_EQ(values.at(2), "c");
}

TEST(Packing, EveryByteButNulSurvives) {
    std::string all;
    // Starts at 1 because 0 is the separator. The blank (32) lies in the middle and the last byte
    // is 255, so trimming trailing blanks takes nothing.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const FormDefinition form = test::plainForm(1, 2);
    FieldValues values;
    std::int32_t count = 0;
    unpackFields(packed(valuesOf({all, "x"}), 1, 2), form, 1, 1, 1, values, count);
    EXPECT_EQ(values.at(1), all);
    EXPECT_EQ(values.at(2), "x");
}

TEST(Packing, LeadingComputedFieldsAreLeftOutFromLevelTwo) {
    const FormDefinition form =
        test::makeForm({{"G", {{"Nr", "Auto", ""}, {"Ref", "X-ref", ""}, {"Navn", "", ""}, {"By", "", ""}}}});
    EXPECT_EQ(leadingComputedFields(form, 1), 2);
    const FieldValues values = valuesOf({"17", "X-ref", "Hansen", "Ribe"});
    // Two leading computed fields make field 3 the first one stored at level 2, while level 1
    // stores from field 1.
    EXPECT_EQ(packed(values, firstStoredField(form, 1, 2), 4), postText({"Hansen", "Ribe"}));
    EXPECT_EQ(packed(values, firstStoredField(form, 1, 1), 4), postText({"17", "X-ref", "Hansen", "Ribe"}));

    FieldValues back;
    std::int32_t count = 0;
    unpackFields(postText({"Hansen", "Ribe"}), form, 1, 3, 17, back, count);
    // The text holds no number here: the 17 passed in fills the Auto field, padded with blanks to
    // eight characters.
    EXPECT_EQ(back.at(1), "17      ");
    EXPECT_EQ(back.at(2), "X-ref");
    EXPECT_EQ(back.at(3), "Hansen");
    EXPECT_EQ(back.at(4), "Ribe");
    // Two computed fields, two stored ones and the blank from the closing NUL make 5.
    EXPECT_EQ(count, 5);  // the closing NUL yields one more, blank value
}

TEST(Packing, TheCountOfComputedFieldsDecidesNotTheirPositions) {
    const FormDefinition form = test::makeForm({{"G", {{"Navn", "", ""}, {"Nr", "Auto", ""}, {"By", "", ""}}}});
    // One computed field moves the start to field 2, although that field is the Auto one. "Hansen"
    // is left out and "7" is stored, so unpacking leaves field 1 blank.
    EXPECT_EQ(packed(valuesOf({"Hansen", "7", "Ribe"}), firstStoredField(form, 1, 2), 3), postText({"7", "Ribe"}));
    FieldValues back;
    std::int32_t count = 0;
    unpackFields(postText({"7", "Ribe"}), form, 1, 2, 7, back, count);
    EXPECT_TRUE(isBlank(back.at(1)));
    EXPECT_EQ(back.at(2), "7");
    EXPECT_EQ(back.at(3), "Ribe");
}

TEST(Packing, NoGroupMeansNoComputedFields) {
    const FormDefinition form = test::makeForm({{"G", {{"Nr", "Auto", ""}, {"Navn", "", ""}}}});
    EXPECT_EQ(leadingComputedFields(form, 0), 0);
    FieldValues back;
    std::int32_t count = 0;
    // With group 0 nothing is skipped even at level 3: the text fills from field 1, and the 9
    // passed in shows up nowhere.
    unpackFields(postText({"1", "Hansen"}), form, 0, 3, 9, back, count);
    EXPECT_EQ(back.at(1), "1");
    EXPECT_EQ(back.at(2), "Hansen");
}

TEST(Packing, SixtyFullFieldsAreCutAtFiveThousandAndOnlyWholeValuesComeBack) {
    FieldValues values;
    // Neighbouring fields get different letters, so a value that slipped into the next field would
    // show.
    for (int f = 1; f <= kMaxFields; ++f) values.at(f) = std::string(kValueSize, static_cast<char>('a' + f % 26));
    std::int32_t length = 0;
    const std::string text = packed(values, 1, kMaxFields, &length);
    // The length counts the whole row, before the cut to the buffer's size.
    EXPECT_EQ(length, kMaxFields * (kValueSize + 1) + 1);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kPostTextSize));
    const FormDefinition form = test::plainForm(1, kMaxFields);
    FieldValues back;
    std::int32_t count = 0;
    unpackFields(text, form, 1, 1, 1, back, count);
    // The third value is cut before its NUL, so it is neither counted nor kept.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(back.at(1), values.at(1));
    EXPECT_EQ(back.at(2), values.at(2));
    EXPECT_TRUE(isBlank(back.at(3)));
}

// One value taken out of a PostText is the value unpackFields gives that field, for every
// stored field of texts at both levels, with computed leading fields, cut values and a value
// that runs past the text without its NUL.
TEST(Packing, AStoredValueTakenAloneIsTheValueUnpackingGives) {
    const FormDefinition computed =
        test::makeForm({{"G", {{"Nr", "Auto", ""}, {"Ref", "X-ref", ""}, {"Navn", "", ""}, {"By", "", ""}}}});
    const FormDefinition plain = test::plainForm(1, kMaxFields);
    std::string full;
    // Five bytes over kValueSize, so both ways of reading must cut the value and still find the
    // next one behind its NUL.
    for (int f = 1; f <= 3; ++f) full += std::string(kValueSize + 5, static_cast<char>('a' + f)) + '\0';
    struct Case {
        const FormDefinition* form;
        int level;
        std::string text;
    };
    const Case cases[] = {{&plain, 1, postText({"A", "B", "", "D"})},
                          {&computed, 3, postText({"Hansen", "Ribe"})},
                          {&computed, 1, postText({"17", "X-ref", "Hansen", "Ribe"})},
                          {&plain, 1, full},
                          {&plain, 1, std::string("Hansen\0Rib", 10)},
                          {&plain, 1, ""}};
    for (const Case& c : cases) {
        FieldValues values;
        std::int32_t count = 0;
        unpackFields(c.text, *c.form, 1, c.level, 9, values, count);
        const int first = firstStoredField(*c.form, 1, c.level);
        // Starts at the first stored field, since computed ones are not in the text, and runs on
        // to kMaxFields so that fields beyond the text's end are compared too.
        for (int f = first; f <= kMaxFields; ++f) {
            EXPECT_EQ(storedValue(c.text, first, f), values.at(f)) << c.text.substr(0, 20) << " field " << f;
        }
    }
}

class PackingRoutines : public test::StoreTest {};

TEST_F(PackingRoutines, UpperRoutinesFollowTheirGroupAndTheOpenFile) {
    host.formDefinition = test::makeForm({{"G", {{"Nr", "Auto", ""}, {"Navn", "", ""}}}});
    store.database.formatLevel = 2;
    setValues(1, {"4", "Hansen"});
    std::string text(100, ' ');
    std::int32_t length = 0;
    packCurrentFields(store, 1, text, length, false);
    EXPECT_EQ(std::string(trimRight(text)), postText({"Hansen"}));
    // The last argument, true, packs the computed field as well, whatever the file's level. This
    // text is longer than the one before it (10 bytes against 8), so it covers it in the same
    // buffer.
    packCurrentFields(store, 1, text, length, true);
    EXPECT_EQ(std::string(trimRight(text)), postText({"4", "Hansen"}));

    // The current values take their Auto number from blockA and the second ones from blockB; 12
    // and 3 differ so that a mix-up would show.
    store.blockA.seq() = 12;
    unpackCurrentFields(store, 1, postText({"Jensen"}));
    EXPECT_EQ(store.values.current.at(1), "12      ");
    EXPECT_EQ(store.values.current.at(2), "Jensen");
    store.blockB.seq() = 3;
    unpackSecondFields(store, 1, postText({"Madsen"}));
    EXPECT_EQ(store.values.second.at(1), "3       ");
    EXPECT_EQ(store.values.second.at(2), "Madsen");
    EXPECT_EQ(store.values.secondCount, 3);
}

}  // namespace
}  // namespace vurn
