// The cloud record: any bytes read as a record or as none, never throw, and a record read writes
// back to a text that reads as the same record.
#include "FuzzSupport.h"
#include "online/CloudSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Record = vornak::CloudSave::SaveObject;
  std::optional<Record> record = Record::FromJson(vornak::fuzz::AsText(data, size));
  if (!record) return 0;
  const std::string json = record->ToJson();
  std::optional<Record> again = Record::FromJson(json);
  vornak::fuzz::Require(again.has_value(), "what ToJson writes must read");
  vornak::fuzz::Require(again->ToJson() == json, "record round trip");
  return 0;
}
