#pragma once
// Persons appended to part 2 of a CEN-1801 transcription that has none, block by block and
// without the program, for the window tests and benchmarks that need a large group: person k
// has the place "Ribe", household k/5+1, the name "Person k" and the age k%90. The first failing
// read or write of the file is the answer.
#include <string>

#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn::test {

constexpr int kPersonPart = 2;

inline Status appendPersons(const std::string& path, int count) {
    std::unique_ptr<BlockFile> file;
    Status s = posixFileSystem().open(path, OpenMode::ReadWrite, file);
    if (!s.ok()) return s;
    BlockBytes bytes;
    if (s = file->readBlock(1, bytes); !s.ok()) return s;
    RecordBlock header = decodeBlock(bytes);
    if (s = file->readBlock(kPersonPart + 1, bytes); !s.ok()) return s;
    RecordBlock head = decodeBlock(bytes);
    const std::int32_t first = header.last() + 1;
    const std::int32_t endMarker = -(kPersonPart + 1);
    for (int k = 1; k <= count; ++k) {
        RecordBlock post;
        const std::int32_t b = first + k - 1;
        post.next() = k == count ? endMarker : b + 1;
        post.prev() = k == 1 ? endMarker : b - 1;
        post.seq() = k;
        const std::string values[] = {"1801", "Ribe", std::to_string(k / 5 + 1), "", "Person " + std::to_string(k), "",
                                      std::to_string(k % 90)};
        std::string text;
        for (const std::string& value : values) text += (value.empty() ? std::string(" ") : value) + '\0';
        post.setText(text + '\0');
        if (s = file->writeBlock(b, encodeBlock(post)); !s.ok()) return s;
    }
    head.link() = first;
    head.lkLast() = first + count - 1;
    head.nSeq() = count;
    if (s = file->writeBlock(kPersonPart + 1, encodeBlock(head)); !s.ok()) return s;
    header.last() = first + count - 1;
    if (s = file->writeBlock(1, encodeBlock(header)); !s.ok()) return s;
    if (s = file->sync(); !s.ok()) return s;
    return file->close();
}

}  // namespace vurn::test
