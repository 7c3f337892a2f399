#pragma once
// A database file as a transcription of `records` persons leaves it, for the tool's benches:
// four parts, the persons in part 2, one block each (place, household, name, age), part 1 with
// the documentation's one post, parts 3 and 4 empty. 0 records: the empty transcription (its
// listing has 23 lines; that of n persons n + 24).
#include <string>
#include <vector>

#include "store/store_fixture.h"

namespace vurn::bench {

inline constexpr int kRecordCounts[] = {0, 1000, 10000, 100000};

inline std::string transcriptionBytes(int records) {
    constexpr int kParts = 4;
    test::StoreFileBuilder file(kParts);
    const std::int32_t documentation = kParts + 2;
    file.list(1, {documentation}, {test::postText({"1801", "Ribe", "Transkriberet af k1801"})});
    std::vector<std::int32_t> persons;
    std::vector<std::string> texts;
    for (int k = 1; k <= records; ++k) {
        persons.push_back(documentation + k);
        texts.push_back(test::postText({"1801", "Ribe", std::to_string(k / 5 + 1), " ", "Person " + std::to_string(k), " ",
                                        std::to_string(k % 90)}));
    }
    file.list(2, persons, texts);
    return file.bytes();
}

}  // namespace vurn::bench
