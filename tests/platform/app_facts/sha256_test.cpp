/*
 * Runs the SHA-256 function over a table of messages and compares each result with a known digest
 * in lowercase hex. The messages are chosen by length, since the padding adds one marker byte and
 * an eight-byte length and so decides how many 64-byte blocks are hashed.
 */
#include "platform/app_facts/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

struct DigestCase {
    const char* name;
    // A std::string rather than a C string, because one message contains zero bytes.
    std::string message;
    const char* hex;
};

// The published test vectors, plus lengths around the padding boundaries (55 bytes is the longest
// tail that fits one block, 56 needs two; 64 and 120 end exactly on or near a block).
TEST(Sha256Test, MatchesKnownDigests) {
    // 55 + 1 + 8 is exactly 64, one block, while 56 bytes already spill into a second. 120 is 64 +
    // 56, the same spill after a full block. A million is 15625 * 64, so its padding takes a block
    // of its own.
    const DigestCase cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"55 a", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 a", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"63 a", std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {"64 a", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"120 a", std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {"high bytes",
         [] {
             std::string s;
             // The explicit length 2 keeps the leading zero byte, at which a plain literal would
             // end. The 80 bytes also catch code that sign-extends 0xff when it widens a char.
             for (int i = 0; i < 40; ++i) s += std::string("\x00\xff", 2);
             return s;
         }(),
         "eb21b0335cdedbe791a35654e7acfae0176f7fee5bb8fecf9c8392fd4cb5dabd"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sha256Hex(c.message), c.hex);
    }
}

}  // namespace
}  // namespace rt
