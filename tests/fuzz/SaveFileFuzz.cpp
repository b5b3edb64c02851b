// The save file an import reads from outside: any input is refused or read, never more; and an
// input given the right header (so the checks behind the checksum are reached) that reads writes
// back to a file that reads as the same save.
#include <openssl/sha.h>

#include "FuzzSupport.h"
#include "engine/Hex.h"
#include "app/SaveTransfer.h"

namespace {

using vornak::SaveTransfer;

bool Same(const SaveTransfer::Contents& a, const SaveTransfer::Contents& b) {
  return a.game == b.game && a.exported == b.exported && a.preferences == b.preferences && a.files == b.files;
}

void Read(std::string_view text) {
  SaveTransfer::Contents contents;
  try {
    contents = SaveTransfer::Parse(text);
  } catch (const SaveTransfer::Refused&) {
    return;
  }
  const std::string again = SaveTransfer::Serialise(contents);
  try {
    vornak::fuzz::Require(Same(SaveTransfer::Parse(again), contents), "a save read and written reads the same");
  } catch (const SaveTransfer::Refused&) {
    vornak::fuzz::Broken("what Serialise writes must read");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = vornak::fuzz::AsText(data, size);
  Read(input);
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(data, size, digest);
  Read(std::string(SaveTransfer::Magic) + " " + std::to_string(SaveTransfer::FormatVersion) + " " +
       vornak::engine::LowerHex(digest, sizeof digest) + "\n" + std::string(input));
  return 0;
}
