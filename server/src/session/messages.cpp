/*
 * Fills in message texts and shows them under the shared caption.
 */
#include "session/messages.h"

namespace qv::server {

std::string Format(const char* format, const std::string& argument)
{
    std::string text = format;
    std::size_t at = text.find("%s");
    // The 2 is the length of "%s". Only the first one is replaced, so a "%s" inside the argument
    // stays as text.
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

void ShowMessage(const std::string& text)
{
    sys::ShowMessageBox(text, kMessageCaption, sys::MessageButtons::Ok, sys::MessageIcon::None);
}

sys::MessageAnswer AskOkCancel(const std::string& text)
{
    return sys::ShowMessageBox(text, kMessageCaption, sys::MessageButtons::OkCancel, sys::MessageIcon::None);
}

}  // namespace qv::server
