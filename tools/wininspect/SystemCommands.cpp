// The commands about the desktop as a whole rather than a window: where the
// pointer is and what it shows, and which processes run a program.

#include <windows.h>

#include <tlhelp32.h>

#include <string_view>

#include "Commands.h"
#include "Json.h"
#include "Text.h"

namespace wininspect {
namespace {

bool SameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                      static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// The shape compares the handle with our own LoadCursor ones, which only
// works where system cursors are shared between processes (Windows, not
// Wine); elsewhere a test reads the shape from the X server instead.
std::string CursorCommand() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info)) {
    return ErrorLine("cursor: GetCursorInfo failed, error " + std::to_string(GetLastError()));
  }
  struct Shape {
    const wchar_t* id;
    const char* name;
  };
  static const Shape kShapes[] = {
      {IDC_ARROW, "arrow"},   {IDC_WAIT, "wait"},         {IDC_APPSTARTING, "appstarting"}, {IDC_IBEAM, "ibeam"},
      {IDC_CROSS, "cross"},   {IDC_HAND, "hand"},         {IDC_SIZEALL, "sizeall"},         {IDC_SIZEWE, "sizewe"},
      {IDC_SIZENS, "sizens"}, {IDC_SIZENWSE, "sizenwse"}, {IDC_SIZENESW, "sizenesw"},       {IDC_NO, "no"},
  };
  const char* shape = info.hCursor ? "other" : "none";
  for (const Shape& known : kShapes) {
    if (info.hCursor && info.hCursor == LoadCursorW(nullptr, known.id)) {
      shape = known.name;
      break;
    }
  }
  Json json;
  json.BeginObject();
  json.Field("flags", static_cast<unsigned long>(info.flags));
  json.Field("showing", (info.flags & CURSOR_SHOWING) != 0);
  json.Field("handle", HandleNumber(info.hCursor));
  json.Field("shape", shape);
  json.PairField("pos", info.ptScreenPos.x, info.ptScreenPos.y);
  json.EndObject();
  return json.Text();
}

std::string PidCommand(const std::string& argument) {
  if (argument.empty()) return ErrorLine("pid: expected an executable name");
  const std::wstring name = FromUtf8(argument);
  const std::wstring nameWithExe = name + L".exe";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return ErrorLine("pid: CreateToolhelp32Snapshot failed, error " + std::to_string(GetLastError()));
  }
  Json json;
  json.BeginObject().Key("pids").BeginArray();
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    std::wstring_view exe = entry.szExeFile;
    // Some systems report a full path here.
    if (const auto slash = exe.find_last_of(L"\\/"); slash != std::wstring_view::npos) exe.remove_prefix(slash + 1);
    if (SameName(exe, name) || SameName(exe, nameWithExe)) json.Value(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  json.EndArray().EndObject();
  return json.Text();
}

std::string WineCommand() {
  // Wine's own loader answers; Windows has no such function.
  using VersionFn = const char*(CDECL*)();
  const auto version = reinterpret_cast<VersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
  Json json;
  json.BeginObject().Key("wine");
  if (version) {
    json.Value(std::string(version()));
  } else {
    json.Null();
  }
  json.EndObject();
  return json.Text();
}

}  // namespace wininspect
