// Every text that Pulsello shows, sends or looks for, byte for byte. All of them are
// Windows-1252: "\xE8" is "e grave" and "\xE0" is "a grave", single bytes.
// The string literals are split after each escape so that a following letter is never
// read as part of the hexadecimal escape.
#pragma once

namespace pulsello::texts {

// Key-sequence interpreter: its error boxes are English and carry their own caption.
inline constexpr char kSendKeysCaption[] = "SendKeys";
inline constexpr char kInvalidCharKey[] = "Invalid KeyName";
inline constexpr char kInvalidKeyName[] = "Invalid Key Name";
inline constexpr char kNoClose[] = "No Close";
// printf-style: %s is the count text as it was read (upper-cased).
inline constexpr char kNotValidInteger[] = "'%s' is not a valid integer value";

// Host link.
inline constexpr char kHostWindowTitle[] = "Ombrivela";
inline constexpr char kHostExecutable[] = "ombrivela.exe";
inline constexpr char kNotInHostFolder[] =
    "Pulsello deve essere installato nella cartella di Ombrivela";
inline constexpr char kHostTooOld[] = "Per poter usare Pulsello devi aggiornare Ombrivela";
inline constexpr char kVersionSubBlockPrefix[] = "StringFileInfo\\041004E4\\";
inline constexpr char kVersionTextPrefix[] = "v.";

// The framework's error dialog.
inline constexpr char kErrorDialogCaption[] = "Error";
inline constexpr char kOkButton[] = "OK";

// Key dispatch.
inline constexpr char kHostNotRunning[] = "Ombrivela non \xE8"
                                          " in esecuzione";
inline constexpr char kClickSoundCommand[] = "BEEP1";
inline constexpr char kClickSoundCharacter[] = "BEEP2";
// The command keys' captions, compared exact and case-sensitive in this order, and the key
// sequence each sends. Every other caption types itself.
inline constexpr char kCancellaCaption[] = "cancella";
inline constexpr char kInvioCaption[] = "invio";
inline constexpr char kEscCaption[] = "esc";
inline constexpr char kCampoPrecedenteCaption[] = "campo precedente";
inline constexpr char kCampoSuccessivoCaption[] = "campo successivo";
inline constexpr char kCancellaSequence[] = "{BS}";
inline constexpr char kInvioSequence[] = "{ENTER}";
inline constexpr char kEscSequence[] = "{ESCAPE}";
inline constexpr char kCampoPrecedenteSequence[] = "(+{TAB})";
inline constexpr char kCampoSuccessivoSequence[] = "{TAB}";

// Keypad window.
// The Caps key's caption, which never changes case.
inline constexpr char kBlocMaiuscCaption[] = "Bloc Maiusc";
inline constexpr char kCollapseHint[] = "Riduci tastierino";
inline constexpr char kExpandHint[] = "Visualizza tastierino";
inline constexpr char kUnableToWriteTo[] = "Unable to write to ";
inline constexpr char kPositionFileExtension[] = ".ini";
inline constexpr char kPositionSection[] = "Pos";
inline constexpr char kPositionLeftKey[] = "Width"; // holds the left edge, not a width
inline constexpr char kPositionTopKey[] = "Top";
// The keypad window's name for assistive technology: the form itself has no caption.
inline constexpr char kKeypadAccessibleName[] = "Pulsello";
// What assistive technology hears for the keys that show an icon or nothing readable, and
// the default actions it offers (as Windows says them in Italian).
inline constexpr char kCancellaKeyName[] = "Cancella";
inline constexpr char kInvioKeyName[] = "Invio";
inline constexpr char kEscKeyName[] = "Esc";
inline constexpr char kSpaceKeyName[] = "Spazio";
inline constexpr char kCloseKeyName[] = "Chiudi tastierino";
inline constexpr char kPressAction[] = "Premi";
inline constexpr char kCheckAction[] = "Seleziona";
inline constexpr char kUncheckAction[] = "Deseleziona";

// Start-up.
inline constexpr char kMutexName[] = "Pulsello";
inline constexpr char kAlreadyRunning[] = "Pulsello \xE8"
                                          " gi\xE0"
                                          " in esecuzione";
inline constexpr char kApplicationErrorCaption[] = "Application Error";
// printf-style: class name, module file name, address (eight hex digits), message, full stop.
inline constexpr char kUnhandledErrorFormat[] = "Exception %s in module %s at %p.\r\n%s%s\r\n";
// The class names the unhandled-error box shows: any error, a failed integer conversion, a
// failed I/O operation.
inline constexpr char kExceptionClass[] = "Exception";
inline constexpr char kConvertErrorClass[] = "EConvertError";
inline constexpr char kInOutErrorClass[] = "EInOutError";
inline constexpr char kFileNotFound[] = "File not found";
inline constexpr char kInvalidFilename[] = "Invalid filename";
inline constexpr char kTooManyOpenFiles[] = "Too many open files";
inline constexpr char kFileAccessDenied[] = "File access denied";
inline constexpr char kIoErrorFormat[] = "I/O error %d";

} // namespace pulsello::texts
