/*
 * Checks what CFileList reports about real folders: the order of entries, which of them count as
 * folders, and their full names. The tests fill a temporary folder and then create the list, which
 * reads the current directory unless its constructor is given a folder. In those folders entry 0
 * is the parent "..", then come folders, then files, so the expectations can address entries by
 * fixed index. A list is made with new and given back with drop().
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "CFileList.h"
#include "IoTestHelpers.h"
#include "ZipWriter.h"

using namespace zoz;
using namespace zoz::io;

namespace {

TEST(FileList, EmptyFolderHoldsOnlyTheParent)
{
    iotest::TempDir dir;
    // Declared after dir and so destroyed before it: the process is back in its old directory when
    // the temporary folder is removed.
    iotest::ScopedCwd cwd(dir.path);
    CFileList* list = new CFileList();
    ASSERT_EQ(list->getFileCount(), 1u);
    EXPECT_STREQ(list->getFileName(0), "..");
    EXPECT_TRUE(list->isDirectory(0));
    list->drop();
}

TEST(FileList, FoldersFirstThenNamesWithoutCase)
{
    iotest::TempDir dir;
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("b.txt"), "bb"));
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("A.txt"), "a"));
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("abcd"), ""));
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("abc"), ""));
    dir.makeDir("Zed");
    iotest::ScopedCwd cwd(dir.path);
    CFileList* list = new CFileList();

    // At the second character '.' sorts before 'b', so "A.txt" precedes "abc"; a name that is a
    // prefix of another comes first, so "abc" precedes "abcd".
    const char* expected[] = {"..", "Zed", "A.txt", "abc", "abcd", "b.txt"};
    const bool folders[] = {true, true, false, false, false, false};
    ASSERT_EQ(list->getFileCount(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_STREQ(list->getFileName(i), expected[i]) << i;
        EXPECT_EQ(list->isDirectory(i), folders[i]) << i;
    }
    // Index 6 equals the count, the first one out of range: names come back null and the folder
    // flag false.
    EXPECT_EQ(list->getFileName(6), nullptr);
    EXPECT_EQ(list->getFullFileName(6), nullptr);
    EXPECT_FALSE(list->isDirectory(6));
    list->drop();
}

TEST(FileList, LinksTakeTheKindOfWhatTheyPointTo)
{
    // A link to a folder lists as a folder; a dangling link, whose status
    // cannot be read, keeps the kind of its own directory entry: no folder.
    iotest::TempDir dir;
    dir.makeDir("Zed");
    // A relative link target is resolved from the folder holding the link, so this reaches the Zed
    // made above.
    ASSERT_EQ(symlink("Zed", dir.file("dirlink").c_str()), 0);
    ASSERT_EQ(symlink("missing", dir.file("broken").c_str()), 0);
    iotest::ScopedCwd cwd(dir.path);
    CFileList* list = new CFileList();

    // "dirlink" before "Zed" shows the caseless order: by byte value 'Z' (0x5A) would sort ahead
    // of 'd' (0x64).
    const char* expected[] = {"..", "dirlink", "Zed", "broken"};
    const bool folders[] = {true, true, true, false};
    ASSERT_EQ(list->getFileCount(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_STREQ(list->getFileName(i), expected[i]) << i;
        EXPECT_EQ(list->isDirectory(i), folders[i]) << i;
    }
    list->drop();
}

TEST(FileList, FullNamesJoinThePathWithOneSlash)
{
    struct Case {
        const char* folder;
        const char* entry;
        const char* expected;
    };
    // Root, a short folder and a longer one: each gets exactly one separator.
    iotest::TempDir dir;
    dir.makeDir("ab");
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("ab/etc"), "x"));
    // Case keeps bare pointers, so these strings need names that outlive the table; c_str() of a
    // temporary would dangle.
    const std::string ab = dir.file("ab");
    const std::string abFull = dir.file("ab/etc");
    const Case cases[] = {
        {"/", "tmp", "/tmp"},
        {ab.c_str(), "etc", abFull.c_str()},
    };
    for (const Case& c : cases) {
        iotest::ScopedCwd cwd(c.folder);
        CFileList* list = new CFileList();
        bool seen = false;
        for (u32 i = 0; i < list->getFileCount(); ++i) {
            if (std::string(list->getFileName(i)) == c.entry) {
                seen = true;
                const std::string first = list->getFullFileName(i);
                EXPECT_EQ(first, c.expected);
                // Asking twice must give the same text, so the path may not be joined on again by
                // the second call.
                EXPECT_EQ(std::string(list->getFullFileName(i)), first);
            }
        }
        // Without this flag a listing that lacks the entry would pass with nothing compared.
        EXPECT_TRUE(seen) << c.entry;
        list->drop();
    }
}

TEST(FileList, AnyFolderIsListedWithoutChangingTheCurrentOne)
{
    // Kinds and full names come from the folder listed, not from the
    // current directory, which holds a file of the same name as a folder.
    iotest::TempDir dir;
    iotest::TempDir elsewhere;
    dir.makeDir("sub");
    ASSERT_TRUE(fixtures::writeFileBytes(dir.file("f.txt"), "f"));
    ASSERT_TRUE(fixtures::writeFileBytes(elsewhere.file("sub"), "not a folder"));
    iotest::ScopedCwd cwd(elsewhere.path);
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);

    CFileList* list = new CFileList(core::stringc(dir.path.c_str()));
    ASSERT_EQ(list->getFileCount(), 3u);
    EXPECT_STREQ(list->getFileName(1), "sub");
    EXPECT_TRUE(list->isDirectory(1));
    EXPECT_EQ(std::string(list->getFullFileName(2)), dir.file("f.txt"));
    list->drop();

    CFileList* missing = new CFileList(core::stringc(dir.file("nothing").c_str()));
    EXPECT_EQ(missing->getFileCount(), 1u) << "an unreadable folder lists only its parent";
    missing->drop();

    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
}

} // namespace
