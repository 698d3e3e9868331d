/*
 * Maps the program's numbered strings and its menu and dialog texts to English source text and
 * passes that text through Qt's translation catalogues. Two constant tables hold the texts. One is
 * keyed by resource number and one by TemplateText, and each text is wrapped in QT_TRANSLATE_NOOP
 * or QT_TRANSLATE_N_NOOP. These macros leave the literal unchanged but let lupdate collect it
 * under the "StringTable" context. Each LoadStr overload scans its table for the key and hands the
 * found literal to Translated, so the English literal serves as both the catalogue key and the
 * fallback text. A key with no row gives an empty QString rather than an error, and LoadEnglishStr
 * returns a numbered row's literal untranslated.
 */
#include "app/common/StringTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "preview/SynthLibrary.h"

namespace tonaro {

namespace {

// Without a catalogue for the language, translate() gives the English text back unchanged.
QString Translated(const char* text, int count) {
    // The context passed here must equal the "StringTable" context that every table entry below
    // names, or each lookup misses the catalogue and falls back to the English literal. A count of
    // -1 asks for no plural handling. A count of zero or more lets a catalogue choose the plural
    // form entered for that number and replaces any %n in the result.
    return QCoreApplication::translate(kStringTableContext, text, nullptr, count);
}

// One row of the numbered table: the resource number a caller passes to LoadStr, paired with the
// English literal it stands for.
struct NumberedString {
    // Held as a plain int so that the int given to LoadStr compares with it directly. Prompt
    // numbers equal the command numbers in ResourceIds.h; for example, kIdsPromptAdd and kCmdAdd
    // are both 32771.
    int id;
    // A string literal with static storage, so the pointer EnglishText hands out stays valid for
    // the whole run. Its bytes are the source text the catalogues are searched by.
    const char* text;
};

// The message the command line prints too, written out here so that the catalogues find it.
static_assert(std::string_view(kSynthMissingMessage) == "libmevo22k.so is not found.");

// The static_assert above compares kSynthMissingMessage with the same literal written in this
// table's first row, so changing that message breaks the build until the assertion and the row are
// changed together. Rows are searched in order and the first matching id wins. Numbers without a
// row here, such as kIdsDocTemplate and kIdsHelpFile, make LoadStr return an empty string.
// kIdsByteFormat uses QT_TRANSLATE_N_NOOP so that its catalogue entry can carry plural forms
// chosen by the count given to LoadStr.
constexpr NumberedString kStrings[] = {
    {kIdsSynthMissing, QT_TRANSLATE_NOOP("StringTable", "libmevo22k.so is not found.")},
    {kIdsWaveOutFailed, QT_TRANSLATE_NOOP("StringTable", "Failed to open WAVE OUT.")},
    {kIdsColumnName, QT_TRANSLATE_NOOP("StringTable", "Name")},
    {kIdsColumnPlayTime, QT_TRANSLATE_NOOP("StringTable", "Play Time")},
    {kIdsColumnClass, QT_TRANSLATE_NOOP("StringTable", "Class")},
    {kIdsColumnConvertedSize, QT_TRANSLATE_NOOP("StringTable", "Converted Size")},
    {kIdsInstalling, QT_TRANSLATE_NOOP("StringTable", "Installing...")},
    {kIdsAdding, QT_TRANSLATE_NOOP("StringTable", "Adding...")},
    {kIdsUnsupportedHeading, QT_TRANSLATE_NOOP("StringTable", "This file format is not supported.")},
    {kIdsDuplicateHeading, QT_TRANSLATE_NOOP("StringTable", "The file is already in the list.")},
    {kIdsByteFormat, QT_TRANSLATE_N_NOOP("StringTable", " %1 byte")},
    {kIdsWarning, QT_TRANSLATE_NOOP("StringTable", "Warning")},
    {kIdsNameTaken, QT_TRANSLATE_NOOP("StringTable", "Audio data with the same name already exists in the list.")},
    {kIdsNoMemory, QT_TRANSLATE_NOOP("StringTable", "Insufficient memory")},
    {kIdsColumnVolume, QT_TRANSLATE_NOOP("StringTable", "Converted Volume")},
    {kIdsColumnRate, QT_TRANSLATE_NOOP("StringTable", "Sampling Rate")},
    {kIdsVolumeTitle, QT_TRANSLATE_NOOP("StringTable", "%1 - Volume Conversion Control")},
    {kIdsRateTitle, QT_TRANSLATE_NOOP("StringTable", "%1 - Adjust Sampling Rate")},
    {kIdsPromptAdd, QT_TRANSLATE_NOOP("StringTable", "Add files")},
    {kIdsPromptDelete, QT_TRANSLATE_NOOP("StringTable", "Delete the selected file")},
    {kIdsPromptRename, QT_TRANSLATE_NOOP("StringTable", "Rename the selected file")},
    {kIdsPromptPlay, QT_TRANSLATE_NOOP("StringTable", "Play the selected file")},
    {kIdsPromptStop, QT_TRANSLATE_NOOP("StringTable", "Stop playing")},
    {kIdsPromptInstall, QT_TRANSLATE_NOOP("StringTable", "Install during the next HotSync operation")},
    {kIdsPromptAdjustVolume, QT_TRANSLATE_NOOP("StringTable", "Adjust volume")},
    {kIdsPromptAdjustRate, QT_TRANSLATE_NOOP("StringTable", "Adjust Sampling Rate")},
    {kIdsPromptSaveToFolder, QT_TRANSLATE_NOOP("StringTable", "Save the checked files as databases in a folder")},
    {kIdsPromptAddFolder, QT_TRANSLATE_NOOP("StringTable", "Add the MIDI and sound files in a folder and below it")},
    {kIdsPromptExport,
     QT_TRANSLATE_NOOP("StringTable", "Write the selected entries as MIDI and WAVE files in a folder")},
    {kIdsPromptCheck, QT_TRANSLATE_NOOP("StringTable", "Check the selected files")},
    {kIdsPromptUncheck, QT_TRANSLATE_NOOP("StringTable", "Uncheck the selected files")},
    {kIdsPromptCheckAll, QT_TRANSLATE_NOOP("StringTable", "Check every file in the list")},
    {kIdsPromptUncheckAll, QT_TRANSLATE_NOOP("StringTable", "Uncheck every file in the list")},
    {kIdsPromptUndo, QT_TRANSLATE_NOOP("StringTable", "Undo the last change to the list")},
    {kIdsPromptRedo, QT_TRANSLATE_NOOP("StringTable", "Redo the change undone last")},
    {kIdsAppTitle, QT_TRANSLATE_NOOP("StringTable", "Tonaro 2")},
    {kIdsIdleMessage, QT_TRANSLATE_NOOP("StringTable", "Press [F1] to show help")},
    {kIdsHelpModeMessage, QT_TRANSLATE_NOOP("StringTable", "Select item to show help")},
    {kIdsZeroBytes, QT_TRANSLATE_NOOP("StringTable", " 0 byte")},
};

// One row of the template table, keyed by a TemplateText enumerator instead of a number. In these
// texts, %1, %2 and %3 are placeholders that the caller fills with QString::arg after translation.
// A "\n" splits a button or message over two lines, and kAddFilter holds description and pattern
// fields separated by "|". Because lookup is by key, the row order need not follow the
// enumeration. A key that has no row yields an empty QString.
struct TemplateString {
    // A scoped enum, so only a TemplateText value can match in the search below; an int from the
    // numbered table cannot be confused with it.
    TemplateText key;
    // Same rule as NumberedString::text: a static English literal that is both the catalogue key
    // and the text shown when no catalogue matches.
    const char* text;
};

// "&" marks the letter that Alt+letter reaches; menus and buttons show it underlined.
constexpr TemplateString kTemplateStrings[] = {
    {TemplateText::kMenuFile, QT_TRANSLATE_NOOP("StringTable", "&File")},
    {TemplateText::kMenuEdit, QT_TRANSLATE_NOOP("StringTable", "&Edit")},
    {TemplateText::kMenuExecute, QT_TRANSLATE_NOOP("StringTable", "E&xecute")},
    {TemplateText::kMenuHelp, QT_TRANSLATE_NOOP("StringTable", "&Help")},
    {TemplateText::kMenuAdd, QT_TRANSLATE_NOOP("StringTable", "&Add...")},
    {TemplateText::kMenuDelete, QT_TRANSLATE_NOOP("StringTable", "&Delete")},
    {TemplateText::kMenuExit, QT_TRANSLATE_NOOP("StringTable", "E&xit")},
    {TemplateText::kMenuRename, QT_TRANSLATE_NOOP("StringTable", "&Rename")},
    {TemplateText::kMenuAdjustRate, QT_TRANSLATE_NOOP("StringTable", "Adjust &Sampling Rate...")},
    {TemplateText::kMenuAdjustVolume, QT_TRANSLATE_NOOP("StringTable", "Adjust &Volume...")},
    {TemplateText::kMenuPlay, QT_TRANSLATE_NOOP("StringTable", "&Play")},
    {TemplateText::kMenuStop, QT_TRANSLATE_NOOP("StringTable", "&Stop")},
    {TemplateText::kMenuInstall, QT_TRANSLATE_NOOP("StringTable", "&Install on next HotSync...")},
    {TemplateText::kMenuHelpContents, QT_TRANSLATE_NOOP("StringTable", "&Help...")},
    {TemplateText::kMenuAbout, QT_TRANSLATE_NOOP("StringTable", "&About Tonaro 2...")},
    {TemplateText::kButtonAdd, QT_TRANSLATE_NOOP("StringTable", "&Add")},
    {TemplateText::kButtonDelete, QT_TRANSLATE_NOOP("StringTable", "&Delete")},
    {TemplateText::kButtonRename, QT_TRANSLATE_NOOP("StringTable", "&Rename")},
    {TemplateText::kButtonAdjustRate, QT_TRANSLATE_NOOP("StringTable", "Adjust &Sampling Rate")},
    {TemplateText::kButtonAdjustVolume, QT_TRANSLATE_NOOP("StringTable", "Adjust &Volume")},
    {TemplateText::kButtonInstall, QT_TRANSLATE_NOOP("StringTable", "&Install on next\nHotSync")},
    {TemplateText::kButtonOk, QT_TRANSLATE_NOOP("StringTable", "OK")},
    {TemplateText::kButtonCancel, QT_TRANSLATE_NOOP("StringTable", "Cancel")},
    {TemplateText::kTimeZero, QT_TRANSLATE_NOOP("StringTable", "00:00")},
    {TemplateText::kRate44100, QT_TRANSLATE_NOOP("StringTable", "44.1")},
    {TemplateText::kRate22050, QT_TRANSLATE_NOOP("StringTable", "22.05")},
    {TemplateText::kRate11025, QT_TRANSLATE_NOOP("StringTable", "11.025")},
    {TemplateText::kRate8000, QT_TRANSLATE_NOOP("StringTable", "8.0")},
    {TemplateText::kKilohertz, QT_TRANSLATE_NOOP("StringTable", "kHz")},
    {TemplateText::kPlayTimeLabel, QT_TRANSLATE_NOOP("StringTable", "Play Time")},
    {TemplateText::kConvertedSizeLabel, QT_TRANSLATE_NOOP("StringTable", "Converted Size")},
    {TemplateText::kNameTakenBy, QT_TRANSLATE_NOOP("StringTable", "Another entry is already named \u201c%1\u201d.")},
    {TemplateText::kSortedAscending, QT_TRANSLATE_NOOP("StringTable", "Sorted ascending")},
    {TemplateText::kSortedDescending, QT_TRANSLATE_NOOP("StringTable", "Sorted descending")},
    {TemplateText::kMidiVolumeLow, QT_TRANSLATE_NOOP("StringTable", "0")},
    {TemplateText::kMidiVolumeMiddle, QT_TRANSLATE_NOOP("StringTable", "64")},
    {TemplateText::kMidiVolumeHigh, QT_TRANSLATE_NOOP("StringTable", "127")},
    {TemplateText::kWaveGainLow, QT_TRANSLATE_NOOP("StringTable", "-12dB")},
    {TemplateText::kWaveGainMiddle, QT_TRANSLATE_NOOP("StringTable", "0dB")},
    {TemplateText::kWaveGainHigh, QT_TRANSLATE_NOOP("StringTable", "+12dB")},
    {TemplateText::kWaveGainValue, QT_TRANSLATE_NOOP("StringTable", "%1dB")},
    {TemplateText::kNoSampleClips, QT_TRANSLATE_NOOP("StringTable", "No sample clips")},
    {TemplateText::kOneSampleClips, QT_TRANSLATE_NOOP("StringTable", "1 sample clips at %1 dB")},
    {TemplateText::kSamplesClip, QT_TRANSLATE_N_NOOP("StringTable", "%1 samples clip at %2 dB")},
    {TemplateText::kAboutTitle, QT_TRANSLATE_NOOP("StringTable", "Tonaro 2 Version Information")},
    {TemplateText::kAboutText, QT_TRANSLATE_NOOP("StringTable", "Tonaro 2 Version %1")},
    {TemplateText::kProgressTitle, QT_TRANSLATE_NOOP("StringTable", "Progressing...")},
    {TemplateText::kProgressCurrent, QT_TRANSLATE_NOOP("StringTable", "<Current>")},
    {TemplateText::kAddWarningIntro, QT_TRANSLATE_NOOP("StringTable", "The following file(s) cannot be added:")},
    {TemplateText::kAddFilter,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "MIDI, sound and sound database "
         "files|*.mid;*.midi;*.wav;*.wave;*.mp3;*.ogg;*.oga;*.opus;*.flac;*.aif;*.aiff;*.pdb|All files|*.*||")},
    {TemplateText::kTooManyFiles, QT_TRANSLATE_NOOP("StringTable", "Too many files.")},
    {TemplateText::kTooManyFilesCaption, QT_TRANSLATE_NOOP("StringTable", "Tonaro")},
    {TemplateText::kMenuAddFolder, QT_TRANSLATE_NOOP("StringTable", "Add &Folder...")},
    {TemplateText::kAddFolderCaption, QT_TRANSLATE_NOOP("StringTable", "Add the MIDI and Sound Files of a Folder")},
    {TemplateText::kUnreadableHeading, QT_TRANSLATE_NOOP("StringTable", "The file cannot be read.")},
    {TemplateText::kUnreadableLine, QT_TRANSLATE_NOOP("StringTable", "%1: %2")},
    {TemplateText::kNotRegularFile, QT_TRANSLATE_NOOP("StringTable", "not a regular file")},
    {TemplateText::kNoSoundFilesInFolder, QT_TRANSLATE_NOOP("StringTable", "no MIDI or sound files in this folder")},
    {TemplateText::kNameInFolder, QT_TRANSLATE_NOOP("StringTable", "%1 (in %2)")},
    {TemplateText::kMenuSaveToFolder, QT_TRANSLATE_NOOP("StringTable", "&Save Databases to Folder...")},
    {TemplateText::kSaveToFolderCaption, QT_TRANSLATE_NOOP("StringTable", "Save Databases to Folder")},
    {TemplateText::kSaving, QT_TRANSLATE_NOOP("StringTable", "Saving...")},
    {TemplateText::kInstallUserTitle, QT_TRANSLATE_NOOP("StringTable", "Starting Installation")},
    {TemplateText::kUserNameLabel, QT_TRANSLATE_NOOP("StringTable", "User Name")},
    {TemplateText::kButtonExecute, QT_TRANSLATE_NOOP("StringTable", "Execute")},
    {TemplateText::kInstallDoneTitle, QT_TRANSLATE_NOOP("StringTable", "Installation completed")},
    {TemplateText::kInstallDoneText,
     QT_TRANSLATE_NOOP("StringTable",
                       "The file(s) will be installed to the Palm OS device during the next HotSync operation.")},
    {TemplateText::kSavedToFolderText, QT_TRANSLATE_NOOP("StringTable", "The file(s) were saved in the folder:\n%1")},
    {TemplateText::kReplaceTitle, QT_TRANSLATE_NOOP("StringTable", "Replace File")},
    {TemplateText::kReplaceText,
     QT_TRANSLATE_NOOP("StringTable", "\u201c%1\u201d already exists in \u201c%2\u201d. Replace it?")},
    {TemplateText::kButtonReplace, QT_TRANSLATE_NOOP("StringTable", "&Replace")},
    {TemplateText::kButtonSkip, QT_TRANSLATE_NOOP("StringTable", "&Skip")},
    {TemplateText::kButtonReplaceAll, QT_TRANSLATE_NOOP("StringTable", "Replace &All")},
    {TemplateText::kDumpFolderFailed,
     QT_TRANSLATE_NOOP("StringTable", "The folder \u201c%1\u201d for the debug dump cannot be made: %2.")},
    {TemplateText::kInstallFailedIntro,
     QT_TRANSLATE_NOOP("StringTable", "Failed to queue the following audio data for installation:")},
    {TemplateText::kPalmDesktopMissingText,
     QT_TRANSLATE_NOOP("StringTable", "Palm Desktop software is required to be installed before using this function.")},
    {TemplateText::kButtonChooseFolder, QT_TRANSLATE_NOOP("StringTable", "&Choose Folder...")},
    {TemplateText::kChoosePalmDesktopCaption, QT_TRANSLATE_NOOP("StringTable", "Choose the Palm Desktop Folder")},
    {TemplateText::kInstallWrittenTo,
     QT_TRANSLATE_NOOP("StringTable", "The databases were written to the folder:\n%1")},
    {TemplateText::kInstallPartTitle, QT_TRANSLATE_NOOP("StringTable", "Installation incomplete")},
    {TemplateText::kInstallPartSummary,
     QT_TRANSLATE_N_NOOP("StringTable",
                         "%1 of %2 file(s) will be installed to the Palm OS device during the next HotSync operation. "
                         "They were written to the folder:\n%3")},
    {TemplateText::kNothingWrittenTo, QT_TRANSLATE_NOOP("StringTable", "Nothing was written to the folder:\n%1")},
    {TemplateText::kSaveDoneTitle, QT_TRANSLATE_NOOP("StringTable", "Databases saved")},
    {TemplateText::kSavePartTitle, QT_TRANSLATE_NOOP("StringTable", "Some databases were not saved")},
    {TemplateText::kSavePartSummary,
     QT_TRANSLATE_N_NOOP("StringTable", "%1 of %2 file(s) were saved in the folder:\n%3")},
    {TemplateText::kSaveFailedTitle, QT_TRANSLATE_NOOP("StringTable", "Databases not saved")},
    {TemplateText::kSaveFailedIntro, QT_TRANSLATE_NOOP("StringTable", "Failed to save the following audio data:")},
    {TemplateText::kFailedWithReason, QT_TRANSLATE_NOOP("StringTable", "%1 \u2014 %2")},
    {TemplateText::kReasonNoFreeName, QT_TRANSLATE_NOOP("StringTable", "every file name from -001 to -999 is taken")},
    {TemplateText::kReasonNotWritten, QT_TRANSLATE_NOOP("StringTable", "the file could not be written whole")},
    {TemplateText::kPalmDesktopChooseHint,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "Choose Folder... picks the folder that your sync tool installs from: each of its sub-folders is a user, "
         "and the databases go to the sub-folder \u201cInstall\u201d of the user you choose.")},
    {TemplateText::kPalmDesktopJPilotHint,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "J-Pilot is installed: start it once so that it makes its folder \u201c%1\u201d, and Install offers it as "
         "a user.")},
    {TemplateText::kFolderUserLabel, QT_TRANSLATE_NOOP("StringTable", "%1 (folder)")},
    {TemplateText::kNewUserTitle, QT_TRANSLATE_NOOP("StringTable", "Make a Palm Desktop User")},
    {TemplateText::kNewUserPrompt,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "The Palm Desktop folder \u201c%1\u201d has no users yet.\nName a user to make its folder there:")},
    {TemplateText::kNewUserBadName,
     QT_TRANSLATE_NOOP(
         "StringTable",
         "\u201c%1\u201d cannot name a user folder: use a name without \u201c/\u201d that does not begin with a dot.")},
    {TemplateText::kNewUserFailed,
     QT_TRANSLATE_NOOP("StringTable", "The user folder \u201c%1\u201d cannot be made: %2.")},
    {TemplateText::kHelpTitle, QT_TRANSLATE_NOOP("StringTable", "Tonaro 2 Help")},
    {TemplateText::kHelpBack, QT_TRANSLATE_NOOP("StringTable", "&Back")},
    {TemplateText::kHelpForward, QT_TRANSLATE_NOOP("StringTable", "&Forward")},
    {TemplateText::kHelpContents, QT_TRANSLATE_NOOP("StringTable", "&Contents")},
    {TemplateText::kMenuCheck, QT_TRANSLATE_NOOP("StringTable", "&Check")},
    {TemplateText::kMenuUncheck, QT_TRANSLATE_NOOP("StringTable", "U&ncheck")},
    {TemplateText::kMenuCheckAll, QT_TRANSLATE_NOOP("StringTable", "Check &All")},
    {TemplateText::kMenuUncheckAll, QT_TRANSLATE_NOOP("StringTable", "Uncheck Al&l")},
    {TemplateText::kMenuUndo, QT_TRANSLATE_NOOP("StringTable", "&Undo")},
    {TemplateText::kMenuRedo, QT_TRANSLATE_NOOP("StringTable", "R&edo")},
    {TemplateText::kMenuUndoWhat, QT_TRANSLATE_NOOP("StringTable", "&Undo %1")},
    {TemplateText::kMenuRedoWhat, QT_TRANSLATE_NOOP("StringTable", "R&edo %1")},
    {TemplateText::kEditAdd, QT_TRANSLATE_NOOP("StringTable", "Add")},
    {TemplateText::kEditDelete, QT_TRANSLATE_NOOP("StringTable", "Delete")},
    {TemplateText::kEditRename, QT_TRANSLATE_NOOP("StringTable", "Rename")},
    {TemplateText::kEditCheck, QT_TRANSLATE_NOOP("StringTable", "Check")},
    {TemplateText::kEditUncheck, QT_TRANSLATE_NOOP("StringTable", "Uncheck")},
    {TemplateText::kEditAdjustRate, QT_TRANSLATE_NOOP("StringTable", "Adjust Sampling Rate")},
    {TemplateText::kEditAdjustVolume, QT_TRANSLATE_NOOP("StringTable", "Adjust Volume")},
    {TemplateText::kRefusedDatabaseHeading, QT_TRANSLATE_NOOP("StringTable", "The sound database cannot be opened.")},
    {TemplateText::kRateTooLowHeading,
     QT_TRANSLATE_NOOP("StringTable", "The sampling rate is below the lowest the handheld plays, 8000 Hz.")},
    {TemplateText::kRateTooLowLine, QT_TRANSLATE_NOOP("StringTable", "%1 Hz")},
    {TemplateText::kMenuExport, QT_TRANSLATE_NOOP("StringTable", "&Export...")},
    {TemplateText::kExportTitle, QT_TRANSLATE_NOOP("StringTable", "Export")},
    {TemplateText::kExportFolderLabel, QT_TRANSLATE_NOOP("StringTable", "&Folder:")},
    {TemplateText::kButtonBrowse, QT_TRANSLATE_NOOP("StringTable", "&Browse...")},
    {TemplateText::kExportPcm, QT_TRANSLATE_NOOP("StringTable", "Write WAVE entries as plain 16-bit &PCM")},
    {TemplateText::kButtonExport, QT_TRANSLATE_NOOP("StringTable", "&Export")},
    {TemplateText::kExportFolderCaption, QT_TRANSLATE_NOOP("StringTable", "Export to Folder")},
    {TemplateText::kExporting, QT_TRANSLATE_NOOP("StringTable", "Exporting...")},
    {TemplateText::kExportFolderFailed,
     QT_TRANSLATE_NOOP("StringTable", "The folder \u201c%1\u201d cannot be made: %2.")},
    {TemplateText::kExportDoneTitle, QT_TRANSLATE_NOOP("StringTable", "Files exported")},
    {TemplateText::kExportedToFolderText,
     QT_TRANSLATE_NOOP("StringTable", "The file(s) were exported to the folder:\n%1")},
    {TemplateText::kExportPartTitle, QT_TRANSLATE_NOOP("StringTable", "Some files were not exported")},
    {TemplateText::kExportPartSummary,
     QT_TRANSLATE_N_NOOP("StringTable", "%1 of %2 file(s) were exported to the folder:\n%3")},
    {TemplateText::kExportFailedTitle, QT_TRANSLATE_NOOP("StringTable", "Files not exported")},
    {TemplateText::kExportFailedIntro, QT_TRANSLATE_NOOP("StringTable", "Failed to export the following audio data:")},
    {TemplateText::kKeptStartLabel, QT_TRANSLATE_NOOP("StringTable", "&Keep from:")},
    {TemplateText::kKeptStartName, QT_TRANSLATE_NOOP("StringTable", "Start of the kept part")},
    {TemplateText::kSecondsSuffix, QT_TRANSLATE_NOOP("StringTable", " s")},
    {TemplateText::kConvertedFrom, QT_TRANSLATE_NOOP("StringTable", "Converted from %1, %2 Hz, %3.")},
    {TemplateText::kChannelsMono, QT_TRANSLATE_NOOP("StringTable", "mono")},
    {TemplateText::kChannelsStereo, QT_TRANSLATE_NOOP("StringTable", "stereo")},
    {TemplateText::kChannelsMany, QT_TRANSLATE_NOOP("StringTable", "%1 channels")},
    {TemplateText::kOnlyBeginningHeld, QT_TRANSLATE_NOOP("StringTable", "Only its first %1 minutes are held.")},
    {TemplateText::kWaveformName, QT_TRANSLATE_NOOP("StringTable", "Whole sound, with the kept part marked")},
};

// Linear search over kStrings in which the first matching row wins. It returns that row's static
// literal, or nullptr when the id has no row. Both LoadStr and LoadEnglishStr go through it, so
// they always agree on which numbers exist. For example, EnglishText(kIdsWarning) gives "Warning",
// while EnglishText(kIdsHelpFile) gives nullptr.
const char* EnglishText(int id) {
    // Each call walks the rows in order until one matches, so no separate index has to be kept in
    // step with the table when rows are added.
    const auto found = std::find_if(std::begin(kStrings), std::end(kStrings),
                                    [id](const NumberedString& entry) { return entry.id == id; });
    // std::end means no row matched; it must not be dereferenced, hence the test before reading
    // text.
    return found == std::end(kStrings) ? nullptr : found->text;
}

}  // namespace

// The plain form passes -1 so that translate() makes no plural choice.
QString LoadStr(int id) {
    return LoadStr(id, -1);
}

// When the id has no row, this returns an empty QString without calling translate(). With a count,
// as in LoadStr(kIdsByteFormat, 3), a catalogue may return a plural form of " %1 byte", and the
// caller still fills %1 itself.
QString LoadStr(int id, int count) {
    // A null result here is the only signal that the number is unknown.
    const char* text = EnglishText(id);
    return text ? Translated(text, count) : QString();
}

// Bypasses the catalogues: the row's literal is decoded as UTF-8, so the result is the English
// text whatever translator is installed. For an id with no row, the nullptr from EnglishText gives
// an empty string.
QString LoadEnglishStr(int id) {
    return QString::fromUtf8(EnglishText(id));
}

// Like the numbered form, -1 asks for no plural choice. Rows such as kSamplesClip that are marked
// for plurals need the overload with a count to get the right form.
QString LoadStr(TemplateText text) {
    return LoadStr(text, -1);
}

// Same lookup as EnglishText but over kTemplateStrings. Here the search, the not-found test and
// the translation are done in one place because there is no English-only entry point for these
// keys.
QString LoadStr(TemplateText text, int count) {
    // The first row whose key equals text wins. The lambda captures the key by value, so the
    // search does not depend on the caller's object.
    const auto found = std::find_if(std::begin(kTemplateStrings), std::end(kTemplateStrings),
                                    [text](const TemplateString& entry) { return entry.key == text; });
    // An unknown key gives an empty QString. Otherwise the literal goes through the same
    // Translated step as the numbered strings, with the count deciding the plural form.
    return found == std::end(kTemplateStrings) ? QString() : Translated(found->text, count);
}

}  // namespace tonaro
