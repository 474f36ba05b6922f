#pragma once
// What every fuzz input must survive, shared by the libFuzzer targets (clang) and the
// deterministic mutation pass of the test suite (any compiler). Each check returns an empty
// text when the input was handled soundly, else what went wrong. None throws.
#include <string>
#include <string_view>
#include <vector>

namespace velmora::fuzz {

// A pair in one fuzz input: the data file, kPairSeparator, the source.
inline constexpr std::string_view kPairSeparator = "\n=====SRC=====\n";
std::string JoinPair(std::string_view dat, std::string_view src);
void SplitPair(std::string_view input, std::string_view* dat, std::string_view* src);

// Loads the pair and writes it back: no exception, and no line of either file lost.
std::string CheckPairLoadSave(std::string_view dat, std::string_view src);

// Parses one aggregate; a parsed one must keep its components when written and read again.
std::string CheckAggregate(std::string_view text);

// The controller client meets one answer or event line from the controller: no exception, and
// the client still answers the next ordinary call.
std::string CheckClientLine(std::string_view line);

// The simulator meets one request line from an editor: one well-formed answer, and it still
// answers the next ordinary request.
std::string CheckSimRequest(std::string_view line);

// Our own programs as seeds: every .src of the folders below `roots` with its .dat (same name,
// any letter case), up to `max_bytes` together, as JoinPair texts, sorted by path.
std::vector<std::string> SeedPairs(const std::vector<std::string>& roots, size_t max_bytes);
// Aggregates cut from those seeds' data files and a few written by hand.
std::vector<std::string> SeedAggregates(const std::vector<std::string>& pairs);
// Ordinary answers and events of the controller, and requests of the editor.
std::vector<std::string> SeedClientLines();
std::vector<std::string> SeedSimRequests();

}  // namespace velmora::fuzz
