# What wixl cannot express, added to its package by scripts/package.sh with msibuild: one
# query a line, after @VERSION@ and @UPGRADE_CODE@ are filled in. Lines starting with # and
# empty lines are skipped.

# AppSearch (which wixl schedules for the registry search of pulsello.wxs) also looks for
# ombrivela.exe in the folder OMBRIVELADIR names, and only there.
CREATE TABLE `DrLocator` (`Signature_` CHAR(72) NOT NULL, `Parent` CHAR(72), `Path` CHAR(255), `Depth` SHORT PRIMARY KEY `Signature_`, `Parent`, `Path`)
INSERT INTO `Signature` (`Signature`, `FileName`) VALUES ('OmbrivelaExe', 'ombrivela.exe')
INSERT INTO `DrLocator` (`Signature_`, `Path`, `Depth`) VALUES ('OmbrivelaExe', '[OMBRIVELADIR]', 0)
INSERT INTO `AppSearch` (`Property`, `Signature_`) VALUES ('OMBRIVELAEXE', 'OmbrivelaExe')

# Once installed, the folder is the one the installation remembered (pulsello.wxs), whatever
# the command line says, so that a removal needs no OMBRIVELADIR. Set before the directories
# are resolved (CostFinalize), in both sequences.
INSERT INTO `CustomAction` (`Action`, `Type`, `Source`, `Target`) VALUES ('UseRememberedOmbrivelaDir', 51, 'OMBRIVELADIR', '[REMEMBEREDOMBRIVELADIR]')
INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('UseRememberedOmbrivelaDir', 'Installed AND REMEMBEREDOMBRIVELADIR', 51)
INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('UseRememberedOmbrivelaDir', 'Installed AND REMEMBEREDOMBRIVELADIR', 51)

# The refusals are error custom actions (type 19) rather than launch conditions, and each has
# its text as action text too: Windows logs the error, but Wine's msiexec writes neither a
# launch condition's nor an error action's message anywhere when it runs silently, only the
# action's text. The downgrade check that wixl made a launch condition becomes one of them.
DELETE FROM `LaunchCondition`
CREATE TABLE `ActionText` (`Action` CHAR(72) NOT NULL, `Description` CHAR(0) LOCALIZABLE, `Template` CHAR(0) LOCALIZABLE PRIMARY KEY `Action`)
INSERT INTO `CustomAction` (`Action`, `Type`, `Target`) VALUES ('RefuseNoFolder', 19, 'Pulsello was not installed: OMBRIVELADIR must name the folder that holds ombrivela.exe.')
INSERT INTO `CustomAction` (`Action`, `Type`, `Target`) VALUES ('RefuseNoHost', 19, 'Pulsello was not installed: the folder that OMBRIVELADIR names ([OMBRIVELADIR]) holds no ombrivela.exe.')
INSERT INTO `CustomAction` (`Action`, `Type`, `Target`) VALUES ('RefuseNewer', 19, 'Pulsello was not installed: a newer version of Pulsello is installed already.')
INSERT INTO `ActionText` (`Action`, `Description`) VALUES ('RefuseNoFolder', 'Pulsello was not installed: OMBRIVELADIR must name the folder that holds ombrivela.exe.')
INSERT INTO `ActionText` (`Action`, `Description`) VALUES ('RefuseNoHost', 'Pulsello was not installed: the folder that OMBRIVELADIR names holds no ombrivela.exe.')
INSERT INTO `ActionText` (`Action`, `Description`) VALUES ('RefuseNewer', 'Pulsello was not installed: a newer version of Pulsello is installed already.')
INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('RefuseNewer', 'WIX_DOWNGRADE_DETECTED', 101)
INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('RefuseNoFolder', 'NOT Installed AND NOT OMBRIVELADIR', 102)
INSERT INTO `InstallExecuteSequence` (`Action`, `Condition`, `Sequence`) VALUES ('RefuseNoHost', 'NOT Installed AND OMBRIVELADIR AND NOT OMBRIVELAEXE', 103)

# The startup shortcut comes only with STARTUP=1. The condition also holds on removal: Wine
# leaves a component whose condition is false installed when the product is removed.
UPDATE `Component` SET `Condition` = 'STARTUP = "1" OR REMOVE = "ALL"' WHERE `Component` = 'StartupShortcut'

# A rebuild of the same version replaces the installed one rather than sitting beside it: the
# upgrade row's maximum becomes inclusive (512, with 1 for migrating features). The row's
# attributes are part of its key, so it is replaced, not updated.
DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'
INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('@UPGRADE_CODE@', '@VERSION@', 513, 'WIX_UPGRADE_DETECTED')

# The command-line properties must reach the installation's server side in a managed install.
UPDATE `Property` SET `Value` = 'OMBRIVELADIR;STARTUP;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE `Property` = 'SecureCustomProperties'

# The workstation's users may read and write the position file, so that a standard user's
# close can save the keypad's position, and nothing else in Ombrivela's folder. SDDL with
# SIDs, not account names, holds on every language of Windows: SYSTEM (SY) and Administrators
# (BA) keep full control, the local Users group (BU) gets FILE_GENERIC_READ and
# FILE_GENERIC_WRITE (FRFW), not the right to delete the file.
CREATE TABLE `MsiLockPermissionsEx` (`MsiLockPermissionsEx` CHAR(72) NOT NULL, `LockObject` CHAR(72) NOT NULL, `Table` CHAR(32) NOT NULL, `SDDL` LONGCHAR NOT NULL, `Condition` CHAR(255) PRIMARY KEY `MsiLockPermissionsEx`)
INSERT INTO `MsiLockPermissionsEx` (`MsiLockPermissionsEx`, `LockObject`, `Table`, `SDDL`) VALUES ('PositionFileUsersWrite', 'PositionFile', 'File', 'D:(A;;FA;;;SY)(A;;FA;;;BA)(A;;FRFW;;;BU)')
