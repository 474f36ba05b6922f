#pragma once
// The three-digit numbers of the message list. A number groups the lines of one command area
// and decides whether the focus stays in the list (MessageList::KeepsFocus).
#include <string_view>

namespace velmora::msg {

inline constexpr std::string_view kLoaded = "010";
inline constexpr std::string_view kSaved = "020";  // saved or not saved
inline constexpr std::string_view kClosed = "030";
inline constexpr std::string_view kCut = "100";
inline constexpr std::string_view kCopy = "110";
inline constexpr std::string_view kPaste = "121";
inline constexpr std::string_view kReversePath = "122";
inline constexpr std::string_view kDelete = "130";
inline constexpr std::string_view kMirrorAndNames =
    "200";  // file mirroring, name and comment entry
inline constexpr std::string_view kShiftBaseOpened = "211";
inline constexpr std::string_view kShiftTcpOpened = "212";
inline constexpr std::string_view kShiftWorldOpened = "213";
inline constexpr std::string_view kShiftAxisOpened = "214";
inline constexpr std::string_view kCleaning = "220";    // block change, cleaning, clean master
inline constexpr std::string_view kNotShifted = "221";  // points not moved in BASE, WORLD, AXIS
inline constexpr std::string_view kTcpShift = "222";    // problems per point of a TCP shift
inline constexpr std::string_view kCleanResult = "230";
inline constexpr std::string_view kInputError = "300";  // entry fields; hot edit BASE; shifts
inline constexpr std::string_view kGeometryError = "351";
inline constexpr std::string_view kOutput = "600";   // printing and output
inline constexpr std::string_view kVersion = "700";  // the version, and notes of the window itself
inline constexpr std::string_view kError = "999";    // missing file, unreadable variable, ...

// Path view: the comparison of the loaded program with its stored copy.
inline constexpr std::string_view kPathCompare = "710";

// Software limit switch adaptation.
inline constexpr std::string_view kSoftLimits = "420";
// Copy dialog and file mirroring.
inline constexpr std::string_view kNoFileName = "121";  // a copy without a destination name
inline constexpr std::string_view kUtilityOn = "400";   // a utility of the program list started

// TCP and base adjustment: start, result and exit lines carry the mode's number; the scan and
// its time lines always carry the base adjustment's.
inline constexpr std::string_view kTcpAdjust = "240";
inline constexpr std::string_view kBaseAdjust = "250";
// Undo and redo, backups on save.
inline constexpr std::string_view kUndo = "140";    // a step undone or redone, or none there
inline constexpr std::string_view kBackup = "025";  // a backup kept, refused or brought back
// Hot edit: the opening messages of its modes, entries beyond their limits, and the points a
// correction cannot change (HOME) or the tool direction. Its results use kInputError.
inline constexpr std::string_view kHotEditBase = "300";
inline constexpr std::string_view kHotEditTool = "310";
inline constexpr std::string_view kHotEditWorld = "320";
inline constexpr std::string_view kHotEditOnlineLimits = "330";
inline constexpr std::string_view kHotEditClamped = "340";
inline constexpr std::string_view kHotEditTts = "341";
inline constexpr std::string_view kHotEditTtsLimits = "342";
inline constexpr std::string_view kHotEditClampedTts = "342";
inline constexpr std::string_view kHotEditOfflineLimits = "343";
inline constexpr std::string_view kHotEditPointNote = "400";
// Reference-point shift.
inline constexpr std::string_view kTwoPointShift = "411";
inline constexpr std::string_view kSixPointShift = "412";

}  // namespace velmora::msg
