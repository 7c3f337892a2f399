#include "entry/editing/new_record.h"

#include "core/number_text.h"
#include "core/text.h"
#include "store/block_io.h"
#include "store/field_packing.h"

namespace vurn {

NewFieldRule newFieldRule(std::string_view k) {
    if (startsWith(k, "Auto")) return NewFieldRule::Sequence;
    if (k.find("T\xE6l op") != std::string_view::npos) return NewFieldRule::CountUp;
    if (trimRight(k) == "Kilde\xE5r" || k.find("Huskes") != std::string_view::npos) return NewFieldRule::Keep;
    if (startsWith(k, "X-ref")) return NewFieldRule::ParentReference;
    if (startsWith(k, "X-nr")) return NewFieldRule::LinkNumber;
    if (startsWith(k, "X+ref")) return NewFieldRule::NoChildren;
    if (startsWith(k, "X+nr")) return NewFieldRule::ZeroChildren;
    if (startsWith(k, "Kopi:")) return NewFieldRule::Copy;
    return NewFieldRule::Empty;
}

bool isRememberedField(std::string_view keyword) { return keyword.find("Huskes") != std::string_view::npos; }

std::optional<std::string> countedUp(std::string_view previousText) {
    if (isBlank(previousText)) return std::nullopt;
    const std::optional<std::int32_t> n = readInteger(previousText);
    if (!n) return std::nullopt;
    return decimal(static_cast<long long>(*n) + 1);
}

std::optional<CopyRule> copyRule(std::string_view keyword) {
    const std::string rest = fixedWidth(keyword, 50).substr(5);
    const std::optional<std::int32_t> n = readInteger(rest.substr(0, 4));
    if (!n || *n < 1 || *n > 60) return std::nullopt;
    return CopyRule{*n, rest.substr(4, 6)};
}

std::optional<ImageStep> nextImagePosition(std::string_view reference) {
    const std::string_view text = trimRight(reference.substr(0, 300));
    const std::size_t open = text.rfind('[');
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    const std::size_t close = text.rfind(']');
    if (close == std::string_view::npos || close < open) return std::nullopt;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<std::int32_t> x = readInteger(inside.substr(0, comma));
    const std::optional<std::int32_t> y = readInteger(inside.substr(comma + 1));
    if (!x || !y || isBlank(inside.substr(0, comma)) || isBlank(inside.substr(comma + 1))) return std::nullopt;
    ImageStep step;
    step.x = *x;
    step.y = *y + 50;
    step.positionText = "[" + decimal(step.x) + "," + decimal(step.y) + "]";
    step.fieldText = std::string(trimRight(text.substr(0, open))) + " " + step.positionText;
    return step;
}

std::int32_t postBeforeNewRecord(StoreState& store, const FormDefinition& form, int group, RecordMode mode) {
    const GroupCursor& cursor = store.cursors.at(group);
    const BlockStore blocks = databaseBlocks(store.database);
    const int part = partOfGroup(form, group);
    if (part < 1 || part > blocks.nParts()) return 0;
    const bool atTheEnd =
        mode == RecordMode::append || mode == RecordMode::firstChild || !blocks.isPostBlock(cursor.currentPost);
    RecordBlock block;
    if (atTheEnd) return blocks.read(part + 1, block).ok() ? block.lkLast() : 0;
    return blocks.readPost(cursor.currentPost, block).ok() ? block.prev() : 0;
}

bool copiedValue(StoreState& store, const FormDefinition& form, int sourceGroup, std::int32_t sourcePost, int field,
                 std::string& value, std::int32_t& status) {
    const BlockStore blocks = databaseBlocks(store.database);
    if (sourceGroup < 1 || !blocks.isPostBlock(sourcePost)) {
        value = "---";
        return true;
    }
    const Status read = blocks.readPost(sourcePost, store.blockB);
    status = read.ioStatus();
    if (!read.ok()) return false;
    unpackFields(store.blockB.textView(), form, sourceGroup, store.database.formatLevel,
                 store.blockB.seq(), store.values.second, store.values.secondCount);
    value = store.values.second.at(field);
    return true;
}

}  // namespace vurn
