/*
 * Checks that a loaded DialogScript answers the platform's message boxes and folder dialogs in
 * place of a user. The tests load lists of answers, call the platform functions directly and
 * compare what comes back, using up one entry per dialog. They also cover what happens when a list
 * runs out, what is recorded, and what a refused list leaves behind.
 */
#include <gtest/gtest.h>

#include "dialog_script.h"

using qv::sys::MessageAnswer;
using qv::sys::MessageButtons;
using qv::sys::MessageIcon;
using qvclient::DialogScript;
using qvclient::Json;
using qvclient::JsonLine;

TEST(DialogScript, AnswersMessageBoxesInTurnThenOk)
{
    DialogScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Json{"cancel", "cancel"}, Json(), error));
    // Shown through the platform, as the server shows them.
    EXPECT_EQ(qv::sys::ShowMessageBox("a.vxw exists", "QVarnex", MessageButtons::OkCancel, MessageIcon::Warning),
              MessageAnswer::Cancel);
    EXPECT_EQ(qv::sys::ShowMessageBox("Connection lost", "QVarnex", MessageButtons::Ok, MessageIcon::None),
              MessageAnswer::Ok)
        << "an OK-only box takes its turn but can only be answered OK";
    EXPECT_EQ(qv::sys::ShowMessageBox("again", "", MessageButtons::OkCancel, MessageIcon::Error), MessageAnswer::Ok)
        << "the answers ran out";
    // The record holds the answer actually given, so the second box shows ok although the script
    // said cancel.
    EXPECT_EQ(JsonLine(script.TakeMessages()),
              R"([{"text":"a.vxw exists","caption":"QVarnex","buttons":"okcancel","icon":"warning","answer":"cancel"},)"
              R"({"text":"Connection lost","caption":"QVarnex","buttons":"ok","icon":"none","answer":"ok"},)"
              R"({"text":"again","caption":"","buttons":"okcancel","icon":"error","answer":"ok"}])");
    // Taking the messages also clears them, so a second call finds none.
    EXPECT_TRUE(script.TakeMessages().empty());
}

TEST(DialogScript, FolderBrowserReturnsFoldersInTurnThenCancels)
{
    DialogScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Json(), Json{"/tmp/w1", "/tmp/w2"}, error));
    EXPECT_EQ(qv::sys::BrowseForFolder("Please select a working folder:"), "/tmp/w1");
    EXPECT_EQ(qv::sys::BrowseForFolder("Please select a working folder:"), "/tmp/w2");
    // With both entries used, an empty path stands for a cancelled dialog.
    EXPECT_EQ(qv::sys::BrowseForFolder("Please select a working folder:"), "");
}

TEST(DialogScript, MalformedListsAreRefusedAndKeepTheOldScript)
{
    DialogScript script;
    std::string error;
    ASSERT_TRUE(script.Load(Json{"cancel"}, Json(), error));
    // In turn: a plain string instead of a list, an unknown answer word, a plain string for the
    // folders, and a folder that is not a string.
    const Json bad[][2] = {{"ok", nullptr}, {Json{"maybe"}, nullptr}, {nullptr, "/tmp"}, {nullptr, Json{1}}};
    for (const auto& lists : bad) {
        // Cleared each time, so the check below proves that this very call set a reason.
        error.clear();
        EXPECT_FALSE(script.Load(lists[0], lists[1], error));
        EXPECT_FALSE(error.empty());
    }
    // Cancel can only come from the first script, as an exhausted one would answer OK; the refused
    // loads neither replaced it nor used up its entry.
    EXPECT_EQ(qv::sys::ShowMessageBox("t", "", MessageButtons::OkCancel, MessageIcon::None), MessageAnswer::Cancel);
}
