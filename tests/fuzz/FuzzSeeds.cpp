// Writes the seed corpus of every fuzz target from the game's data folder: inventories of real
// catalogue items (plain and scrambled), cloud records, stored numbers and names, the layouts and
// catalogues themselves, every phrase, dates, and the lines of the console scenarios.
// Usage: FuzzSeeds DATA_DIR E2E_DIR OUT_DIR  (OUT_DIR/<Target>/ gets the files)
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/DateTime.h"
#include "app/SaveTransfer.h"
#include "items/InventoryText.h"
#include "items/ItemCatalogue.h"
#include "online/CloudSave.h"
#include "state/EncryptorDecryptor.h"

namespace fs = std::filesystem;

namespace {

// Fills the corpus folder of one target. Numbering begins at 1 for each object, so another run
// writes over the earlier seeds.
class Seeds {
 public:
  Seeds(fs::path folder) : folder_(std::move(folder)) { fs::create_directories(folder_); }
  void Add(const std::string& content) {
    std::ofstream(folder_ / ("seed-" + std::to_string(++count_)), std::ios::binary) << content;
  }
  void AddFile(const fs::path& file) {
    // Copied files keep their own names. Without overwrite_existing a second run would throw on
    // the first file already there.
    fs::copy_file(file, folder_ / file.filename(), fs::copy_options::overwrite_existing);
  }

 private:
  fs::path folder_;
  int count_ = 0;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: FuzzSeeds DATA_DIR E2E_DIR OUT_DIR\n";
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path e2e = argv[2];
  const fs::path out = argv[3];
  using vornak::EncryptorDecryptor;
  using vornak::InventoryText;

  const vornak::Items::ItemList catalogue = vornak::ItemCatalogue::Load(data / "items.json");
  vornak::Items::InventoryList few;
  vornak::Items::InventoryList many;
  // Picks two samples by index. Of 100 items, few would get 6 (0, 17, 34, 51, 68, 85) and many 34;
  // item 0 is in both, so neither list is empty for a catalogue that has items.
  for (size_t i = 0; i < catalogue.size(); ++i) {
    auto copy = std::make_shared<vornak::Items::Item>(*catalogue[i]);
    if (i % 17 == 0) few.push_back(copy);
    if (i % 3 == 0) many.push_back(copy);
  }

  Seeds inventory(out / "InventoryTextFuzz");
  Seeds codec(out / "CodecDecodeFuzz");
  for (const auto* list : {&few, &many}) {
    inventory.Add(InventoryText::ToJson(*list));
    inventory.Add(InventoryText::Scramble(*list));
  }
  // The empty inventory is a seed of its own, since it takes a path that lists with items do not.
  inventory.Add(InventoryText::Scramble({}));
  for (const char* text : {"1", "-42", "4000", "9223372036854775807", "Rat", "Short sword", "2026-01-01 12:00:00"})
    codec.Add(EncryptorDecryptor::EncryptDecrypt(true, text));
  codec.Add(InventoryText::Scramble(few));

  Seeds cloud(out / "CloudRecordFuzz");
  vornak::CloudSave::SaveObject record;
  record.backpack = InventoryText::Scramble(many);
  record.equipped = InventoryText::Scramble(few);
  record.level = 37;
  record.hp = 1234;
  record.energy = 500;
  record.gold = 99999;
  record.taskMonster = "Rat";
  record.taskItem = "Short sword";
  record.taskItemLevel = 15;
  cloud.Add(record.ToJson());
  // The second record differs from the first only in its backpack, now a scrambled empty list.
  record.backpack = InventoryText::Scramble({});
  cloud.Add(record.ToJson());

  // Save files' bodies: the fuzz target writes their header, so the checks behind the checksum are reached.
  Seeds saves(out / "SaveFileFuzz");
  vornak::SaveTransfer::Contents save;
  save.game = "0.1.0";
  save.exported = "2026-05-01 09:00:00";
  // Preferences are filed under the SHA-256 hash of their name. Gold is a scrambled text and
  // GlobalSound a bare 32-bit integer, so the seed covers both kinds of value.
  save.preferences[EncryptorDecryptor::GetSha256Hash("Gold")] = EncryptorDecryptor::EncryptDecrypt(true, "99999");
  save.preferences[EncryptorDecryptor::GetSha256Hash("GlobalSound")] = int32_t{0};
  save.files[vornak::SaveTransfer::kFiles[0]] = InventoryText::Scramble(many);
  save.files[vornak::SaveTransfer::kFiles[1]] = InventoryText::Scramble(few);
  const std::string file = vornak::SaveTransfer::Serialise(save);
  // Drops the header line together with its newline. The target puts a header with a fresh
  // checksum before whatever bytes it is given, so a seed that kept its own would have two.
  saves.Add(file.substr(file.find('\n') + 1));

  Seeds layouts(out / "LayoutLoaderFuzz");
  for (const auto& entry : fs::directory_iterator(data / "scenes"))
    if (entry.path().extension() == ".json") layouts.AddFile(entry.path());

  Seeds catalogues(out / "CatalogueFuzz");
  catalogues.AddFile(data / "items.json");
  catalogues.AddFile(data / "monsters.json");

  Seeds rich(out / "RichTextFuzz");
  // The order of a directory walk is unspecified, so which phrase gets which seed number can
  // differ between machines.
  for (const auto& entry : fs::directory_iterator(data / "lang")) {
    const auto table = nlohmann::json::parse(ReadFile(entry.path()));
    for (const auto& [name, text] : table.at("phrases").items()) rich.Add(text.get<std::string>());
  }

  Seeds dates(out / "DateParserFuzz");
  // Noon, the first day of 1970, and the last second of a leap day. Each is added as a full time
  // and as a day stamp, six seeds in all.
  for (auto time :
       {vornak::engine::DateTime::FromCivil(2026, 1, 1, 12), vornak::engine::DateTime::FromCivil(1970, 1, 1),
        vornak::engine::DateTime::FromCivil(2024, 2, 29, 23, 59, 59)}) {
    dates.Add(time.Format());
    dates.Add(time.FormatDay());
  }

  Seeds console(out / "ConsoleLineFuzz");
  for (const auto& entry : fs::directory_iterator(e2e)) {
    if (entry.path().extension() != ".vks") continue;
    std::ifstream in(entry.path());
    // Each line becomes a separate seed because the console target turns away input that holds a
    // newline. Blank lines and lines starting with # carry no command and are left out.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') console.Add(line);
  }
  return 0;
}
