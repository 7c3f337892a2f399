#pragma once
// The controls of the import rules dialog (186), named once for its window code and its tests.
#include <string_view>

namespace vurn::rules_dialog {

constexpr int kDialog = 186;
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAddEntry = 4;          // "Tilføj": a translation entry
constexpr int kFieldName = 1169;      // "Felt nr:" the field whose rule is edited

// The rule choices (radio buttons). Three have no control id and are found by their names.
constexpr int kChoiceNone = 1176;
constexpr int kChoiceSkip = 1177;
constexpr int kChoiceFixedText = 1188;
constexpr int kChoiceDateCheck = 1171;
constexpr int kChoiceNumberShift = 1178;
constexpr int kChoiceAgeSplit = 1199;
constexpr int kChoiceSplit = 1179;
constexpr int kChoiceMerge = 1190;
constexpr int kChoiceTranslate = 1192;
constexpr int kChoiceCopyPrevious = 1213;
constexpr std::string_view kChoiceMultipleSplitName = "radioRuleMultipleSplit";
constexpr std::string_view kChoiceDoubleLineName = "radioRuleDoubleLine";
constexpr std::string_view kChoiceNameSplitName = "radioRuleNameSplit";

// Split.
constexpr int kSplitSeparators = 1180;
constexpr int kSplitNameBefore = 1183;
constexpr int kSplitNameAfter = 1184;
// Merge.
constexpr int kMergeJoin = 1205;
constexpr int kMergePartner = 1181;
constexpr int kMergeName = 1185;
// Fixed text.
constexpr int kFixedText = 1186;
constexpr int kFixedName = 1187;
constexpr int kFixedSkip = 1204;
// Date check.
constexpr int kDateInvalidName = 1189;
constexpr int kDateYearName = 1198;
// Translation.
constexpr int kTranslateFrom = 1194;
constexpr int kTranslateTo = 1195;
constexpr int kTranslateOther = 1193;
constexpr int kTranslateEntries = 1191;
constexpr int kRemoveEntry = 1196;
// Age split.
constexpr int kAgeUnits = 1202;
constexpr int kAgeRestName = 1200;
// Double line.
constexpr int kDoubleLineName = 1201;
// Number shift.
constexpr int kShiftSample = 1219;
constexpr int kShiftTarget = 1216;
constexpr int kShiftName = 1214;
// Multiple split.
constexpr int kMultipleSeparators = 1210;
constexpr int kMultipleCountText = 1217;
constexpr int kMultipleCount = 1218;
constexpr int kMultipleName = 1212;
// Name split.
constexpr int kNameFirstLast = 1228;
constexpr int kNameLastFirst = 1229;
constexpr int kNameFirstPart = 1197;
constexpr int kNameSecondPart = 1206;

}  // namespace vurn::rules_dialog
