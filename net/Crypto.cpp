// Join codes, code keys, tags, the key exchange and the sealed datagrams, over libsodium.
#include "net/Crypto.h"

#include <sodium.h>

#include <bitset>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

void StartSodium() {
  if (sodium_init() < 0) throw std::runtime_error("The cryptography library cannot start");
}

constexpr uint8_t SealMagic[2] = {'V', 'S'};
constexpr std::size_t CounterBytes = 8;
static_assert(SealBytes == sizeof SealMagic + CounterBytes + crypto_aead_chacha20poly1305_ietf_ABYTES);

// ChaCha20-Poly1305 with one key each way and the datagram's counter as its nonce. A counter is
// taken once: an older one than the window remembers, or one seen already, is a replay.
class TSessionSeal : public TDatagramSeal {
 public:
  TSessionSeal(const TKey& receive, const TKey& send) : ReceiveKey(receive), SendKey(send) {}
  ~TSessionSeal() override {
    sodium_memzero(ReceiveKey.data(), ReceiveKey.size());
    sodium_memzero(SendKey.data(), SendKey.size());
  }

  void Seal(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out) override {
    const uint64_t counter = Sent++;
    out.resize(SealBytes + size);
    Head(out.data(), counter);
    unsigned long long length = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data() + HeadBytes, &length, data, size, out.data(), HeadBytes, nullptr,
                                              Nonce(counter).data(), SendKey.data());
  }

  bool Open(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out) override {
    if (size < SealBytes || data[0] != SealMagic[0] || data[1] != SealMagic[1]) return false;
    uint64_t counter = 0;
    for (std::size_t i = 0; i < CounterBytes; ++i) counter |= uint64_t{data[2 + i]} << (8 * i);
    if (Seen(counter)) return false;
    out.resize(size - SealBytes);
    unsigned long long length = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out.data(), &length, nullptr, data + HeadBytes, size - HeadBytes, data,
                                                  HeadBytes, Nonce(counter).data(), ReceiveKey.data()) != 0)
      return false;
    Remember(counter);
    return true;
  }

 private:
  static constexpr std::size_t HeadBytes = sizeof SealMagic + CounterBytes;
  static constexpr std::size_t Window = 1024;  // datagrams a late one may trail the newest by
  TKey ReceiveKey, SendKey;
  uint64_t Sent = 0;
  uint64_t Newest = 0;
  bool AnySeen = false;
  std::bitset<Window> Taken;

  static void Head(uint8_t* out, uint64_t counter) {
    out[0] = SealMagic[0];
    out[1] = SealMagic[1];
    for (std::size_t i = 0; i < CounterBytes; ++i) out[2 + i] = static_cast<uint8_t>(counter >> (8 * i));
  }
  static std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> Nonce(uint64_t counter) {
    std::array<uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
    for (std::size_t i = 0; i < CounterBytes; ++i) nonce[i] = static_cast<uint8_t>(counter >> (8 * i));
    return nonce;
  }
  bool Seen(uint64_t counter) const {
    if (!AnySeen || counter > Newest) return false;
    return Newest - counter >= Window || Taken[counter % Window];
  }
  void Remember(uint64_t counter) {
    if (!AnySeen || counter > Newest) {
      const uint64_t gap = AnySeen ? counter - Newest : Window;
      if (gap >= Window) Taken.reset();
      else
        for (uint64_t skipped = Newest + 1; skipped < counter; ++skipped) Taken[skipped % Window] = false;
      Newest = counter;
      AnySeen = true;
    }
    Taken[counter % Window] = true;
  }
};

// Each direction's key is the exchange's own, keyed again by the code: a peer that exchanged keys
// without knowing the code holds nothing that opens a datagram.
std::unique_ptr<TDatagramSeal> MixedSeal(TKey& receive, TKey& send, const TKey& code) {
  TKey mixedReceive, mixedSend;
  crypto_generichash(mixedReceive.data(), mixedReceive.size(), receive.data(), receive.size(), code.data(), code.size());
  crypto_generichash(mixedSend.data(), mixedSend.size(), send.data(), send.size(), code.data(), code.size());
  sodium_memzero(receive.data(), receive.size());
  sodium_memzero(send.data(), send.size());
  auto seal = std::make_unique<TSessionSeal>(mixedReceive, mixedSend);
  sodium_memzero(mixedReceive.data(), mixedReceive.size());
  sodium_memzero(mixedSend.data(), mixedSend.size());
  return seal;
}

}  // namespace

std::string NewJoinCode() {
  StartSodium();
  std::string code;
  for (std::size_t i = 0; i < JoinCodeLength; ++i)
    code += JoinCodeAlphabet[randombytes_uniform(static_cast<uint32_t>(sizeof JoinCodeAlphabet - 1))];
  return code;
}

std::optional<std::string> ParseJoinCode(const std::string& text) {
  if (text.size() != JoinCodeLength) return std::nullopt;
  std::string code;
  for (const char c : text) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == '\0' || !std::strchr(JoinCodeAlphabet, upper)) return std::nullopt;
    code += upper;
  }
  return code;
}

TKey CodeKey(const std::string& code) {
  StartSodium();
  // A memory-hard hash: whoever caught a join request on the line learns the code from it only by
  // hashing each of the 31^7 codes this way, some 50 ms and 64 MiB apiece. The salt is the game's
  // own: the key must come out the same on both machines from the code alone.
  static constexpr uint8_t Salt[crypto_pwhash_SALTBYTES] = {'V', 'a', 'n', 't', 'o', 'r', ' ', 'j',
                                                            'o', 'i', 'n', ' ', 'c', 'o', 'd', 'e'};
  // Typed in either case, a code is the same code.
  const std::string canonical = ParseJoinCode(code).value_or(code);
  TKey key;
  if (crypto_pwhash(key.data(), key.size(), canonical.data(), canonical.size(), Salt, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                    crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("Not enough memory for the join code's key");
  return key;
}

std::array<uint8_t, TagBytes> Tag(const TKey& key, const std::vector<uint8_t>& message) {
  static_assert(TagBytes == crypto_auth_BYTES && std::tuple_size_v<TKey> == crypto_auth_KEYBYTES);
  std::array<uint8_t, TagBytes> tag;
  crypto_auth(tag.data(), message.data(), message.size(), key.data());
  return tag;
}

bool TagMatches(const TKey& key, const std::vector<uint8_t>& message, const uint8_t* tag) {
  return crypto_auth_verify(tag, message.data(), message.size(), key.data()) == 0;
}

TKeyPair::TKeyPair() {
  StartSodium();
  static_assert(std::tuple_size_v<TPublicKey> == crypto_kx_PUBLICKEYBYTES && std::tuple_size_v<TKey> == crypto_kx_SECRETKEYBYTES);
  crypto_kx_keypair(Public.data(), Secret.data());
}

TKeyPair::~TKeyPair() { sodium_memzero(Secret.data(), Secret.size()); }

std::unique_ptr<TDatagramSeal> HostSeal(const TKeyPair& host, const TPublicKey& guest, const TKey& code) {
  TKey receive, send;
  if (crypto_kx_server_session_keys(receive.data(), send.data(), host.Public.data(), host.Secret.data(), guest.data()) != 0)
    return nullptr;
  return MixedSeal(receive, send, code);
}

std::unique_ptr<TDatagramSeal> GuestSeal(const TKeyPair& guest, const TPublicKey& host, const TKey& code) {
  TKey receive, send;
  if (crypto_kx_client_session_keys(receive.data(), send.data(), guest.Public.data(), guest.Secret.data(), host.data()) != 0)
    return nullptr;
  return MixedSeal(receive, send, code);
}
