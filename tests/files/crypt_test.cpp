// The cipher: a property test over random keys and texts, and its fixed
// behaviour on the bytes it must leave alone.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "files/files.h"

namespace qv {
namespace {

std::string random_bytes(std::mt19937& rng, int n, bool printable_only) {
  std::uniform_int_distribution<int> any(0, 255), printable(32, 126);
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(printable_only ? printable(rng) : any(rng));
  return s;
}

void start_with_key(std::string key) {
  crypt(nullptr, 0);
  crypt(key.data(), static_cast<int>(key.size()));
}

bool printable(unsigned char c) { return c >= 32 && c <= 126; }

TEST(Cipher, RandomKeysAndTextsRoundTripChangingOnlyPrintableBytes) {
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> len(0, 400), keylen(1, 127);
  for (int round = 0; round < 300; ++round) {
    std::string key = random_bytes(rng, keylen(rng), true);
    std::string plain = random_bytes(rng, len(rng), round % 2 == 0);
    std::string text = plain;
    start_with_key(key);
    crypt(text.data(), static_cast<int>(text.size()));
    ASSERT_EQ(text.size(), plain.size());
    for (size_t i = 0; i < text.size(); ++i) {
      unsigned char p = static_cast<unsigned char>(plain[i]);
      unsigned char e = static_cast<unsigned char>(text[i]);
      if (printable(p)) {
        ASSERT_TRUE(printable(e)) << "round " << round << " byte " << i;
      } else {
        ASSERT_EQ(e, p) << "round " << round << " byte " << i;
      }
    }
    // What follows in the same state: both directions must leave the state alike.
    std::string next = "the same tail";
    std::string next_after_encipher = next;
    crypt(next_after_encipher.data(), static_cast<int>(next.size()));

    start_with_key(key);
    crypt(text.data(), static_cast<int>(text.size()));
    ASSERT_EQ(text, plain) << "round " << round;
    std::string next_after_decipher = next;
    crypt(next_after_decipher.data(), static_cast<int>(next.size()));
    ASSERT_EQ(next_after_decipher, next_after_encipher) << "round " << round;
  }
}

TEST(Cipher, EnciphersMostPrintableText) {
  std::string plain(1000, 'e');
  std::string text = plain;
  start_with_key("key one");
  crypt(text.data(), 1000);
  int same_as_plain = 0;
  for (int i = 0; i < 1000; ++i) same_as_plain += text[i] == plain[i];
  // A stream over 95 characters keeps about one byte in 95 as it was.
  EXPECT_LT(same_as_plain, 60);
}

TEST(Cipher, WrongKeyGivesOtherPrintableText) {
  std::string plain = "Attack at dawn, bring snacks.";
  std::string text = plain;
  start_with_key("right");
  crypt(text.data(), static_cast<int>(text.size()));
  start_with_key("wrong");
  crypt(text.data(), static_cast<int>(text.size()));
  EXPECT_NE(text, plain);
  for (char c : text) EXPECT_TRUE(printable(static_cast<unsigned char>(c)));
}

// The file format is fixed by the two constants and the algorithm: a known
// text must keep enciphering to the same bytes, or files written earlier
// become unreadable.
TEST(Cipher, KnownAnswerStaysStable) {
  std::string text = "The quick brown fox jumps over the lazy dog.";
  start_with_key("Quarvel");
  crypt(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(text, "!`@|p~bP`6q]U-GaMea1{s8WE9y~ Zw1Q2q!]G}\\R>g-");
}

TEST(Cipher, SaltCounterWrapsWithoutBreakingTheRoundTrip) {
  // Longer than the salt limit, so the counter restarts inside the text.
  std::mt19937 rng(7);
  std::string plain = random_bytes(rng, CRYPT_SALT_LIMIT + 5000, true);
  std::string text = plain;
  start_with_key("k");
  crypt(text.data(), static_cast<int>(text.size()));
  start_with_key("k");
  crypt(text.data(), static_cast<int>(text.size()));
  EXPECT_TRUE(text == plain);
}

}  // namespace
}  // namespace qv
