#pragma once

#include <QString>

namespace tonaro {

// Numbered strings of the program, by their resource numbers.
enum StringId : int {
    kIdsDocTemplate = 128,
    kIdsSynthMissing = 131,
    kIdsWaveOutFailed = 132,
    kIdsColumnName = 134,
    kIdsColumnPlayTime = 135,
    kIdsColumnClass = 136,
    kIdsColumnConvertedSize = 137,
    kIdsInstalling = 138,
    kIdsAdding = 139,
    kIdsUnsupportedHeading = 140,
    kIdsDuplicateHeading = 141,
    kIdsByteFormat = 142,
    kIdsHelpFile = 143,
    kIdsWarning = 144,
    kIdsNameTaken = 145,
    kIdsNoMemory = 146,
    kIdsColumnVolume = 148,
    kIdsColumnRate = 149,
    kIdsVolumeTitle = 150,
    kIdsRateTitle = 151,
    // Command prompts shown in the status bar while a menu item is highlighted.
    kIdsPromptAdd = 32771,
    kIdsPromptDelete = 32772,
    kIdsPromptRename = 32773,
    kIdsPromptPlay = 32774,
    kIdsPromptStop = 32775,
    kIdsPromptInstall = 32776,
    kIdsPromptAdjustVolume = 32778,
    kIdsPromptAdjustRate = 32779,
    kIdsAppTitle = 57344,
    kIdsIdleMessage = 57345,
    kIdsHelpModeMessage = 57346,
    kIdsZeroBytes = 59143,
};

// Texts of menus and dialog templates, which carry no number of their own.
enum class TemplateText : int {
    kMenuFile,
    kMenuEdit,
    kMenuExecute,
    kMenuHelp,
    kMenuAdd,
    kMenuDelete,
    kMenuExit,
    kMenuRename,
    kMenuAdjustRate,
    kMenuAdjustVolume,
    kMenuPlay,
    kMenuStop,
    kMenuInstall,
    kMenuHelpContents,
    kMenuAbout,
    kButtonAdd,
    kButtonDelete,
    kButtonRename,
    kButtonAdjustRate,
    kButtonAdjustVolume,
    kButtonInstall,
    kButtonOk,
    kButtonCancel,
    kTimeZero,
    kRate44100,
    kRate22050,
    kRate11025,
    kRate8000,
    kKilohertz,
    kPlayTimeLabel,
    kConvertedSizeLabel,
    kMidiVolumeLow,
    kMidiVolumeMiddle,
    kMidiVolumeHigh,
    kWaveGainLow,
    kWaveGainMiddle,
    kWaveGainHigh,
    kNoSampleClips,
    kOneSampleClips,
    kSamplesClip,
    kAboutTitle,
    kAboutText,
    kProgressTitle,
    kProgressCurrent,
    kAddWarningIntro,
    kAddFilter,
    kTooManyFiles,
    kTooManyFilesCaption,
    kHelpTitle,
    kHelpBack,
    kHelpForward,
    kHelpContents,
};

// The text of a numbered string; empty for a number the table lacks.
QString LoadStr(int id);
QString LoadStr(TemplateText text);

}  // namespace tonaro
