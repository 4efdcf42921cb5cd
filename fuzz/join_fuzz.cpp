// Fuzz target: the join's datagrams and a session's sealed ones, on any bytes. A host, a guest and
// a session's seal read them; none may crash, a host's reply stays small, and nothing forged opens
// a seal or finishes a join.
#include <cstdint>

#include "net/Join.h"
#include "net/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string code = "K7F3QX2";
  // The host's rules keep what they learn (answers, guessers) across inputs, bounded.
  static TJoinGate gate(code);
  static const TJoinAsk guest(code);
  static const TKeyPair hostPair, guestPair;
  static const std::unique_ptr<TDatagramSeal> seal = HostSeal(hostPair, guestPair.Public, CodeKey(code));
  if (IsJoinDatagram(data, size)) {
    const TJoinGate::TReply reply = gate.Offer({0x7F000001, static_cast<uint16_t>(size)}, data, size, size % 2 == 0,
                                               TJoinClock::now());
    if (reply.Datagram.size() > MaxPacketBytes) __builtin_trap();
    // The guest's key pair is drawn afresh each run: no input can be the host's answer to it.
    if (const auto outcome = guest.Read(data, size); outcome && outcome->Seal) __builtin_trap();
  }
  std::vector<uint8_t> opened;
  if (seal->Open(data, size, opened)) __builtin_trap();
  return 0;
}
