#include "persistence/JsonHelper.h"

#include <nlohmann/json.hpp>

#include "platform/io/DataReader.h"

namespace {
// A snapshot is an object holding a list of objects: three levels. A little room above that
// for members we ignore; far below the depth at which walking a document could hurt.
constexpr int kMaxDepth = 8;

const std::string* StringMember(const nlohmann::json& entry, const char* name) {
  auto it = entry.find(name);
  return it != entry.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}
}  // namespace

std::string JsonHelper::ToJson(const std::vector<KVS>& items, bool prettyPrint) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const KVS& kv : items) {
    nlohmann::ordered_json entry;
    entry["Key"] = kv.Key;
    entry["Value"] = kv.Value;
    entry["DataType"] = kv.DataType;
    list.push_back(std::move(entry));
  }
  nlohmann::ordered_json wrapper;
  wrapper["Items"] = std::move(list);
  // Invalid UTF-8 (a store value of raw bytes) is replaced rather than stopping the write.
  return wrapper.dump(prettyPrint ? 4 : -1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<KVS>> JsonHelper::FromJson(std::string_view json, std::string& why) {
  if (json.size() > kMaxBytes) {
    why = std::to_string(json.size()) + " bytes, more than a snapshot can be";
    return std::nullopt;
  }
  if (DataReader::OpeningDeeperThan(json, kMaxDepth) != std::string_view::npos) {
    why = "nested deeper than a snapshot is";
    return std::nullopt;
  }
  nlohmann::json doc;
  try {
    doc = DataReader::Parse(json, "snapshot");
  } catch (const DataError& e) {
    why = e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  auto items = doc.find("Items");
  if (items == doc.end() || !items->is_array()) {
    why = "no \"Items\" list";
    return std::nullopt;
  }
  std::vector<KVS> out;
  out.reserve(items->size());
  for (size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& entry = (*items)[i];
    const std::string* key = entry.is_object() ? StringMember(entry, "Key") : nullptr;
    const std::string* value = entry.is_object() ? StringMember(entry, "Value") : nullptr;
    const std::string* type = entry.is_object() ? StringMember(entry, "DataType") : nullptr;
    if (!key || !value || !type) {
      why = "Items[" + std::to_string(i) + "] is not an object of \"Key\", \"Value\" and \"DataType\" texts";
      return std::nullopt;
    }
    out.push_back({*key, *value, *type});
  }
  return out;
}
