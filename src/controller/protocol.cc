/*
 * Converts the controller's error records to and from JSON and frames JSON objects as single
 * lines. Line serialises compactly with a trailing newline. ParseLine checks nesting depth before
 * parsing and accepts only objects. Text and TextOf convert Windows-1252 bytes to and from UTF-8
 * JSON strings. The readers (Take, TakeList, TextField, IntField) skip missing or mistyped fields
 * instead of throwing, so a malformed record keeps its defaults rather than stopping the caller.
 */
#include "controller/protocol.h"

#include <charconv>
#include <cstdint>

#include "base/strings.h"

namespace velmora::wire {
namespace {

// Leaves *field untouched when the key is missing or its value has another JSON type. Strings pass
// through TextOf, so they come back as Windows-1252 bytes.
template <typename T>
void Take(const json& object, const char* key, T* field) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) *field = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) *field = TextOf(*it);
  } else {
    if (it->is_number_integer()) *field = it->get<T>();
  }
}

void TakeList(const json& object, const char* key, std::vector<std::string>* list) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return;
  // Appends without clearing. A non-string element is kept as its JSON text, so the number 5
  // becomes "5".
  for (const auto& v : *it) list->push_back(v.is_string() ? TextOf(v) : v.dump());
}

// Whether the brackets and braces outside strings nest at most `limit` deep.
bool NestingWithin(std::string_view line, int limit) {
  // Brackets inside strings are skipped; an escaped quote does not end the string. For
  // {"a":"[[",b:[1]} the depth peaks at 2.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : line) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      // Stops at the first level beyond the limit without scanning the rest.
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

json TextList(const std::vector<std::string>& list) {
  json out = json::array();
  for (const auto& s : list) out.push_back(Text(s));
  return out;
}

}  // namespace

// Splits at the last colon, so the host part may itself contain colons. A leading colon is refused
// because it leaves an empty host.
bool SplitAddress(std::string_view address, std::string* host, uint16_t* port) {
  auto colon = address.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view digits = address.substr(colon + 1);
  unsigned value = 0;
  // The whole remainder must be decimal digits. "host:7010" gives port 7010, while "host:",
  // "host:70x" and "host:70000" are all refused.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || value > 65535)
    return false;
  *host = std::string(address.substr(0, colon));
  *port = static_cast<uint16_t>(value);
  return true;
}

json Text(std::string_view bytes) {
  return Cp1252ToUtf8(bytes);
}

std::string TextOf(const json& value) {
  if (!value.is_string()) return {};
  return Utf8ToCp1252(value.get_ref<const std::string&>());
}

json ToJson(const ServerErrorRecord& r) {
  return json{{"nLowTimeStamp", r.nLowTimeStamp},
              {"nHighTimeStamp", r.nHighTimeStamp},
              {"nBiasTimeStamp", r.nBiasTimeStamp},
              {"eMessageType", r.eMessageType},
              {"nMessage", r.nMessage},
              {"nMessageHandle", r.nMessageHandle},
              {"bstrDBModule", Text(r.bstrDBModule)},
              {"bstrCause", Text(r.bstrCause)},
              {"bDBCause", r.bDBCause},
              {"bstrDBMessage", Text(r.bstrDBMessage)},
              {"varParams", TextList(r.varParams)},
              {"varDBParams", TextList(r.varDBParams)}};
}

ServerErrorRecord ErrorRecordFromJson(const json& value) {
  ServerErrorRecord r;
  if (!value.is_object()) return r;
  Take(value, "nLowTimeStamp", &r.nLowTimeStamp);
  Take(value, "nHighTimeStamp", &r.nHighTimeStamp);
  Take(value, "nBiasTimeStamp", &r.nBiasTimeStamp);
  Take(value, "eMessageType", &r.eMessageType);
  Take(value, "nMessage", &r.nMessage);
  Take(value, "nMessageHandle", &r.nMessageHandle);
  Take(value, "bstrDBModule", &r.bstrDBModule);
  Take(value, "bstrCause", &r.bstrCause);
  Take(value, "bDBCause", &r.bDBCause);
  Take(value, "bstrDBMessage", &r.bstrDBMessage);
  TakeList(value, "varParams", &r.varParams);
  TakeList(value, "varDBParams", &r.varDBParams);
  return r;
}

std::string Line(const json& object) {
  // Indent -1 gives one line with no newlines inside. The replace handler substitutes invalid
  // UTF-8 instead of throwing.
  std::string line = object.dump(-1, ' ', false, json::error_handler_t::replace);
  line += '\n';
  return line;
}

std::optional<json> ParseLine(std::string_view line, std::string* error) {
  // Checked before parsing: copying or printing a deeply nested value recurses once per level.
  if (!NestingWithin(line, kMaxNesting)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return std::nullopt;
  }
  // With exceptions off, a syntax error yields a discarded value rather than throwing.
  json value = json::parse(line.begin(), line.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  return value;
}

bool TextField(const json& object, const char* key, std::string* text) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  *text = TextOf(*it);
  return true;
}

bool IntField(const json& object, const char* key, int32_t* value) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return false;
  // Unsigned values are compared as uint64_t so that a large one such as 3000000000 is refused
  // rather than wrapping to a negative int64_t.
  if (it->is_number_unsigned() ? it->get<uint64_t>() > INT32_MAX
                               : (it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX))
    return false;
  *value = static_cast<int32_t>(it->get<int64_t>());
  return true;
}

}  // namespace velmora::wire
