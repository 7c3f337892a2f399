/*
 * Drives the running program through its windows as a transcriber would, one task at a time: start
 * page, documentation, entry, correction, printing, export, import and exit. Steps send keys and
 * clicks through program_ and then wait for a visible sign that the program has followed, such as
 * the focus, a window, a box or an enabled button, because the program answers in its own time. A
 * step that fails records the reason in why_ and returns false, so steps chain with && and stop at
 * the first failure. They build on where the last one left the program: documentation starts from
 * the start page and returns there, and records are typed once a tab's field has the focus.
 */
#include "transcriber_steps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/definition/definition_reader.h"
#include "core/form_definition.h"
#include "core/text.h"
#include "dialogs/d101.h"
#include "dialogs/d139.h"
#include "dialogs/d141.h"
#include "dialogs/d142.h"
#include "dialogs/d160.h"
#include "dialogs/d192.h"
#include "dialogs/d196.h"
#include "dialogs/d231.h"

namespace vurn::test {
namespace {
// The table view is a window of its own, so its controls are read and clicked with this name given
// along.
const QString kTableWindow = QStringLiteral("d139");
// More Tabs than any group has fields: a field not reached after them is not on the road.
constexpr int kMostTabs = 70;

// The name the driver knows a control by: id 1016 becomes "c1016".
QString control(int id) { return QStringLiteral("c%1").arg(id); }

}  // namespace

// focusedField undoes this step: it strips the letter and subtracts the group's first id to get
// the field back.
QString fieldControl(int group, int field) { return control(fieldControlId(group, field)); }

// Looks beside the executable for a file with the executable's whole name plus "def.csv", so
// VURN_cenA has VURN_cenAdef.csv. If that file cannot be opened, the form comes back as it was
// constructed, without an error.
FormDefinition editionDefinition(const QString& program) {
    const QFileInfo executable(program);
    QFile file(executable.dir().filePath(executable.fileName() + "def.csv"));
    FormDefinition form;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        readDefinition(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       executable.fileName().toStdString(), form)
            .ignoreError();  // a definition not read has no fields: the steps that need one fail
    }
    return form;
}

// Matches the beginning of the keyword and takes the first field that fits, so an earlier field
// with a longer keyword of the same beginning wins. Groups and fields count from 1, which leaves 0
// free to mean "none"; a group out of range gives 0 too, before the form is asked for it.
int fieldWithKeyword(const FormDefinition& form, int group, std::string_view keyword) {
    if (group < 1 || group > form.groupCount) return 0;
    for (int f = 1; f <= form.group(group).fieldCount; ++f) {
        if (startsWith(form.field(group, f).keyword, keyword)) return f;
    }
    return 0;
}

// Groups outside the three census parts get an empty caption, which selectTab reports as a failure
// instead of clicking; openForEntry with a caption of its own serves those.
QString censusTabCaption(int group) {
    switch (group) {
        case kCensus1801: return QStringLiteral("CEN-1801");
        case kHouseholds: return QStringLiteral("CEN-1845");
        case kPersons: return QStringLiteral("CEN-1845-Personer");
        default: return {};
    }
}

// The result is false in every case, so a step can end with "return fail(...)". A later failure
// overwrites the reason of an earlier one.
bool TranscriberSteps::fail(const QString& what) {
    // The state is read before the wait for an exit below, so the message shows the program as it
    // was at the failure. The list of windows is left out of it.
    QJsonObject shown = program_.state();
    shown.remove("windows");
    why_ = what + (program_.lastError().isEmpty() ? QString() : " (" + program_.lastError() + ")");
    // A program that has ended has no state worth showing, so its exit code or crash and its
    // output are reported instead.
    if (program_.finished(1000)) {
        why_ += (program_.crashed() ? QStringLiteral("; the program crashed")
                                    : QStringLiteral("; the program ended with exit code %1").arg(program_.exitCode())) +
                " and wrote: " + program_.output();
    } else {
        why_ += "; the program shows " + QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
    }
    return false;
}

// The focus on this button is the sign of the start page, also after a user or a documentation has
// been saved.
bool TranscriberSteps::waitForStartPage() {
    if (!program_.waitForFocus(control(dlg142::Brugerdata))) return fail("the start page did not come up");
    return true;
}

// Starts on the start page and ends there, because saving the user leads back to it.
bool TranscriberSteps::createUser(const QString& id, const QString& name) {
    if (!program_.click(control(dlg142::Brugerdata)) || !program_.waitForFocus(fieldControl(kUserGroup, 1))) {
        return fail("the user page did not open");
    }
    if (!typeFields(kUserGroup, {{1, id}, {2, name}}) || !pressKey("Alt+G")) return false;
    if (!program_.waitForFocus(control(dlg142::Brugerdata))) return fail("the user was not saved");
    return true;
}

// The whole way from a first start to an open tab. Stops at the first step that fails and keeps
// that step's reason.
bool TranscriberSteps::firstTranscriptionOpened(const SourceDocumentation& source, int group) {
    return waitForStartPage() && createUser("amb", "Anna Marie Berg Holm") && documentTranscription(source) &&
           openForEntry(group);
}

// Starts and ends on the start page; the three parts can also be called singly when a test needs
// to look in between.
bool TranscriberSteps::documentTranscription(const SourceDocumentation& source) {
    return openDocumentationPage() && fillDocumentation(source) && saveDocumentation();
}

// Waiting for the first field matters: typeFields moves on with Tab from wherever the focus is.
bool TranscriberSteps::openDocumentationPage() {
    if (!program_.click(control(dlg142::DokumentationAfIndtastning)) ||
        !program_.waitForFocus(fieldControl(kDocGroup, 1))) {
        return fail("the documentation page did not open");
    }
    return true;
}

// The number field going empty is the sign that a new documentation has begun. The page stays open
// for fillDocumentation and saveDocumentation.
bool TranscriberSteps::startNewDocumentation() {
    if (!openDocumentationPage() || !pressKey("Alt+N")) return false;
    if (!program_.waitFor([&] { return fieldText(kDocGroup, 1).trimmed().isEmpty(); })) {
        return fail("\"&Ny\" did not empty the documentation");
    }
    return true;
}

// Works down the page in field order, 1, 2 by the picker, 3, 11, 13 and perhaps 14, since fields
// are reached by pressing Tab forward.
bool TranscriberSteps::fillDocumentation(const SourceDocumentation& source, int group) {
    if (!typeFields(group, {{1, source.number}})) return false;
    // the census is not typed: the button beside it offers the parts of the edition
    if (!program_.clickButton(QStringLiteral("V\u00e6lg")) || !program_.waitForWindow("d231")) {
        return fail("the part picker did not open");
    }
    if (!program_.clickButton(source.part) || !program_.click(control(dlg231::OK)) || !partsChosen()) return false;
    // the census shows in a box the user does not type in: the focus is in the field after it
    if (!program_.waitForFocus(fieldControl(group, 3))) return fail("the part picker left the focus elsewhere");
    if (!parishTyped(group, 3, source.parish)) return false;
    FieldTexts fields{{11, source.archiveMark}, {13, source.transcriber}};
    // Without a proof-reader, field 14 is not visited at all and keeps what it shows.
    if (!source.proofReader.isEmpty()) fields.push_back({14, source.proofReader});
    return typeFields(group, fields);
}

// Leaving the field with Tab is what makes the list come up, so Tab is pressed here and not left
// to the next field's typing.
bool TranscriberSteps::parishTyped(int group, int field, const QString& parish) {
    // a parish name that several parishes begin with offers them in a list: Enter takes the first
    if (!typeFields(group, {{field, parish}}) || !program_.key("Tab")) return false;
    // The list is optional: a wait that runs out without d223 counts as success. Once the list is
    // there, Enter must be taken and the main window must return, or the next keys would land in
    // the list.
    if (program_.waitFor([&] { return program_.frontWindow() == QLatin1String("d223"); }, 1000) &&
        (!program_.key("Return") || !program_.waitForWindow("d101"))) {
        return fail("the parish list did not take Enter");
    }
    return true;
}

// The same road as documentTranscription, with field numbers taken from the edition's definition
// instead of fixed ones.
bool TranscriberSteps::documentRegister(const FormDefinition& form, const RegisterDocumentation& source) {
    return openDocumentationPage() && fillRegisterDocumentation(form, source) && saveDocumentation();
}

// Field numbers differ between editions, so they are looked up by keyword; a definition that was
// not read has none and ends in the failure below.
bool TranscriberSteps::fillRegisterDocumentation(const FormDefinition& form, const RegisterDocumentation& source) {
    const int d = form.docGroup;
    const int number = fieldWithKeyword(form, d, "DocID");
    const int parts = fieldWithKeyword(form, d, "Dele");
    const int parish = fieldWithKeyword(form, d, "Sogn");
    const int period = fieldWithKeyword(form, d, "Periode");
    const int archiveMark = fieldWithKeyword(form, d, "Arkivsignatur");
    const int transcriber = fieldWithKeyword(form, d, "UserID");
    // Checked before anything is typed. The group must be kDocGroup because openDocumentationPage
    // and the wait for its first field are fixed to that group.
    if (d != kDocGroup || number == 0 || parts == 0 || parish == 0 || period == 0 || archiveMark == 0 || transcriber == 0) {
        return fail("the edition's documentation has no field for the number, the parts, the parish, the period, the "
                    "archive mark or the transcriber");
    }
    if (!typeFields(d, {{number, source.number}})) return false;
    if (!program_.clickButton(QStringLiteral("V\u00e6lg")) || !program_.waitForWindow("d231")) {
        return fail("the part picker did not open");
    }
    // A register takes all its parts at once, where a census takes the one named in the source.
    if (!program_.click(control(dlg231::VaelgAlle)) || !program_.click(control(dlg231::OK)) || !partsChosen()) return false;
    // the parts show in a box the user does not type in: the focus is in the field after it
    if (!program_.waitForFocus(fieldControl(d, parts + 1))) return fail("the part picker left the focus elsewhere");
    // The parish goes by itself because its list may come up after Tab; the other fields can be
    // typed in one go.
    return parishTyped(d, parish, source.parish) &&
           typeFields(d, {{period, source.period}, {archiveMark, source.archiveMark}, {transcriber, source.transcriber}});
}

// Called right after OK in the picker, by both ways of filling in the documentation.
bool TranscriberSteps::partsChosen() {
    // a part that is a child of another brings its parent along, and says so
    if (program_.waitFor([&] { return !program_.box().isEmpty(); }, 1000) &&
        !answerBox(QStringLiteral("medtages"), "Return")) {
        return false;
    }
    if (!program_.waitFor([&] { return program_.frontWindow() == QLatin1String("d101"); })) {
        return fail("the part picker did not close");
    }
    return true;
}

// Fits the first saving of a new transcription: the box about the empty database is required, and
// must be answered before the start page can get the focus.
bool TranscriberSteps::saveDocumentation() {
    if (!pressKey("Alt+G")) return false;
    // the new transcription's file is made, and the program says it is ready
    if (!answerBox(QStringLiteral("Databasen er tom og klar til indtastning"), "Return")) return false;
    if (!program_.waitForFocus(control(dlg142::Brugerdata))) return fail("the documentation was not saved");
    return true;
}

// Finds the caption from the group, so it works for the three groups censusTabCaption knows.
bool TranscriberSteps::openForEntry(int group, bool proofReading) {
    return openForEntry(group, censusTabCaption(group), proofReading);
}

bool TranscriberSteps::openForEntry(int group, const QString& caption, bool proofReading) {
    return openEntryForm(proofReading) && selectTab(group, caption);
}

// Needs the start page, where both buttons are. The form counts as open once its tab bar can be
// read.
bool TranscriberSteps::openEntryForm(bool proofReading) {
    if (!program_.click(control(proofReading ? dlg142::Korrektur : dlg142::IndtastningEtc)))
        return fail("no entry button");
    if (!program_.waitFor([&] { return program_.read(control(dlg141::TabBar)).value("ok").toBool(); })) {
        return fail("the entry form did not open");
    }
    return true;
}

// Changes tab within an entry form that is already open.
bool TranscriberSteps::selectGroup(int group) { return selectTab(group, censusTabCaption(group)); }

// The tab is picked by its caption, and the group tells where the focus must then arrive. On
// failure the captions that are there go into the message.
bool TranscriberSteps::selectTab(int group, const QString& caption) {
    if (caption.isEmpty() || !program_.click(control(dlg141::TabBar), caption)) {
        QStringList tabs;
        for (const QJsonValue tab : program_.read(control(dlg141::TabBar))["items"].toArray()) tabs << tab.toString();
        return fail("no tab " + caption + " among " + tabs.join(", "));
    }
    return waitForFocusInGroup(group);
}

// Goes by a button on the record shown, so the record wanted must be in front first: "Personer"
// leads from household 2 to that household's persons.
bool TranscriberSteps::followLink(const QString& caption, int group) {
    if (!program_.clickButton(caption)) return fail("no button " + caption);
    return waitForFocusInGroup(group);
}

bool TranscriberSteps::waitForFocusInGroup(int group) {
    if (!program_.waitFor([&] { return focusedField(group) != 0; })) {
        return fail(QStringLiteral("no field of group %1 has the focus").arg(group));
    }
    return true;
}

// Gives the number of the focused field, or 0 if the focus is elsewhere. The ids of a group lie
// between its own base and the next group's, so base + 6 gives field 6. A control name without a
// number after its first letter turns into 0 and falls outside.
int TranscriberSteps::focusedField(int group) {
    const int focused = program_.focusedControl().mid(1).toInt();
    const bool inGroup = focused > fieldControlId(group, 0) && focused < fieldControlId(group + 1, 0);
    return inGroup ? focused - fieldControlId(group, 0) : 0;
}

// Presses no key if the field already has the focus. An open box ends the search, since further
// Tabs would go to the box and not to the form.
bool TranscriberSteps::focusField(int group, int field) {
    const QString wanted = fieldControl(group, field);
    for (int tabs = 0; program_.focusedControl() != wanted; ++tabs) {
        if (tabs == kMostTabs || !program_.box().isEmpty()) return fail("Tab never reached " + wanted);
        if (!program_.key("Tab")) return fail("Tab was not taken");
    }
    return true;
}

// Give the fields in the order Tab visits them: the walk goes forward from the current field, and
// one that lies behind is reached only if Tab comes round within kMostTabs.
bool TranscriberSteps::typeFields(int group, const FieldTexts& fields) {
    for (const auto& [field, text] : fields) {
        if (!focusField(group, field)) return false;
        // what the field showed is replaced, as a transcriber marks it and types over it
        if (!program_.key("Home") || !program_.key("Shift+End") || !program_.type(text)) {
            return fail("typing into " + fieldControl(group, field));
        }
        // Checked after each field, so that the text of the next one is not typed into a box.
        if (!program_.box().isEmpty()) return fail("a message box came up while typing");
    }
    return true;
}

// For new and inserted records. A changed record count is the proof of saving, as when an insert
// takes it from "9" to "10"; a correction leaves the count alone and needs correctRecord.
bool TranscriberSteps::typeRecord(int group, const FieldTexts& fields) {
    const QString countBefore = recordCount();
    if (!typeFields(group, fields) || !pressKey("Alt+G")) return false;
    // A box ends the wait as well, so that a refusal is reported at once and not as a wait that
    // ran out.
    if (!program_.waitFor([&] { return !program_.box().isEmpty() || recordCount() != countBefore; })) {
        return fail("the record was not saved");
    }
    if (!program_.box().isEmpty()) return fail("a message box came up on saving");
    return true;
}

// The save button tells the state: enabled once Alt+R has opened the record for correction,
// disabled again when the correction is saved.
bool TranscriberSteps::correctRecord(int group, const FieldTexts& fields) {
    if (!pressKey("Alt+R") ||
        !program_.waitFor([&] { return program_.read(control(dlg101::Gem)).value("enabled").toBool(); })) {
        return fail("\"&Ret\" did not start a correction");
    }
    if (!typeFields(group, fields) || !pressKey("Alt+G")) return false;
    if (!program_.waitFor([&] {
            return !program_.box().isEmpty() || !program_.read(control(dlg101::Gem)).value("enabled").toBool();
        })) {
        return fail("the correction was not saved");
    }
    if (!program_.box().isEmpty()) return fail("a message box came up on saving");
    return true;
}

// Saving a record leaves a new one begun, and the record number box is disabled until that is
// broken off. Call this before goToRecord, which clicks that box.
bool TranscriberSteps::leaveNewRecord() {
    if (!pressKey("Alt+B")) return false;
    if (!program_.waitFor([&] { return program_.read(control(dlg101::RecordNumber)).value("enabled").toBool(); })) {
        return fail("\"Af&bryd\" did not end the new record");
    }
    return true;
}

// Ctrl+A lets the number replace the one in the box, and the newline is the Enter that makes the
// jump.
bool TranscriberSteps::goToRecord(const QString& number) {
    if (!program_.click(control(dlg101::RecordNumber)) || !program_.key("Ctrl+A") || !program_.type(number + "\n")) {
        return fail("the record number box did not take " + number);
    }
    if (!program_.waitFor([&] { return shownRecordNumber() == number; })) return fail("record " + number + " not shown");
    return true;
}

bool TranscriberSteps::openTableView() {
    if (!pressKey("Alt+L")) return false;
    if (!program_.waitFor([&] { return program_.read(control(dlg139::TableList), kTableWindow).value("ok").toBool(); })) {
        return fail("the table view did not open");
    }
    return true;
}

// The click goes through ask because it has to name the window; the second argument of click is a
// caption, as for the tabs.
bool TranscriberSteps::closeTableView() {
    const QJsonObject answer =
        program_.ask({{"do", "click"}, {"control", control(dlg101::Tilbage)}, {"window", kTableWindow}});
    // The answer to ask carries its own error text, so that is what the message quotes.
    if (!answer.value("ok").toBool()) return fail("no \"Til&bage\" on the table view: " + answer.value("error").toString());
    if (!program_.waitFor([&] { return program_.read(control(dlg141::TabBar)).value("ok").toBool(); })) {
        return fail("the entry form did not come back from the table view");
    }
    return true;
}

// The same key breaks off a new record in leaveNewRecord, so a record begun must be left first.
// Here the button only has to be there; waitForStartPage also wants the focus on it.
bool TranscriberSteps::backToStartPage() {
    if (!pressKey("Alt+B") ||
        !program_.waitFor([&] { return program_.read(control(dlg142::Brugerdata)).value("ok").toBool(); })) {
        return fail("\"Til&bage\" did not bring the start page back");
    }
    return true;
}

// Remembers the window in front, so that any other window counts as the dialog and the return to
// the first one as its end.
bool TranscriberSteps::pickScan(const QString& buttonCaption, const QString& path) {
    const QString before = program_.frontWindow();
    if (!program_.clickButton(buttonCaption)) return fail("no button " + buttonCaption);
    if (!program_.waitFor([&] { return program_.frontWindow() != before; })) return fail("no file dialog");
    if (!program_.type(path + "\n") || !program_.waitForWindow(before)) return fail("the file dialog did not take " + path);
    return true;
}

// The box must contain the path exactly as given here, so pass it in the form the program reports
// it.
bool TranscriberSteps::printToPdfFile(const QString& pdf) {
    if (!program_.waitFor([&] { return program_.state().value("modal").toObject().value("class") == QLatin1String("QFileDialog"); })) {
        return fail("no question for the PDF file");
    }
    if (!program_.type(pdf + "\n")) return fail("the PDF file dialog did not take " + pdf);
    return answerBox("Udskriften er gemt som PDF-fil i " + pdf, "Return");
}

bool TranscriberSteps::printDocumentation(const QString& pdf) {
    return pressKey("Alt+U") && printToPdfFile(pdf);
}

// The table view must be open already. The print options are accepted as they come up.
bool TranscriberSteps::printTable(const QString& pdf) {
    const QJsonObject answer =
        program_.ask({{"do", "click"}, {"control", control(dlg139::Print)}, {"window", kTableWindow}});
    if (!answer.value("ok").toBool()) return fail("no \"Print\" on the table view: " + answer.value("error").toString());
    if (!program_.waitForWindow("d192") || !program_.click(control(dlg192::OK))) return fail("no print options");
    return printToPdfFile(pdf);
}

bool TranscriberSteps::exportPackage() {
    // Kept so that the line left by an earlier export is not taken for this one's.
    const QString statusBefore = program_.text(control(dlg142::StatusLine));
    if (!program_.click(control(dlg142::Eksport)) || !program_.waitForWindow("d196")) {
        return fail("the export choices did not open");
    }
    if (!program_.click(control(dlg196::DefaultEksport))) return fail("no \"Default Eksport\"");
    // The question comes only when the package exists already. Any other box is left standing: it
    // ends the wait below and is then reported as a failure.
    if (program_.waitFor([&] { return !program_.box().isEmpty(); }, 1000) &&
        program_.box().value("text").toString().contains("findes allerede") && !answerBox("overskrives", "Alt+J")) {
        return false;
    }
    if (!program_.waitFor([&] {
            const QString status = program_.text(control(dlg142::StatusLine));
            return !program_.box().isEmpty() || (status != statusBefore && status.contains("eksporteret til"));
        })) {
        return fail("the export did not say where it went");
    }
    if (!program_.box().isEmpty()) return fail("a message box came up on exporting");
    return true;
}

// Answers one box after another until the closing message, and collects their texts in told for
// the caller. Hand in a list without that message, or the loop does not run.
bool TranscriberSteps::importPackage(const QString& package, QStringList& told, bool keepExisting) {
    if (!program_.click(control(dlg142::Import))) return fail("no \"Import\" button");
    if (!answerBox("Import af VURN-data (ja) eller andre formater (nej)", "Alt+J")) return false;
    if (!program_.waitFor([&] { return program_.state().value("modal").toObject().value("class") == QLatin1String("QFileDialog"); })) {
        return fail("no file dialog for the package");
    }
    if (!program_.type(package + "\n")) return fail("the file dialog did not take " + package);
    const QString done = QStringLiteral("Import gennemf\u00f8rt");
    while (!told.contains(done)) {
        QJsonObject box;
        // The box is stored inside the condition, so the one read afterwards is the very one that
        // ended the wait.
        if (!program_.waitFor([&] { return !(box = program_.box()).isEmpty(); }, 60000)) {
            return fail("the import ended without \"Import gennemf\u00f8rt\"; it said: " + told.join(" / "));
        }
        told << box.value("text").toString();
        // Return takes the default answer; Alt+N is for the overwrite question alone, and only if
        // existing data is to be kept.
        const QString key = keepExisting && told.last().contains("overskrives") ? QStringLiteral("Alt+N") : QStringLiteral("Return");
        // The next box can be up at once, so a changed text counts as the box having gone; waiting
        // for no box, as answerBox does, could miss the gap.
        if (!program_.key(key) || !program_.waitFor([&] { return program_.box().value("text") != told.last(); })) {
            return fail("the box did not go with " + key + ": " + told.last());
        }
    }
    if (!program_.waitForFocus(fieldControl(kDocGroup, 1))) return fail("the imported documentation is not shown");
    return true;
}

// Answers the same first question with no, and leaves the import panel open for
// chooseImportedPart.
bool TranscriberSteps::startForeignImport(const QString& file) {
    if (!program_.click(control(dlg142::Import))) return fail("no \"Import\" button");
    if (!answerBox("Import af VURN-data (ja) eller andre formater (nej)", "Alt+N")) return false;
    if (!program_.waitFor([&] { return program_.state().value("modal").toObject().value("class") == QLatin1String("QFileDialog"); })) {
        return fail("no file dialog for the file to import");
    }
    if (!program_.type(file + "\n")) return fail("the file dialog did not take " + file);
    if (!program_.waitFor([&] { return program_.read(control(dlg160::Udfoer)).value("ok").toBool(); })) {
        return fail("the import panel did not come up");
    }
    return true;
}

// The click gives Tab a fixed starting point ahead of the parts, so the first button with the
// right text is the one beside them.
bool TranscriberSteps::chooseImportedPart(const QString& census) {
    if (!program_.click(fieldControl(kImportDocGroup, kImportedParts - 3))) return fail("no remarks field: " + program_.lastError());
    // Tab goes on past the data folder's "Gennemse..." to the "Vælg" beside the parts, and
    // Space presses it
    for (int tabs = 0; program_.state().value("focus").toObject().value("text") != QStringLiteral("Vælg"); ++tabs) {
        if (tabs == 20) return fail("Tab never reached the parts' button");
        if (!program_.key("Tab")) return fail("Tab was not taken");
    }
    if (!program_.key("Space") || !program_.waitForWindow("d231")) return fail("no census offered");
    if (!program_.clickButton(census) || !program_.click(control(dlg231::OK))) return fail("no census " + census + ": " + program_.lastError());
    if (!program_.waitFor([&] { return fieldText(kImportDocGroup, kImportedParts).trimmed() == census; })) return fail("no census chosen");
    return true;
}

// Success means that the key was taken. What it brings about is for the caller to wait for.
bool TranscriberSteps::pressKey(const QString& keys) {
    if (!program_.key(keys)) return fail("the key " + keys + " was not taken");
    return true;
}

// Checks the click alone; after a deletion, for example, the caller still has to answer the box
// and wait for the new count.
bool TranscriberSteps::clickFrameButton(int controlId) {
    if (!program_.click(control(controlId))) return fail(QStringLiteral("no button %1").arg(controlId));
    return true;
}

// The words are compared before the key is sent, so an unexpected box stays unanswered and shows
// in the failure message. Part of the text is enough, such as "1000" for the report of a replace.
bool TranscriberSteps::answerBox(const QString& words, const QString& key) {
    QJsonObject box;
    if (!program_.waitFor([&] { return !(box = program_.box()).isEmpty(); })) return fail("no box saying " + words);
    if (!box.value("text").toString().contains(words)) return fail("the box does not say " + words);
    if (!program_.key(key) || !program_.waitFor([&] { return program_.box().isEmpty(); })) {
        return fail("the box did not go with " + key);
    }
    return true;
}

// Works from the start page, or from a page that one Escape leads back from. A first click that
// fails is therefore no failure yet. After a jump to a record, use backToStartPage first, as no
// field has the focus then and Escape ends the program.
bool TranscriberSteps::exitProgram() {
    if (!program_.click(control(dlg142::AfslutProgrammet))) {
        if (!pressKey("Escape") || !program_.waitForFocus(control(dlg142::Brugerdata)))
            return fail("no way back to the start page");
        if (!program_.click(control(dlg142::AfslutProgrammet))) return fail("no exit button");
    }
    if (!program_.finished()) return fail("the program did not end");
    return true;
}

QString TranscriberSteps::shownRecordNumber() { return program_.text(control(dlg101::RecordNumber)).trimmed(); }

// Kept as text, since callers compare it with "10" or with an earlier reading.
QString TranscriberSteps::recordCount() { return program_.text(control(dlg101::RecordCount)).trimmed(); }

// Not trimmed, so callers that compare or test for empty trim it themselves.
QString TranscriberSteps::fieldText(int group, int field) { return program_.text(fieldControl(group, field)); }

}  // namespace vurn::test
