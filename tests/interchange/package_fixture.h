#pragma once
// A small church-register transcription for the export tests: a definition read by the real
// definition reader, its documentation, one user profile and the records of one part, served by
// an ExportSource that can fail the read of a chosen record.
//
//   PackageFixture fixture;
//   fixture.failRecord = 2;                        // the second baptism cannot be read
//   ExportOutcome out = fixture.exportTo(folder / "K1234.zip", true);
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "interchange/export_run.h"

namespace vurn::test {

// The definition of the fixture (cp1252): group 1 "Hovedvinduet", group 2 "Dåb (efter 1814)"
// with part id "dab", the user group and the documentation group.
std::string registerDefinitionText();

class PackageFixture : public ExportSource, public ExportProgress {
public:
    PackageFixture();

    // The records of each group: field values by field number.
    std::map<int, std::vector<std::map<int, std::string>>> records;
    std::map<std::string, std::map<int, std::string>> profiles;  // user id -> user field values
    std::map<int, std::int32_t> crossLinks;  // record number of group 2 -> the linked record's number
    int failGroup = 2;   // the group whose record failRecord cannot be read
    int failRecord = 0;  // 0: every record reads
    FormDefinition form;
    ExportSettings settings;
    std::vector<std::string> logLines;

    ExportOutcome exportTo(const std::filesystem::path& target, bool zip);

    bool userProfile(const std::string& id, FieldValues& values) override;
    std::int32_t recordCount(int group) override;
    Status readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) override;

    void start(const std::string&, const std::string&) override {}
    void status(const std::string&) override {}
    void step(std::int32_t, std::int32_t) override {}
    void end() override {}
};

// The members of a zip file in archive order: name, bytes, and the month of the member's DOS
// date; and the archive comment.
struct ZipMember {
    std::string name;
    std::string bytes;
    int dosMonth = 0;
};
struct ZipContents {
    bool readable = false;
    std::vector<ZipMember> members;
    std::string comment;
};
ZipContents readZip(const std::filesystem::path& path);

}  // namespace vurn::test
