/*
 * Answers the platform's message boxes and folder browser from two queues. The constructor
 * installs handlers that lead back to this object; Load fills the queues, OnMessageBox and
 * OnBrowseForFolder take from their fronts, and TakeMessages hands over the recorded boxes. The
 * handlers are shared by the process, so only one script can be in effect at a time.
 */
#include "dialog_script.h"

namespace qvclient {
namespace {

using qv::sys::MessageAnswer;
using qv::sys::MessageButtons;
using qv::sys::MessageIcon;

// These tables are indexed by the enumerators' numeric values, so order and length must follow the
// enums.
constexpr const char* kButtonNames[] = {"ok", "okcancel"};
constexpr const char* kIconNames[] = {"none", "warning", "error", "information"};
constexpr const char* kAnswerNames[] = {"ok", "cancel"};

bool ParseAnswer(const Json& item, MessageAnswer& answer)
{
    // The match is exact. An item that is not text equals neither name and is refused as well.
    if (item == kAnswerNames[0]) answer = MessageAnswer::Ok;
    else if (item == kAnswerNames[1]) answer = MessageAnswer::Cancel;
    else return false;
    return true;
}

}  // namespace

DialogScript::DialogScript()
{
    qv::sys::SetMessageBoxHandler([this](const qv::sys::MessageBoxRequest& r) { return OnMessageBox(r); });
    qv::sys::SetFolderBrowserHandler([this](const std::string& title) { return OnBrowseForFolder(title); });
}

DialogScript::~DialogScript()
{
    // The handlers hold a pointer to this object, so they must be gone before it is.
    qv::sys::SetMessageBoxHandler({});
    qv::sys::SetFolderBrowserHandler({});
}

bool DialogScript::Load(const Json& answers, const Json& folders, std::string& error)
{
    // The lists are built aside and moved in only once both have passed, so a malformed request
    // leaves the earlier queues as they were. A null list counts as empty.
    std::deque<MessageAnswer> newAnswers;
    std::deque<std::string> newFolders;
    if (!answers.is_null() && !answers.is_array()) {
        error = "\"answers\" must be a list of \"ok\"/\"cancel\"";
        return false;
    }
    for (const Json& item : answers.is_array() ? answers : Json::array()) {
        MessageAnswer answer;
        if (!ParseAnswer(item, answer)) {
            error = "an answer must be \"ok\" or \"cancel\", got " + item.dump();
            return false;
        }
        newAnswers.push_back(answer);
    }
    if (!folders.is_null() && !folders.is_array()) {
        error = "\"folders\" must be a list of folder paths";
        return false;
    }
    for (const Json& item : folders.is_array() ? folders : Json::array()) {
        if (!item.is_string()) {
            error = "a folder must be text, got " + item.dump();
            return false;
        }
        newFolders.push_back(item.get<std::string>());
    }
    answers_ = std::move(newAnswers);
    folders_ = std::move(newFolders);
    return true;
}

Json DialogScript::TakeMessages() { return std::exchange(messages_, Json::array()); }

MessageAnswer DialogScript::OnMessageBox(const qv::sys::MessageBoxRequest& request)
{
    MessageAnswer answer = MessageAnswer::Ok;
    // A box with only an OK button uses up an answer too. With "cancel", "ok" queued, such a box
    // takes the cancel but is answered OK, and the next box gets "ok". CaseRun::Request counts on
    // this one answer per box.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // A box with only an OK button can only be answered OK.
    if (request.buttons == MessageButtons::Ok) answer = MessageAnswer::Ok;
    messages_.push_back(Json{{"text", request.text},
                             {"caption", request.caption},
                             {"buttons", kButtonNames[static_cast<int>(request.buttons)]},
                             {"icon", kIconNames[static_cast<int>(request.icon)]},
                             {"answer", kAnswerNames[static_cast<int>(answer)]}});
    return answer;
}

std::string DialogScript::OnBrowseForFolder(const std::string&)
{
    // Unlike message boxes, folder requests leave no record, and the title is ignored.
    if (folders_.empty()) return {};
    std::string folder = folders_.front();
    folders_.pop_front();
    return folder;
}

}  // namespace qvclient
