/*
 * Tests the key-script parser and the queue built on it. parse_key_script turns a script string
 * into tokens: keys carrying a code and an extended flag, idle, poll with a count, and break.
 * KeyScript appends parsed scripts and hands tokens out from the front. The tests check each
 * accepted form token by token, that malformed input fails with a message, and the queue's counts
 * across appends and pops.
 */
#include "platform/backends/keyscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fwk::ScriptToken;

// One token's fields to compare; count is checked for every kind and is 0 except on a poll.
struct Expected {
    ScriptToken::Kind kind;
    int code;
    bool extended;
    int count;
};

struct ParseCase {
    std::string script;
    std::vector<Expected> tokens;
};

TEST(KeyScript, ParsesCharactersNamesAndPacing) {
    // Line breaks (LF and CRLF) give no token, a lone '>' is a plain key, and names and poll take
    // any letter case.
    const ParseCase cases[] = {
        {"", {}},
        {"aZ!",
         {{ScriptToken::Key, 'a', false, 0},
          {ScriptToken::Key, 'Z', false, 0},
          {ScriptToken::Key, '!', false, 0}}},
        {"<enter><esc><bs><tab><space><lt>",
         {{ScriptToken::Key, 13, false, 0},
          {ScriptToken::Key, 27, false, 0},
          {ScriptToken::Key, 8, false, 0},
          {ScriptToken::Key, 9, false, 0},
          {ScriptToken::Key, 32, false, 0},
          {ScriptToken::Key, '<', false, 0}}},
        {"<up><down><left><right><home><end><pgup><pgdn><ins><del>",
         {{ScriptToken::Key, 72, true, 0},
          {ScriptToken::Key, 80, true, 0},
          {ScriptToken::Key, 75, true, 0},
          {ScriptToken::Key, 77, true, 0},
          {ScriptToken::Key, 71, true, 0},
          {ScriptToken::Key, 79, true, 0},
          {ScriptToken::Key, 73, true, 0},
          {ScriptToken::Key, 81, true, 0},
          {ScriptToken::Key, 82, true, 0},
          {ScriptToken::Key, 83, true, 0}}},
        {"<f1><F10>", {{ScriptToken::Key, 59, true, 0}, {ScriptToken::Key, 68, true, 0}}},
        {"<idle>x<poll 12><break>",
         {{ScriptToken::Idle, 0, false, 0},
          {ScriptToken::Key, 'x', false, 0},
          {ScriptToken::Poll, 0, false, 12},
          {ScriptToken::Break, 0, false, 0}}},
        {"a\nb\r\n", {{ScriptToken::Key, 'a', false, 0}, {ScriptToken::Key, 'b', false, 0}}},
        {">", {{ScriptToken::Key, '>', false, 0}}},
        {"<POLL 123456789><Idle>",
         {{ScriptToken::Poll, 0, false, 123456789}, {ScriptToken::Idle, 0, false, 0}}},
    };
    for (const ParseCase& c : cases) {
        std::vector<ScriptToken> out;
        std::string error;
        ASSERT_TRUE(fwk::parse_key_script(c.script, out, error)) << c.script << ": " << error;
        // Checked with ASSERT so the loop below never indexes past the shorter vector.
        ASSERT_EQ(out.size(), c.tokens.size()) << c.script;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].kind, c.tokens[i].kind) << c.script << " #" << i;
            EXPECT_EQ(out[i].code, c.tokens[i].code) << c.script << " #" << i;
            EXPECT_EQ(out[i].extended, c.tokens[i].extended) << c.script << " #" << i;
            EXPECT_EQ(out[i].count, c.tokens[i].count) << c.script << " #" << i;
        }
    }
}

TEST(KeyScript, RejectsMalformedTokens) {
    // Nine digits in a poll parse but ten do not, f1 and f10 parse but f11 does not, and no space
    // may follow '<'.
    const char* bad[] = {
        "<",         "ab<enter",   "<>",    "<nope>",   "<poll>",           "<poll x>",
        "<poll -1>", "<poll 1 2>", "<f11>", "< enter>", "<poll 1234567890>"};
    for (const char* script : bad) {
        std::vector<ScriptToken> out;
        std::string error;
        EXPECT_FALSE(fwk::parse_key_script(script, out, error)) << script;
        EXPECT_FALSE(error.empty()) << script;
    }
}

// Scripts added one after another and taken as the console takes them: a
// <poll N> counted down in place keeps its count while more is added, the
// counts follow what is left, and a malformed addition changes nothing.
TEST(KeyScript, TakenTokenByToken) {
    fwk::KeyScript s;
    std::string error;
    // "a<poll 2>" gives two tokens, of which only the 'a' counts in keys().
    ASSERT_TRUE(s.append("a<poll 2>", error));
    EXPECT_EQ(s.size(), 2u);
    EXPECT_EQ(s.keys(), 1u);
    EXPECT_EQ(s.front().code, 'a');
    s.pop_front();
    // front() gives a reference, so the poll's count drops from 2 to 1 inside the queue, as a
    // console counting down would do.
    --s.front().count;
    // The newline adds nothing, so this adds two tokens: up and 'b'.
    ASSERT_TRUE(s.append("<up>\nb", error));
    // The 'c' before the bad name is not queued either, so size stays 3 and keys 2.
    EXPECT_FALSE(s.append("c<nope>", error));
    EXPECT_NE(error.find("at position 2"), std::string::npos) << error;
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s.keys(), 2u);
    EXPECT_EQ(s.front().kind, ScriptToken::Poll);
    EXPECT_EQ(s.front().count, 1);
    s.pop_front();
    EXPECT_TRUE(s.front().extended);
    EXPECT_EQ(s.front().code, 72);
    s.pop_front();
    EXPECT_EQ(s.front().code, 'b');
    s.pop_front();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.keys(), 0u);
}

}  // namespace
