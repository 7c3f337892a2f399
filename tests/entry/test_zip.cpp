/*
 * Writes name and content pairs through minizip into a new deflated archive, in vector order.
 */
#include "test_zip.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>

namespace vurn::test {

void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile zip = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT returns from this function only; the caller runs on unless it checks
    // HasFatalFailure().
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : members) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Writes the central directory, without which readers find no members.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace vurn::test
