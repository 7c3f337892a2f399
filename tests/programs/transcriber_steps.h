#pragma once
// The steps of a transcriber's work on the census edition, taken on a real VURN_cenA process
// with the keyboard and the mouse as the transcriber takes them: the user profile, the
// documentation of a source, the entry form, records typed field by field with Tab, the table
// view. The day's test and the screenshot tool walk the same road with them.
//
//   TranscriberSteps steps(program);
//   ASSERT_TRUE(steps.createUser("amb", "Anna Marie Berg Holm")) << steps.why();
//   ASSERT_TRUE(steps.documentTranscription(kRibe1845)) << steps.why();
//   ASSERT_TRUE(steps.openForEntry(kHouseholds)) << steps.why();
#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

#include "core/form_definition.h"
#include "driver/driven_program.h"

namespace vurn::test {

// The census edition's pages and groups.
inline constexpr int kCensus1801 = 2;   // CEN-1801: one record a person
inline constexpr int kHouseholds = 3;   // CEN-1845
inline constexpr int kPersons = 4;      // CEN-1845-Personer, each a child of a household
inline constexpr int kUserGroup = 5;
inline constexpr int kDocGroup = 6;
inline constexpr int kImportDocGroup = 7;  // the documentation of a foreign file's import
inline constexpr int kImportedParts = 28;  // its field "Dele der importeres"

// The object name of field f of group g ("c5243").
QString fieldControl(int group, int field);
// The definition an edition reads, "<program>def.csv" beside it: where its pages hold their fields.
FormDefinition editionDefinition(const QString& program);
// The field of group g whose keyword begins with `keyword` ("DocID", "Periode"); 0 when none.
int fieldWithKeyword(const FormDefinition& form, int group, std::string_view keyword);
// The caption of a census group's tab ("CEN-1801"); empty for a group that is no census.
QString censusTabCaption(int group);

// What the documentation of one source says.
struct SourceDocumentation {
    QString number;       // "k1845": the transcription and its file K1845.vdb
    QString part;         // the census chosen on the part picker
    QString parish;
    QString archiveMark;
    QString transcriber;  // user id
    QString proofReader;  // user id; blank: none
};

// What the documentation of a church register says; its parts are all chosen.
struct RegisterDocumentation {
    QString number;  // "r1850": the transcription and its file R1850.vdb
    QString parish;
    QString period;  // "1850-1891"
    QString archiveMark;
    QString transcriber;  // user id
};

// A record's fields to type, in form order: {field, text}.
using FieldTexts = std::vector<std::pair<int, QString>>;

class TranscriberSteps {
public:
    explicit TranscriberSteps(driver::DrivenProgram& program) : program_(program) {}

    // The start page in front with its first button focused, as after every start.
    bool waitForStartPage();
    // "&Brugerdata": a new user profile typed and saved with Alt+G.
    bool createUser(const QString& id, const QString& name);

    // The first morning in an empty folder: the start page, user "amb" (Anna Marie Berg Holm),
    // the documentation of `source`, and its entry opened on the tab of `group`.
    bool firstTranscriptionOpened(const SourceDocumentation& source, int group);
    // "&Dokumentation": the first documentation typed, the part chosen, saved.
    bool documentTranscription(const SourceDocumentation& source);
    // A register edition's "&Dokumentation": the documentation typed and saved.
    bool documentRegister(const FormDefinition& form, const RegisterDocumentation& source);
    // A register's documentation typed with every part chosen ("Vælg alle"), without the save;
    // its fields are found by their keywords in the edition's `form`.
    bool fillRegisterDocumentation(const FormDefinition& form, const RegisterDocumentation& source);
    // "&Dokumentation" on the start page: the documentation page with field 1 focused.
    bool openDocumentationPage();
    // "&Dokumentation", then "&Ny" (Alt+N): an empty documentation record with field 1 focused.
    bool startNewDocumentation();
    // The documentation typed and the part chosen on the picker, without the save; on the
    // documentation page or the import's.
    bool fillDocumentation(const SourceDocumentation& source, int group = kDocGroup);
    // "&Gem" on the documentation page: the new transcription's file is made and the start page
    // comes back.
    bool saveDocumentation();

    // "&Indtastning etc." (or "Korrektur"), then the tab of `group`.
    bool openForEntry(int group, bool proofReading = false);
    // The same, for a group whose tab is captioned `caption` (a register edition's "D\u00e5b").
    bool openForEntry(int group, const QString& caption, bool proofReading);
    // "&Indtastning etc." (or "Korrektur"): the entry form on the tab it opens with.
    bool openEntryForm(bool proofReading = false);
    // A click on the tab of a census group; the focus lands in one of its fields.
    bool selectGroup(int group);
    // A click on the tab `caption` of any edition's group; the focus lands in one of its fields.
    bool selectTab(int group, const QString& caption);
    // A button of the form by its caption ("Personer" beside a household's number), which goes
    // to the linked records in `group`; the focus lands in one of its fields.
    bool followLink(const QString& caption, int group);
    // Types the fields of a new or inserted record of the current group, moving with Tab from
    // field to field, and saves it with Alt+G; a message box on the way fails the step.
    bool typeRecord(int group, const FieldTexts& fields);
    // "&Ret" (Alt+R) on the record shown, the fields typed over, saved with Alt+G.
    bool correctRecord(int group, const FieldTexts& fields);
    // Only the typing, without the save.
    bool typeFields(int group, const FieldTexts& fields);
    // "Af&bryd" (Alt+B) on the new record a save leaves: back to browsing the saved records.
    bool leaveNewRecord();
    // The record number typed into the frame's number box and Enter, as the transcriber jumps.
    bool goToRecord(const QString& number);
    // "Tabel visning" (Alt+L): the records of the current group as the rows of the table.
    bool openTableView();
    // "Til&bage" on the table view: the entry form is back.
    bool closeTableView();
    // "Til&bage" (Alt+B) on the entry form: the start page is back.
    bool backToStartPage();

    // A scan picked in the file dialog of a field's button: "AO-mappe" on the documentation page
    // (the image folder), "AO" beside a record's image field. The path is typed and Enter.
    bool pickScan(const QString& buttonCaption, const QString& path);

    // "Udskriv dokumentation" (Alt+U) on the documentation page, printed to the PDF file `pdf`.
    bool printDocumentation(const QString& pdf);
    // "Print" on the table view with the print options as they stand, printed to `pdf`.
    bool printTable(const QString& pdf);
    // "Eksport" on the start page, "Default Eksport": the package <number>.zip in the data
    // folder; the start page's status line says where it went. A package there from before is
    // replaced when the program asks.
    bool exportPackage();
    // "Import" on the start page, "Ja" (the program's own data), the package typed into the file
    // dialog; every box after it is answered with Enter and its text kept in `told`, up to
    // "Import gennemført". The documentation page of the imported transcription is then shown.
    // keepExisting: the question whether the package may replace the transcription of its
    // number is answered "&Nej", so that it comes in under a new number.
    bool importPackage(const QString& package, QStringList& told, bool keepExisting = false);
    // "Import" on the start page, "Nej" (another format), the file typed into the file dialog:
    // the import panel with the file's first lines.
    bool startForeignImport(const QString& file);
    // On the import's documentation: a click into its remarks, Tab on to the "Vælg" beside
    // "Dele der importeres" and Space, which opens its list of censuses; `census` is chosen there.
    bool chooseImportedPart(const QString& census);

    // A key ("Alt+G") or a click on a frame button.
    bool pressKey(const QString& keys);
    bool clickFrameButton(int controlId);
    // Waits for a message box that contains `words` and presses `key` on it ("Return", "Escape",
    // "Alt+J" for "&Ja"); the box must go.
    bool answerBox(const QString& words, const QString& key);
    // "Afslut programmet" from the start page ("Til&bage" first when the entry form is shown),
    // and the process's end.
    bool exitProgram();

    // The record number box of the frame ("3" of "Post # 3 af 10") and the count beside it.
    QString shownRecordNumber();
    QString recordCount();
    QString fieldText(int group, int field);
    // The field of the group that has the focus; 0 when none of its fields has it.
    int focusedField(int group);

    // Why the last step failed, with what the program showed then.
    QString why() const { return why_; }
    // Fails a step of the caller's own: why() says what did not happen and what the program shows.
    bool fail(const QString& what);

private:
    bool focusField(int group, int field);
    // A parish name that several parishes begin with offers them in a list: Enter takes the first.
    bool parishTyped(int group, int field, const QString& parish);
    bool waitForFocusInGroup(int group);
    bool partsChosen();
    // The machine has no printer queue: the file dialog of the PDF file takes `pdf`, and the
    // program says where it wrote it.
    bool printToPdfFile(const QString& pdf);

    driver::DrivenProgram& program_;
    QString why_;
};

}  // namespace vurn::test
