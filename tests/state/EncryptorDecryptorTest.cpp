/*
 * Checks the two transforms that stored player data passes through: a reversible scrambling of
 * text and a one-way salted hash for entry names. Text is XORed with a repeating key and written
 * as Base64, and the same function with false as its first argument turns it back. Input that
 * cannot be turned back must throw FormatError.
 */
#include "state/EncryptorDecryptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Base64.h"
#include "state/CodecSecrets.h"
#include "state/FormatError.h"

namespace vornak {
namespace {

TEST(EncryptorDecryptorTest, RoundTripsEveryKindOfText) {
  for (const std::string& text : std::vector<std::string>{"", "0", "1000", "-42", "Short sword", "Zażółć gęślą jaźń", "日本語のテキスト",
                           "🐀 Rat with a surrogate pair", "{\"items\":[]}", std::string(1000, 'x')}) {
    std::string scrambled = EncryptorDecryptor::EncryptDecrypt(true, text);
    // Padded Base64 comes in groups of four characters, so any other length would mean broken
    // output.
    EXPECT_EQ(scrambled.size() % 4, 0u) << text;
    EXPECT_NE(scrambled, "0") << text;
    if (!text.empty()) {
      // Empty text is skipped because find("") succeeds at position 0 in any string.
      EXPECT_EQ(scrambled.find(text), std::string::npos) << "readable in its scrambled form: " << text;
    }
    EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(false, scrambled), text);
  }
  EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(true, ""), "");
  EXPECT_EQ(EncryptorDecryptor::EncryptDecrypt(false, ""), "");
}

TEST(EncryptorDecryptorTest, KeyRepeatsEverySixteenCodeUnits) {
  std::string text(17, 'a');
  auto bytes = engine::Base64Decode(EncryptorDecryptor::EncryptDecrypt(true, text));
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 17u);  // ASCII xor ASCII stays one byte each
  // Seventeen characters are one more than the key has units, so index 16 wraps round to kKey[0]
  // and the first and last bytes must match.
  for (size_t i = 0; i < 17; ++i) {
    EXPECT_EQ((*bytes)[i], char('a' ^ codec_secrets::kKey[i % 16])) << i;
  }
  EXPECT_EQ((*bytes)[0], (*bytes)[16]);
}

TEST(EncryptorDecryptorTest, UnreadableStoredTextIsAFormatError) {
  // Each string fails in its own way: a length that is not a multiple of four, padding in the
  // middle, characters outside the Base64 alphabet, and a byte that cannot occur in UTF-8.
  for (const char* stored : {"0", "abc", "ab=c", "!!!!", "/w=="}) {  // "/w==" is the lone byte 0xFF
    EXPECT_THROW(EncryptorDecryptor::EncryptDecrypt(false, stored), FormatError) << stored;
  }
}

TEST(EncryptorDecryptorTest, EntryNamesAreSaltedSha256InLowercaseHex) {
  // SHA-256("abc"), the standard test vector: an empty salt is used as it is.
  EXPECT_EQ(EncryptorDecryptor::GetSha256Hash("abc", ""),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  std::string name = EncryptorDecryptor::GetSha256Hash("Energy");
  EXPECT_EQ(name.size(), 64u);
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Leaving out the salt means kStaticSalt; passing an empty one is a different request and gives
  // a different name.
  EXPECT_EQ(name, EncryptorDecryptor::GetSha256Hash("Energy", codec_secrets::kStaticSalt));
  EXPECT_EQ(name, EncryptorDecryptor::GetSha256Hash("Energy"));
  EXPECT_NE(name, EncryptorDecryptor::GetSha256Hash("Energy", ""));
  EXPECT_NE(name, EncryptorDecryptor::GetSha256Hash("energy"));
}

}  // namespace
}  // namespace vornak
