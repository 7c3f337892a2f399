/*
 * Gathers the labelled values of a package's users into blocks and gives each block a user id in
 * this project base. open() starts a block, take() puts in one value at a time, and the value that
 * fills the last column closes the block and returns its id. The host's stored profiles are
 * compared first, so a known user keeps the existing id; newProfiles() then lists the blocks that
 * got an id not in use.
 */
#include "interchange/package_users.h"

#include "core/case_conversion.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "interchange/package_field_names.h"
#include "interchange/package_import_rules.h"

namespace vurn {
namespace {

// The bare initials are tried first, then the initials with 1 to 99 behind them.
constexpr int kMaxIdSuffix = 99;
std::string nameOf(const FieldDefinition& field) { return exportName(field.columnName); }

}  // namespace

void PackageUsers::open(int f) {
    UserBlock block;
    block.documentationField = f;
    const GroupDefinition& user = form_.group(form_.userGroup);
    // The name column comes first, then the others in field order; the id has no column.
    int nameField = 0;
    for (int u = 1; u <= user.fieldCount; ++u) {
        const FieldDefinition& field = user.fields.at(u);
        if (keywordIs(field, "UserID") || nameOf(field) == "Bruger ID") {
            idField_ = u;
        } else if (nameOf(field) == "Navn" && nameField == 0) {
            // Only the first "Navn" field is moved to the front; a second one stays an ordinary
            // column in its place.
            nameField = u;
        } else {
            block.columns.push_back(u);
        }
    }
    if (nameField != 0) block.columns.insert(block.columns.begin(), nameField);
    users_.reserve(kMaxUserBlocks);
    users_.push_back(block);
    // Points into users_, so it is set after the push_back, which could move the blocks.
    open_ = &users_.back();
}

// A block must be open. Values are placed by arrival order: the third call fills the third entry
// of columns, whatever its label says. The label only decides whether the value is also kept as
// the name from which the id is made.
std::optional<ClosedUserBlock> PackageUsers::take(const std::string& label, const std::string& value) {
    UserBlock& block = *open_;
    if (block.filled < block.columns.size()) {
        if (label.find("navn") != std::string::npos) block.name = value.substr(0, 30);
        block.values.at(block.columns[block.filled]) = value.substr(0, 100);
        ++block.filled;
    }
    if (block.filled < block.columns.size()) return std::nullopt;
    return close();
}

bool PackageUsers::profileIsTheBlocks(const FieldValues& profile, const UserBlock& block) const {
    const GroupDefinition& user = form_.group(form_.userGroup);
    for (int u = 1; u <= user.fieldCount; ++u) {
        // The package brings no id, so the block's is still empty here and would never equal a
        // stored one.
        if (u == idField_) continue;
        const std::string stored(trim(profile.at(u)));
        const std::string given(trim(block.values.at(u)));
        // Telephone numbers may also differ in what NOSPACE removes, and only their first 20
        // characters count then.
        const bool same = stored == given || (sameText(trim(user.fields.at(u).label), "Telefonnummer") &&
                                              NOSPACE(stored).substr(0, 20) == NOSPACE(given).substr(0, 20));
        if (!same) return false;
    }
    return true;
}

// The id of a stored profile that holds the block's data, "" when none does. The package
// carries the user's data, not the id: a package exported from this project base brings its
// user back under the id the user has (MLA), not under a new one made from the name (ML).
std::string PackageUsers::knownProfileOf(const UserBlock& block) {
    FieldValues profile;
    for (const std::string& stored : host_.userIds()) {
        const std::string id(trim(stored));
        if (!id.empty() && host_.userProfile(id, profile) && profileIsTheBlocks(profile, block)) return id;
    }
    return "";
}

ClosedUserBlock PackageUsers::close() {
    UserBlock& block = *open_;
    open_ = nullptr;
    std::string initials = userInitials(block.name);
    CAPS(initials);
    // Without initials no id is sought: the block closes with an empty id and makes no new
    // profile.
    if (!initials.empty()) block.id = knownProfileOf(block);
    for (int suffix = 0; !initials.empty() && block.id.empty() && suffix <= kMaxIdSuffix; ++suffix) {
        const std::string candidate = initials + (suffix == 0 ? std::string() : decimal(suffix));
        // An id has at most 6 characters: with initials of five letters the suffixes 1 to 9 fit,
        // and 10 ends the search.
        if (candidate.size() > 6) break;
        FieldValues profile;
        if (!host_.userProfile(candidate, profile)) {
            block.id = candidate;
            block.newProfile = true;
            break;
        }
        if (profileIsTheBlocks(profile, block)) {
            block.id = candidate;
            break;
        }
        // The id belongs to a profile with other data, which is left as it is; the next suffix is
        // tried.
        TELL("Bruger " + candidate + " er m\xE5ske allerede kendt med lidt afvigende data");
    }
    if (!initials.empty() && block.id.empty()) host_.log("Import: der er ingen ledig bruger-id til " + block.name);
    // Put among the values too, so that a new profile carries its own id.
    if (idField_ != 0) block.values.at(idField_) = block.id;
    return {block.documentationField, block.id};
}

std::vector<ImportedProfile> PackageUsers::newProfiles() const {
    std::vector<ImportedProfile> profiles;
    for (const UserBlock& block : users_) {
        if (block.newProfile) profiles.push_back({block.id, block.values});
    }
    return profiles;
}

}  // namespace vurn
