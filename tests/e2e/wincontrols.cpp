// Reads and works a top-level window's controls as a user would, for the
// installer test under wine: what each page says, which boxes are ticked.
//
//   wincontrols list TITLE        one line per visible control: its class,
//                                 [x] or [ ] for a check box, its text as
//                                 shown (the & of an access key left out)
//   wincontrols text TITLE CLASS  the text of the first visible control of
//                                 the class, its lines ended as read
//   wincontrols click TITLE TEXT  clicks the visible control whose text,
//                                 with the & of its access key left out, is TEXT
// TITLE is the start of the visible window's caption (an installer's
// caption changes from page to page).
//
// Exit status 0, 1 when there is no such window or control.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring widen(const char* s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  return w;
}

std::string narrow(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  return s;
}

// Asked with a time limit: a window busy installing answers late, and
// nothing is read from it then.
std::wstring textof(HWND control) {
  constexpr UINT wait = SMTO_ABORTIFHUNG | SMTO_BLOCK;
  DWORD_PTR n = 0;
  if (SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, wait, 2000, &n) == 0) return {};
  std::wstring text(n + 1, L'\0');
  DWORD_PTR got = 0;
  if (SendMessageTimeoutW(control, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text.data()), wait,
                          2000, &got) == 0) {
    return {};
  }
  text.resize(got);
  return text;
}

std::wstring classof(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

std::wstring withoutaccesskey(std::wstring text) {
  for (std::size_t i = text.find(L'&'); i != std::wstring::npos; i = text.find(L'&', i + 1)) {
    text.erase(i, 1);  // && stays one &
  }
  return text;
}

bool ischeckbox(HWND control) {
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  return lstrcmpiW(classof(control).c_str(), L"Button") == 0 &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE);
}

BOOL CALLBACK collect(HWND control, LPARAM list) {
  if (IsWindowVisible(control) != 0) reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
  return TRUE;
}

struct search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK findtop(HWND w, LPARAM context) {
  auto* s = reinterpret_cast<search*>(context);
  if (IsWindowVisible(w) != 0 && textof(w).rfind(s->title, 0) == 0) {
    s->found = w;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (!((what == "list" && argc == 3) || ((what == "text" || what == "click") && argc == 4))) {
    std::fputs("usage: wincontrols list TITLE | text TITLE CLASS | click TITLE TEXT\n", stderr);
    return 2;
  }
  search s{widen(argv[2])};
  EnumWindows(findtop, reinterpret_cast<LPARAM>(&s));
  const HWND top = s.found;
  if (top == nullptr) return 1;
  std::vector<HWND> controls;
  EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&controls));
  for (const HWND c : controls) {
    const std::wstring text = textof(c);
    if (what == "list") {
      const char* box = !ischeckbox(c) ? ""
                        : SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? "[x] "
                                                                            : "[ ] ";
      std::printf("%s %s%s\n", narrow(classof(c)).c_str(), box, narrow(withoutaccesskey(text)).c_str());
    } else if (what == "text") {
      if (classof(c) == widen(argv[3])) {
        std::fputs(narrow(text).c_str(), stdout);
        return 0;
      }
    } else if (withoutaccesskey(text) == widen(argv[3])) {
      // Posted: the page that the click leads to may keep the installer busy.
      PostMessageW(c, BM_CLICK, 0, 0);
      return 0;
    }
  }
  return what == "list" ? 0 : 1;
}
