/*
 * Turns a row of field values into one NUL-separated text and back. The number of leading "Auto"
 * and "X" fields decides where packing starts and which values unpacking fills in itself, so both
 * directions must be given the same group and format level. The last three functions apply this to
 * the store's current or second values.
 */
#include "store/field_packing.h"

#include "core/text.h"

namespace vurn {

bool isAutoKeyword(std::string_view keyword) { return startsWith(keyword, "Auto"); }

bool isCrossKeyword(std::string_view keyword) { return startsWith(keyword, "X"); }

int leadingComputedFields(const FormDefinition& form, int group) {
    if (group < 1 || group > kMaxGroups) return 0;
    int c = 0;
    for (int f = 1; f <= 3; ++f) {
        const std::string& keyword = form.field(group, f).keyword;
        if (isAutoKeyword(keyword) || isCrossKeyword(keyword)) ++c;
    }
    return c;
}

int firstStoredField(const FormDefinition& form, int group, int formatLevel) {
    // With "Auto" and "X" as the keywords of fields 1 and 2, and neither in field 3, level 2
    // starts at field 3, level 1 at field 1.
    return formatLevel >= 2 ? leadingComputedFields(form, group) + 1 : 1;
}

std::int32_t packFields(const FieldValues& values, int firstField, int lastField, std::string& text) {
    const std::size_t size = text.size();
    text.assign(size, ' ');
    std::int64_t length = 0;
    // Counts on past the end of text without writing there: "AB" and "C" packed into 4 characters
    // leave A, B, NUL, C and return 6.
    auto put = [&](char c) {
        if (length < static_cast<std::int64_t>(size)) text[static_cast<std::size_t>(length)] = c;
        ++length;
    };
    for (int f = firstField < 1 ? 1 : firstField; f <= lastField && f <= kMaxFields; ++f) {
        std::string_view value = trimRight(values.at(f));
        if (value.size() > static_cast<std::size_t>(kValueSize)) value = value.substr(0, kValueSize);
        // An empty value after another would otherwise put two NULs in a row, the mark that ends
        // the whole text.
        if (value.empty()) value = " ";
        for (char c : value) put(c == kNul ? ' ' : c);
        put(kNul);
    }
    put(kNul);
    return static_cast<std::int32_t>(length);
}

void unpackFields(std::string_view text, const FormDefinition& form, int group, int formatLevel,
                  std::int32_t postSeq, FieldValues& values, std::int32_t& count) {
    values.fill(std::string());
    int k = 1;
    if (formatLevel >= 2 && group >= 1 && group <= kMaxGroups) {
        for (int i = 1; i <= 3; ++i) {
            const std::string& keyword = form.field(group, i).keyword;
            if (isAutoKeyword(keyword)) {
                values.at(i) = fixedWidth(decimal(postSeq), 8);
                ++k;
            } else if (isCrossKeyword(keyword)) {
                values.at(i) = keyword;
                ++k;
            }
        }
    }
    // Stored values follow the computed ones: with two of these, the first value read goes to
    // field 3. The loop's bound shrinks by the same number, so count cannot pass kMaxFields.
    count = k - 1;
    std::size_t position = 0;
    for (int repetition = 0; repetition < kMaxFields + 1 - k; ++repetition) {
        const std::size_t nul = text.find(kNul, position);
        if (nul == std::string_view::npos) break;
        ++count;
        values.at(count) = std::string(text.substr(position, std::min<std::size_t>(nul - position, kValueSize)));
        position = nul + 1;
    }
}

// The result is a view into text, valid only while the caller's text stays unchanged.
std::string_view storedValue(std::string_view text, int firstStored, int field) {
    if (field < firstStored || field > kMaxFields) return {};
    std::size_t position = 0;
    // Needs no end test: k starts at or below field, so it either reaches field or the NULs run
    // out.
    for (int k = firstStored;; ++k) {
        const std::size_t nul = text.find(kNul, position);
        if (nul == std::string_view::npos) return {};
        if (k == field) return text.substr(position, std::min<std::size_t>(nul - position, kValueSize));
        position = nul + 1;
    }
}

void packCurrentFields(StoreState& store, int group, std::string& text, std::int32_t& packedLength, bool keepAll) {
    const FormDefinition& form = store.host->form();
    const int first = keepAll ? 1 : firstStoredField(form, group, store.database.formatLevel);
    // The caller must size text beforehand, since packFields keeps its length.
    packedLength = packFields(store.values.current, first, store.values.currentCount, text);
}

void unpackCurrentFields(StoreState& store, int group, const std::string& text) {
    // Block A must already hold the post this text belongs to, or an "Auto" field gets another
    // post's number.
    unpackFields(text, store.host->form(), group, store.database.formatLevel, store.blockA.seq(), store.values.current,
                 store.values.currentCount);
}

void unpackSecondFields(StoreState& store, int group, const std::string& text) {
    unpackFields(text, store.host->form(), group, store.database.formatLevel, store.blockB.seq(),
                 store.values.second, store.values.secondCount);
}

}  // namespace vurn
