#include "modal_prompt.h"

#include "field_text.h"

#include <cstdint>
#include <vector>

namespace ombrivela {
namespace {

constexpr int kEditId = 100;
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// A dialog template in memory, so that the prompt needs no resource of its own: the stand-in
// host is built once per version resource, one variant with none at all.
class DialogTemplate {
public:
    DialogTemplate(const wchar_t* title, DWORD style, short width, short height) {
        Dword(style | DS_SETFONT);
        Dword(0); // extended style
        countAt_ = words_.size();
        Word(0);                   // item count, filled in by Add
        Rect(0, 0, width, height); // DS_CENTER places it
        Word(0);                   // no menu
        Word(0);                   // the dialog class
        Text(title);
        Word(8);
        Text(L"MS Shell Dlg");
    }

    void Add(WORD classAtom, const wchar_t* text, int id, DWORD style, short x, short y,
             short width, short height) {
        if (words_.size() % 2 != 0)
            Word(0); // every item starts on a DWORD boundary
        Dword(WS_CHILD | WS_VISIBLE | style);
        Dword(0);
        Rect(x, y, width, height);
        Word(static_cast<WORD>(id));
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0); // no creation data
        ++words_[countAt_];
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Rect(short x, short y, short width, short height) {
        for (short value : {x, y, width, height})
            Word(static_cast<WORD>(value));
    }
    void Text(const wchar_t* text) {
        for (; *text != L'\0'; ++text)
            Word(static_cast<WORD>(*text));
        Word(0);
    }

    std::vector<WORD> words_; // WORD-aligned as the platform requires; DWORDs stored as pairs
    std::size_t countAt_ = 0;
};

} // namespace

void ModalPrompt::Open(HWND owner, HWND mainWindow, std::function<void()> changed) {
    if (window_)
        return;
    DialogTemplate prompt(L"Quantit\u00E0",
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 180, 62);
    prompt.Add(kStaticAtom, L"Quantit\u00E0 da scaricare:", -1, SS_LEFT, 7, 9, 80, 10);
    prompt.Add(kEditAtom, L"", kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 90, 7, 83, 14);
    prompt.Add(kButtonAtom, L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 40, 50, 14);
    prompt.Add(kButtonAtom, L"Annulla", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 123, 40, 50, 14);

    mainWindow_ = mainWindow;
    changed_ = std::move(changed);
    opened_ = true;
    text_.clear();
    end_.clear();
    // Disabled before the prompt shows, as a modal loop does, so that no key reaches the main
    // window in between.
    EnableWindow(mainWindow_, FALSE);
    window_.Reset(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), prompt.Get(), owner,
                                             DialogProc, reinterpret_cast<LPARAM>(this)));
    if (!window_) {
        EnableWindow(mainWindow_, TRUE);
        return;
    }
    ShowWindow(window_.Get(), SW_SHOW);
    SetForegroundWindow(window_.Get());
    changed_();
}

const char* ModalPrompt::KeyLogName(HWND control) const {
    if (!window_ || control == nullptr || GetParent(control) != window_.Get())
        return nullptr;
    switch (GetDlgCtrlID(control)) {
    case kEditId:
        return "prompt";
    case IDOK:
        return "prompt_ok";
    case IDCANCEL:
        return "prompt_cancel";
    default:
        return nullptr;
    }
}

std::string ModalPrompt::ReportLines() const {
    if (!opened_)
        return {};
    return "prompt=" + (window_ ? CurrentText() : text_) + "\nprompt_end=" + end_ + "\n";
}

std::string ModalPrompt::CurrentText() const {
    return To1252(WindowText(GetDlgItem(window_.Get(), kEditId)));
}

void ModalPrompt::Close(const char* end) {
    text_ = CurrentText();
    end_ = end;
    // The main window is enabled and made active before the prompt goes, as the end of a modal
    // loop does: otherwise the system hands the activation to whatever window comes next, a
    // hidden application window being no candidate.
    EnableWindow(mainWindow_, TRUE);
    SetActiveWindow(mainWindow_);
    window_.Reset();
    changed_();
}

INT_PTR CALLBACK ModalPrompt::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE; // the focus goes to the edit field, the first tab stop
    }
    auto* prompt = reinterpret_cast<ModalPrompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (prompt == nullptr || message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case kEditId:
        if (HIWORD(wParam) == EN_CHANGE && prompt->window_)
            prompt->changed_();
        return TRUE;
    case IDOK:
        prompt->Close("ok");
        return TRUE;
    case IDCANCEL:
        prompt->Close("cancel");
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace ombrivela
