#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// A won map's statistics record as the profile stores it. A stored record never changes (a new
// win replaces it whole), so it is shared, not copied, and its file text is made once, by the
// saver's thread, and kept for every later save.
//
//   profile.maps_stats["map11"] = {{"stars", 3}, {"killed", {{"1", 40}}}};
//   double stars = profile.maps_stats.at("map11").at("stars");
class StoredRecord
{
public:
    StoredRecord() : StoredRecord(nlohmann::json::object()) {}
    StoredRecord(nlohmann::json record);
    StoredRecord(nlohmann::json::initializer_list_t record) : StoredRecord(nlohmann::json(record)) {}

    const nlohmann::json& json() const { return data_->record; }
    operator const nlohmann::json&() const { return data_->record; }
    const nlohmann::json& at(const std::string& key) const { return data_->record.at(key); }
    // The compact JSON text of the record; made on the first call, from any thread.
    const std::string& text() const;

    bool operator==(const StoredRecord& other) const
    {
        return data_ == other.data_ || json() == other.json();
    }

private:
    struct Data
    {
        nlohmann::json record;
        std::once_flag made;
        std::string text;
    };
    std::shared_ptr<Data> data_; // the record is never changed after construction
};

} // namespace game
