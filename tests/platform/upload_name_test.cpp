#include "platform/out/upload_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UploadName, OnePlainNameInTheProgramsFolder) {
    struct Case {
        std::string given, stored;
    };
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
        {std::string(300, 'x') + ".fwk", std::string(36, 'x') + ".fwk"},
        {std::string(300, 'y'), std::string(40, 'y')},
        {std::string(50, 'z') + ".toolong", std::string(40, 'z')},
    };
    for (const Case& c : cases) {
        const std::string stored = fwk::upload_file_name(c.given);
        EXPECT_EQ(stored, c.stored) << "given " << c.given;
        EXPECT_LE(stored.size(), fwk::kUploadNameMax);
        EXPECT_EQ(stored.find('/'), std::string::npos);
    }
}

}  // namespace
