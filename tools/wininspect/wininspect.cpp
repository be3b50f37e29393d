// wininspect: looks at the windows of the desktop from outside, for the
// end-to-end tests.
//
// It reads one command per line from stdin and answers each with exactly one
// line of JSON (UTF-8) on stdout, so that a test can ask many questions of a
// single process (every Wine start costs about a second):
//
//   windows [PID]  {"windows": [...]}: top-level windows in Z order, topmost
//                  first, each with its tree of child windows
//   focus          {"foreground", "active", "focus", "capture", ...}: the
//                  foreground window and GetGUIThreadInfo of its thread
//   acc HWND       {"acc": {...}, "truncated": bool}: MSAA tree of the
//                  window's client object
//   cursor         {"handle", "shape", "pos", ...}: GetCursorInfo. The shape
//                  compares handles with our own LoadCursor ones, which only
//                  works where system cursors are shared between processes
//                  (Windows, not Wine).
//   pid NAME       {"pids": [...]}: processes whose executable is NAME(.exe)
//   send HWND MSG WPARAM LPARAM
//                  {"result": N}: SendMessage with a time limit, N being
//                  what the window answered
//   post HWND MSG WPARAM LPARAM
//                  {"posted": true}: PostMessage
//   quit           {"ok": true}, then exit (end of input exits too)
//
// Anything else, or a failure, is answered with {"error": "..."}. Window
// handles are plain numbers; HWND, MSG, WPARAM and LPARAM arguments and the
// PID may also be 0x-prefixed hex.
//
// Given a command on its command line ("wininspect windows 42") it answers
// that one and exits: 0 on an answer, 1 on an error line.
//
// Input and output are bytes moved with ReadFile/WriteFile: Wine's handling
// of wide text on consoles and pipes is not something to rely on.

#include <windows.h>

#include <oleacc.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// --- text -------------------------------------------------------------------

std::string to_utf8(std::wstring_view w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

std::wstring from_utf8(std::string_view s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

// Window handles travel as plain numbers.
unsigned long long handle_number(const void* h) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h));
}

// Accepts decimal or 0x-prefixed hexadecimal; nothing else.
std::optional<unsigned long long> parse_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    const char* p = s.c_str();
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (*p == '\0') return std::nullopt;
    unsigned long long v = 0;
    for (; *p; ++p) {
        int d;
        if (*p >= '0' && *p <= '9') d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
        else return std::nullopt;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    return v;
}

// --- JSON output ----------------------------------------------------------------

// Builds one JSON document; commas are placed by remembering, for every open
// object or array, whether it has had a member yet.
class Json {
public:
    Json& begin_object() { return open('{'); }
    Json& end_object() { return close('}'); }
    Json& begin_array() { return open('['); }
    Json& end_array() { return close(']'); }

    Json& key(std::string_view k) {
        separate();
        quote(k);
        out_ += ':';
        after_key_ = true;
        return *this;
    }

    Json& value(std::string_view s) {
        separate();
        quote(s);
        return *this;
    }
    Json& value(std::wstring_view s) { return value(std::string_view(to_utf8(s))); }
    Json& value(const char* s) { return value(std::string_view(s)); }
    Json& value(bool b) { return raw(b ? "true" : "false"); }
    Json& value(long long n) { return raw(std::to_string(n)); }
    Json& value(unsigned long long n) { return raw(std::to_string(n)); }
    Json& value(long n) { return value(static_cast<long long>(n)); }
    Json& value(int n) { return value(static_cast<long long>(n)); }
    Json& value(unsigned long n) { return value(static_cast<unsigned long long>(n)); }
    Json& value(unsigned n) { return value(static_cast<unsigned long long>(n)); }
    Json& value(HWND h) { return value(handle_number(h)); }
    Json& null() { return raw("null"); }

    template <typename T>
    Json& field(std::string_view k, const T& v) {
        key(k);
        return value(v);
    }
    Json& null_field(std::string_view k) { return key(k).null(); }
    Json& rect_field(std::string_view k, const RECT& r) {
        key(k).begin_array().value(r.left).value(r.top).value(r.right).value(r.bottom);
        return end_array();
    }
    Json& pair_field(std::string_view k, long a, long b) {
        return key(k).begin_array().value(a).value(b).end_array();
    }

    const std::string& str() const { return out_; }

private:
    Json& open(char c) {
        separate();
        out_ += c;
        has_member_.push_back(false);
        return *this;
    }
    Json& close(char c) {
        out_ += c;
        has_member_.pop_back();
        return *this;
    }
    Json& raw(std::string_view s) {
        separate();
        out_ += s;
        return *this;
    }
    void separate() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (!has_member_.empty()) {
            if (has_member_.back()) out_ += ',';
            has_member_.back() = true;
        }
    }
    void quote(std::string_view s) {
        out_ += '"';
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static const char hex[] = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += hex[c >> 4];
                    out_ += hex[c & 15];
                } else {
                    out_ += ch;  // UTF-8 bytes pass through unchanged
                }
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> has_member_;
    bool after_key_ = false;
};

std::string error_line(std::string_view message) {
    Json j;
    j.begin_object().field("error", message).end_object();
    return j.str();
}

// --- windows ------------------------------------------------------------------

constexpr int kMaxWindowDepth = 64;

// How long a window may take to answer a message, in milliseconds: a second,
// times TABDOCK_TIMEOUT_SCALE where the programs under test run slower (as
// they do under full-system emulation).
UINT message_timeout_ms(UINT base = 1000) {
    static const double scale = [] {
        wchar_t value[32] = {};
        const DWORD n = GetEnvironmentVariableW(L"TABDOCK_TIMEOUT_SCALE", value, 32);
        const double parsed = n > 0 && n < 32 ? std::wcstod(value, nullptr) : 1.0;
        return parsed >= 1.0 && parsed <= 1000.0 ? parsed : 1.0;
    }();
    return static_cast<UINT>(base * scale);
}

// The caption or control text; nullopt when the window did not answer in time.
std::optional<std::wstring> window_text(HWND h) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, message_timeout_ms(),
                             &length))
        return std::nullopt;
    if (length > (1u << 20)) length = 1u << 20;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, message_timeout_ms(), &copied))
        return std::nullopt;
    text.resize(std::min<size_t>(copied, length));
    // Some controls report a length larger than what they copy.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

std::wstring class_name(HWND h) {
    wchar_t buf[256] = {};
    int n = GetClassNameW(h, buf, 256);
    return std::wstring(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

using DpiForWindowFn = UINT(WINAPI*)(HWND);

DpiForWindowFn dpi_for_window() {
    static const auto fn = reinterpret_cast<DpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return fn;
}

void write_window(Json& j, HWND h, bool top_level, int depth) {
    DWORD pid = 0;
    DWORD tid = GetWindowThreadProcessId(h, &pid);
    RECT rect{}, client{};
    GetWindowRect(h, &rect);
    GetClientRect(h, &client);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);

    j.begin_object();
    j.field("hwnd", h).field("pid", pid).field("tid", tid).field("class", class_name(h));
    if (auto text = window_text(h)) j.field("text", *text);
    else j.null_field("text");
    j.rect_field("rect", rect);
    j.pair_field("client", client.right - client.left, client.bottom - client.top);
    j.pair_field("client_origin", origin.x, origin.y);
    j.field("visible", IsWindowVisible(h) != FALSE);
    j.field("enabled", IsWindowEnabled(h) != FALSE);
    j.field("style", static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_STYLE) & 0xffffffff));
    j.field("exstyle", static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_EXSTYLE) & 0xffffffff));
    j.field("owner", GetWindow(h, GW_OWNER));
    if (top_level) {
        j.field("minimized", IsIconic(h) != FALSE).field("maximized", IsZoomed(h) != FALSE);
        if (auto fn = dpi_for_window()) j.field("dpi", fn(h));
    } else {
        j.field("id", static_cast<long long>(GetWindowLongPtrW(h, GWLP_ID)));
        j.field("parent", GetAncestor(h, GA_PARENT));
    }
    j.key("children").begin_array();
    if (depth < kMaxWindowDepth) {
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            write_window(j, c, false, depth + 1);
    }
    j.end_array();
    j.end_object();
}

BOOL CALLBACK collect_window(HWND h, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(h);
    return TRUE;
}

std::string cmd_windows(const std::string& arg) {
    std::optional<unsigned long long> only_pid;
    if (!arg.empty()) {
        only_pid = parse_number(arg);
        if (!only_pid) return error_line("windows: bad process id '" + arg + "'");
    }
    std::vector<HWND> tops;
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&tops));
    Json j;
    j.begin_object().key("windows").begin_array();
    for (HWND h : tops) {
        if (only_pid) {
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            if (pid != *only_pid) continue;
        }
        if (!IsWindow(h)) continue;  // gone while we were looking
        write_window(j, h, true, 0);
    }
    j.end_array().end_object();
    return j.str();
}

std::string cmd_focus() {
    HWND fg = GetForegroundWindow();
    DWORD pid = 0;
    DWORD tid = fg ? GetWindowThreadProcessId(fg, &pid) : 0;
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    // Thread 0 means the foreground thread, which is what we want without a
    // foreground window too.
    if (!GetGUIThreadInfo(tid, &gti))
        return error_line("focus: GetGUIThreadInfo failed, error " + std::to_string(GetLastError()));
    Json j;
    j.begin_object();
    j.field("foreground", fg).field("pid", pid).field("tid", tid);
    j.field("active", gti.hwndActive).field("focus", gti.hwndFocus).field("capture", gti.hwndCapture);
    j.field("menu_owner", gti.hwndMenuOwner).field("move_size", gti.hwndMoveSize);
    j.field("caret", gti.hwndCaret).rect_field("caret_rect", gti.rcCaret);
    j.field("flags", gti.flags);
    j.end_object();
    return j.str();
}

// --- MSAA ---------------------------------------------------------------------

// Not IID_IAccessible: the oleacc import library also exports that name, as
// a function thunk, and whichever library comes first on the link line wins.
const IID kIidAccessible = __uuidof(IAccessible);

constexpr int kMaxAccDepth = 24;
constexpr int kMaxAccNodes = 5000;

std::string hresult_text(HRESULT hr) {
    char buf[16];
    static const char hex[] = "0123456789abcdef";
    auto v = static_cast<unsigned long>(hr);
    buf[0] = '0';
    buf[1] = 'x';
    for (int i = 0; i < 8; ++i) buf[2 + i] = hex[(v >> (28 - 4 * i)) & 15];
    buf[10] = '\0';
    return buf;
}

class Bstr {
public:
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(b_); }
    BSTR* out() { return &b_; }
    bool empty() const { return b_ == nullptr; }
    std::wstring_view view() const { return {b_, SysStringLen(b_)}; }

private:
    BSTR b_ = nullptr;
};

class Variant {
public:
    Variant() { VariantInit(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v_); }
    VARIANT* out() { return &v_; }
    const VARIANT& get() const { return v_; }

private:
    VARIANT v_;
};

VARIANT child_variant(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring role_text(DWORD role) {
    wchar_t buf[128] = {};
    UINT n = GetRoleTextW(role, buf, 128);
    return std::wstring(buf, n);
}

std::wstring state_text(DWORD bit) {
    wchar_t buf[128] = {};
    UINT n = GetStateTextW(bit, buf, 128);
    return std::wstring(buf, n);
}

// A text property; null when the object has none or cannot say.
template <typename Getter>
void acc_text_field(Json& j, std::string_view key, Getter get) {
    Bstr b;
    HRESULT hr = get(b.out());
    if (hr == S_OK && !b.empty()) j.field(key, b.view());
    else j.null_field(key);
}

// `window` is the window the object was asked of, for objects that cannot
// name their window themselves (custom ones often cannot).
void write_acc(Json& j, IAccessible* acc, long child, HWND window, int depth, int& budget);

HWND window_of(IAccessible* acc) {
    HWND h = nullptr;
    return SUCCEEDED(WindowFromAccessibleObject(acc, &h)) ? h : nullptr;
}

// A child object that stands for a child window is that window's frame
// object: its name, role and children live in the window's client object,
// and the frame objects of some MSAA implementations answer nothing at all.
// So the tree goes from client object to client object.
void write_acc_object(Json& j, IDispatch* disp, HWND parent_window, int depth, int& budget) {
    IAccessible* sub = nullptr;
    if (FAILED(disp->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&sub))) || !sub) {
        j.begin_object().field("error", "child object is not IAccessible").end_object();
        return;
    }
    HWND h = window_of(sub);
    HWND asked = nullptr;
    if (h && h != parent_window) {
        IAccessible* client = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                                 reinterpret_cast<void**>(&client))) &&
            client) {
            sub->Release();
            sub = client;
            asked = h;
        }
    }
    write_acc(j, sub, CHILDID_SELF, asked, depth, budget);
    sub->Release();
}

void write_acc_children(Json& j, IAccessible* acc, HWND window, int depth, int& budget) {
    long count = 0;
    HRESULT hr = acc->get_accChildCount(&count);
    if (FAILED(hr)) {
        j.field("children_error", "get_accChildCount " + hresult_text(hr));
        j.key("children").begin_array().end_array();
        return;
    }
    j.field("child_count", count);
    j.key("children").begin_array();
    if (count > 0 && depth < kMaxAccDepth) {
        std::vector<VARIANT> kids(static_cast<size_t>(count));
        for (auto& v : kids) VariantInit(&v);
        long got = 0;
        hr = AccessibleChildren(acc, 0, count, kids.data(), &got);
        if (FAILED(hr)) {
            // Ask for every child id the long way: an object answers
            // get_accChild with itself, a simple element does not.
            got = count;
            for (long i = 0; i < count; ++i) {
                VARIANT id = child_variant(i + 1);
                IDispatch* disp = nullptr;
                if (acc->get_accChild(id, &disp) == S_OK && disp) {
                    kids[static_cast<size_t>(i)].vt = VT_DISPATCH;
                    kids[static_cast<size_t>(i)].pdispVal = disp;
                } else {
                    kids[static_cast<size_t>(i)] = id;
                }
            }
        }
        for (long i = 0; i < got && budget > 0; ++i) {
            VARIANT& v = kids[static_cast<size_t>(i)];
            if (v.vt == VT_DISPATCH && v.pdispVal) {
                write_acc_object(j, v.pdispVal, window, depth + 1, budget);
            } else if (v.vt == VT_I4) {
                write_acc(j, acc, v.lVal, window, depth + 1, budget);
            } else {
                j.begin_object().field("error", "child of variant type " + std::to_string(v.vt)).end_object();
            }
        }
        for (auto& v : kids) VariantClear(&v);
    }
    j.end_array();
}

void write_acc(Json& j, IAccessible* acc, long child, HWND window, int depth, int& budget) {
    --budget;
    VARIANT self = child_variant(child);
    j.begin_object();
    j.field("child_id", child);
    if (child == CHILDID_SELF) {
        if (HWND own = window_of(acc)) window = own;
        if (window) j.field("hwnd", window);
        else j.null_field("hwnd");
    }
    acc_text_field(j, "name", [&](BSTR* b) { return acc->get_accName(self, b); });
    acc_text_field(j, "value", [&](BSTR* b) { return acc->get_accValue(self, b); });

    {
        Variant role;
        HRESULT hr = acc->get_accRole(self, role.out());
        if (hr == S_OK && role.get().vt == VT_I4) {
            auto r = static_cast<DWORD>(role.get().lVal);
            j.field("role", static_cast<unsigned long>(r)).field("role_text", role_text(r));
        } else if (hr == S_OK && role.get().vt == VT_BSTR) {
            j.null_field("role").field("role_text",
                                       std::wstring_view(role.get().bstrVal, SysStringLen(role.get().bstrVal)));
        } else {
            j.null_field("role").null_field("role_text");
        }
    }
    {
        Variant state;
        HRESULT hr = acc->get_accState(self, state.out());
        if (hr == S_OK && state.get().vt == VT_I4) {
            auto s = static_cast<DWORD>(state.get().lVal);
            j.field("state", static_cast<unsigned long>(s));
            j.key("states").begin_array();
            for (int bit = 0; bit < 32; ++bit) {
                DWORD flag = DWORD{1} << bit;
                if (s & flag) j.value(state_text(flag));
            }
            j.end_array();
        } else {
            j.null_field("state").key("states").begin_array().end_array();
        }
    }
    {
        long x = 0, y = 0, w = 0, h = 0;
        if (acc->accLocation(&x, &y, &w, &h, self) == S_OK) {
            j.key("location").begin_array().value(x).value(y).value(w).value(h).end_array();
        } else {
            j.null_field("location");
        }
    }
    if (child == CHILDID_SELF) write_acc_children(j, acc, window, depth, budget);
    j.end_object();
}

std::string cmd_acc(const std::string& arg) {
    auto n = parse_number(arg);
    if (!n) return error_line("acc: expected a window handle, got '" + arg + "'");
    HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(*n));
    if (!IsWindow(h)) return error_line("acc: no window " + arg);
    IAccessible* acc = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                            reinterpret_cast<void**>(&acc));
    if (FAILED(hr) || !acc) return error_line("acc: AccessibleObjectFromWindow failed, " + hresult_text(hr));
    Json j;
    int budget = kMaxAccNodes;
    j.begin_object().key("acc");
    write_acc(j, acc, CHILDID_SELF, h, 0, budget);
    j.field("truncated", budget <= 0);
    j.end_object();
    acc->Release();
    return j.str();
}

// --- cursor -------------------------------------------------------------------

std::string cmd_cursor() {
    CURSORINFO ci{};
    ci.cbSize = sizeof ci;
    if (!GetCursorInfo(&ci))
        return error_line("cursor: GetCursorInfo failed, error " + std::to_string(GetLastError()));
    struct Shape {
        const wchar_t* id;
        const char* name;
    };
    static const Shape shapes[] = {
        {IDC_ARROW, "arrow"},     {IDC_WAIT, "wait"},         {IDC_APPSTARTING, "appstarting"},
        {IDC_IBEAM, "ibeam"},     {IDC_CROSS, "cross"},       {IDC_HAND, "hand"},
        {IDC_SIZEALL, "sizeall"}, {IDC_SIZEWE, "sizewe"},     {IDC_SIZENS, "sizens"},
        {IDC_SIZENWSE, "sizenwse"}, {IDC_SIZENESW, "sizenesw"}, {IDC_NO, "no"},
    };
    const char* shape = ci.hCursor ? "other" : "none";
    for (const auto& s : shapes) {
        if (ci.hCursor && ci.hCursor == LoadCursorW(nullptr, s.id)) {
            shape = s.name;
            break;
        }
    }
    Json j;
    j.begin_object();
    j.field("flags", static_cast<unsigned long>(ci.flags));
    j.field("showing", (ci.flags & CURSOR_SHOWING) != 0);
    j.field("handle", handle_number(ci.hCursor));
    j.field("shape", shape);
    j.pair_field("pos", ci.ptScreenPos.x, ci.ptScreenPos.y);
    j.end_object();
    return j.str();
}

// --- processes ----------------------------------------------------------------

bool same_name(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::string cmd_pid(const std::string& arg) {
    if (arg.empty()) return error_line("pid: expected an executable name");
    std::wstring want = from_utf8(arg);
    std::wstring want_exe = want + L".exe";
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return error_line("pid: CreateToolhelp32Snapshot failed, error " + std::to_string(GetLastError()));
    Json j;
    j.begin_object().key("pids").begin_array();
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe)) {
        std::wstring_view exe = pe.szExeFile;
        // Some systems report a full path here.
        if (auto slash = exe.find_last_of(L"\\/"); slash != std::wstring_view::npos)
            exe.remove_prefix(slash + 1);
        if (same_name(exe, want) || same_name(exe, want_exe)) j.value(pe.th32ProcessID);
    }
    CloseHandle(snap);
    j.end_array().end_object();
    return j.str();
}

// "send HWND MSG WPARAM LPARAM" and "post HWND MSG WPARAM LPARAM": a message
// to another process's window, as the system would send it (closing a
// window, ending the session). Numbers are decimal or 0x hex.
std::string cmd_message(const std::string& verb, const std::string& arg) {
    std::istringstream words(arg);
    std::string part[4];
    std::optional<uint64_t> n[4];
    for (int i = 0; i < 4; ++i) {
        if (!(words >> part[i]) || !(n[i] = parse_number(part[i])))
            return error_line(verb + ": expected HWND MSG WPARAM LPARAM, got '" + arg + "'");
    }
    std::string rest;
    if (words >> rest) return error_line(verb + ": expected HWND MSG WPARAM LPARAM, got '" + arg + "'");
    HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(*n[0]));
    if (!IsWindow(h)) return error_line(verb + ": no window " + part[0]);
    const UINT msg = static_cast<UINT>(*n[1]);
    const WPARAM wparam = static_cast<WPARAM>(*n[2]);
    const LPARAM lparam = static_cast<LPARAM>(*n[3]);
    Json j;
    if (verb == "post") {
        if (!PostMessageW(h, msg, wparam, lparam))
            return error_line("post: PostMessage failed, error " + std::to_string(GetLastError()));
        j.begin_object().field("posted", true).end_object();
        return j.str();
    }
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(h, msg, wparam, lparam, SMTO_ABORTIFHUNG, message_timeout_ms(5000), &result))
        return error_line("send: no answer, error " + std::to_string(GetLastError()));
    j.begin_object().field("result", static_cast<uint64_t>(result)).end_object();
    return j.str();
}

// --- driver ---------------------------------------------------------------------

enum class Outcome { answered, failed, quit };

Outcome run_command(const std::string& line, std::string& answer) {
    std::string cmd = trim(line);
    std::string arg;
    if (auto sp = cmd.find_first_of(" \t"); sp != std::string::npos) {
        arg = trim(std::string_view(cmd).substr(sp + 1));
        cmd.resize(sp);
    }
    if (cmd == "quit" && arg.empty()) {
        answer = R"({"ok":true})";
        return Outcome::quit;
    }
    if (cmd == "windows") answer = cmd_windows(arg);
    else if (cmd == "focus" && arg.empty()) answer = cmd_focus();
    else if (cmd == "acc") answer = cmd_acc(arg);
    else if (cmd == "cursor" && arg.empty()) answer = cmd_cursor();
    else if (cmd == "pid") answer = cmd_pid(arg);
    else if (cmd == "send" || cmd == "post") answer = cmd_message(cmd, arg);
    else answer = error_line("unknown command '" + trim(line) + "'");
    return answer.rfind(R"({"error":)", 0) == 0 ? Outcome::failed : Outcome::answered;
}

bool write_all(HANDLE out, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 20));
        if (!WriteFile(out, data.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

bool answer_line(HANDLE out, std::string answer) {
    answer += '\n';
    bool ok = write_all(out, answer);
    FlushFileBuffers(out);  // a no-op or an error on pipes and consoles, never harmful
    return ok;
}

// SetProcessDpiAwarenessContext arrived after the Windows version we build for.
void become_dpi_aware() {
    using Fn = BOOL(WINAPI*)(HANDLE);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (!fn || !fn(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) SetProcessDPIAware();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Physical pixels everywhere, whatever the density: they are what the
    // test clicks at and what a screenshot shows.
    become_dpi_aware();
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    SetConsoleOutputCP(CP_UTF8);  // only matters when stdout is a console

    if (argc > 1) {
        std::wstring line;
        for (int i = 1; i < argc; ++i) {
            if (i > 1) line += L' ';
            line += argv[i];
        }
        std::string answer;
        Outcome o = run_command(to_utf8(line), answer);
        answer_line(out, answer);
        if (SUCCEEDED(com)) CoUninitialize();
        return o == Outcome::failed ? 1 : 0;
    }

    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char buf[4096];
    bool running = true;
    while (running) {
        size_t nl;
        while (running && (nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            std::string answer;
            if (run_command(line, answer) == Outcome::quit) running = false;
            if (!answer_line(out, answer)) running = false;  // nobody is listening any more
        }
        if (!running) break;
        DWORD got = 0;
        if (!ReadFile(in, buf, sizeof buf, &got, nullptr) || got == 0) {
            // End of input: a last line without a newline still counts.
            if (!trim(pending).empty()) {
                std::string answer;
                run_command(pending, answer);
                answer_line(out, answer);
            }
            break;
        }
        pending.append(buf, got);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}
