// The network options of the command line: hosting, joining, the name and the delay.
#include <gtest/gtest.h>

#include "programs/Options.h"

namespace {

// Turns lists of command-line words into options and checks the network fields that come out, or
// the TUsageError that refuses them. Parse puts a program name in front and hands ParseOptions an
// argv of pointers into its own copy of the words. The first two tests walk tables of accepted
// lines with the values expected from each, defaults included, and the last one covers values and
// combinations that must throw.
TOptions Parse(std::vector<std::string> words) {
  // Inserted before the pointers are taken: the insertion moves the strings, and a short string
  // keeps its characters inside itself, so earlier pointers would dangle.
  words.insert(words.begin(), "vantor");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(NetOptions, HostingAndJoiningWithTheirDefaults) {
  const struct {
    std::vector<std::string> Words;
    TNetOptions::TRole Role;
    std::string HostName;
    uint16_t Port;
    std::string Name;
    int Delay;
  } cases[] = {
      {{"--host"}, TNetOptions::Host, "", 7217, "", DefaultDelay},
      {{"--host", "9000", "--delay", "2"}, TNetOptions::Host, "", 9000, "", 2},
      {{"--host=9001", "--name", "Ann"}, TNetOptions::Host, "", 9001, "Ann", DefaultDelay},
      {{"--name=Bob", "--join", "10.0.0.2"}, TNetOptions::Guest, "10.0.0.2", 7217, "Bob", DefaultDelay},
      {{"--join", "example.org:81", "--name", "Cy"}, TNetOptions::Guest, "example.org", 81, "Cy", DefaultDelay},
      {{"--delay=0", "--host"}, TNetOptions::Host, "", 7217, "", 0},
  };
  for (const auto& c : cases) {
    const TOptions options = Parse(c.Words);
    ASSERT_TRUE(options.Networked) << c.Words[0];
    EXPECT_EQ(options.Network.Role, c.Role);
    EXPECT_EQ(options.Network.HostName, c.HostName);
    EXPECT_EQ(options.Network.Port, c.Port);
    EXPECT_EQ(options.Network.Name, c.Name);
    EXPECT_EQ(options.Network.Delay, c.Delay);
  }
  EXPECT_FALSE(Parse({}).Networked) << "without options the game plays alone";
}

TEST(NetOptions, TheHostAsksItsRouterUnlessToldNotToAndAsksAStunServerOnlyWhenGiven) {
  const struct {
    std::vector<std::string> Words;
    bool OpenPort;
    std::string StunHost;
    uint16_t StunPort;
  } cases[] = {
      {{"--host"}, true, "", 3478},
      {{"--no-upnp", "--host", "9000"}, false, "", 3478},
      {{"--host", "--stun", "stun.example.org"}, true, "stun.example.org", 3478},
      {{"--stun=10.1.2.3:19302", "--no-upnp", "--host"}, false, "10.1.2.3", 19302},
  };
  for (const auto& c : cases) {
    const TOptions options = Parse(c.Words);
    EXPECT_EQ(options.Network.OpenPort, c.OpenPort) << c.Words[0];
    EXPECT_EQ(options.Network.StunHost, c.StunHost);
    EXPECT_EQ(options.Network.StunPort, c.StunPort);
  }
  EXPECT_FALSE(Parse({"--join", "a"}).Network.OpenPort) << "a guest opens nothing";
  EXPECT_FALSE(Parse({}).Network.OpenPort);
  // For hosting from the network screen later.
  EXPECT_EQ(Parse({"--stun", "s", "--no-upnp"}).Network.StunHost, "s");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--join", "a", "--no-upnp"}, std::vector<std::string>{"--join", "a", "--stun", "s"},
        std::vector<std::string>{"--host", "--stun", ":3478"}, std::vector<std::string>{"--host", "--no-upnp=1"}})
    EXPECT_THROW(Parse(words), TUsageError) << words[0] << " " << words.back();
}

TEST(NetOptions, WrongValuesAreUsageErrors) {
  // The ports 0 and 65536 lie just outside what 16 bits can name, and the delays -1 and 3 just
  // outside the 0 and 2 accepted above. Hosting and joining exclude each other in either order.
  const std::vector<std::vector<std::string>> wrong = {
      {"--host", "0"},          {"--host", "65536"},       {"--host", "port"},
      {"--join"},               {"--join", ":80"},         {"--join", "a:"},
      {"--join", "a:12x"},      {"--delay", "-1"},         {"--delay", "3"},
      {"--host", "--join", "a"}, {"--join", "a", "--host"}, {"--host", "--replay", "r.vantor"},
  };
  for (const auto& words : wrong) EXPECT_THROW(Parse(words), TUsageError) << words[0] << " " << words.back();
  // The guest plays on the host's delay; asking for one is a mistake worth saying.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--join", "a", "--delay", "2"},
                                                std::vector<std::string>{"--delay=2", "--join=a"}})
    try {
      // Reaching the next line means nothing was thrown. The exception is caught by hand because
      // its text is compared too.
      Parse(words);
      ADD_FAILURE() << words[0] << " " << words.back() << " was taken";
    } catch (const TUsageError& error) {
      EXPECT_STREQ(error.what(), "the input delay is the host's choice");
    }
}

}  // namespace
