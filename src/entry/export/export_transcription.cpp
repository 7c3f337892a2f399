/*
 * Hands the current transcription to exportPackage and, after a run without date errors, stamps
 * the export time into the store. EXPORT collects the settings from the shell, the entry state and
 * the documentation record; a StoreExportSource then answers the packager's requests for users,
 * counts and records from the same store. Lookups and reads leave their result in
 * store.values.current, so it has to be copied out before the next one. The stamp is made from
 * settings.time, the time the package itself was given.
 */
#include "entry/export/export_transcription.h"

#include <ctime>

#include "app/shell/shell_state.h"
#include "core/installed_state.h"
#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/text.h"
#include "dialogs/d142.h"
#include "entry/commands/entry_states.h"
#include "entry/commands/record_storing.h"
#include "entry/commands/documentation.h"
#include "entry/entry_partner.h"
#include "entry/open_window.h"
#include "entry/user_profiles.h"
#include "imagestrip/image_strip_state.h"
#include "interchange/export_progress_window.h"
#include "interchange/export_run.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn {
namespace {

// The transcription as the record store holds it. A record is read without being shown: the
// entry window's fields are not touched for every one of many thousand records. The records of
// a part are read one after the other, in runs of blocks (ReadingInOrder); whatever else reaches
// the store (a group opened, a user looked up) ends the run first.
class StoreExportSource : public ExportSource {
public:
    explicit StoreExportSource(StoreState& store) : store_(store), reads_{store} {}

    // The flag is set before the lookup, so even a failed one makes the next readRecord open its
    // group again. On false, values is left untouched.
    bool userProfile(const std::string& id, FieldValues& values) override {
        reads_.forget();
        projectBaseOpened_ = true;
        if (!lookupUser(store_, id)) return false;
        values = store_.values.current;
        return true;
    }

    // Leaves projectBaseOpened_ as it is: after a user lookup the next readRecord opens the group
    // once more, even when it is this one.
    std::int32_t recordCount(int group) override {
        reads_.forget();
        openGroupFile(store_, group);
        openGroup_ = group;
        return store_.cursors.at(group).recordCount;
    }

    Status readRecord(int group, std::int32_t seq, FieldValues& values, std::int32_t& crossLinkSeq) override {
        // Records 1, 2 and 3 of one group need a single opening; a user lookup between 2 and 3
        // makes record 3 open the group again.
        if (projectBaseOpened_ || openGroup_ != group) {
            reads_.forget();
            openGroupFile(store_, group);
            openGroup_ = group;
            projectBaseOpened_ = false;
        }
        StoreState& store = store_;
        RecordShower* shower = store.shower;
        // Without a shower the read displays nothing. It is put back before the status is looked
        // at, so the early returns below cannot leave the store without it.
        store.shower = nullptr;
        bool quiet = false;
        const Status s = reads_.readData(group, seq, quiet);
        store.shower = shower;
        if (!s.ok()) return s;
        // An ok status is not enough: the cursor must stand on the very record asked for, or the
        // values of another one would be exported under this number.
        if (store.cursors.at(group).seq != seq || store.cursors.at(group).currentPost <= 0) {
            return Status::notFound("Posten " + decimal(seq) + " findes ikke");
        }
        values = store.values.current;
        crossLinkSeq = 0;
        const GroupDefinition& g = formDefinition().group(group);
        // The first field with such a keyword settles the link. It stays 0 when lkX is not
        // positive or the field holds no number.
        for (int f = 1; f <= g.fieldCount; ++f) {
            const std::string& keyword = g.fields.at(f).keyword;
            if (!startsWith(keyword, "X+ref") && !startsWith(keyword, "X-ref")) continue;
            if (store.blockA.lkX() > 0) crossLinkSeq = readInteger(values.at(f)).value_or(0);
            break;
        }
        return s;
    }

private:
    StoreState& store_;  // the program's store, for the one export
    ReadingInOrder reads_;
    int openGroup_ = 0;               // the group the store was last opened on
    bool projectBaseOpened_ = false;  // a user lookup made the project base the open file
};

// The field of group g whose keyword is "Eksporttidspunkt" (0: none).
int exportTimeField(int group) {
    const GroupDefinition& g = formDefinition().group(group);
    for (int f = 1; f <= g.fieldCount; ++f) {
        if (sameText(g.fields.at(f).keyword, "Eksporttidspunkt")) return f;
    }
    return 0;
}

// The long stamp written into the current record of group g at its export-time field.
bool stampCurrentRecord(StoreState& store, int group, const std::string& stamp) {
    const int f = exportTimeField(group);
    // A form without the field counts as success, so the caller gives no warning.
    if (f == 0) return true;
    // Only this field changes; the rest are the values last read, so the record must have been
    // read just before or it would be overwritten with another's.
    store.values.current.at(f) = stamp;
    store.values.currentCount = fieldCountOf(group);
    return writeGroupRecord(store, group, store.cursors.at(group).currentPost);
}

void writeExportTimeBack(StoreState& store, const std::string& number, const std::string& stamp) {
    EntryState& entry = entryState();
    const int d = formDefinition().docGroup;
    // The lookup must come first, since it supplies the values and the position the stamp is
    // written with. If either fails, group 1 is not touched.
    if (!lookupDocumentation(store, number) || !stampCurrentRecord(store, d, stamp)) {
        WARN("Eksporttidspunktet kunne ikke skrives i dokumentationen for " + std::string(trim(number)));
        return;
    }
    entry.Doc.Eksporttidspunkt = fixedWidth(stamp, entry.Doc.Eksporttidspunkt.size());
    openGroupFile(store, 1);
    // An empty group 1 has nothing to stamp and is passed over without a warning.
    if (store.cursors.at(1).recordCount > 0) {
        readDataAndReport(store, store.ioStatus, 1, 1);
        if (store.ioStatus != 0 || !stampCurrentRecord(store, 1, stamp)) {
            WARN("Eksporttidspunktet kunne ikke skrives i indtastningen " + std::string(trim(number)));
        }
    }
}

}  // namespace

ExportTime localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    return ExportTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

void EXPORT(StoreState& store, const std::string& target, bool zip) {
    ShellState& shell = shellState();
    EntryState& entry = entryState();
    const FormDefinition& form = formDefinition();
    entry.GroupScanned.fill(false);
    ExportSettings settings;
    settings.time = localTimeNow();
    // Copied before the documentation group is opened and put back after, so the lookup uses the
    // number that was current at the call.
    const std::string number = entry.TranscriptionNumber;
    openGroupFile(store, form.docGroup);
    entry.TranscriptionNumber = number;
    if (!lookupDocumentation(store, number)) {
        WARN("Jeg kan ikke finde den aktuelle Dokumentation");
        return;
    }
    settings.form = &form;
    settings.number = std::string(trim(number));
    // Taken now, because the source's reads will overwrite values.current.
    settings.documentation = store.values.current;
    settings.sourceTypeCode = entry.Doc.BookKind;
    settings.imageRoot = std::string(trim(installed<ImageStripState>().AO_Root));
    settings.programStamp = std::string(trim(shell.ProgramStamp));
    settings.editionSuffix = shell.identity.EditionDigits;
    settings.censusEdition = shell.identity.IsCensusEdition;
    for (int g = 1; g <= kMaxGroups; ++g) settings.partIds.at(g) = shell.formWindows.groupId.at(g);
    settings.currentYear = shell.identity.CurrentYear;
    settings.log = [&shell](const std::string& line) { shell.log.writeLine(line); };

    StoreExportSource source(store);
    ExportProgressWindow progress;
    const ExportOutcome outcome = exportPackage(settings, source, progress, target, zip);

    entry.EditMode.fill(RecordMode::browse);
    // With 2 date errors the box says so and no stamp is written, yet the status line below still
    // names the target. A package that was not written gets neither.
    if (outcome.written && outcome.dateErrors > 0) {
        WARN("Eksporten er afsluttet med " + decimal(outcome.dateErrors) + " fejl\rSe detailler i logfilen");
    } else if (outcome.written) {
        writeExportTimeBack(store, number, longStamp(settings.time));
    }
    if (outcome.written) {
        DLGSETTEXT(shell.dialogs.startPage, dlg142::StatusLine,
                   "Indtastningen " + settings.number + " er eksporteret til " + outcome.target);
    }
}

}  // namespace vurn
