// A writer of one database file through the record store, started as a process of its own so
// that two of them (or one of them and VURNlens) meet on the real file system as two copies of
// the program do.
//
//   store_writer <folder> <tag> <rounds> <per round> [hold | hold-then-save]
//
// Each round opens <folder>/12345678.vdb for update (a form of one part, group id G01, two fields),
// appends <per round> records {<tag>, <n>} and closes the file again, as a transcriber opens a
// transcription, saves records and goes back to the start page; a short pause follows. An open that is refused because
// another program holds the file is tried again until it succeeds. With "hold", the first round
// keeps the file open until a line arrives on the standard input; with "hold-then-save" it saves
// one more record after that line before it closes the file, as a transcriber back from a break.
//
// Lines on the standard output, each flushed at once:
//   OPEN                      the file is open for update
//   HOLDING                   (hold) the first round waits with the file open
//   SAVED <tag>-<n>           the save of record n was reported done
//   TOLD <message>            the first refusal of a round: what the user is told
//   BOX <text>                a message box the store showed (answered with its default)
//   REFUSED <count>           at the end: how many opens were refused in all
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/system_path.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/block_file.h"
#include "store/store_fixture.h"
#include "store/write_record.h"

namespace {

using namespace vurn;

// Every box the store shows is written out and answered with its default.
class PrintingPrompter : public Prompter {
public:
    BoxAnswer show(BoxKind, const std::string& text) override {
        std::cout << "BOX " << text << std::endl;
        return BoxAnswer{};
    }
};

constexpr auto kRetryPause = std::chrono::milliseconds(2);
constexpr auto kBetweenRounds = std::chrono::milliseconds(5);
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: store_writer <folder> <tag> <rounds> <per round> [hold]\n";
        return 2;
    }
    const std::string tag = argv[2];
    const int rounds = std::atoi(argv[3]);
    const int perRound = std::atoi(argv[4]);
    const std::string holdMode = argc > 5 ? argv[5] : "";
    bool hold = holdMode == "hold" || holdMode == "hold-then-save";
    const bool saveAfterHold = holdMode == "hold-then-save";

    test::TestHost host;
    host.formDefinition = test::plainForm(1, 2);
    host.data = pathFromSystem(argv[1]) + "/";
    StoreState store;
    store.host = &host;
    install<StoreState>(&store);
    PrintingPrompter prompter;
    setPrompter(&prompter);
    const std::string path = databasePath(host, host.transcription);

    int refused = 0;
    int record = 0;
    for (int round = 1; round <= rounds; ++round) {
        const auto since = std::chrono::steady_clock::now();
        bool told = false;
        while (!openBase(store, 3, host.transcription, false, "O")) {
            if (store.ioStatus != kFileInUseStatus || std::chrono::steady_clock::now() - since > kGiveUpAfter) {
                std::cout << "FAILED open, status " << store.ioStatus << std::endl;
                return 1;
            }
            ++refused;
            if (!told) {
                std::cout << "TOLD " << databaseInUseMessage(store, path, "Jeg venter.") << std::endl;
                told = true;
            }
            std::this_thread::sleep_for(kRetryPause);
        }
        std::cout << "OPEN" << std::endl;
        const auto saveNextRecord = [&] {
            ++record;
            store.values.current.fill(std::string());
            store.values.current.at(1) = tag;
            store.values.current.at(2) = decimal(record);
            store.values.currentCount = 2;
            if (test::saveCurrentValues(store, host.group, SaveKind::append) == 0) std::cout << "SAVED " << tag << "-" << record << std::endl;
        };
        for (int k = 0; k < perRound; ++k) saveNextRecord();
        if (hold) {
            std::cout << "HOLDING" << std::endl;
            std::string line;
            std::getline(std::cin, line);
            hold = false;
            if (saveAfterHold) saveNextRecord();
        }
        if (!closeBase(store)) std::cout << "FAILED close" << std::endl;
        // The transcriber turns to something else for a moment: the other writer's turn.
        std::this_thread::sleep_for(kBetweenRounds);
    }
    std::cout << "REFUSED " << refused << std::endl;
    setPrompter(nullptr);
    install<StoreState>(nullptr);
    return 0;
}
