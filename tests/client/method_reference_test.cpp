// docs/session-methods.md is what `qvarnex session --methods` writes from the
// type library table, so the manual cannot drift from the program.
#include <gtest/gtest.h>

#include "method_reference.h"
#include "support/text_files.h"

TEST(MethodReference, TheManualsMethodListIsTheProgramsOwn)
{
    const std::string document = std::string(QV_SOURCE_DIR) + "/docs/session-methods.md";
    EXPECT_EQ(qv::test::ReadText(document), qvclient::MethodReference())
        << "docs/session-methods.md is out of date; write it anew with\n"
           "  build/stage/bin/qvarnex session --methods > docs/session-methods.md";
}
