// The real VURNlens started as a process on a database file: the file is listed at once, a
// block is shown from the record number's arrow, the listing is printed (to a PDF file, as the
// test machine has no printer queue), and Esc ends the program.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPrinterInfo>

#include "driver/driven_program.h"
#include "store/store_fixture.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

namespace vurn::test {
namespace {

TEST(LensProgram, StartedOnAFileListsItShowsABlockAndEndsOnEscape) {
    TempFolder folder;
    TempFolder settings;
    StoreFileBuilder file(2);
    file.list(1, {4, 5}, {postText({"Hansen", "Jens"}), postText({"Ane"})});
    writeFile(folder / "12345678.vdb", file.bytes());

    driver::DrivenProgram lens({.program = VURNLENS_PROGRAM,
                                .arguments = {QString::fromStdString((folder / "12345678.vdb").string()), "ignored"},
                                .folder = QString::fromStdString(folder.path().string()),
                                .configHome = QString::fromStdString(settings.path().string())});
    ASSERT_TRUE(lens.start()) << lens.lastError().toStdString();
    ASSERT_TRUE(lens.waitForWindow("d301")) << lens.output().toStdString();
    ASSERT_TRUE(lens.waitFor([&] { return !lens.read("c1007")["items"].toArray().isEmpty(); }));
    const QJsonArray lines = lens.read("c1007")["items"].toArray();
    EXPECT_EQ(lines.first().toString(), "...... Header record ......");
    EXPECT_TRUE(lines.contains("     4       5      -2       0       1       0       0  Hansen|Jens"));

    ASSERT_TRUE(lens.click("c1016"));
    ASSERT_TRUE(lens.key("Up"));
    ASSERT_TRUE(lens.waitFor([&] { return lens.text("c1010") == "2"; }));  // block 1: nParts

    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        const std::filesystem::path pdf = folder / "listing.pdf";
        ASSERT_TRUE(lens.click("c9"));  // "Print": the PDF file question
        ASSERT_TRUE(lens.waitFor([&] { return lens.frontWindow() != "d301"; }));
        ASSERT_TRUE(lens.type(QString::fromStdString(pdf.string()) + "\n"));
        QJsonObject told;
        ASSERT_TRUE(lens.waitFor([&] { return !(told = lens.box()).isEmpty(); }));
        EXPECT_EQ(told["text"].toString().toStdString(), "Udskriften er gemt som PDF-fil i " + pdf.string());
        ASSERT_TRUE(lens.key("Return"));
        ASSERT_TRUE(lens.waitForWindow("d301"));
        const std::string printed = pdfText(pdf);
        EXPECT_NE(printed.find("VURN Database"), std::string::npos) << printed;
        EXPECT_NE(printed.find("side 1"), std::string::npos) << printed;
        EXPECT_NE(printed.find("Hansen|Jens"), std::string::npos) << printed;
    }

    ASSERT_TRUE(lens.key("Escape"));
    ASSERT_TRUE(lens.finished());
    EXPECT_FALSE(lens.crashed());
    EXPECT_EQ(lens.exitCode(), 0);
}

}  // namespace
}  // namespace vurn::test
