// The replaceable handlers behind message boxes, the folder browser and the
// message pump. One set per process (the platform library is shared), so a
// client's choice also reaches the modules it loads. Handlers are installed and
// used on the client's thread.
#include <utility>

#include "common/dialog_defaults.h"
#include "qv/platform/system.h"

namespace qv::sys {
namespace {

struct Handlers {
    MessageBoxHandler messageBox;
    FolderBrowserHandler folderBrowser;
    MessagePumpHook pump;
};

Handlers& Installed()
{
    static Handlers handlers;
    return handlers;
}

// A copy of the installed handler, so that a handler may replace itself
// while it runs.
template <class Handler>
Handler Current(Handler Handlers::*member)
{
    return Installed().*member;
}

template <class Handler>
void Install(Handler Handlers::*member, Handler handler)
{
    Installed().*member = std::move(handler);
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Install(&Handlers::messageBox, std::move(handler)); }
void SetFolderBrowserHandler(FolderBrowserHandler handler) { Install(&Handlers::folderBrowser, std::move(handler)); }
void SetMessagePumpHook(MessagePumpHook hook) { Install(&Handlers::pump, std::move(hook)); }

MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon)
{
    MessageBoxRequest request{text, caption, buttons, icon};
    if (auto handler = Current(&Handlers::messageBox)) return handler(request);
    return defaults::ShowMessageBox(request);
}

std::string BrowseForFolder(const std::string& title)
{
    if (auto handler = Current(&Handlers::folderBrowser)) return handler(title);
    return defaults::BrowseForFolder(title);
}

void PumpMessages()
{
    if (auto hook = Current(&Handlers::pump)) return hook();
    defaults::PumpMessages();
}

}  // namespace qv::sys
