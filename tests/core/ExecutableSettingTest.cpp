/*
 * Runs each kind of directory entry through both link rules, using hand-made entries instead of a
 * disk.
 */
#include "core/ExecutableSetting.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(NamesExistingFile, JudgesLinksByTheRule) {
    struct Case {
        const char* what;
        DirectoryEntry entry;
        bool targetMustExist;
        bool linkItselfSuffices;
    };
    // The flags run: exists, is a directory, is a link, target exists, target is a directory. The
    // rules part only over a file link whose target is gone or is a directory; a directory link
    // fails both.
    const Case cases[] = {
        {"missing", {}, false, false},
        {"plain file", {true, false, false, false, false}, true, true},
        {"directory", {true, true, false, false, false}, false, false},
        {"link to a file", {true, false, true, true, false}, true, true},
        {"link whose target is gone", {true, false, true, false, false}, false, true},
        {"file link to a directory", {true, false, true, true, true}, false, true},
        {"directory link", {true, true, true, true, true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamesExistingFile(c.entry, LinkRule::TargetMustExist), c.targetMustExist);
        EXPECT_EQ(NamesExistingFile(c.entry, LinkRule::LinkItselfSuffices), c.linkItselfSuffices);
    }
}

}  // namespace
}  // namespace core
