// winprobe: answers questions about the windows of a Wine (or Windows) session, so that
// tests driven from Linux can see what the programs under test show. One process serves a
// whole test fixture: every Wine process start costs time.
//
// Protocol (UTF-8, one request line on stdin, exactly one answer line on stdout):
//   request  COMMAND ARG...    arguments separated by single spaces, escaped as in
//                              probe_text.h: "\\" "\s" "\t" "\n" "\r" "\xHH" stand for a
//                              backslash, space, tab, newline, carriage return and any
//                              byte; a lone "*" is a wildcard where a command allows one
//   answer   ok[<TAB>RECORD]...   or   err MESSAGE
//            a RECORD is space-separated key=value pairs, values escaped as above, so that
//            a text never breaks a line, a record or a pair
// Window handles are written and read as hexadecimal "0x..." numbers.
//
// Commands
//   ping                      ok
//   find CLASS|* TITLE|*      one record per top-level window (EnumWindows) whose class
//                             (case-insensitive) and whole title (GetWindowTextW) match
//   info HWND                 the record of one window
//   children HWND             one record per descendant window; text read by WM_GETTEXT
//   text HWND                 text=  (WM_GETTEXT, which works across processes)
//   rect HWND                 rect=L,T,R,B client=L,T,R,B (both in screen coordinates)
//   click HWND                BM_CLICK, sent with a time-out: result=sent|timeout
//   close HWND                WM_CLOSE, posted
//   post HWND MSG WP LP       PostMessageW; numbers decimal or 0x-hexadecimal
//   send HWND MSG WP LP       SendMessageTimeoutW: result=...
//   settext HWND TEXT         WM_SETTEXT
//   activate HWND             SetForegroundWindow: result=0|1
//   keystate VK [HWND]        async= state= down= toggled=; with HWND the state is read
//                             as that window's thread sees it (its input is attached)
//   keyboard HWND             the 256 key-state bytes of HWND's thread, as hex: keys=
//   focus [HWND]              active= focus= capture= of HWND's thread (default: the
//                             foreground window's thread)
//   foreground                hwnd= (0x0 when there is none) and, if any, its record
//   layered HWND              key= alpha= flags= (GetLayeredWindowAttributes)
//   workarea                  work=L,T,R,B screen=W,H
//   cursor                    pos=X,Y
//   processes                 one record per process: pid= ppid= exe= (file name)
//   quit                      ok, then the program ends
#include "probe_text.h"

#include "common/handles_win32.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kSendTimeoutMs = 3000;

// ---- text encoding -------------------------------------------------------------------

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

using pulsello::winprobe::EscapeField;
using pulsello::winprobe::UnescapeField;

// ---- records ---------------------------------------------------------------------------

class Record {
public:
    Record& Add(std::string_view key, std::string_view value) {
        if (!text_.empty()) {
            text_ += ' ';
        }
        text_.append(key).append("=").append(EscapeField(value));
        return *this;
    }
    Record& Add(std::string_view key, long long value) { return Add(key, std::to_string(value)); }
    Record& Hex(std::string_view key, unsigned long long value) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%llX", value);
        return Add(key, hex);
    }
    Record& Handle(std::string_view key, HWND window) {
        return Hex(key, reinterpret_cast<std::uintptr_t>(window));
    }
    Record& Rect(std::string_view key, const RECT& r) {
        char text[96];
        std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
        return Add(key, text);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct Answer {
    bool ok = true;
    std::string error;
    std::vector<Record> records;

    static Answer Error(std::string message) {
        Answer answer;
        answer.ok = false;
        answer.error = std::move(message);
        return answer;
    }
    static Answer One(Record record) {
        Answer answer;
        answer.records.push_back(std::move(record));
        return answer;
    }
    std::string Line() const {
        if (!ok) {
            return "err " + EscapeField(error);
        }
        std::string line = "ok";
        for (const Record& record : records) {
            line += '\t';
            line += record.Text();
        }
        return line;
    }
};

// ---- window facts ----------------------------------------------------------------------

std::wstring ClassOf(HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring TitleOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, title.data(), length + 1);
    title.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return title;
}

// WM_GETTEXT is marshalled across processes, unlike GetWindowTextW for a control of
// another process; the time-out keeps a hung window from hanging the probe.
bool MessageTextOf(HWND window, std::wstring& text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             &length)) {
        return false;
    }
    text.assign(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied)) {
        return false;
    }
    text.resize(static_cast<std::size_t>(copied));
    return true;
}

Record WindowRecord(HWND window, bool textByMessage) {
    Record record;
    DWORD pid = 0;
    const DWORD tid = GetWindowThreadProcessId(window, &pid);
    RECT rect{};
    GetWindowRect(window, &rect);
    const auto style = static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE));
    std::wstring text;
    if (!textByMessage || !MessageTextOf(window, text)) {
        text = TitleOf(window);
    }
    record.Handle("hwnd", window)
        .Add("class", ToUtf8(ClassOf(window)))
        .Add("text", ToUtf8(text))
        .Rect("rect", rect)
        .Add("visible", IsWindowVisible(window) ? 1 : 0)
        .Add("enabled", IsWindowEnabled(window) ? 1 : 0)
        .Add("topmost", (exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0)
        .Hex("style", style)
        .Hex("exstyle", exStyle)
        .Add("pid", static_cast<long long>(pid))
        .Add("tid", static_cast<long long>(tid))
        .Handle("owner", GetWindow(window, GW_OWNER))
        .Handle("parent", GetAncestor(window, GA_PARENT))
        .Add("id", static_cast<long long>(GetDlgCtrlID(window)));
    return record;
}

// ---- commands --------------------------------------------------------------------------

bool ParseNumber(const std::string& text, unsigned long long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 0);
    return *end == '\0';
}

bool ParseWindow(const std::string& text, HWND& window) {
    unsigned long long value = 0;
    if (!ParseNumber(text, value)) {
        return false;
    }
    window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    return true;
}

struct FindFilter {
    bool anyClass;
    std::wstring className;
    bool anyTitle;
    std::wstring title;
    std::vector<Record> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    auto& filter = *reinterpret_cast<FindFilter*>(data);
    if (!filter.anyClass && lstrcmpiW(ClassOf(window).c_str(), filter.className.c_str()) != 0) {
        return TRUE;
    }
    if (!filter.anyTitle && TitleOf(window) != filter.title) {
        return TRUE;
    }
    filter.found.push_back(WindowRecord(window, false));
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<Record>*>(data)->push_back(WindowRecord(window, true));
    return TRUE;
}

struct Request {
    std::string command;
    std::vector<std::string> args;    // unescaped
    std::vector<std::string> rawArgs; // as written, to tell "*" from "\x2A"
};

Answer NeedWindow(const Request& request, std::size_t index, HWND& window) {
    if (request.args.size() <= index || !ParseWindow(request.args[index], window)) {
        return Answer::Error("expected a window handle");
    }
    if (!IsWindow(window)) {
        return Answer::Error("no such window");
    }
    return Answer{};
}

Answer Handle(const Request& request, bool& quit) {
    const std::string& c = request.command;
    HWND window = nullptr;
    auto needs = [&](std::size_t count) { return request.args.size() >= count; };

    if (c == "ping") {
        return Answer{};
    }
    if (c == "quit") {
        quit = true;
        return Answer{};
    }
    if (c == "find") {
        if (!needs(2)) {
            return Answer::Error("usage: find CLASS|* TITLE|*");
        }
        FindFilter filter{request.rawArgs[0] == "*",
                          FromUtf8(request.args[0]),
                          request.rawArgs[1] == "*",
                          FromUtf8(request.args[1]),
                          {}};
        EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&filter));
        Answer answer;
        answer.records = std::move(filter.found);
        return answer;
    }
    if (c == "workarea") {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        Record record;
        record.Rect("work", work);
        char screen[64];
        std::snprintf(screen, sizeof screen, "%d,%d", GetSystemMetrics(SM_CXSCREEN),
                      GetSystemMetrics(SM_CYSCREEN));
        record.Add("screen", screen);
        return Answer::One(record);
    }
    if (c == "cursor") {
        POINT point{};
        GetCursorPos(&point);
        char text[64];
        std::snprintf(text, sizeof text, "%ld,%ld", point.x, point.y);
        return Answer::One(Record().Add("pos", text));
    }
    if (c == "processes") {
        const pulsello::UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot) {
            return Answer::Error("CreateToolhelp32Snapshot failed");
        }
        Answer answer;
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
             more = Process32NextW(snapshot.Get(), &entry)) {
            Record record;
            record.Add("pid", static_cast<long long>(entry.th32ProcessID))
                .Add("ppid", static_cast<long long>(entry.th32ParentProcessID))
                .Add("exe", ToUtf8(entry.szExeFile));
            answer.records.push_back(std::move(record));
        }
        return answer;
    }
    if (c == "foreground") {
        HWND foreground = GetForegroundWindow();
        Answer answer = Answer::One(Record().Handle("hwnd", foreground));
        if (foreground != nullptr) {
            answer.records.push_back(WindowRecord(foreground, false));
        }
        return answer;
    }
    if (c == "keystate") {
        unsigned long long vk = 0;
        if (!needs(1) || !ParseNumber(request.args[0], vk) || vk > 255) {
            return Answer::Error("usage: keystate VK [HWND]");
        }
        bool attached = false;
        DWORD ownThread = GetCurrentThreadId();
        DWORD otherThread = 0;
        if (needs(2)) {
            if (Answer check = NeedWindow(request, 1, window); !check.ok) {
                return check;
            }
            // The key state that GetKeyState reports belongs to a thread's input; attaching
            // to the window's thread lets this one read what that window sees.
            otherThread = GetWindowThreadProcessId(window, nullptr);
            attached = otherThread != ownThread &&
                       AttachThreadInput(ownThread, otherThread, TRUE) != FALSE;
            if (!attached) {
                return Answer::Error("cannot attach to the window's input");
            }
        }
        const auto state = static_cast<unsigned short>(GetKeyState(static_cast<int>(vk)));
        const auto async = static_cast<unsigned short>(GetAsyncKeyState(static_cast<int>(vk)));
        if (attached) {
            AttachThreadInput(ownThread, otherThread, FALSE);
        }
        Record record;
        record.Hex("async", async)
            .Hex("state", state)
            .Add("down", (state & 0x8000) != 0 ? 1 : 0)
            .Add("toggled", (state & 0x0001) != 0 ? 1 : 0)
            .Add("asyncdown", (async & 0x8000) != 0 ? 1 : 0);
        return Answer::One(record);
    }
    if (c == "focus") {
        DWORD thread = 0;
        if (needs(1)) {
            if (Answer check = NeedWindow(request, 0, window); !check.ok) {
                return check;
            }
            thread = GetWindowThreadProcessId(window, nullptr);
        } else {
            HWND foreground = GetForegroundWindow();
            if (foreground == nullptr) {
                return Answer::Error("no foreground window");
            }
            thread = GetWindowThreadProcessId(foreground, nullptr);
        }
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(thread, &info)) {
            return Answer::Error("GetGUIThreadInfo failed");
        }
        Record record;
        record.Handle("active", info.hwndActive)
            .Handle("focus", info.hwndFocus)
            .Handle("capture", info.hwndCapture);
        return Answer::One(record);
    }

    // Every command below works on one window.
    static const std::string_view kWindowCommands[] = {"info",  "children", "text",     "rect",
                                                       "click", "close",    "activate", "settext",
                                                       "post",  "send",     "keyboard", "layered"};
    bool known = false;
    for (const std::string_view name : kWindowCommands) {
        known = known || c == name;
    }
    if (!known) {
        return Answer::Error("unknown command " + c);
    }
    if (Answer check = NeedWindow(request, 0, window); !check.ok) {
        return check;
    }
    if (c == "info") {
        return Answer::One(WindowRecord(window, false));
    }
    if (c == "children") {
        Answer answer;
        EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&answer.records));
        return answer;
    }
    if (c == "text") {
        std::wstring text;
        if (!MessageTextOf(window, text)) {
            return Answer::Error("WM_GETTEXT timed out");
        }
        return Answer::One(Record().Add("text", ToUtf8(text)));
    }
    if (c == "rect") {
        RECT rect{};
        RECT client{};
        GetWindowRect(window, &rect);
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return Answer::One(Record().Rect("rect", rect).Rect("client", client));
    }
    if (c == "click") {
        // A click that opens a modal loop does not return until that loop ends; the time-out
        // lets the probe answer while the click goes on being handled.
        DWORD_PTR result = 0;
        const bool sent = SendMessageTimeoutW(window, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG,
                                              kSendTimeoutMs, &result) != 0;
        return Answer::One(Record().Add("result", sent ? "sent" : "timeout"));
    }
    if (c == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return Answer{};
    }
    if (c == "activate") {
        return Answer::One(Record().Add("result", SetForegroundWindow(window) ? 1 : 0));
    }
    if (c == "settext") {
        if (!needs(2)) {
            return Answer::Error("usage: settext HWND TEXT");
        }
        const std::wstring text = FromUtf8(request.args[1]);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                 SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
            return Answer::Error("WM_SETTEXT timed out");
        }
        return Answer{};
    }
    if (c == "post" || c == "send") {
        unsigned long long message = 0;
        unsigned long long wParam = 0;
        unsigned long long lParam = 0;
        if (!needs(4) || !ParseNumber(request.args[1], message) ||
            !ParseNumber(request.args[2], wParam) || !ParseNumber(request.args[3], lParam)) {
            return Answer::Error("usage: " + c + " HWND MSG WPARAM LPARAM");
        }
        if (c == "post") {
            if (!PostMessageW(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                              static_cast<LPARAM>(lParam))) {
                return Answer::Error("PostMessageW failed");
            }
            return Answer{};
        }
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                                 static_cast<LPARAM>(lParam), SMTO_ABORTIFHUNG, kSendTimeoutMs,
                                 &result)) {
            return Answer::Error("SendMessageTimeoutW failed");
        }
        return Answer::One(Record().Hex("result", result));
    }
    if (c == "keyboard") {
        const DWORD ownThread = GetCurrentThreadId();
        const DWORD otherThread = GetWindowThreadProcessId(window, nullptr);
        const bool attached =
            otherThread != ownThread && AttachThreadInput(ownThread, otherThread, TRUE) != FALSE;
        BYTE keys[256] = {};
        const BOOL read = GetKeyboardState(keys);
        if (attached) {
            AttachThreadInput(ownThread, otherThread, FALSE);
        }
        if (!read) {
            return Answer::Error("GetKeyboardState failed");
        }
        std::string hex;
        for (const BYTE key : keys) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", key);
            hex += pair;
        }
        return Answer::One(Record().Add("keys", hex));
    }
    if (c == "layered") {
        COLORREF key = 0;
        BYTE alpha = 0;
        DWORD flags = 0;
        if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags)) {
            return Answer::Error("not a layered window with attributes");
        }
        Record record;
        record.Hex("key", key).Add("alpha", alpha).Hex("flags", flags);
        return Answer::One(record);
    }
    return Answer::Error("unknown command " + c);
}

Request Parse(const std::string& line, std::string& problem) {
    Request request;
    std::size_t start = 0;
    bool first = true;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) {
            end = line.size();
        }
        const std::string raw = line.substr(start, end - start);
        if (first) {
            request.command = raw;
            first = false;
        } else {
            std::string arg;
            if (!UnescapeField(raw, arg)) {
                problem = "bad escape in " + raw;
            }
            request.rawArgs.push_back(raw);
            request.args.push_back(std::move(arg));
        }
        start = end + 1;
    }
    return request;
}

// ---- standard streams ------------------------------------------------------------------

class LineReader {
public:
    explicit LineReader(HANDLE input) : input_(input) {}
    bool Next(std::string& line) {
        for (;;) {
            const std::size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                return true;
            }
            char chunk[4096];
            DWORD read = 0;
            if (!ReadFile(input_, chunk, sizeof chunk, &read, nullptr) || read == 0) {
                return false;
            }
            buffer_.append(chunk, read);
        }
    }

private:
    HANDLE input_;
    std::string buffer_;
};

void WriteLine(HANDLE output, std::string line) {
    line += '\n';
    const char* data = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(output, data, static_cast<DWORD>(left), &written, nullptr) || written == 0) {
            return;
        }
        data += written;
        left -= written;
    }
    FlushFileBuffers(output);
}

} // namespace

int main() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    LineReader reader(input);
    std::string line;
    bool quit = false;
    while (!quit && reader.Next(line)) {
        if (line.empty()) {
            continue;
        }
        std::string problem;
        const Request request = Parse(line, problem);
        const Answer answer = problem.empty() ? Handle(request, quit) : Answer::Error(problem);
        WriteLine(output, answer.Line());
    }
    return 0;
}
