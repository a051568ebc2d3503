/*
 * Checks how an uploaded file's given name becomes the stored one, and how a numbered name is made
 * from it. upload_file_name drops folders, turns unwanted bytes and a leading dot into '_', falls
 * back to upload.fwk and caps the length at kUploadNameMax, keeping .fwk when it fits.
 * numbered_upload_name puts -n before the extension and shortens the stem so that the limit still
 * holds.
 */
#include "platform/out/upload_name.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/text_entry.h"

namespace {

// Every stored upload must be readable by typing its name in the program.
static_assert(fwk::kUploadNameMax == static_cast<size_t>(kEntryMaxChars));

// These are the rules every stored name keeps, whatever it was made from: it stays within the
// limit, has no '/', starts with no dot, and is unchanged when passed through upload_file_name
// again.
void expect_plain(const std::string& stored, const std::string& given) {
    EXPECT_LE(stored.size(), fwk::kUploadNameMax) << "given " << given;
    EXPECT_EQ(stored.find('/'), std::string::npos) << "given " << given;
    EXPECT_NE(stored.front(), '.') << "given " << given;
    // A safe name stays what it is when it is made safe again.
    EXPECT_EQ(fwk::upload_file_name(stored), stored) << "given " << given;
}

TEST(UploadName, OnePlainNameInTheProgramsFolder) {
    struct Case {
        std::string given, stored;
    };
    // The cases take the limit as 29: 25 'w' plus .fwk fits, while 26 loses one 'w' so that .fwk
    // stays; a name that keeps no extension is cut to its first 29 characters.
    const Case cases[] = {
        {"sinc.fwk", "sinc.fwk"},
        {"My Pulse (2).fwk", "My_Pulse__2_.fwk"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\windows\\x.fwk", "x.fwk"},
        {"/abs/path/", "upload.fwk"},
        {"..", "upload.fwk"},
        {".", "upload.fwk"},
        {"", "upload.fwk"},
        {".hidden.fwk", "_hidden.fwk"},
        {"-dn", "-dn"},
        {std::string("a\0b\n\x7f.fwk", 9), "a_b__.fwk"},
        {"\xC3\xA4rger.fwk", "_rger.fwk"},  // one '_' for one character
        {"\xF0\x9F\x98\x80.fwk", "_.fwk"},
        {std::string(25, 'w') + ".fwk", std::string(25, 'w') + ".fwk"},  // 29: fits
        {std::string(26, 'w') + ".fwk", std::string(25, 'w') + ".fwk"},  // 30: one too many
        {std::string(300, 'x') + ".fwk", std::string(25, 'x') + ".fwk"},
        {std::string(300, 'y'), std::string(29, 'y')},
        {std::string(50, 'z') + ".toolong", std::string(29, 'z')},
    };
    for (const Case& c : cases) {
        const std::string stored = fwk::upload_file_name(c.given);
        EXPECT_EQ(stored, c.stored) << "given " << c.given;
        expect_plain(stored, c.given);
    }
}

TEST(UploadName, NumberedNamesKeepTheExtensionAndTheLimit) {
    struct Case {
        std::string safe;
        int n;
        std::string numbered;
    };
    // A full 29-character name loses as many stem characters as the suffix adds: -2 costs two, so
    // 25 'p' become 23, and -123 costs four, leaving 21.
    const std::string full = std::string(25, 'p') + ".fwk";
    const Case cases[] = {
        {"pulse.fwk", 2, "pulse-2.fwk"},
        {"pulse.fwk", 10, "pulse-10.fwk"},
        {"pulse", 3, "pulse-3"},
        {"a.b.fwk", 2, "a.b-2.fwk"},
        {full, 2, std::string(23, 'p') + "-2.fwk"},
        {full, 123, std::string(21, 'p') + "-123.fwk"},
        {std::string(29, 'q'), 2, std::string(27, 'q') + "-2"},
        {"-dn", 2, "-dn-2"},
    };
    for (const Case& c : cases) {
        const std::string numbered = fwk::numbered_upload_name(c.safe, c.n);
        EXPECT_EQ(numbered, c.numbered) << c.safe << " " << c.n;
        expect_plain(numbered, c.safe);
        EXPECT_NE(numbered, c.safe);
    }
}

}  // namespace
