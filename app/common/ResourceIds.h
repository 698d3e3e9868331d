#pragma once

#include <cstdint>

// Numbers of the program's windows, commands, controls and help topics. Tests, the help table and
// the string table refer to them by these names.
namespace tonaro::ids {

// Dialogs.
inline constexpr int kAboutDlg = 100;
inline constexpr int kMainForm = 101;
inline constexpr int kAddWarningDlg = 102;
inline constexpr int kInstallUserDlg = 104;
inline constexpr int kInstallDoneDlg = 105;
inline constexpr int kInstallFailedDlg = 106;
inline constexpr int kProgressDlg = 107;
inline constexpr int kPalmDesktopMissingDlg = 109;
inline constexpr int kVolumeDlg = 110;
inline constexpr int kSampleRateDlg = 111;
inline constexpr int kExportDlg = 112;

// Commands of the menus, the accelerators and the buttons.
inline constexpr int kCmdAdd = 32771;
inline constexpr int kCmdDelete = 32772;
inline constexpr int kCmdRename = 32773;
inline constexpr int kCmdPlay = 32774;
inline constexpr int kCmdStop = 32775;
inline constexpr int kCmdInstall = 32776;
inline constexpr int kCmdPlayToggle = 32777;
inline constexpr int kCmdAdjustVolume = 32778;
inline constexpr int kCmdAdjustRate = 32779;
inline constexpr int kCmdSaveToFolder = 32780;
inline constexpr int kCmdAddFolder = 32790;
inline constexpr int kCmdExport = 32791;
inline constexpr int kCmdCheck = 32781;
inline constexpr int kCmdUncheck = 32782;
inline constexpr int kCmdCheckAll = 32783;
inline constexpr int kCmdUncheckAll = 32784;
inline constexpr int kCmdUndo = 32785;
inline constexpr int kCmdRedo = 32786;
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdHelpContents = 57667;
inline constexpr int kCmdContextHelp = 57669;
inline constexpr int kCmdHelp = 57670;

// Property of a control that carries its own help identifier (the buttons of the commands).
inline constexpr char kHelpIdProperty[] = "helpId";

// Help identifiers of the main view's controls.
inline constexpr uint32_t kHelpAdd = 0x806503E8;
inline constexpr uint32_t kHelpDelete = 0x806503E9;
inline constexpr uint32_t kHelpRename = 0x806503EA;
inline constexpr uint32_t kHelpPlay = 0x806503EB;
inline constexpr uint32_t kHelpStop = 0x806503EC;
inline constexpr uint32_t kHelpInstall = 0x806503ED;
inline constexpr uint32_t kHelpList = 0x806503EE;
inline constexpr uint32_t kHelpAdjustRate = 0x806503EF;
inline constexpr uint32_t kHelpAdjustVolume = 0x806503F0;
inline constexpr uint32_t kHelpTimeLabel = 0x8065041F;

// Other help identifiers.
inline constexpr uint32_t kHelpDialogBase = 0x20000;  // + the dialog number
inline constexpr uint32_t kHelpNothing = 0x20080;
inline constexpr uint32_t kHelpNonClientBase = 0x40000;  // + the hit-test code
inline constexpr uint32_t kHelpSizeBox = 0x40004;
inline constexpr uint32_t kHelpMaximizeBox = 0x40009;
inline constexpr uint32_t kHelpRestoreBox = 0x40016;  // the maximize box while maximized
inline constexpr uint32_t kHelpStatusBar = 0x5E801;

// Non-client hit-test codes whose help identifiers are kHelpNonClientBase + code.
inline constexpr int kHitCaption = 2;
inline constexpr int kHitMinimizeBox = 8;
inline constexpr int kHitMaximizeBox = 9;
inline constexpr int kHitBorder = 18;
inline constexpr int kHitCloseBox = 20;

constexpr uint32_t DialogHelpId(int dialog) {
    return kHelpDialogBase + uint32_t(dialog);
}

}  // namespace tonaro::ids
