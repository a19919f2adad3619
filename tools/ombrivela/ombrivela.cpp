// Ombrivela stand-in: a small Win32 data-entry window that plays the host application for
// Pulsello's tests and demos. See README.md for its command line and output formats.
#include <windows.h>
#include <shellapi.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "common/handles_win32.h"
#include "key_log_clock.h"
#include "field_text.h"
#include "modal_prompt.h"

namespace {

using ombrivela::To1252;
using ombrivela::WindowText;
using pulsello::KeyLogMicroseconds;

constexpr wchar_t kWindowClass[] = L"OmbrivelaHostWindow";

struct Field {
    const char* key; // name in the report and the key log
    const wchar_t* label;
    HWND edit = nullptr;
};

std::array<Field, 4> gFields = {{
    {"codice", L"Codice articolo"},
    {"quantita", L"Quantit\u00E0"},
    {"prezzo", L"Prezzo unitario"},
    {"note", L"Note"},
}};

struct Options {
    std::wstring title = L"Ombrivela";
    std::wstring reportPath;
    std::wstring keylogPath;
    bool printOnExit = false;
    int x = 120;
    int y = 120;
    bool prompt = false;                   // open the modal prompt at start
    bool promptOwnedByApplication = false; // a hidden application window owns main and prompt
};

Options gOptions;
HWND gLastFocus = nullptr;
std::string gReport; // the current report text, kept for --stdout at exit
HWND gMainWindow = nullptr;
HWND gApplicationWindow = nullptr; // with --prompt-owner application
ombrivela::ModalPrompt gPrompt;

using pulsello::UniqueFileHandle;
using pulsello::UniqueFont;

UniqueFont gTextFont;
UniqueFont gHeaderFont;
UniqueFileHandle gKeylog;

void WriteAll(HANDLE file, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(left), &written, nullptr) || written == 0)
            return;
        data += written;
        left -= written;
    }
}

std::string BuildReport() {
    std::string report;
    for (const Field& field : gFields) {
        report += field.key;
        report += '=';
        report += To1252(WindowText(field.edit));
        report += '\n';
    }
    report += gPrompt.ReportLines();
    return report;
}

// Readers must never see a half-written report: write a temporary file beside it, then
// replace the report in one rename.
void WriteReport() {
    gReport = BuildReport();
    if (gOptions.reportPath.empty())
        return;
    const std::wstring temporary = gOptions.reportPath + L".tmp";
    {
        UniqueFileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return;
        WriteAll(file.Get(), gReport);
    }
    // A reader that holds the report open without delete sharing makes the rename fail for a
    // moment; try again briefly rather than lose the update.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (MoveFileExW(temporary.c_str(), gOptions.reportPath.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return;
        Sleep(10);
    }
}

const char* KeyMessageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_SYSCHAR:
        return "WM_SYSCHAR";
    default:
        return nullptr;
    }
}

const Field* FieldOf(HWND window) {
    for (const Field& field : gFields) {
        if (field.edit == window)
            return &field;
    }
    return nullptr;
}

// Logged as the message leaves the queue, before the dialog manager takes Tab, Enter and Esc,
// so every key that reached a field is seen.
void LogKeyMessage(const MSG& message) {
    if (!gKeylog)
        return;
    const char* name = KeyMessageName(message.message);
    const Field* field = FieldOf(message.hwnd);
    const char* key = field != nullptr ? field->key : gPrompt.KeyLogName(message.hwnd);
    if (name == nullptr || key == nullptr)
        return;
    char line[160];
    const int length = std::snprintf(
        line, sizeof line, "%llu %s 0x%04llX 0x%08llX %s\n",
        static_cast<unsigned long long>(KeyLogMicroseconds()), name,
        static_cast<unsigned long long>(message.wParam),
        static_cast<unsigned long long>(static_cast<std::uint32_t>(message.lParam)), key);
    if (length > 0)
        WriteAll(gKeylog.Get(), std::string(line, static_cast<std::size_t>(length)));
}

UniqueFont MakeFont(int pointSize, int weight) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    HDC screen = GetDC(nullptr);
    font.lfHeight = -MulDiv(pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWeight = weight;
    font.lfQuality = CLEARTYPE_QUALITY;
    return UniqueFont(CreateFontIndirectW(&font));
}

// Layout in client pixels.
constexpr int kMargin = 18;
constexpr int kLabelWidth = 120;
constexpr int kEditWidth = 230;
constexpr int kRowHeight = 24;
constexpr int kRowPitch = 36;
constexpr int kFirstRow = 62;
constexpr int kClientWidth = kMargin + kLabelWidth + 10 + kEditWidth + kMargin;
constexpr int kClientHeight = kFirstRow + kRowPitch * 4 + 8;

HWND AddChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
              DWORD exStyle, int x, int y, int width, int height, HFONT font) {
    HWND child =
        CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                        height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void CreateControls(HWND window) {
    AddChild(window, L"STATIC", L"Movimento di magazzino", SS_LEFT, 0, kMargin, 14,
             kClientWidth - 2 * kMargin, 26, gHeaderFont.Get());
    AddChild(window, L"STATIC", L"", SS_ETCHEDHORZ, 0, kMargin, 46, kClientWidth - 2 * kMargin, 2,
             nullptr);
    int y = kFirstRow;
    for (Field& field : gFields) {
        AddChild(window, L"STATIC", field.label, SS_LEFT | SS_CENTERIMAGE, 0, kMargin, y,
                 kLabelWidth, kRowHeight, gTextFont.Get());
        field.edit =
            AddChild(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                     kMargin + kLabelWidth + 10, y, kEditWidth, kRowHeight, gTextFont.Get());
        SendMessageW(field.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(4, 4));
        y += kRowPitch;
    }
    gLastFocus = gFields[0].edit;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateControls(window);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE && FieldOf(reinterpret_cast<HWND>(lParam)))
            WriteReport();
        // Enter and Esc reach here as IDOK and IDCANCEL from the dialog manager; a data-entry
        // window ignores them (Esc must not close it).
        return 0;
    case WM_ACTIVATE:
        // Keep the caret in the field the user left, as a dialog does, so keys typed after an
        // activation land in a field and not on the bare window.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (FieldOf(focus))
                gLastFocus = focus;
        } else if (gLastFocus) {
            SetFocus(gLastFocus);
        }
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, RGB(0x33, 0x33, 0x33));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_DESTROY:
        // WM_CLOSE's default handling destroys the window, which ends the program here.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void WriteStd(DWORD which, const std::string& bytes) {
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        WriteAll(handle, bytes);
}

constexpr char kUsage[] =
    "usage: ombrivela [--title TEXT] [--report FILE] [--keylog FILE] [--stdout] [--pos X,Y]\n"
    "                 [--prompt] [--prompt-owner main|application]\n";

// The prompt is owned as the host's other windows are: by the main window, or by the hidden
// application window that owns the main window too.
void OpenPrompt() {
    gPrompt.Open(gApplicationWindow != nullptr ? gApplicationWindow : gMainWindow, gMainWindow,
                 WriteReport);
}

bool ParseOptions(Options& options) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr)
        return false;
    bool ok = true;
    for (int i = 1; i < count && ok; ++i) {
        const std::wstring arg = args[i];
        const bool hasValue = i + 1 < count;
        if (arg == L"--title" && hasValue) {
            options.title = args[++i];
        } else if (arg == L"--report" && hasValue) {
            options.reportPath = args[++i];
        } else if (arg == L"--keylog" && hasValue) {
            options.keylogPath = args[++i];
        } else if (arg == L"--stdout") {
            options.printOnExit = true;
        } else if (arg == L"--pos" && hasValue) {
            ok = std::swscanf(args[++i], L"%d,%d", &options.x, &options.y) == 2;
        } else if (arg == L"--prompt") {
            options.prompt = true;
        } else if (arg == L"--prompt-owner" && hasValue) {
            const std::wstring owner = args[++i];
            options.promptOwnedByApplication = owner == L"application";
            ok = owner == L"application" || owner == L"main";
        } else {
            ok = false;
        }
    }
    LocalFree(args);
    return ok;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!ParseOptions(gOptions)) {
        WriteStd(STD_ERROR_HANDLE, kUsage);
        return 2;
    }
    if (!gOptions.keylogPath.empty()) {
        gKeylog =
            UniqueFileHandle(CreateFileW(gOptions.keylogPath.c_str(), FILE_APPEND_DATA,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    gTextFont = MakeFont(10, FW_NORMAL);
    gHeaderFont = MakeFont(13, FW_SEMIBOLD);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    if (gOptions.promptOwnedByApplication) {
        WNDCLASSEXW applicationClass{};
        applicationClass.cbSize = sizeof applicationClass;
        applicationClass.lpfnWndProc = DefWindowProcW;
        applicationClass.hInstance = instance;
        applicationClass.lpszClassName = L"OmbrivelaApplicationWindow";
        RegisterClassExW(&applicationClass);
        // Never shown, and untitled so that no title search takes it for the host's window.
        gApplicationWindow = CreateWindowExW(0, applicationClass.lpszClassName, L"", WS_POPUP, 0, 0,
                                             0, 0, nullptr, nullptr, instance, nullptr);
    }

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    HWND window =
        CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, gOptions.title.c_str(), style,
                        gOptions.x, gOptions.y, frame.right - frame.left, frame.bottom - frame.top,
                        gApplicationWindow, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    gMainWindow = window;
    ShowWindow(window, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetFocus(gFields[0].edit);
    if (gOptions.prompt)
        OpenPrompt();
    // The first report tells a waiting test that the window is up.
    WriteReport();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        LogKeyMessage(message);
        if (message.message == WM_KEYDOWN && message.wParam == VK_F2 && !gPrompt.Window()) {
            OpenPrompt();
            continue;
        }
        // The prompt's Tab, Enter and Esc are the prompt's own while it is up.
        HWND dialog = gPrompt.Window() != nullptr ? gPrompt.Window() : window;
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (gOptions.printOnExit)
        WriteStd(STD_OUTPUT_HANDLE, gReport);
    return 0;
}
