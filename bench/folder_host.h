#pragma once
// What the benches on real files share: a StoreHost over a form the bench builds, with one
// folder for the data and the start folder, and the writing of a database file block by block.
//
//   FolderHost host(folder, "K1234");          // transcription K1234
//   host.form_.group(2).fieldCount = 10; ...
//   std::ofstream out(path, std::ios::binary);
//   putBlock(out, header);                     // block 1, then block 2, ...
#include <fstream>
#include <string>
#include <vector>

#include "core/one_based_array.h"
#include "store/block_format.h"
#include "store/store_state.h"

namespace vurn {

class FolderHost : public StoreHost {
public:
    FolderHost(std::string folder, std::string number) : folder_(std::move(folder)), number_(std::move(number)) {
        groupIds.fill("PER");
    }
    const FormDefinition& form() const override { return form_; }
    std::string groupId(int g) const override { return groupIds.at(g); }
    std::string dataFolder() const override { return folder_; }
    std::string startFolder() const override { return folder_; }
    std::string projectBaseName() const override { return "CENA_Projekt"; }
    std::string transcriptionNumber() const override { return number_; }
    std::string sourceForm() const override { return ""; }
    std::string programVersion() const override { return "bench"; }

    FormDefinition form_;                              // built by the bench
    OneBasedArray<std::string, kMaxGroups> groupIds;  // each group's 3-letter id ("PER" unless set)

private:
    std::string folder_;
    std::string number_;
};

// A PostText: each value and a NUL, then one more NUL.
inline std::string packed(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) text += v + '\0';
    return text + '\0';
}

inline void putBlock(std::ofstream& out, const RecordBlock& block) {
    const BlockBytes bytes = encodeBlock(block);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vurn
