/*
 * Checks that each font face resolves to a usable installed file, that a missing file gives a
 * helpful error, and that the lookup can be pointed at another root folder. The first test needs
 * the real fonts on the machine; the other two use temporary folders for the lookup under test.
 */
#include "platform/ui/font_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/temp_folder.h"

namespace {

using rt::FontFace;

constexpr FontFace kFaces[] = {FontFace::Display, FontFace::Body, FontFace::Cjk};

// Big-endian 32-bit number at `offset`.
unsigned ReadU32(const std::string& bytes, std::size_t offset) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended. The bytes 00 01
    // 00 00 give 0x00010000.
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

TEST(FontFilesTest, EveryFaceIsInstalledAsAFontFileWhoseIndexExists) {
    for (FontFace face : kFaces) {
        SCOPED_TRACE(std::string(rt::FontPackage(face)));
        std::filesystem::path path = rt::FontFilePath(face);
        ASSERT_TRUE(path.is_absolute()) << path;
        std::string bytes = test::ReadBytes(path);
        // Twelve bytes cover the tag, the version and the face count read at offset 8.
        ASSERT_GE(bytes.size(), 12u);
        // A collection ("ttcf", version, face count) must hold the index; a single face takes index 0.
        if (bytes.compare(0, 4, "ttcf") == 0) {
            // Indices start at 0, so the index must be below the count.
            EXPECT_LT(static_cast<unsigned>(rt::FontCollectionIndex(face)), ReadU32(bytes, 8));
        } else {
            EXPECT_EQ(rt::FontCollectionIndex(face), 0);
            unsigned tag = ReadU32(bytes, 0);
            EXPECT_TRUE(tag == 0x00010000u || bytes.compare(0, 4, "OTTO") == 0)
                << "not a TrueType/OpenType file";
        }
    }
}

TEST(FontFilesTest, AMissingFileNamesItselfAndItsPackage) {
    test::TempFolder emptyRoot;
    for (FontFace face : kFaces) {
        std::string package(rt::FontPackage(face));
        SCOPED_TRACE(package);
        try {
            rt::FontFilePath(face, emptyRoot.path());
            ADD_FAILURE() << "found a font in an empty folder";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // relative_path strips the leading root. Joining an absolute path with / would throw
            // the temporary folder away.
            std::string expectedFile = (emptyRoot.path() / rt::FontFilePath(face).relative_path()).string();
            EXPECT_NE(message.find(expectedFile), std::string::npos) << message;
            EXPECT_NE(message.find(package), std::string::npos) << message;
        }
    }
}

TEST(FontFilesTest, AFileUnderAnotherRootIsFoundThere) {
    test::TempFolder root;
    std::filesystem::path installed = root.path() / rt::FontFilePath(FontFace::Display).relative_path();
    // Four bytes are enough, as the lookup does not demand a complete font.
    test::WriteBytes(installed, "OTTO");
    EXPECT_EQ(rt::FontFilePath(FontFace::Display, root.path()), installed);
}

}  // namespace
