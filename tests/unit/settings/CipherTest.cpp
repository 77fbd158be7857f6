/*
 * Checks that passwords survive scrambling into printable text and back, and that the number
 * generator behind it repeats its sequence from a given seed. The helpers go through
 * EncryptPassword and DecryptPassword with a new Program each time, so no state passes from one
 * call to the next through the program. Other tests use Cipher directly to look at the packing
 * step on its own.
 */
#include "settings/Cipher.h"

#include <gtest/gtest.h>

#include <random>

#include "common/Program.h"
#include "common/RunError.h"
#include "settings/Profiles.h"
#include "settings/RndGenerator.h"

namespace zentrel::settings {
namespace {

std::vector<int> Codes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Scramble(const std::string& password) {
    common::Program program;
    program.profile.USER_PASSWORD = password;
    return EncryptPassword(program);
}

std::string Unscramble(const std::string& scrambled) {
    common::Program program;
    DecryptPassword(program, scrambled);
    return program.profile.USER_PASSWORD;
}

// Scrambled text uses the 64 characters from ; to z, enough for six bits each. One character is
// added for each group of up to three: 8 characters grow by (8 + 2) / 3 = 3 to 11.
void ExpectPrintableRoundTrip(const std::string& password) {
    const std::string scrambled = Scramble(password);
    for (char c : scrambled) {
        ASSERT_GE(c, ';');
        ASSERT_LE(c, 'z');
    }
    EXPECT_EQ(scrambled.size(), password.size() + (password.size() + 2) / 3);
    EXPECT_EQ(Unscramble(scrambled), password);
}

TEST(CipherTest, StretchSpreadsThreeBytesOverFourCharactersAndShrinkUndoesIt) {
    Cipher cipher;
    cipher.Text("abc");
    cipher.Stretch();
    // Each of the first three codes is 59 plus the low six bits of a letter: a is 97, which leaves
    // 33 and gives 92. The fourth collects the high bits, here 1 from each letter: 1 + 4 + 16 =
    // 21, and 59 more is 80.
    EXPECT_EQ(Codes(cipher.Text()), (std::vector<int>{92, 93, 94, 80}));
    cipher.Shrink();
    EXPECT_EQ(cipher.Text(), "abc");
}

TEST(CipherTest, ScrambledLengthsGrowByOneForEveryThreeCharacters) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 1; n <= 8; ++n) lengths.push_back(Scramble(std::string(n, 'p')).size());
    EXPECT_EQ(lengths, (std::vector<std::size_t>{2, 3, 4, 6, 7, 8, 10, 11}));
}

TEST(CipherTest, EveryByteValueComesBackFromPrintableCharacters) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        const std::string one(1, static_cast<char>(code));
        ExpectPrintableRoundTrip(one);
        // Three equal bytes fill a whole group, while the single byte above tests a group cut
        // short.
        ExpectPrintableRoundTrip(one + one + one);
        all += one;
    }
    ExpectPrintableRoundTrip(all);
}

TEST(CipherTest, RandomPasswordsComeBackInAnyOrderOfCalls) {
    // The fixed seed gives the same passwords on each test run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::vector<std::string> passwords;
    for (int i = 0; i < 300; ++i) {
        std::string password(random() % 40 + 1, '\0');
        for (char& c : password) c = static_cast<char>(random() % 256);
        passwords.push_back(password);
    }
    std::vector<std::string> scrambled;
    for (const std::string& password : passwords) scrambled.push_back(Scramble(password));
    // Unscramble backwards, interleaved with fresh scrambles that must not disturb the stream.
    for (std::size_t i = passwords.size(); i-- > 0;) {
        EXPECT_EQ(Scramble(passwords[i]), scrambled[i]) << "the same password, the same text";
        EXPECT_EQ(Unscramble(scrambled[i]), passwords[i]);
    }
}

TEST(CipherTest, ScrambledFormIsStableAcrossVersions) {
    // Stored profiles must keep reading back: the generator, its seed and the key are fixed.
    EXPECT_EQ(Scramble("password"), Scramble("password"));
    // The literal catches a change that alters the scrambled form consistently, which comparing
    // two fresh results would miss.
    EXPECT_EQ(Scramble("password"), "MGU;wG^<y?O");
}

TEST(CipherTest, ZeroAfterXorIsStoredAsTheLowestCharacter) {
    Cipher cipher;
    cipher.KeyString("Zentrel");
    // XOR with a zero byte gives the stream byte itself. Scrambling that byte cancels it to 0,
    // provided the key here matches the one in EncryptPassword.
    cipher.Text(std::string(1, '\0'));
    cipher.DoXor();
    const std::string password = cipher.Text();  // XORs with the first stream byte to 0
    const std::string scrambled = Scramble(password);
    EXPECT_EQ(scrambled[0], ';');
    EXPECT_EQ(Unscramble(scrambled), password);
}

TEST(CipherTest, TextBelowTheLowestCharacterCannotBeUnscrambled) {
    // Each text holds a character below the semicolon, at the end of a group, inside one or alone.
    for (const std::string& text : {std::string("ab:d"), std::string("abc,"), std::string(" ")}) {
        Cipher cipher;
        cipher.Text(text);
        EXPECT_THROW(cipher.Shrink(), common::RunError) << text;
        common::Program program;
        program.profile.USER_PASSWORD = "previous";
        EXPECT_THROW(DecryptPassword(program, text), common::RunError);
        // The stored password must stay as it was when unscrambling fails.
        EXPECT_EQ(program.profile.USER_PASSWORD, "previous");
    }
    // A lone character carries less than one byte, so nothing comes out.
    EXPECT_EQ(Unscramble("z"), "");
    EXPECT_EQ(Scramble(""), "");
}

TEST(RndGeneratorTest, NegativeSeedRestartsTheSequenceAndZeroRepeatsTheLastValue) {
    RndGenerator a;
    RndGenerator b;
    // Brings b into a different state first, so equal values afterwards can come from the negative
    // seed alone.
    b.Next();
    b.Reseed(0.25);
    const float first = a.FromSeed(-5.0F);
    EXPECT_EQ(b.FromSeed(-5.0F), first) << "the seed alone decides";
    // Repeating the last value must not advance the generator; otherwise a and b would drift apart
    // in the loop below.
    EXPECT_EQ(a.FromSeed(0), first);
    for (int i = 0; i < 1000; ++i) {
        const float value = a.Next();
        EXPECT_EQ(b.Next(), value);
        EXPECT_GE(value, 0.0F);
        EXPECT_LT(value, 1.0F);
    }
    EXPECT_NE(a.FromSeed(-6.0F), first);
}

}  // namespace
}  // namespace zentrel::settings
