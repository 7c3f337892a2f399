#pragma once
// A database file of 100,000 posts in one part, each with a continuation block, as the tool
// meets a large transcription.
#include <string>

#include "store/store_fixture.h"

namespace vurn::bench {

inline constexpr int kPosts = 100000;

inline std::string largeFileBytes() {
    test::StoreFileBuilder file(2);
    std::vector<std::int32_t> posts;
    std::vector<std::string> texts;
    for (int k = 0; k < kPosts; ++k) {
        posts.push_back(4 + 2 * k);
        texts.push_back(test::postText({"Hansen " + std::to_string(k), "Jens", "12", "Husbonde"}));
    }
    file.list(1, posts, texts);
    for (int k = 0; k < kPosts; ++k) {
        file.block(posts[static_cast<std::size_t>(k)]).lkData() = 5 + 2 * k;
        file.continuation(5 + 2 * k, posts[static_cast<std::size_t>(k)], 0, std::string("rest") + '\0' + '\0');
    }
    return file.bytes();
}

}  // namespace vurn::bench
