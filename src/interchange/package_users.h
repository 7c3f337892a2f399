#pragma once
// The people an exchange package names (its transcriber and proof-reader): each a block of
// columns of the documentation file, one per field of the user group but the id, the name
// first. A block's id is the one of a stored profile with the same data, else made from the
// name's initials, with "1" to "99" behind them until it is free.
//
//   PackageUsers users(form, host);
//   users.open(10);                                   // documentation field "Indtaster"
//   users.take("Indtasters navn", "Anne Berg");       // -> {10, "AB"} when the block is full
#include <optional>
#include <string>
#include <vector>

#include "core/form_definition.h"
#include "interchange/package_import.h"

namespace vurn {

// A block whose columns are all read: the documentation field it settles and the id chosen.
struct ClosedUserBlock {
    int documentationField = 0;
    std::string id;
};

class PackageUsers {
public:
    PackageUsers(const FormDefinition& form, PackageImportHost& host) : form_(form), host_(host) {}

    // A block is taking columns.
    bool isOpen() const { return open_ != nullptr; }
    // Another block may open (a package names two people at most).
    bool canOpen() const { return users_.size() < kMaxUserBlocks; }
    // The block of documentation field f ("UserID" or "CorrID") takes the columns that follow.
    void open(int f);
    // One column into the open block; the block closed and its id chosen once it is full.
    std::optional<ClosedUserBlock> take(const std::string& label, const std::string& value);
    // The open block closed with the columns it has.
    ClosedUserBlock close();
    // The profiles the project base does not hold yet.
    std::vector<ImportedProfile> newProfiles() const;

private:
    static constexpr std::size_t kMaxUserBlocks = 2;
    struct UserBlock {
        int documentationField = 0;    // the documentation field the block settles
        std::vector<int> columns;      // the user fields its columns fill, in column order
        std::size_t filled = 0;        // columns taken so far
        FieldValues values;            // the profile as the package gives it
        std::string name;
        std::string id;
        bool newProfile = false;
    };
    bool profileIsTheBlocks(const FieldValues& profile, const UserBlock& block) const;
    std::string knownProfileOf(const UserBlock& block);

    const FormDefinition& form_;
    PackageImportHost& host_;
    std::vector<UserBlock> users_;
    UserBlock* open_ = nullptr;  // the block taking columns (none: the walk matches fields)
    int idField_ = 0;            // the user field of the id
};

}  // namespace vurn
