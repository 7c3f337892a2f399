// The Qt-free rules of the start page and the entry window: texts and file names of the project
// base, the made-up user id, documentation items, the parts in use at an opening, the bottom
// row by edit mode, the new-record rules and the mandatory-field check.
#include <gtest/gtest.h>

#include "entry/editing/edit_modes.h"
#include "entry/editing/mandatory_fields.h"
#include "entry/editing/new_record.h"
#include "entry/project/documentation_record.h"
#include "entry/project/parts_in_use.h"
#include "entry/project/project_texts.h"
#include "group_fixture.h"

namespace vurn {
namespace {

// The expectations fix an order among the separators. A tab is tried before a comma, and the comma
// counts only when no tab is there. A line with no separator is returned whole, so the caller gets
// a text even from a list that does not follow the column layout.
TEST(ProjectTexts, ParishListVersionIsWhatFollowsTheLastSeparatorOfTheFirstKind) {
    EXPECT_EQ(parishListVersion("Sogn;Kode;Type;Sogneliste 1.0 - 2025"), "Sogneliste 1.0 - 2025");
    // This line has both kinds. Splitting at its last comma would give "Type\tListe 2", so "Liste
    // 2" shows that the tab won.
    EXPECT_EQ(parishListVersion("Sogn\tKode,Type\tListe 2"), "Liste 2");
    EXPECT_EQ(parishListVersion("Sogn,Kode,Liste 3"), "Liste 3");
    EXPECT_EQ(parishListVersion("Sogneliste uden skilletegn"), "Sogneliste uden skilletegn");
    // The result is cut at 100 characters: 120 go in and the first 100 come out.
    EXPECT_EQ(parishListVersion(std::string(120, 'x')), std::string(100, 'x'));
}

TEST(ProjectTexts, CaptionsAndStatusOfTheCurrentTranscription) {
    // The values arrive as fields padded with blanks and are trimmed before they are joined, or
    // the blanks would stand in front of each line break. The breaks are carriage returns alone,
    // and texts with Danish letters are given as Windows-1252 bytes.
    EXPECT_EQ(transcriptionCaption(kEntryCaptionLead, "K1234   ", "Ribe    ", "1801-1801   "),
              "&Indtastning: K1234\rRibe\r1801-1801");
    EXPECT_EQ(readyForEntryStatus("K1234   "),
              "Nu kan du indtaste data til K1234\r eller v\xE6lge en anden indtastning ved tryk p\xE5 Dokumentation");
    // The padding has to go before the extension is added, otherwise the file would be called
    // "K1234   .vdb".
    EXPECT_EQ(transcriptionDatabasePath("/data/", "K1234   "), "/data/K1234.vdb");
}

// The number becomes a file name in the data folder, so whatever could lead out of that folder or
// cannot stand in a name is refused before a path is built from it.
TEST(ProjectTexts, ANumberThatWouldNameAFileOutsideTheDataFolderIsRefused) {
    struct Case {
        const char* number;
        bool usable;
    };
    // A dot inside the number is accepted, as in "a.b", but ".." is not. Backslash, colon,
    // wildcards and the bar are refused on every platform, also where the file system itself would
    // take them. A number of blanks only counts as empty.
    const Case cases[] = {
        {"K1234", true},    {"12345678", true}, {"a.b", true},     {"", false},       {"        ", false},
        {"../x", false},    {"..", false},      {"a/b", false},    {"a\\b", false},   {"C:K12", false},
        {"k*1", false},     {"k?1", false},     {"k\x01", false},  {"x|y", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isUsableTranscriptionNumber(c.number), c.usable) << c.number;
    EXPECT_EQ(unusableNumberMessage("../x    "), "Indtastningsnummeret ../x kan ikke bruges som navn p\xE5 en fil i datamappen");
}

TEST(ProjectTexts, MissingFieldMessageHasTheNumberInTwoDigitsAndTheLabelIn80) {
    // The number is right-aligned in two places, so 7 is written as " 7" and the label begins at
    // offset 45 for one-digit and two-digit fields alike.
    const std::string message = missingFieldMessage(7, "Alder");
    // 45 characters up to the label and the label padded to 80 make 125.
    EXPECT_EQ(message.size(), 125u);
    EXPECT_EQ(message.substr(0, 50), "Manglende obligatoriske data - felt nr.  7 - Alder");
    // Offset 40 is where the number begins. 12 fills both places, and the label still follows at
    // offset 45.
    EXPECT_EQ(missingFieldMessage(12, "Navn").substr(40, 7), "12 - Na");
}

TEST(ProjectTexts, TheExtractNamesItsRunOrAllPostsOfThePartAndOnePostInTheSingular) {
    struct Case {
        std::int32_t first, last, count;
        const char* text;
    };
    // "Alle" needs a run from 1 to the count, and the singular needs a count of 1. A run of a
    // single post in a larger part, 4 to 4 of 4, keeps the "mellem" wording with the same number
    // twice.
    const Case cases[] = {
        {1, 4, 4, "Alle 4 poster med CEN-1845 i indtastningen K1845"},
        {1, 1, 1, "Den ene post med CEN-1845 i indtastningen K1845"},
        {2, 3, 4, "Posterne mellem nr. 2 og nr. 3 i CEN-1845 i indtastningen K1845"},
        {1, 3, 4, "Posterne mellem nr. 1 og nr. 3 i CEN-1845 i indtastningen K1845"},
        {4, 4, 4, "Posterne mellem nr. 4 og nr. 4 i CEN-1845 i indtastningen K1845"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractedPostsText(c.first, c.last, c.count, "CEN-1845", "K1845"), c.text)
            << c.first << ".." << c.last << " of " << c.count;
    }
}

// The id is six characters wide, padded with blanks, and takes three initials at most: the fourth
// name, Holm, adds nothing.
TEST(ProjectTexts, UserIdFromTheNamesInitials) {
    EXPECT_EQ(userIdFromName("Anna Marie Berg Holm"), "AMB   ");
    EXPECT_EQ(userIdFromName("anna"), "A     ");
    // Leading blanks leave one blank in the first place of the id, while the double blank between
    // the names leaves none.
    EXPECT_EQ(userIdFromName("  anna  berg"), " AB   ");
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of the escape. The initials are raised to capitals in Windows-1252, E6 to C6 and F8 to D8.
    EXPECT_EQ(userIdFromName("\xE6" "dle \xF8" "strup"), "\xC6\xD8    ");
    const auto takenAmb = [](const std::string& id) { return id == "AMB   " || id == "AMB2  "; };
    // Both "AMB" and "AMB2" are taken, so the count goes on to 3. The first number tried is 2.
    EXPECT_EQ(unusedUserId("AMB   ", takenAmb), "AMB3  ");
    // An id that already fills all six places gives up its last character to the digit.
    EXPECT_EQ(unusedUserId("ABCDEF", [](const std::string& id) { return id == "ABCDEF"; }), "ABCDE2");
    // A free id comes back unchanged except for the padding to six, so callers can compare it with
    // stored ids of that width.
    EXPECT_EQ(unusedUserId("AB", [](const std::string&) { return false; }), "AB    ");
}

TEST(DocumentationItems, PageKeywordsAndGroupOneKeywordsNameTheirItems) {
    struct Case {
        const char* keyword;
        DocItem page;
        DocItem groupOne;
    };
    // A keyword is matched as a whole word: "Del" and "Dele" are found but "Delvis" is not, and
    // "Sogn" is found but "Sognekode" is not. The two lookups differ for "ZRV " and for "Skema
    // Land", so one cannot stand in for the other.
    const Case cases[] = {
        {"DocID", DocItem::None, DocItem::None},
        {"ZRVnr", DocItem::None, DocItem::None},
        {"ZRV ", DocItem::None, DocItem::TranscriptionNumber},
        {"Skema Land K\xF8" "bstad", DocItem::SourceForm, DocItem::BookKind},
        {"Del", DocItem::SourceForm, DocItem::SourceForm},
        {"Dele", DocItem::SourceForm, DocItem::SourceForm},
        {"Delvis", DocItem::None, DocItem::None},
        {"C &I M O", DocItem::IdCode, DocItem::IdCode},
        {"C HMB KMB", DocItem::BookKind, DocItem::BookKind},
        {"Sogn", DocItem::Sogn, DocItem::Sogn},
        {"Sognekode", DocItem::None, DocItem::None},
        {"Kildebem", DocItem::Kildebem, DocItem::Kildebem},
        {"Eksporttidspunkt", DocItem::Eksporttidspunkt, DocItem::Eksporttidspunkt},
    };
    for (const Case& c : cases) {
        // Keywords are padded to 50 as in a form definition, so a short keyword is followed by
        // blanks when it is compared.
        EXPECT_EQ(documentationPageItem(fixedWidth(c.keyword, 50)), c.page) << c.keyword;
        EXPECT_EQ(groupOneItem(fixedWidth(c.keyword, 50)), c.groupOne) << c.keyword;
    }
    // The hyphen takes the place of one padding blank, so the width stays at nine characters. A
    // name that already has its hyphen is left as it is.
    EXPECT_EQ(withCensusHyphen("CEN1845  "), "CEN-1845 ");
    EXPECT_EQ(withCensusHyphen("CEN-1845 "), "CEN-1845 ");
    // The path is cut right after the "data" folder and keeps the closing backslash, so a file
    // name can be added directly.
    EXPECT_EQ(imageRootOf("D:\\a\\data\\b\\c"), "D:\\a\\data\\");
    // The text from the dash on is gone, but blanks remain behind the version. A caller who wants
    // "3.12" alone has to trim the result.
    EXPECT_EQ(versionBeforeDash("3.12 - 3. oktober"), "3.12             ");
}

// Builds the smallest form the opening rules can work on: titles for all groups, each group
// counted as a data group, and one field in group 1.
FormDefinition censusForm(const std::vector<std::string>& titles, bool singleForm) {
    FormDefinition def;
    def.groupCount = static_cast<int>(titles.size());
    def.dataGroupCount = def.groupCount;
    for (int g = 1; g <= def.groupCount; ++g) {
        // Groups are numbered from 1 while the titles lie in a vector from 0, so group 1 takes
        // titles[0].
        def.group(g).groupTitle = fixedWidth(titles[static_cast<std::size_t>(g - 1)], 60);
    }
    def.group(1).fieldCount = 1;
    // This keyword alone decides what isSingleCensusForm answers in the tests below: true for
    // "Del", false for "Dele".
    def.group(1).fields.at(1).keyword = fixedWidth(singleForm ? "Del" : "Dele", 50);
    return def;
}

// Turns the flags into a rising list of group numbers, so a failed comparison prints the groups
// themselves. Flags above the given number of groups are not looked at.
std::vector<int> groupsInUse(const OneBasedArray<bool, kMaxGroups>& inUse, int groups) {
    std::vector<int> used;
    for (int g = 1; g <= groups; ++g) {
        if (inUse.at(g)) used.push_back(g);
    }
    return used;
}

// What a stored documentation says of its transcription's data: a count of records or an
// export means the database holds data; a blank, unreadable or negative count is none.
TEST(DocumentationItems, TheRecordCountAndTheExportTimeSayTheTranscriptionHoldsData) {
    // The values below are filled in this order: 2 is the export time and 3 the count of records.
    const GroupDefinition doc = test::groupOf({{"Indtastningsnr.", "DocID"},
                                               {"Eksporteret", "Eksporttidspunkt"},
                                               {"Antal poster", "Poster"},
                                               {"Datamappe", "Sti"}});
    struct Case {
        const char* count;
        const char* exported;
        std::int32_t recordCount;
        bool holdsData;
    };
    // "12a" gives 0, not 12: a count with anything but blanks around the digits is dropped as a
    // whole. In the last row the export time alone is enough to say that there is data.
    const Case cases[] = {
        {"", "", 0, false},       {"0", "  ", 0, false},         {" 12 ", "", 12, true},
        {"12a", "", 0, false},    {"-3", "", 0, false},          {"", "20261212 22:10", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + "|" + c.exported);
        FieldValues values;
        values.at(1) = "K1845";
        values.at(2) = c.exported;
        values.at(3) = c.count;
        values.at(4) = "/data/";
        const DocumentedData data = documentedData(doc, values);
        EXPECT_EQ(data.recordCount, c.recordCount);
        // The time is stored trimmed, so a field of two blanks ends as an empty text and does not
        // count as an export.
        EXPECT_EQ(data.exportTime, std::string(trim(c.exported)));
        EXPECT_EQ(data.holdsData(), c.holdsData);
    }
    // The count is 0 here, so the text rests on the export time alone. The number comes in padded
    // and must be trimmed both in the sentence and in the file name.
    EXPECT_EQ(missingDatabaseQuestion("/data/K1845.vdb", "K1845   ", DocumentedData{0, "20261212 22:10"}),
              "Databasen /data/K1845.vdb findes ikke.\rDokumentationen af K1845 siger, at den er eksporteret "
              "20261212 22:10.\rJeg opretter ikke en ny, tom database i dens sted.\r\r"
              "Ja: v\xE6lg en sikkerhedskopi, der kan genskabe den\rNej: udpeg den mappe, hvor K1845.vdb ligger\r"
              "Annuller: tilbage til startsiden");
}

// Group 1 is in use at each opening tested here, whatever the text names.
TEST(PartsInUse, TheOpeningTakesTheNamesFollowedByABlank) {
    const FormDefinition census =
        censusForm({"Hovedvinduet", "CEN-1801", "CEN-1845", "CEN-1845-Personer"}, true);
    EXPECT_TRUE(isSingleCensusForm(census));
    // "CEN-1845-Personer" begins with the same eight characters, but the name in the text is
    // followed by a blank and not by a hyphen, so group 4 stays out.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening(fixedWidth("CEN-1845", 200), census, true), 4), (std::vector<int>{1, 3}));
    // The last name has no blank after it, so the end of the text must serve as one.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening("CEN-1845 CEN-1845-Personer", census, true), 4),
              (std::vector<int>{1, 3, 4}));
    // Names of parts are found whatever their case.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening("cen-1801", census, true), 4), (std::vector<int>{1, 2}));
    const FormDefinition parish = censusForm({"Hoved", "D\xE5" "b (f\xF8" "dte)", "Viede 1814", "Begravede"}, false);
    EXPECT_FALSE(isSingleCensusForm(parish));
    // The text begins with "VIEDE" but goes on without a blank, so group 3 is not opened.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening("VIEDEBOG", parish, false), 4), (std::vector<int>{1}));
    // "Viede" is enough to open the group titled "Viede 1814"; the year need not be in the text.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening("Viede Begravede", parish, false), 4), (std::vector<int>{1, 3, 4}));
    const auto all = partsInUseAtOpening("Alle", parish, false);
    // The flag is set far beyond the four groups of this form, so readers of the array must stop
    // at the form's own group count.
    EXPECT_TRUE(all.at(50));
    // Unlike the names of parts, the word "Alle" is matched with its capital. In small letters it
    // opens nothing but group 1.
    EXPECT_EQ(groupsInUse(partsInUseAtOpening("alle", parish, false), 4), (std::vector<int>{1}));
}

TEST(EditModes, TheBottomRowFollowsTheModeTheRecordAndTheGroup) {
    // The rows of the table fill these members by position. A bool added in the middle would shift
    // the later ones and still compile.
    struct Case {
        int group;
        RecordMode mode;
        int seq;
        int count;
        bool first, last, insert, remove, add, change, save, browsing;
        bool writable = true;  // false: the group's file is only shown
    };
    // Groups: 1..4 data groups, 5 user, 6 documentation, 7 import documentation.
    const Case cases[] = {
        {1, RecordMode::browse, 1, 1, false, false, false, false, false, true, false, true},  // Hovedvinduet
        {2, RecordMode::browse, 2, 3, true, true, true, true, true, true, false, true},
        {2, RecordMode::browse, 0, 0, false, false, false, false, true, false, false, true},  // empty group
        {2, RecordMode::proofBrowse, 3, 3, true, false, true, true, true, true, true, true},
        {2, RecordMode::append, 4, 3, false, false, false, false, false, false, true, false},
        {2, RecordMode::insert, -2, 3, false, false, false, false, false, false, true, false},
        {6, RecordMode::browse, 0, 0, false, false, false, false, true, false, true, true},  // documentation page
        {5, RecordMode::append, 1, 0, false, false, false, false, false, false, true, false},
        // a file only shown: moving on, and nothing that writes
        {2, RecordMode::browse, 2, 3, true, true, false, false, false, false, false, true, false},
        {2, RecordMode::proofBrowse, 2, 3, true, true, false, false, false, false, false, true, false},
        {2, RecordMode::append, 4, 3, false, false, false, false, false, false, false, false, false},
    };
    // While browsing, "first" and "last" depend on the place in the group: at 2 of 3 both are on,
    // at 3 of 3 only "first" is, and at 1 of 1 or 0 of 0 neither. In append and insert modes both
    // are off, whatever the count.
    for (const Case& c : cases) {
        const NavigationRow row = navigationRow({c.group, 4, 6, 5, 7, c.mode, c.seq, c.count, c.writable});
        SCOPED_TRACE(std::to_string(c.group) + " '" + static_cast<char>(c.mode) + "'" + (c.writable ? "" : " shown only"));
        EXPECT_TRUE(row.recordButtonsShown);
        EXPECT_EQ(row.first, c.first);
        EXPECT_EQ(row.last, c.last);
        EXPECT_EQ(row.insert, c.insert);
        EXPECT_EQ(row.remove, c.remove);
        EXPECT_EQ(row.add, c.add);
        EXPECT_EQ(row.change, c.change);
        EXPECT_EQ(row.save, c.save);
        EXPECT_EQ(row.browsing, c.browsing);
    }
    // Neither group 0, below the numbering from 1, nor the import documentation has record
    // buttons.
    EXPECT_FALSE(navigationRow({0, 4, 6, 5, 7, RecordMode::browse, 0, 0}).recordButtonsShown);
    EXPECT_FALSE(navigationRow({7, 4, 6, 5, 7, RecordMode::browse, 0, 0}).recordButtonsShown);
    EXPECT_TRUE(navigationRow({3, 4, 6, 5, 7, RecordMode::browse, 0, 0}).groupButtonsShown);
    EXPECT_FALSE(navigationRow({1, 4, 6, 5, 7, RecordMode::browse, 0, 0}).groupButtonsShown);
}

// Each mode: the save it makes and the mode after a successful save.
TEST(EditModes, TheSaveOfEachModeAndTheModeAfterIt) {
    using M = RecordMode;
    struct Case {
        M mode;
        SaveKind kind;
        M after;
    };
    // A series of children takes two modes. The first child is saved at the end and turns the mode
    // into appendChild, which inserts each later child and stays as it is. The other insert modes
    // and correct fall back to browse after one record, while append and proofBrowse go on.
    const Case cases[] = {
        {M::append, SaveKind::append, M::append},
        {M::firstChild, SaveKind::append, M::appendChild},
        {M::appendChild, SaveKind::insertBefore, M::appendChild},
        {M::insert, SaveKind::insertBefore, M::browse},
        {M::proofInsert, SaveKind::insertBefore, M::browse},
        {M::insertChild, SaveKind::insertChildBefore, M::browse},
        {M::correct, SaveKind::overwrite, M::browse},
        {M::proofBrowse, SaveKind::overwrite, M::proofBrowse},
        {M::importedDocumentation, SaveKind::overwrite, M::browse},
        {M::browse, SaveKind::overwrite, M::browse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveKindOf(c.mode), c.kind) << letterOf(c.mode);
        EXPECT_EQ(modeAfterSave(c.mode), c.after) << letterOf(c.mode);
    }
}

TEST(NewRecord, TheFirstMatchingKeywordDecides) {
    // The order of the rules matters where a keyword fits two of them: "Tæl op Huskes" counts up
    // although it also holds "Huskes". "Kildeår" must stand alone, since with " x" behind it the
    // field is left empty.
    const std::pair<const char*, NewFieldRule> cases[] = {
        {"Auto", NewFieldRule::Sequence},           {"T\xE6l op", NewFieldRule::CountUp},
        {"T\xE6l op Huskes", NewFieldRule::CountUp}, {"Kilde\xE5r", NewFieldRule::Keep},
        {"Huskes:01", NewFieldRule::Keep},          {"X-ref", NewFieldRule::ParentReference},
        {"X-nr", NewFieldRule::LinkNumber},         {"X+ref", NewFieldRule::NoChildren},
        {"X+nr", NewFieldRule::ZeroChildren},       {"Kopi:   6prev", NewFieldRule::Copy},
        {"Abc:02", NewFieldRule::Empty},            {"Kilde\xE5r x", NewFieldRule::Empty},
    };
    for (const auto& [keyword, rule] : cases) EXPECT_EQ(newFieldRule(fixedWidth(keyword, 50)), rule) << keyword;
    EXPECT_EQ(countedUp("41"), "42");
    // Blanks around the number are dropped and not put back, so " 9 " becomes "10".
    EXPECT_EQ(countedUp(" 9 "), "10");
    // Without a whole number there is no result at all; "4a" is not read as 4.
    EXPECT_FALSE(countedUp(""));
    EXPECT_FALSE(countedUp("4a"));
    // The field number is right-aligned in the four columns after the colon and the word starts
    // right behind them. That is how 6 and "prev" are told apart without a separator.
    EXPECT_EQ(copyRule("Kopi:   6prev")->field, 6);
    EXPECT_EQ(copyRule("Kopi:   6prev")->word, "prev  ");
    EXPECT_EQ(copyRule("Kopi:  11F7")->word, "F7    ");
    // The layout is as valid as with 11 above, so this shows that the field number has an upper
    // limit.
    EXPECT_FALSE(copyRule("Kopi:  61prev"));
    EXPECT_FALSE(copyRule("Kopi: xx prev"));
}

TEST(NewRecord, TheImageReferenceMovesFiftyPixelsDown) {
    const auto step = nextImagePosition("D:\\ao\\b1.jpg [120,300]");
    // Stops the test here, since the lines below read the result and may not do so when it is
    // empty.
    ASSERT_TRUE(step);
    // Only the second number moves, from 300 to 350. The path in front is kept, and the bracketed
    // part is also returned by itself.
    EXPECT_EQ(step->fieldText, "D:\\ao\\b1.jpg [120,350]");
    EXPECT_EQ(step->positionText, "[120,350]");
    EXPECT_FALSE(nextImagePosition("[120,300]"));  // the "[" must follow the first character
    EXPECT_FALSE(nextImagePosition("b1.jpg 120,300"));
    EXPECT_FALSE(nextImagePosition("b1.jpg [a,300]"));
}

TEST(MandatoryFields, CopiesChangedTextsAndFindsTheFirstEmptyMandatoryField) {
    GroupDefinition group = test::groupOf({{"L1", "Auto"}, {"L2", ""}, {"L3", ""}, {"L4", "Kopi:   2prev"},
                                           {"L5", ""}, {"L6", "AOopslag"}});
    group.fields.at(1).obligatory = "Ja";
    group.fields.at(5).obligatory = "Ja";
    FieldValues values;
    values.fill("");
    // Field 1 is mandatory and filled, field 5 is mandatory and blank, so 5 is reported. The texts
    // are copied into the values even though the check fails.
    MandatoryCheck check = checkMandatoryFields(group, {"7", "", "  Ribe", "x", "", ""}, values);
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.missingField, 5);
    EXPECT_FALSE(check.empty);
    EXPECT_TRUE(check.modified);
    EXPECT_EQ(values.at(3), "Ribe");  // copied without its leading blanks
    EXPECT_EQ(values.at(4), "");       // a "Kopi" field is not the user's text

    // The check before left "Ribe" in field 3. Without this reset the blank text below would count
    // as a change.
    values.fill("");
    // "7" stands in the "Auto" field and "x" in the "Kopi" field. Neither counts as typed by the
    // user, so the record is empty and the blank mandatory field 5 does not stop it.
    check = checkMandatoryFields(group, {"7", "", "", "x", "", ""}, values);
    EXPECT_TRUE(check.passed);  // an empty record has no mandatory fields
    EXPECT_TRUE(check.empty);
    EXPECT_FALSE(check.modified);

    values.at(2) = "Gammel";
    check = checkMandatoryFields(group, {"7", "", "Ribe", "", "Jens", ""}, values);
    EXPECT_TRUE(check.modified);  // clearing a field before the first filled one is a change
    EXPECT_EQ(values.at(2), "");
    // Field 1 is also mandatory and blank in the next check, yet 6 is reported: a blank "Auto"
    // field is passed over.
    group.fields.at(6).obligatory = "Ja";
    EXPECT_EQ(checkMandatoryFields(group, {"", "", "Ribe", "", "Jens", ""}, values).missingField, 6);
}

}  // namespace
}  // namespace vurn
