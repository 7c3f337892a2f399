#pragma once
// What the interchange's child programs (foreign_import_process, package_extract_process) share:
// the store on a test host with message boxes printed as lines for the test that runs them, the
// result line, and a new database begun.
//
//   ChildProgram program(form, "/tmp/x/", "K2000");
//   program.finish(importSource(program.store, program.host, source));   // "RESULT 1"
#include <iostream>
#include <string>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "interchange/package_import.h"
#include "store/base_io.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace vurn::test {

// Every message box as a line "BOX <text>" on the standard output, flushed at once ("\r" in the
// text shown as " | "), answered with its default.
class PrintingPrompter : public Prompter {
public:
    BoxAnswer show(BoxKind, const std::string& text) override {
        std::string line = text;
        for (std::size_t at = line.find('\r'); at != std::string::npos; at = line.find('\r')) line.replace(at, 1, " | ");
        std::cout << "BOX " << line << std::endl;
        return BoxAnswer{};
    }
};

// The store of a child program on a TestHost whose data folder is `data` (ending in "/"),
// installed with the PrintingPrompter while the object lives.
class ChildProgram {
public:
    ChildProgram(const FormDefinition& form, const std::string& data, const std::string& transcription) {
        host.formDefinition = form;
        host.data = data;
        host.transcription = transcription;
        store.host = &host;
        install<StoreState>(&store);
        setPrompter(&prompter_);
    }
    ~ChildProgram() {
        setPrompter(nullptr);
        install<StoreState>(nullptr);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // The last line: "RESULT 1" when the run succeeded, else "RESULT 0".
    static void finish(bool done) { std::cout << "RESULT " << (done ? 1 : 0) << std::endl; }

    TestHost host;
    StoreState store;

private:
    PrintingPrompter prompter_;
};

// A new database `name` (without ".vdb") in the host's data folder, open with its group 1
// record holding `number`, as an import's host makes it.
inline NewTranscription createWithGroupOne(StoreState& store, const std::string& name, const std::string& number) {
    if (!openBase(store, unit::kDatabase, name, false, "N")) return NewTranscription::NotCreated;
    FieldValues groupOne;
    groupOne.at(1) = number;
    return appendToDatabaseBeingBuilt(store, 1, groupOne, 1) ? NewTranscription::Created
                                                             : NewTranscription::GroupOneNotWritten;
}

}  // namespace vurn::test
