// The registry file: round trip with escapes, keys without regard to case,
// value sizes, deleting, a second reader seeing writes, malformed files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "temp_registry.h"

using RegistryTest = TempRegistryTest;

// SetUp points QVARNEX_REGISTRY at a path in a fresh folder, so no registry file exists at the
// start. The failed open must not create one, while the first SetString must.
TEST_F(RegistryTest, MissingFileIsEmptyAndWritesCreateIt)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(qv::sys::PathExists(registryPath));
    SetString(HKEY_CLASSES_ROOT, "A\\B", "", "x");
    EXPECT_TRUE(qv::sys::PathExists(registryPath));
}

TEST_F(RegistryTest, RoundTripWithEscapesAndCaseInsensitiveKeys)
{
    // SetString creates the missing parent keys along the way, which is why the expected text
    // below has sections without values for QVarnex.Thing, SOFTWARE and Maker.
    SetString(HKEY_CLASSES_ROOT, "QVarnex.Thing\\CLSID", "", "{1}");
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Release", "vxtop", "C:\\Program Files\\Sim \"38\"");
    // The whole text is compared, so section order, blank lines and escapes are all pinned. In the
    // file a backslash in a value is doubled and a quote gets a backslash before it, while the
    // backslashes in section names stay single.
    EXPECT_EQ(ReadText(registryPath), "REGEDIT4\n"
                                      "\n[HKEY_CLASSES_ROOT\\QVarnex.Thing]\n"
                                      "\n[HKEY_CLASSES_ROOT\\QVarnex.Thing\\CLSID]\n"
                                      "@=\"{1}\"\n"
                                      "\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
                                      "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker]\n"
                                      "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Release]\n"
                                      "\"vxtop\"=\"C:\\\\Program Files\\\\Sim \\\"38\\\"\"\n");

    // Reloading first makes the two lookups depend on the file being parsed again, with its
    // escapes undone. Value names ignore case as well as key names: VXTOP finds vxtop.
    qv::sys::ReloadRegistry();
    EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, "software\\MAKER\\release", "VXTOP"), "C:\\Program Files\\Sim \"38\"");
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "qvarnex.thing\\clsid", ""), "{1}");
    // Creating under another case opens the existing key and keeps its name.
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CLASSES_ROOT, "QVARNEX.THING", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    EXPECT_NE(ReadText(registryPath).find("[HKEY_CLASSES_ROOT\\QVarnex.Thing]"), std::string::npos);
}

// The size argument works both ways: the caller passes the room in the buffer and gets back the
// bytes the value takes. The test walks through the usual pattern of asking for the size, failing
// with too little room, then reading.
TEST_F(RegistryTest, QueryValueSizes)
{
    SetString(HKEY_CLASSES_ROOT, "K", "name", "12345");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "K", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD size = 0, type = REG_NONE;
    // A null data pointer asks for type and size only and succeeds. For "12345" the size is 5
    // characters plus the null, 6 in all.
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u) << "the size includes the terminating null";
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    BYTE buffer[6];
    // One byte short of the 6 needed. The call fails but still reports the full size, so a caller
    // can grow its buffer and try again.
    size = 5;
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    size = 6;
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "12345");
    EXPECT_EQ(RegQueryValueExA(key, "other", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
    // A null name means the default value, just like an empty one. Key K has only the value called
    // name, so the default is reported as not found even though the key itself exists.
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // Closing the same handle twice must be recognised and answered with an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DeleteKeyAndTree)
{
    // {A} gets a subkey, so the plain delete has something to refuse. {B} is a sibling which must
    // survive the removal of {A}'s tree.
    SetString(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", "", "a.dll");
    SetString(HKEY_CLASSES_ROOT, "CLSID\\{B}", "", "keep");
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_ACCESS_DENIED) << "it has a subkey";
    // The tree call takes the subkeys along and matches the path without regard to case. Repeating
    // it below finds no key and says so instead of reporting success.
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "clsid\\{a}"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", ""), "<absent>");
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "CLSID\\{B}", ""), "keep");
    EXPECT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{B}"), ERROR_SUCCESS);

    // A handle to a deleted key reports it; without a subkey the tree call
    // empties the key but keeps it.
    HKEY clsid = nullptr;
    // This handle stays open until the end of the test, across both deletions, because its
    // behaviour after the key is gone is checked last.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_ALL_ACCESS, &clsid), ERROR_SUCCESS);
    SetString(HKEY_CLASSES_ROOT, "CLSID\\{C}", "", "c");
    EXPECT_EQ(RegDeleteTreeA(clsid, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "CLSID\\{C}", ""), "<absent>");
    HKEY kept = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &kept), ERROR_SUCCESS);
    RegCloseKey(kept);
    // RegDeleteKeyA refuses a key that has subkeys, as {A} showed above. It succeeds here because
    // {B} and {C} are already gone.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID"), ERROR_SUCCESS);
    DWORD size = 0;
    // The open handle must not be taken for a valid one, nor the key be created anew: the query
    // gets its own error code. The handle still has to be closed afterwards.
    EXPECT_EQ(RegQueryValueExA(clsid, "", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(clsid);
}

TEST_F(RegistryTest, ASecondReaderSeesWrites)
{
    SetString(HKEY_CLASSES_ROOT, "Shared", "", "one");
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "Shared", ""), "one");
    // Another program rewrites the file.
    WriteText(registryPath, "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Shared]\n@=\"two, from elsewhere\"\n");
    // There is no ReloadRegistry call before this read, so the lookup itself has to notice that
    // the file has changed.
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "Shared", ""), "two, from elsewhere");
}

// Parent and child each add 40 values to the same key of one file. If a writer saved from an old
// picture of the file, it would drop values the other had added in between, and one of the 80
// lookups would fail.
TEST_F(RegistryTest, TwoProgramsChangingAtOnceKeepBothChanges)
{
    constexpr int kValues = 40;
    auto writeValues = [](const std::string& who) {
        for (int i = 0; i < kValues; ++i) SetString(HKEY_CLASSES_ROOT, "Shared", who + std::to_string(i), "v");
    };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A failed assertion in the child is recorded only in the child's copy of the test state.
        // The parent learns of it through a missing value in the loop at the end.
        writeValues("child");
        // _exit ends the child without running the fixture's TearDown or exit handlers, so it
        // can't remove the temporary folder while the parent still uses it.
        _exit(0);
    }
    writeValues("parent");
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // The parent must see what reached the file, not what it remembers from its own writes.
    qv::sys::ReloadRegistry();
    for (int i = 0; i < kValues; ++i) {
        EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "Shared", "child" + std::to_string(i)), "v") << i;
        EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "Shared", "parent" + std::to_string(i)), "v") << i;
    }
}

// A file the reader cannot take is neither read as empty nor written over: the
// next change would keep only its own keys and lose every other one.
TEST_F(RegistryTest, AnUnreadableFileFailsEveryCallAndIsNeverWritten)
{
    // Each text breaks one rule: no header line, a value before the first section, a root that is
    // not accepted, a missing closing quote, nine digits in a dword where eight fit, hex digits
    // that are none, the deletion mark, and an unknown escape.
    const std::string unreadable[] = {
        "not a registry\n",
        "REGEDIT4\n\"Name\"=\"value outside a key\"\n",
        "REGEDIT4\n[HKEY_USERS\\X]\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n@=\"unterminated\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n\"N\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n\"N\"=hex:1,zz\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n\"N\"=-\n",
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n@=\"bad \\q escape\"\n",
    };
    for (const std::string& text : unreadable) {
        WriteText(registryPath, text);
        qv::sys::ReloadRegistry();
        HKEY key = nullptr;
        // ERROR_FILE_NOT_FOUND here would mean that the damaged file had been taken for an empty
        // or partly read one.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "X", 0, KEY_READ, &key), ERROR_BADDB) << text;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Y", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_BADDB)
            << text;
        EXPECT_EQ(ReadText(registryPath), text);
        // The backup belongs to a rewrite, so a refused change must not leave one either.
        EXPECT_FALSE(qv::sys::PathExists(registryPath + ".bak"));
    }

    // Comments, blank lines and CRLF line ends are accepted.
    WriteText(registryPath, "REGEDIT4\r\n; comment\r\n\r\n[HKEY_CLASSES_ROOT\\X]\r\n@=\"ok\"\r\n");
    // The last text in the loop was refused, and no reload is requested here. The failure must
    // therefore not outlast the file that caused it.
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "X", ""), "ok");
}

// Values of every type of the format come back as they were written, also
// after the file was rewritten for a change of another value; the file as it
// was before the first rewrite is kept beside it.
TEST_F(RegistryTest, EveryValueTypeIsReadAndKept)
{
    // The sample differs on purpose from what the writer produces: another header line, upper-case
    // hex digits, and a byte list continued on an indented second line after a backslash.
    const std::string original = "Windows Registry Editor Version 5.00\n"
                                 "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
                                 "\"Count\"=dword:0000001F\n"
                                 "\"Bytes\"=hex:01,02,\\\n"
                                 "  ff\n"
                                 "\"Path\"=hex(2):25,00,00,00\n"
                                 "\"Empty\"=hex:\n";
    WriteText(registryPath, original);
    // Writing to an unrelated key is enough to have the whole file rewritten, so the values of
    // Other must pass through reading and writing unharmed.
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Mine", "v", "x");
    EXPECT_EQ(ReadText(registryPath + ".bak"), original);
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Mine", "v", "y");
    EXPECT_EQ(ReadText(registryPath + ".bak"), original) << "kept from before the first rewrite";
    qv::sys::ReloadRegistry();

    struct Expected {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    // Bytes as a query returns them. A dword is stored with its low byte first, so 0000001F
    // becomes 1F 00 00 00. The hex(2) value keeps its four raw bytes, and an empty hex list is a
    // value of size 0, not a missing one.
    const Expected values[] = {{"Count", REG_DWORD, {0x1F, 0, 0, 0}},
                               {"Bytes", REG_BINARY, {1, 2, 0xFF}},
                               {"Path", REG_EXPAND_SZ, {0x25, 0, 0, 0}},
                               {"Empty", REG_BINARY, {}}};
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const Expected& e : values) {
        BYTE buffer[16] = {};
        DWORD size = sizeof buffer, type = REG_NONE;
        EXPECT_EQ(RegQueryValueExA(key, e.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << e.name;
        EXPECT_EQ(type, e.type) << e.name;
        // Only the first size bytes are compared, since the rest of the buffer is zero filling.
        // For Empty, size comes back as 0 and both vectors are empty.
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), e.bytes) << e.name;
    }
    RegCloseKey(key);
    const std::string rewritten = ReadText(registryPath);
    // The writer uses lower-case digits, so 1F becomes 1f, and puts the names in order: Path stood
    // before Empty in the original and follows it here.
    EXPECT_NE(rewritten.find("\"Count\"=dword:0000001f\n\"Empty\"=hex:\n\"Path\"=hex(2):25,00,00,00\n"),
              std::string::npos)
        << rewritten;
    // The continued line is joined when read and written back as a single one.
    EXPECT_NE(rewritten.find("\"Bytes\"=hex:01,02,ff\n"), std::string::npos) << rewritten;
}

TEST_F(RegistryTest, LineBreaksCannotBeStored)
{
    // A value with a line break would read back as a section of its own.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "K", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    const char injected[] = "x\"\n[HKEY_CLASSES_ROOT\\Evil]\n@=\"y";
    // The size includes the terminating null, as for any REG_SZ value. The call must refuse the
    // text outright rather than store a shortened or altered version.
    EXPECT_EQ(RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(injected), sizeof injected),
              ERROR_INVALID_PARAMETER);
    // Two bytes are passed under a type whose values have four.
    EXPECT_EQ(RegSetValueExA(key, "", 0, 4 /* REG_DWORD */, reinterpret_cast<const BYTE*>("1"), 2),
              ERROR_INVALID_PARAMETER);
    HKEY sub = nullptr;
    // Key names end up inside a bracketed section line, so a line break would split that line in
    // the same way.
    EXPECT_EQ(RegCreateKeyExA(key, "a\nb", 0, nullptr, 0, KEY_WRITE, nullptr, &sub, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
    // Reading the file afresh shows whether any part of the refused text got through to it.
    qv::sys::ReloadRegistry();
    EXPECT_EQ(GetString(HKEY_CLASSES_ROOT, "Evil", ""), "<absent>");
}

TEST_F(RegistryTest, DefaultPathIsUnderHome)
{
    std::string saved = qv::sys::GetEnv("HOME");
    // QVARNEX_REGISTRY takes precedence over HOME, so it has to go before the fallback can be
    // seen.
    unsetenv("QVARNEX_REGISTRY");
    qv::sys::SetEnv("HOME", "/home/someone");
    EXPECT_EQ(qv::sys::RegistryFilePath(), "/home/someone/.qvarnex/registry.reg");
    // The environment belongs to the whole process, so both variables are put back for the tests
    // that follow and for the reload in TearDown.
    qv::sys::SetEnv("HOME", saved);
    qv::sys::SetEnv("QVARNEX_REGISTRY", registryPath);
}
