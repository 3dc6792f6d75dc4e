// Default dialogs on Windows: the system message box, the shell's folder
// browser (no owner window, rooted at the desktop, file-system folders only)
// and the thread's message queue.
#include <shlobj.h>
#include <windows.h>

#include "common/dialog_defaults.h"

namespace qv::sys::defaults {

MessageAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    constexpr UINT kIcons[] = {0, MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION};
    UINT style =
        (request.buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK) | kIcons[static_cast<int>(request.icon)];
    int answer = MessageBoxA(nullptr, request.text.c_str(), request.caption.c_str(), style);
    return answer == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

std::string BrowseForFolder(const std::string& title)
{
    BROWSEINFOA info = {};
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
    if (!chosen) return {};
    char path[MAX_PATH];
    bool hasPath = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    return hasPath ? std::string(path) : std::string();
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace qv::sys::defaults
