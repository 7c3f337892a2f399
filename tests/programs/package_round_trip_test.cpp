// Every edition takes back the package it made: on the real program of each of the five editions
// a transcription gets records in every part it chose, is exported as one package ("Eksport",
// "Default Eksport"), imported from that package under a new number ("Import", "Ja", and "Nej" to
// replacing the transcription of its number) and exported again. The two packages are equal
// member by member but for the number and the export time, and so is every stored value of the
// two transcriptions. The register editions also carry the documentation's remarks (a line break,
// quotes and a semicolon in them) and a part chosen but not reached by the package's records.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <filesystem>
#include <map>
#include <memory>

#include "dialogs/d231.h"
#include "driver/driven_program.h"
#include "interchange/import_line.h"
#include "interchange/package_input.h"
#include "support/stored_posts.h"
#include "support/temp_folder.h"
#include "transcriber_steps.h"

namespace vurn::test {
namespace {

using driver::DrivenProgram;

// The register editions' pages: the three parts of a church register.
constexpr int kBaptisms = 2, kMarriages = 3, kBurials = 4;
// The register documentation's fields typed here.
constexpr int kRegisterSourceRemarks = 14, kRegisterTranscriberRemarks = 15;

struct EditionRoad {
    const char* program;
    bool census;
    const char* number;  // typed as it stands; the program keeps it so
    const char* period;  // a register's period, inside the edition's years
    const char* year;    // the year of the register's dates
};

const EditionRoad kEditions[] = {
    {"VURN_cenA", true, "K1845", "", ""},
    {"VURN_cenB", true, "K1845", "", ""},
    {"VURN_reg", false, "RG1", "1814-1835", "1820"},
    {"VURN_regA", false, "RA1", "1850-1891", "1860"},
    {"VURN_regB", false, "RB1", "1892-1900", "1895"},
};

std::string nameOf(const ::testing::TestParamInfo<EditionRoad>& info) { return info.param.program; }
void PrintTo(const EditionRoad& road, std::ostream* out) { *out << road.program; }

// The members of a zip file, by name, as the program wrote them.
std::map<std::string, std::string> members(const std::filesystem::path& zip) {
    std::map<std::string, std::string> found;
    ZipPackage package;
    EXPECT_TRUE(package.open(programPath(zip)).ok()) << zip;
    for (const ZipEntry& entry : package.entries()) {
        MemberBuffer member;
        EXPECT_TRUE(package.load(entry.name, member).ok()) << entry.name;
        found[entry.name] = member.bytes;
    }
    return found;
}

// A text with the transcription's number (in any case) and every export time replaced by marks,
// so that two exports of one transcription under two numbers compare equal.
std::string withoutNumberAndTime(std::string text, const std::string& number) {
    const QRegularExpression numberPattern(QRegularExpression::escape(QString::fromStdString(number)) + "(?![0-9A-Za-z])",
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression stampPattern(
        "\\d{8} \\d\\d:\\d\\d|\\d{1,2} (jan|feb|mar|apr|maj|jun|jul|aug|sep|okt|nov|dec) \\d{4} \\d\\d:\\d\\d");
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    out.replace(numberPattern, "<nr>").replace(stampPattern, "<tid>");
    const QByteArray bytes = out.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A member's name with the number it begins with replaced by a mark: "K1845a45-.csv" -> "<nr>45-.csv".
std::string withoutNumber(const std::string& name, const std::string& number) {
    EXPECT_EQ(QString::fromStdString(name.substr(0, number.size())).toUpper(), QString::fromStdString(number).toUpper()) << name;
    return "<nr>" + name.substr(number.size());
}

// The documentation member's columns by label, as the import splits them. The columns an import
// writes about itself ("Importkilde", "Importbemærkning") are left out: they describe the import.
std::map<std::string, std::string> documentationColumns(const std::string& member, const std::string& number) {
    const std::string text = withoutNumberAndTime(member, number);
    const std::size_t end = text.find("\r\n");
    const std::string labelLine = text.substr(0, end);
    const std::string valueLine = text.substr(end + 2, text.find("\r\n", end + 2) - end - 2);
    ImportSeparator separator;
    separator.settled = true;
    ImportLineFields labels;
    labels.split(labelLine, kMaxFields, separator, LineEscapes::Decoded);
    ImportLineFields values;
    values.split(valueLine, kMaxFields, separator, LineEscapes::Decoded);
    std::map<std::string, std::string> columns;
    for (int k = 1; k <= labels.count(); ++k) {
        const std::string label(labels.field(k));
        if (label == "Importkilde" || label == "Importbem\xE6rkning") continue;
        columns[std::to_string(k) + " " + label] = std::string(values.field(k));
    }
    return columns;
}

class PackageRoundTrip : public ::testing::TestWithParam<EditionRoad> {
protected:
    QString programPath() const {
        return QString::fromStdString((std::filesystem::path(VURN_PROGRAM).parent_path() / GetParam().program).string());
    }

    void SetUp() override {
        program_ = std::make_unique<DrivenProgram>(driver::DrivenProgramSetup{
            .program = programPath(),
            .arguments = {}, .folder = QString::fromStdString(folder_.path().string()),
            .configHome = QString::fromStdString(settings_.path().string()), .offscreenSize = {1600, 1200}});
        ASSERT_TRUE(program_->start()) << program_->lastError().toStdString();
        steps_ = std::make_unique<TranscriberSteps>(*program_);
        ASSERT_TRUE(steps().waitForStartPage()) << why();
    }
    DrivenProgram& program() { return *program_; }
    TranscriberSteps& steps() { return *steps_; }
    std::string why() { return steps_->why().toStdString(); }
    std::string number() const { return GetParam().number; }
    QString date(const QString& dayAndMonth) const { return dayAndMonth + " " + GetParam().year; }

    // A census: a household of 1845 and its two persons.
    void typeCensus() {
        const SourceDocumentation source{number().c_str(), "CEN-1845-Personer", "Ribe", "FT-1845 Ribe 12", "AMB", ""};
        ASSERT_TRUE(steps().firstTranscriptionOpened(source, kHouseholds)) << why();
        ASSERT_TRUE(steps().typeRecord(kHouseholds, {{4, "1845"}, {5, "Ribe"}, {6, "1"}, {7, "1"}})) << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
        ASSERT_TRUE(steps().followLink("Personer", kPersons)) << why();
        ASSERT_TRUE(steps().typeRecord(kPersons, {{6, "Lauritz Nielsen"}, {7, "M"}, {8, "45"}, {9, "G"}, {10, "Husbonde"}})) << why();
        ASSERT_TRUE(steps().typeRecord(kPersons, {{6, "Gertrud Hansdatter"}, {7, "K"}, {8, "40"}, {9, "G"}, {10, "Hustru"}})) << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
    }

    // A church register: every part chosen with "Vælg alle", the remarks typed on the
    // documentation page, a record in each part.
    void typeRegister() {
        ASSERT_TRUE(steps().createUser("amb", "Anna Marie Berg Holm")) << why();
        const RegisterDocumentation source{GetParam().number, "Ribe", GetParam().period, "KB Ribe 3", "AMB"};
        ASSERT_TRUE(steps().openDocumentationPage() &&
                    steps().fillRegisterDocumentation(editionDefinition(programPath()), source))
            << why();
        // The remarks follow the data folder, whose picker Tab would open: a click goes past it.
        ASSERT_TRUE(program().click(fieldControl(kDocGroup, kRegisterSourceRemarks))) << program().lastError().toStdString();
        // Shift+Enter breaks the line (Enter alone saves the page).
        ASSERT_TRUE(steps().typeFields(kDocGroup, {{kRegisterSourceRemarks, "Kilde; \"god\", 'ok'"}}) &&
                    steps().pressKey("Shift+Return") && program().type("side 3 mangler"))
            << why();
        ASSERT_TRUE(steps().typeFields(kDocGroup, {{kRegisterTranscriberRemarks, "Indtastet fra mikrofilm"}})) << why();
        ASSERT_TRUE(steps().saveDocumentation()) << why();
        ASSERT_TRUE(steps().openEntryForm()) << why();
        ASSERT_TRUE(steps().selectTab(kBaptisms, QStringLiteral("F\u00f8dsel og D\u00e5b"))) << why();
        ASSERT_TRUE(steps().typeRecord(kBaptisms, {{2, date("3 okt")}, {3, "Maren Pedersdatter"}, {4, "K"},
                                                   {5, "Peder Hansen og Kirsten Olsdatter"}}))
            << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
        ASSERT_TRUE(steps().selectTab(kMarriages, QStringLiteral("Vielser"))) << why();
        ASSERT_TRUE(steps().typeRecord(kMarriages, {{2, date("1 maj")}, {3, date("20 jun")}, {4, "B"}, {5, "Hans Jensen"},
                                                    {6, "Ane Nielsdatter"}}))
            << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
        ASSERT_TRUE(steps().selectTab(kBurials, QStringLiteral("D\u00f8d og Begravelser"))) << why();
        ASSERT_TRUE(steps().typeRecord(kBurials, {{2, date("12 dec")}, {3, "Jens Madsen"}, {4, "70"}})) << why();
        ASSERT_TRUE(steps().leaveNewRecord()) << why();
    }

    TempFolder folder_;
    TempFolder settings_;
    std::unique_ptr<DrivenProgram> program_;
    std::unique_ptr<TranscriberSteps> steps_;
};

TEST_P(PackageRoundTrip, ExportImportUnderANewNumberAndExportAgainGiveTheSamePackageAndValues) {
    const EditionRoad& road = GetParam();
    if (road.census) {
        ASSERT_NO_FATAL_FAILURE(typeCensus());
    } else {
        ASSERT_NO_FATAL_FAILURE(typeRegister());
    }
    ASSERT_TRUE(steps().backToStartPage()) << why();
    ASSERT_TRUE(steps().exportPackage()) << why();
    const std::filesystem::path first = folder_ / (number() + ".zip");
    ASSERT_TRUE(std::filesystem::exists(first)) << first;

    QStringList told;
    ASSERT_TRUE(steps().importPackage(QString::fromStdString(first.string()), told, true)) << why();
    const std::string imported = number() + "a";
    const QString own = QString::fromStdString(number());
    EXPECT_EQ(told, (QStringList{"Indtastningen " + own + QStringLiteral(" findes allerede i databasen\nM\u00e5 den overskrives?"),
                                 own + " importeres som " + QString::fromStdString(imported),
                                 QStringLiteral("Import gennemf\u00f8rt")}));
    ASSERT_TRUE(steps().pressKey("Escape") && steps().waitForStartPage()) << why();
    ASSERT_TRUE(steps().exportPackage()) << why();
    const std::filesystem::path second = folder_ / (imported + ".zip");
    ASSERT_TRUE(std::filesystem::exists(second)) << second;
    ASSERT_TRUE(steps().exitProgram()) << why();

    // The packages, member by member.
    const std::map<std::string, std::string> before = members(first);
    const std::map<std::string, std::string> after = members(second);
    std::vector<std::string> namesBefore;
    std::vector<std::string> namesAfter;
    for (const auto& [name, bytes] : before) namesBefore.push_back(withoutNumber(name, number()));
    for (const auto& [name, bytes] : after) namesAfter.push_back(withoutNumber(name, imported));
    ASSERT_EQ(namesAfter, namesBefore);
    ASSERT_EQ(before.size(), road.census ? 3u : 4u);  // the documentation and a data file per part
    auto afterMember = after.begin();
    for (const auto& [name, bytes] : before) {
        if (name.find("dok.csv") != std::string::npos) {
            EXPECT_EQ(documentationColumns(afterMember->second, imported), documentationColumns(bytes, number())) << name;
        } else {
            EXPECT_EQ(withoutNumberAndTime(afterMember->second, imported), withoutNumberAndTime(bytes, number())) << name;
        }
        ++afterMember;
    }

    // The two transcriptions, value by value; a person's copies of its household's year and
    // place are the program's own and do not travel.
    const std::filesystem::path original = folder_ / (number() + ".vdb");
    const std::filesystem::path copy = folder_ / (imported + ".vdb");
    for (int part = 1; part <= kBurials; ++part) {
        const std::vector<StoredPost> postsBefore = storedPosts(original, part);
        const std::vector<StoredPost> postsAfter = storedPosts(copy, part);
        ASSERT_EQ(postsAfter.size(), postsBefore.size()) << "part " << part;
        if (part > 1 && (!road.census || part > kCensus1801)) {
            EXPECT_FALSE(postsBefore.empty()) << "part " << part;
        }
        for (std::size_t k = 0; k < postsBefore.size(); ++k) {
            std::vector<std::string> valuesBefore = postsBefore[k].values;
            std::vector<std::string> valuesAfter = postsAfter[k].values;
            if (road.census && part == kPersons) {
                valuesBefore.erase(valuesBefore.begin(), valuesBefore.begin() + 2);
                valuesAfter.erase(valuesAfter.begin(), valuesAfter.begin() + 2);
            }
            for (std::string& value : valuesBefore) value = withoutNumberAndTime(value, number());
            for (std::string& value : valuesAfter) value = withoutNumberAndTime(value, imported);
            EXPECT_EQ(valuesAfter, valuesBefore) << "part " << part << " post " << k;
            EXPECT_EQ(postsAfter[k].nrX, postsBefore[k].nrX) << "part " << part << " post " << k;
            EXPECT_EQ(postsAfter[k].lkX == 0, postsBefore[k].lkX == 0) << "part " << part << " post " << k;
        }
    }
    if (!road.census) {
        // The remarks and the parts came back in group 1, as the documentation page holds them.
        const std::vector<StoredPost> main = storedPosts(copy, 1);
        ASSERT_EQ(main.size(), 1u);
        const std::vector<std::string>& values = main[0].values;
        EXPECT_NE(std::find(values.begin(), values.end(), "D\xE5" "b Vielser Begravelser"), values.end());
        EXPECT_NE(std::find(values.begin(), values.end(), "Kilde; \"god\", 'ok'\r\nside 3 mangler"), values.end())
            << ::testing::PrintToString(values);
        EXPECT_NE(std::find(values.begin(), values.end(), "Indtastet fra mikrofilm"), values.end());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdition, PackageRoundTrip, ::testing::ValuesIn(kEditions), nameOf);

}  // namespace
}  // namespace vurn::test
