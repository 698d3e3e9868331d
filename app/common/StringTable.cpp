#include "app/common/StringTable.h"

#include <algorithm>
#include <iterator>

#include "preview/SynthLibrary.h"

namespace tonaro {

namespace {

struct NumberedString {
    int id;
    const char* text;
};

constexpr NumberedString kStrings[] = {
    {kIdsSynthMissing, kSynthMissingMessage},
    {kIdsWaveOutFailed, "Failed to open WAVE OUT."},
    {kIdsColumnName, "Name"},
    {kIdsColumnPlayTime, "Play Time"},
    {kIdsColumnClass, "Class"},
    {kIdsColumnConvertedSize, "Converted Size"},
    {kIdsInstalling, "Installing..."},
    {kIdsAdding, "Adding..."},
    {kIdsUnsupportedHeading, "This file format is not supported."},
    {kIdsDuplicateHeading, "The file is already in the list."},
    {kIdsByteFormat, " %d byte"},
    {kIdsWarning, "Warning"},
    {kIdsNameTaken, "Audio data with the same name already exists in the list."},
    {kIdsNoMemory, "Insufficient memory"},
    {kIdsColumnVolume, "Converted Volume"},
    {kIdsColumnRate, "Sampling Rate"},
    {kIdsVolumeTitle, "%s - Volume Conversion Control"},
    {kIdsRateTitle, "%s - Adjust Sampling Rate"},
    {kIdsPromptAdd, "Add files"},
    {kIdsPromptDelete, "Delete the selected file"},
    {kIdsPromptRename, "Rename the selected file"},
    {kIdsPromptPlay, "Play the selected file"},
    {kIdsPromptStop, "Stop playing"},
    {kIdsPromptInstall, "Install during the next HotSync operation"},
    {kIdsPromptAdjustVolume, "Adjust volume"},
    {kIdsPromptAdjustRate, "Adjust Sampling Rate"},
    {kIdsPromptSaveToFolder, "Save the checked files as databases in a folder"},
    {kIdsPromptAddFolder, "Add the MIDI and WAVE files in a folder and below it"},
    {kIdsPromptCheck, "Check the selected files"},
    {kIdsPromptUncheck, "Uncheck the selected files"},
    {kIdsPromptCheckAll, "Check every file in the list"},
    {kIdsPromptUncheckAll, "Uncheck every file in the list"},
    {kIdsPromptUndo, "Undo the last change to the list"},
    {kIdsPromptRedo, "Redo the change undone last"},
    {kIdsAppTitle, "Tonaro 2"},
    {kIdsIdleMessage, "Press [F1] to show help"},
    {kIdsHelpModeMessage, "Select item to show help"},
    {kIdsZeroBytes, " 0 byte"},
};

struct TemplateString {
    TemplateText key;
    const char* text;
};

// "&" marks the letter that Alt+letter reaches; menus and buttons show it underlined.
constexpr TemplateString kTemplateStrings[] = {
    {TemplateText::kMenuFile, "&File"},
    {TemplateText::kMenuEdit, "&Edit"},
    {TemplateText::kMenuExecute, "E&xecute"},
    {TemplateText::kMenuHelp, "&Help"},
    {TemplateText::kMenuAdd, "&Add..."},
    {TemplateText::kMenuDelete, "&Delete"},
    {TemplateText::kMenuExit, "E&xit"},
    {TemplateText::kMenuRename, "&Rename"},
    {TemplateText::kMenuAdjustRate, "Adjust &Sampling Rate..."},
    {TemplateText::kMenuAdjustVolume, "Adjust &Volume..."},
    {TemplateText::kMenuPlay, "&Play"},
    {TemplateText::kMenuStop, "&Stop"},
    {TemplateText::kMenuInstall, "&Install on next HotSync..."},
    {TemplateText::kMenuHelpContents, "&Help..."},
    {TemplateText::kMenuAbout, "&About Tonaro 2..."},
    {TemplateText::kButtonAdd, "&Add"},
    {TemplateText::kButtonDelete, "&Delete"},
    {TemplateText::kButtonRename, "&Rename"},
    {TemplateText::kButtonAdjustRate, "Adjust &Sampling Rate"},
    {TemplateText::kButtonAdjustVolume, "Adjust &Volume"},
    {TemplateText::kButtonInstall, "&Install on next\nHotSync"},
    {TemplateText::kButtonOk, "OK"},
    {TemplateText::kButtonCancel, "Cancel"},
    {TemplateText::kTimeZero, "00:00"},
    {TemplateText::kRate44100, "44.1"},
    {TemplateText::kRate22050, "22.05"},
    {TemplateText::kRate11025, "11.025"},
    {TemplateText::kRate8000, "8.0"},
    {TemplateText::kKilohertz, "kHz"},
    {TemplateText::kPlayTimeLabel, "Play Time"},
    {TemplateText::kConvertedSizeLabel, "Converted Size"},
    {TemplateText::kNameTakenBy, "Another entry is already named \u201c%1\u201d."},
    {TemplateText::kSortedAscending, "Sorted ascending"},
    {TemplateText::kSortedDescending, "Sorted descending"},
    {TemplateText::kMidiVolumeLow, "0"},
    {TemplateText::kMidiVolumeMiddle, "64"},
    {TemplateText::kMidiVolumeHigh, "127"},
    {TemplateText::kWaveGainLow, "-12dB"},
    {TemplateText::kWaveGainMiddle, "0dB"},
    {TemplateText::kWaveGainHigh, "+12dB"},
    {TemplateText::kWaveGainValue, "%1dB"},
    {TemplateText::kNoSampleClips, "No sample clips"},
    {TemplateText::kOneSampleClips, "1 sample clips at %1 dB"},
    {TemplateText::kSamplesClip, "%1 samples clip at %2 dB"},
    {TemplateText::kAboutTitle, "Tonaro 2 Version Information"},
    {TemplateText::kAboutText, "Tonaro 2 Version %1"},
    {TemplateText::kProgressTitle, "Progressing..."},
    {TemplateText::kProgressCurrent, "<Current>"},
    {TemplateText::kAddWarningIntro, "The following file(s) cannot be added:"},
    {TemplateText::kAddFilter, "MIDI and WAVE files|*.mid;*.wav|All files|*.*||"},
    {TemplateText::kTooManyFiles, "Too many files."},
    {TemplateText::kTooManyFilesCaption, "Tonaro"},
    {TemplateText::kMenuAddFolder, "Add &Folder..."},
    {TemplateText::kAddFolderCaption, "Add the MIDI and WAVE Files of a Folder"},
    {TemplateText::kUnreadableHeading, "The file cannot be read."},
    {TemplateText::kUnreadableLine, "%1: %2"},
    {TemplateText::kNotRegularFile, "not a regular file"},
    {TemplateText::kNoSoundFilesInFolder, "no MIDI or WAVE files in this folder"},
    {TemplateText::kNameInFolder, "%1 (in %2)"},
    {TemplateText::kMenuSaveToFolder, "&Save Databases to Folder..."},
    {TemplateText::kSaveToFolderCaption, "Save Databases to Folder"},
    {TemplateText::kSaving, "Saving..."},
    {TemplateText::kInstallUserTitle, "Starting Installation"},
    {TemplateText::kUserNameLabel, "User Name"},
    {TemplateText::kButtonExecute, "Execute"},
    {TemplateText::kInstallDoneTitle, "Installation completed"},
    {TemplateText::kInstallDoneText,
     "The file(s) will be installed to the Palm OS device during the next HotSync operation."},
    {TemplateText::kSavedToFolderText, "The file(s) were saved in the folder:\n%1"},
    {TemplateText::kReplaceTitle, "Replace File"},
    {TemplateText::kReplaceText, "\u201c%1\u201d already exists in \u201c%2\u201d. Replace it?"},
    {TemplateText::kButtonReplace, "&Replace"},
    {TemplateText::kButtonSkip, "&Skip"},
    {TemplateText::kButtonReplaceAll, "Replace &All"},
    {TemplateText::kDumpFolderFailed, "The folder \u201c%1\u201d for the debug dump cannot be made: %2."},
    {TemplateText::kInstallFailedIntro, "Failed to queue the following audio data for installation:"},
    {TemplateText::kPalmDesktopMissingText,
     "Palm Desktop software is required to be installed before using this function."},
    {TemplateText::kButtonChooseFolder, "&Choose Folder..."},
    {TemplateText::kChoosePalmDesktopCaption, "Choose the Palm Desktop Folder"},
    {TemplateText::kInstallWrittenTo, "The databases were written to the folder:\n%1"},
    {TemplateText::kInstallPartTitle, "Installation incomplete"},
    {TemplateText::kInstallPartSummary,
     "%1 of %2 file(s) will be installed to the Palm OS device during the next HotSync operation. "
     "They were written to the folder:\n%3"},
    {TemplateText::kNothingWrittenTo, "Nothing was written to the folder:\n%1"},
    {TemplateText::kSaveDoneTitle, "Databases saved"},
    {TemplateText::kSavePartTitle, "Some databases were not saved"},
    {TemplateText::kSavePartSummary, "%1 of %2 file(s) were saved in the folder:\n%3"},
    {TemplateText::kSaveFailedTitle, "Databases not saved"},
    {TemplateText::kSaveFailedIntro, "Failed to save the following audio data:"},
    {TemplateText::kFailedWithReason, "%1 \u2014 %2"},
    {TemplateText::kReasonNoFreeName, "every file name from -001 to -999 is taken"},
    {TemplateText::kReasonNotWritten, "the file could not be written whole"},
    {TemplateText::kPalmDesktopChooseHint,
     "Choose Folder... picks the folder that your sync tool installs from: each of its sub-folders is a user, "
     "and the databases go to the sub-folder \u201cInstall\u201d of the user you choose."},
    {TemplateText::kPalmDesktopJPilotHint,
     "J-Pilot is installed: start it once so that it makes its folder \u201c%1\u201d, and Install offers it as "
     "a user."},
    {TemplateText::kFolderUserLabel, "%1 (folder)"},
    {TemplateText::kNewUserTitle, "Make a Palm Desktop User"},
    {TemplateText::kNewUserPrompt,
     "The Palm Desktop folder \u201c%1\u201d has no users yet.\nName a user to make its folder there:"},
    {TemplateText::kNewUserBadName,
     "\u201c%1\u201d cannot name a user folder: use a name without \u201c/\u201d that does not begin with a dot."},
    {TemplateText::kNewUserFailed, "The user folder \u201c%1\u201d cannot be made: %2."},
    {TemplateText::kHelpTitle, "Tonaro 2 Help"},
    {TemplateText::kHelpBack, "&Back"},
    {TemplateText::kHelpForward, "&Forward"},
    {TemplateText::kHelpContents, "&Contents"},
    {TemplateText::kMenuCheck, "&Check"},
    {TemplateText::kMenuUncheck, "U&ncheck"},
    {TemplateText::kMenuCheckAll, "Check &All"},
    {TemplateText::kMenuUncheckAll, "Uncheck Al&l"},
    {TemplateText::kMenuUndo, "&Undo"},
    {TemplateText::kMenuRedo, "R&edo"},
    {TemplateText::kMenuUndoWhat, "&Undo %1"},
    {TemplateText::kMenuRedoWhat, "R&edo %1"},
    {TemplateText::kEditAdd, "Add"},
    {TemplateText::kEditDelete, "Delete"},
    {TemplateText::kEditRename, "Rename"},
    {TemplateText::kEditCheck, "Check"},
    {TemplateText::kEditUncheck, "Uncheck"},
    {TemplateText::kEditAdjustRate, "Adjust Sampling Rate"},
    {TemplateText::kEditAdjustVolume, "Adjust Volume"},
};

}  // namespace

QString LoadStr(int id) {
    const auto found = std::find_if(std::begin(kStrings), std::end(kStrings),
                                    [id](const NumberedString& entry) { return entry.id == id; });
    return found == std::end(kStrings) ? QString() : QString::fromUtf8(found->text);
}

QString LoadStr(TemplateText text) {
    const auto found = std::find_if(std::begin(kTemplateStrings), std::end(kTemplateStrings),
                                    [text](const TemplateString& entry) { return entry.key == text; });
    return found == std::end(kTemplateStrings) ? QString() : QString::fromUtf8(found->text);
}

}  // namespace tonaro
