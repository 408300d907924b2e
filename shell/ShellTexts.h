// The texts of the options, the switches and the small dialogs of the main window.
#pragma once

// Messages.
inline constexpr char kFailSaveFile[] = "Fail to save file.";
inline constexpr char kFailSaveWorkMode[] = "Fail to save work model to file.";
// The two texts tell two failures apart: here the library lacks the wanted function, in the next
// one the library itself cannot be used.
inline constexpr char kNoFilterFunction[] = "There is not this function in the Vantok.dll.";
inline constexpr char kNoFilterLibrary[] = "Vantok.dll is not found or denied access.";
// Shown when the pop-up page cannot read the header before storing; nothing is written then.
inline constexpr char kFailReadPopupSettings[] = "Fail to read the Pop-Up Stopper settings.";
// Asked with Yes and No when the options close with unapplied changes; No drops them.
inline constexpr char kSaveChanges[] = "Do you want to save the changes?";

// Options captions and labels.
inline constexpr char kOptionsCaption[] = "Tessarine -- ";
inline constexpr char kLabelAutoStart[] = "Start Tessarine when Microsoft Windows starts up.";
inline constexpr char kLabelWelcome[] = "Welcome window shows up when Tessarine start up.";
// By the Windows convention the ampersand marks the next letter, u, as the mnemonic; a literal
// ampersand would be written twice.
inline constexpr char kLabelUpdate[] = "Enable automatic &upgrade.";
inline constexpr char kLabelUpdateSpyware[] = "Enable automatic updating the spyware definition file.";
// Worded to run on into the size and the unit below: with 5 chosen, it ends "maximum size of log
// file 5 M."
inline constexpr char kLabelLog[] = "Log firewall's activities, maximum size of log file";
inline constexpr char kLabelLogUnit[] = "M.";
// The pop-up page labels its sound check with this text, so a new wording shows there.
inline constexpr char kLabelSound[] = "Enable sound effect of alarm.";
inline constexpr char kLabelBlockMessage[] =
    "\"Blocked Connection\" alert window shows up when a connection is blocked.";
inline constexpr char kLabelStealth[] = "Warn me when click stealth button on toolbar.";
inline constexpr char kLabelPopupMessage[] =
    "\"Stopped a Pop-Up Window\" alert window shows up when pop-up window is stopped.";
// Starts with the unit because the number is in an edit of its own: 7 reads "7 Days, a period
// to...". The backup label works the same way.
inline constexpr char kLabelAutoScan[] = "Days, a period to automatically scan the spywares.";
inline constexpr char kLabelBackup[] = "Days to keep the spywares backup.";

// About box.
inline constexpr char kAboutCaption[] = "Tessarine -- About Tessarine Personal Firewall";
inline constexpr char kAboutFamily[] = "Ostrevane family ";
inline constexpr char kAboutProduct[] = "Tessarine Personal Firewall";
inline constexpr char kAboutUpdateInfo[] = "For the latest product information,";
inline constexpr char kAboutWebAddress[] = "http://www.tessarine.com/";
inline constexpr char kAboutCopyright[] = "Copyright (C) 2026 Tessarine Software.";
inline constexpr char kAboutCompany[] = "Tessarine Software Ltd.";
