// The fuzz targets' checks over a fixed set of mutations of our own programs and protocol lines:
// the same inputs on every run (fixed seed), so a failure here is reproducible as it stands.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_checks.h"

namespace velmora::fuzz {
namespace {

// Words of the program texts and the protocol that byte flips alone rarely make.
const std::vector<std::string> kTokens = {";FOLD ",     ";ENDFOLD",
                                          "\r\n",       "\n",
                                          "\r",         std::string(1, '\0'),
                                          "DEF ",       "END",
                                          "DEFDAT ",    "ENDDAT",
                                          "DECL ",      "E6POS ",
                                          "FDAT ",      "PDAT ",
                                          "LDAT ",      "EXT ",
                                          "PUBLIC",     "GLOBAL ",
                                          "%{PE}",      "%P ",
                                          "1:PTP, 2:",  ",%MZEVOTPBASIS,%CMOVE,%VPTP,",
                                          "PTP ",       "LIN ",
                                          "CIRC ",      "XP1",
                                          "{",          "}",
                                          ",",          ":",
                                          "\"",         "'",
                                          ";",          "&ACCESS RVP",
                                          "=",          "[]",
                                          "#",          "$",
                                          "1E308",      "-",
                                          "\xff",       "\x81",
                                          "\\u0000",    "\\ud800",
                                          "null",       "[",
                                          "]",          "99999999999999999999",
                                          "\"id\":",    "\"result\":",
                                          "\"error\":", "\"event\":",
                                          "\"args\":",  "\"value\":",
                                          "-1",         "1.5",
                                          "true",       "{}",
                                          "[]"};

// One input changed by one to four edits: byte changes, insertions of bytes or words, cuts,
// copies of a stretch elsewhere, and a line repeated many times (for super-linear paths).
std::string Mutate(std::string text, std::mt19937& random) {
  auto pick = [&](size_t bound) { return bound == 0 ? size_t{0} : random() % bound; };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    const size_t at = pick(text.size() + 1);
    switch (pick(7)) {
      case 0:
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(random());
        break;
      case 1:
        text.insert(at, 1, static_cast<char>(random()));
        break;
      case 2:
        text.insert(at, kTokens[pick(kTokens.size())]);
        break;
      case 3:
        text.erase(at, pick(64) + 1);
        break;
      case 4: {
        const size_t from = pick(text.size() + 1);
        const std::string stretch = text.substr(from, pick(256) + 1);
        text.insert(pick(text.size() + 1), stretch);
        break;
      }
      case 5: {
        if (text.size() > 4 * 1024) break;  // keeps inputs small enough to run by the thousand
        const size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = begin == std::string::npos ? 0 : begin + 1;
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        std::string repeated;
        for (size_t i = pick(40) + 2; i > 0; --i) repeated += line;
        text.insert(start, repeated);
        break;
      }
      default:
        text.insert(at, kTokens[pick(kTokens.size())] + kTokens[pick(kTokens.size())]);
        break;
    }
  }
  return text;
}

// Runs `check` over the seeds and `count` mutations of them; lists the first faults.
void RunPass(const std::vector<std::string>& seeds, int count, uint32_t seed,
             const std::function<std::string(const std::string&)>& check) {
  ASSERT_FALSE(seeds.empty());
  std::mt19937 random(seed);
  int faults = 0;
  auto run = [&](const std::string& input, int number) {
    std::string fault = check(input);
    if (fault.empty()) return;
    if (++faults <= 3) {
      ADD_FAILURE() << "input " << number << ": " << fault << "\ninput (" << input.size()
                    << " bytes): " << testing::PrintToString(input.substr(0, 2000));
    }
  };
  for (size_t i = 0; i < seeds.size(); ++i) run(seeds[i], -static_cast<int>(i) - 1);
  for (int i = 0; i < count; ++i) run(Mutate(seeds[random() % seeds.size()], random), i);
  EXPECT_EQ(faults, 0) << "of " << seeds.size() + count << " inputs";
}

std::vector<std::string> Pairs() {
  return SeedPairs({VELMORA_SHARE_DIR "/demo/cell", VELMORA_TEST_DATA}, 64 * 1024);
}

// Three thousand pairs in three runs of their own (each a seed of the generator), so that a
// sanitizer build on a busy machine finishes each well within its time-out.
class PairPass : public testing::TestWithParam<uint32_t> {};

TEST_P(PairPass, PairsLoadAndSaveWithoutLosingALine) {
  RunPass(Pairs(), 1000, GetParam(), [](const std::string& input) {
    std::string_view dat, src;
    SplitPair(input, &dat, &src);
    return CheckPairLoadSave(dat, src);
  });
}

INSTANTIATE_TEST_SUITE_P(MutationPass, PairPass, testing::Values(29u, 129u, 229u));

TEST(MutationPass, AggregatesReadBackAsWritten) {
  RunPass(SeedAggregates(Pairs()), 4000, 30, CheckAggregate);
}

// Well-formed JSON of the wrong shape, where a reader that trusts the shape throws.
const std::vector<std::string> kWrongShapes = {
    R"({"result": 5})",
    R"({"result": [1, 2]})",
    R"({"result": {"value": 5, "names": "weld_seam.src", "path": ["a"]}})",
    R"({"result": {"names": [1, null, {"a": 2}]}})",
    R"({"error": "refused"})",
    R"({"error": {"nMessage": "3", "varParams": "a", "bDBCause": 1}})",
    R"({"event": 5})",
    R"({"event": "info", "nID": "1", "value": 7})",
    R"({"event": "info", "nID": 1e300, "value": "x"})",
    R"({"event": "message", "message": [1]})",
    R"({"event": "key", "code": "24"})",
    R"({"event": "key", "code": 1e300})",
    R"({"id": "1", "result": {}})",
};

TEST(MutationPass, ClientSurvivesAnyControllerLine) {
  for (const std::string& line : kWrongShapes) EXPECT_EQ(CheckClientLine(line), "") << line;
  std::vector<std::string> seeds = SeedClientLines();
  seeds.insert(seeds.end(), kWrongShapes.begin(), kWrongShapes.end());
  RunPass(seeds, 2000, 31, CheckClientLine);
}

TEST(MutationPass, SimulatorAnswersAnyRequestLine) {
  const std::vector<std::string> wrong_shapes = {
      R"({"id": 1, "service": "var", "op": "show", "args": 5})",
      R"({"id": 1e300, "service": "var", "op": "show", "args": {"name": "$OV_PRO"}})",
      R"({"id": 1, "service": "var", "op": "show", "args": {"name": 5}})",
      R"({"id": 1, "service": "var", "op": "set", "args": {"name": "$OV_PRO", "value": [1]}})",
      R"({"id": 1, "service": "file", "op": "list", "args": {"path": null, "flags": "0"}})",
      R"({"id": 1, "service": "file", "op": "write", "args": {"path": "NOXA:\\R1\\x.src", "data": 7}})",
      R"({"id": 1, "service": "info", "op": "start", "args": {"nID": 1e300, "name": "$OV_PRO"}})",
      R"({"id": 1, "service": "select", "op": "select", "args": {"name": "/R1/weld_seam", "level": -5}})",
      R"({"id": 1, "service": 5, "op": "show"})",
  };
  std::vector<std::string> seeds = SeedSimRequests();
  seeds.insert(seeds.end(), wrong_shapes.begin(), wrong_shapes.end());
  RunPass(seeds, 2000, 32, CheckSimRequest);
}

}  // namespace
}  // namespace velmora::fuzz
