// System services: temporary files, exclusive opens and holds, copying, the
// module-name rule and the replaceable handlers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_registry.h"

using SystemTest = TempRegistryTest;

TEST_F(SystemTest, TempPathAndUniqueFiles)
{
    std::string saved = qv::sys::GetEnv("TMPDIR");
    // The folder has no slash at its end. TempPath adds one, so callers can append a file name
    // directly.
    qv::sys::SetEnv("TMPDIR", folder);
    EXPECT_EQ(qv::sys::TempPath(), folder + "/");
    unsetenv("TMPDIR");
    EXPECT_EQ(qv::sys::TempPath(), "/tmp/");
    // GetEnv gives an empty string for an unset variable, so an empty result means TMPDIR stays
    // unset.
    if (!saved.empty()) qv::sys::SetEnv("TMPDIR", saved);

    std::string first = qv::sys::CreateUniqueTempFile(folder, "qv");
    std::string second = qv::sys::CreateUniqueTempFile(folder + "/", "qv");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // rfind with position 0 matches only at the start, which makes this a test for the prefix.
    EXPECT_EQ(first.rfind(folder + "/qv", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 4), ".tmp");
    // The file must exist and be empty: a missing one would give -1. Creating it at once reserves
    // the name, so the second call has to choose another.
    EXPECT_EQ(qv::sys::FileSize(first), 0);
    EXPECT_EQ(qv::sys::CreateUniqueTempFile(folder + "/absent", "qv"), "");
}

TEST_F(SystemTest, ExclusiveHoldMakesOpensFailWithSharingViolation)
{
    using qv::sys::OpenResult;
    std::string path = folder + "/held.txt";
    WriteText(path, "data");
    // The result tells only whether the open succeeded, and no lock may remain from it, or the
    // hold below could not be taken.
    EXPECT_EQ(qv::sys::TryOpenExclusiveRead(path), OpenResult::Opened);
    {
        // The hold lasts as long as this object, so the inner block decides when it ends. It
        // counts against opens from the same process too, and against a second hold.
        qv::sys::ExclusiveHold hold(path);
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(qv::sys::TryOpenExclusiveRead(path), OpenResult::SharingViolation);
        EXPECT_EQ(qv::sys::TryOpenWrite(path), OpenResult::SharingViolation);
        EXPECT_EQ(qv::sys::TryOpenExclusiveWrite(path, false), OpenResult::SharingViolation);
        qv::sys::ExclusiveHold second(path);
        EXPECT_FALSE(second.held());
    }
    // The hold has been released at the end of the block, and the same open succeeds again.
    EXPECT_EQ(qv::sys::TryOpenExclusiveRead(path), OpenResult::Opened);
    EXPECT_EQ(qv::sys::TryOpenExclusiveRead(folder + "/absent"), OpenResult::NotFound);
    EXPECT_EQ(qv::sys::TryOpenWrite(folder + "/absent"), OpenResult::NotFound);
    EXPECT_FALSE(qv::sys::ExclusiveHold(folder + "/absent").held());

    std::string created = folder + "/created.txt";
    // With true a missing file is created. The plain write open above reports NotFound instead.
    EXPECT_EQ(qv::sys::TryOpenExclusiveWrite(created, true), OpenResult::Opened);
    EXPECT_TRUE(qv::sys::PathExists(created));
    // Permission bits don't stop root, so these checks would fail when the tests run as root.
    if (geteuid() != 0) {  // root may write anything
        chmod(path.c_str(), 0444);
        EXPECT_EQ(qv::sys::TryOpenWrite(path), OpenResult::AccessDenied);
        chmod(folder.c_str(), 0555);
        EXPECT_FALSE(qv::sys::FolderAccessWritable(folder));
        // Without write permission on the folder the fixture could not remove the files in it.
        chmod(folder.c_str(), 0755);
    }
    EXPECT_TRUE(qv::sys::FolderAccessWritable(folder));
}

TEST_F(SystemTest, CopyRemoveAndFolders)
{
    std::string from = folder + "/a.txt", to = folder + "/b.txt";
    WriteText(from, "first");
    // The last argument allows an existing target to be replaced. Without it the second copy below
    // fails and the target keeps its first text.
    EXPECT_TRUE(qv::sys::CopyFileTo(from, to, false));
    EXPECT_EQ(ReadText(to), "first");
    WriteText(from, "second");
    EXPECT_FALSE(qv::sys::CopyFileTo(from, to, false));
    EXPECT_EQ(ReadText(to), "first");
    EXPECT_TRUE(qv::sys::CopyFileTo(from, to, true));
    EXPECT_EQ(ReadText(to), "second");
    // Opening the target for writing could empty the source before it was read, so this is refused
    // even when replacing is allowed. The next check confirms the text is still there.
    EXPECT_FALSE(qv::sys::CopyFileTo(from, from, true)) << "copying onto itself";
    EXPECT_EQ(ReadText(from), "second");
    EXPECT_TRUE(qv::sys::IsFolder(folder));
    EXPECT_FALSE(qv::sys::IsFolder(from));
    EXPECT_FALSE(qv::sys::RemoveFile(folder));
    EXPECT_TRUE(qv::sys::RemoveFile(to));
    EXPECT_FALSE(qv::sys::PathExists(to));
    // A missing file has size -1, which keeps it apart from an empty one with size 0.
    EXPECT_EQ(qv::sys::FileSize(to), -1);
}

// A NUL would cut "case.vxw\0.vxpdf" to the name of the case: such a path
// names no file at all, and no file function reaches the case through it.
TEST_F(SystemTest, APathHoldingANulNamesNoFile)
{
    using namespace qv::sys;
    const std::string file = folder + "/case.vxw";
    WriteText(file, "case");
    // The length 7 covers the NUL and the six characters after it. Without it the string would be
    // built from a C string and end before the NUL, leaving nothing to test.
    const std::string cut = file + std::string("\0.vxpdf", 7);
    EXPECT_FALSE(PathExists(cut));
    EXPECT_FALSE(IsFolder(folder + std::string("\0", 1)));
    EXPECT_EQ(FileSize(cut), -1);
    EXPECT_FALSE(RemoveFile(cut));
    // Replacing is allowed here, so an existing target can't be the reason for the refusal. If the
    // path were cut, the case would be copied onto itself.
    EXPECT_FALSE(CopyFileTo(file, cut, true));
    EXPECT_FALSE(CopyFileTo(cut, folder + "/copy", true));
    EXPECT_EQ(TryOpenExclusiveWrite(cut, true), OpenResult::NotFound);
    EXPECT_EQ(TryOpenWrite(cut), OpenResult::NotFound);
    EXPECT_FALSE(ExclusiveHold(cut).held());
    EXPECT_FALSE(SameFile(cut, file));
    // The paths differ as text but name one file, so SameFile can't merely compare strings.
    EXPECT_TRUE(SameFile(file, folder + "/./case.vxw"));
    EXPECT_EQ(CreateUniqueTempFile(folder + std::string("\0", 1), "qv"), "");
    EXPECT_EQ(ReadText(file), "case");
}

// A .dll ending in any mix of case becomes .so, while the folder and the rest of the name keep
// theirs. A name that is nothing but ".dll", or has no dot, stays as it is.
TEST(Modules, DllNamesMapToSharedObjects)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"tarselintpropcomp.dll", "tarselintpropcomp.so"},
        {"C:/xeq/QNDMS.DLL", "C:/xeq/QNDMS.so"},
        {"x.Dll", "x.so"},
        {"plain.so", "plain.so"},
        {".dll", ".dll"},
        {"dll", "dll"},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::sys::ModuleFileName(c.name), c.file) << c.name;
}

TEST_F(SystemTest, BareModuleNamesAreFoundInTheCurrentFolderFirst)
{
    std::string server = QV_TEST_SERVER_PATH;
    // The copy gets a name of its own in the temporary folder, so a bare name can lead to it only
    // through the current folder.
    std::string copy = folder + "/local_module.so";
    ASSERT_TRUE(qv::sys::CopyFileTo(server, copy, false));
    std::string saved = qv::sys::CurrentDirectory();
    ASSERT_TRUE(qv::sys::ChangeDirectory(folder));
    // Looking up a module must not load it, so there is nothing to find yet.
    EXPECT_EQ(qv::sys::FindLoadedModule("local_module.dll"), nullptr);
    HMODULE module = qv::sys::LoadModule("local_module.DLL");
    // The old folder is restored before the assertion, which would otherwise leave the whole
    // process in the temporary folder on failure. The later lookup also has to work from there.
    qv::sys::ChangeDirectory(saved);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(qv::sys::FindLoadedModule("local_module.dll"), module);
    void* entry = qv::sys::ModuleSymbol(module, "DllGetClassObject");
    EXPECT_NE(entry, nullptr);
    // An address inside a module is enough to find the file it was loaded from.
    EXPECT_EQ(qv::sys::ModulePath(entry), copy);
    EXPECT_EQ(qv::sys::ModuleSymbol(module, "NoSuchSymbol"), nullptr);
    EXPECT_EQ(qv::sys::LoadModule("no_such_module.dll"), nullptr);
    qv::sys::UnloadModule(module);
}

TEST(Handlers, ReplaceableWithDefaults)
{
    using namespace qv::sys;
    testing::internal::CaptureStderr();
    // Without a handler the text goes to stderr and the answer is Ok, even though Cancel is
    // offered, so a program without a user interface doesn't wait.
    EXPECT_EQ(ShowMessageBox("Case not found", "QVarnex", MessageButtons::OkCancel, MessageIcon::Error),
              MessageAnswer::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[QVarnex] Case not found\n");
    EXPECT_EQ(BrowseForFolder("Please select a working folder:"), "");

    MessageBoxRequest seen;
    SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        seen = request;
        // Cancel differs from the default answer, so the check below can tell that the handler was
        // asked.
        return MessageAnswer::Cancel;
    });
    SetFolderBrowserHandler([](const std::string& title) { return "/chosen/" + title; });
    int pumped = 0;
    SetMessagePumpHook([&] { ++pumped; });
    EXPECT_EQ(ShowMessageBox("text", "caption", MessageButtons::OkCancel, MessageIcon::Warning), MessageAnswer::Cancel);
    EXPECT_EQ(seen.text, "text");
    EXPECT_EQ(seen.caption, "caption");
    EXPECT_EQ(seen.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(seen.icon, MessageIcon::Warning);
    EXPECT_EQ(BrowseForFolder("t"), "/chosen/t");
    PumpMessages();
    EXPECT_EQ(pumped, 1);

    // Handlers apply to the whole process, and two of them refer to locals of this test, so they
    // must be gone before it returns. A null handler brings back the default.
    SetMessageBoxHandler(nullptr);
    SetFolderBrowserHandler(nullptr);
    SetMessagePumpHook(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessageBox("again", "c", MessageButtons::Ok, MessageIcon::None), MessageAnswer::Ok);
    testing::internal::GetCapturedStderr();
    PumpMessages();
    // The count stays at 1: with its hook removed, PumpMessages still may be called and does
    // nothing here.
    EXPECT_EQ(pumped, 1);
}

TEST(Environment, SetGetAndCurrentFolder)
{
    EXPECT_TRUE(qv::sys::SetEnv("QV_PLATFORM_TEST_VARIABLE", "value"));
    EXPECT_EQ(qv::sys::GetEnv("QV_PLATFORM_TEST_VARIABLE"), "value");
    // An equals sign separates name and value in the environment, so a name can't contain one.
    EXPECT_FALSE(qv::sys::SetEnv("BAD=NAME", "x"));
    EXPECT_EQ(qv::sys::GetEnv("QV_PLATFORM_TEST_UNSET"), "");
    EXPECT_EQ(qv::sys::PathListSeparator(), ':');
    EXPECT_FALSE(qv::sys::CurrentDirectory().empty());
    EXPECT_FALSE(qv::sys::ChangeDirectory("/no/such/folder"));
    // The result is the position of the last separator, counted from zero: 2 in "/a/b.txt".
    // Without a separator it is npos, which must be checked before using it as an index.
    EXPECT_EQ(qv::sys::LastSeparator("/a/b.txt"), 2u);
    EXPECT_EQ(qv::sys::LastSeparator("b.txt"), std::string::npos);
}

TEST(Modules, PathOfTheMainProgram)
{
    // The address of a library function leads to the library, and that of a variable in the test
    // leads to the test program.
    std::string path = qv::sys::ModulePath(reinterpret_cast<void*>(&qv::sys::PathListSeparator));
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "libqvplatform.so");
    // It is static so that its address lies in the program's own image. An ordinary local would be
    // on the stack, which belongs to no module.
    static int insideTheProgram = 0;
    std::string program = qv::sys::ModulePath(&insideTheProgram);
    EXPECT_EQ(program.substr(program.rfind('/') + 1), "platform_tests");
    EXPECT_EQ(qv::sys::ModulePath(nullptr), "");
}
